import QtQuick
import QtQuick.Layouts
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "PlayerControls"
    when: windowShown
    visible: true
    width: 900
    height: 400

    // A control row as the player lays it out, with the remote's focus
    // policy around it; `rtl` mirrors it as for Arabic.
    Component {
        id: rowView

        FocusTraversalGroup {
            id: group
            property bool rtl: false
            property int plays: 0
            property int reloads: 0
            property int lists: 0
            property int drags: 0
            property int adjusts: 0
            width: 900
            height: 120
            LayoutMirroring.enabled: rtl
            LayoutMirroring.childrenInherit: true

            RowLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 18

                PlayerRoundButton {
                    objectName: "list"
                    icon: "menu"
                    label: L10n.playerList
                    onPressed: group.lists++
                }
                PlayPauseButton {
                    objectName: "play"
                    playing: true
                    size: 44
                    autofocus: true
                    onPressed: group.plays++
                }
                ReloadButton {
                    objectName: "reload"
                    onPressed: group.reloads++
                }
                VolumeBar {
                    objectName: "volume"
                    Layout.preferredWidth: 280
                    onDragStart: group.drags++
                    onAdjusted: group.adjusts++
                }
                TracksButton {
                    objectName: "tracks"
                    player: null
                }
                FormatPill {
                    objectName: "format"
                    size: 40
                }
                FavoriteButton {
                    objectName: "favorite"
                    favoriteId: 77
                    name: "Dark"
                    icon: ""
                }
            }
        }
    }

    Component {
        id: pillView
        FocusScope {
            width: 300
            height: 100
            FormatPill {
                objectName: "pill"
                focus: true
            }
        }
    }

    Component {
        id: panelView
        Item {
            width: 600
            height: 200
            property alias panel: panel
            PlayerGlassPanel {
                id: panel
                width: 400
                height: 80
                radius: 40
                leftPadding: 10
                topPadding: 8
                rightPadding: 12
                bottomPadding: 8
                Rectangle {
                    objectName: "content"
                    implicitWidth: 100
                    implicitHeight: 40
                }
            }
        }
    }

    function focusedName() {
        let item = testCase.Window.activeFocusItem
        while (item && !item.objectName)
            item = item.parent
        return item ? item.objectName : ""
    }

    // The control whose part has the focus: the row's own names.
    function focusedControl(view) {
        const names = ["list", "play", "reload", "tracks", "format", "favorite"]
        for (const name of names) {
            const control = findChild(view, name)
            if (control && control.activeFocus)
                return name
        }
        return ""
    }

    function useLanguage(code) {
        // A choice of the language in place would still be announced later,
        // to the next test.
        if (LocaleProvider.code !== code)
            LocaleProvider.choose(code)
        tryCompare(L10n, "localeName", code)
    }

    function init() {
        // A pointer left over a button by an earlier test would take the
        // focus as soon as the row moves under it.
        mouseMove(testCase, testCase.width - 2, testCase.height - 2)
        useLanguage("fr")
        PlayerPrefsService.setVolume(50)
        PlayerPrefsService.setAspectRatio(0)
    }

    function test_remoteMovesAlongTheRowAndSkipsWhatIsNotThere() {
        const view = createTemporaryObject(rowView, testCase)
        tryCompare(findChild(view, "play"), "focused", true)
        // The tracks button of a stream without choices takes no room.
        verify(!findChild(view, "tracks").visible)
        const order = []
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Right)
            order.push(focusedControl(view))
        }
        compare(order, ["reload", "format", "favorite", "favorite"])
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(focusedControl(view), "list")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(view.plays, 1)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Return)
        compare(view.lists, 1)
    }

    function test_rightToLeftRowReadsFromTheRight() {
        useLanguage("ar")
        const view = createTemporaryObject(rowView, testCase, { rtl: true })
        const list = findChild(view, "list")
        const favorite = findChild(view, "favorite")
        verify(list.mapToItem(view, 0, 0).x > favorite.mapToItem(view, 0, 0).x)
        tryCompare(findChild(view, "play"), "focused", true)
        keyClick(Qt.Key_Left)
        compare(focusedControl(view), "reload")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focusedControl(view), "list")
        compare(findChild(list, "caption").text, "القائمة")
        compare(findChild(findChild(view, "reload"), "roundButton").Accessible.name, "إعادة التحميل")
    }

    function test_captionsAndTooltipsInTwoLanguages_data() {
        return [
            { tag: "fr", code: "fr", list: "Liste", pause: "Pause", play: "Lecture", reload: "Recharger",
              add: "Ajouter aux favoris" },
            { tag: "en", code: "en", list: "List", pause: "Pause", play: "Play", reload: "Reload",
              add: "Add to favorites" },
        ]
    }

    function test_captionsAndTooltipsInTwoLanguages(data) {
        useLanguage(data.code)
        const view = createTemporaryObject(rowView, testCase)
        const list = findChild(view, "list")
        compare(findChild(list, "caption").text, data.list)
        compare(findChild(list, "caption").textFormat, Text.PlainText)
        const play = findChild(view, "play")
        compare(play.tooltip, data.pause)
        play.playing = false
        compare(play.tooltip, data.play)
        compare(findChild(play, "icon").name, "play_arrow")
        compare(findChild(view, "reload").tooltip, data.reload)
        compare(findChild(findChild(view, "favorite"), "favoriteButton").tooltip, data.add)
    }

    function test_favoriteStarTogglesAndConfirms() {
        const view = createTemporaryObject(rowView, testCase)
        const favorite = findChild(view, "favorite")
        const button = findChild(favorite, "favoriteButton")
        compare(findChild(button, "icon").name, "star_border")
        // The play button takes the focus once the row is built (a queued
        // step); moving to the star before that would lose it again.
        tryCompare(findChild(view, "play"), "focused", true)
        button.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(favorite, "isFavorite", true)
        compare(findChild(button, "icon").name, "star")
        compare(String(findChild(button, "icon").color), String(AppTheme.gold))
        compare(button.tooltip, "Retirer des favoris")
        const snack = findChild(favorite, "favoriteSnack")
        tryCompare(snack, "visible", true)
        compare(findChild(snack.contentItem, "snackText").text, "Ajouté aux favoris")
        keyClick(Qt.Key_Return)
        tryCompare(favorite, "isFavorite", false)
        tryCompare(findChild(snack.contentItem, "snackText"), "text", "Retiré des favoris")
        tryCompare(snack, "visible", false, 3000)
    }

    function test_formatSwitchCyclesAndNamesTheFormat() {
        const view = createTemporaryObject(pillView, testCase)
        const pill = findChild(view, "pill")
        const label = findChild(pill, "formatLabel")
        findChild(pill, "formatPill").forceActiveFocus()
        const seen = [label.text]
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Return)
            seen.push(label.text)
        }
        compare(seen, ["Original", "16:9", "4:3", "Remplir", "Original"])
        useLanguage("en")
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Return)
        compare(label.text, "Fill")

        const row = createTemporaryObject(rowView, testCase)
        compare(findChild(findChild(row, "format"), "formatButton").tooltip, "Picture format : Fill")
    }

    function test_volumeWheelMuteAndDrag() {
        const view = createTemporaryObject(rowView, testCase)
        const bar = findChild(view, "volume")
        PlayerPrefsService.setVolume(37)
        mouseWheel(bar, bar.width / 2, bar.height / 2, 0, 120)
        mouseWheel(bar, bar.width / 2, bar.height / 2, 0, 120)
        compare(PlayerPrefsService.volume, 47)
        compare(view.adjusts, 2)
        // A horizontal scroll is not a volume step.
        mouseWheel(bar, bar.width / 2, bar.height / 2, 120, 0)
        compare(PlayerPrefsService.volume, 47)
        compare(view.adjusts, 2)
        mouseWheel(bar, bar.width / 2, bar.height / 2, 0, -120)
        compare(PlayerPrefsService.volume, 42)

        const mute = findChild(bar, "muteButton")
        mouseClick(mute)
        compare(PlayerPrefsService.volume, 0)
        compare(findChild(mute, "speaker").name, "volume_off")
        mouseClick(mute)
        compare(PlayerPrefsService.volume, 42)
        compare(findChild(mute, "speaker").name, "volume_down")
        compare(view.adjusts, 5)

        const slider = findChild(bar, "volumeSlider")
        mousePress(slider, slider.width * 0.2, slider.height / 2)
        compare(view.drags, 1)
        mouseMove(slider, slider.width * 0.6, slider.height / 2)
        verify(PlayerPrefsService.volume > 50)
        compare(ViewTestKit.storedNumber("player_volume"), 42)
        mouseRelease(slider, slider.width * 0.9, slider.height / 2)
        compare(view.adjusts, 6)
        verify(PlayerPrefsService.volume > 80)
        compare(ViewTestKit.storedNumber("player_volume"), PlayerPrefsService.volume)
        compare(findChild(mute, "speaker").name, "volume_up")
        // Neither part is a stop of the remote's focus.
        verify(!slider.activeFocusOnTab && !mute.activeFocusOnTab)
    }

    function test_glassPanelCarriesItsChildWithPaddingAndTranslucency() {
        const view = createTemporaryObject(panelView, testCase)
        const content = findChild(view.panel, "content")
        const origin = content.mapToItem(view.panel, 0, 0)
        // The paddings follow the reading direction: 10 at its start.
        compare(origin.x, ViewLayout.rightToLeft ? 12 : 10)
        compare(origin.y, 8)
        compare(content.width, 400 - 22)
        const glass = findChild(view.panel, "glass")
        fuzzyCompare(glass.gradient.stops[0].color.a, 0.86, 0.01)
        fuzzyCompare(glass.gradient.stops[1].color.a, 0.92, 0.01)
        view.panel.blur = true
        fuzzyCompare(glass.gradient.stops[0].color.a, 0.62, 0.01)
        fuzzyCompare(glass.gradient.stops[1].color.a, 0.72, 0.01)
        // Without shaders (the software renderer) nothing is blurred.
        view.panel.backdrop = view
        compare(findChild(view.panel, "blurredBackdrop").visible, GraphicsInfo.api !== GraphicsInfo.Software)
    }
}

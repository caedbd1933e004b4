import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// What a remote user sees of the focus on the TV home, in both reading
// directions and in French and Arabic: each focused stop drawn whole,
// inside the window, its texts standing out from what lies under them,
// and every letter drawn.
TestCase {
    id: testCase
    name: "TvRemoteLook"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The home as the interface root holds it (see tst_tv_remote.qml).
    Component {
        id: rootView
        RaccourcisFenetre {
            width: 1280
            height: 720
            focus: true
            navigator: stack.navigator
            desktopWindow: QtObject {
                function basculerPleinEcran() {}
                function quitterPleinEcran() {}
            }
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias stack: stack

            FocusScope {
                FocusTraversalGroup {
                    anchors.fill: parent
                    NavigatorStack {
                        id: stack
                        anchors.fill: parent
                        focus: true
                        initialItem: TvHomeScreen {
                            localeProvider: LocaleProvider
                        }
                    }
                }
            }
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    function initTestCase() {
        const categories = [["1", "Bouquet 1"], ["2", "Bouquet 2"]]
        const channels = []
        for (let i = 0; i < 6; ++i)
            channels.push([1000 + i, "Chaine " + (i + 1), String(1 + i % 2), i < 2 ? "http://127.0.0.1:9/logo.png" : ""])
        TouchViewKit.seedKind("live", categories, channels)
        tryVerify(() => TouchViewKit.seeded, 20000)
    }

    function cleanupTestCase() {
        TouchViewKit.serveProgrammes("")
        ViewTestKit.forgetCatalogue()
    }

    function init_data() {
        return [{ tag: "fr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "ar", direction: Qt.RightToLeft, code: "ar" }]
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
    }

    function open(data) {
        if (LocaleProvider.code !== data.code || L10n.localeName !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const home = root.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        walker.start("the home's first focus")
        return { root: root, home: home, walk: walker }
    }

    // A section from the sidebar, the focus taken into it.
    function openSection(t, tab) {
        t.walk.pressUntil(Qt.Key_Down, "sidebarTile" + tab)
        t.walk.press(Qt.Key_Return)
        compare(t.home.screenState.currentTab, tab)
        t.walk.press(t.walk.forwards, "into the section")
    }

    function liveScreen(t) {
        return findChild(t.home, "section1").item.stack.currentItem.popGuard
    }

    // An entry of the sidebar that is not the open section: its grey label
    // on what the focus draws.
    function test_focusedSidebarEntry(data) {
        const t = open(data)
        t.walk.press(Qt.Key_Down, "onto the second entry")
        t.walk.verifyOn("sidebarTile1")
        compare(ViewLayout.check(findChild(t.home, "sidebar"), "tv_look_sidebar_" + data.code), [])
    }

    // A channel with its programme on air, focused: the programme's grey
    // line on what the focus draws. The categories' page before it, with
    // its hint.
    function test_focusedChannelWithItsProgramme(data) {
        TouchViewKit.serveProgrammes(data.code === "ar" ? "نشرة الأخبار" : "Le Journal de 20 h")
        const t = open(data)
        openSection(t, 1)
        t.walk.pressUntil(Qt.Key_Down, "categoryGrid")
        t.walk.toEdge(t.walk.backwards, 6)
        t.walk.verifyOn("card___favoris__")
        const live = liveScreen(t)
        tryVerify(() => findChild(live, "card_1") && findChild(live, "card_1").mosaic, 5000, "the logos' mosaic")
        compare(ViewLayout.check(live, "tv_look_live_categories_" + data.code), [])
        t.walk.press(Qt.Key_Return, "OK on the favourites folder")
        t.walk.press(Qt.Key_Back, "back to the categories")
        t.walk.pressUntil(t.walk.forwards, "card_1")
        t.walk.press(Qt.Key_Return, "OK on a category")
        // The category opens on its back chip once its channels are shown.
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count > 0 && !isPolishScheduled(live.channelGrid))
        t.walk.check("the channel list")
        t.walk.verifyOn("backChip", "a category opens on its back chip")
        t.walk.pressUntil(Qt.Key_Down, "channelGrid")
        if (t.walk.focused().objectName === "starPart")
            t.walk.press(t.walk.backwards, "from the star to its channel")
        t.walk.verifyOn("channelPart")
        const programme = findChild(t.walk.focused(), "programme")
        tryVerify(() => programme.visible && programme.text !== "", 5000, "no programme line")
        compare(ViewLayout.check(live, "tv_look_channel_" + data.code), [])
    }

    // The hide sheet, opened by the menu key on a category: each of its
    // two buttons focused, whole and inside the window.
    function test_hideSheetButtons(data) {
        const t = open(data)
        openSection(t, 1)
        t.walk.pressUntil(Qt.Key_Down, "categoryGrid")
        t.walk.toEdge(t.walk.backwards, 6)
        t.walk.pressUntil(t.walk.forwards, "card_1")
        t.walk.press(Qt.Key_Menu, "Menu on a category")
        const sheet = liveScreen(t).hideSheet
        tryVerify(() => sheet.opened)
        t.walk.check("the hide sheet")
        t.walk.verifyOn("cancelButton", "the sheet opens on cancel")
        const popup = sheet.contentItem.parent
        // Clear of the window's edge, its rounded corners drawn.
        verify(popup.mapToItem(null, 0, popup.height).y < testCase.height - 8, "the sheet sits on the window's edge")
        compare(ViewLayout.check(popup, "tv_look_hide_sheet_cancel_" + data.code), [])
        // The sheet lays out in the application's direction.
        t.walk.press(Qt.application.layoutDirection === Qt.RightToLeft ? Qt.Key_Left : Qt.Key_Right, "onto hide")
        t.walk.verifyOn("hideButton")
        compare(ViewLayout.check(popup, "tv_look_hide_sheet_hide_" + data.code), [])
    }
}

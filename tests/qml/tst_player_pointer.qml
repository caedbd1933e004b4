import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

// The player's route driven by the pointer as a user drives it, over an
// interface page that counts what reaches it: a click acts once, on the
// topmost item under it. The guide, the list panel and the player's bars
// take the pointer over their whole area; nothing falls through to the
// player beneath the guide, or to the interface beneath the player.
TestCase {
    id: testCase
    name: "PlayerPointer"
    when: windowShown
    visible: true
    width: 1100
    height: 650

    property bool tvBefore: false
    // The tooltip the buttons share (one for the whole interface).
    readonly property ToolTip sharedToolTip: ToolTip.toolTip

    // The interface beneath the player: it counts the clicks and the hovers
    // that reach it.
    Component {
        id: stackComponent
        NavigatorStack {
            anchors.fill: parent
            initialItem: Rectangle {
                property int taps: 0
                property int hovers: 0
                color: AppTheme.accent
                TapHandler { onTapped: parent.taps++ }
                HoverHandler { onPointChanged: if (hovered) parent.hovers++ }
            }
        }
    }

    function initTestCase() {
        tvBefore = DeviceType.isTv
    }

    function init() {
        PlayerViewKit.clear()
        mouseMove(testCase, -10, -10)
    }

    function cleanup() {
        mouseMove(testCase, -10, -10)
        ViewTestKit.setTvDevice(tvBefore)
    }

    // The route of a live queue on the navigator, shown, with its controls.
    function openRoute(tv, count, film) {
        if (tv)
            ViewTestKit.setTvDevice(true)
        else
            ViewTestKit.setTouchDevice()
        tryVerify(() => DeviceType.isTv === tv)
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.navigator.pushOverlay("qrc:/Zuvex/screens/player/PlayerRoute.qml",
                                    { file: film ? PlayerViewKit.movieQueue(count) : PlayerViewKit.liveQueue(count),
                                      startIndex: 0 })
        const route = stack.currentItem
        tryCompare(route, "shown", 1)
        const player = findChild(route, "playerBox").children[0]
        tryVerify(() => PlayerViewKit.calls().length > 0)
        waitForRendering(route)
        return { stack: stack, beneath: stack.get(0), route: route, player: player, state: player.playerState }
    }

    // The centre of an item in the test window's coordinates.
    function centre(item) {
        return item.mapToItem(testCase, item.width / 2, item.height / 2)
    }

    // A click where the item is drawn, sent to the window.
    function clickOn(item) {
        const at = centre(item)
        mouseMove(testCase, at.x, at.y)
        mouseClick(testCase, at.x, at.y)
    }

    function opens() {
        return PlayerViewKit.calls().filter(c => c.startsWith("open "))
    }

    // Opens the guide by a click on its button, as a user does.
    function clickGuideButton(opened) {
        opened.state._showAndKeep()
        const button = findChild(opened.player, "guideButton")
        tryVerify(() => button.visible && button.width > 0 && opened.state.controlsVisible)
        waitForRendering(opened.route)
        PlayerViewKit.resetCalls()
        clickOn(button)
        tryCompare(opened.stack, "depth", 3)
        tryCompare(opened.stack, "busy", false)
        const guide = opened.stack.currentItem
        verify(guide.guideState, "the guide is the top page")
        return guide
    }

    function test_a_click_on_the_guide_button_opens_the_guide_and_nothing_else_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_a_click_on_the_guide_button_opens_the_guide_and_nothing_else(data) {
        const opened = openRoute(data.tv, 3)
        const guide = clickGuideButton(opened)
        compare(opened.state.index, 0)
        compare(opens(), [], "no stream opened by the click")
        compare(opened.beneath.taps, 0)
        verify(guide.visible)

        // Clicks and pointer moves over the guide reach neither the player
        // nor the interface under it.
        const hoversBefore = opened.beneath.hovers
        for (const at of [[0.5, 0.5], [0.2, 0.8], [0.9, 0.3], [0.02, 0.5]]) {
            mouseMove(testCase, testCase.width * at[0], testCase.height * at[1])
            mouseClick(testCase, testCase.width * at[0], testCase.height * at[1])
        }
        compare(opened.stack.depth, 3, "the guide stays")
        compare(opened.stack.currentItem, guide)
        compare(opens(), [])
        compare(PlayerViewKit.calls().indexOf("stop"), -1)
        compare(opened.beneath.taps, 0)
        compare(opened.beneath.hovers, hoversBefore)
        verify(guide.activeFocus, "the guide keeps the keys")
    }

    // The guide's back arrow closes the guide and only the guide; the
    // player shows its controls and a second back closes it.
    function test_the_guides_back_arrow_returns_to_the_player_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_the_guides_back_arrow_returns_to_the_player(data) {
        const opened = openRoute(data.tv, 3)
        const guide = clickGuideButton(opened)
        const back = findChild(guide, "guideBack")
        clickOn(back)
        tryCompare(opened.stack, "depth", 2)
        tryCompare(opened.stack, "busy", false)
        compare(opened.stack.currentItem, opened.route)
        compare(opened.route.shown, 1)
        verify(opened.route.visible)
        compare(PlayerViewKit.calls().indexOf("stop"), -1, "the player did not close")
        verify(opened.state.controlsVisible)
        compare(opened.beneath.taps, 0)
        keyClick(Qt.Key_Escape)
        tryCompare(opened.stack, "depth", 1)
    }

    // Each bar button acts once: its action, and no tap on the picture
    // beneath (which would hide the bar, or close the list it opened).
    function test_a_click_on_a_bar_button_acts_once_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_a_click_on_a_bar_button_acts_once(data) {
        const opened = openRoute(data.tv, 3)
        opened.state._showAndKeep()
        const play = findChild(opened.player, "playButton")
        tryVerify(() => play.visible && opened.state.controlsVisible)
        waitForRendering(opened.route)
        PlayerViewKit.resetCalls()
        clickOn(play)
        compare(PlayerViewKit.calls(), ["toggle"])
        verify(opened.state.controlsVisible, "the bar stays after a click on its button")

        clickOn(findChild(opened.player, "listButton"))
        verify(opened.state.listOpen, "the list stays open after the click that opened it")
        compare(opens(), [])

        // The pointer over the player, its box or the dark barrier around
        // it, never reaches the interface (whose tiles take the focus on
        // hover).
        const hoversBefore = opened.beneath.hovers
        for (const at of [[0.01, 0.5], [0.5, 0.01], [0.5, 0.5], [0.3, 0.7]])
            mouseMove(testCase, testCase.width * at[0], testCase.height * at[1])
        compare(opened.beneath.hovers, hoversBefore)
        compare(opened.beneath.taps, 0)
    }

    // The list panel takes the pointer over its whole area: a click on its
    // title keeps it open, a click on a row plays that row and keeps it
    // open; a tap on the picture beside it closes it.
    function test_the_list_panel_takes_the_pointer_over_its_area_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_the_list_panel_takes_the_pointer_over_its_area(data) {
        const opened = openRoute(data.tv, 4)
        opened.state._showAndKeep()
        clickOn(findChild(opened.player, "listButton"))
        verify(opened.state.listOpen)
        const list = findChild(opened.player, "entries")
        tryVerify(() => list && list.currentItem && list.currentItem.activeFocus)
        waitForRendering(opened.route)

        clickOn(findChild(opened.player, "panelTitle"))
        verify(opened.state.listOpen, "a click on the panel's title keeps it open")

        for (const row of [2, 3, 1]) {
            PlayerViewKit.resetCalls()
            clickOn(list.itemAtIndex(row))
            compare(opened.state.index, row)
            compare(opens(), ["open " + (100 + row) + ".ts"])
            verify(opened.state.listOpen, "the panel stays open on row " + row)
        }

        const box = findChild(opened.route, "playerBox")
        // The picture on the side away from the panel (it lies along the
        // start edge, which is the right one in Arabic).
        const panelOnLeft = centre(list).x < centre(box).x
        const picture = box.mapToItem(testCase, box.width * (panelOnLeft ? 0.85 : 0.15), box.height / 2)
        mouseClick(testCase, picture.x, picture.y)
        verify(!opened.state.listOpen, "a tap on the picture closes the panel")
        compare(opened.beneath.taps, 0)
    }

    // The open list panel covers the bars' start edge: the bars stay hidden
    // while it is open, whatever the pointer does over it or beside it.
    // Closed, the pointer brings them back and "Liste" opens the list again
    // without asking for a stream.
    function test_the_bars_stay_hidden_under_the_open_list_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_the_bars_stay_hidden_under_the_open_list(data) {
        const opened = openRoute(data.tv, 4)
        const controls = findChild(opened.player, "controls")
        const listButton = findChild(opened.player, "listButton")
        opened.state._showAndKeep()
        tryVerify(() => listButton.visible && controls.opacity === 1)
        waitForRendering(opened.route)
        const listAt = centre(listButton)
        PlayerViewKit.resetCalls()
        clickOn(listButton)
        verify(opened.state.listOpen)
        const panel = findChild(opened.player, "listPanel")
        tryVerify(() => panel && panel.width > 0)
        const panelRect = panel.mapToItem(testCase, 0, 0, panel.width, panel.height)
        const box = findChild(opened.route, "playerBox")
        const beside = box.mapToItem(testCase, panelRect.x > box.width / 2 ? box.width * 0.2 : box.width * 0.8,
                                     box.height / 2)

        // Over the picture beside the panel, over the panel, where the bars
        // were drawn: the pointer moves as a hand does, in steps.
        for (const to of [beside, Qt.point(beside.x, beside.y + 40), Qt.point(panelRect.x + panelRect.width / 2, 60),
                          listAt, Qt.point(listAt.x + 5, listAt.y - 5)]) {
            mouseMove(testCase, to.x, to.y)
            wait(40)
        }
        wait(300)
        verify(opened.state.listOpen)
        verify(!opened.state.controlsVisible, "the bars stay hidden while the list is open")
        compare(controls.opacity, 0, "nothing of the bars is drawn under the panel")

        // Closed by a tap on the picture, the bars come back with the
        // pointer; "Liste" opens the list again, and no stream is asked.
        mouseClick(testCase, beside.x, beside.y)
        verify(!opened.state.listOpen)
        mouseMove(testCase, beside.x + 10, beside.y + 10)
        tryCompare(controls, "opacity", 1)
        waitForRendering(opened.route)
        PlayerViewKit.resetCalls()
        clickOn(listButton)
        verify(opened.state.listOpen)
        compare(opens(), [], "opening the list again asks for no stream")
    }

    // "Liste" clicked again closes the list: where it was drawn, on its
    // circle or on its caption, no row ever lies while the panel is open,
    // however long the list and wherever it stands scrolled. The click
    // plays nothing, and the entry that played plays on.
    function test_liste_clicked_again_closes_the_list_and_plays_nothing_data() {
        const out = []
        for (const tv of [true, false])
            for (const kind of ["live", "film"])
                for (const [count, playing] of [[4, 0], [34, 0], [34, 17], [34, 33]])
                    out.push({ tag: (tv ? "tv" : "touch") + " " + kind + " " + count + " from " + playing,
                               tv: tv, film: kind === "film", count: count, playing: playing })
        return out
    }

    function test_liste_clicked_again_closes_the_list_and_plays_nothing(data) {
        const opened = openRoute(data.tv, data.count, data.film)
        if (data.playing > 0) {
            opened.state._ouvrir(data.playing)
            tryCompare(opened.state, "index", data.playing)
        }
        if (data.film)
            PlayerViewKit.report(63, 5400)
        const listButton = findChild(opened.player, "listButton")
        const circle = findChild(listButton, "roundButton")
        const caption = findChild(listButton, "caption")
        // Opened by a click on the circle, then a click where the circle or
        // its caption was drawn.
        for (const part of [circle, caption]) {
            opened.state._showAndKeep()
            tryVerify(() => listButton.visible && opened.state.controlsVisible
                      && findChild(opened.player, "controls").opacity === 1)
            waitForRendering(opened.route)
            clickOn(circle)
            verify(opened.state.listOpen, "the list opened")
            const at = centre(part)
            const list = findChild(opened.player, "entries")
            tryVerify(() => list && list.currentItem && list.currentItem.activeFocus)
            waitForRendering(opened.route)
            PlayerViewKit.resetCalls()
            mouseClick(testCase, at.x, at.y)
            compare(opens(), [], "the click on " + part.objectName + " plays nothing")
            compare(opened.state.index, data.playing)
            verify(!opened.state.listOpen, "the click on " + part.objectName + " closed the list")
        }
    }

    // A player that closes while its guide is above it (its stream failed,
    // the window's close) leaves the stack with the guide: no route stays
    // behind, and no player stays counted open.
    function test_a_player_closing_under_its_guide_leaves_with_it() {
        const opened = openRoute(true, 1)
        clickGuideButton(opened)
        opened.state._close()
        tryCompare(opened.stack, "depth", 1)
        compare(opened.stack.currentItem, opened.beneath)
        verify(opened.beneath.enabled, "the interface takes the pointer again")
        tryVerify(() => ViewTestKit.openPlayers() === 0)
    }

    // A button's tooltip says what a click on it does now: a click that
    // changes it (pause to play, add to remove) shows the new text, also
    // when the tooltip was still waiting to show.
    function test_a_tooltip_follows_its_buttons_state_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_a_tooltip_follows_its_buttons_state(data) {
        const opened = openRoute(data.tv, 2)
        for (const name of ["playButton", "favoriteButton"]) {
            const button = findChild(opened.player, name)
            const stop = findChild(button, "roundButton")
            for (let click = 0; click < 2; ++click) {
                opened.state._showAndKeep()
                tryVerify(() => stop.visible && opened.state.controlsVisible)
                waitForRendering(opened.route)
                const before = button.tooltip
                clickOn(stop)
                tryVerify(() => button.tooltip !== before, 2000, name + " click " + click + " changes its text")
                // The tooltip shown over the button: the shared one, or its own.
                const shown = () => [sharedToolTip, findChild(button, "toolTip")].find(
                                  t => t && t.visible && t.opacity === 1 && t.parent === stop)
                tryVerify(() => shown() !== undefined, 3000, name + " click " + click + " shows a tooltip")
                compare(shown().text, button.tooltip, name + " click " + click)
            }
        }
    }

    // The tooltips shown now: every button's own and the shared one.
    function shownToolTips(root) {
        const out = []
        const walk = (object) => {
            if (!object)
                return
            if (object.objectName === "toolTip" && object.visible && object.opacity > 0)
                out.push(object)
            const data = object.data
            for (let i = 0; data && i < data.length; ++i)
                walk(data[i])
        }
        walk(root)
        if (sharedToolTip.visible && sharedToolTip.opacity > 0)
            out.push(sharedToolTip)
        return out
    }

    // A tooltip belongs to the pointer: after its delay it shows over the
    // button the pointer rests on, and never over the button that holds
    // the focus while the pointer is elsewhere, nor for a button the
    // pointer rests on that has a caption of its own (the guide's "EPG").
    function test_a_tooltip_shows_for_the_button_under_the_pointer_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_a_tooltip_shows_for_the_button_under_the_pointer(data) {
        const opened = openRoute(data.tv, 2)
        const controls = findChild(opened.player, "controls")
        const play = findChild(opened.player, "playButton")
        opened.state._showAndKeep()
        tryVerify(() => controls.opacity === 1 && play.focused, 2000, "the play button holds the focus")
        waitForRendering(opened.route)
        const box = findChild(opened.route, "playerBox")
        const picture = box.mapToItem(testCase, box.width / 2, box.height / 2)
        const rest = (at, what) => {
            mouseMove(testCase, at.x, at.y)
            wait(1000)
            compare(shownToolTips(opened.player).map(t => t.text), [], what)
        }
        rest(picture, "the pointer on the picture, the focused button says nothing")
        rest(centre(findChild(findChild(opened.player, "guideButton"), "roundButton")), "the pointer on the guide")

        const row = findChild(opened.player, "playButton").parent.children
        let reload = null
        for (let i = 0; i < row.length; ++i)
            if (row[i].tooltip === L10n.ctlReload)
                reload = row[i]
        verify(reload, "the reload button")
        const reloadStop = findChild(reload, "roundButton")
        const at = centre(reloadStop)
        mouseMove(testCase, at.x, at.y)
        wait(150)
        compare(shownToolTips(opened.player), [], "not before the delay")
        tryVerify(() => shownToolTips(opened.player).length === 1, 2000, "the reload button's tooltip")
        const tip = shownToolTips(opened.player)[0]
        compare(tip.text, L10n.ctlReload)
        compare(tip.parent, reloadStop)

        mouseMove(testCase, picture.x, picture.y)
        tryVerify(() => shownToolTips(opened.player).length === 0, 2000, "gone with the pointer")
    }

    // The mute button and the touch layout's back arrow say what a click on
    // them does, as every other round button of the player: the mute
    // button's text follows the sound, cut or not.
    function test_mute_and_back_say_what_they_do_data() {
        return [{ tag: "tv mute", tv: true, button: "muteButton" },
                { tag: "touch mute", tv: false, button: "muteButton" },
                { tag: "touch back", tv: false, button: "backButton" }]
    }

    function test_mute_and_back_say_what_they_do(data) {
        const opened = openRoute(data.tv, 2)
        const controls = findChild(opened.player, "controls")
        const button = findChild(opened.player, data.button)
        const restWithTip = (text, what) => {
            opened.state._showAndKeep()
            tryVerify(() => controls.opacity === 1)
            waitForRendering(opened.route)
            const at = centre(button)
            mouseMove(testCase, at.x - 3, at.y)
            mouseMove(testCase, at.x, at.y)
            tryVerify(() => shownToolTips(opened.player).length === 1, 3000, what + " shows a tooltip")
            compare(shownToolTips(opened.player)[0].text, text, what)
        }
        if (data.button === "backButton") {
            restWithTip(L10n.back, "the back arrow")
            return
        }
        verify(L10n.ctlMute.length > 0 && L10n.ctlUnmute.length > 0 && L10n.ctlMute !== L10n.ctlUnmute)
        const volumeBefore = PlayerPrefsService.volume
        for (let click = 0; click < 3; ++click) {
            const muted = PlayerPrefsService.volume === 0
            restWithTip(muted ? L10n.ctlUnmute : L10n.ctlMute, "the mute button, click " + click)
            const at = centre(button)
            mouseClick(testCase, at.x, at.y)
            tryVerify(() => (PlayerPrefsService.volume === 0) !== muted, 2000, "click " + click + " mutes or unmutes")
        }
        PlayerPrefsService.setVolume(volumeBefore)
    }

    // The star, its message and the stored favourites agree after every
    // click: each click toggles once. The pointer rests on the star, whose
    // tooltip says what the next click does: the message and the tooltip
    // both show, neither over the other, and neither over the bar.
    function test_the_stars_clicks_and_message_agree_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_the_stars_clicks_and_message_agree(data) {
        const opened = openRoute(data.tv, 2)
        opened.state._showAndKeep()
        const favorite = findChild(opened.player, "favoriteButton").parent
        const star = findChild(favorite, "favoriteButton")
        const snack = findChild(favorite, "favoriteSnack")
        const snackText = findChild(snack.contentItem, "snackText")
        const tip = findChild(star, "toolTip")
        tryVerify(() => favorite.visible && opened.state.controlsVisible)
        waitForRendering(opened.route)
        const inWindow = (popup) => popup.background.mapToItem(testCase, 0, 0, popup.background.width,
                                                               popup.background.height)
        const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x
                                || a.y + a.height <= b.y || b.y + b.height <= a.y
        for (let click = 0; click < 4; ++click) {
            const before = favorite.isFavorite
            const revision = FavoritesService.revision
            opened.state._showAndKeep()
            const at = centre(findChild(star, "roundButton"))
            mouseMove(testCase, at.x - 2, at.y)
            mouseMove(testCase, at.x, at.y)
            tryVerify(() => tip.visible && tip.opacity === 1, 3000, "click " + click + ": the star's tooltip")
            mouseClick(testCase, at.x, at.y)
            tryVerify(() => FavoritesService.revision > revision && favorite.isFavorite !== before,
                      2000, "click " + click + " turns the star")
            compare(FavoritesService.revision, revision + 1, "one toggle per click")
            compare(favorite.isFavorite, !before)
            tryCompare(snackText, "text", before ? L10n.removedFromFavorites : L10n.addedToFavorites)
            // The message stands clear of the bar: the star and the
            // captions beside it stay in view and within reach.
            tryVerify(() => snack.opened)
            tryVerify(() => tip.visible && tip.opacity === 1 && tip.text === star.tooltip, 3000,
                      "click " + click + ": the tooltip, under the resting pointer, says what the next click does")
            waitForRendering(opened.route)
            const shown = inWindow(snack)
            const bar = findChild(opened.player, "bottomBar")
            const barRect = bar.mapToItem(testCase, 0, 0, bar.width, bar.height)
            verify(shown.y + shown.height <= barRect.y || shown.y >= barRect.y + barRect.height,
                   "click " + click + ": the message " + JSON.stringify(shown) + " over the bar "
                   + JSON.stringify(barRect))
            const tipRect = inWindow(tip)
            verify(apart(shown, tipRect), "click " + click + ": the message " + JSON.stringify(shown)
                   + " over the star's tooltip " + JSON.stringify(tipRect))
        }
    }
}

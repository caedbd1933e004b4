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
    function openRoute(tv, count) {
        if (tv)
            ViewTestKit.setTvDevice(true)
        else
            ViewTestKit.setTouchDevice()
        tryVerify(() => DeviceType.isTv === tv)
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.navigator.pushOverlay("qrc:/Zuvex/screens/player/PlayerRoute.qml",
                                    { file: PlayerViewKit.liveQueue(count), startIndex: 0 })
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

    // The star, its message and the stored favourites agree after every
    // click: each click toggles once.
    function test_the_stars_clicks_and_message_agree_data() {
        return [{ tag: "tv", tv: true }, { tag: "touch", tv: false }]
    }

    function test_the_stars_clicks_and_message_agree(data) {
        const opened = openRoute(data.tv, 2)
        opened.state._showAndKeep()
        const favorite = findChild(opened.player, "favoriteButton").parent
        const snackText = findChild(findChild(favorite, "favoriteSnack").contentItem, "snackText")
        tryVerify(() => favorite.visible && opened.state.controlsVisible)
        waitForRendering(opened.route)
        for (let click = 0; click < 4; ++click) {
            const before = favorite.isFavorite
            const revision = FavoritesService.revision
            opened.state._showAndKeep()
            clickOn(findChild(favorite, "favoriteButton"))
            tryVerify(() => FavoritesService.revision > revision && favorite.isFavorite !== before,
                      2000, "click " + click + " turns the star")
            compare(FavoritesService.revision, revision + 1, "one toggle per click")
            compare(favorite.isFavorite, !before)
            tryCompare(snackText, "text", before ? L10n.removedFromFavorites : L10n.addedToFavorites)
        }
    }
}

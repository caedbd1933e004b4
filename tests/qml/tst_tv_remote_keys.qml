import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// The TV home with a remote only, where the keys themselves are the point:
// the arrows out of the welcome cards and along its rows, a held OK (also
// after the player came and went), Back over the dialogs and menus, the
// search box emptied. Every walk starts from the focus the screen gives
// itself, in both reading directions.
TestCase {
    id: testCase
    name: "TvRemoteKeys"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The home as the interface root holds it: the window's shortcuts (with
    // the Back request) around the focus policy around the root navigator,
    // which players open on.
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
                        navigator: Startup.navigatorKey
                        initialItem: homePage
                    }
                }
            }
        }
    }

    Component {
        id: homePage
        TvHomeScreen {
            localeProvider: LocaleProvider
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    function categories(prefix, first) {
        const list = []
        for (let i = 0; i < 4; ++i)
            list.push([String(first + i), prefix + " " + (i + 1)])
        return list
    }

    function items(prefix, firstId, firstCategory, perCategory) {
        const list = []
        for (let c = 0; c < 4; ++c) {
            for (let i = 0; i < perCategory; ++i)
                list.push([firstId + c * 100 + i, prefix + " " + (c + 1) + "." + (i + 1), String(firstCategory + c), ""])
        }
        return list
    }

    function initTestCase() {
        TouchViewKit.seedKind("live", categories("Bouquet", 1), items("Chaine", 1000, 1, 40))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("movie", categories("Genre", 100), items("Film", 50000, 100, 6))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("series", categories("Rayon", 200), items("Serie", 90000, 200, 4))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.capturePlayers(true)
    }

    function cleanupTestCase() {
        TouchViewKit.capturePlayers(false)
        ViewTestKit.forgetCatalogue()
    }

    function init_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
        TouchViewKit.setLiveFavourites([])
        TouchViewKit.capturePlayers(true)
    }

    function open(data) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const home = root.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        walker.start("the home's first focus")
        return { root: root, home: home, walk: walker }
    }

    // The first page of a section (its view with its state).
    function sectionPage(home, tab) {
        return findChild(home, "section" + tab).item.stack.currentItem.popGuard
    }

    function onSidebar(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("sidebarTile"))
                return true
        }
        return false
    }

    function exitDialogShown() {
        const f = testCase.Window.activeFocusItem
        return f !== null && f.objectName === "exitCancel"
    }

    // Left and Up out of the welcome cards reach the sidebar; Back there
    // still asks to leave.
    function test_welcomeCardsLeadToTheSidebar(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(w.forwards, "liveCard")
        w.press(w.backwards, "Left from the live card")
        verify(onSidebar(w), "Left from the live card: on " + w.nameOf(w.focused()))
        w.pressUntil(w.forwards, "liveCard")
        w.press(Qt.Key_Up, "Up from the live card")
        verify(onSidebar(w), "Up from the live card: on " + w.nameOf(w.focused()))
        // Back along the whole row of cards to the sidebar.
        w.pressUntil(w.forwards, "seriesCard")
        const stops = w.toEdge(w.backwards, 6)
        verify(onSidebar(w), "backwards from the series card: " + stops.map(s => w.nameOf(s)))
        compare(t.home.screenState.currentTab, 0)

        w.pressUntil(w.forwards, "liveCard")
        w.press(Qt.Key_Back, "Back on the welcome cards")
        tryVerify(exitDialogShown)
        w.press(Qt.Key_Escape, "Escape on the exit question")
        tryVerify(() => !exitDialogShown())
        w.check("after the exit question")
        compare(t.home.screenState.currentTab, 0)
    }

    // The favourites row under the cards: Down lands on its first card, and
    // the arrows along it stay in it.
    function test_welcomeRowOfTwoFavourites(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001"])
        const t = open(data)
        const w = t.walk
        w.pressUntil(w.forwards, "liveCard")
        tryVerify(() => findChild(t.home, "channel1") !== null && findChild(t.home, "channel1").visible)
        w.press(Qt.Key_Down, "Down from the live card")
        w.verifyOn("channel0", "Down from the live card")
        w.press(w.forwards)
        w.verifyOn("channel1", "along the row")
        w.press(w.forwards, "past the row's end")
        w.verifyOn("channel1", "the row's end")
        w.press(w.backwards)
        w.verifyOn("channel0", "back along the row")
        w.press(Qt.Key_Up, "Up from the row")
        w.verifyOn("liveCard", "Up from the first favourite")
    }

    // Back, Backspace standing for it, closes the exit question first.
    function test_backClosesTheExitQuestion(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(w.forwards, "liveCard")
        for (const key of [Qt.Key_Back, Qt.Key_Backspace]) {
            w.press(Qt.Key_Back, "Back on the welcome section")
            tryVerify(exitDialogShown, 2000, "Back on the welcome section asks to leave")
            w.press(key, "key " + key + " on the exit question")
            tryVerify(() => !exitDialogShown(), 2000, "key " + key + " closes the exit question")
            w.check("after closing the exit question with key " + key)
            w.verifyOn("liveCard", "the focus comes back where it was")
            compare(t.home.screenState.currentTab, 0)
        }
    }

    // Into the live section's favourites folder of `count` channels, on the
    // channel `tile`'s play half; from the sidebar, or from the live
    // section's category grid.
    function openFavouritesFolder(t, tile, count) {
        const w = t.walk
        if (t.home.screenState.currentTab !== 1) {
            w.pressUntil(Qt.Key_Down, "sidebarTile1")
            w.press(Qt.Key_Return)
            compare(t.home.screenState.currentTab, 1)
            w.press(w.forwards, "into the live section")
            w.pressUntil(Qt.Key_Down, "categoryGrid")
        }
        const live = sectionPage(t.home, 1)
        w.pressUntil(w.backwards, "card___favoris__")
        compare(live.categoryGrid.currentIndex, 0, "the favourites folder comes first")
        w.press(Qt.Key_Return, "OK on the favourites folder")
        tryVerify(() => live.screenState.favoritesOpen && live.channelGrid.visible
                        && live.channelGrid.count === (count || 3))
        w.pressUntil(Qt.Key_Down, "channelGrid")
        w.pressUntil(w.forwards, tile)
        if (w.focused().objectName === "starPart")
            w.press(w.backwards, "from the star to its channel")
        compare(w.focused().objectName, "channelPart")
        return live
    }

    // The tile that holds the focus ("tile_3"), or the name of the focus.
    function tileOf(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("tile_"))
                return i.objectName
        }
        return w.nameOf(w.focused())
    }

    // As a new user goes before arranging: stars the first two channels of
    // the first category, plays the first one, zaps twice backwards (round
    // to the category's end, so the grid scrolls there), comes back to the
    // channel zapped to, plays it again, and closes the category; the focus
    // stays on the category's card.
    function starPlayAndZap(t) {
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        compare(t.home.screenState.currentTab, 1)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        const live = sectionPage(t.home, 1)
        w.pressUntil(w.backwards, "card___favoris__")
        w.press(w.forwards, "past the favourites folder")
        w.press(Qt.Key_Return, "OK on the first category")
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 40)
        w.pressUntil(Qt.Key_Down, "channelGrid")
        w.pressUntil(w.backwards, "tile_0")
        w.pressUntil(w.forwards, "starPart")
        w.verifyOn("tile_0", "the first channel's star")
        w.press(Qt.Key_Return, "OK on the first star")
        w.pressUntil(w.forwards, "tile_1")
        w.pressUntil(w.forwards, "starPart")
        w.press(Qt.Key_Return, "OK on the second star")
        tryCompare(live.channelGrid.itemAtIndex(1).children[0], "favourite", true)
        compare(ViewTestKit.storedList("fav_live"), ["1000", "1001"])
        w.pressUntil(w.backwards, "tile_0")
        if (w.focused().objectName === "starPart")
            w.press(w.backwards, "from the star to its channel")
        compare(w.focused().objectName, "channelPart")

        w.press(Qt.Key_Return, "OK on the first channel")
        tryCompare(t.root.stack, "depth", 2)
        tryVerify(() => PlayerViewKit.calls().indexOf("open 1000.ts") >= 0, 3000, PlayerViewKit.calls().join())
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        tryVerify(() => PlayerViewKit.calls().indexOf("open 1038.ts") >= 0, 3000, PlayerViewKit.calls().join())
        keyClick(Qt.Key_Back)
        tryCompare(t.root.stack, "depth", 1, 3000)
        tryVerify(() => tileOf(w) === "tile_38", 3000, "back on the channel zapped to, not " + tileOf(w))
        w.check("back from the player")
        PlayerViewKit.resetCalls()
        w.press(Qt.Key_Return, "OK on the channel zapped to")
        tryCompare(t.root.stack, "depth", 2)
        tryVerify(() => PlayerViewKit.calls().indexOf("open 1038.ts") >= 0, 3000, PlayerViewKit.calls().join())
        keyClick(Qt.Key_Back)
        tryCompare(t.root.stack, "depth", 1, 3000)
        tryVerify(() => tileOf(w) === "tile_38", 3000, "back on the channel played, not " + tileOf(w))
        w.check("back from the player again")
        w.press(Qt.Key_Back, "Back closes the category")
        tryVerify(() => !live.screenState.categoryOpen)
        w.verifyOn("card_1", "the category's card")
    }

    // OK held as X sends it: one press, then release and press pairs of one
    // moment, then a plain release. The toolkit marks the pairs as repeats
    // when it sees both halves together; when it does not, they come as
    // plain presses and releases.
    property real keyMoment: 1e9
    function holdOk(t, opened, repeats, marked) {
        keyMoment += 100000
        TouchViewKit.sendKey(t.root, true, Qt.Key_Return, false, keyMoment)
        tryVerify(opened, 3000, "a long OK opens its menu")
        for (let i = 1; i <= repeats; ++i) {
            TouchViewKit.sendKey(t.root, false, Qt.Key_Return, marked, keyMoment + 660 + 40 * i)
            TouchViewKit.sendKey(t.root, true, Qt.Key_Return, marked, keyMoment + 660 + 40 * i)
        }
        TouchViewKit.sendKey(t.root, false, Qt.Key_Return, false, keyMoment + 700 + 40 * repeats)
    }

    function holdOk_data() {
        return [{ tag: "ltr, marked repeats", direction: Qt.LeftToRight, code: "fr", marked: true },
                { tag: "ltr, unmarked repeats", direction: Qt.LeftToRight, code: "fr", marked: false },
                { tag: "rtl, marked repeats", direction: Qt.RightToLeft, code: "ar", marked: true },
                { tag: "rtl, unmarked repeats", direction: Qt.RightToLeft, code: "ar", marked: false }]
    }

    // A held OK on a favourite opens its arrange menu once: the key's
    // repeats and its release choose nothing there and play nothing. Also
    // once the user has starred, played and zapped in a category first:
    // the grid that showed the category shows the folder.
    function test_aHeldOkOpensTheArrangeMenuOnly_data() {
        const rows = []
        for (const row of holdOk_data()) {
            rows.push(Object.assign({ zapFirst: false }, row))
            rows.push(Object.assign({}, row, { tag: row.tag + ", after a zap", zapFirst: true }))
        }
        return rows
    }

    function test_aHeldOkOpensTheArrangeMenuOnly(data) {
        if (data.zapFirst) {
            TouchViewKit.capturePlayers(false)
            PlayerViewKit.clear()
        } else {
            TouchViewKit.setLiveFavourites(["1000", "1001", "1002"])
        }
        const t = open(data)
        const w = t.walk
        if (data.zapFirst)
            starPlayAndZap(t)
        const live = openFavouritesFolder(t, "tile_1", data.zapFirst ? 2 : 3)
        const menu = live.menuRangement
        const stored = ViewTestKit.storedList("fav_live")
        holdOk(t, () => menu.opened, 12, data.marked)
        verify(menu.opened, "the menu stays open")
        w.check("the menu after the held OK")
        w.verifyOn("monter", "the menu's first entry has the focus")
        compare(ViewTestKit.storedList("fav_live"), stored)
        compare(TouchViewKit.opened, "", "nothing plays")
        compare(t.root.stack.depth, 1, "no player")
        // A fresh OK chooses.
        w.press(Qt.Key_Return, "OK on the menu's first entry")
        tryCompare(menu, "visible", false)
        const moved = [stored[1], stored[0]].concat(stored.slice(2))
        tryVerify(() => ViewTestKit.storedList("fav_live").join() === moved.join(), 3000)
        compare(TouchViewKit.opened, "", "moving plays nothing")
        compare(t.root.stack.depth, 1, "moving plays nothing")
    }

    // Back, and Backspace standing for it, closes the arrange menu as Escape
    // does: the channel has the focus again and the category stays open.
    function test_backClosesTheArrangeMenu(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002"])
        const t = open(data)
        const w = t.walk
        const live = openFavouritesFolder(t, "tile_1")
        const menu = live.menuRangement
        for (const key of [Qt.Key_Back, Qt.Key_Backspace, Qt.Key_Escape]) {
            holdOk(t, () => menu.opened, 0, true)
            w.verifyOn("monter", "the menu is open")
            w.press(key, "key " + key + " on the menu")
            tryCompare(menu, "visible", false, 2000, "key " + key + " closes the menu")
            w.check("after closing the menu with key " + key)
            w.verifyOn("tile_1", "key " + key + " gives the channel its focus back")
            verify(live.screenState.favoritesOpen, "key " + key + " leaves the category open")
            compare(ViewTestKit.storedList("fav_live"), ["1000", "1001", "1002"])
        }
    }

    // Emptying the search box keeps the focus in it; Backspace in the empty
    // box does nothing more.
    function test_anEmptiedSearchBoxKeepsItsFocus(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Up, "searchField")
        const live = sectionPage(t.home, 1)
        const box = w.focused()
        verify(w.isTextField(box))
        w.type("fr")
        tryCompare(live.screenState, "view", "results", 2000)
        w.press(Qt.Key_Backspace)
        w.press(Qt.Key_Backspace)
        compare(box.text, "")
        tryCompare(live.screenState, "view", "categories", 2000)
        // The categories are back and drawn: whatever they do at their
        // return has been done.
        tryVerify(() => live.categoryGrid.visible && !isPolishScheduled(live.categoryGrid))
        waitForRendering(live.categoryGrid)
        w.check("the emptied box")
        verify(box.activeFocus, "the emptied box keeps the focus, not " + w.nameOf(w.focused()))
        w.press(Qt.Key_A)
        compare(box.text, "a")
        w.press(Qt.Key_Backspace)
        w.press(Qt.Key_Backspace)
        compare(box.text, "")
        verify(box.activeFocus)
        compare(t.home.screenState.currentTab, 1)
    }

    // Back in the search box leaves the typing, not the box: the box shows
    // the focus, Down goes on to the results under it, and a second Back
    // goes on to the section's own Back.
    function test_backInTheSearchBoxKeepsTheBoxFocused(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Up, "searchField")
        const live = sectionPage(t.home, 1)
        w.type("chaine 1")
        tryCompare(live.screenState, "view", "results", 2000)
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count > 2 && !isPolishScheduled(live.channelGrid))
        w.press(Qt.Key_Back, "Back in the search box")
        w.verifyOn("searchField", "Back keeps the focus on the box")
        const box = w.focused()
        verify(!w.isTextField(box), "the box holds the focus, not its text field")
        compare(live.screenState.view, "results")
        waitForRendering(live)
        compare(ViewLayout.check(box, "tv_search_box_after_back_" + data.code), [])
        // Down goes on under the box to the first stop below it in reading
        // order, its first suggestion, not to the sort button above it nor
        // to the chip nearest the box's middle.
        const bottom = box.mapToItem(null, 0, box.height).y
        w.press(Qt.Key_Down, "Down from the box")
        verify(w.focused().mapToItem(null, 0, 0).y >= bottom, "Down from the box went up, to " + w.nameOf(w.focused()))
        verify(findChild(live, "chip2") !== null, "a row of suggestions")
        w.verifyOn("chip0", "Down from the box")
        w.pressUntil(Qt.Key_Down, "channelGrid")
        // Back to the box and out of the typing; a second Back is the
        // section's own: it leaves for the sidebar.
        // Up past the suggestions, into the text field.
        for (let i = 0; i < 4 && !w.isTextField(w.focused()); ++i)
            w.press(Qt.Key_Up, "up to the text field")
        verify(w.isTextField(w.focused()), "Up reaches the text field")
        w.press(Qt.Key_Back, "Back in the search box again")
        verify(!w.isTextField(w.focused()))
        w.verifyOn("searchField")
        w.press(Qt.Key_Back, "a second Back")
        tryCompare(t.home.screenState, "currentTab", 0)
        verify(onSidebar(w), "the second Back leaves for the sidebar, not " + w.nameOf(w.focused()))
    }

    // Down from a search box lands on a channel's play half, not its star.
    function test_downFromASearchBoxLandsOnAChannel(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.press(w.forwards)
        w.press(Qt.Key_Return, "OK on a category")
        const live = sectionPage(t.home, 1)
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count > 2)
        w.pressUntil(Qt.Key_Down, "filterField")
        w.press(Qt.Key_Down, "Down from the category's filter")
        compare(w.focused().objectName, "channelPart")
        const tile = w.focused().parent
        verify(tile.objectName === "tile_0" || tile.objectName === "tile_1", w.nameOf(tile))
        w.press(Qt.Key_Return, "OK on the channel")
        tryVerify(() => TouchViewKit.opened !== "")
        verify(TouchViewKit.opened.startsWith("40/" + tile.objectName.slice(5) + "/"), TouchViewKit.opened)
    }
}

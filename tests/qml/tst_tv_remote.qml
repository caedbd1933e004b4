import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// The TV home used with a remote only: arrows, OK and Back, from the focus
// the screen gives itself, in both reading directions.
TestCase {
    id: testCase
    name: "TvRemote"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The home as the interface root holds it: the window's shortcuts (with
    // the Back request) around the focus policy around the root navigator.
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
            // The direction of the row under test, as the interface root
            // takes it from the language.
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias stack: stack
            property Component first: homePage

            FocusScope {
                FocusTraversalGroup {
                    anchors.fill: parent
                    NavigatorStack {
                        id: stack
                        anchors.fill: parent
                        focus: true
                        initialItem: first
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

    // The home built again for a language just chosen.
    Component {
        id: homeAfterLanguage
        TvHomeScreen {
            localeProvider: LocaleProvider
            initialTab: TvHomeScreenState.SettingsTab
            startOnLanguage: true
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    function categories(prefix, first) {
        const list = []
        for (let i = 0; i < 12; ++i)
            list.push([String(first + i), prefix + " " + (i + 1)])
        return list
    }

    function items(prefix, firstId, firstCategory, perCategory) {
        const list = []
        for (let c = 0; c < 12; ++c) {
            for (let i = 0; i < perCategory; ++i)
                list.push([firstId + c * 100 + i, prefix + " " + (c + 1) + "." + (i + 1), String(firstCategory + c), ""])
        }
        return list
    }

    function initTestCase() {
        TouchViewKit.seedKind("live", categories("Bouquet", 1), items("Chaine", 1000, 1, 30))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("movie", categories("Genre", 100), items("Film", 50000, 100, 14))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("series", categories("Rayon", 200), items("Serie", 90000, 200, 6))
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
    }

    // The home in the row's direction, with its walker.
    function open(data, first) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        const properties = { mirrored: data.direction === Qt.RightToLeft }
        if (first)
            properties.first = first
        const root = createTemporaryObject(rootView, testCase, properties)
        const home = root.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        walker.start("the home's first focus")
        return { root: root, home: home, walk: walker }
    }

    function section(home, tab) {
        return findChild(home, "section" + tab).item
    }

    function test_liveFromTheWelcomeCardAndBackToTheSidebar(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(w.forwards, "liveCard")
        w.press(Qt.Key_Return, "OK on the live card")
        compare(t.home.screenState.currentTab, 1)
        // The focus goes into the live section, on its first category.
        w.verifyOn("categoryGrid", "after opening Live")
        // The category grid to its four edges.
        verify(w.allDirections(30) >= 6)
        // A category opens on its first channel; Back comes back to its card.
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.press(w.forwards)
        const card = w.focused()
        let cardName = ""
        for (let i = card; i && cardName === ""; i = i.parent)
            cardName = i.objectName.startsWith("card_") ? i.objectName : ""
        w.press(Qt.Key_Return, "OK on " + cardName)
        tryVerify(() => findChild(t.home, "channelGrid").visible)
        // The back chip takes the focus; the channels start at the first.
        w.check("the channel list")
        w.verifyOn("backChip", "a category opens on its back chip")
        w.pressUntil(Qt.Key_Down, "channelGrid")
        // A channel of the first row, on its play half: under the wide
        // filter box, the nearest to its middle of the halves sharing most
        // of its width.
        compare(w.focused().objectName, "channelPart", "Down from the header lands on a channel, not a star")
        compare(w.focused().parent.objectName, "tile_1", w.nameOf(w.focused()))
        w.allDirections(12)
        w.press(Qt.Key_Back, "Back from the channels")
        compare(t.home.screenState.currentTab, 1)
        w.verifyOn(cardName, "Back returns to the category")
        // Back again leaves the section for the welcome tab's sidebar entry.
        w.press(Qt.Key_Back, "Back from the categories")
        compare(t.home.screenState.currentTab, 0)
        w.verifyOn("sidebarTile0")
    }

    // Backspace and the mouse's back button are the same Back request; in a
    // text field Backspace deletes.
    function test_theThreeBackKeys(data) {
        const t = open(data)
        const w = t.walk
        for (const kind of ["back", "backspace", "mouse"]) {
            w.pressUntil(Qt.Key_Down, "sidebarTile3")
            w.press(Qt.Key_Return)
            compare(t.home.screenState.currentTab, 3, kind)
            w.press(w.forwards, "into the series section")
            if (kind === "back")
                w.press(Qt.Key_Back)
            else if (kind === "backspace")
                w.press(Qt.Key_Backspace)
            else
                mouseClick(t.root, 600, 300, Qt.BackButton)
            tryCompare(t.home.screenState, "currentTab", 0)
            w.check(kind)
            w.verifyOn("sidebarTile0", kind)
        }
        // In the series' search box Backspace deletes and stays.
        w.pressUntil(Qt.Key_Down, "sidebarTile3")
        w.press(Qt.Key_Return)
        w.press(w.forwards)
        w.pressUntil(Qt.Key_Up, "searchField")
        w.press(Qt.Key_Return)
        tryVerify(() => w.isTextField(w.focused()))
        w.press(Qt.Key_A)
        w.press(Qt.Key_B)
        w.press(Qt.Key_Backspace)
        tryCompare(w.focused(), "text", "a")
        compare(t.home.screenState.currentTab, 3)
    }

    // The favourites tab, reached from the sidebar: every tile of both
    // grids is a stop that OK opens.
    function test_favouritesGridsAreWalkedAndOpened(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002", "1003", "1004", "1005", "1006"])
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile4")
        w.press(Qt.Key_Return)
        compare(t.home.screenState.currentTab, 4)
        w.press(w.forwards, "into the favourites")
        w.pressUntil(Qt.Key_Down, "channelGrid")
        // Along the first row: its two channels and their stars, and no
        // further (the grid's own arrows ran on into the next row).
        const stops = w.toEdge(w.forwards, 10)
        const last = stops[stops.length - 1]
        const secondTile = findChild(t.home, "tile_1")
        let holder = last
        while (holder && holder !== secondTile)
            holder = holder.parent
        verify(holder === secondTile && last.objectName === "starPart",
               "the first row ends on the second channel's star: " + stops.map(s => s.objectName))
        w.toEdge(Qt.Key_Down, 5)
        if (w.focused().objectName === "starPart")
            w.press(w.backwards, "from the star to its channel")
        w.press(Qt.Key_Return, "OK on a favourite")
        tryVerify(() => TouchViewKit.opened !== "")
        verify(TouchViewKit.opened.startsWith("7/"), TouchViewKit.opened)
        verify(!TouchViewKit.opened.startsWith("7/0/"), "opened the first tile: " + TouchViewKit.opened)
    }

    // The live section has taken `text` (the box reports it a moment after
    // the last letter) into its `property` and laid its channels out again:
    // a focus that the typing moved would have moved by then.
    // Into the favourites section from its sidebar entry: OK shows it and
    // leaves the focus on the entry, the arrow from the entry enters it on
    // its first stop (the live tab, which OK only selects again), and Down
    // from there lands on the first channel's play half, never its star
    // (one OK there drops a favourite).
    function test_favouritesStartOnTheFirstChannel(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002", "1003", "1004"])
        const t = open(data)
        const w = t.walk
        for (const visit of [1, 2]) {
            w.pressUntil(Qt.Key_Down, "sidebarTile4")
            w.press(Qt.Key_Return, "OK on the favourites")
            compare(t.home.screenState.currentTab, 4)
            w.verifyOn("sidebarTile4", "visit " + visit + ": OK keeps the focus on the entry")
            w.press(w.forwards, "into the favourites")
            w.verifyOn("tab0", "visit " + visit + " enters the favourites")
            w.press(Qt.Key_Down, "down to the channels")
            w.verifyOn("tile_0", "visit " + visit + ": the first channel")
            compare(w.focused().objectName, "channelPart", "visit " + visit + ": the play half, not the star")
            w.press(Qt.Key_Back, "Back to the sidebar")
            verify(onSidebar(w), "Back leaves the favourites for the sidebar")
        }
    }

    function onSidebar(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("sidebarTile"))
                return true
        }
        return false
    }

    function resultsFollow(t, property, text) {
        const grid = findChild(t.home, "channelGrid")
        let live = grid
        while (live && !(live.screenState && live.screenState[property] !== undefined))
            live = live.parent
        tryCompare(live.screenState, property, text, 5000)
        tryVerify(() => !isPolishScheduled(grid), 5000)
    }

    // Typing in a box keeps the focus there while the results follow each
    // letter, in a category's filter and in the live search over every channel.
    function test_typingKeepsTheFocusInTheBox(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.press(w.forwards)
        w.press(Qt.Key_Return, "OK on a category")
        w.pressUntil(Qt.Key_Down, "filterField")
        verify(w.isTextField(w.focused()))
        w.type("chaine 2.1")
        resultsFollow(t, "filterText", "chaine 2.1")
        w.check("after typing the filter")
        w.verifyOn("filterField", "typing the filter")
        compare(w.focused().text, "chaine 2.1")

        // Back leaves the typing for the box, then closes the category.
        w.press(Qt.Key_Back, "Back in the filter")
        w.verifyOn("filterField", "Back in the filter keeps the focus on its box")
        w.press(Qt.Key_Back, "Back to the categories")
        w.pressUntil(Qt.Key_Up, "searchField")
        verify(w.isTextField(w.focused()))
        w.type("chaine 1.1")
        resultsFollow(t, "searchText", "chaine 1.1")
        w.check("after typing the search")
        w.verifyOn("searchField", "typing the search")
        compare(w.focused().text, "chaine 1.1")
    }

    // A film category's filter is its own: Back to the categories finds the
    // search box as it was, and the next category opens unfiltered.
    function test_filmFilterStaysWithItsCategory(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile2")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the films")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.press(w.forwards)
        w.press(Qt.Key_Return, "OK on a film category")
        const films = section(t.home, 2).stack.currentItem.popGuard
        w.pressUntil(Qt.Key_Down, "filterField")
        w.type("film 1")
        tryCompare(films, "filterText", "film 1", 2000)
        w.press(Qt.Key_Down, "down to the posters")
        w.press(Qt.Key_Back, "Back to the categories")
        tryCompare(films, "categoryOpen", false)
        compare(films.searchText, "")
        w.pressUntil(Qt.Key_Up, "searchField")
        compare(w.focused().text, "", "the search box does not show the filter")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.press(Qt.Key_Return)
        tryCompare(films, "categoryOpen", true)
        compare(films.filterText, "")
        w.pressUntil(Qt.Key_Down, "filterField")
        compare(w.focused().text, "")
    }

    // A favourites row of the welcome section: each arrow goes one card on,
    // from the card the focus is on.
    function test_welcomeRowFollowsTheFocus(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"])
        const t = open(data)
        const w = t.walk
        w.pressUntil(w.forwards, "liveCard")
        w.pressUntil(Qt.Key_Down, "rowChannels")
        w.pressUntil(w.backwards, "channel0")
        for (let i = 1; i < 9; ++i)
            w.press(w.forwards)
        w.verifyOn("channel8", "eight steps along the row")
        w.press(w.forwards, "past the end")
        w.verifyOn("channel8", "the row's end")
        w.press(w.backwards)
        w.verifyOn("channel7")
        w.press(Qt.Key_Return, "OK on a channel card")
        tryVerify(() => TouchViewKit.opened !== "")
        verify(TouchViewKit.opened.startsWith("9/7/"), TouchViewKit.opened)
    }

    // Settings: the tiles to their edges; the hidden-categories and language
    // pages open on their back chip, and Back or a choice returns the focus
    // to the tile that opened them.
    function test_settingsPagesReturnToTheirTile(data) {
        const t = open(data)
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile5")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the settings")
        w.verifyOn("disconnectTile", "the settings start on their first tile")
        w.allDirections(12)
        w.pressUntil(Qt.Key_Down, "hiddenCategoriesTile")
        w.press(Qt.Key_Return, "OK on the hidden categories")
        tryCompare(t.root.stack, "depth", 2)
        w.verifyOn("backChip", "the hidden categories open on the back chip")
        w.pressUntil(Qt.Key_Down, "categoryRow0")
        w.toEdge(Qt.Key_Down, 14)
        w.toEdge(Qt.Key_Up, 20)
        w.press(Qt.Key_Back, "Back from the hidden categories")
        tryCompare(t.root.stack, "depth", 1)
        w.check("back in the settings")
        w.verifyOn("hiddenCategoriesTile", "Back returns to the tile")
        compare(t.home.screenState.currentTab, 5)

        w.pressUntil(Qt.Key_Down, "languageTile")
        w.press(Qt.Key_Return, "OK on the language")
        tryCompare(t.root.stack, "depth", 2)
        w.verifyOn("backChip", "the languages open on the back chip")
        w.pressUntil(Qt.Key_Down, "language_de")
        w.press(Qt.Key_Return, "OK on Deutsch")
        tryCompare(LocaleProvider, "code", "de")
        tryCompare(t.root.stack, "depth", 1)
        w.check("back in the settings in German")
        w.verifyOn("languageTile", "a choice returns to the language tile")
    }

    // A home built again for the language just chosen starts where the user
    // was: on the settings' language tile, not one OK from signing out.
    function test_aNewLanguageStartsOnTheLanguageTile(data) {
        const t = open(data, homeAfterLanguage)
        const w = t.walk
        compare(t.home.screenState.currentTab, 5)
        w.verifyOn("languageTile", "the first focus after a language change")
        w.press(Qt.Key_Return, "OK on the language tile")
        tryCompare(t.root.stack, "depth", 2)
    }
}

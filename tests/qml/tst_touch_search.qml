import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TouchSearch"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    // A stack that only writes down what is pushed on it.
    Component {
        id: fakeStack
        Item {
            id: stack
            width: 1000
            height: 700
            property int depth: 1
            property var pushed: []
            property alias navigator: nav
            signal currentItemChanged()
            function push(page, props) {
                pushed = pushed.concat([[String(page), props]])
                return null
            }
            Navigator {
                id: nav
                view: stack
            }
        }
    }

    Component {
        id: searchBar
        SearchBarWidget {
            width: 400
            property var reports: []
            hint: "Rechercher"
            onChanged: (text) => reports = reports.concat([text])
        }
    }

    Component {
        id: searchScreen
        SearchScreen {
            width: 1000
            height: 700
            focus: true
        }
    }

    Component {
        id: movieResults
        MovieSearchResults {
            anchors.fill: parent
        }
    }

    function initTestCase() {
        TouchViewKit.seedFilms([[1, "Zorro"], [2, "Zorro 2"], [3, "Arthur"], [4, "Le Retour de Zorro"]])
        tryVerify(() => TouchViewKit.seeded, 10000)
    }

    function cleanupTestCase() {
        ViewTestKit.forgetCatalogue()
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        TouchViewKit.capturePlayers(false)
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children
        for (let i = 0; i < children.length; ++i) {
            const found = findNamed(children[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }

    function test_1_theSearchBarReportsEveryKeystroke() {
        const bar = createTemporaryObject(searchBar, testCase)
        const field = findNamed(bar, "searchBarField")
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(bar.reports, ["a", "ab", "a", ""])
    }

    function test_2_theFilmsPageOpensWithItsHintAndLoadsItsList() {
        const screen = createTemporaryObject(searchScreen, testCase, { firstTab: 1 })
        compare(screen.screenState.currentTab, 1)
        compare(screen.screenState.hint, L10n.searchMovie)
        const field = findNamed(screen, "searchField")
        verify(field)
        compare(field.hint, L10n.searchMovie)
        tryVerify(() => !isPolishScheduled(screen))
        // Blank: every page prompts.
        for (let page = 0; page < 3; ++page)
            verify(!screen.screenState.showResults(page))
        // A tap on the field loads the films.
        mouseClick(field)
        tryVerify(() => screen.screenState.ready, 10000)
        screen.screenState.query = "   "
        verify(!screen.screenState.showResults(1))
        screen.screenState.query = "zorro"
        tryVerify(() => findNamed(screen, "posterResults") !== null)
        const grid = findNamed(screen, "posterResults")
        tryCompare(grid, "count", 3)
        waitForRendering(screen)
        compare(ViewLayout.check(screen, "touch_search_films"), [])
    }

    function test_3_theQueryStaysWhenThePageChangesByATap() {
        const screen = createTemporaryObject(searchScreen, testCase)
        tryVerify(() => !isPolishScheduled(screen))
        const field = findNamed(screen, "searchField")
        mouseClick(field)
        screen.screenState.query = "arthur"
        screen.screenState.load(1)
        tryVerify(() => screen.screenState.showResults(1), 10000)
        mouseClick(findNamed(screen, "tab_1"))
        tryCompare(screen.screenState, "currentTab", 1)
        compare(screen.screenState.query, "arthur")
        const newField = findNamed(screen, "searchField")
        compare(newField.searchFieldState.text, "")
        compare(newField.hint, L10n.searchMovie)
        tryVerify(() => findNamed(findNamed(screen, "page_1"), "poster_0") !== null)
    }

    function test_4_aPosterTapPushesTheFilmsDetailPage() {
        const stack = createTemporaryObject(fakeStack, testCase)
        const results = createTemporaryObject(movieResults, stack, { query: "zorro" })
        tryVerify(() => results.screenState.count === 3)
        const grid = findNamed(results, "posterResults")
        tryVerify(() => grid.count === 3 && !isPolishScheduled(grid))
        const poster = findNamed(results, "poster_1")
        verify(poster)
        mouseClick(poster)
        compare(stack.pushed.length, 1)
        compare(stack.pushed[0][0], "qrc:/Zuvex/screens/touch/MovieDetailScreen.qml")
        verify(stack.pushed[0][1].movie !== undefined)
        compare(stack.pushed[0][1].listTitle, "")
    }

    // Typed into the live page's field of a screen whose list is not loaded
    // yet, as the user meets it: the matching channels stand in rows under
    // the live tab, on screen, in every language and both directions; a tap
    // on the first row plays the matches from it.
    function test_5_aTypedQueryListsItsChannelsUnderTheLiveTab_data() {
        return [{ tag: "fr, bbc", code: "fr", typed: "bbc", first: "BBC One", count: 2 },
                { tag: "ar, bbc", code: "ar", typed: "bbc", first: "BBC One", count: 2 },
                { tag: "ar, arabic query", code: "ar", typed: "الجزيرة", first: "الجزيرة", count: 2 },
                { tag: "fr, arabic query", code: "fr", typed: "الجزيرة", first: "الجزيرة", count: 2 }]
    }

    function test_5_aTypedQueryListsItsChannelsUnderTheLiveTab(data) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        TouchViewKit.seedKind("live", [["1", "News"]],
                              [[1, "BBC One", "1", ""], [2, "UK| BBC One", "1", ""], [3, "الجزيرة", "1", ""],
                               [4, "الجزيرة الوثائقية", "1", ""], [5, "France 24", "1", ""]])
        tryVerify(() => TouchViewKit.seeded, 10000)
        TouchViewKit.capturePlayers(true)
        const screen = createTemporaryObject(searchScreen, testCase)
        tryVerify(() => !isPolishScheduled(screen))
        compare(screen.screenState.ready, false)
        const field = findNamed(screen, "searchField")
        mouseClick(field)
        tryVerify(() => screen.screenState.ready, 10000)
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        TouchViewKit.typeText(field, data.typed)
        tryCompare(screen.screenState, "query", data.typed)

        const pages = findNamed(screen, "pages")
        const page = findNamed(screen, "page_0")
        tryVerify(() => findNamed(page, "result_0") !== null)
        const row = findNamed(page, "result_0")
        compare(row.title, data.first)
        compare(findNamed(page, "liveResults").count, data.count)
        // The live tab stays chosen and its page, with the row, fills the
        // pager's box.
        const onScreen = () => {
            const at = row.mapToItem(pages, 0, 0)
            return !pages.contentItem.moving && at.x >= 0 && at.x + row.width <= pages.width + 0.5
                && at.y >= 0 && at.y + row.height <= pages.height + 0.5
        }
        tryVerify(onScreen)
        compare(screen.screenState.currentTab, 0)
        verify(findNamed(screen, "tab_0").selected)
        compare(ViewLayout.check(screen, "touch_search_live_" + data.code), [])

        mouseClick(row)
        tryCompare(TouchViewKit, "opened", data.count + "/0/")
    }

    // Reached by Tab from the field, row after row, a result row grows
    // and glows inside the page: its frame and
    // the inner rings of its glow stay clear of the pager's clip and the
    // window's edges, in either direction, the first row's top included.
    function test_7_aFocusedResultRowGrowsAndGlowsInsideThePage() {
        TouchViewKit.seedKind("live", [["1", "News"]],
                              [[1, "BBC One", "1", ""], [2, "UK| BBC One", "1", ""], [3, "France 24", "1", ""]])
        tryVerify(() => TouchViewKit.seeded, 10000)
        const screen = createTemporaryObject(searchScreen, testCase)
        tryVerify(() => !isPolishScheduled(screen))
        const field = findNamed(screen, "searchField")
        mouseClick(field)
        tryVerify(() => screen.screenState.ready, 10000)
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        TouchViewKit.typeText(field, "bbc")
        tryCompare(screen.screenState, "query", "bbc")
        const page = findNamed(screen, "page_0")
        tryVerify(() => findNamed(page, "result_1") !== null)
        for (const name of ["result_0", "result_1"]) {
            const row = findNamed(page, name)
            // Past the suggestions' chips when they show.
            for (let presses = 0; presses < 10 && !row.activeFocus; ++presses) {
                keyClick(Qt.Key_Tab)
                wait(50)
            }
            verify(row.activeFocus, name + " takes the focus from Tab")
            tryCompare(row, "scale", 1.02)
            waitForRendering(screen)
            compare(ViewLayout.check(screen, "touch_search_live_focused", { glowRoom: 12 }), [], name)
        }
    }

    // The pages lie under their tabs in either direction: a swipe against
    // the reading direction brings the films page, which then fills the
    // pager under the films tab.
    function test_6_aSwipeBringsThePageOfTheNextTab() {
        const screen = createTemporaryObject(searchScreen, testCase)
        const pages = findNamed(screen, "pages")
        waitForRendering(screen)
        const y = pages.height / 2
        const from = ViewLayout.rightToLeft ? 0.2 : 0.8
        const to = ViewLayout.rightToLeft ? 0.9 : 0.1
        const step = ViewLayout.rightToLeft ? 30 : -30
        mousePress(pages, pages.width * from, y)
        for (let x = pages.width * from; Math.abs(x - pages.width * to) >= 30; x += step)
            mouseMove(pages, x, y, 5, Qt.LeftButton)
        mouseRelease(pages, pages.width * to, y)
        tryCompare(screen.screenState, "currentTab", 1)
        const page = findNamed(screen, "page_1")
        tryVerify(() => !pages.contentItem.moving && Math.abs(page.mapToItem(pages, 0, 0).x) < 1)
        verify(findNamed(screen, "tab_1").selected)
    }
}

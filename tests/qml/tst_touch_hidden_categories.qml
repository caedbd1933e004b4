import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TouchHiddenCategories"
    when: windowShown
    visible: true
    width: 900
    height: 700

    // As a category screen opens it: slid onto a page stack, inside the
    // focus policy.
    Component {
        id: pageView
        FocusTraversalGroup {
            width: 900
            height: 700
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: Item {}
            }
        }
    }

    // Live "Sport", "News", "Kids" and films "Drame", "Action" in the disk
    // cache; the provider (the fake service) answers `seriesAnswer` for the
    // series categories.
    function seed(seriesAnswer, status) {
        ViewTestKit.seedLiveCatalogue([["1", "Sport"], ["2", "News"], ["3", "Kids"]], [])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded(), 10000)
        ViewTestKit.seedMovieCategories([["10", "Drame"], ["11", "Action"]])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded(), 10000)
        FakeService.route("/player_api.php", seriesAnswer, status === undefined ? 200 : status)
        ViewTestKit.useProvider(FakeService.baseUrl)
    }

    // The stack of the last page opened.
    property var lastView: null

    // A new page on `view`'s stack, or on a new stack.
    function open(view) {
        if (!view)
            view = createTemporaryObject(pageView, testCase)
        lastView = view
        const depth = view.stack.depth
        view.stack.navigator.pushSlide("qrc:/Zuvex/screens/favorites/HiddenCategoriesScreen.qml")
        tryCompare(view.stack, "depth", depth + 1)
        tryCompare(view.stack, "busy", false)
        const page = view.stack.currentItem
        tryVerify(() => !isPolishScheduled(page))
        return page
    }

    // A screenshot for the run's artefacts, once animations and icons have
    // been drawn, and the layout's check.
    function shoot(item, name) {
        wait(300)
        waitForRendering(item)
        // The focused row's glow shows whole up to its denser inner rings,
        // the first row's too.
        compare(ViewLayout.check(item, name.replace(".png", ""), { glowRoom: 12 }), [])
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        FakeService.restore()
        ViewTestKit.forgetCatalogue()
    }

    function liveRow(page, row) {
        return findChild(findChild(page, "list_live"), "row_" + row)
    }

    function shownNames(page, listName) {
        const list = findChild(findChild(page, listName), "rows")
        const out = []
        for (let i = 0; i < list.count; ++i) {
            const row = findChild(list, "row_" + i)
            out.push((row.shown ? "+" : "-") + row.name)
        }
        return out
    }

    function test_opensOnLiveWithEveryCategoryAndTheSeriesTabSaysNone() {
        seed("[]")
        const page = open()
        compare(page.screenState.tabIndex, 0)
        compare(findChild(page, "pages").currentIndex, 0)
        const live = findChild(page, "list_live")
        tryCompare(live.screenState, "loading", false, 10000)
        tryVerify(() => liveRow(page, 2) !== null)
        compare(shownNames(page, "list_live"), ["+Sport", "+News", "+Kids"])
        const films = findChild(page, "list_movies")
        tryCompare(films.screenState, "loading", false, 10000)
        compare(shownNames(page, "list_movies"), ["+Drame", "+Action"])
        shoot(page, "touch_hidden_categories.png")
        const series = findChild(page, "list_series")
        tryCompare(series.screenState, "noCategory", true, 10000)
        page.screenState.tabIndex = 2
        tryVerify(() => findChild(series, "noCategory").visible)
        compare(findChild(series, "noCategory").text, L10n.noCategory)
        const pages = findChild(page, "pages")
        tryVerify(() => !pages.contentItem.moving && Math.abs(pages.currentItem.mapToItem(pages, 0, 0).x) < 1, 3000)
        shoot(page, "touch_hidden_categories_series.png")
    }

    function test_enterOnTheFocusedFirstRowHidesItOnceStored() {
        seed("[]")
        const page = open()
        tryVerify(() => liveRow(page, 0) !== null, 10000)
        const first = liveRow(page, 0)
        tryVerify(() => first.activeFocus, 5000)
        keyClick(Qt.Key_Return)
        tryCompare(first, "shown", false, 5000)
        compare(findChild(first, "eye").name, "eyeOff")
        verify(findChild(first, "name").font.strikeout)
        // Still the same row, still focused.
        verify(liveRow(page, 0).activeFocus)
        shoot(page, "touch_hidden_categories_struck.png")

        // A tap on its switch shows it again; its looks follow.
        mouseClick(findChild(first, "switch"))
        tryCompare(first, "shown", true, 5000)
        compare(findChild(first, "eye").name, "eye")
        verify(!findChild(first, "name").font.strikeout)
    }

    function test_aTapHidesARowAndAnotherScreenSeesIt() {
        seed("[]")
        const page = open()
        tryVerify(() => liveRow(page, 1) !== null, 10000)
        const touch = touchEvent(liveRow(page, 1))
        touch.press(0, liveRow(page, 1), 20, 20).commit()
        touch.release(0, liveRow(page, 1), 20, 20).commit()
        tryCompare(liveRow(page, 1), "shown", false, 5000)
        const other = open(lastView)
        tryVerify(() => liveRow(other, 1) !== null, 10000)
        compare(shownNames(other, "list_live"), ["+Sport", "-News", "+Kids"])
        tryVerify(() => !isPolishScheduled(other))
        mouseClick(liveRow(other, 1))
        tryCompare(liveRow(other, 1), "shown", true, 5000)
        // The page beneath follows the stored change as well.
        tryCompare(liveRow(page, 1), "shown", true, 5000)
    }

    function test_tabsChangeByTapSwipeAndKeys() {
        seed("[]")
        const page = open()
        const pages = findChild(page, "pages")
        mouseClick(findChild(page, "tab_1"))
        compare(page.screenState.tabIndex, 1)
        tryCompare(pages, "currentIndex", 1)

        // A swipe against the reading direction shows the next tab.
        const shown = () => !pages.contentItem.moving && Math.abs(pages.currentItem.mapToItem(pages, 0, 0).x) < 1
        tryVerify(shown, 3000)
        const y = pages.height / 2
        const from = ViewLayout.rightToLeft ? 0.2 : 0.8
        const to = ViewLayout.rightToLeft ? 0.9 : 0.1
        const step = ViewLayout.rightToLeft ? 30 : -30
        mousePress(pages, pages.width * from, y)
        for (let x = pages.width * from; Math.abs(x - pages.width * to) >= 30; x += step)
            mouseMove(pages, x, y, 5, Qt.LeftButton)
        mouseRelease(pages, pages.width * to, y)
        tryCompare(page.screenState, "tabIndex", 2, 3000)
        tryCompare(pages, "currentIndex", 2)
        tryVerify(shown, 3000)

        const bar = findChild(page, "tabBar")
        bar.forceActiveFocus()
        keyClick(ViewLayout.backwardKey)
        compare(page.screenState.tabIndex, 1)
        tryCompare(pages, "currentIndex", 1)
        keyClick(ViewLayout.backwardKey)
        compare(page.screenState.tabIndex, 0)
        keyClick(ViewLayout.forwardKey)
        compare(page.screenState.tabIndex, 1)

        // A new page opens on the live tab again.
        const again = open()
        compare(again.screenState.tabIndex, 0)
    }

    function test_aFailedSeriesLoadKeepsItsRingUntilTheNextChange() {
        seed("<html>", 500)
        const page = open()
        tryVerify(() => liveRow(page, 0) !== null, 10000)
        const series = findChild(page, "list_series")
        // Long enough for the failed answer to have come.
        tryVerify(() => FakeService.requestCount("/player_api.php") > 0, 10000)
        wait(200)
        verify(series.screenState.loading)
        verify(findChild(series, "loading").visible)

        FakeService.route("/player_api.php", "[]")
        mouseClick(liveRow(page, 2))
        tryCompare(series.screenState, "noCategory", true, 10000)
        mouseClick(liveRow(page, 2))
        tryCompare(liveRow(page, 2), "shown", true, 5000)
    }
}

import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TouchFavorites"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    // As the route opens it: on a page stack, inside the focus policy.
    Component {
        id: pageView
        FocusTraversalGroup {
            width: 1000
            height: 700
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: FavoritesScreen {}
            }
        }
    }

    SignalSpy {
        id: loadingSpy
        signalName: "loadingChanged"
    }

    // A screenshot for the run's artefacts, once animations and icons have
    // been drawn, and the layout's check.
    function shoot(item, name) {
        wait(300)
        waitForRendering(item)
        compare(ViewLayout.check(item, name.replace(".png", "")), [])
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        ViewTestKit.releasePlayer()
        ViewTestKit.forgetCatalogue()
        loadingSpy.target = null
        loadingSpy.clear()
    }

    // Opens the page over channels 10-30, films 1-3 and series 5-6, with
    // [channels, films, series] starred in that order; `withClient` gives
    // the catalogue a provider client (the players need one).
    function open(starred, withClient) {
        ViewTestKit.seedFavoriteCatalogue([[10, "|FR| Dix", ""], [20, "Vingt", ""], [30, "Trente", ""]],
                                          [[1, "Alpha", ""], [2, "Beta", ""], [3, "Gamma", ""]],
                                          [[5, "Docs", ""], [6, "Drame", ""]], starred)
        tryVerify(() => ViewTestKit.liveCatalogueSeeded(), 10000)
        if (withClient)
            ViewTestKit.useProvider(FakeService.baseUrl)
        const view = createTemporaryObject(pageView, testCase)
        const page = view.stack.currentItem
        tryCompare(page.screenState, "loading", false, 10000)
        tryVerify(() => !isPolishScheduled(page))
        return view
    }

    // The item `name` of `row` where it is drawn: neither it nor any item
    // holding it waits for its layout (a card found before the page's
    // columns placed its row sits under another row's header).
    function laidOut(row, name) {
        const item = findChild(row, name)
        for (let it = item; it; it = it.parent)
            if (isPolishScheduled(it))
                return false
        return item !== null
    }

    function bubbleCounts(page) {
        return ["liveBubble", "filmBubble", "seriesBubble"].map(name => findChild(findChild(page, name), "count").text)
    }

    function pullDown(page) {
        const flick = findChild(page, "filledPage")
        const x = flick.width / 2
        mousePress(flick, x, 20)
        for (let y = 40; y <= 400; y += 20)
            mouseMove(flick, x, y)
        mouseRelease(flick, x, 400)
    }

    function test_noFavouritesShowsTheEmptyStateWithoutPull() {
        const page = open([[], [], []]).stack.currentItem
        verify(findChild(page, "emptyState").visible)
        verify(!findChild(page, "filledPage").visible)
        verify(!findChild(page, "loading").visible)
        compare(findChild(page, "emptyHint").text, L10n.noFavoritesHint)
        shoot(page, "touch_favorites_empty.png")
        loadingSpy.target = page.screenState
        mouseDrag(page, page.width / 2, 150, 0, 300)
        wait(50)
        compare(loadingSpy.count, 0)
    }

    function test_onlyFilmsCountsThemAndShowsOnlyTheirRow() {
        // 9 is no longer in the catalogue.
        const page = open([[], [3, 9, 1], []]).stack.currentItem
        verify(findChild(page, "filledPage").visible)
        compare(bubbleCounts(page), ["0", "2", "0"])
        verify(!findChild(page, "liveRow").visible)
        verify(!findChild(page, "seriesRow").visible)
        const row = findChild(page, "filmRow")
        verify(row.visible)
        tryCompare(row, "count", 2)
        tryVerify(() => findChild(row, "film_1") !== null)
        compare(findChild(row, "film_0").title, "Gamma")
        compare(findChild(row, "film_1").title, "Alpha")
    }

    function test_aFilmOpensItsPageAndTheReturnReloads() {
        const view = open([[], [2, 1], []])
        const page = view.stack.currentItem
        const row = findChild(page, "filmRow")
        tryVerify(() => laidOut(row, "film_1"))
        mouseClick(findChild(row, "film_1"))
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        const detail = view.stack.currentItem
        compare(detail.screenState.name, "Alpha")
        compare(detail.listTitle, "")
        verify(!detail.movieList)

        // Removed from the favourites on its page: the return shows it gone.
        loadingSpy.target = page.screenState
        ViewTestKit.toggleFilm(1)
        tryCompare(page.screenState, "filmCount", 1, 10000)
        compare(loadingSpy.count, 0)
        view.stack.navigator.pop()
        tryCompare(view.stack, "depth", 1)
        tryVerify(() => loadingSpy.count >= 2, 10000)
        tryCompare(page.screenState, "loading", false)
        compare(findChild(row, "film_0").title, "Beta")
    }

    function test_aSeriesOpensItsPage() {
        const view = open([[], [], [6, 5]])
        const row = findChild(view.stack.currentItem, "seriesRow")
        tryVerify(() => laidOut(row, "series_0"))
        compare(findChild(row, "series_0").year, 0)
        mouseClick(findChild(row, "series_0"))
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        compare(view.stack.currentItem.screenState.name, "Drame")
    }

    function test_aChannelPlaysInsideTheFavouritesByTouchAndByKey() {
        ViewTestKit.catchPlayer()
        const page = open([[30, 10], [2], [5]], true).stack.currentItem
        compare(bubbleCounts(page), ["2", "1", "1"])
        const row = findChild(page, "liveRow")
        tryVerify(() => laidOut(row, "channel_1"))
        // The country tag leaves the name.
        compare(findChild(row, "channel_1").name, "Dix")
        verify(findChild(findChild(row, "channel_1"), "logoFallback").visible)
        shoot(page, "touch_favorites_filled.png")

        const card = findChild(row, "channel_1")
        const touch = touchEvent(card)
        touch.press(0, card, card.width / 2, 40).commit()
        touch.release(0, card, card.width / 2, 40).commit()
        tryVerify(() => ViewTestKit.played().count === 1)
        compare(ViewTestKit.played().size, 2)
        compare(ViewTestKit.played().start, 1)
        compare(ViewTestKit.played().title, L10n.favoritesFolder)

        findChild(row, "channel_0").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => ViewTestKit.played().count === 2)
        compare(ViewTestKit.played().start, 0)
    }

    function test_aChangeReloadsSilentlyAndAPullThroughTheRing() {
        const page = open([[20], [1], []]).stack.currentItem
        loadingSpy.target = page.screenState
        ViewTestKit.toggleFilm(3)
        tryCompare(page.screenState, "filmCount", 2, 10000)
        compare(loadingSpy.count, 0)
        verify(findChild(page, "filledPage").visible)

        pullDown(page)
        tryVerify(() => loadingSpy.count >= 2, 10000)
        tryCompare(page.screenState, "loading", false)
        verify(findChild(page, "filledPage").visible)
        compare(bubbleCounts(page), ["1", "2", "0"])
        // Back to the top once the pull is over.
        tryCompare(findChild(page, "filledPage"), "contentY", 0, 3000)
    }
}

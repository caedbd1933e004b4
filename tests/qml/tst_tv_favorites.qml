import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvFavorites"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // As the TV home holds the tab: inside the focus policy, on its own page
    // stack.
    Component {
        id: tabView
        FocusTraversalGroup {
            width: 1130
            height: 720
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: TvFavoritesScreen {}
            }
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        ViewTestKit.forgetCatalogue()
    }

    function focusedName() {
        let item = testCase.Window.activeFocusItem
        while (item && item.objectName === "")
            item = item.parent
        return item ? item.objectName : ""
    }

    function open(starred) {
        ViewTestKit.seedFavoriteCatalogue([[10, "Dix", ""], [20, "Vingt", ""], [30, "Trente", ""]],
                                          [[1, "Alpha", ""], [2, "Beta", ""]],
                                          [[5, "Docs", ""]], starred)
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const view = createTemporaryObject(tabView, testCase)
        view.stack.forceActiveFocus()
        tryCompare(view.stack.currentItem.screenState, "loading", false, 5000)
        return view
    }

    function test_noFavouritesShowsTheEmptyStateWithoutTabs() {
        const tab = open([[], [], []]).stack.currentItem
        compare(findChild(tab, "favoritesTitle").text, L10n.myFavorites)
        verify(findChild(tab, "emptyFavs").visible)
        verify(!findChild(tab, "tabs").visible)
        verify(!findChild(tab, "spinner").visible)
    }

    function test_onlyFilmsOpensOnTheEmptyLiveSectionThenTheFilmGrid() {
        const view = open([[], [2, 1], []])
        const tab = view.stack.currentItem
        const tabs = findChild(tab, "tabs")
        verify(tabs.visible)
        compare(tabs.counts, [0, 2, 0])
        verify(findChild(tab, "emptyFavs").visible)
        tabs.tabSelected(1)
        const grid = findChild(tab, "filmGrid")
        tryVerify(() => grid.visible && !isPolishScheduled(grid))
        verify(!findChild(tab, "emptyFavs").visible)
        // The catalogue's order, not the order of starring.
        tryVerify(() => findChild(grid, "poster1") !== null)
        compare(findChild(grid, "poster0").title, "Alpha")
        compare(findChild(grid, "poster1").title, "Beta")
        waitForRendering(tab)
        // The first poster asks for the focus; focused, it grows past the
        // grid's top and start edges.
        tryVerify(() => findChild(grid, "poster0").activeFocus)
        compare(ViewLayout.check(tab, "tv_favorites_films"), [])

        findChild(grid, "poster1").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        compare(view.stack.currentItem.screenState.name, "Beta")
        compare(view.stack.currentItem.source, tab.screenState.films)
        view.stack.navigator.pop()
        tryCompare(view.stack, "depth", 1)
        // The section survived the visit.
        compare(tab.screenState.section, 1)
    }

    function test_theStarRemovesAChannelUntilTheTabIsEmpty() {
        const tab = open([[30, 10], [], []]).stack.currentItem
        const grid = findChild(tab, "channelGrid")
        tryVerify(() => grid.visible && !isPolishScheduled(grid))
        compare(grid.count, 2)
        tryVerify(() => findChild(grid, "tile_1") !== null)
        compare(findChild(grid, "tile_0").name, "Dix")
        compare(findChild(grid, "tile_1").name, "Trente")
        // The first tile asks for the focus; Right reaches its star.
        tryVerify(() => findChild(grid, "tile_0").channelPart.activeFocus, 3000)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => findChild(grid, "tile_0").starPart.activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => !tab.screenState.loading && grid.count === 1, 5000)
        compare(findChild(grid, "tile_0").name, "Trente")
        compare(findChild(tab, "tabs").counts, [1, 0, 0])

        findChild(grid, "tile_0").starPart.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => !tab.screenState.loading && tab.screenState.allEmpty, 5000)
        verify(findChild(tab, "emptyFavs").visible)
        verify(!findChild(tab, "tabs").visible)
    }
}

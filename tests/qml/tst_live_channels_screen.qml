import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "LiveChannelsScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component {
        id: screen
        LiveChannelsScreen {
            width: 1000
            height: 700
            focus: true
        }
    }

    function initTestCase() {
        TouchViewKit.capturePlayers(true)
    }

    function cleanupTestCase() {
        TouchViewKit.capturePlayers(false)
        TouchViewKit.setLiveFavourites([])
        ViewTestKit.forgetCatalogue()
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        TouchViewKit.capturePlayers(true)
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
        return null
    }

    function seed(count) {
        TouchViewKit.seedChannels(count)
        tryVerify(() => TouchViewKit.seeded, 20000)
    }

    function open(categoryId) {
        const page = createTemporaryObject(screen, testCase, { categoryId: categoryId, categoryName: "Infos" })
        tryVerify(() => !page.screenState.loading, 20000)
        const grid = findNamed(page, "channelGrid")
        tryVerify(() => !isPolishScheduled(grid))
        return page
    }

    function test_1_aLargeCategoryBuildsOnlyTheVisibleCardsAndScrollsWithTheWheel() {
        seed(100000)
        const page = open("1")
        const grid = findNamed(page, "channelGrid")
        compare(grid.count, 100000)
        // 1000 px wide: 6 columns; about four rows on screen.
        compare(grid.columns, 6)
        verify(grid.contentItem.children.length < 100, "delegates: " + grid.contentItem.children.length)
        mouseWheel(grid, grid.width / 2, grid.height / 2, 0, -360)
        tryVerify(() => grid.contentY > 0)
        verify(grid.contentItem.children.length < 100)
    }

    function test_2_aTapPlaysTheShownListAndTheStarStars() {
        seed(20)
        const page = open("1")
        const grid = findNamed(page, "channelGrid")
        page.screenState.query = "chaine 1"
        tryCompare(grid, "count", 11) // 1 and 10 to 19
        tryVerify(() => !isPolishScheduled(grid))
        waitForRendering(page)
        compare(ViewLayout.check(page, "touch_live_channels"), [])
        const card = findNamed(grid, "card_2")
        verify(card)
        mouseClick(card)
        tryCompare(TouchViewKit, "opened", "11/2/Infos")
        const star = findNamed(card, "star")
        mouseClick(star)
        tryVerify(() => card.isFav, 5000)
        TouchViewKit.setLiveFavourites([])
    }

    function test_3_inTheFavouritesFolderALongPressDragsACardOntoAnother() {
        seed(4)
        TouchViewKit.setLiveFavourites(["1", "2", "3", "4"])
        const page = open("__favoris__")
        const grid = findNamed(page, "channelGrid")
        tryCompare(grid, "count", 4)
        tryVerify(() => page.screenState.arrangeable)
        tryVerify(() => findNamed(grid, "arrange_0") !== null)
        tryVerify(() => !isPolishScheduled(grid))
        const hint = findNamed(page, "arrangeHint")
        verify(hint.visible)
        const first = findNamed(grid, "arrange_0")
        const third = findNamed(grid, "arrange_2")
        const target = third.mapToItem(first, third.width / 2, third.height / 2)
        mousePress(first, first.width / 2, first.height / 2)
        tryVerify(() => first.dragging, 5000)
        for (let step = 1; step <= 10; ++step)
            mouseMove(first, first.width / 2 + (target.x - first.width / 2) * step / 10,
                      first.height / 2 + (target.y - first.height / 2) * step / 10, -1, Qt.LeftButton)
        tryVerify(() => third.acceptsHover)
        mouseRelease(first, target.x, target.y)
        tryCompare(TouchViewKit, "opened", "") // a drag does not play
        tryVerify(() => ViewTestKit.storedList("fav_live").join(",") === "2,3,1,4", 10000)

        // With a query nothing can be dragged.
        page.screenState.query = "chaine"
        tryVerify(() => !page.screenState.arrangeable)
        tryVerify(() => findNamed(grid, "arrange_0") === null)
        page.screenState.query = ""
        TouchViewKit.setLiveFavourites([])
        tryVerify(() => page.screenState.noFavorites)
        verify(findNamed(page, "noFavorites").visible)
    }

    function test_4_aTouchTapPlaysInTheFavouritesFolder() {
        seed(4)
        TouchViewKit.setLiveFavourites(["3", "1"])
        const page = open("__favoris__")
        const grid = findNamed(page, "channelGrid")
        tryCompare(grid, "count", 2)
        tryVerify(() => findNamed(grid, "arrange_1") !== null)
        tryVerify(() => !isPolishScheduled(grid))
        const cell = findNamed(grid, "arrange_1")
        const touch = touchEvent(cell)
        touch.press(0, cell, cell.width / 2, cell.height / 2).commit()
        touch.release(0, cell, cell.width / 2, cell.height / 2).commit()
        tryCompare(TouchViewKit, "opened", "2/1/Infos")
        TouchViewKit.setLiveFavourites([])
    }
}

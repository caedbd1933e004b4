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

    // The page under the whole interface's navigator, where the player
    // opens over it.
    Component {
        id: stackOverPage
        NavigatorStack {
            width: 1000
            height: 700
            focus: true
            navigator: Startup.navigatorKey
        }
    }

    // Back from the player leaves the focus on the channel shown last,
    // scrolled into view, as on the TV: the channel played (clicked, not
    // the first of the grid), or the one zapped to.
    function test_5_backFromThePlayerFocusesTheChannelShownLast_data() {
        return [{ tag: "played", opened: 3, zaps: 0 }, { tag: "zapped to", opened: 3, zaps: 20 }]
    }

    function test_5_backFromThePlayerFocusesTheChannelShownLast(data) {
        TouchViewKit.capturePlayers(false)
        ViewTestKit.setTouchDevice()
        tryCompare(DeviceType, "isTv", false)
        PlayerViewKit.clear()
        seed(40)
        const stack = createTemporaryObject(stackOverPage, testCase)
        stack.navigator.pushSlide("qrc:/Zuvex/screens/live/LiveChannelsScreen.qml",
                                  { categoryId: "1", categoryName: "Infos" })
        tryVerify(() => stack.currentItem !== null && !stack.busy, 10000)
        const page = stack.currentItem
        tryVerify(() => !page.screenState.loading, 20000)
        const grid = findNamed(page, "channelGrid")
        tryVerify(() => findNamed(grid, "card_" + data.opened) !== null && !isPolishScheduled(grid))
        waitForRendering(page)
        tryVerify(() => findNamed(grid, "card_0").activeFocus, 5000, "the first card holds the focus")

        mouseClick(findNamed(grid, "card_" + data.opened))
        tryCompare(stack, "depth", 2, 5000)
        tryCompare(stack, "busy", false)
        const player = findChild(stack.currentItem, "playerBox").children[0]
        tryCompare(player.playerState, "index", data.opened)
        for (let i = 0; i < data.zaps; ++i)
            player.playerState._decaler(1)
        const last = data.opened + data.zaps
        tryCompare(player.playerState, "index", last)
        player.playerState._showAndKeep()
        const back = findChild(player, "backButton")
        tryVerify(() => back.visible && findChild(player, "controls").opacity === 1)
        waitForRendering(stack)
        mouseClick(back)
        tryCompare(stack, "depth", 1, 5000)
        tryCompare(stack, "busy", false)

        const card = () => findNamed(grid, "card_" + last)
        tryVerify(() => card() !== null && card().activeFocus, 5000,
                  "the focus on card " + last + ", not " + testCase.Window.activeFocusItem)
        wait(300)
        verify(card().activeFocus, "the focus stays")
        // In view: whole inside the grid.
        const mid = card().mapToItem(grid, card().width / 2, card().height / 2)
        verify(mid.y - card().height / 2 >= -1 && mid.y + card().height / 2 <= grid.height + 1,
               "card " + last + " centred at " + mid.y + " in a grid " + grid.height + " high")
        TouchViewKit.capturePlayers(true)
    }
}

import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvLiveScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: screen
        FocusTraversalGroup {
            width: 1280
            height: 720
            property alias live: live
            TvLiveScreen {
                id: live
                anchors.fill: parent
                focus: true
                active: true
            }
        }
    }

    function initTestCase() {
        ViewTestKit.seedLiveCatalogue([["1", "Infos"], ["2", "Sport"], ["3", "Cinéma"]],
                                      [[11, "FR: Info 1", "1"], [12, "Info 2", "1"], [21, "Sport A", "2"],
                                       [22, "Sport B", "2"], [31, "Ciné", "3"]])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
    }

    function cleanupTestCase() {
        ViewTestKit.forgetCatalogue()
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function open() {
        const page = createTemporaryObject(screen, testCase)
        const live = page.live
        tryVerify(() => live.categoryGrid.visible && live.categoryGrid.count >= 3)
        tryVerify(() => !isPolishScheduled(live.categoryGrid))
        return live
    }

    function focusedObjectName() {
        let item = testCase.Window.activeFocusItem
        while (item && item.objectName === "")
            item = item.parent
        return item ? item.objectName : ""
    }

    function test_1_aCategoryOpensAndBackFocusesItsCard() {
        const live = open()
        compare(live.categoryGrid.count, 4)
        waitForRendering(live)
        // The focused first card lifts past the grid's top and start edges.
        tryVerify(() => live.categoryGrid.currentItem && live.categoryGrid.currentItem.activeFocus)
        compare(live.categoryGrid.currentIndex, 0)
        compare(ViewLayout.check(live, "tv_live_categories"), [])
        keyClick(ViewLayout.forwardKey)
        keyClick(ViewLayout.forwardKey)
        compare(live.categoryGrid.currentIndex, 2)
        keyClick(Qt.Key_Return)
        tryCompare(live.screenState, "view", "channels")
        compare(live.screenState.categoryName, "Sport")
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        waitForRendering(live)
        compare(ViewLayout.check(live, "tv_live_channels"), [])
        tryCompare(testCase, "focusedObjectNameNow", "backChip", 2000)
        // The back chip closes the category; Sport's card takes the focus.
        keyClick(Qt.Key_Return)
        tryCompare(live.screenState, "view", "categories")
        tryCompare(live.categoryGrid, "currentIndex", 2)
        tryVerify(() => live.categoryGrid.currentItem.activeFocus)
    }

    property string focusedObjectNameNow: ""
    Timer {
        interval: 20
        running: true
        repeat: true
        onTriggered: testCase.focusedObjectNameNow = testCase.focusedObjectName()
    }

    function test_2_theStarTogglesAndTheFolderArranges() {
        const live = open()
        live.screenState.selectCategory(1) // Infos
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        // The open category's first focus is its back chip, given once the
        // page is built: a stop chosen before that would lose it to the chip.
        tryCompare(testCase, "focusedObjectNameNow", "backChip", 2000)
        tryVerify(() => !isPolishScheduled(live.channelGrid))
        // Right from the channel reaches its star; OK on it stars the channel.
        const tile = tileAt(live.channelGrid, 0)
        pointAt(tile.channelPart)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => tile.starPart.activeFocus)
        // The channel at the grid's start edge grew whole; so does its star.
        compare(ViewLayout.check(live, "tv_live_star"), [])
        keyClick(Qt.Key_Return)
        tryVerify(() => tile.favourite)
        compare(live.screenState.view, "channels") // never opens the player
        live.screenState.toggleFavorite(1)
        tryVerify(() => ViewTestKit.storedList("fav_live").length === 2)

        // The pointer away: a tile shown under it would take the focus.
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        live.screenState._backToCategories()
        live.screenState.selectCategory(0) // the favourites folder
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        tryCompare(testCase, "focusedObjectNameNow", "backChip", 2000)
        tryVerify(() => !isPolishScheduled(live.channelGrid))
        const second = findChild(live.channelGrid.itemAtIndex(1), "tile_1")
        compare(second.name, "Info 2")
        second.channelPart.forceActiveFocus()
        // A right click opens the arrange menu on the last favourite: moving
        // down is off, so the focus starts on moving up.
        mouseClick(second.channelPart, 10, 10, Qt.RightButton)
        tryVerify(() => live.menuRangement.opened)
        tryCompare(testCase, "focusedObjectNameNow", "monter", 2000)
        keyClick(Qt.Key_Return)
        tryCompare(live.menuRangement, "visible", false)
        tryVerify(() => live.channelGrid.count === 2 && findChild(live.channelGrid.itemAtIndex(0), "tile_0").name === "Info 2")
        compare(ViewTestKit.storedList("fav_live"), ["12", "11"])
        // The moved channel keeps the focus.
        tryCompare(live.channelGrid, "currentIndex", 0)
        tryVerify(() => live.channelGrid.currentItem.activeFocus)
    }

    function test_3_theMenuKeyHidesACategoryAfterConfirmation() {
        const live = open()
        live.categoryGrid.forceActiveFocus()
        live.categoryGrid.currentIndex = 3 // Cinéma
        tryVerify(() => live.categoryGrid.currentItem.activeFocus)
        keyClick(Qt.Key_Menu)
        tryVerify(() => live.hideSheet.opened)
        compare(live.hideSheet.categoryName, "Cinéma")
        tryCompare(testCase, "focusedObjectNameNow", "cancelButton", 2000)
        // OK at once keeps the category.
        keyClick(Qt.Key_Return)
        tryCompare(live.hideSheet, "visible", false)
        wait(50)
        compare(live.categoryGrid.count, 4)

        live.categoryGrid.currentIndex = 3
        live.categoryGrid.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => live.hideSheet.opened)
        tryCompare(testCase, "focusedObjectNameNow", "cancelButton", 2000)
        keyClick(ViewLayout.forwardKey)
        tryCompare(testCase, "focusedObjectNameNow", "hideButton", 2000)
        keyClick(Qt.Key_Return)
        tryCompare(live.categoryGrid, "count", 3)
        // The focus does not go with the card: the card before it has it,
        // the hidden one being the last.
        tryVerify(() => live.categoryGrid.currentIndex === 2 && live.categoryGrid.currentItem.activeFocus)
        // The favourites folder has no menu.
        live.categoryGrid.currentIndex = 0
        keyClick(Qt.Key_Menu)
        wait(100)
        verify(!live.hideSheet.visible)
    }

    function tileAt(grid, row) {
        return findChild(grid.itemAtIndex(row), "tile_" + row)
    }

    // The pointer over a focus stop gives it the focus, as the arrows would.
    function pointAt(stop) {
        mouseMove(stop, stop.width / 2, stop.height / 2)
        tryVerify(() => stop.activeFocus)
    }

    function test_4_aLongOkOnAFavouriteOpensItsMenuAndAShortOneDoesNot() {
        const live = open()
        live.screenState.selectCategory(0) // the favourites folder: Info 2, then FR: Info 1
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        tryCompare(testCase, "focusedObjectNameNow", "backChip", 2000)
        tryVerify(() => !isPolishScheduled(live.channelGrid))
        const first = tileAt(live.channelGrid, 0)
        first.channelPart.forceActiveFocus()
        // A short OK plays the channel (nothing here without a provider).
        keyClick(Qt.Key_Return)
        wait(800)
        verify(!live.menuRangement.visible)
        // OK held: the menu opens while the key is still down, on moving
        // down since the first favourite cannot move up.
        keyPress(Qt.Key_Return)
        tryVerify(() => live.menuRangement.opened, 3000)
        tryCompare(testCase, "focusedObjectNameNow", "descendre", 2000)
        // Letting go of the key picks nothing in the menu.
        keyRelease(Qt.Key_Return)
        wait(100)
        verify(live.menuRangement.opened)
        compare(ViewTestKit.storedList("fav_live"), ["12", "11"])
        // Back closes the menu, changes nothing and gives the channel its focus back.
        keyClick(Qt.Key_Escape)
        tryCompare(live.menuRangement, "visible", false)
        tryVerify(() => tileAt(live.channelGrid, 0).channelPart.activeFocus)
        compare(ViewTestKit.storedList("fav_live"), ["12", "11"])
        // The same long OK outside the favourites folder stars nothing and
        // opens no menu: there it is a plain OK.
        live.screenState._backToCategories()
        live.screenState.selectCategory(1) // Infos
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        tryCompare(testCase, "focusedObjectNameNow", "backChip", 2000)
        tryVerify(() => !isPolishScheduled(live.channelGrid))
        tileAt(live.channelGrid, 0).channelPart.forceActiveFocus()
        keyPress(Qt.Key_Return)
        wait(800)
        keyRelease(Qt.Key_Return)
        verify(!live.menuRangement.visible)
        compare(ViewTestKit.storedList("fav_live"), ["12", "11"])
    }

    function test_5_theSearchShowsResultsOfEveryVisibleCategory() {
        const live = open()
        live.screenState.setSearchText("sport")
        tryCompare(live.screenState, "view", "results")
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 2)
        verify(!live.categoryGrid.visible)
        tryVerify(() => !isPolishScheduled(live.channelGrid))
        const names = [tileAt(live.channelGrid, 0).name, tileAt(live.channelGrid, 1).name].sort()
        compare(names, ["Sport A", "Sport B"])
        // The arrows walk the results: the channel, its star, the next channel.
        pointAt(tileAt(live.channelGrid, 0).channelPart)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => tileAt(live.channelGrid, 0).starPart.activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => tileAt(live.channelGrid, 0).favourite)
        compare(live.screenState.view, "results")
        keyClick(ViewLayout.forwardKey)
        tryCompare(live.channelGrid, "currentIndex", 1)
        verify(tileAt(live.channelGrid, 1).channelPart.activeFocus)
        live.screenState.toggleFavorite(0) // back as it was
        tryVerify(() => ViewTestKit.storedList("fav_live").length === 2)

        // A hidden category's channels are not found; the text says so.
        live.screenState.setSearchText("ciné")
        tryVerify(() => !live.channelGrid.visible)
        const centre = findChild(live, "centreText")
        tryVerify(() => centre.visible && centre.text === live.screenState.emptyText && centre.text !== "")
        // A blank search shows the categories again.
        live.screenState.setSearchText("  ")
        tryCompare(live.screenState, "view", "categories")
        tryVerify(() => live.categoryGrid.visible)
        verify(!centre.visible)
    }

    function test_6_theCategoriesShowASpinnerThenTheirError() {
        ViewTestKit.forgetCatalogue()
        FakeService.route("/player_api.php", "{}", 500, 1500)
        ViewTestKit.useProvider(FakeService.baseUrl)
        const live = createTemporaryObject(screen, testCase).live
        const spinner = findChild(live, "gridSpinner")
        const centre = findChild(live, "centreText")
        tryVerify(() => spinner.visible)
        verify(!live.categoryGrid.visible)
        verify(!centre.visible)
        tryVerify(() => !spinner.visible, 15000)
        verify(centre.visible)
        verify(centre.text !== "")
        compare(centre.text, live.screenState.categoriesError)
        verify(!live.categoryGrid.visible)
        ViewTestKit.forgetCatalogue()
    }

    function test_7_aCategoryShowsASpinnerThenItsError() {
        // "Vide" has nothing cached: its channels are asked of the provider,
        // which answers late and with an error.
        ViewTestKit.seedLiveCatalogue([["1", "Infos"], ["2", "Sport"], ["3", "Cinéma"], ["4", "Vide"]],
                                      [[11, "FR: Info 1", "1"], [12, "Info 2", "1"], [21, "Sport A", "2"],
                                       [22, "Sport B", "2"], [31, "Ciné", "3"]])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        FakeService.route("/player_api.php", "{}", 500, 1500)
        ViewTestKit.useProvider(FakeService.baseUrl)
        const live = open()
        let row = -1
        for (let i = 0; i < live.categoryGrid.count; ++i)
            if (live.categoryGrid.itemAtIndex(i).name === "Vide")
                row = i
        verify(row > 0)
        live.screenState.selectCategory(row)
        const spinner = findChild(live, "gridSpinner")
        const centre = findChild(live, "centreText")
        tryVerify(() => spinner.visible)
        verify(!live.channelGrid.visible)
        tryVerify(() => !spinner.visible, 15000)
        tryVerify(() => centre.visible && centre.text === live.screenState.channelsError && centre.text !== "")
        verify(!live.channelGrid.visible)
        // Back still closes the category.
        live.screenState._backToCategories()
        tryVerify(() => live.categoryGrid.visible)
        FakeService.restore()
    }
}

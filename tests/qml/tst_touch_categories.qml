import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TouchCategories"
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
        id: liveScreen
        LiveCategoriesScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: moviesScreen
        MoviesCategoriesScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: seriesScreen
        SeriesCategoriesScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: moviesList
        MoviesListScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: seriesList
        SeriesListScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: liveList
        LiveChannelsScreen {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: refreshSpy
        signalName: "refreshingChanged"
    }

    function initTestCase() {
        // Logos and covers that nothing serves: the cards lay out their
        // mosaic and label, the pictures stay empty. Some films have a year.
        TouchViewKit.seedKind("live", [["1", "Action"], ["2", "Drame"], ["3", "Zoo"]],
                              [[1, "TF1", "1", "http://127.0.0.1:9/tf1.png"], [2, "France 2", "2", ""],
                               [3, "Arte", "3", "http://127.0.0.1:9/arte.png"]])
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("movie", [["10", "Action"], ["11", "Drame"]],
                              [[1, "Bat 1", "10", "", 1989], [2, "Zed", "10", "", 2004], [3, "Bat 3", "10", ""],
                               [4, "Arc", "10", ""], [5, "Bat 5", "10", ""], [6, "Autre", "11", ""]])
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("series", [["20", "Polar"], ["21", "Drame"]],
                              [[7, "Les Experts", "20", "http://127.0.0.1:9/experts.jpg"], [8, "Autre", "20", ""],
                               [9, "Urgences", "21", ""]])
        tryVerify(() => TouchViewKit.seeded, 20000)
    }

    function cleanupTestCase() {
        ViewTestKit.forgetCatalogue()
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        while (CatalogSortService.modeName !== "original")
            CatalogSortService.suivant()
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
        TouchViewKit.showAllCategories()
        tryVerify(() => TouchViewKit.seeded, 10000)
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

    function openScreen(component) {
        const stack = createTemporaryObject(fakeStack, testCase)
        const screen = component.createObject(stack)
        const grid = findNamed(screen, "categoryGrid")
        tryVerify(() => !screen.screenState.loading && grid.count > 1, 20000)
        tryVerify(() => !isPolishScheduled(grid))
        return { stack: stack, screen: screen, grid: grid }
    }

    // The release carries the time held too: the pointer handlers read it
    // from the events' time stamps, which a plain wait does not advance.
    function longPress(item) {
        const held = Qt.styleHints.mousePressAndHoldInterval + 300
        mousePress(item, item.width / 2, item.height / 2)
        wait(held)
        mouseRelease(item, item.width / 2, item.height / 2, Qt.LeftButton, Qt.NoModifier, held)
    }

    function cardNames(grid) {
        const names = []
        for (let row = 0; row < grid.count; ++row)
            names.push(grid.model.data(grid.model.index(row, 0), Qt.UserRole + 2))
        return names
    }

    function test_1_cardsAreReachedByKeysAndByTheMouse() {
        const view = openScreen(liveScreen)
        compare(view.grid.columns, 4) // a 1000 px window
        compare(cardNames(view.grid), ["Favoris", "Action", "Drame", "Zoo"])
        tryVerify(() => findNamed(view.grid, "card___favoris__").activeFocus)
        verify(!findNamed(view.screen, "backButton").visible) // not pushed on a stack
        // Once the whole list is in (previews, search), nothing moves under the keys.
        tryVerify(() => view.screen.screenState.searchReady, 10000)
        tryVerify(() => !isPolishScheduled(view.grid))
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => findNamed(view.grid, "card_1").activeFocus)
        keyClick(Qt.Key_Return)
        compare(view.stack.pushed.length, 1)
        compare(view.stack.pushed[0][0], "qrc:/Zuvex/screens/live/LiveChannelsScreen.qml")
        compare(view.stack.pushed[0][1].categoryId, "1")
        compare(view.stack.pushed[0][1].categoryName, "Action")
        mouseClick(findNamed(view.grid, "card_3"))
        compare(view.stack.pushed.length, 2)
        compare(view.stack.pushed[1][1].categoryName, "Zoo")

        // The search button opens the search on the live page.
        mouseClick(findNamed(view.screen, "searchButton"))
        compare(view.stack.pushed[2][0], "qrc:/Zuvex/screens/search/SearchScreen.qml")
        compare(view.stack.pushed[2][1].initialTab, 0)
        verify(findNamed(view.grid, "card_1").mosaic, "a card with logos shows them")
        compare(ViewLayout.check(view.screen, "touch_live_categories"), [])
    }

    // The series' grid as read: each card's name next to its icon, on the
    // reading side, the mosaic ones too.
    function test_1b_theSeriesGridReadsFromTheStartEdge() {
        const view = openScreen(seriesScreen)
        compare(cardNames(view.grid), ["Favoris", "Polar", "Drame"])
        tryVerify(() => findNamed(view.grid, "card_20") && findNamed(view.grid, "card_20").mosaic)
        tryVerify(() => view.screen.screenState.searchReady, 10000)
        compare(ViewLayout.check(view.screen, "touch_series_categories"), [])
    }

    // A focused tile grows and glows inside the grid, at the reading start
    // (the favourites folder, first focused) and at the row's far end
    // (reached by the keys): the room between its frame and the grid's
    // edge beside it is the same at both ends, in either direction.
    function test_1c_aFocusedTileKeepsItsRoomFromTheEdgeBesideIt() {
        const view = openScreen(liveScreen)
        tryVerify(() => view.screen.screenState.searchReady, 10000)
        tryVerify(() => !isPolishScheduled(view.grid))
        const rooms = []
        for (const [name, moves] of [["card___favoris__", 0], ["card_3", 3]]) {
            for (let i = 0; i < moves; ++i)
                keyClick(ViewLayout.forwardKey)
            const card = findNamed(view.grid, name)
            tryVerify(() => card.activeFocus, 2000, name + " focused")
            tryCompare(card, "scale", 1.08)
            waitForRendering(view.screen)
            compare(ViewLayout.check(view.screen, "touch_live_categories_focused", { glowRoom: 12 }), [], name)
            const drawn = card.mapToItem(view.grid, 0, 0, card.width, card.height)
            // The edge beside it: the reading start for the first tile,
            // the reading end for the last.
            const atLeft = (name === "card___favoris__") !== ViewLayout.rightToLeft
            rooms.push(Math.round(atLeft ? drawn.x : view.grid.width - drawn.x - drawn.width))
        }
        compare(rooms[0], rooms[1], "the same room at both ends")
    }

    function test_2_aLongPressHidesWithAnUndoThatPutsTheCardBack() {
        const view = openScreen(liveScreen)
        const bar = findNamed(view.screen, "messageBar")
        // The favourites folder: nothing opens, nothing is pushed.
        longPress(findNamed(view.grid, "card___favoris__"))
        wait(100)
        verify(findNamed(testCase.parent, "hideRow") === null || !findNamed(testCase.parent, "hideRow").visible)
        compare(view.stack.pushed.length, 0)

        longPress(findNamed(view.grid, "card_2"))
        tryVerify(() => findNamed(testCase.parent, "hideRow") !== null && findNamed(testCase.parent, "hideRow").visible)
        compare(findNamed(testCase.parent, "sheetCategory").text, "Drame")
        compare(ViewLayout.check(testCase.parent, "touch_hide_sheet"), [])
        mouseClick(findNamed(testCase.parent, "hideRow"))
        tryVerify(() => cardNames(view.grid).join() === "Favoris,Action,Zoo", 10000)
        tryCompare(bar, "shownText", "« Drame » masquée", 10000)
        compare(bar.shownAction, L10n.undo)
        compare(view.stack.pushed.length, 0)

        // The banner and the eye-off button follow the hidden set.
        const banner = findNamed(view.screen, "hiddenBanner")
        tryVerify(() => banner.visible)
        compare(findNamed(view.screen, "hiddenBannerText").text, "1 catégorie masquée")
        verify(findNamed(view.screen, "hiddenButton").visible)

        // A second hide waits behind the first bar.
        tryVerify(() => !isPolishScheduled(view.grid))
        longPress(findNamed(view.grid, "card_3"))
        tryVerify(() => findNamed(testCase.parent, "hideRow").visible)
        mouseClick(findNamed(testCase.parent, "hideRow"))
        tryVerify(() => cardNames(view.grid).join() === "Favoris,Action", 10000)
        tryCompare(bar, "waiting", 1, 10000)
        compare(bar.shownText, "« Drame » masquée")
        compare(findNamed(view.screen, "hiddenBannerText").text, "2 catégories masquées")
        compare(ViewLayout.check(view.screen, "touch_live_categories_hidden"), [])
        // The banner follows a change of language.
        LocaleProvider.choose("ar")
        tryCompare(L10n, "localeName", "ar")
        verify(findNamed(view.screen, "hiddenBannerText").text.indexOf("مخفية") >= 0,
               findNamed(view.screen, "hiddenBannerText").text)
        LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")

        // Undo on the first bar: Drame comes back at its place; then the
        // second bar shows.
        const strip = findNamed(bar, "messageStrip")
        mouseClick(strip, ViewLayout.rightToLeft ? 30 : strip.width - 30, strip.height / 2)
        tryVerify(() => cardNames(view.grid).join() === "Favoris,Action,Drame", 10000)
        tryCompare(bar, "shownText", "« Zoo » masquée", 10000)
    }

    function test_3_theEyeOffButtonOpensTheHiddenCategoriesAndRereadsThem() {
        const view = openScreen(moviesScreen)
        verify(!findNamed(view.screen, "hiddenButton").visible)
        longPress(findNamed(view.grid, "card_11"))
        tryVerify(() => findNamed(testCase.parent, "hideRow").visible)
        mouseClick(findNamed(testCase.parent, "hideRow"))
        const button = findNamed(view.screen, "hiddenButton")
        tryVerify(() => button.visible, 10000)
        verify(!findNamed(view.screen, "hiddenBanner").visible) // live only
        // The bar makes room for it at the next frame.
        waitForRendering(view.screen)
        mouseClick(button)
        compare(view.stack.pushed[0][0], "qrc:/Zuvex/screens/favorites/HiddenCategoriesScreen.qml")
    }

    function test_4_searchReplacesTheGridUnlessBlankAndTheSortResorts() {
        const view = openScreen(moviesScreen)
        tryVerify(() => view.screen.screenState.searchReady, 10000)
        view.screen.screenState.query = "   "
        verify(findNamed(view.screen, "gridArea").visible)
        view.screen.screenState.query = "bat"
        tryVerify(() => !findNamed(view.screen, "gridArea").visible)
        tryVerify(() => findNamed(view.screen, "posterResults") !== null)
        tryCompare(findNamed(view.screen, "posterResults"), "count", 3)
        view.screen.screenState.query = ""
        tryVerify(() => findNamed(view.screen, "gridArea").visible)

        mouseClick(findNamed(view.screen, "sortButton"))
        tryVerify(() => cardNames(view.grid).join() === "Favoris,Action,Drame")
        mouseClick(findNamed(view.screen, "sortButton"))
        tryVerify(() => cardNames(view.grid).join() === "Favoris,Drame,Action")
    }

    function test_5_pullingTheGridPastItsTopRefreshes() {
        const view = openScreen(moviesScreen)
        refreshSpy.target = view.screen.screenState
        refreshSpy.clear()
        mouseDrag(view.grid, view.grid.width / 2, 20, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
        tryVerify(() => refreshSpy.count >= 1, 10000)
        tryVerify(() => !view.screen.screenState.refreshing, 10000)
    }

    function test_6_theThirdPosterOfAFilteredListOpensWithThatList() {
        const stack = createTemporaryObject(fakeStack, testCase)
        const screen = moviesList.createObject(stack, { category: { categoryId: "10", categoryName: "Action" } })
        const grid = findNamed(screen, "posterGrid")
        tryVerify(() => !screen.screenState.loading && grid.count === 5, 20000)
        compare(grid.columns, 5) // a 1000 px window
        const field = findNamed(screen, "searchBarField")
        mouseClick(field)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_T)
        compare(findNamed(screen, "searchBar").text, "bat")
        compare(screen.screenState.query, "bat")
        tryCompare(grid, "count", 3)
        tryVerify(() => !isPolishScheduled(grid))
        mouseClick(findNamed(grid, "poster_2"))
        compare(stack.pushed.length, 1)
        compare(stack.pushed[0][0], "qrc:/Zuvex/screens/touch/MovieDetailScreen.qml")
        compare(stack.pushed[0][1].listTitle, "Action")
        compare(stack.pushed[0][1].movieList.count, 3)
        compare(ViewLayout.check(screen, "touch_movies_list"), [])
        screen.destroy()
    }

    function test_7_postersAreReachedByKeys() {
        const stack = createTemporaryObject(fakeStack, testCase)
        const screen = seriesList.createObject(stack, { category: { categoryId: "20", categoryName: "Polar" } })
        const grid = findNamed(screen, "posterGrid")
        tryVerify(() => !screen.screenState.loading && grid.count === 2, 20000)
        tryVerify(() => !isPolishScheduled(grid))
        tryVerify(() => findNamed(grid, "poster_0").activeFocus)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => findNamed(grid, "poster_1").activeFocus)
        keyClick(Qt.Key_Return)
        compare(stack.pushed.length, 1)
        compare(stack.pushed[0][0], "qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml")
        screen.destroy()
    }

    function test_8_anEmptyFavouritesFolderSaysSo() {
        const stack = createTemporaryObject(fakeStack, testCase)
        const screen = moviesList.createObject(stack, { category: { categoryId: "__favoris__", categoryName: "Favoris" } })
        tryVerify(() => !screen.screenState.loading, 20000)
        tryVerify(() => findNamed(screen, "noFavorites").visible)
        verify(!findNamed(screen, "searchBar").visible)
        screen.destroy()
    }

    // The title a touch top bar shows.
    function shownTitle(screen) {
        return findNamed(screen, "topBarTitle").text
    }

    // The favourites card and the favourites folders' titles come from the
    // message catalogue: a language chosen while they are on screen (the
    // touch interface keeps its tab pages) renames them at once, and the
    // card, tapped afterwards, opens a folder named in that language.
    function test_9_theFavouritesCardAndFoldersFollowTheLanguage() {
        const view = openScreen(moviesScreen)
        const card = () => findNamed(view.grid, "card___favoris__")
        compare(card().name, "Favoris")
        const films = moviesList.createObject(view.stack, { category: { categoryId: "__favoris__", categoryName: "Favoris" } })
        const channels = liveList.createObject(view.stack, { categoryId: "__favoris__", categoryName: "Favoris" })
        compare(shownTitle(films), "Favoris")
        compare(shownTitle(channels), "Favoris")

        LocaleProvider.choose("ar")
        tryCompare(L10n, "localeName", "ar")
        const arabic = L10n.favoritesFolder
        verify(arabic !== "Favoris" && arabic.length > 0)
        tryVerify(() => card() !== null && !isPolishScheduled(view.grid))
        compare(card().name, arabic)
        compare(shownTitle(films), arabic)
        compare(shownTitle(channels), arabic)
        mouseClick(card())
        compare(view.stack.pushed.length, 1)
        compare(view.stack.pushed[0][1].category.categoryName, arabic)

        LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
        tryVerify(() => card() !== null && !isPolishScheduled(view.grid))
        compare(card().name, "Favoris")
        compare(shownTitle(films), "Favoris")
        films.destroy()
        channels.destroy()
    }
}

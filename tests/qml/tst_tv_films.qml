import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvFilms"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: tileView
        Item {
            width: 600
            height: 400
            property alias plain: plain
            property alias tiny: tiny
            property alias broken: broken
            TvPosterTile { id: plain; x: 0; width: 180; height: 315; title: "Sans barre"; progress: 0 }
            TvPosterTile { id: tiny; x: 200; width: 180; height: 315; title: "Commencé"; progress: 0.01 }
            TvPosterTile {
                id: broken
                x: 400; width: 180; height: 315
                title: "Introuvable"
                imageUrl: FakeService.baseUrl + "/missing.jpg"
                progress: 1.7
            }
        }
    }

    Component {
        id: filmsTab
        FocusTraversalGroup {
            width: 1280
            height: 720
            property alias films: films
            TvMoviesScreen {
                id: films
                anchors.fill: parent
                focus: true
                active: true
            }
        }
    }

    Component {
        id: movieSheet
        TvMovieDetailScreen { width: 1280; height: 720 }
    }

    Component {
        id: seriesSheet
        TvSeriesDetailScreen { width: 1280; height: 720 }
    }

    // As the interface root holds its pages: inside the focus policy.
    Component {
        id: seriesSheetView
        FocusTraversalGroup {
            width: 1280
            height: 720
            property alias sheet: sheet
            property alias source: sheet.source
            property alias row: sheet.row
            TvSeriesDetailScreen { id: sheet; anchors.fill: parent; focus: true }
        }
    }

    function test_posterTiles() {
        FakeService.route("/missing.jpg", "{}", 404)
        const page = createTemporaryObject(tileView, testCase)
        tryVerify(() => !page.tiny.isPolishScheduled)
        verify(!findChild(page.plain, "progressTrack").visible)
        const fill = findChild(page.tiny, "progressFill")
        tryCompare(fill, "width", findChild(page.tiny, "progressTrack").width * 0.03)
        compare(findChild(page.broken, "progressFill").width, findChild(page.broken, "progressTrack").width)
        // A picture that answers 404 leaves the placeholder in place.
        tryVerify(() => findChild(page.broken, "poster").status === Image.Error)
        verify(findChild(page.broken, "placeholder").visible)
        verify(findChild(page.plain, "placeholder").visible)
    }

    function test_movieSheetWithoutProviderShowsTheFilm() {
        const list = ViewTestKit.posterList([{ id: 1, name: "Un" }, { id: 2, name: "Deux" }], false, "Action")
        const sheet = createTemporaryObject(movieSheet, testCase, { source: list, row: 1 })
        compare(sheet.screenState.name, "Deux")
        // Without a provider client the detail fails at once: the body is
        // shown without details.
        tryCompare(sheet.screenState, "loading", false)
        verify(findChild(sheet, "body").visible)
        verify(!findChild(sheet, "plot").visible)
        verify(findChild(sheet, "posterPlaceholder").visible)
        compare(findChild(sheet, "favoriteButton").label, L10n.tvAddToFavorites)
        waitForRendering(sheet)
        compare(ViewLayout.check(sheet, "tv_film_sheet"), [])
    }

    function test_seriesSheetShowsTheSeasonsError() {
        const list = ViewTestKit.posterList([{ id: 5, name: "Série" }], true)
        const sheet = createTemporaryObject(seriesSheet, testCase, { source: list, row: 0 })
        compare(sheet.screenState.name, "Série")
        tryCompare(sheet.screenState, "seasonsState", "failed")
        const message = findChild(sheet, "seasonsMessage")
        verify(message.visible)
        compare(message.text, sheet.screenState.errorText)
        verify(!findChild(sheet, "poster").visible) // no cover, no poster box
        waitForRendering(sheet)
        compare(ViewLayout.check(sheet, "tv_series_sheet"), [])
    }

    // The seasons of a series: the first one shown and focused first; a
    // click on the next one shows it in its place.
    function test_seriesSheetShowsTheChosenSeason() {
        FakeService.route("/player_api.php", FakeService.fixture("series_one_episode_a_season.json"))
        ViewTestKit.useProvider(FakeService.baseUrl)
        const list = ViewTestKit.posterList([{ id: 5, name: "Série" }], true)
        const sheet = createTemporaryObject(seriesSheetView, testCase, { source: list, row: 0 }).sheet
        tryCompare(sheet.screenState, "seasonsState", "ready", 10000)
        // A season is shown when its row is filled with its colours.
        const shown = () => [0, 1].map(i => {
            const fill = findChild(findChild(sheet, "season" + i), "seasonFill")
            return fill.gradient.stops[0].color.a > 0
        })
        compare(shown(), [true, false])
        tryCompare(testCase, "focusedObjectNameNow", "season0", 5000)
        mouseClick(findChild(sheet, "season1"))
        tryCompare(sheet.screenState, "shownSeason", 1)
        compare(shown(), [false, true])
    }

    function cleanup() {
        ViewTestKit.forgetCatalogue()
    }

    property string focusedObjectNameNow: ""
    Timer {
        interval: 20
        running: true
        repeat: true
        onTriggered: testCase.focusedObjectNameNow = testCase.focusedObjectName()
    }

    function focusedObjectName() {
        let item = testCase.Window.activeFocusItem
        while (item && item.objectName === "")
            item = item.parent
        return item ? item.objectName : ""
    }

    // The menu key on a film category asks before hiding it; the card leaves
    // the grid only on yes. The favourites folder has no menu.
    function test_menuKeyHidesAFilmCategoryAfterConfirmation() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        ViewTestKit.seedMovieCategories([["1", "Action"], ["2", "Drame"]])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const page = createTemporaryObject(filmsTab, testCase)
        const grid = findChild(page.films, "categoryGrid")
        tryVerify(() => grid.visible && grid.count === 3)
        tryVerify(() => !isPolishScheduled(grid))
        // The grid's first card takes the focus once the grid is shown; a
        // sheet opened before that would lose it to the card.
        tryCompare(testCase, "focusedObjectNameNow", "card___favoris__", 3000)
        const sheet = findChild(page.films, "hideSheet")

        // Keys pressed in quick succession: the arrows may come before the
        // sheet's first frame.
        findChild(page.films, "card_2").forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheet.opened)
        compare(sheet.categoryName, "Drame")
        compare(focusedObjectName(), "cancelButton")
        keyClick(ViewLayout.forwardKey)
        compare(focusedObjectName(), "hideButton")
        keyClick(ViewLayout.backwardKey)
        compare(focusedObjectName(), "cancelButton")
        keyClick(Qt.Key_Return)               // cancel keeps the card
        tryCompare(sheet, "visible", false)
        wait(50)
        compare(grid.count, 3)

        findChild(page.films, "card_2").forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => sheet.opened)
        tryCompare(testCase, "focusedObjectNameNow", "cancelButton", 2000)
        keyClick(ViewLayout.forwardKey)
        tryCompare(testCase, "focusedObjectNameNow", "hideButton", 2000)
        keyClick(Qt.Key_Return)
        tryCompare(grid, "count", 2)
        tryVerify(() => !findChild(page.films, "card_2")) // a removed row's delegate goes on the next turn
        compare(ViewTestKit.storedList("hidden_movies_cats"), ["2"])

        findChild(page.films, "card___favoris__").forceActiveFocus()
        keyClick(Qt.Key_Menu)
        wait(100)
        verify(!sheet.visible)
    }

    // The arrows move the focus from card to card and from poster to poster
    // (the grids' cells take it), and OK on a card opens its category.
    function test_arrowsMoveThroughCardsAndPosters() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        const films = []
        for (let i = 1; i <= 24; ++i)
            films.push([i, "Film " + i, "1"])
        ViewTestKit.seedMovieCategories([["1", "Action"], ["2", "Drame"]], films)
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const page = createTemporaryObject(filmsTab, testCase)
        const grid = findChild(page.films, "categoryGrid")
        tryVerify(() => grid.visible && grid.count === 3)
        tryVerify(() => !isPolishScheduled(grid))
        tryCompare(testCase, "focusedObjectNameNow", "card___favoris__", 2000)
        for (const [key, expected] of [[ViewLayout.forwardKey, "card_1"], [ViewLayout.forwardKey, "card_2"],
                                      [ViewLayout.backwardKey, "card_1"]]) {
            keyClick(key)
            tryCompare(testCase, "focusedObjectNameNow", expected, 2000)
        }
        keyClick(Qt.Key_Return)
        const posters = findChild(page.films, "posterGrid")
        tryVerify(() => posters.visible && posters.count === 24)
        tryVerify(() => !isPolishScheduled(posters))
        // Down from the header, then from the search field, onto the
        // nearest poster of the first row.
        for (let i = 0; i < 3 && !testCase.focusedObjectNameNow.startsWith("poster"); ++i) {
            keyClick(Qt.Key_Down)
            wait(100)
        }
        tryVerify(() => /^poster[0-9]+$/.test(testCase.focusedObjectNameNow))
        const columns = posters.layout.columns
        const first = parseInt(testCase.focusedObjectNameNow.slice(6))
        verify(first > 0 && first < columns, first)
        for (const [key, expected] of [[ViewLayout.backwardKey, first - 1], [Qt.Key_Down, first - 1 + columns],
                                       [Qt.Key_Down, first - 1 + 2 * columns], [Qt.Key_Up, first - 1 + columns]]) {
            keyClick(key)
            tryCompare(testCase, "focusedObjectNameNow", "poster" + expected, 2000)
        }
        // Along the second row to its end, and no further: the next row's
        // first poster does not lie forwards.
        for (let i = 0; i < 2 * columns; ++i)
            keyClick(ViewLayout.forwardKey)
        tryCompare(testCase, "focusedObjectNameNow", "poster" + (2 * columns - 1), 2000)
    }

    // A category opened by keys while the pointer rests where its posters
    // appear: the back chip keeps the first focus and the grid shows its
    // first row whole; the posters under the pointer take nothing until the
    // pointer moves. Down then reaches the first row, still shown whole.
    function test_openingByKeysUnderAPointerAtRest() {
        const films = []
        for (let i = 1; i <= 60; ++i)
            films.push([i, "Film " + i, "1"])
        ViewTestKit.seedMovieCategories([["1", "Action"]], films)
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const page = createTemporaryObject(filmsTab, testCase)
        const grid = findChild(page.films, "categoryGrid")
        tryVerify(() => grid.visible && grid.count === 2)
        tryVerify(() => !isPolishScheduled(grid))
        // Where the second poster of the second row will be (the posters
        // take the cards' place).
        const layout = DetailParts.grilleAffiches(grid.width)
        const cellWidth = (grid.width + layout.spacing) / layout.columns
        const fromStart = cellWidth + layout.tileWidth / 2
        const x = ViewLayout.forwardKey === Qt.Key_Left ? grid.width - fromStart : fromStart
        const y = 1.5 * (layout.tileWidth / layout.childAspectRatio + layout.spacing)
        mouseMove(grid, x, y - 1)
        mouseMove(grid, x, y)
        // ...and rests there, as a TV's pointer does.
        wait(300)
        tryCompare(testCase, "focusedObjectNameNow", "card___favoris__", 2000)
        keyClick(ViewLayout.forwardKey)
        tryCompare(testCase, "focusedObjectNameNow", "card_1", 2000)
        keyClick(Qt.Key_Return)
        const posters = findChild(page.films, "posterGrid")
        tryVerify(() => posters.visible && posters.count === 60)
        tryVerify(() => !isPolishScheduled(posters))
        waitForRendering(posters)
        wait(200)
        compare(testCase.focusedObjectNameNow, "backChip")
        verify(posters.atYBeginning, posters.contentY)
        // The rows after the first come in the frames that follow it: the
        // second row's placeholder is drawn.
        const secondRow = findChild(page.films, "poster" + posters.layout.columns)
        const at = secondRow.mapToItem(page, secondRow.width / 2, secondRow.height / 5)
        tryVerify(() => Qt.colorEqual(grabImage(page).pixel(Math.round(at.x), Math.round(at.y)),
                                      AppTheme.posterPlaceholder), 2000)
        for (let i = 0; i < 3 && !testCase.focusedObjectNameNow.startsWith("poster"); ++i) {
            keyClick(Qt.Key_Down)
            wait(100)
        }
        tryVerify(() => /^poster[0-9]+$/.test(testCase.focusedObjectNameNow))
        verify(parseInt(testCase.focusedObjectNameNow.slice(6)) < posters.layout.columns, testCase.focusedObjectNameNow)
        tryVerify(() => !isPolishScheduled(posters))
        verify(posters.atYBeginning, posters.contentY)
        // The focused poster of the first row grew whole, past the grid's top.
        const focused = findChild(page.films, testCase.focusedObjectNameNow)
        tryCompare(focused, "scale", focused.focusScale, 2000)
        compare(ViewLayout.check(page.films, "tv_films_first_row"), [])
        // A pointer that moves again points as before.
        mouseMove(grid, x, y + 1)
        tryCompare(testCase, "focusedObjectNameNow", "poster" + (posters.layout.columns + 1), 2000)
    }
}

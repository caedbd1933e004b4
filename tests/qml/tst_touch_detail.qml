import QtQuick
import QtTest
import Zuvex
import ZuvexTest

// The touch film and series sheets, the actor screen in both styles, and
// the road from a TV film sheet through its cast to a work of the actor.
TestCase {
    id: testCase
    name: "TouchDetail"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: stackView
        NavigatorStack { width: 1280; height: 720 }
    }

    readonly property string filmSheet: "qrc:/Zuvex/screens/touch/MovieDetailScreen.qml"
    readonly property string seriesSheet: "qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml"
    readonly property string tvFilmSheet: "qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml"
    readonly property string actorScreen: "qrc:/Zuvex/screens/actor/ActeurScreen.qml"

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        FakeService.use()
        ViewTestKit.useProvider(FakeService.baseUrl)
        ViewTestKit.catchPlayer()
        FakeService.route("/api/distribution.php", '{"ok":1,"acteurs":[{"nom":"Brad Pitt"},{"nom":"Eric Bana"}]}')
    }

    function cleanup() {
        ViewTestKit.releasePlayer()
        ViewTestKit.forgetCatalogue()
        FakeService.restore()
    }

    Component {
        id: pageBelow
        Item { objectName: "below" }
    }

    // The page alone on its stack, or over a page it can go back to.
    function openStack(page, props, overAPage) {
        const stack = createTemporaryObject(stackView, testCase, overAPage ? { initialItem: pageBelow } : {})
        stack.navigator.pushSlide(page, props)
        tryVerify(() => stack.depth === (overAPage ? 2 : 1) && !stack.busy, 10000)
        return stack
    }

    function settled(item) {
        tryVerify(() => !isPolishScheduled(item), 10000)
        waitForRendering(item)
    }

    // The sheet of a film opened from a category: chips in whole minutes,
    // synopsis and director, Play from the keyboard inside the list, the
    // star by mouse, the page scrolled by the wheel.
    function test_filmSheet() {
        FakeService.route("/player_api.php",
            '{"info":{"plot":"Le siège.","director":"Petersen","duration_secs":59,"genre":"Drame"}}')
        const list = ViewTestKit.posterList([{ id: 1, name: "Alexandre" }, { id: 2, name: "Troy" }], false, "Péplum")
        const stack = openStack(filmSheet, { movie: list.itemAt(1), movieList: list, listTitle: "Péplum" })
        const sheet = stack.currentItem
        compare(sheet.screenState.name, "Troy")
        tryCompare(sheet.screenState, "loading", false, 10000)
        settled(sheet)
        verify(findChild(sheet, "synopsis").visible)
        verify(findChild(sheet, "director").visible)
        const chips = sheet.screenState.chips.map((c) => c.label)
        verify(chips.indexOf("0 min") >= 0, JSON.stringify(chips))

        const play = findChild(sheet, "playButton")
        tryVerify(() => play.focused, 10000)
        // Focused, the full-width Play button grows and glows within the
        // page, clear of its edges: its glow reaches 22 px around it, grown
        // with it to 1.04.
        compare(ViewLayout.check(sheet, "touch-film-sheet", { glowRoom: 23 }), [])
        keyClick(Qt.Key_Return)
        tryVerify(() => ViewTestKit.played().count === 1)
        compare(ViewTestKit.played().size, 2)
        compare(ViewTestKit.played().start, 1)
        compare(ViewTestKit.played().title, "Péplum")

        mouseClick(findChild(sheet, "star"))
        tryCompare(sheet.screenState, "favorite", true, 10000)
        mouseClick(findChild(sheet, "star"))
        tryCompare(sheet.screenState, "favorite", false, 10000)
        tryVerify(() => ViewTestKit.storedList("fav_series").length === 0, 10000)

        const page = findChild(sheet, "page")
        const header = findChild(sheet, "header")
        compare(header.height, 280)
        mouseWheel(page, page.width / 2, page.height / 2, 0, -240)
        tryVerify(() => page.contentY > 0 && !page.moving, 10000)
        verify(header.height < 280)
    }

    // A header whose picture cannot be loaded: the film's icon stands in;
    // without one, or when it fails as well, the plain dark fill.
    function test_headerWithoutItsPicture_data() {
        const badge = "qrc:/Zuvex/assets/images/badge_appstore.png"
        const missing = "file:///nonexistent/backdrop.jpg"
        return [
            { tag: "backdrop fails, icon", backdrop: missing, icon: badge, shows: badge },
            { tag: "backdrop fails, no icon", backdrop: missing, icon: "", shows: "" },
            { tag: "no backdrop, icon fails", backdrop: "", icon: "file:///nonexistent/icon.jpg", shows: "" },
        ]
    }
    function test_headerWithoutItsPicture(data) {
        const backdrop = data.backdrop ? '"backdrop_path":["' + data.backdrop + '"],' : ""
        FakeService.route("/player_api.php", '{"info":{' + backdrop + '"plot":"Un film."}}')
        const list = ViewTestKit.posterList([{ id: 4, name: "Ran", image: data.icon }], false)
        const stack = openStack(filmSheet, { movie: list.itemAt(0), movieList: null, listTitle: "" })
        const sheet = stack.currentItem
        tryCompare(sheet.screenState, "loading", false, 10000)
        verify(findChild(sheet, "synopsis").visible)
        const picture = findChild(sheet, "headerImage")
        if (data.shows) {
            tryVerify(() => String(picture.source) === data.shows && picture.status === Image.Ready, 10000,
                      String(picture.source))
            verify(picture.visible)
        } else {
            tryVerify(() => String(picture.source) === "" && picture.status === Image.Null, 10000,
                      String(picture.source))
            verify(!picture.visible)
            verify(findChild(sheet, "headerFill").visible)
        }
        settled(sheet)
        compare(findChild(sheet, "header").height, 280)
    }

    // A sheet whose detail fails shows the film without details; its cast
    // row opens the touch actor screen, sliding in.
    function test_filmSheetCastOpensTheTouchActorScreen() {
        FakeService.route("/player_api.php", "<html>", 500)
        const list = ViewTestKit.posterList([{ id: 3, name: "Troy" }], false)
        const stack = openStack(filmSheet, { movie: list.itemAt(0), movieList: null, listTitle: "" })
        const sheet = stack.currentItem
        tryCompare(sheet.screenState, "loading", false, 10000)
        verify(!findChild(sheet, "synopsis").visible)
        verify(!findChild(sheet, "director").visible)
        const avatars = findChild(sheet, "avatars")
        tryCompare(avatars, "count", 2, 10000)
        settled(avatars)
        mouseClick(avatars.itemAtIndex(0))
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        const actor = stack.currentItem
        compare(actor.nom, "Brad Pitt")
        compare(actor.tv, false)
        compare(actor.series, false)
        verify(findChild(actor, "backButton").visible)
    }

    // Season chips and episode rows: the first chip has the focus; a click
    // on the third season shows its episodes; OK on its second episode plays
    // it at its place in the whole series.
    function test_seriesSheet() {
        FakeService.route("/player_api.php", FakeService.fixture("series_three_seasons.json"))
        const list = ViewTestKit.posterList([{ id: 7, name: "Dark" }], true)
        const stack = openStack(seriesSheet, { series: list.itemAt(0) }, true)
        const sheet = stack.currentItem
        tryCompare(sheet.screenState, "seasonsState", "ready", 10000)
        settled(sheet)
        const seasons = findChild(sheet, "seasons")
        tryVerify(() => seasons.itemAtIndex(0) && seasons.itemAtIndex(0).activeFocus, 10000)
        compare(findChild(sheet, "episode0").children.length > 0, true)
        verify(findChild(findChild(sheet, "episode0"), "minutes").visible)
        verify(!findChild(findChild(sheet, "episode1"), "minutes").visible)
        compare(ViewLayout.check(sheet, "touch-series-sheet"), [])
        // The star's own click is stored within the quiet wait the back
        // arrow gets below.
        const quietMs = 1000
        const starredFrom = Date.now()
        mouseClick(findChild(sheet, "star"))
        tryCompare(sheet.screenState, "favorite", true, 10000)
        tryVerify(() => ViewTestKit.storedList("fav_series").join(",") === "7", 10000)
        verify(Date.now() - starredFrom <= quietMs, "the quiet wait is too short to tell")
        mouseClick(findChild(sheet, "star"))
        tryCompare(sheet.screenState, "favorite", false, 10000)
        tryVerify(() => ViewTestKit.storedList("fav_series").length === 0, 10000)

        mouseClick(seasons.itemAtIndex(2))
        tryCompare(sheet.screenState, "shownSeason", 2)
        tryVerify(() => findChild(sheet, "episode1") !== null)
        const second = findChild(sheet, "episode1")
        compare(findChild(second, "minutes").text, "45 min")
        second.forceActiveFocus()
        keyClick(Qt.Key_Enter)
        tryVerify(() => ViewTestKit.played().count === 1)
        compare(ViewTestKit.played().size, 5)
        compare(ViewTestKit.played().start, 4)
        compare(ViewTestKit.played().title, "Dark")

        // The back arrow leaves the page and never stars the series.
        mouseClick(findChild(sheet, "backButton"))
        tryVerify(() => stack.depth === 1 && stack.currentItem.objectName === "below" && !stack.busy, 10000,
                  "depth " + stack.depth)
        wait(quietMs)
        compare(ViewTestKit.storedList("fav_series").length, 0)
    }

    // A failed catalogue load ends the spinner with the reason.
    function test_actorScreenFailureShowsTheError() {
        FakeService.route("/player_api.php", "<html>", 500)
        const stack = openStack(actorScreen, { nom: "Brad Pitt", photo: "", series: true, tv: false })
        const actor = stack.currentItem
        tryCompare(actor.screenState, "phase", "failed", 10000)
        verify(!findChild(actor, "spinner").visible)
        const text = findChild(actor, "waitingText")
        verify(text.visible)
        compare(text.text, actor.screenState.errorText)
        verify(text.text !== "")
    }

    // Touch style: poster cards by searchGridColumns, every column of them
    // in a row; a tap opens the touch film sheet with the film alone.
    function test_touchActorGridOpensTheTouchSheet() {
        FakeService.route("/api/acteur.php", FakeService.fixture("actor_works.json"))
        FakeService.route("/player_api.php", FakeService.fixture("films_with_actor_works.json"))
        // A name of its own: the look-up keeps what it found for a name.
        const stack = openStack(actorScreen, { nom: "Diane Kruger", photo: "", series: false, tv: false })
        const actor = stack.currentItem
        tryCompare(actor.screenState, "phase", "works", 10000)
        const grid = findChild(actor, "touchGrid")
        verify(grid.visible)
        compare(grid.count, 7)
        compare(grid.columns, 6)
        settled(grid)
        const rowOf = i => grid.itemAtIndex(i).y
        compare(rowOf(5), rowOf(0))
        verify(rowOf(6) > rowOf(0))
        mouseClick(grid.itemAtIndex(1))
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        compare(stack.currentItem.screenState.name, "Snatch")
        compare(stack.currentItem.movieList, null)
        compare(stack.currentItem.listTitle, "")
    }

    // The TV road: a film's TV sheet, its cast row, the cast member's TV
    // page (first tile focused), and OK on a work opens its TV sheet.
    function test_tvFilmCastActorAndWork() {
        FakeService.route("/api/acteur.php", '{"titres":["Troy","Snatch"]}')
        FakeService.route("/player_api.php",
            '[{"stream_id":1,"name":"Troy"},{"stream_id":2,"name":"Heat"},{"stream_id":3,"name":"Snatch"}]')
        const films = ViewTestKit.posterList([{ id: 1, name: "Troy" }], false, "Action")
        const stack = openStack(tvFilmSheet, { source: films, row: 0 })
        const sheet = stack.currentItem
        tryCompare(sheet.screenState, "loading", false, 10000)
        const avatars = findChild(sheet, "avatars")
        tryCompare(avatars, "count", 2, 10000)
        settled(avatars)
        avatars.itemAtIndex(0).forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        const actor = stack.currentItem
        compare(actor.tv, true)
        verify(!findChild(actor, "backButton").visible)
        tryCompare(actor.screenState, "phase", "works", 10000)
        const grid = findChild(actor, "tvGrid")
        compare(grid.count, 2)
        settled(grid)
        tryVerify(() => findChild(actor, "work0").activeFocus, 10000)
        findChild(actor, "work1").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => stack.depth === 3 && !stack.busy, 10000)
        const work = stack.currentItem
        compare(work.screenState.name, "Snatch")
        tryCompare(work.screenState, "loading", false, 10000)
        findChild(work, "playButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => ViewTestKit.played().count === 1)
        compare(ViewTestKit.played().size, 2)
        compare(ViewTestKit.played().start, 1)
        compare(ViewTestKit.played().title, "Brad Pitt")
    }
}

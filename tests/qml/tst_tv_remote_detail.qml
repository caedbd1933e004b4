import QtQuick
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// A film's TV page, its cast row and the cast member's page used with a
// remote only, in both reading directions: every stop on the way is one the
// user sees, OK opens what the tile says and Back returns to the tile.
TestCase {
    id: testCase
    name: "TvRemoteDetail"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: rootView
        RaccourcisFenetre {
            width: 1280
            height: 720
            focus: true
            navigator: stack.navigator
            desktopWindow: QtObject {
                function basculerPleinEcran() {}
                function quitterPleinEcran() {}
            }
            // The direction of the row under test, as the interface root
            // takes it from the language.
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias stack: stack

            FocusScope {
                FocusTraversalGroup {
                    anchors.fill: parent
                    NavigatorStack {
                        id: stack
                        anchors.fill: parent
                        focus: true
                        initialItem: FocusScope {}
                    }
                }
            }
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    readonly property var titles: ["Troy", "Snatch", "Fight Club", "Seven", "Babel", "Ad Astra", "Moneyball", "Fury"]

    function init_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        // No account's stored catalogue: the works come from the fake
        // provider's list alone.
        ViewTestKit.forgetCatalogue()
        FakeService.use()
        ViewTestKit.useProvider(FakeService.baseUrl)
        ViewTestKit.catchPlayer()
        FakeService.route("/api/distribution.php", '{"ok":1,"acteurs":[{"nom":"Brad Pitt"},{"nom":"Eric Bana"}]}')
        FakeService.route("/api/acteur.php", JSON.stringify({ titres: titles }))
        FakeService.route("/player_api.php",
                          JSON.stringify(titles.map((name, i) => ({ stream_id: i + 1, name: name }))))
    }

    function cleanup() {
        ViewTestKit.releasePlayer()
        ViewTestKit.forgetCatalogue()
        FakeService.restore()
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
    }

    function test_filmCastActorAndBack(data) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const stack = root.stack
        const w = createTemporaryObject(walkerComponent, testCase, { testCase: testCase, layoutDirection: data.direction })
        const films = ViewTestKit.posterList([{ id: 1, name: "Troy" }], false, "Action")
        stack.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml", { source: films, row: 0 })
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        tryCompare(stack.currentItem.screenState, "loading", false, 10000)
        w.start("the film's page")
        w.verifyOn("playButton", "the film's page starts on Play")

        // Down onto the cast row; OK opens the cast member's page.
        w.pressUntil(Qt.Key_Down, "avatars")
        const avatar = w.focused()
        // The focused cast entry, its name included, grows within the row.
        compare(ViewLayout.check(stack.currentItem, "tv_film_cast_" + data.code), [])
        w.press(Qt.Key_Return, "OK on the cast entry")
        tryVerify(() => stack.depth === 3 && !stack.busy, 10000)
        const actor = stack.currentItem
        tryCompare(actor.screenState, "phase", "works", 10000)
        w.check("the cast member's page")
        w.verifyOn("work0", "the cast member's page starts on the first work")
        // The name stands beside the portrait, on the reading side, whatever
        // the script of the name.
        const portrait = findChild(actor, "portrait")
        const name = findChild(actor, "name")
        const mirrored = data.direction === Qt.RightToLeft
        const drawnStart = name.effectiveHorizontalAlignment === Text.AlignRight ? name.width - name.contentWidth : 0
        const nameLeft = name.mapToItem(null, drawnStart, 0).x
        const nameRight = nameLeft + name.contentWidth
        const gap = mirrored ? portrait.mapToItem(null, 0, 0).x - nameRight
                             : nameLeft - portrait.mapToItem(null, portrait.width, 0).x
        verify(gap >= 0 && gap <= 24, "the name stands " + gap.toFixed(1) + " px from the portrait")

        // The works grid: its first row to the end, then all four edges; OK
        // on the second work opens it.
        const grid = findChild(actor, "tvGrid")
        verify(grid.count >= 2, "works: " + grid.count)
        compare(w.toEdge(w.forwards, 12).length, Math.min(grid.count, grid.layout.columns))
        w.allDirections(12)
        w.pressUntil(Qt.Key_Up, "work0")
        w.pressUntil(w.backwards, "work0")
        w.press(w.forwards)
        w.verifyOn("work1")
        const title = findChild(actor, "work1").title
        w.press(Qt.Key_Return, "OK on a work")
        tryVerify(() => stack.depth === 4 && !stack.busy, 10000)
        compare(stack.currentItem.screenState.name, title)
        w.check("the work's page")

        // Back, Back, Back: each page returns to the tile that opened it.
        w.press(Qt.Key_Back, "Back from the work")
        tryVerify(() => stack.depth === 3 && !stack.busy, 10000)
        w.verifyOn("work1", "Back returns to the work")
        w.press(Qt.Key_Back, "Back from the cast member")
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        w.check("the film's page again")
        verify(w.focused() === avatar, "Back returns to the cast entry, not " + w.nameOf(w.focused()))
        // Back to this test's empty first page, which has no stop to check.
        keyClick(Qt.Key_Back)
        tryVerify(() => stack.depth === 1 && !stack.busy, 10000)
    }

    // A series' TV page: the first season's chip has the focus; OK shows its
    // episodes and the arrow toward them focuses the first, which grows,
    // number badge and all, within the episode list.
    function test_seriesEpisode(data) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        FakeService.route("/player_api.php", FakeService.fixture("series_two_seasons.json"))
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const stack = root.stack
        const w = createTemporaryObject(walkerComponent, testCase, { testCase: testCase, layoutDirection: data.direction })
        const series = ViewTestKit.posterList([{ id: 7, name: "Dark", image: "qrc:/Zuvex/assets/icon/icon.png" }], true)
        stack.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml", { source: series, row: 0 })
        tryVerify(() => stack.depth === 2 && !stack.busy, 10000)
        const sheet = stack.currentItem
        tryCompare(sheet.screenState, "seasonsState", "ready", 10000)
        w.start("the series' page")
        w.verifyOn("season0", "the series' page starts on its first season")
        // Its poster above, drawn whole, glow and all: the page's clip cut
        // it flat along its top.
        const poster = findChild(sheet, "poster")
        verify(poster.visible)
        let glow = null
        for (let i = 0; i < poster.children.length; ++i)
            glow = poster.children[i].blur !== undefined ? poster.children[i] : glow
        const grow = glow.spread + glow.blur
        let clip = poster.parent
        while (!clip.clip)
            clip = clip.parent
        const at = poster.mapToItem(clip, -grow, -grow)
        verify(at.x >= 0 && at.y >= 0 && at.x + poster.width + 2 * grow <= clip.width
               && at.y + poster.height + 2 * grow <= clip.height,
               "the poster's glow is cut: " + at.x + "," + at.y + " in " + clip.width + "x" + clip.height)
        compare(ViewLayout.check(sheet, "tv_series_page_" + data.code), [])
        w.press(Qt.Key_Return, "OK on the first season")
        w.press(w.forwards, "onto the episodes")
        w.verifyOn("episode0")
        compare(ViewLayout.check(sheet, "tv_series_episode_" + data.code), [])
        // Back to the seasons, down to the second: OK shows its episodes.
        w.press(w.backwards, "back to the seasons")
        w.verifyOn("season0")
        w.press(Qt.Key_Down, "onto the second season")
        w.verifyOn("season1")
        w.press(Qt.Key_Return, "OK on the second season")
        tryCompare(sheet.screenState, "shownSeason", 1)
        w.verifyOn("season1", "the second season keeps the focus")
    }
}

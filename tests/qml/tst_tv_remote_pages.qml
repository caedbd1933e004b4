import QtQuick
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// Pages of the TV interface as a remote user sees them, in both reading
// directions: the language page's focused row whole with its flag and the
// current language marked unlike the focus, the focus glows of the hidden
// categories' rows and of a series' seasons and episodes drawn whole, and the
// programme guide laid out along the reading side, each text in its order.
TestCase {
    id: testCase
    name: "TvRemotePages"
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
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias stack: stack
            property Component first: homePage

            FocusScope {
                anchors.fill: parent
                FocusTraversalGroup {
                    anchors.fill: parent
                    NavigatorStack {
                        id: stack
                        anchors.fill: parent
                        focus: true
                        initialItem: first
                    }
                }
            }
        }
    }

    Component {
        id: homePage
        TvHomeScreen {
            localeProvider: LocaleProvider
        }
    }

    // A player's page beneath the guide, its guide button holding the focus.
    Component {
        id: playerStandIn
        FocusScope {
            TvFocusable {
                objectName: "guideButton"
                width: 120
                height: 40
                focus: true
                onSelect: {}
            }
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    property bool tvBefore: false

    function initTestCase() {
        tvBefore = DeviceType.isTv
    }

    // A stored catalogue of `count` categories of each kind, the account it
    // belongs to in use.
    function seedCatalogue(count) {
        for (const [kind, name, first] of [["live", "Bouquet", 1000], ["movie", "Genre", 50000], ["series", "Rayon", 90000]]) {
            const categories = []
            const items = []
            for (let i = 0; i < count; ++i) {
                categories.push([String(first + i), name + " " + (i + 1)])
                items.push([first + i, name + " " + (i + 1), String(first + i), ""])
            }
            TouchViewKit.seedKind(kind, categories, items)
            tryVerify(() => TouchViewKit.seeded, 20000)
        }
    }

    function cleanupTestCase() {
        ViewTestKit.forgetCatalogue()
        if (!tvBefore && DeviceType.isTv)
            ViewTestKit.setTvDevice(false)
    }

    function init_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        FakeService.restore()
        ViewTestKit.forgetCatalogue()
        // A language chosen back without waiting would still be announced
        // in the next test.
        if (LocaleProvider.code !== "fr" || L10n.localeName !== "fr")
            LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
    }

    function open(data, first) {
        if (LocaleProvider.code !== data.code || L10n.localeName !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        const properties = { mirrored: data.direction === Qt.RightToLeft }
        if (first)
            properties.first = first
        const root = createTemporaryObject(rootView, testCase, properties)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        return { root: root, stack: root.stack, walk: walker }
    }

    // The settings' page that `tile` opens, from the home's first focus.
    function openSettingsPage(data, tile) {
        const t = open(data)
        const home = t.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const w = t.walk
        w.start("the home's first focus")
        w.pressUntil(Qt.Key_Down, "sidebarTile5")
        w.press(Qt.Key_Return, "OK on the settings")
        w.pressUntil(Qt.Key_Down, tile)
        w.press(Qt.Key_Return, "OK on " + tile)
        tryCompare(t.stack, "depth", 2)
        tryCompare(t.stack, "busy", false)
        w.check("the page of " + tile)
        w.verifyOn("backChip", "the page opens on its back chip")
        t.page = t.stack.currentItem
        return t
    }

    // The glow drawn under `stop` (a FocusGlow: it has rings), or null.
    function glowOf(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.rings !== undefined && child.blur !== undefined)
                return child
            const inside = child.objectName === "" && child.rings === undefined ? glowOf(child) : null
            if (inside)
                return inside
        }
        return null
    }

    // Empty when the focus glow of `stop` shows whole: inside the window and
    // every clipping area around it; otherwise what cuts it.
    function glowCut(w, stop) {
        const glow = glowOf(stop)
        if (!glow || !glow.visible || glow.opacity <= 0)
            return w.nameOf(stop) + " shows no glow"
        const grow = glow.spread + glow.blur
        const from = glow.mapToItem(null, -grow, -grow)
        const to = glow.mapToItem(null, glow.width + grow, glow.height + grow)
        for (let area = stop.parent; area; area = area.parent) {
            if (!area.clip)
                continue
            const a = area.mapToItem(null, 0, 0)
            const b = area.mapToItem(null, area.width, area.height)
            if (from.x < a.x - 0.5 || from.y < a.y - 0.5 || to.x > b.x + 0.5 || to.y > b.y + 0.5)
                return w.nameOf(stop) + "'s glow (" + from.x.toFixed(1) + "," + from.y.toFixed(1) + " to "
                        + to.x.toFixed(1) + "," + to.y.toFixed(1) + ") is cut by " + w.nameOf(area) + " ("
                        + a.x.toFixed(1) + "," + a.y.toFixed(1) + " to " + b.x.toFixed(1) + "," + b.y.toFixed(1) + ")"
        }
        return ""
    }

    // Pixels of strong colour (a flag's red or blue) inside `item`.
    function colourfulPixels(image, item) {
        const p = item.mapToItem(null, 0, 0)
        const q = item.mapToItem(null, item.width, item.height)
        let count = 0
        for (let x = Math.ceil(Math.min(p.x, q.x)); x < Math.max(p.x, q.x); ++x) {
            for (let y = Math.ceil(p.y); y < q.y; ++y) {
                const c = image.pixel(x, y)
                if (Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) > 0.4)
                    ++count
            }
        }
        return count
    }

    // How near a pixel is to the focus frame's gold (0 far, 1 the gold).
    function goldness(c) {
        const gold = AppTheme.gold
        return 1 - (Math.abs(c.r - gold.r) + Math.abs(c.g - gold.g) + Math.abs(c.b - gold.b)) / 3
    }

    // The focused language's row shows its flag and its whole frame; the
    // current language is not framed like the focus.
    function test_languagePage(data) {
        seedCatalogue(3)
        const t = openSettingsPage(data, "languageTile")
        const w = t.walk
        const current = "language_" + data.code
        const other = data.code === "fr" ? "language_en" : "language_fr"
        w.pressUntil(Qt.Key_Down, other)
        waitForRendering(t.page)
        compare(ViewLayout.check(t.page, "tv_language_focus_" + data.code), [])
        verify(glowCut(w, w.focused()) === "", glowCut(w, w.focused()))
        let image = grabImage(t.root)
        const focusedFlag = findChild(w.focused(), "flag")
        verify(colourfulPixels(image, focusedFlag) > 20, "the focused row's flag is not drawn")
        const focusedRow = w.focused()
        const currentRow = findChild(t.page, current)
        // Along the middle of each row's start edge: the focus is gold, the
        // current language's row is not.
        const edge = (row) => {
            let most = 0
            for (let dx = 0; dx < 3; ++dx) {
                const p = row.mapToItem(null, dx, row.height / 2)
                most = Math.max(most, goldness(image.pixel(Math.round(p.x), Math.round(p.y))))
            }
            return most
        }
        verify(edge(focusedRow) > 0.9, "the focused row's frame: " + edge(focusedRow))
        verify(edge(currentRow) < 0.8, "the current language is framed like the focus: " + edge(currentRow))
        verify(findChild(currentRow, "check").visible, "the current language has its check mark")
        // Every row focused in turn keeps its flag.
        w.pressUntil(Qt.Key_Up, "language_fr")
        for (const code of ["fr", "en", "ar", "de", "es", "it"]) {
            w.pressUntil(Qt.Key_Down, "language_" + code)
            waitForRendering(t.page)
            image = grabImage(t.root)
            verify(colourfulPixels(image, findChild(w.focused(), "flag")) > 20, code + ": the focused row's flag")
            verify(glowCut(w, w.focused()) === "", glowCut(w, w.focused()))
        }
        keyClick(Qt.Key_Back)
        tryCompare(t.stack, "depth", 1)
    }

    // The hidden categories' rows, focused from the first to the last: each
    // glow whole, inside the list.
    function test_hiddenCategoryRowsGlowWhole(data) {
        seedCatalogue(14)
        const t = openSettingsPage(data, "hiddenCategoriesTile")
        const w = t.walk
        tryCompare(t.page.screenState, "loading", false)
        w.pressUntil(Qt.Key_Down, "categoryRow0")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        // Far enough down for the list to scroll, and back up to its top.
        const last = 9
        for (let i = 1; i <= last; ++i) {
            w.press(Qt.Key_Down)
            w.verifyOn("categoryRow" + i)
            tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        }
        for (let i = last - 1; i >= 0; --i) {
            w.pressUntil(Qt.Key_Up, "categoryRow" + i)
            tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        }
        waitForRendering(t.page)
        compare(ViewLayout.check(t.page, "tv_hidden_categories_row_" + data.code), [])
    }

    // A series' seasons and episodes: each focused one's glow whole.
    function test_seasonAndEpisodeGlowsWhole(data) {
        FakeService.use()
        ViewTestKit.useProvider(FakeService.baseUrl)
        FakeService.route("/player_api.php", FakeService.fixture("series_two_seasons.json"))
        const t = open(data, playerStandIn)
        const w = t.walk
        const series = ViewTestKit.posterList([{ id: 7, name: "Dark", image: "qrc:/Zuvex/assets/icon/icon.png" }], true)
        t.stack.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml", { source: series, row: 0 })
        tryVerify(() => t.stack.depth === 2 && !t.stack.busy, 10000)
        const sheet = t.stack.currentItem
        tryCompare(sheet.screenState, "seasonsState", "ready", 10000)
        w.start("the series' page")
        w.verifyOn("season0")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        w.press(Qt.Key_Down)
        w.verifyOn("season1")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        w.press(Qt.Key_Up)
        w.press(Qt.Key_Return, "OK on the first season")
        w.press(w.forwards, "onto the episodes")
        w.verifyOn("episode0")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        w.press(Qt.Key_Down)
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        waitForRendering(sheet)
        compare(ViewLayout.check(sheet, "tv_series_glows_" + data.code), [])
    }

    // The home from its first focus, into section `tab` by its sidebar entry.
    function openSection(data, tab) {
        const t = open(data)
        const home = t.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const w = t.walk
        w.start("the home's first focus")
        w.pressUntil(Qt.Key_Down, "sidebarTile" + tab)
        w.press(Qt.Key_Return, "OK on section " + tab)
        compare(home.screenState.currentTab, tab)
        t.home = home
        return t
    }

    // The favourites section's first row: each half of each channel, glow
    // whole, inside the grid and the page.
    function test_favouritesFirstRowGlowsWhole(data) {
        seedCatalogue(4)
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002", "1003"])
        const t = openSection(data, 4)
        const w = t.walk
        w.press(w.forwards, "into the favourites")
        w.pressUntil(Qt.Key_Down, "tile_0")
        for (const stop of [["tile_0", "channelPart"], ["tile_0", "starPart"], ["tile_1", "channelPart"],
                            ["tile_1", "starPart"]]) {
            w.pressUntil(w.forwards, stop[0])
            w.pressUntil(w.forwards, stop[1], 3)
            w.verifyOn(stop[0])
            tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        }
        for (let i = 0; i < 3; ++i)
            w.press(w.backwards)
        w.verifyOn("tile_0")
        compare(w.focused().objectName, "channelPart")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        waitForRendering(t.home)
        compare(ViewLayout.check(t.home, "tv_favourites_first_row_" + data.code), [])
        TouchViewKit.setLiveFavourites([])
    }

    // The category grids of the live and films sections: the favourites
    // folder's card, first in the grid, and the first row's last card glow
    // whole, the grid at rest.
    function test_categoryCardsGlowWhole(data) {
        seedCatalogue(6)
        for (const tab of [1, 2]) {
            const t = openSection(data, tab)
            const w = t.walk
            w.pressUntil(Qt.Key_Down, "categoryGrid")
            w.toEdge(Qt.Key_Up, 4)
            w.pressUntil(Qt.Key_Down, "categoryGrid")
            w.toEdge(w.backwards, 6)
            w.verifyOn("card___favoris__")
            let grid = w.focused()
            while (grid.objectName !== "categoryGrid")
                grid = grid.parent
            tryVerify(() => !ViewTestKit.scrolling(grid) && !grid.moving, 2000)
            tryVerify(() => glowCut(w, w.focused()) === "", 1000, "section " + tab + ": " + glowCut(w, w.focused()))
            waitForRendering(t.home)
            compare(ViewLayout.check(t.home, "tv_categories_favourites_" + tab + "_" + data.code), [])
            w.toEdge(w.forwards, 6)
            tryVerify(() => glowCut(w, w.focused()) === "", 1000, "section " + tab + ": " + glowCut(w, w.focused()))
            t.root.destroy()
            wait(0)
        }
    }

    // A series' cast row: each member's glow whole.
    function test_seriesCastGlowsWhole(data) {
        FakeService.use()
        ViewTestKit.useProvider(FakeService.baseUrl)
        FakeService.route("/player_api.php", FakeService.fixture("series_two_seasons.json"))
        FakeService.route("/api/distribution.php", '{"ok":1,"acteurs":[{"nom":"Louis Hofmann"},{"nom":"Lisa Vicari"}]}')
        const t = open(data, playerStandIn)
        const w = t.walk
        const series = ViewTestKit.posterList([{ id: 7, name: "Dark", image: "qrc:/Zuvex/assets/icon/icon.png" }], true)
        t.stack.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml", { source: series, row: 0 })
        tryVerify(() => t.stack.depth === 2 && !t.stack.busy, 10000)
        const sheet = t.stack.currentItem
        tryCompare(sheet.screenState, "seasonsState", "ready", 10000)
        tryVerify(() => findChild(sheet, "avatars") !== null && findChild(sheet, "avatars").count === 2, 10000)
        w.start("the series' page")
        w.pressUntil(Qt.Key_Up, "avatars")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        const first = w.focused()
        w.press(w.forwards)
        verify(w.focused() !== first, "along the cast row")
        tryVerify(() => glowCut(w, w.focused()) === "", 1000, glowCut(w, w.focused()))
        waitForRendering(sheet)
        compare(ViewLayout.check(sheet, "tv_series_cast_" + data.code), [])
    }

    // Programmes from `midnight` on, half an hour each: titles in the
    // interface's script or not, descriptions that start with an Arabic
    // title before a French sentence.
    function guideAnswer(midnight, count) {
        const listings = []
        for (let i = 0; i < count; ++i) {
            const start = midnight.getTime() / 1000 + i * 1800
            listings.push({ title: Qt.btoa(i % 2 ? "Le Journal" : "Sport"),
                            description: Qt.btoa("نشرة الأخبار — programme n°" + i + " de la chaîne 1."),
                            start_timestamp: String(start), stop_timestamp: String(start + 1800) })
        }
        return JSON.stringify({ epg_listings: listings })
    }

    // The guide in the interface's language: in French an Arabic title
    // before a French sentence reads title first, the full stop last; in
    // Arabic the header and every row run from the right, the times and
    // pill included, the channel's name beside its logo.
    function test_guideFollowsTheReadingSide(data) {
        ViewTestKit.setTvDevice(true)
        tryVerify(() => DeviceType.isTv)
        FakeService.use()
        const midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        FakeService.route("/player_api.php", guideAnswer(midnight, 48))
        ViewTestKit.useProvider(FakeService.baseUrl)
        const t = open(data, playerStandIn)
        t.stack.navigator.pushSlide("qrc:/Zuvex/screens/player/ChannelGuideScreen.qml",
                                    { streamId: 7, name: "|FR| Arte HD", icon: "" })
        const guide = t.stack.currentItem
        ViewTestKit.stopGuideClock(guide.guideState, new Date(midnight.getTime() + (20 * 60 + 10) * 60000))
        tryCompare(guide.guideState, "loading", false, 5000)
        tryCompare(t.stack, "busy", false)
        const rtl = data.direction === Qt.RightToLeft
        const rows = findChild(guide, "guideRows")
        const onAir = rows.itemAt(guide.guideState.currentRow)
        tryVerify(() => { const f = testCase.Window.activeFocusItem; return f && onAir.children.length > 0 })
        // The row on air is scrolled into view once the rows are laid out:
        // on a slow machine that scroll is still under way here.
        const list = findChild(guide, "guideList")
        tryVerify(() => {
            const top = onAir.mapToItem(list, 0, 0).y
            return !ViewTestKit.scrolling(list) && top >= 0 && top + onAir.height <= list.height
        }, 5000, "the row on air is not scrolled into view")
        waitForRendering(guide)

        // The description: the French sentence whole, the full stop after
        // its number, on the reading side of the Arabic title.
        const description = findChild(onAir, "description")
        const drawn = ViewLayout.drawnText(description)
        const sentence = "programme n°40 de la chaîne 1."
        verify(drawn.indexOf(sentence) >= 0, "the sentence is drawn as: " + drawn)
        const arabicAt = drawn.search(/[\u0600-\u06ff]/)
        verify(rtl ? arabicAt > drawn.indexOf(sentence) : arabicAt < drawn.indexOf(sentence),
               "the Arabic title starts the line: " + drawn)

        // Along the reading side: the start time, then the card; in the card
        // the pill and the times start on that side.
        const side = (item) => {
            const p = item.mapToItem(null, 0, 0)
            return rtl ? -(p.x + item.width) : p.x
        }
        const card = findChild(onAir, "currentCard")
        const timeLine = findChild(card, "timeLine")
        const pill = timeLine.children[0]
        verify(pill.visible)
        verify(side(pill) - side(card) < 20, "the pill starts the card's reading side: " + side(pill) + " " + side(card))
        const title = findChild(card, "title")
        compare(title.effectiveHorizontalAlignment, rtl ? Text.AlignRight : Text.AlignLeft)
        compare(description.effectiveHorizontalAlignment, rtl ? Text.AlignRight : Text.AlignLeft)
        // The header: the channel's name beside its logo.
        const name = findChild(guide, "channelName")
        const painted = name.mapToItem(null, rtl ? name.width - name.contentWidth : 0, 0).x
        const box = name.mapToItem(null, 0, 0).x
        verify(rtl ? painted + name.contentWidth > box + name.width - 2 : painted < box + 2,
               "the name's text stands away from the logo")
        compare(ViewLayout.check(guide, "tv_guide_reading_side_" + data.code), [])
        keyClick(Qt.Key_Back)
        tryCompare(t.stack, "depth", 1)
    }
}

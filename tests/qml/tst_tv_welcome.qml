import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvWelcome"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    property var switched: []

    // As the TV home holds the section: inside the focus policy, on its
    // own page stack.
    Component {
        id: sectionView
        FocusTraversalGroup {
            width: 1130
            height: 720
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: TvWelcomeContent {
                    switchTo: (tab) => testCase.switched.push(tab)
                }
            }
        }
    }

    function init() {
        switched = []
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        ViewTestKit.forgetCatalogue()
        if (LocaleProvider.code === "ar")
            choose("fr")
    }

    function focusedName() {
        let item = testCase.Window.activeFocusItem
        while (item && item.objectName === "")
            item = item.parent
        return item ? item.objectName : ""
    }

    function open(channels, films, series, starred) {
        ViewTestKit.seedFavoriteCatalogue(channels, films, series, starred)
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const view = createTemporaryObject(sectionView, testCase)
        view.stack.forceActiveFocus()
        const welcome = view.stack.currentItem
        tryCompare(welcome.screenState, "loading", false, 5000)
        tryVerify(() => !isPolishScheduled(welcome.flick.contentItem.children[0]))
        return view
    }

    function test_withoutFavouritesOnlyTheCardsAndTheLiveCardLeads() {
        const view = open([[1, "Un", ""]], [], [], [[], [], []])
        const welcome = view.stack.currentItem
        compare(findChild(welcome, "welcomeTitle").text, L10n.tvHomeWelcome)
        verify(findChild(welcome, "carte-stores").visible)
        for (const row of ["rowChannels", "rowFilms", "rowSeries"])
            verify(!findChild(welcome, row).visible, row)
        const live = findChild(welcome, "liveCard")
        const films = findChild(welcome, "moviesCard")
        const series = findChild(welcome, "seriesCard")
        fuzzyCompare(live.width, films.width, 1.5)
        fuzzyCompare(films.width, series.width, 1.5)
        const [before, after] = ViewLayout.rightToLeft ? [films, live] : [live, films]
        fuzzyCompare(after.x - (before.x + before.width), 24, 1.5)

        tryVerify(() => live.activeFocus, 3000, "the live card asks for the focus")
        keyClick(Qt.Key_Return)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => films.activeFocus)
        keyClick(Qt.Key_Enter)
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => series.activeFocus)
        keyClick(Qt.Key_Space)
        compare(testCase.switched, [1, 2, 3])
    }

    function test_rowsInTheStoredOrderReachedByMovingDown() {
        FakeService.route("/missing.jpg", "{}", 404)
        const view = open([[10, "|FR| Dix", ""], [20, "Vingt", ""], [30, "Trente", ""]],
                          [[1, "Alpha", FakeService.baseUrl + "/missing.jpg"], [2, "Beta", ""]],
                          [[5, "Docs", ""]],
                          [[30, 10, 20, 99], [2, 1], [77]])
        const welcome = view.stack.currentItem
        const channels = findChild(welcome, "rowChannels")
        verify(channels.visible)
        verify(findChild(welcome, "rowFilms").visible)
        // The only favourite series is not in the catalogue: no row.
        verify(!findChild(welcome, "rowSeries").visible)
        compare(channels.list.count, 3)
        tryVerify(() => findChild(welcome, "channel2") !== null)
        compare(findChild(findChild(welcome, "channel0"), "cardIcon").color, AppTheme.kindLive)
        compare(findChild(welcome, "channel1").label, "Dix")
        compare(findChild(welcome, "channel2").label, "Vingt")
        // A poster that cannot load shows the film icon in orange.
        const alpha = findChild(welcome, "film1")
        compare(alpha.label, "Alpha")
        tryVerify(() => findChild(alpha, "cardIcon").visible)
        compare(findChild(alpha, "cardIcon").color, AppTheme.kindMovies)

        tryVerify(() => findChild(welcome, "liveCard").activeFocus)
        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName().startsWith("channel"), 3000, "Down reaches the channels row, not " + focusedName())
        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName().startsWith("film"), 3000, "then the films row")

        // A favourite film opens its sheet in the section's own stack.
        findChild(welcome, "film0").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        compare(view.stack.currentItem.screenState.name, "Beta")
        compare(view.stack.currentItem.source, welcome.screenState.films)
    }

    function test_starringAFilmElsewhereAddsItsRowWithoutLoading() {
        const view = open([[10, "Dix", ""]], [[1, "Alpha", ""], [2, "Beta", ""]], [], [[10], [], []])
        const welcome = view.stack.currentItem
        const films = findChild(welcome, "rowFilms")
        verify(!films.visible)
        const loadingSpy = createTemporaryObject(spyComponent, testCase, { target: welcome.screenState })
        ViewTestKit.toggleFilm(2)
        tryVerify(() => films.visible, 5000)
        compare(films.list.count, 1)
        compare(loadingSpy.count, 0)
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "loadingChanged" }
    }

    // The whole TV home, as the interface root lays it out in Arabic.
    Component {
        id: homeView
        FocusTraversalGroup {
            width: 1280
            height: 720
            property alias stack: stack
            LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: TvHomeScreen {
                    localeProvider: LocaleProvider
                }
            }
        }
    }

    function choose(code) {
        // A choice of the language in place would still be announced later,
        // to the next test.
        if (LocaleProvider.code !== code)
            LocaleProvider.choose(code)
        const direction = code === "ar" || ViewLayout.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
        tryVerify(() => Qt.application.layoutDirection === direction && L10n.localeName === code)
    }

    function xIn(item, root) {
        return item.mapToItem(root, 0, 0).x
    }

    function test_wholeHomeInArabicRunsRightToLeft() {
        const before = LocaleProvider.code
        choose("ar")
        ViewTestKit.seedFavoriteCatalogue([[10, "قناة", ""], [20, "Vingt", ""]], [[1, "فيلم", ""]], [],
                                          [[10, 20], [1], []])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded())
        const view = createTemporaryObject(homeView, testCase)
        view.stack.forceActiveFocus()
        const home = view.stack.currentItem
        const section = findChild(home, "section0")
        tryVerify(() => section.item && section.item.stack && section.item.stack.currentItem
                  && section.item.stack.currentItem.popGuard, 5000)
        const welcome = section.item.stack.currentItem.popGuard
        tryCompare(welcome.screenState, "loading", false, 5000)
        tryVerify(() => findChild(welcome, "channel1") !== null && findChild(welcome, "film0") !== null)
        waitForRendering(view)

        // The sidebar on the right, the cards and the rows starting there.
        const sidebar = findChild(home, "sidebar")
        verify(xIn(sidebar, view) > view.width / 2)
        const live = findChild(welcome, "liveCard")
        verify(xIn(live, view) > xIn(findChild(welcome, "moviesCard"), view))
        verify(xIn(findChild(welcome, "moviesCard"), view) > xIn(findChild(welcome, "seriesCard"), view))
        verify(xIn(findChild(welcome, "channel0"), view) > xIn(findChild(welcome, "channel1"), view))
        compare(findChild(welcome, "welcomeTitle").text, L10n.tvHomeWelcome)
        verify(findChild(welcome, "welcomeTitle").text !== "")

        // Each card's chevron points along the reading order: its tip, on
        // the middle line, stands left of its arms.
        const image = grabImage(view)
        const brightestX = (icon, fraction) => {
            const y = Math.round(icon.mapToItem(null, 0, icon.height * fraction).y)
            let best = -1
            let bestX = 0
            for (let x = 0; x < icon.width; ++x) {
                const c = image.pixel(Math.round(icon.mapToItem(null, x, 0).x), y)
                const light = c.r + c.g + c.b
                if (light > best) {
                    best = light
                    bestX = icon.mapToItem(null, x, 0).x
                }
            }
            return bestX
        }
        for (const card of ["liveCard", "moviesCard", "seriesCard"]) {
            const chevron = findChild(findChild(welcome, card), "chevron")
            const tip = brightestX(chevron, 0.5)
            const arm = brightestX(chevron, 0.3)
            verify(tip < arm, card + ": the chevron points right (tip at " + tip + ", arm at " + arm + ")")
        }

        compare(ViewLayout.check(view, "tv_home_ar"), [])
        choose(before)
    }
}

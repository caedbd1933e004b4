import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// Every dialog, sheet and menu of the TV home, opened with the remote from
// the screen's own first focus and closed by each of its roads: after each
// close a stop of the page under it the user sees holds the focus (the one
// that opened it while it is still there), and the next arrow moves it.
TestCase {
    id: testCase
    name: "TvPopups"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The home as the interface root holds it: the window's shortcuts (with
    // the Back request) around the focus policy around the root navigator,
    // which players open on, and the update offer over them all.
    Component {
        id: rootView
        Item {
            width: 1280
            height: 720
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias stack: stack
            property alias updateDialog: updateDialog

            RaccourcisFenetre {
                anchors.fill: parent
                focus: true
                navigator: stack.navigator
                desktopWindow: QtObject {
                    function basculerPleinEcran() {}
                    function quitterPleinEcran() {}
                }

                FocusScope {
                    anchors.fill: parent
                    FocusTraversalGroup {
                        anchors.fill: parent
                        NavigatorStack {
                            id: stack
                            anchors.fill: parent
                            focus: true
                            navigator: Startup.navigatorKey
                            initialItem: homePage
                        }
                    }
                }
            }

            UpdateDialog {
                id: updateDialog
                objectName: "updateDialog"
                // Download opens nothing here.
                openLink: link => {}
            }

            Connections {
                target: WindowsUpdateService
                function onUpdateOffered(version, link) {
                    updateDialog.offer(version, link)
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

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    // Twelve categories: with the favourites folder, three rows of cards,
    // more than a section shows at once.
    function categories(prefix, first) {
        const list = []
        for (let i = 0; i < 12; ++i)
            list.push([String(first + i), prefix + " " + (i + 1)])
        return list
    }

    function items(prefix, firstId, firstCategory, perCategory) {
        const list = []
        for (let c = 0; c < 12; ++c) {
            for (let i = 0; i < perCategory; ++i)
                list.push([firstId + c * 100 + i, prefix + " " + (c + 1) + "." + (i + 1), String(firstCategory + c), ""])
        }
        return list
    }

    function initTestCase() {
        TouchViewKit.seedKind("live", categories("Bouquet", 1), items("Chaine", 1000, 1, 8))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("movie", categories("Genre", 100), items("Film", 50000, 100, 6))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("series", categories("Rayon", 200), items("Serie", 90000, 200, 4))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.capturePlayers(true)
    }

    function cleanupTestCase() {
        TouchViewKit.capturePlayers(false)
        TouchViewKit.showAllCategories()
        ViewTestKit.forgetCatalogue()
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002"])
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
        TouchViewKit.setLiveFavourites([])
        TouchViewKit.showAllCategories()
        TouchViewKit.capturePlayers(true)
        PlayerViewKit.setStored(-1, 0)
        FakeService.restore()
    }

    function open(data) {
        // The categories the last test hid are back.
        tryVerify(() => TouchViewKit.seeded, 10000)
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const home = root.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        walker.start("the home's first focus")
        return { root: root, home: home, walk: walker, data: data }
    }

    // The first page of a section (its view with its state).
    function sectionPage(home, tab) {
        return findChild(home, "section" + tab).item.stack.currentItem.popGuard
    }

    // From anywhere in the home into section `tab` by its sidebar entry.
    function enterSection(t, tab) {
        const w = t.walk
        if (t.home.screenState.currentTab !== tab || onSidebar(w)) {
            for (let i = 0; i < 4 && !onSidebar(w); ++i)
                w.press(Qt.Key_Back, "Back towards the sidebar")
            verify(onSidebar(w), "Back leads to the sidebar, not to " + w.nameOf(w.focused()))
            w.toEdge(Qt.Key_Up, 8)
            w.pressUntil(Qt.Key_Down, "sidebarTile" + tab)
            w.press(Qt.Key_Return, "OK on section " + tab)
            tryCompare(t.home.screenState, "currentTab", tab)
            w.press(w.forwards, "into section " + tab)
        }
    }

    function onSidebar(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("sidebarTile"))
                return true
        }
        return false
    }

    // OK held down long enough for a long press, then released.
    property real keyMoment: 1e9
    function holdOk(t, opened) {
        keyMoment += 100000
        TouchViewKit.sendKey(t.root, true, Qt.Key_Return, false, keyMoment)
        tryVerify(opened, 3000, "a long OK opens its menu")
        TouchViewKit.sendKey(t.root, false, Qt.Key_Return, false, keyMoment + 700)
    }

    // The popup that holds the focus, if any.
    function popupWithFocus() {
        return ViewTestKit.popupOf(testCase.Window.activeFocusItem)
    }

    // A point of the window outside `popup`, over none of the page's stops.
    function outside(popup) {
        const mirrored = LocaleProvider.code === "ar"
        return { x: mirrored ? 3 : testCase.width - 3, y: 3 }
    }

    // The welcome section's live card, from the sidebar's first entry.
    function toLiveCard(t) {
        const w = t.walk
        enterSection(t, 0)
        if (!onSidebar(w)) {
            w.toEdge(Qt.Key_Up, 6)
            w.toEdge(w.backwards, 6)
        }
        w.toEdge(Qt.Key_Up, 8)
        w.pressUntil(w.forwards, "liveCard")
    }

    // A category card of the section's grid, by its category id: along
    // each row of the grid from the top one, the way a remote goes.
    function toCard(t, tab, id) {
        const w = t.walk
        enterSection(t, tab)
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        w.toEdge(Qt.Key_Up, 6)
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        for (let row = 0; row < 6; ++row) {
            w.toEdge(w.backwards, 6)
            for (let i = 0; i < 6 && w.nameOf(w.focused()) !== "card_" + id; ++i)
                w.press(w.forwards)
            if (w.nameOf(w.focused()) === "card_" + id)
                return w.focused()
            w.toEdge(w.backwards, 6)
            w.press(Qt.Key_Down)
        }
        w.verifyOn("card_" + id, "along the grid's rows")
        return w.focused()
    }

    // A favourite of the live section's folder, on its play half.
    function toFavourite(t, tile) {
        const w = t.walk
        enterSection(t, 1)
        const live = sectionPage(t.home, 1)
        if (!live.screenState.favoritesOpen) {
            w.pressUntil(Qt.Key_Down, "categoryGrid")
            w.pressUntil(w.backwards, "card___favoris__", 6)
            w.press(Qt.Key_Return, "OK on the favourites folder")
            tryVerify(() => live.screenState.favoritesOpen && live.channelGrid.visible)
        }
        w.pressUntil(Qt.Key_Down, "channelGrid")
        w.pressUntil(tile === "tile_0" ? w.backwards : w.forwards, tile, 6)
        if (w.focused().objectName === "starPart")
            w.press(w.backwards, "from the star to its channel")
        return w.focused()
    }

    // Each popup: how to reach the stop that opens it and open it, the arrow
    // that moves on from that stop afterwards, and its roads out. A road
    // that takes the opener away (hiding its category, dropping its channel)
    // comes last.
    function popups() {
        const hideRoads = ["back", "escape", "cancel", "outside", "hide"]
        const hideSheet = (tab, id) => ({
            name: "hide sheet of section " + tab,
            popup: (t) => sectionPage(t.home, tab).hideSheet,
            open: (t, road) => {
                toCard(t, tab, road === "hide" ? id + 1 : id)
                keyClick(Qt.Key_Menu)
            },
            arrow: Qt.Key_Up,
            roads: hideRoads,
            firstFocus: "cancelButton",
            confirm: (t, w) => {
                // The sheet lays out in the application's direction.
                w.press(Qt.application.layoutDirection === Qt.RightToLeft ? Qt.Key_Left : Qt.Key_Right,
                        "to the hide button")
                w.verifyOn("hideButton")
                keyClick(Qt.Key_Return)
            }
        })
        return [
            hideSheet(1, 2),
            hideSheet(2, 101),
            hideSheet(3, 201),
            {
                name: "arrange menu",
                popup: (t) => sectionPage(t.home, 1).menuRangement,
                open: (t, road) => {
                    toFavourite(t, road === "remove" ? "tile_0" : "tile_1")
                    holdOk(t, () => sectionPage(t.home, 1).menuRangement.opened)
                },
                arrow: Qt.Key_Up,
                roads: ["back", "escape", "outside", "move", "remove"],
                // The first favourite cannot move up.
                firstFocus: (road) => road === "remove" ? "descendre" : "monter",
                confirm: (t, w, road) => {
                    if (road === "remove")
                        w.pressUntil(Qt.Key_Down, "retirer")
                    keyClick(Qt.Key_Return)
                }
            },
            {
                name: "disconnect dialog",
                popup: (t) => findChild(t.home, "disconnectDialog"),
                open: (t) => {
                    enterSection(t, 5)
                    t.walk.pressUntil(Qt.Key_Up, "disconnectTile")
                    keyClick(Qt.Key_Return)
                },
                arrow: Qt.Key_Down,
                roads: ["back", "escape", "cancel", "outside"],
                firstFocus: "disconnectCancel"
            },
            {
                name: "exit question",
                popup: (t) => popupWithFocus(),
                open: (t) => {
                    toLiveCard(t)
                    keyClick(Qt.Key_Back)
                },
                arrow: Qt.Key_Down,
                roads: ["back", "escape", "cancel", "outside"],
                firstFocus: "exitCancel"
            },
            {
                name: "apps page",
                popup: (t) => popupWithFocus(),
                open: (t) => {
                    toLiveCard(t)
                    const button = findChild(t.home, "apps-button")
                    mouseClick(button, button.width / 2, button.height / 2)
                    mouseMove(testCase, testCase.width - 1, testCase.height - 1)
                },
                arrow: Qt.Key_Down,
                roads: ["back", "escape", "close", "outside"],
                firstFocus: ""
            }
        ]
    }

    function test_everyPopupGivesTheFocusBack_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function test_everyPopupGivesTheFocusBack(data) {
        const t = open(data)
        walkRoads(t, popups())
    }

    // Opens each entry's popup by each of its roads, closes it that way,
    // and checks the focus after: on a stop the user sees (the one that
    // opened it, when a stop did and is still there), which the next arrow
    // moves.
    function walkRoads(t, entries) {
        const w = t.walk
        for (const entry of entries) {
            for (const road of entry.roads) {
                const what = entry.name + ", closed by " + road
                entry.open(t, road)
                const opener = entry.openedBy === "itself" ? null : openerOf(w)
                tryVerify(() => popupWithFocus() !== null, 3000, what + ": opens and takes the focus")
                const popup = popupWithFocus()
                if (entry.opened)
                    entry.opened(t, popup)
                // Laid out before the first key, in the reading direction.
                waitForRendering(popup.contentItem)
                const first = typeof entry.firstFocus === "function" ? entry.firstFocus(road) : entry.firstFocus
                if (first !== "")
                    tryVerify(() => w.nameOf(w.focused()) === first, 2000,
                              what + ": starts on " + first + ", is on " + w.nameOf(w.focused()))
                if (road === "back")
                    keyClick(Qt.Key_Back)
                else if (road === "escape")
                    keyClick(Qt.Key_Escape)
                else if (road === "cancel")
                    keyClick(Qt.Key_Return)
                else if (road === "close") {
                    const close = findChild(popup.contentItem, "apps-close")
                    mouseClick(close, close.width / 2, close.height / 2)
                    mouseMove(testCase, testCase.width - 1, testCase.height - 1)
                } else if (road === "outside") {
                    const p = outside(popup)
                    mouseClick(testCase, p.x, p.y)
                    mouseMove(testCase, testCase.width - 1, testCase.height - 1)
                } else {
                    entry.confirm(t, w, road)
                }
                // The exit question goes away once it has answered.
                tryVerify(() => !popupWithFocus() && (!popup || popup.visible !== true), 3000, what + ": closes")
                const back = w.check(what)
                if (opener && road !== "hide" && road !== "remove" && road !== "move")
                    verify(back === opener, what + ": the focus is back on " + w.nameOf(opener)
                           + ", not on " + w.nameOf(back))
                // A user's next key comes after what the page defers to
                // its next turn (the arrange menu's own refocus).
                wait(50)
                w.press(typeof entry.arrow === "function" ? entry.arrow(w) : entry.arrow, what + ", then an arrow")
                verify(w.focused() !== back, what + ": the arrow moves the focus from " + w.nameOf(back))
                if (entry.after)
                    entry.after(t, road)
            }
        }
    }

    // The films section's first film's page, on its Play button.
    function toFilmPage(t) {
        const w = t.walk
        const films = findChild(t.home, "section2").item.stack
        if (films.depth === 2 && t.root.stack.depth === 1) {
            w.pressUntil(Qt.Key_Up, "playButton")
            return
        }
        toCard(t, 2, 100)
        keyClick(Qt.Key_Return)
        const grid = () => findChild(findChild(t.home, "section2"), "posterGrid")
        tryVerify(() => grid() && grid().visible && grid().count > 0 && !isPolishScheduled(grid()), 5000)
        w.check("the film category")
        w.pressUntil(Qt.Key_Down, "posterGrid")
        w.toEdge(w.backwards, 6)
        w.verifyOn("poster0")
        w.press(Qt.Key_Return, "OK on the first film")
        tryVerify(() => films.depth === 2 && !films.busy, 5000)
        w.check("the film's page")
        w.verifyOn("playButton", "the film's page starts on Play")
    }

    // The film playing, its controls shown, the resume question answered.
    function toFilmPlayer(t) {
        const w = t.walk
        if (t.root.stack.depth === 2 && !popupWithFocus())
            return
        toFilmPage(t)
        w.press(Qt.Key_Return, "OK on Play")
        tryCompare(t.root.stack, "depth", 2)
        tryVerify(() => w.nameOf(w.focused()) === "resumeButton", 3000, "the resume question")
        w.press(Qt.Key_Return, "OK on resume")
        tryVerify(() => !popupWithFocus())
    }

    function closePlayer(t) {
        keyClick(Qt.Key_Back)
        tryCompare(t.root.stack, "depth", 1, 3000)
        t.walk.check("back from the player")
    }

    // The popups over the player (its resume question and its tracks
    // dialog) and over the whole interface (the update offer).
    function playerPopups() {
        const audio = [{ id: "1", language: "fre" }, { id: "2", language: "eng" }]
        const subtitles = [{ id: "3", language: "fre" }]
        return [
            {
                name: "resume question",
                openedBy: "itself",
                open: (t) => {
                    toFilmPage(t)
                    t.walk.press(Qt.Key_Return, "OK on Play")
                    tryCompare(t.root.stack, "depth", 2)
                },
                arrow: (w) => w.backwards,
                roads: ["back", "escape", "cancel", "restart"],
                firstFocus: "resumeButton",
                confirm: (t, w) => {
                    // The question lays out as the window does.
                    w.press(ViewLayout.backwardKey, "to restart")
                    w.verifyOn("restartButton")
                    keyClick(Qt.Key_Return)
                },
                after: (t) => closePlayer(t)
            },
            {
                name: "tracks dialog",
                open: (t) => {
                    toFilmPlayer(t)
                    const player = t.root.stack.currentItem
                    const button = findChild(player, "tracksButton")
                    ViewTestKit.setTracks(button.parent.choices, audio, subtitles, "1", "no")
                    let screen = button
                    while (screen && screen.playerState === undefined)
                        screen = screen.parent
                    // The stream offers a choice: the button shows, and the
                    // arrows along the bar reach it.
                    tryVerify(() => button.visible && screen.playerState.tracksShown)
                    waitForRendering(button)
                    t.walk.pressUntil(t.walk.forwards, "tracksButton", 8)
                    keyClick(Qt.Key_Return)
                },
                opened: (t, popup) => ViewTestKit.setTracks(popup.choices, audio, subtitles, "1", "no"),
                arrow: (w) => w.backwards,
                roads: ["back", "escape", "outside"],
                firstFocus: "audio0",
                after: (t, road) => { if (road === "outside") closePlayer(t) }
            },
            {
                name: "update offer",
                open: (t) => {
                    toLiveCard(t)
                    ViewTestKit.checkForUpdate(t.root.stack.navigator)
                },
                arrow: Qt.Key_Down,
                roads: ["back", "escape", "later", "outside", "download"],
                firstFocus: "updateDownload",
                confirm: (t, w, road) => {
                    if (road === "later") {
                        w.press(Qt.application.layoutDirection === Qt.RightToLeft ? Qt.Key_Right : Qt.Key_Left,
                                "to Later")
                        w.verifyOn("updateLater")
                    }
                    keyClick(Qt.Key_Return)
                }
            }
        ]
    }

    function test_playerAndUpdatePopupsGiveTheFocusBack_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function test_playerAndUpdatePopupsGiveTheFocusBack(data) {
        TouchViewKit.capturePlayers(false)
        PlayerViewKit.clear()
        PlayerViewKit.setStored(120, 3600)
        FakeService.route("/api/windows-version.php",
                          JSON.stringify({ version: "99.0.0", url: "https://zuvex.example/setup.exe" }))
        FakeService.use()
        const t = open(data)
        walkRoads(t, playerPopups())
    }

    function test_hidingACategoryFocusesTheCardInItsPlace_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    // Confirming the hide sheet: the card that took the hidden one's place
    // has the focus (the one before it when the hidden card was the last),
    // its row whole in view; in each section's grid, on its second row and
    // at its end.
    function test_hidingACategoryFocusesTheCardInItsPlace(data) {
        const t = open(data)
        const w = t.walk
        const sections = [{ tab: 1, first: 1 }, { tab: 2, first: 100 }, { tab: 3, first: 200 }]
        for (const section of sections) {
            // The seventh category (second row), then the last one.
            const steps = [
                { hide: section.first + 6, then: section.first + 7 },
                { hide: section.first + 11, then: section.first + 10 },
            ]
            for (const step of steps) {
                const what = "section " + section.tab + ", hiding " + step.hide
                toCard(t, section.tab, step.hide)
                const grid = w.focused().parent
                keyClick(Qt.Key_Menu)
                tryVerify(() => popupWithFocus() !== null, 3000, what + ": the sheet opens")
                waitForRendering(popupWithFocus().contentItem)
                tryVerify(() => w.nameOf(w.focused()) === "cancelButton", 2000, what)
                w.press(Qt.application.layoutDirection === Qt.RightToLeft ? Qt.Key_Left : Qt.Key_Right,
                        "to the hide button")
                w.verifyOn("hideButton")
                keyClick(Qt.Key_Return)
                tryVerify(() => !popupWithFocus(), 3000, what + ": the sheet closes")
                tryVerify(() => findChild(t.home, "card_" + step.hide) === null, 3000, what + ": the card leaves")
                tryVerify(() => w.focused() && w.nameOf(w.focused()) === "card_" + step.then, 3000,
                          what + ": the focus is on " + w.nameOf(w.focused()) + ", not on card_" + step.then)
                // Scrolling and growing done, the focused card's row is whole
                // inside the grid.
                const card = w.check(what)
                let view = card.parent
                while (view && view.contentY === undefined)
                    view = view.parent
                tryVerify(() => !view.moving && !ViewTestKit.scrolling(view), 2000)
                wait(200)
                const cell = card.parent
                const top = cell.mapToItem(view, 0, 0).y
                const bottom = cell.mapToItem(view, 0, cell.height).y
                verify(top >= -0.5 && bottom <= view.height + 0.5,
                       what + ": the focused row stands at " + top.toFixed(1) + " to " + bottom.toFixed(1)
                       + " in a grid " + view.height.toFixed(1) + " high")
                w.press(Qt.Key_Up, what + ", then an arrow")
                verify(w.focused() !== card, what + ": the arrow moves the focus")
            }
        }
    }

    // The focused stop at the moment a popup opens: the one it answers to.
    property Item lastOpener: null
    function openerOf(w) {
        return lastOpener
    }
    Connections {
        target: testCase.Window.window
        function onActiveFocusItemChanged() {
            const item = testCase.Window.activeFocusItem
            if (item && ViewTestKit.popupOf(item) === null && item.activeFocusOnTab)
                testCase.lastOpener = item
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// Where the arrows land on the TV home, used with a remote only from the
// focus the screen gives itself, in both reading directions: up and down a
// channel grid keep to the half they are on (a channel or its star), the
// welcome page leaves for the sidebar on its own entry, OK on a sidebar
// entry gives the same focus in every language, and Back from the player
// comes back to the channel last played.
TestCase {
    id: testCase
    name: "TvRemoteArrows"
    when: windowShown
    visible: true
    width: 1920
    height: 1080

    // The home as the interface root holds it: the window's shortcuts (with
    // the Back request) around the focus policy around the root navigator,
    // which players open on.
    Component {
        id: rootView
        RaccourcisFenetre {
            width: 1920
            height: 1080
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
                        navigator: Startup.navigatorKey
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

    // The home built again for a language just chosen on the settings.
    Component {
        id: homeAfterLanguage
        TvHomeScreen {
            localeProvider: LocaleProvider
            initialTab: TvHomeScreenState.SettingsTab
            startOnLanguage: true
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    function categories(prefix, first) {
        const list = []
        for (let i = 0; i < 4; ++i)
            list.push([String(first + i), prefix + " " + (i + 1)])
        return list
    }

    function items(prefix, firstId, firstCategory, perCategory) {
        const list = []
        for (let c = 0; c < 4; ++c) {
            for (let i = 0; i < perCategory; ++i)
                list.push([firstId + c * 100 + i, prefix + " " + (c + 1) + "." + (i + 1), String(firstCategory + c), ""])
        }
        return list
    }

    function initTestCase() {
        TouchViewKit.seedKind("live", categories("Bouquet", 1), items("Chaine", 1000, 1, 13))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("movie", categories("Genre", 100), items("Film", 50000, 100, 4))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.seedKind("series", categories("Rayon", 200), items("Serie", 90000, 200, 4))
        tryVerify(() => TouchViewKit.seeded, 20000)
        TouchViewKit.capturePlayers(true)
    }

    function cleanupTestCase() {
        TouchViewKit.capturePlayers(false)
        ViewTestKit.forgetCatalogue()
    }

    function init_data() {
        return [{ tag: "ltr", direction: Qt.LeftToRight, code: "fr" },
                { tag: "rtl", direction: Qt.RightToLeft, code: "ar" }]
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
        TouchViewKit.setLiveFavourites([])
        TouchViewKit.capturePlayers(true)
    }

    // The home in the row's direction and `size` ([width, height]), with its walker.
    function open(data, size, first) {
        if (LocaleProvider.code !== data.code)
            LocaleProvider.choose(data.code)
        const properties = { mirrored: data.direction === Qt.RightToLeft }
        if (size) {
            properties.width = size[0]
            properties.height = size[1]
        }
        if (first)
            properties.first = first
        const root = createTemporaryObject(rootView, testCase, properties)
        const home = root.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const walker = createTemporaryObject(walkerComponent, testCase,
                                             { testCase: testCase, layoutDirection: data.direction })
        walker.start("the home's first focus")
        return { root: root, home: home, walk: walker }
    }

    function sectionPage(home, tab) {
        return findChild(home, "section" + tab).item.stack.currentItem.popGuard
    }

    // The channel tile and the half of it that hold the focus: "3 channelPart".
    function spot(w) {
        const part = w.focused()
        let tile = part
        while (tile && !tile.objectName.startsWith("tile_"))
            tile = tile.parent
        return (tile ? tile.objectName.slice(5) : "?") + " " + part.objectName
    }

    // Into the live section's first category, on the first row's channel.
    function openCategory(t) {
        const w = t.walk
        w.pressUntil(Qt.Key_Down, "sidebarTile1")
        w.press(Qt.Key_Return)
        w.press(w.forwards, "into the live section")
        w.pressUntil(Qt.Key_Down, "categoryGrid")
        const live = sectionPage(t.home, 1)
        // Past the favourites folder.
        w.pressUntil(w.backwards, "card___favoris__")
        w.press(w.forwards)
        w.press(Qt.Key_Return, "OK on the first category")
        tryVerify(() => live.channelGrid.visible && live.channelGrid.count === 13)
        w.pressUntil(Qt.Key_Down, "channelGrid")
        return live
    }

    // Up and down a two-column channel grid, in each column, on each half:
    // every step keeps the half it starts on, whatever half the tile it
    // reaches had last.
    function test_upAndDownKeepToTheHalf(data) {
        const t = open(data, [1280, 720])
        const w = t.walk
        openCategory(t)
        // From the first row to a known start: the right-hand column's
        // channel in LTR, the left-hand in RTL (the grid's second tile).
        if (spot(w) !== "1 channelPart") {
            w.pressUntil(w.forwards, "tile_1")
            if (w.focused().objectName === "starPart")
                w.press(w.backwards, "from the star to its channel")
        }
        compare(spot(w), "1 channelPart")
        const steps = [
            [Qt.Key_Down, "3 channelPart"], [Qt.Key_Down, "5 channelPart"],
            [w.forwards, "5 starPart"], [Qt.Key_Up, "3 starPart"], [Qt.Key_Up, "1 starPart"],
            [Qt.Key_Down, "3 starPart"], [w.backwards, "3 channelPart"],
            // The tile above had its star last, the tile below its channel.
            [Qt.Key_Up, "1 channelPart"], [w.forwards, "1 starPart"], [Qt.Key_Down, "3 starPart"],
            [Qt.Key_Down, "5 starPart"], [Qt.Key_Down, "7 starPart"], [w.backwards, "7 channelPart"],
            // Into the other column, then the same walk there.
            [w.backwards, "6 channelPart"], [w.forwards, "6 starPart"], [Qt.Key_Up, "4 starPart"],
            [Qt.Key_Up, "2 starPart"],
            [w.backwards, "2 channelPart"], [Qt.Key_Down, "4 channelPart"], [Qt.Key_Down, "6 channelPart"],
            [w.forwards, "6 starPart"], [Qt.Key_Up, "4 starPart"], [w.backwards, "4 channelPart"],
            [Qt.Key_Down, "6 channelPart"], [Qt.Key_Up, "4 channelPart"],
            // To the last full row and past it, where only one tile is left
            // below: the move still keeps its half.
            [Qt.Key_Down, "6 channelPart"], [Qt.Key_Down, "8 channelPart"], [Qt.Key_Down, "10 channelPart"],
            [w.forwards, "10 starPart"], [w.forwards, "11 channelPart"], [Qt.Key_Down, "12 channelPart"],
            [Qt.Key_Up, "10 channelPart"], [w.forwards, "10 starPart"], [w.forwards, "11 channelPart"],
            [w.forwards, "11 starPart"], [Qt.Key_Down, "12 starPart"], [Qt.Key_Up, "10 starPart"],
        ]
        for (let i = 0; i < steps.length; ++i) {
            const from = spot(w)
            w.press(steps[i][0], "step " + i)
            compare(spot(w), steps[i][1], "step " + i + " from " + from + " with key " + steps[i][0])
        }
        // OK where the walk ended stars, and plays nothing.
        w.press(Qt.Key_Return, "OK on the star")
        tryVerify(() => ViewTestKit.storedList("fav_live").indexOf("1010") >= 0, 3000,
                  "the star of the channel under the focus: " + ViewTestKit.storedList("fav_live"))
        compare(TouchViewKit.opened, "", "the star plays nothing")
    }

    function onSidebarTile(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("sidebarTile"))
                return i.objectName
        }
        return ""
    }

    // Left from every card of the welcome page's first column, and Up from
    // its top, lands on the welcome section's own entry ("Accueil"), not on
    // the entry that stands level with the card; at 1080p and at 720p.
    function test_theWelcomePageLeavesOnItsOwnEntry(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001", "1002"])
        for (const size of [[1920, 1080], [1280, 720]]) {
            const t = open(data, size)
            const w = t.walk
            const at = size[0] + "x" + size[1] + " "
            tryVerify(() => findChild(t.home, "channel2") !== null && findChild(t.home, "channel2").visible)
            // Each start: the keys that reach it from the live card.
            const starts = [
                { name: "liveCard", keys: [] },
                { name: "channel0", keys: [Qt.Key_Down] },
            ]
            for (const start of starts) {
                for (const key of [w.backwards, Qt.Key_Up]) {
                    // Up from the favourites row goes up to the card above.
                    if (start.name === "channel0" && key === Qt.Key_Up)
                        continue
                    w.pressUntil(w.forwards, "liveCard")
                    for (const k of start.keys)
                        w.press(k)
                    w.verifyOn(start.name, at + "the start")
                    w.press(key, at + "key " + key + " from " + start.name)
                    compare(onSidebarTile(w), "sidebarTile0", at + "key " + key + " from " + start.name)
                    compare(t.home.screenState.currentTab, 0)
                }
            }
            // Down and away from the sidebar at the page's far edges stay.
            w.pressUntil(w.forwards, "liveCard")
            w.press(Qt.Key_Down)
            w.pressUntil(w.forwards, "channel2")
            w.press(w.forwards, at + "past the row's end")
            w.verifyOn("channel2", at + "the row's end holds")
            w.press(Qt.Key_Down, at + "below the last row")
            w.verifyOn("channel2", at + "the page's bottom holds")
            t.root.destroy()
            wait(0)
        }
    }

    // OK on every sidebar entry shows its section and leaves the focus on
    // the entry, whatever the section asks for once shown or loaded; Right
    // (Left in Arabic) then enters the section at its first stop in reading
    // order, a catalogue at its first card. Twice round, in a fresh home and
    // in one built again for a language just chosen on the settings.
    function test_sidebarEntriesKeepTheFocusAndLeadToTheFirstStop(data) {
        TouchViewKit.setLiveFavourites(["1000", "1001"])
        // The first stop in reading order of each section's page; the
        // catalogues' categories are entered at their first card, the
        // favourites folder, past the sort chip and the search box.
        const fav = "card___favoris__"
        const firsts = ["liveCard", fav, fav, fav, "tab0", "disconnectTile"]
        for (const first of [null, homeAfterLanguage]) {
            const t = open(data, [1280, 720], first)
            const w = t.walk
            const how = first ? "after a language change: " : "fresh home: "
            for (let round = 0; round < 2; ++round) {
                for (let tab = 0; tab < 6; ++tab) {
                    const at = how + "round " + round + ", section " + tab + ": "
                    if (!onSidebarTile(w)) {
                        if (t.home.screenState.currentTab === 0)
                            w.toEdge(w.backwards, 6)
                        else
                            w.press(Qt.Key_Back, at + "Back to the sidebar")
                    }
                    verify(onSidebarTile(w) !== "", at + "on the sidebar, not " + w.nameOf(w.focused()))
                    w.toEdge(Qt.Key_Up, 8)
                    w.pressUntil(Qt.Key_Down, "sidebarTile" + tab)
                    w.press(Qt.Key_Return, at + "OK on the entry")
                    compare(t.home.screenState.currentTab, tab, at)
                    // Whatever the section does once shown (its loads, its
                    // first stop's request) has been done.
                    wait(300)
                    w.verifyOn("sidebarTile" + tab, at + "OK keeps the focus on the entry")
                    w.press(w.forwards, at + "into the section")
                    w.verifyOn(firsts[tab], at + "the section's first stop")
                }
            }
            t.root.destroy()
            wait(0)
        }
    }

    // The tile or card that holds the focus: "tile_3", "channel5".
    function holder(w) {
        for (let i = w.focused(); i; i = i.parent) {
            if (i.objectName.startsWith("tile_") || /^channel[0-9]+$/.test(i.objectName))
                return i
        }
        return null
    }

    // Back from the player gives the focus to the channel zapped to last,
    // scrolled into view (on its play half in a grid): OK there plays it
    // again. From every place that plays a list of channels: a live
    // category, the favourites section, the welcome page's favourites row.
    function test_backFromThePlayerComesBackToTheChannelZappedTo(data) {
        const favourites = []
        for (let i = 0; i < 13; ++i)
            favourites.push(String(1000 + i))
        TouchViewKit.setLiveFavourites(favourites)
        TouchViewKit.capturePlayers(false)
        const places = [
            { name: "live category", zaps: 8, opened: "1003", start: "tile_3", last: "tile_11",
              reach: (t) => { openCategory(t); t.walk.press(Qt.Key_Down) } },
            { name: "favourites section", zaps: 9, opened: "1000", start: "tile_0", last: "tile_9",
              reach: (t) => {
                  t.walk.pressUntil(Qt.Key_Down, "sidebarTile4")
                  t.walk.press(Qt.Key_Return, "OK on the favourites")
                  t.walk.press(t.walk.forwards, "into the favourites")
                  t.walk.press(Qt.Key_Down, "down to the channels")
              } },
            { name: "welcome row", zaps: 7, opened: "1001", start: "channel1", last: "channel8",
              reach: (t) => {
                  tryVerify(() => findChild(t.home, "channel8") !== null)
                  t.walk.pressUntil(t.walk.forwards, "liveCard")
                  t.walk.press(Qt.Key_Down, "down to the favourites row")
                  t.walk.pressUntil(t.walk.forwards, "channel1")
              } },
        ]
        for (const place of places) {
            PlayerViewKit.clear()
            const t = open(data, [1280, 720])
            const w = t.walk
            place.reach(t)
            const start = holder(w)
            verify(start && start.objectName === place.start, place.name + ": the start is " + w.nameOf(w.focused()))
            if (start.objectName.startsWith("tile_"))
                compare(w.focused().objectName, "channelPart", place.name + ": the start's play half")
            keyClick(Qt.Key_Return)
            tryCompare(t.root.stack, "depth", 2)
            tryVerify(() => PlayerViewKit.calls().indexOf("open " + place.opened + ".ts") >= 0, 3000,
                      place.name + ": " + PlayerViewKit.calls().join())
            // Down zaps to the next channel.
            const last = String(Number(place.opened) + place.zaps)
            for (let i = 0; i < place.zaps; ++i)
                keyClick(Qt.Key_Down)
            tryVerify(() => PlayerViewKit.calls().indexOf("open " + last + ".ts") >= 0, 3000,
                      place.name + ": " + PlayerViewKit.calls().join())
            keyClick(Qt.Key_Back)
            tryCompare(t.root.stack, "depth", 1, 3000)
            // The focus comes back once the player has gone, and stays.
            tryVerify(() => holder(w) && holder(w).objectName === place.last, 3000,
                      place.name + ": the channel zapped to last, not "
                      + (holder(w) ? holder(w).objectName + " " : "") + w.nameOf(w.focused()))
            wait(500)
            const tile = holder(w)
            compare(tile ? tile.objectName : w.nameOf(w.focused()), place.last, place.name + ": the focus stays")
            w.check(place.name + ": back from the player")
            if (tile.objectName.startsWith("tile_"))
                compare(w.focused().objectName, "channelPart", place.name + ": the play half")
            // In view: whole (its size before the focus grows it) inside the
            // list or grid it scrolls in.
            let view = tile.parent
            while (view && view.contentY === undefined)
                view = view.parent
            const mid = tile.mapToItem(view, tile.width / 2, tile.height / 2)
            verify(mid.x - tile.width / 2 >= -1 && mid.x + tile.width / 2 <= view.width + 1
                   && mid.y - tile.height / 2 >= -1 && mid.y + tile.height / 2 <= view.height + 1,
                   place.name + ": " + tile.objectName + " centred at " + mid.x + "," + mid.y + " in "
                   + view.width + "x" + view.height)
            PlayerViewKit.resetCalls()
            keyClick(Qt.Key_Return)
            tryCompare(t.root.stack, "depth", 2)
            tryVerify(() => PlayerViewKit.calls().indexOf("open " + last + ".ts") >= 0, 3000,
                      place.name + ": OK plays it again: " + PlayerViewKit.calls().join())
            keyClick(Qt.Key_Back)
            tryCompare(t.root.stack, "depth", 1, 3000)
            t.root.destroy()
            wait(0)
        }
    }
}

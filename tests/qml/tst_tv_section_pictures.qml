import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// The pictures of the TV home's sections: every section is built at once,
// but one not shown yet asks for none of its pictures, so that those of the
// section in view do not queue behind hundreds of others.
TestCase {
    id: testCase
    name: "TvSectionPictures"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The home as the interface root holds it: the window's shortcuts (with
    // the Back request) around the focus policy around the root navigator.
    Component {
        id: rootView
        RaccourcisFenetre {
            width: 1280
            height: 720
            focus: true
            navigator: pile.navigator
            desktopWindow: QtObject {
                function basculerPleinEcran() {}
                function quitterPleinEcran() {}
            }
            property bool mirrored: false
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            property alias pile: pile

            FocusScope {
                FocusTraversalGroup {
                    anchors.fill: parent
                    NavigatorStack {
                        id: pile
                        anchors.fill: parent
                        focus: true
                        initialItem: homePage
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

    // A picture asked for after the hidden section's cards were built: once
    // it reached the service, so would have any asked for before it.
    Component {
        id: probe
        Image {
            property string path
            asynchronous: true
            source: FakeService.baseUrl + path
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    // Four categories of a kind, two items each, every item with a picture
    // at "/<kind>/<id>.jpg" of the fake service.
    function seed(kind, firstCategory, firstId) {
        const categories = []
        const items = []
        for (let c = 0; c < 4; ++c) {
            categories.push([String(firstCategory + c), kind + " " + (c + 1)])
            for (let i = 0; i < 2; ++i) {
                const id = firstId + c * 10 + i
                const path = "/" + kind + "/" + id + ".jpg"
                // A picture of one black pixel, in the plain bitmap format.
                FakeService.route(path, "P1\n1 1\n1\n")
                items.push([id, kind + " " + id, String(firstCategory + c), FakeService.baseUrl + path])
            }
        }
        TouchViewKit.seedKind(kind, categories, items)
        tryVerify(() => TouchViewKit.seeded, 20000)
    }

    function picturesAsked(kind, firstId) {
        let asked = 0
        for (let c = 0; c < 4; ++c) {
            for (let i = 0; i < 2; ++i)
                asked += FakeService.requestCount("/" + kind + "/" + (firstId + c * 10 + i) + ".jpg")
        }
        return asked
    }

    function cleanupTestCase() {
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
        // A language chosen back without waiting would still be announced
        // in the next test.
        if (LocaleProvider.code !== "fr" || L10n.localeName !== "fr")
            LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
    }

    function test_aSectionAsksForItsPicturesOnceShown(data) {
        if (LocaleProvider.code !== data.code || L10n.localeName !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        // Pictures of their own for each row: those of the row before are
        // in the picture cache.
        const films = data.tag === "ltr" ? 5000 : 6000
        const shows = films + 4000
        seed("movie", 100, films)
        seed("series", 200, shows)
        const root = createTemporaryObject(rootView, testCase, { mirrored: data.direction === Qt.RightToLeft })
        const home = root.pile.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        const w = createTemporaryObject(walkerComponent, testCase, { testCase: testCase, layoutDirection: data.direction })
        w.start("the home's first focus")
        // The films section by its sidebar entry.
        w.pressUntil(Qt.Key_Down, "sidebarTile2")
        w.press(Qt.Key_Return, "OK on Films")
        compare(home.screenState.currentTab, 2)
        // Its category cards show their previews: long enough for the
        // hidden series section to have asked for its own, had it done so.
        tryVerify(() => picturesAsked("movie", films) > 0, 10000, "the films' previews asked for")
        const series = findChild(home, "section3")
        tryVerify(() => findChild(series, "mosaic") !== null, 10000, "the series' cards built, hidden")
        const probePath = "/probe-" + data.tag + ".jpg"
        FakeService.route(probePath, "P1\n1 1\n1\n")
        createTemporaryObject(probe, testCase, { path: probePath })
        tryVerify(() => FakeService.requestCount(probePath) > 0, 10000, "the probe's picture asked for")
        compare(picturesAsked("series", shows), 0, "no picture of the hidden series section")
        // Shown, the series section asks for its own: back to the sidebar,
        // to the Series entry.
        w.press(Qt.Key_Back, "Back from the films' categories")
        w.verifyOn("sidebar")
        const entry = parseInt(w.nameOf(w.focused()).replace("sidebarTile", ""))
        w.pressUntil(entry > 3 ? Qt.Key_Up : Qt.Key_Down, "sidebarTile3")
        w.press(Qt.Key_Return, "OK on Séries")
        compare(home.screenState.currentTab, 3)
        tryVerify(() => picturesAsked("series", shows) > 0, 10000, "the series' previews asked for")
    }
}

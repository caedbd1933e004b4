import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "CategoryGridCard"
    when: windowShown
    visible: true
    width: 800
    height: 400

    // Two cards side by side; the scope records every key that reaches it.
    Component {
        id: gridView

        FocusTraversalGroup {
            id: grid
            width: 800
            height: 400
            property alias withMenu: withMenu
            property alias folder: folder
            property int taps: 0
            property int menus: 0
            property var passed: []

            Keys.onPressed: (event) => grid.passed.push(event.key)

            CategoryGridCard {
                id: folder
                x: 40
                y: 40
                width: 220
                height: 140
                name: "Favoris"
                isFavorites: true
                menuEnabled: false
                icon: "live_tv"
                onSelect: grid.taps++
                onMenu: grid.menus++
            }

            CategoryGridCard {
                id: withMenu
                x: 320
                y: 40
                width: 220
                height: 140
                name: "Sport"
                icon: "live_tv"
                onSelect: grid.taps++
                onMenu: grid.menus++
            }
        }
    }

    Component {
        id: mosaicCard

        CategoryGridCard {
            width: 240
            height: 150
            icon: "movie"
            onSelect: {}
        }
    }

    // A card alone in the middle of a black ground, where the focus starts.
    Component {
        id: onBlack

        FocusScope {
            property alias card: card
            width: 400
            height: 300
            focus: true

            Rectangle {
                anchors.fill: parent
                color: "black"
            }

            CategoryGridCard {
                id: card
                anchors.centerIn: parent
                width: 220
                height: 140
                focus: true
                name: "Sport"
                icon: "live_tv"
            }
        }
    }

    // Focused, the card glows in its colour around its edge, strongest
    // there and gone by the blur's reach.
    function test_theGlowCirclesTheCardAndFadesOut() {
        const ground = createTemporaryObject(onBlack, testCase)
        const card = ground.card
        tryVerify(() => card.activeFocus)
        tryCompare(card, "scale", 1.08)
        // Grown about its centre: the right edge and the glow's reach.
        const edge = Math.ceil(90 + 110 + 110 * 1.08)
        const reach = 16 * 1.08
        const y = 80 + 70
        const image = grabImage(ground)
        const level = (x) => {
            const c = image.pixel(x, y)
            return c.r + c.g + c.b
        }
        verify(level(edge + 2) > level(edge + 12), "fades outwards")
        verify(level(edge + 12) > 0, "reaches past the edge")
        compare(level(edge + Math.ceil(reach) + 4), 0)
    }

    function test_favouritesFolderIsGoldWithAStarAndNoMenu() {
        const view = createTemporaryObject(gridView, testCase)
        const folder = view.folder
        compare(folder.firstColor, Qt.color("#FFE57F"))
        compare(folder.secondColor, Qt.color("#FF8F00"))
        compare(findChild(folder, "plainIcon").name, "star")

        folder.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        compare(view.menus, 0)
        compare(view.passed, [Qt.Key_Menu])
        keyClick(Qt.Key_Return)
        compare(view.taps, 1)
    }

    // The game controller's Start and Y buttons: see the C++ test (Qt Quick
    // Test sends only keys that have a character or a name).
    function test_menuKeyRunsTheMenuActionAndStopsThere() {
        const view = createTemporaryObject(gridView, testCase)
        view.withMenu.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        compare(view.menus, 1)
        keyClick(Qt.Key_Escape)
        compare(view.passed, [Qt.Key_Escape])
        keyClick(Qt.Key_Enter)
        keyClick(Qt.Key_Select)
        compare(view.taps, 2)
        // The arrows are the focus policy's.
        keyClick(Qt.Key_Left)
        verify(view.folder.activeFocus)
    }

    function test_sameNameSameColours() {
        const a = createTemporaryObject(mosaicCard, testCase, { name: "abc" })
        const b = createTemporaryObject(mosaicCard, testCase, { name: "abc" })
        compare(a.firstColor, Qt.color("#B026FF"))
        compare(a.secondColor, Qt.color("#6200EA"))
        compare(b.firstColor, a.firstColor)
    }

    function test_mosaicShowsSixPreviewsRowByRowAtMost() {
        const three = createTemporaryObject(mosaicCard, testCase, {
            name: "Action",
            previews: ["https://image.tmdb.org/t/p/w500/a.jpg", "http://127.0.0.1:9/b.jpg", "http://127.0.0.1:9/c.jpg"]
        })
        verify(findChild(three, "mosaic") !== null)
        compare(findChild(three, "cell0").source, "https://image.tmdb.org/t/p/w185/a.jpg")
        compare(findChild(three, "cell2").source, "http://127.0.0.1:9/c.jpg")
        for (let k = 3; k < 6; ++k)
            compare(String(findChild(three, "cell" + k).source), "")
        // The first row is the first three cells.
        compare(findChild(three, "cell1").parent.y, 0)
        compare(findChild(three, "cell3").parent.y, three.height / 2)

        const list = []
        for (let i = 0; i < 7; ++i)
            list.push("http://127.0.0.1:9/" + i + ".jpg")
        const seven = createTemporaryObject(mosaicCard, testCase, { name: "Drame", previews: list })
        compare(findChild(seven, "cell5").source, "http://127.0.0.1:9/5.jpg")
        compare(findChild(seven, "cell6"), null)
    }

    function test_logosAreFittedWithAMarginPostersCropped() {
        const previews = ["http://127.0.0.1:9/logo.png"]
        const live = createTemporaryObject(mosaicCard, testCase, { name: "TF", previews: previews, logos: true })
        const films = createTemporaryObject(mosaicCard, testCase, { name: "TF", previews: previews, logos: false })
        compare(findChild(live, "cell0").fillMode, Image.PreserveAspectFit)
        compare(findChild(live, "cell0").anchors.margins, 6)
        compare(findChild(films, "cell0").fillMode, Image.PreserveAspectCrop)
        compare(findChild(films, "cell0").anchors.margins, 0.75)
        compare(findChild(films, "cell0").sourceSize.width, 180)
    }

    function test_aBrokenPictureLeavesItsCellEmpty() {
        const card = createTemporaryObject(mosaicCard, testCase, {
            name: "Docs",
            previews: ["http://127.0.0.1:9/nothing-listens.jpg", Qt.resolvedUrl("missing.png")]
        })
        const remote = findChild(card, "cell0")
        const local = findChild(card, "cell1")
        tryCompare(local, "status", Image.Error)
        tryCompare(remote, "status", Image.Error, 10000)
        verify(!remote.visible)
        verify(!local.visible)
    }

    function test_namesArePlainText() {
        const card = createTemporaryObject(mosaicCard, testCase, { name: "<b>VIP</b> &amp; co" })
        const label = findChild(card, "name")
        compare(label.textFormat, Text.PlainText)
        compare(label.text, "<b>VIP</b> &amp; co")
    }

    function test_losingFocusStopsAndResetsTheSweep() {
        const view = createTemporaryObject(gridView, testCase)
        const card = view.withMenu
        verify(!card.sweepRunning)
        card.forceActiveFocus()
        verify(card.active)
        verify(card.sweepRunning)
        tryVerify(() => card.reflet > 0.1)
        tryCompare(card, "scale", 1.08)

        view.folder.forceActiveFocus()
        verify(!card.active)
        verify(!card.sweepRunning)
        compare(card.reflet, 0)
        verify(view.folder.sweepRunning)
    }

    function test_pointerPressMakesTheCardActiveAndATapSelects() {
        const view = createTemporaryObject(gridView, testCase)
        const card = view.withMenu
        mousePress(card)
        verify(card.active)
        verify(card.sweepRunning)
        mouseRelease(card)
        verify(!card.active)
        compare(card.reflet, 0)
        compare(view.taps, 1)
    }
}

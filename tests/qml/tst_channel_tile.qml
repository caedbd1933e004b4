import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "ChannelTile"
    when: windowShown
    visible: true
    width: 600
    height: 300

    // Two rows, one under the other; the scope records the keys that pass.
    Component {
        id: rows

        FocusTraversalGroup {
            width: 600
            height: 300
            property alias first: first
            property alias second: second
            property var selected: []
            property var passed: []

            Keys.onPressed: (event) => passed.push(event.key)

            ChannelTile {
                id: first
                x: 20
                y: 20
                width: 400
                title: "<b>Info</b> & co"
                logoUrl: ""
                onSelect: parent.selected.push("first")
            }
            ChannelTile {
                id: second
                x: 20
                y: 120
                width: 400
                title: "Sport"
                logoUrl: "http://127.0.0.1:9/missing.png"
                onSelect: parent.selected.push("second")
            }
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function make() {
        const group = createTemporaryObject(rows, testCase)
        tryVerify(() => !isPolishScheduled(group.first) && group.first.height > 0)
        return group
    }

    function test_textAndFallbackPicture() {
        const group = make()
        const title = findChild(group.first, "title")
        // A provider's name is shown as it is, never as markup.
        compare(title.text, "<b>Info</b> & co")
        compare(title.textFormat, Text.PlainText)
        verify(findChild(group.first, "placeholder").visible)
        verify(!findChild(group.first, "logo").visible)
        // A picture that cannot load leaves the fallback icon.
        tryVerify(() => findChild(group.second, "placeholder").visible, 5000)
        verify(!findChild(group.second, "logo").visible)
    }

    function test_okSelectsAndSpaceDoesNot() {
        const group = make()
        group.first.forceActiveFocus()
        verify(group.first.active)
        verify(!group.second.active)
        keyClick(Qt.Key_Space)
        compare(group.selected, [])
        keyClick(Qt.Key_Return)
        compare(group.selected, ["first"])
        keyClick(Qt.Key_Enter)
        compare(group.selected, ["first", "first"])
        // The arrows are left to the grid around the row.
        keyClick(Qt.Key_Down)
        verify(group.passed.indexOf(Qt.Key_Down) >= 0)
    }

    function test_hoverFocusesAndAClickSelects() {
        const group = make()
        group.first.forceActiveFocus()
        mouseMove(group.second, 30, 30)
        tryVerify(() => group.second.activeFocus)
        verify(group.second.active)
        verify(!group.first.active)
        mouseClick(group.second, 30, 30)
        compare(group.selected, ["second"])
    }

    // Held down by the pointer, a row glows orange; let go, the glow fades.
    function test_aHeldRowGlows() {
        const group = make()
        const glow = findChild(group.second, "activeGlow")
        compare(glow.opacity, 0)
        mousePress(group.second, 30, 30)
        tryCompare(glow, "opacity", 1)
        mouseRelease(group.second, 30, 30)
        // The pointer moves on to the other row, which takes the focus.
        mouseMove(group.first, 30, 30)
        tryVerify(() => group.first.activeFocus)
        tryCompare(glow, "opacity", 0)
    }

    Component {
        id: tvTile
        TvChannelTile {
            x: 40
            y: 40
            width: 480
            name: "Info"
        }
    }

    // The two halves of a TV tile share one box: each focus frame rounds
    // its outer corners only, on the side the layout puts it.
    function test_eachHalfOfATvTileRoundsItsOuterCornersOnly_data() {
        return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
    }

    function test_eachHalfOfATvTileRoundsItsOuterCornersOnly(data) {
        const tile = createTemporaryObject(tvTile, testCase)
        tile.LayoutMirroring.enabled = data.mirrored
        tile.LayoutMirroring.childrenInherit = true
        for (const name of ["channelPart", "starPart"]) {
            const part = findChild(tile, name)
            // The pointer over a stop gives it the focus, as the remote's arrows would.
            mouseMove(part, part.width / 2, part.height / 2)
            tryVerify(() => part.activeFocus)
            tryCompare(part, "scale", part.focusScale)
            const outerIsLeft = (name === "channelPart") !== data.mirrored
            compare(part.squareLeft, !outerIsLeft, name)
            compare(part.squareRight, outerIsLeft, name)
            waitForRendering(tile)
            const image = grabImage(testCase)
            // A pixel of the part's frame, in the window's picture (the part is scaled).
            const gold = (x, y) => {
                const p = part.mapToItem(testCase, x, y)
                return Qt.colorEqual(image.pixel(Math.round(p.x), Math.round(p.y)), AppTheme.gold)
            }
            compare(gold(1, 1), !outerIsLeft, name + " top left")
            compare(gold(part.width - 2, 1), outerIsLeft, name + " top right")
        }
    }
}

import QtQuick
import QtTest
import Zuvex
import "qrc:/Zuvex/widgets/icons/path_icon_paths.js" as PathIconPaths
import "qrc:/Zuvex/screens/player/player_icon_paths.js" as PlayerIconPaths

// The three icon kinds draw their outline by name from their shared tables,
// in their colour, and nothing for a name no table holds.
TestCase {
    id: testCase
    name: "Icons"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component {
        id: pathIcon
        Rectangle {
            property alias name: icon.name
            width: 48; height: 48; color: "black"
            PathIcon { id: icon; anchors.fill: parent; color: "#ff0000" }
        }
    }
    Component {
        id: tvIcon
        Rectangle {
            property alias name: icon.name
            width: 48; height: 48; color: "black"
            TvIcon { id: icon; anchors.fill: parent; color: "#ff0000"; lineWidth: 3 }
        }
    }
    Component {
        id: playerIcon
        Rectangle {
            property alias name: icon.name
            width: 48; height: 48; color: "black"
            PlayerIcon { id: icon; anchors.fill: parent; size: 48; color: "#ff0000" }
        }
    }

    // An outline drawn by the icon item beside the same outline drawn by a
    // canvas, which reads SVG path data with Qt's own reader.
    Component {
        id: sideBySide
        Row {
            property string path
            property bool painted: false
            readonly property alias ours: ours
            readonly property alias reference: reference
            Rectangle {
                id: ours
                width: 48; height: 48; color: "black"
                OutlineIcon { anchors.fill: parent; color: "#ff0000"; path: ours.parent.path }
            }
            Rectangle {
                id: reference
                width: 48; height: 48; color: "black"
                Canvas {
                    anchors.fill: parent
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.scale(width / 24, height / 24)
                        ctx.fillStyle = "#ff0000"
                        ctx.path = reference.parent.path
                        ctx.fill()
                        reference.parent.painted = true
                    }
                }
            }
        }
    }

    function redMask(item) {
        const shot = grabImage(item)
        const mask = []
        for (let y = 0; y < item.height; ++y)
            for (let x = 0; x < item.width; ++x) {
                const p = shot.pixel(x, y)
                mask.push(p.r > 0.5 && p.g < 0.3 && p.b < 0.3)
            }
        return mask
    }

    function test_everyOutlineIsDrawnAsTheCanvasReadsIt() {
        const tables = [PathIconPaths.paths, PlayerIconPaths.paths]
        for (const table of tables) {
            for (const name in table) {
                const pair = createTemporaryObject(sideBySide, testCase, { path: table[name] })
                tryVerify(() => pair.painted, 5000, name + ": the canvas did not paint")
                wait(20)
                const ours = redMask(pair.ours)
                const reference = redMask(pair.reference)
                let filled = 0
                let differing = 0
                for (let i = 0; i < ours.length; ++i) {
                    if (reference[i])
                        ++filled
                    if (ours[i] !== reference[i])
                        ++differing
                }
                verify(filled > 20, name + ": the reference drew nothing")
                // Edges may fall either side of the threshold.
                verify(differing <= Math.max(12, filled * 0.05),
                       name + ": " + differing + " of " + filled + " pixels differ")
                pair.destroy()
            }
        }
    }

    function redPixels(item) {
        const shot = grabImage(item)
        let count = 0
        for (let y = 0; y < item.height; y += 2)
            for (let x = 0; x < item.width; x += 2) {
                const p = shot.pixel(x, y)
                if (p.r > 0.5 && p.g < 0.3 && p.b < 0.3)
                    ++count
            }
        return count
    }

    function test_drawsByName_data() {
        return [
            { tag: "PathIcon star", component: pathIcon, name: "star" },
            { tag: "PathIcon tv", component: pathIcon, name: "tv" },
            { tag: "TvIcon home", component: tvIcon, name: "home" },
            { tag: "PlayerIcon play_arrow", component: playerIcon, name: "play_arrow" },
        ]
    }

    function test_drawsByName(data) {
        const view = createTemporaryObject(data.component, testCase, { name: data.name })
        tryVerify(() => redPixels(view) > 20, 5000, "the icon " + data.name + " was not drawn")
        // Another of the same kind reads the same table.
        const second = createTemporaryObject(data.component, testCase, { name: data.name, x: 100 })
        tryVerify(() => redPixels(second) > 20, 5000)
    }

    function test_unknownNameDrawsNothing_data() {
        return [
            { tag: "PathIcon", component: pathIcon },
            { tag: "TvIcon", component: tvIcon },
            { tag: "PlayerIcon", component: playerIcon },
        ]
    }

    function test_unknownNameDrawsNothing(data) {
        const view = createTemporaryObject(data.component, testCase, { name: "no_such_icon" })
        wait(100)
        compare(redPixels(view), 0)
    }
}

import QtQuick
import Zuvex
import "player_icon_paths.js" as PlayerIconPaths

// One of the player's icons, drawn from its 24 x 24 outline in `color`.
// The back arrow turns round in right-to-left layouts.
Item {
    id: root

    property string name
    property color color: AppTheme.texte
    property real size: 24


    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: canvas
        anchors.fill: parent
        transform: Scale {
            origin.x: canvas.width / 2
            xScale: root.name === "arrow_back" && root.LayoutMirroring.enabled ? -1 : 1
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const path = PlayerIconPaths.paths[root.name]
            if (!path)
                return
            ctx.scale(width / 24, height / 24)
            ctx.fillStyle = root.color
            ctx.path = path
            ctx.fill()
        }
    }

    onNameChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
}

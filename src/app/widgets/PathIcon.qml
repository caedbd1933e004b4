import QtQuick
import Zuvex
import "path_icon_paths.js" as PathIconPaths

// One of the interface's icons (24 x 24 outlines, scaled to the item),
// drawn in one colour.
Canvas {
    id: root

    property string name
    property color color: AppTheme.icone


    implicitWidth: 24
    implicitHeight: 24

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const path = PathIconPaths.paths[root.name]
        if (!path)
            return
        ctx.scale(width / 24, height / 24)
        ctx.fillStyle = root.color
        ctx.path = path
        ctx.fill()
    }
}

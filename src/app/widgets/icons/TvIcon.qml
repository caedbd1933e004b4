import QtQuick
import Zuvex
import "tv_icon_paths.js" as TvIconPaths

// A small outlined line drawing on a 24 × 24 grid, by name: "home", "live",
// "movie", "tv", "star", "settings", "refresh", "error", "timer", "timerOff",
// "check", "close", "apps", "card", "account", "logout", "eye", "eyeOff",
// "chip", "language", "info", "chevron", "checkCircle", "switchOn", "switchOff".
Canvas {
    id: root

    property string name
    property color color: AppTheme.bodyText
    property real lineWidth: 2

    // The chevron points along the reading order: left in Arabic.
    transform: Scale {
        origin.x: root.width / 2
        xScale: root.name === "chevron" && root.LayoutMirroring.enabled ? -1 : 1
    }


    implicitWidth: 24
    implicitHeight: 24

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const path = TvIconPaths.paths[name]
        if (!path)
            return
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = color
        ctx.lineWidth = lineWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.path = path
        ctx.stroke()
    }

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
}

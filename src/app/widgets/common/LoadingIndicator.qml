import QtQuick
import Zuvex

// A circular progress spinner.
Item {
    id: root

    property color color: AppTheme.accent
    property real lineWidth: 4

    implicitWidth: 40
    implicitHeight: 40

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.lineWidth
            ctx.lineCap = "round"
            ctx.strokeStyle = root.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2 - root.lineWidth / 2, 0, Math.PI * 1.5)
            ctx.stroke()
        }
    }

    // Eight steps a second rather than one per display frame: each step
    // redraws the window, which costs a core at the display's rate when
    // the scene is drawn in software, and the wait is often a decode that
    // needs that core.
    Timer {
        interval: 125
        repeat: true
        running: root.visible
        onTriggered: arc.rotation = (arc.rotation + 45) % 360
    }

    onColorChanged: arc.requestPaint()
}

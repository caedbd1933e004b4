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

    // One turn a second in twelve steps: a frame at each step rather than at
    // every refresh, so that a spinner shown for long (a large list, a
    // stream starting) does not keep the renderer drawing the whole window
    // sixty times a second, which with a software renderer takes a core
    // and delays the frames that matter (a new channel's first picture).
    Timer {
        interval: 1000 / 12
        repeat: true
        running: root.visible
        onTriggered: arc.rotation = (arc.rotation + 30) % 360
    }

    onColorChanged: arc.requestPaint()
}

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

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }

    onColorChanged: arc.requestPaint()
}

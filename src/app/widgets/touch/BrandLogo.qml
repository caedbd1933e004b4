import QtQuick
import Zuvex

// The brand mark of the touch pages: a rounded square in an orange
// gradient (top left to bottom right) with an orange shadow and a large
// white play triangle.
Item {
    id: root

    property real side: 96

    width: side
    height: side

    FocusGlow {
        anchors.fill: parent
        z: -1
        color: AppTheme.accent
        radius: root.side * 0.25
        blur: 20
        spread: 2
        strength: 0.5
    }

    RoundedClip {
        id: face
        anchors.fill: parent
        radius: root.side * 0.25

        Rectangle {
            readonly property real length: Math.SQRT2 * root.side
            width: length
            height: length * 2
            x: (root.side - width) / 2
            y: (root.side - height) / 2
            rotation: 45
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: AppTheme.kindFavorites }
                GradientStop { position: 1.0; color: AppTheme.accent }
            }
        }
    }

    PathIcon {
        anchors.centerIn: parent
        width: root.side * 0.62
        height: root.side * 0.62
        name: "play_arrow"
        color: AppTheme.bodyText
    }
}

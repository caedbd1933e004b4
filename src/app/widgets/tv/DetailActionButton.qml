import QtQuick
import Zuvex

// A capsule button of a detail sheet: gradient, glow, icon and label.
TvFocusable {
    id: root

    property string icon
    property string label
    property color first
    property color second
    property color glow

    focusScale: 1.05
    borderRadius: 30

    Rectangle {
        implicitWidth: row.implicitWidth + 44
        implicitHeight: 56
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.first }
            GradientStop { position: 1; color: root.second }
        }
        FocusGlow { anchors.fill: parent; z: -1; color: root.glow; radius: parent.radius; strength: 0.35 }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            PathIcon { width: 26; height: 26; name: root.icon; color: AppTheme.bodyText; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 18
                font.bold: true
            }
        }
    }
}

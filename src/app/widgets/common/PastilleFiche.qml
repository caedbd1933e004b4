import QtQuick
import Zuvex

// One chip of a detail sheet: a gradient capsule with an icon and a label.
Rectangle {
    id: root

    property string label
    property string icon
    property color first
    property color second
    property real size: 13

    // From the label's natural width: the row's own width follows the chip's,
    // so reading it here would shrink the chip to nothing.
    implicitWidth: (root.icon !== "" ? root.size + 6 : 0) + label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 10
    radius: height / 2
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.first }
        GradientStop { position: 1; color: root.second }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        PathIcon {
            visible: root.icon !== ""
            width: root.size + 2; height: width
            name: root.icon
            color: AppTheme.bodyText
        }
        Text {
            id: label
            width: Math.min(implicitWidth, root.width - 20 - (root.icon !== "" ? root.size + 6 : 0))
            text: root.label
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: root.size
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}

import QtQuick
import Zuvex

// A heading of a detail sheet: a short gradient bar, then the text.
Row {
    id: root

    property string text
    property color first
    property color second
    property real size: 18

    // At the start of its column's line, the right end in Arabic: a
    // column places its items at x 0 in both directions.
    anchors.left: parent ? parent.left : undefined
    spacing: 8
    Rectangle {
        width: 4
        height: label.height
        radius: 2
        gradient: Gradient {
            GradientStop { position: 0; color: root.first }
            GradientStop { position: 1; color: root.second }
        }
    }
    Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: root.size
        font.bold: true
    }
}

import QtQuick
import Zuvex

// Pill tabs with an item count each (live, films, series). The row keeps
// no state: its owner stores the index that `tabSelected` gives and sets
// `selectedIndex` again. `counts` and `colors` hold at least one element
// per label.
Row {
    id: root

    property int selectedIndex: 0
    property var labels: []
    property var counts: []
    property var colors: []

    signal tabSelected(int index)

    spacing: 12

    Repeater {
        model: root.labels

        TvFocusable {
            id: tab

            required property int index
            required property string modelData
            readonly property bool selected: index === root.selectedIndex
            readonly property color tint: root.colors[index]

            objectName: "tab" + index
            focusScale: 1.05
            borderRadius: 40
            autofocus: selected
            onSelect: root.tabSelected(index)

            Rectangle {
                objectName: "pill"
                radius: 40
                color: tab.selected ? Qt.alpha(tab.tint, 0.22) : AppTheme.darkCard
                border.width: 1.5
                border.color: tab.selected ? tab.tint : "transparent"
                implicitWidth: content.implicitWidth + 36
                implicitHeight: content.implicitHeight + 20

                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: 8

                    Text {
                        objectName: "label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData
                        textFormat: Text.PlainText
                        color: tab.selected ? AppTheme.bodyText : AppTheme.outline
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 12
                        color: Qt.alpha(tab.tint, 0.2)
                        implicitWidth: Math.max(count.implicitWidth + 16, implicitHeight)
                        implicitHeight: count.implicitHeight + 4

                        Text {
                            id: count
                            objectName: "count"
                            anchors.centerIn: parent
                            text: String(root.counts[tab.index])
                            textFormat: Text.PlainText
                            color: tab.tint
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Zuvex

// The top row of a TV view: a back chip, then the view's title.
RowLayout {
    id: root

    property string title
    property bool autofocus: false

    signal back()

    spacing: 20

    TvFocusable {
        id: chip
        objectName: "backChip"
        focusScale: 1.05
        borderRadius: 40
        autofocus: root.autofocus
        onSelect: root.back()

        Rectangle {
            color: AppTheme.darkCard
            radius: height / 2
            implicitWidth: chipRow.implicitWidth + 28
            implicitHeight: chipRow.implicitHeight + 20

            Row {
                id: chipRow
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                PathIcon {
                    id: arrow
                    objectName: "backArrow"
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_back"
                    color: AppTheme.bodyText
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.back
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Text {
        objectName: "title"
        Layout.fillWidth: true
        // Set, so that it follows the layout's direction rather than the
        // title's script: next to the back chip in Arabic too.
        horizontalAlignment: Text.AlignLeft
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: 24
        font.bold: true
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}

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

                Canvas {
                    id: arrow
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.scale(width / 24, height / 24)
                        ctx.fillStyle = AppTheme.texte
                        ctx.path = "M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"
                        ctx.fill()
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.back
                    textFormat: Text.PlainText
                    color: AppTheme.texte
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Text {
        objectName: "title"
        Layout.fillWidth: true
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.texte
        font.pixelSize: 24
        font.bold: true
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}

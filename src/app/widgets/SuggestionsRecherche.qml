pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The suggestion chips under a search box, in the order given; nothing at
// all when there are none. On the TV each chip is a focus stop that OK
// picks; on touch a tap picks.
Item {
    id: root

    property var suggestions: []
    property bool tv: false

    signal pick(string title)

    implicitWidth: row.implicitWidth
    implicitHeight: suggestions.length > 0 ? row.implicitHeight + 20 : 0
    visible: suggestions.length > 0

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        contentWidth: row.implicitWidth
        contentHeight: row.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: false

        Row {
            id: row
            spacing: 10

            Repeater {
                model: root.tv ? root.suggestions : []

                TvFocusable {
                    id: tvChip
                    required property string modelData
                    required property int index
                    objectName: "chip" + index
                    focusScale: 1.05
                    borderRadius: 20
                    onSelect: root.pick(modelData)

                    Chip {
                        title: tvChip.modelData
                    }
                }
            }

            Repeater {
                model: root.tv ? [] : root.suggestions

                Chip {
                    id: touchChip
                    required property string modelData
                    required property int index
                    objectName: "chip" + index
                    title: modelData

                    TapHandler {
                        onTapped: root.pick(touchChip.modelData)
                    }
                }
            }
        }
    }

    component Chip: Rectangle {
        id: chip
        property string title
        radius: height / 2
        color: AppTheme.darkCard
        border.width: 1
        border.color: Qt.alpha(AppTheme.texte, 0.12)
        implicitWidth: content.implicitWidth + 28
        implicitHeight: content.implicitHeight + 16

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6

            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "search"
                color: AppTheme.outline
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                textFormat: Text.PlainText
                color: AppTheme.texte
                font.pixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}

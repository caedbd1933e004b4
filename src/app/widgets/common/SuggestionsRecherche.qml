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

    // The chip slots, made with the first suggestions and kept: the
    // suggestion functions give at most eight titles, a longer list makes
    // room for the rest.
    property int slots: 0
    onSuggestionsChanged: {
        if (suggestions.length > slots)
            slots = Math.max(8, suggestions.length)
    }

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

            // The chips are slots made once and given the titles of each
            // keystroke: a list handed to a Repeater as its model made all of
            // them again on every letter typed. A slot without a title is
            // hidden (and nameless, so that it is found only while shown).
            Repeater {
                model: root.tv ? root.slots : 0

                TvFocusable {
                    id: tvChip
                    required property int index
                    readonly property string title: index < root.suggestions.length ? root.suggestions[index] : ""
                    objectName: visible ? "chip" + index : ""
                    visible: index < root.suggestions.length
                    focusScale: 1.05
                    borderRadius: 20
                    onSelect: root.pick(title)

                    Chip {
                        title: tvChip.title
                    }
                }
            }

            Repeater {
                model: root.tv ? 0 : root.slots

                Chip {
                    id: touchChip
                    required property int index
                    objectName: visible ? "chip" + index : ""
                    visible: index < root.suggestions.length
                    title: index < root.suggestions.length ? root.suggestions[index] : ""

                    TapHandler {
                        onTapped: root.pick(touchChip.title)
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
        border.color: Qt.alpha(AppTheme.bodyText, 0.12)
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
                color: AppTheme.bodyText
                font.pixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}

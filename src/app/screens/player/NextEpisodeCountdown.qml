import QtQuick
import QtQuick.Layouts
import Zuvex

// The card shown when an episode ended and another follows: it counts down
// from 10 and then starts the next episode, unless the user starts it at
// once (Play, focused when the card appears) or cancels. Either button moves
// the focus only between the two of them.
FocusTraversalGroup {
    id: root

    // The next entry's title.
    property string title

    signal play()
    signal cancel()

    width: 360
    implicitHeight: card.implicitHeight

    NextEpisodeCountdownState {
        id: countdown
        onPlay: root.play()
        onCancel: root.cancel()
    }

    component BoutonFin: TvFocusable {
        id: button

        property string label
        property string icon
        property bool primary: false

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        borderRadius: 10

        Rectangle {
            id: buttonFace
            implicitWidth: buttonRow.implicitWidth + 24
            implicitHeight: 42
            radius: 10
            color: button.primary ? AppTheme.accent : AppTheme.withOpacity(AppTheme.bodyText, 0.1)

            // The row takes the width of its icon and label: a width of its
            // own, read back by the label, would make a loop that leaves the
            // label no room at all.
            Row {
                id: buttonRow
                anchors.centerIn: parent
                spacing: 6

                PlayerIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: button.icon
                    size: 20
                    color: AppTheme.bodyText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, buttonFace.width - 16 - 26)
                    text: button.label
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 15
                    font.bold: true
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: column.implicitHeight + 32
        radius: 16
        color: AppTheme.dialogBackground
        border.width: 2
        border.color: AppTheme.accent

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            Text {
                objectName: "remaining"
                Layout.fillWidth: true
                text: L10n.current.nextEpisodeIn(countdown.remaining)
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.accent
                font.pixelSize: 14
                font.bold: true
            }

            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 4
                radius: 2
                color: AppTheme.withOpacity(AppTheme.bodyText, 0.12)

                Rectangle {
                    objectName: "bar"
                    anchors.left: parent.left
                    width: parent.width * countdown.progress
                    height: parent.height
                    radius: 2
                    color: AppTheme.accent
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                BoutonFin {
                    objectName: "nextEpisodePlay"
                    label: L10n.nextEpisodePlay
                    icon: "skip_next"
                    primary: true
                    autofocus: true
                    focus: true
                    onSelect: countdown.lancer()
                }
                BoutonFin {
                    objectName: "nextEpisodeCancel"
                    label: L10n.nextEpisodeCancel
                    icon: "close"
                    onSelect: countdown.cancelCountdown()
                }
            }
        }
    }
}

import QtQuick
import Zuvex

// After a zap, at the top of the picture: the channel's logo, its place in
// the list, its name, the programme on air and the channel that follows.
// It takes no pointer input.
Rectangle {
    id: root

    // The entry that plays and the one after it (the first after the last):
    // PlayerItem values.
    required property var item
    required property var next
    property int position: 1
    property int count: 1
    // Empty: no programme line.
    property string programme

    implicitWidth: Math.min(640, row.implicitWidth + 28)
    implicitHeight: row.implicitHeight + 24
    radius: 16
    color: AppTheme.dialogBackground
    border.width: 2
    border.color: AppTheme.accent

    Row {
        id: row
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 28
        spacing: 14

        Rectangle {
            id: logoBox
            width: 72
            height: 52
            radius: 8
            color: AppTheme.withOpacity(AppTheme.bodyText, 0.06)
            anchors.verticalCenter: parent.verticalCenter

            Image {
                id: logo
                objectName: "logo"
                anchors.fill: parent
                anchors.margins: 4
                source: root.item ? root.item.image : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: status === Image.Ready
            }
            PlayerIcon {
                objectName: "tvIcon"
                anchors.centerIn: parent
                visible: logo.status !== Image.Ready
                name: "tv"
                size: 28
                color: AppTheme.bodySmall
            }
        }

        Column {
            width: row.width - logoBox.width - row.spacing
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter

            Row {
                width: parent.width
                spacing: 8

                Rectangle {
                    id: badge
                    width: badgeText.implicitWidth + 14
                    height: badgeText.implicitHeight + 4
                    radius: 6
                    color: AppTheme.accent
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        id: badgeText
                        objectName: "badge"
                        anchors.centerIn: parent
                        text: root.position + " / " + root.count
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 13
                        font.bold: true
                    }
                }

                Text {
                    objectName: "name"
                    width: parent.width - badge.width - parent.spacing
                    text: root.item ? PlayerControls.nomChaine(root.item.title) : ""
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 18
                    font.bold: true
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Text {
                objectName: "programme"
                width: parent.width
                visible: root.programme.length > 0
                text: root.programme
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Text {
                objectName: "next"
                width: parent.width
                text: L10n.nextChannel + " : " + (root.next ? PlayerControls.nomChaine(root.next.title) : "")
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 13
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}

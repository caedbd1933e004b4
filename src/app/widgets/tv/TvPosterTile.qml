import QtQuick
import Zuvex

// A film or series poster of the TV grids: picture (or the placeholder
// icon), watched bar, title. OK or a click runs `select`.
TvFocusable {
    id: root

    property string imageUrl
    property string title
    property string placeholder: "movie"
    property real progress: 0

    focusScale: 1.1
    borderRadius: 12
    // The rounded clip is a layer of its own, drawn offscreen for every tile:
    // a first screen of tiles cost the renderer several frames' time. Only a
    // picture needs it; without one the card, the placeholder and the bar
    // keep within the rounded corners by themselves.
    clipsContent: image.status === Image.Ready

    Rectangle {
        color: AppTheme.darkCard
        radius: 12
        clip: true

        Item {
            id: picture
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: titleText.top }

            Rectangle {
                objectName: "placeholder"
                anchors.fill: parent
                color: AppTheme.posterPlaceholder
                radius: 12
                visible: image.status !== Image.Ready
                // Rounded at the top only, as the card's corners are.
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: parent.height / 2
                    color: parent.color
                }
                PathIcon {
                    anchors.centerIn: parent
                    width: 40; height: 40
                    name: root.placeholder
                    color: AppTheme.muted
                }
            }

            Image {
                id: image
                objectName: "poster"
                anchors.fill: parent
                source: root.imageUrl
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 320
                asynchronous: true
                cache: true
                opacity: status === Image.Ready ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }

            Rectangle {
                objectName: "progressTrack"
                visible: root.progress > 0
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 5
                color: AppTheme.posterTrack
                Rectangle {
                    objectName: "progressFill"
                    height: parent.height
                    width: parent.width * DetailParts.progressFill(root.progress)
                    color: AppTheme.accent
                }
            }
        }

        Text {
            id: titleText
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
            height: 40
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// One horizontal rail of the touch home page: a header (icon and title)
// over a strip of tiles, each a picture with its title under it and, when
// the item has been watched, a progress bar. A rail without items takes no
// room. Tapping a tile (or OK on it) announces its row.
FocusScope {
    id: root

    property string title
    property string iconName
    property color accent: AppTheme.accent
    property bool portrait: true
    // A list model with the roles title, imageUrl and progress.
    property var model: null

    signal activated(int row)

    readonly property int count: model ? model.count : 0
    readonly property real tileWidth: portrait ? 104 : 156
    readonly property real tileHeight: portrait ? 156 : 156 * 9 / 16
    readonly property alias strip: strip

    visible: count > 0
    implicitHeight: count > 0 ? header.height + 10 + strip.height : 0

    // At the start edge, over the first tile.
    Row {
        id: header
        anchors.left: parent.left
        spacing: 8

        PathIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: root.iconName
            color: root.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 17
            font.bold: true
        }
    }

    ListView {
        id: strip
        objectName: "strip"
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 10 }
        height: root.tileHeight + 44
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        focus: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.model

        delegate: FocusScope {
            id: tile

            required property int index
            required property string title
            required property string imageUrl
            required property real progress

            width: root.tileWidth
            height: strip.height
            objectName: "tile" + index

            Keys.onPressed: (event) => {
                if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                            || event.key === Qt.Key_Enter)) {
                    event.accepted = true
                    root.activated(tile.index)
                }
            }

            Rectangle {
                id: poster
                objectName: "poster"
                width: root.tileWidth
                height: root.tileHeight
                radius: 10
                clip: true
                color: AppTheme.posterPlaceholder
                border.width: tile.activeFocus ? 2 : 0
                border.color: root.accent

                PathIcon {
                    objectName: "placeholder"
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    name: "movie"
                    color: root.accent
                    opacity: 0.5
                    visible: picture.status !== Image.Ready
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: tile.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 320
                    asynchronous: true
                    visible: status === Image.Ready
                }
                Rectangle {
                    objectName: "progressTrack"
                    visible: tile.progress > 0
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 4
                    color: AppTheme.railTrack
                    Rectangle {
                        objectName: "progressFill"
                        height: parent.height
                        width: parent.width * DetailParts.progressFill(tile.progress)
                        color: root.accent
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppTheme.bodyText
                    opacity: tap.pressed ? 0.15 : 0
                    Behavior on opacity { NumberAnimation { duration: 120 } }
                }
            }

            Text {
                objectName: "title"
                anchors { left: parent.left; right: parent.right; top: poster.bottom; topMargin: 6 }
                text: tile.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            MouseArea {
                id: tap
                anchors.fill: parent
                onClicked: {
                    strip.currentIndex = tile.index
                    root.activated(tile.index)
                }
            }
        }
    }
}

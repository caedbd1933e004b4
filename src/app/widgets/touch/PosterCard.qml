import QtQuick
import Zuvex

// The poster card of the search results and touch lists: OK keys (not the
// space bar) and a tap run `tap`; focused or pressed it grows and glows.
FocusScope {
    id: root

    property string title
    property string imageUrl
    property real rating: 0
    property int year: 0
    property bool autofocus: false
    property real progress: 0
    readonly property bool active: activeFocus || mouse.pressed

    signal tap()

    implicitWidth: 160
    implicitHeight: 290
    scale: active ? 1.06 : 1.0
    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    Component.onCompleted: if (autofocus) forceActiveFocus()

    Keys.onPressed: (event) => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.tap()
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.tap()
    }

    Rectangle {
        id: frame
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: texts.top; bottomMargin: 6 }
        radius: 12
        color: AppTheme.posterPanel
        border.width: root.active ? 2 : 0
        border.color: AppTheme.bodyText
        clip: true

        FocusGlow {
            anchors.fill: parent
            z: -1
            color: AppTheme.accent
            radius: 12
            opacity: root.active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }

        Image {
            id: image
            anchors.fill: parent
            source: root.imageUrl
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 320
            asynchronous: true
        }
        LoadingIndicator {
            anchors.centerIn: parent
            width: 24; height: 24
            visible: image.status === Image.Loading
        }
        PathIcon {
            objectName: "placeholder"
            anchors.centerIn: parent
            width: 40; height: 40
            name: "movie"
            color: AppTheme.muted
            visible: image.status === Image.Error || image.status === Image.Null
        }
        Rectangle {
            visible: root.progress > 0
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 4
            color: AppTheme.posterTrack
            Rectangle {
                height: parent.height
                width: parent.width * DetailParts.progressFill(root.progress)
                color: AppTheme.accent
            }
        }
        Rectangle {
            objectName: "ratingBadge"
            visible: root.rating > 0
            anchors { right: parent.right; top: parent.top; margins: 6 }
            radius: 8
            color: AppTheme.shade
            width: ratingRow.implicitWidth + 10
            height: ratingRow.implicitHeight + 4
            Row {
                id: ratingRow
                anchors.centerIn: parent
                spacing: 2
                PathIcon { width: 14; height: 14; name: "star"; color: AppTheme.kindFavorites }
                Text {
                    text: root.rating.toFixed(1)
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 12
                }
            }
        }
    }

    Column {
        id: texts
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        Text {
            width: parent.width
            text: root.title
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.bold: root.active
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            visible: root.year > 0
            width: parent.width
            text: String(root.year)
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.muted
            font.pixelSize: 12
        }
    }
}

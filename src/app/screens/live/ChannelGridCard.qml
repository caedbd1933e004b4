import QtQuick
import Zuvex

// One channel of the touch channel grid: logo, cleaned name, the programme
// on air and a favourite star. OK keys and a tap run `tap`; the star runs
// `fav` only. Focused or pressed, it grows and glows blue.
FocusScope {
    id: root

    property string name
    property string logoUrl
    property bool isFav: false
    property bool autofocus: false
    property string nowPlaying
    readonly property bool highlighted: activeFocus || cardMouse.pressed

    signal tap()
    signal fav()

    implicitWidth: 160
    implicitHeight: 190
    scale: highlighted ? 1.06 : 1.0
    Behavior on scale { NumberAnimation { duration: 150 } }
    Component.onCompleted: if (autofocus) forceActiveFocus()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.tap()
        }
    }

    FocusGlow {
        anchors.fill: parent
        z: -1
        color: AppTheme.kindLive
        radius: 12
        blur: 16
        spread: 1
        strength: 0.55
        opacity: root.highlighted ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: AppTheme.darkCard
        border.width: 2.5
        border.color: root.highlighted ? AppTheme.bodyText : "transparent"
        Behavior on border.color { ColorAnimation { duration: 150 } }
    }

    // Clicks reach this area also below a drag source, which lets its own
    // composed events through.
    MouseArea {
        id: cardMouse
        objectName: "cardMouse"
        anchors.fill: parent
        onClicked: root.tap()
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        Rectangle {
            id: logoArea
            width: parent.width
            height: parent.height - nameLabel.height - (programme.visible ? programme.height : 0) - parent.spacing * 2
            radius: 8
            color: AppTheme.shade

            Image {
                id: logo
                anchors.fill: parent
                anchors.margins: 8
                source: root.logoUrl
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 200
                asynchronous: true
                visible: status === Image.Ready
            }
            LoadingIndicator {
                anchors.centerIn: parent
                width: 18
                height: 18
                color: AppTheme.kindLive
                visible: logo.status === Image.Loading
            }
            PathIcon {
                objectName: "liveIcon"
                anchors.centerIn: parent
                width: 32
                height: 32
                name: "live_tv"
                color: AppTheme.kindLive
                visible: root.logoUrl === "" || logo.status === Image.Error || logo.status === Image.Null
            }

            Rectangle {
                objectName: "star"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                width: 28
                height: 28
                radius: 14
                color: AppTheme.shade

                PathIcon {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: root.isFav ? "star" : "star_border"
                    color: root.isFav ? AppTheme.kindFavorites : AppTheme.bodyText
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.fav()
                }
            }
        }

        Text {
            id: nameLabel
            width: parent.width
            text: root.name
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: programme
            objectName: "nowPlaying"
            width: parent.width
            visible: root.nowPlaying !== ""
            text: root.nowPlaying
            textFormat: Text.PlainText
            color: AppTheme.muted
            font.pixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}

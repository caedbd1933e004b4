import QtQuick
import Zuvex

// Over the picture while a stream starts or buffers: the channel's logo (or
// a TV set), its name, the programme on air and a spinner, on a darkened
// picture. It takes no pointer input.
Rectangle {
    id: root

    property string name
    // Live entries only; empty: the TV-set icon.
    property string logo
    // Empty: no programme line.
    property string programme

    color: AppTheme.withOpacity(AppTheme.shade, 0.55)

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 14

        Rectangle {
            objectName: "logoBox"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.logo.length > 0
            width: 160
            height: 110
            radius: 14
            color: AppTheme.withOpacity(AppTheme.bodyText, 0.06)

            Image {
                id: logoImage
                objectName: "logo"
                anchors.fill: parent
                anchors.margins: 10
                source: root.logo
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: status === Image.Ready
            }
            PlayerIcon {
                objectName: "logoFallback"
                anchors.centerIn: parent
                visible: logoImage.status === Image.Error
                name: "tv"
                size: 44
                color: AppTheme.bodySmall
            }
        }

        PlayerIcon {
            objectName: "tvIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.logo.length === 0
            name: "tv"
            size: 64
            color: AppTheme.bodySmall
        }

        Text {
            objectName: "name"
            width: parent.width
            text: root.name
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 26
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Text {
            objectName: "programme"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 620)
            visible: root.programme.length > 0
            text: root.programme
            textFormat: Text.PlainText
            color: AppTheme.bodySmall
            font.pixelSize: 17
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        LoadingIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            color: AppTheme.accent
        }
    }
}

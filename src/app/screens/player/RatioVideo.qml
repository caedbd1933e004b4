import QtQuick
import Zuvex

// The player's picture in the user's fit, on black, with the subtitle text
// drawn here rather than by the engine.
Rectangle {
    id: root

    required property VideoController controller
    readonly property MpvPlayer player: controller ? controller.player : null
    // Rounds the picture's corners: they show what lies beneath.
    property real cornerRadius: 0

    color: AppTheme.videoBackground
    radius: cornerRadius

    MpvVideoItem {
        anchors.fill: parent
        controller: root.controller
        cornerRadius: root.cornerRadius
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24

        Text {
            id: subtitle

            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            visible: text.length > 0
            text: root.player ? root.player.subtitleText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.bodyText
            font.pixelSize: 32
            font.weight: Font.Normal
            font.letterSpacing: 0
            font.wordSpacing: 0
            lineHeight: 1.4

            Rectangle {
                anchors.fill: parent
                z: -1
                color: AppTheme.textBackdrop
            }
        }
    }
}

import QtQuick
import Zuvex

// "ZUVEX" over "IPTV" and a line under them, centred.
Column {
    id: root

    property string line
    property int size: 34

    spacing: 4

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ZUVEX"
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: root.size
        font.bold: true
        font.letterSpacing: root.size * 0.25
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "IPTV"
        textFormat: Text.PlainText
        color: AppTheme.accent
        font.pixelSize: root.size * 0.5
        font.bold: true
        font.letterSpacing: root.size * 0.12
    }
    Text {
        objectName: "brandLine"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 6
        text: root.line
        textFormat: Text.PlainText
        color: AppTheme.bodySmall
        font.pixelSize: 14
    }
}

import QtQuick
import Zuvex

// The touch interface's home page. Until its rails are built it only names
// itself.
FocusScope {
    id: root

    required property QtObject localeProvider

    AppBackground {
        anchors.fill: parent

        Text {
            text: "LandingScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

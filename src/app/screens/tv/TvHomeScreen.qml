import QtQuick
import Zuvex

// The TV shell. Until its tabs are built it only names itself.
FocusScope {
    id: root

    required property QtObject localeProvider

    AppBackground {
        anchors.fill: parent

        Text {
            text: "TvHomeScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

import QtQuick
import Zuvex

// The favourites page. Until it is built it only names itself.
FocusScope {
    Rectangle {
        anchors.fill: parent
        color: AppTheme.fond

        Text {
            anchors.fill: parent
            text: "FavoritesScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

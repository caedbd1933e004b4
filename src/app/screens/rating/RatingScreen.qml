import QtQuick
import Zuvex

// The page that asks the user to rate and share the application. Until it
// is built it only names itself.
FocusScope {
    Rectangle {
        anchors.fill: parent
        color: AppTheme.fond

        Text {
            anchors.fill: parent
            text: "RatingScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

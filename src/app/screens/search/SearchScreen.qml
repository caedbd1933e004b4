import QtQuick
import Zuvex

// The search page with its tabs live (0), films (1) and series (2). Until it
// is built it only names itself.
FocusScope {
    id: root

    property int firstTab: 0

    Rectangle {
        anchors.fill: parent
        color: AppTheme.fond

        Text {
            anchors.fill: parent
            text: "SearchScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

import QtQuick
import Zuvex

// The manual playlist form. Until it is built it only names itself.
FocusScope {
    id: root

    required property QtObject localeProvider
    // Fill the form from the current login.
    property bool prefill: false

    Rectangle {
        anchors.fill: parent
        color: AppTheme.fond

        Text {
            anchors.fill: parent
            text: "CredentialsScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

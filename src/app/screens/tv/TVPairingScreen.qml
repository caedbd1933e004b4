import QtQuick
import Zuvex

// The TV pairing view. Until pairing by code is built it only names itself.
// A back action on it asks whether to leave the application.
ConfirmationSortie {
    id: root

    // Handed on to the TV home once paired.
    required property QtObject localeProvider

    AppBackgroundScaffold {
        Text {
            text: "TVPairingScreen"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

import QtQuick
import Zuvex

// The settings tab of the touch home: the interface language, and the
// playlist, changed on the credentials screen with the stored login
// filled in.
FocusScope {
    id: root

    required property QtObject localeProvider

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
        spacing: 16

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: L10n.settings
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 24
            font.bold: true
        }

        Rectangle {
            width: parent.width
            height: 64
            radius: 14
            color: AppTheme.cardBackground

            TvIcon {
                id: languageIcon
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                width: 24
                height: 24
                name: "language"
                color: AppTheme.accent
            }
            Text {
                anchors { left: languageIcon.right; leftMargin: 14; verticalCenter: parent.verticalCenter }
                text: L10n.tvLanguage
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
            }
            LanguageSelector {
                objectName: "languageSelector"
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                localeProvider: root.localeProvider
            }
        }

        TouchActionButton {
            objectName: "playlistButton"
            width: parent.width
            text: L10n.configurePlaylist
            iconName: "live_tv"
            radius: 14
            fill: AppTheme.cardBackground
            ink: AppTheme.bodyText
            onClicked: root.Navigator.navigator.pushSlide("qrc:/Zuvex/screens/credentials/CredentialsScreen.qml",
                                                            { localeProvider: root.localeProvider, prefill: true })
        }
    }
}

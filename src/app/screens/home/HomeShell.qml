import QtQuick
import Zuvex

// The touch interface's tabbed shell (0 home page, 1 live categories,
// 2 film categories, 3 series categories, 4 settings). Until its tabs are
// built it names itself and keeps the tab shown. The application counts as
// ready from its first frame until it goes.
FocusScope {
    id: root

    required property QtObject localeProvider
    property int firstTab: 0
    property int currentTab: 0

    // A notification's request for a tab, once acted on, is emptied.
    function suivreDemande() {
        const onglet = NotificationRouter.prendreOngletDemande()
        if (onglet !== undefined)
            root.currentTab = onglet
    }

    Component.onCompleted: {
        currentTab = firstTab
        suivreDemande()
        premiereFrame.enabled = true
    }
    Component.onDestruction: NotificationRouter.applicationIndisponible()

    Connections {
        target: NotificationRouter
        function onPendingNotificationTabChanged() {
            root.suivreDemande()
        }
    }

    Connections {
        id: premiereFrame
        target: root.Window.window
        enabled: false
        function onFrameSwapped() {
            premiereFrame.enabled = false
            NotificationRouter.applicationPrete()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.fond

        Text {
            anchors.fill: parent
            text: "HomeShell"
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

import QtQuick
import Zuvex

// The TV router: a spinner while the stored login is looked up, then the
// pairing view or the TV home. Every build looks again, and so does every
// change of language, each time with a fresh view.
FocusScope {
    id: root

    required property QtObject localeProvider
    readonly property alias routerState: routerState
    // Back actions go to the view shown.
    readonly property Item popGuard: currentView.item
    // The section the next TV home opens on: a home rebuilt for a new
    // language opens on the settings, where the language was chosen.
    property int startTab: 0

    TVRouterState {
        id: routerState
    }

    Component.onCompleted: routerState.charger()

    Connections {
        target: root.localeProvider
        function onLocaleChanged() {
            if (routerState.stage === TVRouterState.Home)
                root.startTab = TvHomeScreenState.SettingsTab
            routerState.charger()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
        visible: routerState.stage === TVRouterState.Loading

        LoadingIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            color: AppTheme.accent
        }
    }

    Loader {
        id: currentView
        anchors.fill: parent
        focus: true
        active: routerState.stage !== TVRouterState.Loading
        // No view while loading: had the loading state chosen one, the
        // loader could build it for a moment when the state moves on, and
        // that view would take the section the next home opens on.
        sourceComponent: routerState.stage === TVRouterState.Home ? accueil
                       : routerState.stage === TVRouterState.Pairing ? pairing : null
        onLoaded: {
            Startup.firstScreenShown(item, routerState.screenName)
            root.startTab = 0
        }
    }

    Component {
        id: pairing
        TVPairingScreen {
            localeProvider: root.localeProvider
        }
    }

    Component {
        id: accueil
        TvHomeScreen {
            localeProvider: root.localeProvider
            initialTab: root.startTab
            // Only a change of language opens the home on the settings.
            startOnLanguage: root.startTab === TvHomeScreenState.SettingsTab
        }
    }
}

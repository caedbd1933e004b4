import QtQuick
import Zuvex

// The start-up gate: the splash until the boot steps have ended and the
// minimum splash time has passed, then the first real view.
FocusScope {
    id: root

    required property QtObject localeProvider
    // Back actions go to the view shown.
    readonly property Item popGuard: currentView.item

    AuthRouterState {
        id: routerState
    }

    Connections {
        target: root.localeProvider
        function onLocaleChanged() {
            routerState.rebuild()
        }
    }

    Loader {
        id: currentView
        anchors.fill: parent
        focus: true
        sourceComponent: routerState.route === AuthRouterState.Splash ? splash
                       : routerState.route === AuthRouterState.TvRouter ? tvRouter : touchHome
        onLoaded: {
            if (routerState.route !== AuthRouterState.Landing)
                return
            Startup.firstScreenShown(item, "LandingScreen")
            const route = DeviceType.takeTestRoute()
            if (route !== "")
                root.Navigator.navigator.pushNamed(route)
        }
    }

    Component {
        id: splash
        EcranLancement {}
    }

    Component {
        id: tvRouter
        TVRouter {
            localeProvider: root.localeProvider
        }
    }

    Component {
        id: touchHome
        LandingScreen {
            localeProvider: root.localeProvider
        }
    }
}

import QtQuick
import Zuvex

// The start-up gate: the splash until the boot steps have ended and the
// minimum splash time has passed, then the first real view.
FocusScope {
    id: root

    required property QtObject localeProvider
    // Back actions go to the view shown.
    readonly property Item popGuard: vue.item

    AuthRouterState {
        id: etat
    }

    Connections {
        target: root.localeProvider
        function onLocaleChanged() {
            etat.reconstruire()
        }
    }

    Loader {
        id: vue
        anchors.fill: parent
        focus: true
        sourceComponent: etat.vue === AuthRouterState.Lancement ? lancement
                       : etat.vue === AuthRouterState.TvRouter ? tvRouter : touchHome
        onLoaded: {
            if (etat.vue !== AuthRouterState.Landing)
                return
            Startup.firstScreenShown(item, "LandingScreen")
            const route = DeviceType.takeTestRoute()
            if (route !== "")
                root.Navigator.navigator.pushNamed(route)
        }
    }

    Component {
        id: lancement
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

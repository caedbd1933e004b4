import QtQuick
import QtQuick.Controls
import Zuvex

// The interface root: the theme, the window shortcuts around everything,
// the focus policy around the root navigator, whose first page is the
// start-up gate, and the update offer. It follows the locale holder: the
// layout follows the application's direction (mirrored for Arabic), every
// control below takes the holder's locale, and the gate chooses its view
// again on every change of language.
Pane {
    id: app

    // The process's locale holder; the root neither creates nor disposes it.
    required property QtObject localeProvider
    // What the window shortcuts act on: the desktop window, or a stand-in in tests.
    property alias desktopWindow: shortcuts.desktopWindow
    readonly property Navigator navigator: stack.navigator
    readonly property string title: "ZUVEX IPTV"

    focus: true
    padding: 0
    locale: Qt.locale(localeProvider.code)

    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // Dialogs live on the window's overlay, outside this item: the window's
    // content item carries the direction to them too.
    Binding {
        target: app.Window.contentItem ? app.Window.contentItem.LayoutMirroring : null
        property: "enabled"
        value: app.LayoutMirroring.enabled
    }
    Binding {
        target: app.Window.contentItem ? app.Window.contentItem.LayoutMirroring : null
        property: "childrenInherit"
        value: true
    }

    palette.window: AppTheme.background
    palette.windowText: AppTheme.bodyText
    palette.base: AppTheme.fieldBackground
    palette.alternateBase: AppTheme.surface
    palette.text: AppTheme.bodyText
    palette.button: AppTheme.buttonBackground
    palette.buttonText: AppTheme.buttonLabel
    palette.highlight: AppTheme.accent
    palette.highlightedText: AppTheme.onAccent
    palette.brightText: AppTheme.bodyText

    // The window's own ground, which it clears to before every frame, is the
    // theme's: a rectangle of that colour under the pages would cost a
    // software rasteriser a pass over the whole window each frame, mostly
    // under pages that draw their own ground.
    background: null
    Binding {
        target: app.Window.window
        property: "color"
        value: AppTheme.background
    }

    RaccourcisFenetre {
        id: shortcuts
        anchors.fill: parent
        focus: true
        navigator: stack.navigator

        FocusScope {
            FocusTraversalGroup {
                anchors.fill: parent

                NavigatorStack {
                    id: stack
                    objectName: "rootNavigator"
                    anchors.fill: parent
                    focus: true
                    navigator: Startup.navigatorKey
                    initialItem: firstView
                }
            }
        }
    }

    Component {
        id: firstView
        AuthRouter {
            localeProvider: app.localeProvider
        }
    }

    UpdateDialog {
        id: updateDialog
        objectName: "updateDialog"
    }

    Connections {
        target: WindowsUpdateService
        function onUpdateOffered(version, link) {
            updateDialog.offer(version, link)
        }
    }
}

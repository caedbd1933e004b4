import QtQuick
import QtQuick.Controls
import Zuvex

// A section's own page stack: its first page shows the section's content
// (rebuilt when the section's key changes), pages that the section opens go
// on top of it, inside the section. Arrow keys stop at the edges of its
// pages, except on the welcome section's own page: Back there asks to leave
// the application, so the arrows are the remote's only way from its cards
// to the sidebar.
FocusTraversalGroup {
    id: root

    required property TvHomeScreenState screenState
    required property int tab
    required property var section
    required property QtObject localeProvider
    readonly property Navigator navigator: nav
    readonly property alias stack: stack

    stopAtEdges: tab !== 0 || stack.depth > 1

    // On the welcome section's own page, an arrow toward the sidebar (or
    // up) that no stop of the page took lands on the section's own entry,
    // "Accueil", whatever entry stands level with the card it leaves: one
    // more OK there opens nothing else. The page's other edges hold.
    Keys.priority: Keys.AfterItem
    Keys.onPressed: (event) => {
        if (root.stopAtEdges || (event.modifiers & ~Qt.KeypadModifier))
            return
        const towardsSidebar = root.LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left
        const away = root.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right
        if (event.key === towardsSidebar || event.key === Qt.Key_Up) {
            root.screenState.menuFocusRequested()
            event.accepted = true
        } else if (event.key === away || event.key === Qt.Key_Down) {
            event.accepted = true
        }
    }

    Navigator {
        id: nav
        view: stack
    }

    Component.onCompleted: screenState.setSectionNavigator(tab, nav)

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        initialItem: firstPage

        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        pushExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300 }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
        }
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.InCubic }
            NumberAnimation { property: "scale"; from: 1; to: 0.92; duration: 300; easing.type: Easing.InCubic }
        }
        replaceEnter: pushEnter
        replaceExit: pushExit
    }

    Component {
        id: firstPage

        FocusScope {
            // Back actions on the first page go to the section's own guard.
            readonly property Item popGuard: contenu.item

            TvSectionContent {
                id: contenu
                anchors.fill: parent
                screenState: root.screenState
                tab: root.tab
                section: root.section
                localeProvider: root.localeProvider
            }
        }
    }
}

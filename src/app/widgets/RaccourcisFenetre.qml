import QtQuick
import Zuvex

// Wraps the whole interface with the window's shortcuts, which act on keys
// that no view below has used: F11 toggles full screen, Escape leaves it
// (repeats count too). The window change starts and is not waited for.
FocusScope {
    id: root

    default property Item child
    // What the shortcuts act on: the desktop window, or a stand-in in tests.
    property QtObject fenetre: DesktopWindow

    onChildChanged: {
        if (child) {
            child.parent = root
            child.anchors.fill = root
            child.focus = true
        }
    }

    Keys.onPressed: (event) => {
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_F11) {
            event.accepted = true
            root.fenetre.basculerPleinEcran()
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
            root.fenetre.quitterPleinEcran()
        }
    }
}

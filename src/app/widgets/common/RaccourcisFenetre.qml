import QtQuick
import Zuvex

// Wraps the whole interface with the window's shortcuts, which act on keys
// that no view below has used: F11 toggles full screen, Escape leaves it
// (repeats count too). The window change starts and is not waited for.
// The Back request that no view used (a remote's Back; the mouse's back
// button and Backspace outside a text field arrive as that key) asks the
// navigator to pop: the top page's own guard decides what Back does there.
FocusScope {
    id: root

    default property Item child
    // What the shortcuts act on: the desktop window, or a stand-in in tests.
    property QtObject desktopWindow: DesktopWindow
    // The root navigator, which Back asks to pop.
    property Navigator navigator: null

    onChildChanged: {
        if (child) {
            child.parent = root
            child.anchors.fill = root
            child.focus = true
        }
    }

    PlatformBack {}

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back) {
            event.accepted = true
            // A held Back leaves one page, not one per repeat.
            if (!event.isAutoRepeat && root.navigator)
                root.navigator.maybePop()
            return
        }
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_F11) {
            event.accepted = true
            root.desktopWindow.basculerPleinEcran()
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
            root.desktopWindow.quitterPleinEcran()
        }
    }
}

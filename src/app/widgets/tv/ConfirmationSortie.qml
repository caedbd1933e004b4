import QtQuick
import QtQuick.Controls
import Zuvex

// A back guard for a page (its one child, built with AppBackgroundScaffold):
// the first page of its stack cannot be popped, and a back action that
// meets that refusal asks whether to leave the application instead.
//
// The navigator reads `canPop` before popping and, when it is false, calls
// `popInvoked(false)`; a page outside any stack may always be popped.
FocusScope {
    id: root

    default property Item child

    readonly property bool canPop: !StackView.view || StackView.index > 0

    function popInvoked(didPop) {
        if (!didPop)
            AppExit.confirmerSortie(root)
    }

    onChildChanged: {
        if (child) {
            child.parent = root
            child.anchors.fill = root
            child.focus = true
        }
    }
}

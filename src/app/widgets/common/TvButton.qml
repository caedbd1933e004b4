import QtQuick
import Zuvex

// A focus glow around a standard button. The button (the one child) takes
// the focus for the whole and handles its keys and pointer itself; its
// owner reaches the focus through `focusNode`.
FocusScope {
    id: root

    default property Item child
    property real borderRadius: 0
    property real focusScale: 1.04
    // Take the focus once the first frame has been drawn.
    property bool autofocus: false
    property color glowColor: AppTheme.accent

    readonly property FocusNode focusNode: node
    readonly property bool focused: node.hasFocus

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (child) {
            child.parent = root
            child.anchors.fill = root
            child.focus = true
        }
    }

    FocusNode {
        id: node
        item: root
    }

    scale: focused ? focusScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    FocusGlow {
        anchors.fill: parent
        z: -1
        color: root.glowColor
        radius: root.borderRadius
        blur: AppTheme.buttonGlowReach - spread
        spread: 2
        strength: 0.65
        opacity: root.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    Component.onCompleted: afterFirstFrame.enabled = root.autofocus

    Connections {
        id: afterFirstFrame
        target: root.Window.window
        enabled: false
        function onFrameSwapped() {
            afterFirstFrame.enabled = false
            if (root.visible)
                node.requestFocus()
        }
    }
}

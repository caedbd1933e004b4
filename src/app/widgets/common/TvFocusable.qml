import QtQuick
import Zuvex

// A remote-control focus stop around one piece of content: OK, a click or a
// tap selects; a long OK, a long press or a right click runs the long-press
// action when there is one (`onLongPress`). Hovering takes the focus.
// Focused, it grows to `focusScale` with a gold frame and glow.
TvFocusableState {
    id: root

    // The content; it fills the element, whose size defaults to the content's.
    default property Item child
    property real focusScale: 1.0
    property real borderRadius: 0
    // Off where the content keeps clear of the corners: the rounded clip is
    // a layer of its own for every stop.
    property bool clipsContent: true
    // The corners the focus frame rounds: "both" sides, or only those of
    // the "start" or of the "end" side (two stops side by side in one box),
    // which follow the layout direction.
    property string roundedSide: "both"
    readonly property bool squareLeft: roundedSide !== "both"
                                       && (roundedSide === "end") !== LayoutMirroring.enabled
    readonly property bool squareRight: roundedSide !== "both"
                                        && (roundedSide === "start") !== LayoutMirroring.enabled

    readonly property color gold: AppTheme.gold

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (child) {
            child.parent = clipper
            child.anchors.fill = clipper
        }
    }

    scale: focused ? focusScale : 1.0
    Behavior on scale { NumberAnimation { duration: 150 } }

    // The glow is built only while it shows: a grid of focus stops pays for
    // one glow rather than one per stop. It lies around the stop, never
    // under it: a stop whose content lets what is beneath show through (a
    // label on the sidebar, a channel's row) would read grey on gold.
    Loader {
        anchors.fill: parent
        z: -1
        active: root.focused || opacity > 0
        opacity: root.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        sourceComponent: FocusGlow {
            color: root.gold
            radius: root.borderRadius
            blur: AppTheme.focusGlowBlur
            spread: AppTheme.focusGlowSpread
            strength: 0.55
            hollow: true
        }
    }

    RoundedClip {
        id: clipper
        anchors.fill: parent
        radius: root.borderRadius
        clips: root.clipsContent
        scaleHint: root.focusScale
    }

    // Qt 6.4 rounds all four corners of a rectangle or none: a square side
    // is the rounded frame carried past the edge and cut there.
    Item {
        objectName: "focusFrame"
        anchors.fill: parent
        clip: root.squareLeft || root.squareRight

        Rectangle {
            readonly property real overhang: root.borderRadius + 4
            x: root.squareLeft ? -overhang : 0
            width: parent.width + (root.squareLeft ? overhang : 0) + (root.squareRight ? overhang : 0)
            height: parent.height
            color: "transparent"
            radius: root.borderRadius
            border.color: root.focused ? root.gold : "transparent"
            border.width: root.focused ? 3 : 0
            Behavior on border.width { NumberAnimation { duration: 150 } }
            Behavior on border.color { ColorAnimation { duration: 150 } }
        }
        Rectangle {
            visible: root.focused && (root.squareLeft || root.squareRight)
            x: root.squareLeft ? 0 : parent.width - width
            width: 3
            height: parent.height
            color: root.gold
        }
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        // Without a long-press action a long hold is still a tap.
        longPressThreshold: root.hasLongPress ? Qt.styleHints.mousePressAndHoldInterval / 1000 : 3600
        onTapped: root.select()
        onLongPressed: if (root.hasLongPress) root.longPress()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: if (root.hasLongPress) root.longPress()
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        // The mouse moving over it takes the focus, not the stop coming
        // under a still pointer (that hover is only taken up once the pointer
        // moves), nor the stop moving under it (growing, scrolling).
        property point lastScenePosition: Qt.point(-1, -1)
        onHoveredChanged: takeFocus()
        onPointChanged: takeFocus()
        function takeFocus() {
            const at = point.scenePosition
            const moved = at.x !== lastScenePosition.x || at.y !== lastScenePosition.y
            lastScenePosition = at
            if (hovered && moved && !root.activeFocus && PointerMotion.justMoved())
                root.forceActiveFocus(Qt.MouseFocusReason)
        }
    }
}

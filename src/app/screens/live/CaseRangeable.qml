import QtQuick
import Zuvex

// One cell of the favourites grid while arranging. After a 500 ms press the
// pointer carries `feedback` (the cell's card, a little larger) and the cell
// fades; released over another cell, that cell emits `dropped` with the
// carried stream id. A cell refuses its own id. Short taps and the star
// still reach the card underneath.
Item {
    id: root

    property double streamId
    // The card shown in the cell.
    default property Item child
    // The card drawn under the pointer while dragging.
    property Component feedback
    readonly property bool dragging: area.held
    readonly property bool acceptsHover: dropArea.containsDrag && dropArea.drag.source !== null
                                         && dropArea.drag.source !== root

    signal dropped(double draggedId)

    z: area.held ? 10 : 0

    onChildChanged: {
        if (child) {
            child.parent = holder
            child.anchors.fill = holder
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        opacity: area.held ? 0.25 : 1
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: ["zuvex/stream-id"]
        onDropped: (drop) => {
            if (!root.acceptsHover)
                return
            drop.acceptProposedAction()
            root.dropped(drop.source.streamId)
        }
    }

    Rectangle {
        objectName: "dropFrame"
        anchors.fill: parent
        anchors.margins: -3
        radius: 14
        color: "transparent"
        border.width: 2.5
        border.color: root.acceptsHover ? AppTheme.kindFavorites : "transparent"
        Behavior on border.color { ColorAnimation { duration: 120 } }
    }

    MouseArea {
        id: area
        objectName: "dragSource"

        property bool held: false
        property point grab

        anchors.fill: parent
        pressAndHoldInterval: 500
        propagateComposedEvents: true
        preventStealing: held

        onPressAndHold: (mouse) => {
            grab = Qt.point(mouse.x, mouse.y)
            held = true
        }
        // The carried card stays under the point where it was grabbed.
        onPositionChanged: (mouse) => {
            if (!held)
                return
            carried.x = mouse.x - grab.x
            carried.y = mouse.y - grab.y
        }
        onReleased: {
            if (!held)
                return
            carried.Drag.drop()
            held = false
        }
        onCanceled: held = false
        // Short taps go on to the card (play) or its star.
        onClicked: (mouse) => mouse.accepted = false
    }

    Loader {
        id: carried
        objectName: "feedback"
        width: root.width
        height: root.height
        active: area.held
        sourceComponent: root.feedback
        scale: 1.08
        Drag.active: area.held
        Drag.source: root
        Drag.keys: ["zuvex/stream-id"]
        Drag.hotSpot.x: area.grab.x
        Drag.hotSpot.y: area.grab.y
        onActiveChanged: if (!active) { x = 0; y = 0 }
    }
}

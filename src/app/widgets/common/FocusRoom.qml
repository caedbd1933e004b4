import QtQuick

// The clip of a grid whose focused cell grows past the grid's edges (a
// focus scale above 1). It fills its parent and clips `room` px beyond it on
// every side; the grid inside fills the parent's area (`anchors.margins:
// room`) and does not clip itself, so a grown cell on the grid's edge is
// drawn whole and rows scrolled out of the grid stop just beyond it.
// A clip rather than the grid's own margins: the grid's cells and their
// margins then mirror alike in both reading directions.
Item {
    // The largest side of a cell's focus stop, and the scale it takes
    // focused: the room is half of its growth, rounded up, and a pixel.
    property real stopSize
    property real focusScale: 1
    readonly property real room: Math.ceil(stopSize * (focusScale - 1) / 2) + 1

    anchors.fill: parent
    anchors.margins: -room
    clip: true
}

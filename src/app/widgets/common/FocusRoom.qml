import QtQuick
import Zuvex

// The clip of a grid whose focused cell grows past the grid's edges (a
// focus scale above 1) and glows around its frame. It fills its parent and
// clips `room` px beyond it on every side; the grid inside fills the
// parent's area (`anchors.margins: room`) and does not clip itself, so a
// grown cell on the grid's edge is drawn whole, glow and all, and rows
// scrolled out of the grid stop that far beyond it. The parent's layout
// keeps that band clear of its neighbours.
// A clip rather than the grid's own margins: the grid's cells and their
// margins then mirror alike in both reading directions.
Item {
    // The largest side of a cell's focus stop, and the scale it takes
    // focused: the room is half of its growth, rounded up, and a pixel.
    property real stopSize
    property real focusScale: 1
    // How far the focused stop's glow reaches past its frame (its blur and
    // spread), grown with it: the gold glow of the focus kit's stops.
    property real glow: AppTheme.focusGlowBlur + AppTheme.focusGlowSpread
    readonly property real glowRoom: Math.ceil(glow * focusScale)
    readonly property real room: Math.ceil(stopSize * (focusScale - 1) / 2) + 1 + glowRoom

    anchors.fill: parent
    anchors.margins: -room
    clip: true
}

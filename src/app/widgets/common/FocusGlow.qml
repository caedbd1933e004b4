import QtQuick

// A soft glow around a rounded rectangle of the parent's size, drawn as
// rings of the colour that fade outwards (no effect module in this Qt).
Item {
    id: glow

    property color color
    property real radius: 0
    property real blur: 18
    property real spread: 1
    // Strength at the shape's edge.
    property real strength: 0.55
    // For a shape whose opaque face hides what lies beneath it: the rings
    // leave the shape itself out, so a grid of glowing cards does not blend
    // six layers of colour under every card on each frame.
    property bool hollow: false

    readonly property int rings: 6

    visible: opacity > 0

    Repeater {
        model: glow.rings

        Rectangle {
            required property int index
            readonly property real grow: glow.spread + glow.blur * (index + 1) / glow.rings

            x: -grow
            y: -grow
            width: glow.width + 2 * grow
            height: glow.height + 2 * grow
            radius: glow.radius + grow
            color: glow.hollow ? "transparent" : glow.color
            border.width: glow.hollow ? grow : 0
            border.color: glow.color
            // A faint glow's rings differ by a few hundredths of opacity:
            // their edges need no smoothing, which is dear in a software
            // rasteriser.
            antialiasing: glow.strength > 0.3
            // Layered, the rings add up to `strength` at the edge.
            opacity: 1 - Math.pow(1 - glow.strength, 1 / glow.rings)
        }
    }
}

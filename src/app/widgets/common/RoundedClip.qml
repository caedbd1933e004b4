import QtQuick

// Clips what it holds to rounded corners. The software renderer has no
// shaders: there the clip is a plain rectangle.
Item {
    id: clipper

    property real radius: 0
    // The layer is drawn this much larger, so a scaled-up parent stays sharp.
    property real scaleHint: 1
    // Off for content that keeps clear of the edges and corners: nothing is
    // clipped, and no layer is made.
    property bool clips: true

    readonly property bool rounded: clips && radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    clip: clips && !rounded
    layer.enabled: rounded
    layer.smooth: true
    layer.textureSize: Qt.size(Math.ceil(width * scaleHint * Screen.devicePixelRatio),
                               Math.ceil(height * scaleHint * Screen.devicePixelRatio))
    layer.effect: ShaderEffect {
        readonly property size itemSize: Qt.size(clipper.width, clipper.height)
        readonly property real radius: clipper.radius
        fragmentShader: Qt.resolvedUrl("../../assets/shaders/rounded_clip.frag.qsb")
    }
}

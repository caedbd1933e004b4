import QtQuick

// Clips what it holds to rounded corners. The software renderer has no
// shaders: there the clip is a plain rectangle.
Item {
    id: clipper

    property real radius: 0
    // The layer is drawn this much larger, so a scaled-up parent stays sharp.
    property real scaleHint: 1

    readonly property bool rounded: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    clip: !rounded
    layer.enabled: rounded
    layer.smooth: true
    layer.textureSize: Qt.size(Math.ceil(width * scaleHint * Screen.devicePixelRatio),
                               Math.ceil(height * scaleHint * Screen.devicePixelRatio))
    layer.effect: ShaderEffect {
        readonly property size itemSize: Qt.size(clipper.width, clipper.height)
        readonly property real radius: clipper.radius
        fragmentShader: Qt.resolvedUrl("../assets/shaders/rounded_clip.frag.qsb")
    }
}

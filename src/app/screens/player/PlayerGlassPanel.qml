import QtQuick
import Zuvex

// The translucent rounded panel that carries the player's bars: a dark blue
// gradient with a faint white rim and a faint blue glow around `child`.
// With `blur`, the panel is more transparent and what `backdrop` shows
// behind it is blurred (where the renderer has shaders).
Item {
    id: root

    default property Item child
    property real radius: 28
    property real padding: 0
    property real leftPadding: padding
    property real topPadding: padding
    property real rightPadding: padding
    property real bottomPadding: padding
    property bool blur: false
    // The item behind the panel (the video surface), for the blur.
    property Item backdrop: null

    readonly property bool blurring: blur && backdrop !== null && GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real sigma: 14

    implicitWidth: (child ? child.implicitWidth : 0) + leftPadding + rightPadding
    implicitHeight: (child ? child.implicitHeight : 0) + topPadding + bottomPadding

    onChildChanged: {
        if (child) {
            child.parent = content
            child.anchors.fill = content
        }
    }

    FocusGlow {
        anchors.fill: parent
        color: AppTheme.secondaryColor
        radius: root.radius
        blur: 16
        spread: 0
        strength: 0.12
    }

    RoundedClip {
        objectName: "blurredBackdrop"
        anchors.fill: parent
        radius: root.radius
        visible: root.blurring

        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            visible: false
            sourceItem: root.blurring ? root.backdrop : null
            sourceRect: {
                if (!root.blurring)
                    return Qt.rect(0, 0, 0, 0)
                // Read so that the rectangle follows the panel's place and size.
                void (root.x + root.y + root.width + root.height)
                const origin = root.mapToItem(root.backdrop, 0, 0)
                return Qt.rect(origin.x, origin.y, root.width, root.height)
            }
            // A quarter of the resolution: the blur spans many pixels anyway.
            textureSize: Qt.size(Math.max(1, Math.ceil(root.width / 4)), Math.max(1, Math.ceil(root.height / 4)))
            smooth: true
        }

        ShaderEffect {
            id: across
            anchors.fill: parent
            visible: false
            layer.enabled: root.blurring
            layer.textureSize: behind.textureSize
            layer.smooth: true
            property variant source: behind
            property size step: Qt.size(root.sigma / 3 / Math.max(1, root.width), 0)
            fragmentShader: Qt.resolvedUrl("../../assets/shaders/glass_blur.frag.qsb")
        }

        ShaderEffect {
            anchors.fill: parent
            property variant source: across
            property size step: Qt.size(0, root.sigma / 3 / Math.max(1, root.height))
            fragmentShader: Qt.resolvedUrl("../../assets/shaders/glass_blur.frag.qsb")
        }
    }

    Rectangle {
        objectName: "glass"
        anchors.fill: parent
        radius: root.radius
        border.width: 1
        border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppTheme.withOpacity(AppTheme.playerPanelTop, root.blur ? 0.62 : 0.86)
            }
            GradientStop {
                position: 1
                color: AppTheme.withOpacity(AppTheme.playerPanelBottom, root.blur ? 0.72 : 0.92)
            }
        }
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: root.leftPadding
        anchors.topMargin: root.topPadding
        anchors.rightMargin: root.rightPadding
        anchors.bottomMargin: root.bottomPadding
    }
}

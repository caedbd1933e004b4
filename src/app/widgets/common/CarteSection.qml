import QtQuick
import QtQuick.Layouts
import Zuvex

// The large animated card that leads into a section of the catalogue: one
// focus stop that validates on OK, Space or a tap, grows when focused, and
// carries a light sweep and a bobbing watermark that share one 4.2 s clock.
// The clock runs only while the card is shown.
FocusScope {
    id: root

    property string emoji
    property string title
    property string subtitle
    property string description
    property string pillLabel
    property color color: AppTheme.kindLive
    property bool large: false
    property bool autofocus: false
    property string watermarkIcon
    // The clock's position, 0..1.
    property real phase: 0
    readonly property bool focused: root.activeFocus
    readonly property alias clock: clock

    signal tap()

    objectName: "carte-" + title
    implicitWidth: large ? 360 : 320
    implicitHeight: large ? 300 : Math.max(128, content.implicitHeight + 40)
    focus: autofocus
    activeFocusOnTab: true
    scale: focused ? 1.04 : 1.0
    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

    Keys.onPressed: (event) => {
        if (!event.isAutoRepeat && CarteSectionState._estValidation(event.key)) {
            event.accepted = true
            root.tap()
        }
    }

    NumberAnimation {
        id: clock
        target: root
        property: "phase"
        from: 0
        to: 1
        duration: CarteSectionState.periodMs()
        loops: Animation.Infinite
        running: root.visible && root.Window.window !== null && root.Window.window.visible
    }

    FocusGlow {
        anchors.fill: parent
        z: -1
        color: root.color
        radius: 22
        blur: 22
        spread: 2
        strength: root.focused ? 0.7 : 0.4
        hollow: true
    }

    RoundedClip {
        id: face
        anchors.fill: parent
        radius: 22
        scaleHint: 1.04

        // The face: a diagonal gradient from the top corner at the reading
        // start (left, right in Arabic) to the opposite one, so the title
        // stands on the same tint in every language.
        Rectangle {
            readonly property real length: Math.sqrt(face.width * face.width + face.height * face.height)
            readonly property real angle: Math.atan2(face.height, face.width) * 180 / Math.PI
            width: length
            height: length * 2
            x: (face.width - width) / 2
            y: (face.height - height) / 2
            rotation: LayoutMirroring.enabled ? 180 - angle : angle
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: CarteSectionState.lighter(root.color) }
                GradientStop { position: 0.5; color: root.color }
                GradientStop { position: 1.0; color: CarteSectionState._teinte2(root.color) }
            }
        }

        TvIcon {
            id: watermark
            objectName: "watermark"
            readonly property real side: (root.large ? 190 : 120) * (root.focused ? 1.08 : 1.0)
            width: side
            height: side
            // At the end of the reading order, away from the texts.
            x: LayoutMirroring.enabled ? -side * 0.25 : face.width - side * 0.75
            y: face.height - side * 0.72 + CarteSectionState.bob(root.phase)
            rotation: -0.18 * 180 / Math.PI
            name: root.watermarkIcon
            color: AppTheme.bodyText
            opacity: root.focused ? 0.26 : 0.16
            lineWidth: 1.5
        }

        // The light sweep, on a layer of its own so its repaint at every
        // tick leaves the rest of the card alone.
        Item {
            id: sweep
            objectName: "sweep"
            anchors.fill: parent
            layer.enabled: clock.running

            Rectangle {
                readonly property point from: CarteSectionState.sweepFrom(root.phase)
                readonly property point to: CarteSectionState.sweepTo(root.phase)
                readonly property real x0: (from.x + 1) * face.width / 2
                readonly property real y0: (from.y + 1) * face.height / 2
                readonly property real x1: (to.x + 1) * face.width / 2
                readonly property real y1: (to.y + 1) * face.height / 2
                readonly property real length: Math.max(1, Math.sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)))
                readonly property real span: 3 * Math.max(face.width, face.height)
                width: length
                height: span
                x: (x0 + x1) / 2 - width / 2
                y: (y0 + y1) / 2 - height / 2
                rotation: Math.atan2(y1 - y0, x1 - x0) * 180 / Math.PI
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.35; color: AppTheme.withOpacity(AppTheme.bodyText, 0) }
                    GradientStop { position: 0.5; color: AppTheme.withOpacity(AppTheme.bodyText, root.focused ? 0.30 : 0.16) }
                    GradientStop { position: 0.65; color: AppTheme.withOpacity(AppTheme.bodyText, 0) }
                }
            }
        }

        ColumnLayout {
            id: content
            objectName: "content"
            x: 24
            width: face.width - 48
            y: root.large && root.emoji === "" ? (face.height - height) / 2 : 20
            height: root.large && root.emoji !== "" ? face.height - 40 : implicitHeight
            spacing: 6

            Text {
                visible: root.emoji !== ""
                text: root.emoji
                textFormat: Text.PlainText
                font.pixelSize: root.large ? 40 : 28
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.title.toUpperCase()
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: root.large ? 34 : 22
                font.weight: Font.Black
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: root.large ? Text.ElideNone : Text.ElideRight
                fontSizeMode: root.large ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: 8
            }
            Text {
                objectName: "subtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.subtitle.toUpperCase()
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: root.large ? 20 : 15
                font.weight: Font.Black
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: root.large ? Text.ElideNone : Text.ElideRight
                fontSizeMode: root.large ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: 8
            }
            Text {
                objectName: "description"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.description
                textFormat: Text.PlainText
                color: AppTheme.withOpacity(AppTheme.bodyText, 0.85)
                font.pixelSize: root.large ? 15 : 13
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Item {
                visible: root.large && root.emoji !== ""
                Layout.fillHeight: true
            }
            Rectangle {
                id: pill
                objectName: "pill"
                Layout.topMargin: 6
                implicitWidth: pillRow.implicitWidth + 28
                implicitHeight: pillRow.implicitHeight + 14
                radius: height / 2
                color: root.focused ? AppTheme.bodyText : AppTheme.withOpacity(AppTheme.shade, 0.35)
                border.width: 1.5
                border.color: AppTheme.bodyText

                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.pillLabel
                        textFormat: Text.PlainText
                        color: root.focused ? AppTheme.background : AppTheme.bodyText
                        font.pixelSize: 14
                        font.bold: true
                    }
                    TvIcon {
                        id: chevron
                        objectName: "chevron"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "chevron"
                        color: root.focused ? AppTheme.background : AppTheme.bodyText
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: "transparent"
        border.width: root.focused ? 2 : 0
        border.color: AppTheme.bodyText
    }

    TapHandler {
        onTapped: {
            root.forceActiveFocus(Qt.MouseFocusReason)
            root.tap()
        }
    }
}

import QtQuick
import QtQuick.Controls
import Zuvex

// The round focusable button of the player's control bar: an icon on a dark
// blue disc, or on a brighter one with a glow for the main control
// (`primary`), with an optional caption under it and a tooltip.
FocusScope {
    id: root

    property string icon
    property FocusNode focusNode: null
    property real size: 40
    property string tooltip
    property string label
    property bool autofocus: false
    property bool primary: false
    // Colour of the icon and the rim; unset, a white icon and a faint rim.
    property var color

    readonly property bool focused: stop.focused
    readonly property color iconColor: root.color !== undefined ? root.color : AppTheme.bodyText

    signal pressed()

    // The top of its tooltip, in `item`'s coordinates, shown or not.
    function toolTipTopIn(item) {
        return stop.mapToItem(item, 0, tip.y).y
    }

    implicitWidth: Math.max(size, caption.visible ? caption.implicitWidth : 0)
    implicitHeight: size + (caption.visible ? 3 + caption.implicitHeight : 0)

    FocusGlow {
        anchors.fill: stop
        visible: root.primary
        color: AppTheme.secondaryColor
        radius: root.size / 2
        blur: 14
        spread: 1
        strength: 0.45
    }

    TvFocusable {
        id: stop
        objectName: "roundButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.size
        height: root.size
        focus: true
        focusNode: root.focusNode
        autofocus: root.autofocus
        focusScale: 1.05
        borderRadius: root.size / 2 + 8
        onSelect: root.pressed()

        Accessible.role: Accessible.Button
        Accessible.name: root.tooltip.length > 0 ? root.tooltip : root.label


        Rectangle {
            radius: width / 2
            color: root.primary ? AppTheme.playerDiscPrimary : AppTheme.playerDisc
            border.width: root.primary ? 3 : 1.4
            border.color: root.primary ? AppTheme.playerRimPrimary
                                       : (root.color !== undefined ? root.color : AppTheme.withOpacity(AppTheme.bodyText, 0.2))

            PlayerIcon {
                objectName: "icon"
                anchors.centerIn: parent
                size: root.size * 0.46
                name: root.icon
                color: root.iconColor
            }
        }
    }

    // The pointer resting on the circle: the tooltip says what a click
    // there does. The remote's focus may sit on another button meanwhile.
    Item {
        anchors.fill: stop
        HoverHandler { id: pointerOver }
    }

    // Its own tooltip, bound to the text: the shared one keeps the text it
    // was given when asked to show, and a click that changes the button
    // (pause to play) during its delay would leave the old one.
    ToolTip {
        id: tip
        objectName: "toolTip"
        parent: stop
        text: root.tooltip
        visible: root.tooltip.length > 0 && pointerOver.hovered
        delay: 600
    }

    Text {
        id: caption
        objectName: "caption"
        anchors.top: stop.bottom
        anchors.topMargin: 3
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.label.length > 0
        text: root.label
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: 11
        font.bold: root.primary
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}

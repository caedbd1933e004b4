import QtQuick
import QtQuick.Controls
import Zuvex

// A round icon button of a touch top bar, with an optional tooltip.
TvFocusable {
    id: root

    property string icon
    property string tooltip

    signal clicked()

    borderRadius: 22
    focusScale: 1.05
    onSelect: root.clicked()

    ToolTip.text: root.tooltip
    ToolTip.visible: root.tooltip !== "" && hover.hovered
    ToolTip.delay: 500

    Rectangle {
        HoverHandler { id: hover }

        implicitWidth: 44
        implicitHeight: 44
        radius: 22
        color: "transparent"

        PathIcon {
            anchors.centerIn: parent
            width: 24
            height: 24
            name: root.icon
            color: AppTheme.bodyText
        }
    }
}

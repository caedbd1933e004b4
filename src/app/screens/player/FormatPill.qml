import QtQuick
import QtQuick.Controls
import Zuvex

// The picture format in force, switched to the next one on activation
// (16:9, 4:3, fill, original, and round again). Given a `size` it is a round
// button of the control row; without one (0), a pill with the format's name.
FocusScope {
    id: root

    property FocusNode focusNode: null
    property real size: 0

    readonly property bool round: size > 0
    readonly property string formatLabel:
        L10n.current.message(PlayerControls.ratioLabelKey(PlayerPrefsService.aspectRatio))

    implicitWidth: round ? button.implicitWidth : pill.implicitWidth
    implicitHeight: round ? button.implicitHeight : pill.implicitHeight

    PlayerRoundButton {
        id: button
        objectName: "formatButton"
        visible: root.round
        focus: root.round
        size: root.round ? root.size : 40
        focusNode: root.round ? root.focusNode : null
        icon: "aspect_ratio"
        tooltip: L10n.aspectRatioTitle + " : " + root.formatLabel
        onPressed: PlayerControls.cycleFormat()
    }

    TvFocusable {
        id: pill
        objectName: "formatPill"
        visible: !root.round
        focus: !root.round
        focusNode: root.round ? null : root.focusNode
        focusScale: 1.05
        borderRadius: 20
        onSelect: PlayerControls.cycleFormat()

        Accessible.role: Accessible.Button
        Accessible.name: L10n.aspectRatioTitle
        ToolTip.visible: pillPointer.hovered
        ToolTip.delay: 600
        ToolTip.text: L10n.aspectRatioTitle

        Rectangle {
            implicitWidth: pillText.implicitWidth + 32
            implicitHeight: 40
            radius: 20
            color: AppTheme.playerDisc
            border.width: 1.4
            border.color: AppTheme.playerRimPrimary

            // The tooltip shows under the pointer, not with the focus.
            HoverHandler { id: pillPointer }

            Text {
                id: pillText
                objectName: "formatLabel"
                anchors.centerIn: parent
                text: root.formatLabel
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}

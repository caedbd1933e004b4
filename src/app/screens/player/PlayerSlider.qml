import QtQuick
import QtQuick.Controls
import Zuvex

// The player's slider look (the volume and the touch layout's position): a
// thin track filled in the secondary colour up to a white round handle. It
// never takes the remote's focus.
Slider {
    id: slider

    focusPolicy: Qt.NoFocus

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - 1.5
        width: slider.availableWidth
        height: 3

        Rectangle {
            anchors.fill: parent
            radius: 1.5
            color: AppTheme.withOpacity(AppTheme.bodyText, 0.24)
        }
        Rectangle {
            width: slider.position * parent.width
            x: slider.mirrored ? parent.width - width : 0
            height: parent.height
            radius: 1.5
            color: AppTheme.secondaryColor
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 16
        height: 16
        radius: 8
        color: AppTheme.bodyText
    }
}

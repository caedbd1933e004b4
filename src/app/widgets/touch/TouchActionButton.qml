import QtQuick
import QtQuick.Controls.Basic
import Zuvex

// A full-width button of the touch pages: an icon and a label, filled or
// outlined. OK keys act on key-down, as on every remote-control element.
Button {
    id: button

    property string iconName
    property color fill: "transparent"
    property color ink: AppTheme.bodyText
    property color outline: "transparent"
    property real radius: 12

    Keys.onPressed: (event) => {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                    || event.key === Qt.Key_Enter)) {
            event.accepted = true
            if (button.enabled)
                button.clicked()
        }
    }

    implicitHeight: 52
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: button.radius
        color: button.fill
        border.width: button.outline.a > 0 ? 1.5 : 0
        border.color: button.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.ink
            opacity: button.pressed ? 0.12 : 0
        }
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 10

            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== ""
                name: button.iconName
                color: button.ink
                width: 22
                height: 22
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.ink
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
    }
}

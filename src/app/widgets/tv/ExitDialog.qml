import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The exit confirmation: Cancel (focused when it opens) or Exit. Its answer
// goes to `answer.answer(bool)` once it has closed; closing it any other
// way answers false.
Popup {
    id: dialog

    required property QtObject answer
    property bool leaving: false

    function choose(leave) {
        leaving = leave
        close()
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: answer.answer(leaving)

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 28
    }

    component DialogButton: Button {
        id: button

        property bool filled: false

        // OK keys act on key-down, as on every remote-control element.
        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                button.clicked()
            }
        }

        leftPadding: 24
        rightPadding: 24
        topPadding: 10
        bottomPadding: 10

        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            color: button.filled ? AppTheme.onAccent : AppTheme.accent
            font.pixelSize: 14
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            implicitHeight: 40
            radius: height / 2
            color: button.filled ? AppTheme.accent : "transparent"
            border.width: button.activeFocus ? 2 : (button.filled ? 0 : 1)
            border.color: button.activeFocus ? AppTheme.bodyText : AppTheme.muted

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.bodyText
                opacity: button.activeFocus || button.down ? 0.16 : (button.hovered ? 0.08 : 0)
            }
        }
    }

    contentItem: FocusTraversalGroup {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitWidth: Math.max(320, Math.min(560, column.implicitWidth))
        implicitHeight: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: L10n.exitTitle
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 24
                wrapMode: Text.WordWrap
            }

            Text {
                Layout.fillWidth: true
                text: L10n.exitMessage
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                spacing: 8

                DialogButton {
                    objectName: "exitCancel"
                    filled: true
                    focus: true
                    text: L10n.tvCancel
                    onClicked: dialog.choose(false)
                }

                DialogButton {
                    objectName: "exitConfirm"
                    text: L10n.exitConfirm
                    onClicked: dialog.choose(true)
                }
            }
        }
    }
}

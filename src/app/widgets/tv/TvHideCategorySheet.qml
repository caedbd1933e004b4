import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// Asks whether to hide a category. It answers once, when it closes: true
// only for the hide button; cancel, Back or a click outside answer false.
// The focus starts on cancel, so an OK pressed at once keeps the category.
Popup {
    id: sheet

    property string categoryName
    property bool choice: false

    signal answered(bool hide)

    function choose(hide) {
        choice = hide
        close()
    }

    modal: true
    focus: true
    parent: Overlay.overlay
    // Clear of the window's bottom edge: the sheet's corners and the
    // focused button's frame and glow show whole.
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: Math.min(640, parent ? parent.width : 640)
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        choice = false
        cancelButton.forceActiveFocus()
    }
    onClosed: answered(choice)

    Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.shade, 0.54)
    }

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 24
    }

    // The arrows move between the entries, and never leave the dialog.
    contentItem: FocusTraversalGroup {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: column.implicitHeight
        focus: true
        stopAtEdges: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 5
                radius: 3
                color: AppTheme.muted
            }
            Text {
                Layout.fillWidth: true
                text: L10n.tvHideCategoryTitle
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 22
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "sheetCategory"
                Layout.fillWidth: true
                text: "« " + sheet.categoryName + " »"
                // Along the reading side, whatever the name's script.
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.gold
                font.pixelSize: 18
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: L10n.tvHideCategoryConfirmBody
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                TvFocusable {
                    id: cancelButton
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    focusScale: 1.05
                    borderRadius: 12
                    onSelect: sheet.choose(false)

                    Rectangle {
                        implicitHeight: 52
                        radius: 12
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)
                        Text {
                            anchors.centerIn: parent
                            text: L10n.tvCancel
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 16
                        }
                    }
                }
                TvFocusable {
                    objectName: "hideButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    focusScale: 1.05
                    borderRadius: 12
                    onSelect: sheet.choose(true)

                    Rectangle {
                        implicitHeight: 52
                        radius: 12
                        color: AppTheme.withOpacity(AppTheme.errorColor, 0.85)
                        Text {
                            anchors.centerIn: parent
                            text: L10n.hideCategory
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}

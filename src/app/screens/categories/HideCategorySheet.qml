import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The touch sheet that offers to hide one category: a drag handle, the
// category's name and one row. The row answers `hide`; closing the sheet
// any other way does nothing.
Popup {
    id: sheet

    property string categoryId
    property string categoryName

    signal hide(string categoryId, string categoryName)

    function ask(id, name) {
        categoryId = id
        categoryName = name
        open()
    }

    modal: true
    focus: true
    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    width: parent ? Math.min(640, parent.width) : 640
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 200; easing.type: Easing.OutCubic }
    }

    Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.shade, 0.54)
    }

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 20
        // Square bottom corners: only the top ones are rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: AppTheme.muted
        }
        Text {
            objectName: "sheetCategory"
            Layout.fillWidth: true
            text: sheet.categoryName
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 16
            font.bold: true
            wrapMode: Text.Wrap
        }
        TvFocusable {
            id: hideRow
            objectName: "hideRow"
            Layout.fillWidth: true
            focus: true
            borderRadius: 12
            focusScale: 1.0
            onSelect: {
                sheet.close()
                sheet.hide(sheet.categoryId, sheet.categoryName)
            }

            RowLayout {
                implicitHeight: 52
                spacing: 14

                PathIcon {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    Layout.leftMargin: 8
                    name: "visibility_off"
                    color: AppTheme.errorColor
                }
                Text {
                    Layout.fillWidth: true
                    text: L10n.hideCategory
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 16
                }
            }
        }
    }
}

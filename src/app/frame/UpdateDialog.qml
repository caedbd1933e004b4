import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The offer of a newer version, over the current screen: Later closes it,
// Download (focused when it opens) closes it and hands the link to the
// system's browser. Closing it any other way is Later.
Popup {
    id: dialog

    property string version
    property url lien
    // What Download does with the link; tests put their own.
    property var openLink: linkToOpen => UpdateDownload.download(linkToOpen)

    function offer(newVersion, newLink) {
        version = newVersion
        lien = newLink
        open()
        download.forceActiveFocus(Qt.PopupFocusReason)
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: AppTheme.surface
        radius: 28
    }

    // Small line drawings: "update" (a screen with a downward arrow) and
    // "download" (an arrow onto a line).
    component PathIcon: Canvas {
        id: pathIcon

        property string shape
        property color strokeColor: AppTheme.bodyText

        implicitWidth: 22
        implicitHeight: 22
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(width / 24, height / 24)
            ctx.strokeStyle = strokeColor
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            if (shape === "update") {
                ctx.rect(6, 2, 12, 20)
                ctx.moveTo(12, 7)
                ctx.lineTo(12, 15)
                ctx.moveTo(8.5, 11.5)
                ctx.lineTo(12, 15)
                ctx.lineTo(15.5, 11.5)
            } else {
                ctx.moveTo(12, 3)
                ctx.lineTo(12, 15)
                ctx.moveTo(7, 10)
                ctx.lineTo(12, 15)
                ctx.lineTo(17, 10)
                ctx.moveTo(5, 20)
                ctx.lineTo(19, 20)
            }
            ctx.stroke()
        }
    }

    component DialogButton: Button {
        id: button

        property bool filled: false
        property string shape

        // OK keys act on key-down, as on every remote-control element.
        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                button.clicked()
            }
        }

        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10

        contentItem: Row {
            spacing: 8

            PathIcon {
                visible: button.shape !== ""
                shape: button.shape
                strokeColor: button.filled ? AppTheme.onAccent : AppTheme.accent
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.filled ? AppTheme.onAccent : AppTheme.accent
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }

        background: Rectangle {
            implicitHeight: 40
            radius: height / 2
            color: button.filled ? AppTheme.accent : "transparent"
            border.width: button.activeFocus ? 2 : 0
            border.color: AppTheme.bodyText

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

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                PathIcon {
                    shape: "update"
                    strokeColor: AppTheme.accent
                    width: 24
                    height: 24
                }

                Text {
                    objectName: "titre"
                    Layout.fillWidth: true
                    text: L10n.updateAvailableTitle
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 22
                    wrapMode: Text.WordWrap
                }
            }

            Text {
                objectName: "message"
                Layout.fillWidth: true
                text: L10n.current.updateAvailableBody(dialog.version)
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
                    objectName: "updateLater"
                    text: L10n.updateLater
                    onClicked: dialog.close()
                }

                DialogButton {
                    id: download
                    objectName: "updateDownload"
                    filled: true
                    shape: "download"
                    focus: true
                    text: L10n.updateDownload
                    onClicked: {
                        dialog.close()
                        dialog.openLink(dialog.lien)
                    }
                }
            }
        }
    }
}

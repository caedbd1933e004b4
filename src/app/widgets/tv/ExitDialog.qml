import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The exit confirmation: Cancel (focused when it opens) or Exit. Its answer
// goes to `reponse.repondre(bool)` once it has closed; closing it any other
// way answers false.
Popup {
    id: dialog

    required property QtObject reponse
    property bool sortir: false

    function repondre(choix) {
        sortir = choix
        close()
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: reponse.repondre(sortir)

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 28
    }

    component Bouton: Button {
        id: bouton

        property bool rempli: false

        // OK keys act on key-down, as on every remote-control element.
        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                bouton.clicked()
            }
        }

        leftPadding: 24
        rightPadding: 24
        topPadding: 10
        bottomPadding: 10

        contentItem: Text {
            text: bouton.text
            textFormat: Text.PlainText
            color: bouton.rempli ? AppTheme.surAccent : AppTheme.accent
            font.pixelSize: 14
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            implicitHeight: 40
            radius: height / 2
            color: bouton.rempli ? AppTheme.accent : "transparent"
            border.width: bouton.activeFocus ? 2 : (bouton.rempli ? 0 : 1)
            border.color: bouton.activeFocus ? AppTheme.texte : AppTheme.muted

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.texte
                opacity: bouton.activeFocus || bouton.down ? 0.16 : (bouton.hovered ? 0.08 : 0)
            }
        }
    }

    contentItem: FocusTraversalGroup {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitWidth: Math.max(320, Math.min(560, colonne.implicitWidth))
        implicitHeight: colonne.implicitHeight

        ColumnLayout {
            id: colonne
            width: parent.width
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: L10n.exitTitle
                textFormat: Text.PlainText
                color: AppTheme.texte
                font.pixelSize: 24
                wrapMode: Text.WordWrap
            }

            Text {
                Layout.fillWidth: true
                text: L10n.exitMessage
                textFormat: Text.PlainText
                color: AppTheme.textePetit
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                spacing: 8

                Bouton {
                    objectName: "exitCancel"
                    rempli: true
                    focus: true
                    text: L10n.tvCancel
                    onClicked: dialog.repondre(false)
                }

                Bouton {
                    objectName: "exitConfirm"
                    text: L10n.exitConfirm
                    onClicked: dialog.repondre(true)
                }
            }
        }
    }
}

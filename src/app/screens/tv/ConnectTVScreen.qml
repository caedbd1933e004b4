import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The phone's half of pairing: the code a TV shows, typed or read from its
// QR code with the camera (offered only when a camera is there).
FocusScope {
    id: root

    readonly property ConnectTVScreenState screenState: ConnectTVScreenState {
        onErrorToShow: text => messageBar.replace(text, { tone: "error", action: "", persistent: false })
    }

    AppBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        TouchTopBar {
            Layout.fillWidth: true
            title: L10n.connectMyTvTitle
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 20

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: card.implicitHeight + 40
                    radius: 14
                    color: AppTheme.surface

                    ColumnLayout {
                        id: card
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 14

                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: 64
                            Layout.preferredHeight: 64
                            radius: 32
                            color: AppTheme.withOpacity(AppTheme.accent, 0.15)

                            PathIcon {
                                anchors.centerIn: parent
                                width: 32
                                height: 32
                                name: "tv"
                                color: AppTheme.accent
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: L10n.scanQrInstructions
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }

                Button {
                    id: scanButton
                    objectName: "scanButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 54
                    visible: root.screenState.cameraPresent
                    enabled: !root.screenState.busy
                    onClicked: root.screenState._openScanner(root.Navigator.navigator)
                    contentItem: RowLayout {
                        spacing: 10
                        Item { Layout.fillWidth: true }
                        PathIcon {
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            name: "qr_code_scanner"
                            color: AppTheme.bodyText
                        }
                        Text {
                            text: L10n.scanQrCode
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: AppTheme.buttonRadius
                        color: AppTheme.accent
                        opacity: scanButton.enabled ? 1 : 0.5
                        border.width: scanButton.activeFocus ? 2 : 0
                        border.color: AppTheme.bodyText
                    }
                }

                Text {
                    objectName: "orEnterCode"
                    Layout.fillWidth: true
                    visible: root.screenState.cameraPresent
                    text: L10n.orEnterCodeManually
                    textFormat: Text.PlainText
                    color: AppTheme.bodySmall
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignHCenter
                }

                TextField {
                    id: codeField
                    objectName: "codeField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                    focus: true
                    enabled: !root.screenState.busy
                    horizontalAlignment: TextInput.AlignHCenter
                    color: AppTheme.bodyText
                    font.pixelSize: 26
                    font.bold: true
                    font.letterSpacing: 8
                    selectionColor: AppTheme.accent
                    selectedTextColor: AppTheme.bodyText
                    inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                    onTextEdited: {
                        const formatted = root.screenState._formatEdit(text)
                        if (formatted !== text)
                            text = formatted
                        cursorPosition = text.length
                    }
                    onAccepted: root.screenState._submit()
                    background: Rectangle {
                        radius: AppTheme.fieldRadius
                        color: AppTheme.fieldBackground
                        border.width: codeField.activeFocus ? 2 : 1
                        border.color: codeField.activeFocus ? AppTheme.accent
                                                            : AppTheme.withOpacity(AppTheme.outline, 0.2)
                    }

                    // The hint stays while the field has the focus (the
                    // style's own hides a centred hint then).
                    Text {
                        objectName: "codeHint"
                        anchors.centerIn: parent
                        visible: codeField.length === 0
                        text: "ABCD23"
                        textFormat: Text.PlainText
                        color: AppTheme.muted
                        font: codeField.font
                    }

                    // A code put in by the state (a scan) shows in the field.
                    Connections {
                        target: root.screenState
                        function onCodeChanged() {
                            if (codeField.text !== root.screenState.code) {
                                codeField.text = root.screenState.code
                                codeField.cursorPosition = codeField.text.length
                            }
                        }
                    }
                }

                Button {
                    id: connectButton
                    objectName: "connectButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 54
                    enabled: !root.screenState.busy
                    onClicked: root.screenState._submit()
                    Keys.onReturnPressed: root.screenState._submit()
                    Keys.onEnterPressed: root.screenState._submit()
                    contentItem: Item {
                        Text {
                            anchors.centerIn: parent
                            visible: !root.screenState.busy
                            text: L10n.connectMyTvTitle
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            visible: root.screenState.busy
                            running: visible
                            palette.dark: AppTheme.bodyText
                        }
                    }
                    background: Rectangle {
                        radius: AppTheme.buttonRadius
                        color: AppTheme.statusGood
                        border.width: connectButton.activeFocus ? 2 : 0
                        border.color: AppTheme.bodyText
                    }
                }
            }
        }
    }

    MessageBar {
        id: messageBar
        objectName: "messageBar"
        anchors.fill: parent
        z: 10
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The TV pairing view: a code from the maker's service with its QR code and
// countdown, polled until a phone attaches a playlist to it; then the next
// screen takes this page's place. A back action on it asks whether to leave
// the application when nothing lies beneath it.
ConfirmationSortie {
    id: root

    // Handed on to the TV home once paired.
    required property QtObject localeProvider
    // A property, not a child: the page's one child is its content.
    readonly property TVPairingScreenState screenState: TVPairingScreenState {
        localeProvider: root.localeProvider
        onReplaceWith: (view, properties) => root.replacePage(view, properties)
    }

    function replacePage(view, properties) {
        Navigator.navigator.pushReplacement(view, properties)
    }

    // Before the first frame, so that frame already shows the spinner.
    Component.onCompleted: root.screenState._generate()

    component PairingButton: Button {
        id: button

        property bool filled: false
        property string iconName

        // OK keys act on key-down, as on every remote-control element.
        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                button.clicked()
            }
        }

        leftPadding: 28
        rightPadding: 28
        topPadding: 14
        bottomPadding: 14

        contentItem: Row {
            spacing: 10

            TvIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== ""
                name: button.iconName
                color: button.filled ? AppTheme.onAccent : AppTheme.gold
                width: 20
                height: 20
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.filled ? AppTheme.onAccent : AppTheme.gold
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }

        background: Rectangle {
            radius: 12
            color: button.filled ? AppTheme.gold : AppTheme.darkCard
            border.width: button.filled ? 0 : 2
            border.color: AppTheme.gold
        }
    }

    component InstructionLine: RowLayout {
        id: line

        property string step
        property string text

        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 28
            implicitHeight: 28
            radius: 14
            color: AppTheme.withOpacity(AppTheme.gold, 0.15)
            border.width: 1
            border.color: AppTheme.gold

            Text {
                anchors.centerIn: parent
                text: line.step
                textFormat: Text.PlainText
                color: AppTheme.gold
                font.pixelSize: 14
                font.bold: true
            }
        }

        Text {
            Layout.fillWidth: true
            text: line.text
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 16
            lineHeight: 1.4
            wrapMode: Text.WordWrap
        }
    }

    AppBackgroundScaffold {
        FocusScope {
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 32
                spacing: 24

                RowLayout {
                    objectName: "header"
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 14

                    Image {
                        source: Qt.resolvedUrl("../../assets/icon/icon.png")
                        sourceSize.width: 40
                        sourceSize.height: 40
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                    }
                    Text {
                        text: "ZUVEX IPTV"
                        textFormat: Text.PlainText
                        color: AppTheme.gold
                        font.pixelSize: 24
                        font.bold: true
                    }
                    Rectangle {
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 28
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.3)
                    }
                    Text {
                        text: L10n.pairingTitle
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 22
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    LoadingIndicator {
                        objectName: "spinner"
                        anchors.centerIn: parent
                        visible: root.screenState.view === TVPairingScreenState.Spinner
                        color: AppTheme.gold
                    }

                    ColumnLayout {
                        objectName: "errorView"
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 640)
                        visible: root.screenState.view === TVPairingScreenState.Error
                        spacing: 20

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: errorLine.implicitHeight + 32
                            radius: 12
                            color: AppTheme.withOpacity(AppTheme.errorColor, 0.12)
                            border.width: 1
                            border.color: AppTheme.errorColor

                            RowLayout {
                                id: errorLine
                                anchors.fill: parent
                                anchors.margins: 16
                                spacing: 12

                                TvIcon {
                                    name: "error"
                                    color: AppTheme.errorColor
                                    Layout.preferredWidth: 28
                                    Layout.preferredHeight: 28
                                }
                                Text {
                                    objectName: "errorText"
                                    Layout.fillWidth: true
                                    text: root.screenState.errorText
                                    textFormat: Text.PlainText
                                    color: AppTheme.errorColor
                                    font.pixelSize: 16
                                    wrapMode: Text.WordWrap
                                }
                            }
                        }

                        PairingButton {
                            objectName: "retryButton"
                            Layout.alignment: Qt.AlignHCenter
                            text: L10n.retry
                            onClicked: root.screenState._generate()
                        }
                    }

                    ColumnLayout {
                        objectName: "expiredView"
                        anchors.centerIn: parent
                        visible: root.screenState.view === TVPairingScreenState.Expired
                        spacing: 12

                        TvIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "timerOff"
                            color: AppTheme.bodyText
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 56
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: L10n.codeExpired
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 24
                            font.bold: true
                        }
                        TvHint {
                            Layout.alignment: Qt.AlignHCenter
                            text: L10n.generateNewCode
                        }
                    }

                    RowLayout {
                        objectName: "codeView"
                        anchors.centerIn: parent
                        visible: root.screenState.view === TVPairingScreenState.Code
                        spacing: 48

                        Rectangle {
                            objectName: "qrPanel"
                            Layout.alignment: Qt.AlignVCenter
                            implicitWidth: 240 + 32
                            implicitHeight: 240 + 32
                            radius: 16
                            color: AppTheme.bodyText

                            QrCode {
                                objectName: "qrCode"
                                anchors.centerIn: parent
                                width: 240
                                height: 240
                                text: root.screenState.qrPayload
                            }
                        }

                        ColumnLayout {
                            Layout.maximumWidth: 520
                            spacing: 14

                            Text {
                                objectName: "code"
                                text: root.screenState.shownCode
                                textFormat: Text.PlainText
                                color: AppTheme.gold
                                font.family: "monospace"
                                font.pixelSize: 56
                                font.bold: true
                                font.letterSpacing: 8
                            }

                            RowLayout {
                                visible: !root.screenState.expired
                                spacing: 8

                                TvIcon {
                                    name: "timer"
                                    color: AppTheme.bodySmall
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                }
                                Text {
                                    objectName: "countdown"
                                    text: L10n.current.expiresIn(root.screenState.remainingText)
                                    textFormat: Text.PlainText
                                    color: AppTheme.bodySmall
                                    font.pixelSize: 16
                                }
                            }

                            InstructionLine {
                                Layout.fillWidth: true
                                Layout.topMargin: 8
                                step: "1"
                                text: L10n.pairingStep1
                            }
                            InstructionLine {
                                Layout.fillWidth: true
                                step: "2"
                                text: L10n.current.pairingStep2(root.screenState.shownCode)
                            }
                            InstructionLine {
                                Layout.fillWidth: true
                                step: "3"
                                text: L10n.pairingStep3
                            }

                            RowLayout {
                                Layout.topMargin: 8
                                spacing: 10

                                LoadingIndicator {
                                    implicitWidth: 18
                                    implicitHeight: 18
                                    color: AppTheme.gold
                                }
                                Text {
                                    text: L10n.waitingForPairing
                                    textFormat: Text.PlainText
                                    color: AppTheme.bodySmall
                                    font.pixelSize: 15
                                }
                            }
                        }
                    }
                }

                TvButton {
                    id: regenerateButton
                    objectName: "regenerateButton"
                    Layout.alignment: Qt.AlignHCenter
                    borderRadius: 12
                    autofocus: true
                    glowColor: AppTheme.gold
                    focus: true

                    PairingButton {
                        text: L10n.generateNewCode
                        iconName: "refresh"
                        filled: root.screenState.expired
                        onClicked: root.screenState._generate()
                    }
                }
            }
        }
    }
}

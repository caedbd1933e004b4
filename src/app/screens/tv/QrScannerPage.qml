import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Zuvex

// The camera page that reads a TV's QR code: the page is popped with the
// text read, or with nothing when the user leaves it.
Rectangle {
    id: root

    color: AppTheme.videoBackground

    readonly property QrScannerState screenState: QrScannerState {
        camera: camera
        videoSink: output.videoSink
        onScanned: text => root.Navigator.navigator.pop(text)
    }

    CaptureSession {
        id: session
        camera: Camera {
            id: camera
            active: true
        }
        videoOutput: output
    }

    // The capture session's own teardown takes the camera away while the
    // picture's end may still wait for its first frame, and GStreamer then
    // hangs for good: let the picture go first, then stop the camera.
    Component.onDestruction: {
        session.videoOutput = null
        camera.active = false
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: AppTheme.videoBackground

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8

                TouchTopBar {
                    Layout.fillWidth: true
                    title: L10n.scanQrCode
                }
                Rectangle {
                    objectName: "flashButton"
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 22
                    color: flashTap.pressed ? AppTheme.withOpacity(AppTheme.bodyText, 0.15) : "transparent"

                    PathIcon {
                        anchors.centerIn: parent
                        name: root.screenState.flash ? "flash_on" : "flash_off"
                        color: AppTheme.bodyText
                    }
                    TapHandler {
                        id: flashTap
                        onTapped: root.screenState._toggleFlash()
                    }
                }
                Rectangle {
                    objectName: "flipButton"
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 22
                    color: flipTap.pressed ? AppTheme.withOpacity(AppTheme.bodyText, 0.15) : "transparent"

                    PathIcon {
                        anchors.centerIn: parent
                        name: "flip_camera"
                        color: AppTheme.bodyText
                    }
                    TapHandler {
                        id: flipTap
                        onTapped: root.screenState._flipCamera()
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            VideoOutput {
                id: output
                objectName: "QR"
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
            }

            // The scanning window: a clear square with marks at its corners.
            Item {
                id: window
                anchors.centerIn: parent
                width: 250
                height: 250

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: "transparent"
                    border.width: 1
                    border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.4)
                }
                Repeater {
                    model: 4

                    Item {
                        id: corner

                        required property int index
                        readonly property bool atRight: index % 2 === 1
                        readonly property bool atBottom: index >= 2

                        x: atRight ? window.width - 30 : 0
                        y: atBottom ? window.height - 30 : 0
                        width: 30
                        height: 30

                        Rectangle {
                            x: 0
                            y: corner.atBottom ? 26 : 0
                            width: 30
                            height: 4
                            radius: 2
                            color: AppTheme.accent
                        }
                        Rectangle {
                            x: corner.atRight ? 26 : 0
                            y: 0
                            width: 4
                            height: 30
                            radius: 2
                            color: AppTheme.accent
                        }
                    }
                }
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 32
                width: hint.implicitWidth + 32
                height: hint.implicitHeight + 16
                radius: 24
                color: AppTheme.withOpacity(AppTheme.videoBackground, 0.55)

                Text {
                    id: hint
                    anchors.centerIn: parent
                    text: L10n.pointCameraAtQr
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 14
                }
            }
        }
    }
}

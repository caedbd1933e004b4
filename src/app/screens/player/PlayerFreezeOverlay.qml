import QtQuick
import Zuvex

// Over the picture while the watchdog retries a stream or after it gave up:
// the attempt number, or "channel unavailable", and the engine's last error
// (already masked by the watchdog), on a darkened picture.
Rectangle {
    id: root

    // The player view's StreamWatchdog: its phase, attempt, maximum and last
    // error.
    required property QtObject watchdog

    readonly property bool hasFailed: watchdog.phaseName === "failed"

    color: AppTheme.withOpacity(AppTheme.shade, 0.54)

    Rectangle {
        anchors.centerIn: parent
        width: card.implicitWidth + 56
        height: card.implicitHeight + 40
        radius: 18
        color: AppTheme.dialogBackground

        Column {
            id: card
            anchors.centerIn: parent
            spacing: 12

            PlayerIcon {
                objectName: "errorIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.hasFailed
                name: "error"
                size: 48
                color: AppTheme.errorColor
            }

            LoadingIndicator {
                objectName: "spinner"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !root.hasFailed
                width: 48
                height: 48
                color: AppTheme.accent
            }

            Text {
                objectName: "message"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.hasFailed ? L10n.channelUnavailable
                                     : L10n.current.streamRetryAttempt(root.watchdog.attempt + 1, root.watchdog.maxAttempts)
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: root.hasFailed ? 20 : 16
                font.weight: root.hasFailed ? Font.Bold : Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                objectName: "lastError"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 420)
                visible: text.length > 0
                text: root.watchdog.lastError
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The volume: a mute button and a slider from 0 to 100 on the player volume
// preference, which the player view applies to the engine. A drag changes
// the sound as it goes and stores its end; a wheel step or a mute is stored
// at once. `dragStart` and `adjusted` let the view keep its controls on
// screen meanwhile. Neither part takes the remote's focus.
Item {
    id: root

    signal dragStart()
    signal adjusted()

    implicitWidth: 280
    implicitHeight: 40

    RowLayout {
        anchors.fill: parent
        spacing: 6

        AbstractButton {
            id: mute
            objectName: "muteButton"
            focusPolicy: Qt.NoFocus
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            onClicked: {
                PlayerControls.basculerMuet()
                root.adjusted()
            }

            contentItem: PlayerIcon {
                objectName: "speaker"
                size: 22
                name: PlayerControls.volumeIcon(PlayerPrefsService.volume)
                color: AppTheme.bodyText
            }
            background: Rectangle {
                radius: width / 2
                color: AppTheme.bodyText
                opacity: mute.hovered ? 0.12 : 0
            }

            HoverHandler { id: pointerOver }
            // Under the resting pointer, what a click does now, as the bar's
            // round buttons say it.
            ToolTip {
                objectName: "toolTip"
                text: PlayerPrefsService.volume > 0 ? L10n.ctlMute : L10n.ctlUnmute
                visible: pointerOver.hovered
                delay: 600
            }
        }

        PlayerSlider {
            id: slider
            objectName: "volumeSlider"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            from: 0
            to: 100
            value: PlayerPrefsService.volume
            onMoved: PlayerControls.dragVolume(value)
            onPressedChanged: {
                if (pressed) {
                    root.dragStart()
                } else {
                    PlayerControls.releaseVolume(value)
                    root.adjusted()
                }
            }
        }
    }

    // Wheel steps anywhere over the bar; a horizontal scroll goes on to
    // whatever lies below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            wheel.accepted = PlayerControls.molette(wheel.angleDelta.y)
            if (wheel.accepted)
                root.adjusted()
        }
    }
}

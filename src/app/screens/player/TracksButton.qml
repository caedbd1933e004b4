import QtQuick
import Zuvex

// The control-bar button of the track dialog, there only when the stream
// offers a choice (two audio tracks or more, or subtitles); otherwise it
// shows nothing and takes no room.
Item {
    id: root

    // The media engine player (MpvPlayer) whose tracks are offered.
    required property var player
    property FocusNode focusNode: null
    property real size: 40

    // What the stream offers.
    readonly property TrackChoices choices: trackChoices

    // Runs before the dialog opens.
    signal open()

    // Opens the track dialog for `player` over the window of `context`; the
    // dialog object's `closed` signal tells when it has closed.
    // The focus goes back where it was once the dialog closes: a closing
    // popup leaves it on the window's root, where the remote reaches nothing.
    function showTracksDialog(context, player) {
        const window = context.Window.window
        const previous = window.activeFocusItem
        const dialog = dialogComponent.createObject(window.contentItem, { player: player })
        dialog.closed.connect(() => {
            if (previous && previous.visible)
                previous.forceActiveFocus(Qt.PopupFocusReason)
            dialog.destroy()
        })
        dialog.open()
        return dialog
    }

    visible: trackChoices.hasChoice
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    TrackChoices {
        id: trackChoices
        player: root.player
    }

    PlayerRoundButton {
        id: button
        objectName: "tracksButton"
        focus: true
        size: root.size
        focusNode: root.focusNode
        icon: "subtitles"
        tooltip: L10n.tracksTitle
        onPressed: {
            root.open()
            root.showTracksDialog(root, root.player)
        }
    }

    Component {
        id: dialogComponent
        TracksDialog {}
    }
}

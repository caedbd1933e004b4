import QtQuick
import Zuvex

// The main control: pause while playing, play otherwise.
PlayerRoundButton {
    property bool playing: false

    primary: true
    icon: playing ? "pause" : "play_arrow"
    tooltip: playing ? L10n.ctlPause : L10n.ctlPlay
}

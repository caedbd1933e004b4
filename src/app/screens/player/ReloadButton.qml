import QtQuick
import Zuvex

// Restarts the stream (the player view's action).
PlayerRoundButton {
    icon: "refresh"
    tooltip: L10n.ctlReload
}

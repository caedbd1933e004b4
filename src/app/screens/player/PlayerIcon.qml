import QtQuick
import Zuvex
import "player_icon_paths.js" as PlayerIconPaths

// One of the player's icons, drawn from its 24 x 24 outline in `color`.
// The back arrow turns round in right-to-left layouts.
Item {
    id: root

    property string name
    property color color: AppTheme.texte
    property real size: 24


    implicitWidth: size
    implicitHeight: size

    IconeTrace {
        id: trace
        anchors.fill: parent
        color: root.color
        path: PlayerIconPaths.paths[root.name] || ""
        transform: Scale {
            origin.x: trace.width / 2
            xScale: root.name === "arrow_back" && root.LayoutMirroring.enabled ? -1 : 1
        }
    }
}

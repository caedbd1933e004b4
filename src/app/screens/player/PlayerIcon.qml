import QtQuick
import Zuvex
import "player_icon_paths.js" as PlayerIconPaths

// One of the player's icons, drawn from its 24 x 24 outline in `color`.
// The back arrow turns round in right-to-left layouts.
OutlineIcon {
    id: root

    property string name
    property real size: 24

    color: AppTheme.bodyText
    path: PlayerIconPaths.paths[root.name] || ""

    transform: Scale {
        origin.x: root.width / 2
        xScale: root.name === "arrow_back" && root.LayoutMirroring.enabled ? -1 : 1
    }

    implicitWidth: size
    implicitHeight: size
}

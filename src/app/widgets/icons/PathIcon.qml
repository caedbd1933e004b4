import QtQuick
import Zuvex
import "path_icon_paths.js" as PathIconPaths

// One of the interface's icons (24 x 24 outlines, scaled to the item),
// drawn in one colour. The icons that point along the reading order (back,
// forward) turn round in right-to-left layouts.
OutlineIcon {
    id: root

    property string name

    color: AppTheme.iconColor
    path: PathIconPaths.paths[root.name] || ""

    transform: Scale {
        origin.x: root.width / 2
        xScale: root.LayoutMirroring.enabled && (root.name === "arrow_back" || root.name === "chevron_right") ? -1 : 1
    }

    implicitWidth: 24
    implicitHeight: 24
}

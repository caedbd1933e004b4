import QtQuick
import QtQuick.Controls
import Zuvex

// The scrollbar of vertically scrolling views (`ScrollBar.vertical:
// DesktopScrollBar {}`); horizontally scrolling views show none.
ScrollBar {
    id: barre

    implicitWidth: AppTheme.scrollBarThickness
    padding: 0
    contentItem: Rectangle {
        implicitWidth: AppTheme.scrollBarThickness
        radius: AppTheme.scrollBarRadius
        color: barre.pressed ? AppTheme.bodySmall : AppTheme.muted
        opacity: barre.policy === ScrollBar.AlwaysOn || barre.active || barre.hovered ? 1 : 0.6
    }
}

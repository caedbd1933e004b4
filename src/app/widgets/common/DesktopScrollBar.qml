import QtQuick
import QtQuick.Controls
import Zuvex

// The scrollbar of vertically scrolling views (`ScrollBar.vertical:
// DesktopScrollBar {}`); horizontally scrolling views show none.
ScrollBar {
    id: bar

    implicitWidth: AppTheme.scrollBarThickness
    padding: 0
    contentItem: Rectangle {
        implicitWidth: AppTheme.scrollBarThickness
        radius: AppTheme.scrollBarRadius
        color: bar.pressed ? AppTheme.bodySmall : AppTheme.muted
        opacity: bar.policy === ScrollBar.AlwaysOn || bar.active || bar.hovered ? 1 : 0.6
    }
}

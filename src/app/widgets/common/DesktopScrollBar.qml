import QtQuick
import QtQuick.Controls
import Zuvex

// The scrollbar of vertically scrolling views (`ScrollBar.vertical:
// DesktopScrollBar {}`); horizontally scrolling views show none.
ScrollBar {
    id: bar

    implicitWidth: AppTheme.barreDefilementEpaisseur
    padding: 0
    contentItem: Rectangle {
        implicitWidth: AppTheme.barreDefilementEpaisseur
        radius: AppTheme.barreDefilementRayon
        color: bar.pressed ? AppTheme.textePetit : AppTheme.muted
        opacity: bar.policy === ScrollBar.AlwaysOn || bar.active || bar.hovered ? 1 : 0.6
    }
}

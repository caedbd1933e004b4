import QtQuick
import QtQuick.Controls
import Zuvex

// The scrollbar of vertically scrolling views (`ScrollBar.vertical:
// DesktopScrollBar {}`); horizontally scrolling views show none.
ScrollBar {
    id: barre

    implicitWidth: AppTheme.barreDefilementEpaisseur
    padding: 0
    contentItem: Rectangle {
        implicitWidth: AppTheme.barreDefilementEpaisseur
        radius: AppTheme.barreDefilementRayon
        color: barre.pressed ? AppTheme.textePetit : AppTheme.muted
        opacity: barre.policy === ScrollBar.AlwaysOn || barre.active || barre.hovered ? 1 : 0.6
    }
}

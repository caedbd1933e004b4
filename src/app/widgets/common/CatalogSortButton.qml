import QtQuick
import QtQuick.Controls
import Zuvex

// The catalogue sort chip: shows the current mode and moves to the next
// one when pressed. Outside the provider's order it is marked in the
// accent colour, so a sorted list never passes for the provider's.
TvFocusable {
    id: root

    readonly property bool sorted: CatalogSortService.modeName !== "original"
    readonly property string label: CatalogSortService.modeName === "az" ? L10n.sortAz
        : CatalogSortService.modeName === "za" ? L10n.sortZa : L10n.sortDefault

    objectName: "sortButton"
    focusScale: 1.05
    borderRadius: 40
    onSelect: CatalogSortService.suivant()

    ToolTip.text: L10n.sortLabel
    ToolTip.visible: hover.hovered
    ToolTip.delay: 500

    Rectangle {
        objectName: "pill"
        radius: 40
        color: root.sorted ? Qt.alpha(AppTheme.accent, 0.22) : AppTheme.darkCard
        border.width: 1
        border.color: root.sorted ? AppTheme.accent : Qt.alpha(AppTheme.bodyText, 0.24)
        implicitWidth: content.implicitWidth + 28
        implicitHeight: content.implicitHeight + 18

        HoverHandler {
            id: hover
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8

            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "sort_by_alpha"
                color: root.sorted ? AppTheme.accent : Qt.alpha(AppTheme.bodyText, 0.7)
            }

            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }
}

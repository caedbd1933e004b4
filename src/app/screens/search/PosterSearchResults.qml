import QtQuick
import QtQuick.Window
import QtQuick.Controls
import Zuvex

// The poster grid of film or series results (`screenState`), in match order; its
// column count follows the whole window's width. A poster opens its detail
// page on the nearest navigator.
FocusScope {
    id: root

    required property var screenState

    readonly property int columns: DetailParts.searchGridColumns(Window.width > 0 ? Window.width : width)
    readonly property real columnGap: 10
    readonly property real rowGap: 14

    SearchNoResults {
        anchors.fill: parent
        visible: root.screenState.empty
    }

    GridView {
        id: grid
        objectName: "posterResults"
        anchors.fill: parent
        visible: !root.screenState.empty
        focus: true
        clip: true
        model: root.screenState.results
        cellWidth: DetailParts.gridCellWidth(width, root.columns)
        cellHeight: (cellWidth - root.columnGap) / 0.65 + root.rowGap
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: DesktopScrollBar {}

        delegate: Item {
            id: cell
            required property int index
            required property string title
            required property string imageUrl
            required property real rating
            required property int year
            width: grid.cellWidth
            height: grid.cellHeight

            PosterCard {
                objectName: "poster_" + cell.index
                x: root.columnGap / 2
                width: grid.cellWidth - root.columnGap
                height: grid.cellHeight - root.rowGap
                focus: cell.index === 0
                title: cell.title
                imageUrl: cell.imageUrl
                rating: cell.rating
                year: cell.year
                autofocus: cell.index === 0
                onTap: root.screenState.open(cell.index, root)
            }
        }
    }
}

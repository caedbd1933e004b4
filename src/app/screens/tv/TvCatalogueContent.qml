pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The three views of a films or series tab, drawn from its state: the
// category grid, the results over the whole kind, one open category.
FocusScope {
    id: root

    required property TvCatalogueScreenState screenState
    required property string title
    required property string searchHint
    required property string cardIcon
    required property string placeholder
    // The detail page a poster opens.
    required property url detailPage

    function openItem(row) {
        const nav = root.Navigator.navigator
        if (nav)
            nav.pushSlide(root.detailPage, { source: root.screenState.posters, row: row })
    }

    readonly property alias hideSheet: hideSheet

    function findBackChip() {
        for (let i = 0; i < header.children.length; ++i) {
            if (header.children[i].objectName === "backChip")
                return header.children[i]
        }
        return header
    }

    function askHide(row, name) {
        hideSheet.row = row
        hideSheet.categoryName = name
        hideSheet.open()
    }

    // The row of the card just hidden, until the grid has let it go.
    property int refocusRow: -1

    // The arrow from the sidebar enters the categories at their first card,
    // the favourites folder, rather than at the sort chip and the search box
    // that stand before it in reading order; false while a category is open
    // or the categories are not shown.
    function enterFromSidebar() {
        if (root.screenState.view !== "categories" || !categoryGrid.visible || categoryGrid.count === 0)
            return false
        focusCard(0)
        return true
    }

    // The card at `row` takes the focus in place of a hidden one, centred
    // as an arrow's move centres it (which ends a scroll still under way
    // towards a card that held the focus between the two).
    function focusCard(row) {
        if (root.screenState.view !== "categories")
            return
        categoryGrid.currentIndex = row
        categoryGrid.positionViewAtIndex(row, GridView.Contain)
        categoryGrid.forceActiveFocus()
        const cell = categoryGrid.itemAtIndex(row)
        for (let group = root.parent; cell && group; group = group.parent) {
            if (typeof group.focusAuCentre === "function") {
                group.focusAuCentre(cell)
                return
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 20
            Text {
                visible: !root.screenState.categoryOpen
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pointSize: 28
                font.bold: true
            }
            TvBackHeader {
                id: header
                objectName: "categoryHeader"
                visible: root.screenState.categoryOpen
                title: root.screenState.categoryName
                autofocus: true
                onBack: root.screenState.backToCategories()
            }
            Item { Layout.fillWidth: true }
            CatalogSortButton {}
        }

        // Two boxes in one place: the categories view's search and the open
        // category's filter keep their texts apart.
        Item {
            Layout.fillWidth: true
            implicitHeight: root.screenState.categoryOpen ? filter.implicitHeight : search.implicitHeight

            // The categories view's search over the whole kind; its text stays
            // while a category is open and comes back with the categories.
            CatalogSearchField {
                id: search
                objectName: "searchField"
                width: parent.width
                visible: !root.screenState.categoryOpen
                tv: true
                debounce: 300
                ready: root.screenState.fullListReady
                hint: root.searchHint
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => root.screenState.suggestions(text)
                onChanged: (query) => root.screenState.searchText = query
                Component.onCompleted: root.screenState.bindSearch(search.searchFieldState)
            }

            // The open category's own filter, emptied on each opening.
            CatalogSearchField {
                id: filter
                objectName: "filterField"
                width: parent.width
                visible: root.screenState.categoryOpen
                tv: true
                debounce: 300
                ready: true
                hint: root.searchHint
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => root.screenState.suggestions(text)
                onChanged: (query) => root.screenState.filterText = query
                Connections {
                    target: root.screenState
                    function onViewChanged() {
                        if (!root.screenState.categoryOpen)
                            return
                        filter.searchFieldState.clear()
                        // The card that opened the category is hidden now;
                        // the back chip takes the focus on every opening.
                        if (root.activeFocus)
                            findBackChip().forceActiveFocus()
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Clear of the search box above and the hint below by the grids'
            // room: the focused card's glow on the first row shows whole, and
            // rows scrolled out stop short of them.
            Layout.topMargin: Math.max(categoryRoom.room, posterRoom.room) - parent.spacing
            Layout.bottomMargin: Layout.topMargin

            LoadingIndicator {
                anchors.centerIn: parent
                visible: root.screenState.view === "categories" ? root.screenState.categoriesLoading : root.screenState.itemsLoading
                color: AppTheme.accent
            }

            Text {
                objectName: "errorText"
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pointSize: 16
                text: root.screenState.view === "categories" ? root.screenState.categoriesError
                    : (root.screenState.itemsError !== "" ? root.screenState.itemsError : root.screenState.emptyText)
                visible: root.screenState.view === "categories" ? root.screenState.categoriesError !== ""
                    : (!root.screenState.itemsLoading && (root.screenState.itemsError !== "" || root.screenState.posters.count === 0))
            }

            // The focused card lifts to 1.08 past the grid's edges.
            FocusRoom {
                id: categoryRoom
                stopSize: DetailParts.gridCellWidth(parent.width, 5) - 16
                focusScale: 1.08

                GridView {
                    id: categoryGrid
                    objectName: "categoryGrid"
                    anchors.fill: parent
                    anchors.margins: parent.room
                    visible: root.screenState.view === "categories" && root.screenState.categoriesError === ""
                    // The grid moves the focus between its cells itself (and
                    // scrolls only as far as needed); an arrow past its edge
                    // goes on to the focus kit.
                    keyNavigationEnabled: true
                    cacheBuffer: 1200
                    cellWidth: DetailParts.gridCellWidth(width, 5)
                    cellHeight: cellWidth / 1.05
                    // The empty space below the last row is a margin, not a footer: Qt 6.4
                    // builds no footer declared in a file whose components are bound.
                    bottomMargin: 160
                    model: root.screenState.cards
                    // The hidden card had the focus: the card that takes its
                    // place has it now, or the one before it when it was the last.
                    onCountChanged: {
                        if (root.refocusRow >= 0) {
                            const row = Math.min(root.refocusRow, count - 1)
                            root.refocusRow = -1
                            Qt.callLater(root.focusCard, row)
                        }
                    }
                    delegate: TvGridCell {
                        id: cell
                        required property string categoryId
                        required property string name
                        required property bool isFavorites
                        required property var previews
                        width: categoryGrid.cellWidth
                        height: categoryGrid.cellHeight
                        CategoryGridCard {
                            objectName: "card_" + cell.categoryId
                            anchors.fill: parent
                            anchors.margins: 8
                            focus: true
                            name: cell.name
                            icon: root.cardIcon
                            isFavorites: cell.isFavorites
                            menuEnabled: !cell.isFavorites
                            previews: cell.previews
                            logos: false
                            autofocus: cell.categoryId === root.screenState.focusTarget
                            onSelect: root.screenState.selectCategory(cell.index)
                            onMenu: root.askHide(cell.index, cell.name)
                        }
                    }
                }
            }

            // The focused poster grows to 1.1 past the grid's edges.
            FocusRoom {
                id: posterRoom
                readonly property var layout: DetailParts.grilleAffiches(parent.width)
                stopSize: layout.tileWidth / layout.childAspectRatio
                focusScale: 1.1

                GridView {
                    id: posterGrid
                    objectName: "posterGrid"
                    readonly property var layout: posterRoom.layout
                    // Every cell carries its spacing on its right, the last one's
                    // past the edge: without it the grid fits a column fewer.
                    anchors.fill: parent
                    anchors.margins: parent.room
                    anchors.rightMargin: parent.room - layout.spacing
                    visible: root.screenState.view !== "categories" && root.screenState.posters.count > 0
                    keyNavigationEnabled: true
                    cacheBuffer: 1200
                    cellWidth: layout.cellWidth
                    cellHeight: layout.tileWidth / layout.childAspectRatio + layout.spacing
                    bottomMargin: 160
                    model: root.screenState.posters
                    delegate: TvGridCell {
                        id: posterCell
                        required property string title
                        required property string imageUrl
                        required property real progress
                        width: posterGrid.cellWidth
                        height: posterGrid.cellHeight
                        TvPosterTile {
                            objectName: "poster" + posterCell.index
                            focus: true
                            width: posterGrid.layout.tileWidth
                            height: posterGrid.cellHeight - posterGrid.layout.spacing
                            title: posterCell.title
                            imageUrl: posterCell.imageUrl
                            progress: posterCell.progress
                            placeholder: root.placeholder
                            onSelect: root.openItem(posterCell.index)
                        }
                    }
                    // A new list shows its first row in the frame it comes in and
                    // one row more in each frame after: making the whole screen of
                    // tiles at once held the interface thread for several frames.
                    // The rows not yet reached are left out of the drawn area
                    // (a negative display margin), not out of the grid's layout,
                    // so the arrows and the scrolling see the whole grid. The
                    // next row waits until the last frame is on screen: asked
                    // for sooner, it would hold the interface thread until the
                    // renderer is done with that frame.
                    property real revealed: Infinity
                    displayMarginEnd: Math.min(0, revealed - height)
                    Connections {
                        target: root.screenState.posters
                        function onModelAboutToBeReset() {
                            posterGrid.revealed = 1
                        }
                    }
                    Connections {
                        target: posterGrid.Window.window
                        enabled: posterGrid.revealed !== Infinity
                        function onFrameSwapped() {
                            posterGrid.revealed += posterGrid.cellHeight
                            if (posterGrid.revealed >= posterGrid.height)
                                posterGrid.revealed = Infinity
                            else
                                posterGrid.Window.window.update()
                        }
                    }
                    Connections {
                        target: root.screenState
                        function onPostersChanged() {
                            if (posterGrid.lastKey !== root.screenState.gridKey) {
                                posterGrid.lastKey = root.screenState.gridKey
                                posterGrid.positionViewAtBeginning()
                            }
                        }
                    }
                    property string lastKey
                }
            }
        }

        TvHint {
            visible: root.screenState.view === "categories"
            text: L10n.tvCategoryMenuHint
        }
    }

    TvHideCategorySheet {
        id: hideSheet
        objectName: "hideSheet"
        property int row: -1
        onAnswered: (hide) => {
            if (hide) {
                root.refocusRow = row
                root.screenState.hideCategory(row)
            }
        }
    }
}

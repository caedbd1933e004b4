import QtQuick
import QtQuick.Layouts
import Zuvex

// The live section of the TV home: the category grid, the global results
// of a search, or the channels of one open category. The page is its own
// Back guard: while the section is shown with a category open, Back closes
// the category instead of leaving the section.
TabBackGuard {
    id: root

    readonly property TvLiveScreenState screenState: liveState
    readonly property alias categoryGrid: categoryGrid
    readonly property alias channelGrid: channelGrid
    readonly property alias menuRangement: menuRangement
    readonly property alias hideSheet: hideSheet

    // A new filter or sort mode starts the channel grid again at the top.
    readonly property string gridKey: liveState.gridKey
    onGridKeyChanged: channelGrid.positionViewAtBeginning()

    // The row of the card just hidden, until the grid has let it go.
    property int refocusRow: -1

    section: liveState
    categoryOpen: liveState.categoryOpen
    onCloseCategory: liveState._backToCategories()

    TvLiveScreenState {
        id: liveState
        onViewChanged: root.showView()
        onFocusChannelRequested: (row) => returnFocus.answer(row)
        onMessageRequested: (text) => messageBar.replace(text)
    }

    Component.onCompleted: liveState.start()

    function showView() {
        if (liveState.view === "categories")
            Qt.callLater(focusCategory)
    }

    function focusCategory() {
        // A category opened again meanwhile keeps the focus where it is, and
        // so does the search box emptied by the user typing in it.
        if (liveState.view !== "categories" || liveSearch.activeFocus)
            return
        categoryGrid.currentIndex = liveState.focusCategoryRow
        categoryGrid.positionViewAtIndex(categoryGrid.currentIndex, GridView.Contain)
        categoryGrid.forceActiveFocus()
    }

    // The arrow from the sidebar enters the categories at their first card,
    // the favourites folder, rather than at the sort chip and the search box
    // that stand before it in reading order; false while a category is open
    // or the categories are not shown.
    function enterFromSidebar() {
        if (liveState.view !== "categories" || !categoryGrid.visible || categoryGrid.count === 0)
            return false
        focusCard(0)
        return true
    }

    // The card at `row` takes the focus in place of a hidden one, centred
    // as an arrow's move centres it (which ends a scroll still under way
    // towards a card that held the focus between the two).
    function focusCard(row) {
        if (liveState.view !== "categories")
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

    // After the player (the channel it showed last), a move in the
    // favourites folder or its reload: once the page is on top again.
    ReturnFocus {
        id: returnFocus
        place: (row) => root.focusChannel(row)
    }

    // On the channel's play half, whichever half of it had the focus last,
    // scrolled into view. False while its tile is not made yet.
    function focusChannel(row) {
        if (row < 0 || row >= channelGrid.count)
            return true
        channelGrid.currentIndex = row
        channelGrid.positionViewAtIndex(row, GridView.Contain)
        channelGrid.forceActiveFocus()
        const tile = channelGrid.currentItem ? channelGrid.currentItem.children[0] : null
        if (!tile || !tile.channelPart)
            return false
        tile.channelPart.forceActiveFocus()
        return true
    }

    function openMenu(row) {
        const m = liveState.menuRangement(row)
        menuRangement.row = row
        menuRangement.title = m.title
        menuRangement.mayMoveUp = m.mayMoveUp
        menuRangement.mayMoveDown = m.mayMoveDown
        menuRangement.sorted = m.sorted
        menuRangement.open()
    }

    function askHide(row, name) {
        hideSheet.row = row
        hideSheet.categoryName = name
        hideSheet.open()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 16

        // Categories view and global results: the title, the sort chip and
        // the search over every visible channel.
        ColumnLayout {
            Layout.fillWidth: true
            visible: !liveState.categoryOpen
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    // Set, so that it mirrors with the layout whatever the text's language.
                    horizontalAlignment: Text.AlignLeft
                    text: L10n.direct
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 28
                    font.bold: true
                }
                CatalogSortButton {}
            }
            CatalogSearchField {
                id: liveSearch
                objectName: "searchField"
                Layout.fillWidth: true
                tv: true
                ready: liveState.searchReady
                hint: L10n.searchChannel
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => liveState.searchSuggestions(text)
                onChanged: (query) => liveState.setSearchText(query)
                Component.onCompleted: liveState.bindSearch(liveSearch.searchFieldState)
            }
        }

        // The open category's header and filter, made anew on each opening
        // so the filter starts empty and the back chip takes the focus.
        Loader {
            Layout.fillWidth: true
            active: liveState.categoryOpen
            visible: active
            focus: active
            sourceComponent: ColumnLayout {
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    TvBackHeader {
                        Layout.fillWidth: true
                        title: liveState.categoryName
                        autofocus: true
                        onBack: liveState._backToCategories()
                    }
                    CatalogSortButton {}
                }
                CatalogSearchField {
                    objectName: "filterField"
                    Layout.fillWidth: true
                    tv: true
                    ready: true
                    hint: L10n.searchInCategory
                    loadingHint: L10n.loadingCatalog
                    suggestions: (text) => liveState.filterSuggestions(text)
                    onChanged: (query) => liveState.setFilterText(query)
                }
                RowLayout {
                    visible: liveState.arrangeHint !== ""
                    spacing: 8
                    PathIcon {
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        name: "swap_vert"
                        color: AppTheme.muted
                    }
                    Text {
                        objectName: "arrangeHint"
                        text: liveState.arrangeHint
                        textFormat: Text.PlainText
                        color: AppTheme.muted
                        font.pixelSize: 13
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
            Layout.topMargin: Math.max(categoryRoom.room, channelRoom.room) - parent.spacing
            Layout.bottomMargin: Layout.topMargin

            // The focused card lifts to 1.08 past the grid's edges.
            FocusRoom {
                id: categoryRoom
                stopSize: parent.width / 5 - 16
                focusScale: 1.08

                GridView {
                    id: categoryGrid
                    objectName: "categoryGrid"
                    anchors.fill: parent
                    anchors.margins: parent.room
                    visible: liveState.view === "categories" && !liveState.categoriesLoading
                             && liveState.categoriesError === ""
                    // Where the section's focus starts. Not bound to the view:
                    // a grid that comes back while the user types in the search
                    // box would take the focus out of the box between letters.
                    focus: true
                    keyNavigationEnabled: true
                    cellWidth: width / 5
                    cellHeight: (cellWidth - 16) / 1.05 + 16
                    model: liveState.categories
                    currentIndex: liveState.focusCategoryRow
                    // The hidden card had the focus: the card that takes its
                    // place has it now, or the one before it when it was the last.
                    onCountChanged: {
                        if (root.refocusRow >= 0) {
                            const row = Math.min(root.refocusRow, count - 1)
                            root.refocusRow = -1
                            Qt.callLater(root.focusCard, row)
                        }
                    }
                    footer: Item { height: 160; width: 1 }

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
                            anchors.rightMargin: 16
                            anchors.bottomMargin: 16
                            focus: true
                            name: cell.name
                            icon: "live_tv"
                            isFavorites: cell.isFavorites
                            previews: cell.previews
                            logos: true
                            menuEnabled: !cell.isFavorites
                            onSelect: liveState.selectCategory(cell.index)
                            onMenu: root.askHide(cell.index, cell.name)
                        }
                    }
                }
            }

            // The focused channel part grows to 1.03 past the grid's edges.
            FocusRoom {
                id: channelRoom
                stopSize: parent.width / 2 - 16 - 64
                focusScale: 1.03

                GridView {
                    id: channelGrid
                    objectName: "channelGrid"
                    anchors.fill: parent
                    anchors.margins: parent.room
                    visible: liveState.view !== "categories" && !liveState.channelsLoading
                             && liveState.channelsError === "" && count > 0
                    keyNavigationEnabled: true
                    cellWidth: width / 2
                    cellHeight: 94
                    // Tiles that scroll out are kept for the ones that scroll
                    // in where the grid pools them; Qt 6.4's GridView still
                    // destroys them, so the rows ahead are built between frames
                    // (the window's incubation controller) instead.
                    reuseItems: true
                    // The view follows the current tile within the key itself, one
                    // row per step. Left to the grid, it trails an invisible
                    // highlight that glides between frames and then catches up
                    // several rows at once.
                    onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, GridView.Contain)
                    model: liveState.channels
                    footer: Item { height: 160; width: 1 }

                    delegate: TvGridCell {
                        id: tile
                        required property string name
                        required property string icon
                        required property bool favourite
                        required property string programme

                        width: channelGrid.cellWidth
                        height: channelGrid.cellHeight

                        TvChannelTile {
                            objectName: "tile_" + tile.index
                            anchors.fill: parent
                            anchors.rightMargin: 16
                            anchors.bottomMargin: 10
                            focus: true
                            name: tile.name
                            icon: tile.icon
                            favourite: tile.favourite
                            programme: tile.programme
                            hasLongPress: liveState.favoritesOpen
                            onSelect: liveState.openChannel(tile.index)
                            onStar: liveState.toggleFavorite(tile.index)
                            onLongPress: root.openMenu(tile.index)
                        }
                    }
                }
            }

            LoadingIndicator {
                objectName: "gridSpinner"
                anchors.centerIn: parent
                color: AppTheme.accent
                visible: liveState.view === "categories" ? liveState.categoriesLoading
                                                         : liveState.channelsLoading
            }

            Text {
                objectName: "centreText"
                anchors.centerIn: parent
                width: parent.width * 0.8
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 18
                text: liveState.view === "categories" ? (liveState.categoriesLoading ? "" : liveState.categoriesError)
                                                      : (liveState.channelsError !== "" ? liveState.channelsError
                                                                                         : liveState.emptyText)
                visible: text !== ""
            }
        }

        TvHint {
            Layout.fillWidth: true
            visible: liveState.view !== "channels"
            text: L10n.tvCategoryMenuHint
        }
    }

    // Laid over the whole screen: only its strip at the bottom takes input.
    MessageBar {
        id: messageBar
        objectName: "messageBar"
        anchors.fill: parent
        compact: true
    }

    TvMenuRangement {
        id: menuRangement
        objectName: "menuRangement"
        property int row: -1
        onAnswered: (action) => liveState.applyArrangement(row, action)
    }

    TvHideCategorySheet {
        id: hideSheet
        objectName: "hideSheet"
        property int row: -1
        onAnswered: (hide) => {
            if (hide) {
                root.refocusRow = row
                liveState.hideCategory(row)
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The favourites section of the TV home: the favourite channels, films and
// series behind a tabs row, one kind at a time, in the catalogue's order.
FocusScope {
    id: root

    readonly property alias screenState: screenState

    TvFavoritesScreenState {
        id: screenState
        onFocusChannelRequested: (row) => returnFocus.answer(row)
    }
    Component.onCompleted: screenState.start()

    // Back from the player: the channel it showed last, once the page is on
    // top again.
    ReturnFocus {
        id: returnFocus
        place: (row) => root.focusChannel(row)
    }

    // On the channel's play half, scrolled into view. False while its tile
    // is not made yet.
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

    // The focus that comes into the section from outside it (the sidebar's
    // arrow) lands on the first channel's play half, wherever the arrow's
    // geometry led: never on a star, where one OK drops a favourite. The
    // focus coming back from the player is not such an entry.
    onActiveFocusChanged: if (activeFocus && !returnFocus.awaiting) Qt.callLater(enterChannels)
    function enterChannels() {
        const focused = root.Window.activeFocusItem
        let inGrid = false
        for (let item = focused; item && !inGrid; item = item.parent)
            inGrid = item === channelGrid
        const first = channelGrid.itemAtIndex(0)
        if (!inGrid || !first)
            return
        channelGrid.currentIndex = 0
        channelGrid.positionViewAtBeginning()
        first.channelPart.forceActiveFocus()
    }

    function openPage(page, model, row) {
        const nav = root.Navigator.navigator
        if (nav)
            nav.pushSlide(page, { source: model, row: row })
    }

    component EmptyFavs: Column {
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            radius: 20
            color: AppTheme.withOpacity(AppTheme.kindFavorites, 0.15)
            TvIcon {
                anchors.centerIn: parent
                width: 40
                height: 40
                name: "star"
                color: AppTheme.kindFavorites
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.noFavorites
            textFormat: Text.PlainText
            color: AppTheme.bodySmall
            font.pixelSize: 18
        }
    }

    // The poster grid of films or series. The focused poster grows to 1.1
    // past the grid's edges.
    component PosterGrid: FocusRoom {
        id: frame

        property string placeholder
        property url detailPage
        property alias model: grid.model
        readonly property var layout: DetailParts.grilleAffiches(parent ? parent.width : 0)

        // A poster is taller than wide.
        stopSize: layout.tileWidth / layout.childAspectRatio
        focusScale: 1.1

        GridView {
            id: grid
            // Every cell carries its spacing on its far side, the last one's
            // past the edge: without it the grid fits a column fewer.
            anchors.fill: parent
            anchors.margins: frame.room
            anchors.rightMargin: frame.room - frame.layout.spacing
            cacheBuffer: 1200
            cellWidth: frame.layout.cellWidth
            cellHeight: frame.layout.tileWidth / frame.layout.childAspectRatio + frame.layout.spacing
            // The empty space below the last row is a margin, not a footer: Qt 6.4
            // builds no footer declared in a file whose components are bound.
            bottomMargin: 160
            delegate: TvGridCell {
                id: cell
                required property string title
                required property string imageUrl
                width: grid.cellWidth
                height: grid.cellHeight
                TvPosterTile {
                    objectName: "poster" + cell.index
                    focus: true
                    // Anchored, so that the spacing after the poster mirrors
                    // with the grid's columns.
                    anchors.left: parent.left
                    width: frame.layout.tileWidth
                    height: grid.cellHeight - frame.layout.spacing
                    title: cell.title
                    imageUrl: cell.imageUrl
                    placeholder: frame.placeholder
                    autofocus: cell.index === 0
                    onSelect: root.openPage(frame.detailPage, grid.model, cell.index)
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 32
        anchors.bottomMargin: 24
        spacing: 20

        RowLayout {
            spacing: 12
            TvIcon {
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                name: "star"
                color: AppTheme.kindFavorites
            }
            Text {
                objectName: "favoritesTitle"
                text: L10n.myFavorites
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 28
                font.bold: true
            }
        }

        TvTabsRow {
            objectName: "tabs"
            visible: !screenState.loading && !screenState.allEmpty
            selectedIndex: screenState.section
            labels: [L10n.direct, L10n.movies, L10n.series]
            counts: screenState.counts
            colors: [AppTheme.kindLive, AppTheme.kindMovies, AppTheme.kindSeries]
            onTabSelected: (index) => screenState.section = index
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Clear of the tabs above by the grids' room: the focused tile's
            // glow on the first row shows whole, and rows scrolled out stop
            // short of the tabs.
            Layout.topMargin: Math.max(channelRoom.room, filmGrid.room, seriesGrid.room) - parent.spacing

            LoadingIndicator {
                objectName: "spinner"
                anchors.centerIn: parent
                visible: screenState.loading
                color: AppTheme.accent
            }

            EmptyFavs {
                objectName: "emptyFavs"
                anchors.centerIn: parent
                visible: !screenState.loading && (screenState.allEmpty || screenState.sectionEmpty)
            }

            // The focused channel part grows to 1.03 past the grid's edges.
            FocusRoom {
                id: channelRoom
                visible: !screenState.loading && screenState.section === 0 && !screenState.sectionEmpty
                stopSize: (parent.width - 16) / 2 - 64
                focusScale: 1.03

                GridView {
                    id: channelGrid
                    objectName: "channelGrid"
                    // Each cell carries its 16 px of spacing on its far side, the
                    // last one's past the edge: without it the grid fits one column.
                    anchors.fill: parent
                    anchors.margins: parent.room
                    anchors.rightMargin: parent.room - 16
                    cacheBuffer: 1200
                    cellWidth: DetailParts.gridCellWidth(width, 2)
                    cellHeight: 84 + 10
                    bottomMargin: 160
                    model: screenState.channels
                    delegate: TvGridCell {
                        id: tile
                        required property string name
                        required property string icon
                        readonly property Item channelPart: channelTile.channelPart
                        width: channelGrid.cellWidth
                        height: channelGrid.cellHeight
                        TvChannelTile {
                            id: channelTile
                            objectName: "tile_" + tile.index
                            focus: true
                            anchors.fill: parent
                            anchors.rightMargin: 16
                            anchors.bottomMargin: 10
                            name: tile.name
                            icon: tile.icon
                            favourite: true
                            autofocus: tile.index === 0
                            onSelect: {
                                returnFocus.expect()
                                screenState.openLive(tile.index)
                            }
                            onStar: screenState.toggleLive(tile.index)
                        }
                    }
                }
            }

            PosterGrid {
                id: filmGrid
                objectName: "filmGrid"
                visible: !screenState.loading && screenState.section === 1 && !screenState.sectionEmpty
                model: screenState.films
                placeholder: "movie"
                detailPage: "qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml"
            }

            PosterGrid {
                id: seriesGrid
                objectName: "seriesGrid"
                visible: !screenState.loading && screenState.section === 2 && !screenState.sectionEmpty
                model: screenState.seriesList
                placeholder: "tv"
                detailPage: "qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml"
            }
        }
    }
}

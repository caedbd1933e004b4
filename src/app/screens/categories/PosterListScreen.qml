pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Zuvex

// The body shared by the film and series list screens: top bar with the
// category's name, then the ring, the error, the empty favourites text, or
// the search row over the poster grid. The state (`screenState`) decides.
FocusScope {
    id: root

    required property PosterListScreenState screenState
    property string searchHint

    Component.onCompleted: screenState.start()

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        TouchTopBar {
            Layout.fillWidth: true
            title: root.screenState.title
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "loading"
                anchors.centerIn: parent
                width: 40
                height: 40
                color: AppTheme.accent
                visible: root.screenState.loading
            }

            Text {
                objectName: "errorText"
                anchors.fill: parent
                anchors.margins: 20
                visible: root.screenState.error !== ""
                text: root.screenState.error
                textFormat: Text.PlainText
                color: AppTheme.muted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                objectName: "noFavorites"
                anchors.centerIn: parent
                visible: root.screenState.noFavorites
                text: L10n.noFavoritesYet
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 16
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                visible: !root.screenState.loading && root.screenState.error === "" && !root.screenState.noFavorites

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    // Its own focus scope: the field takes the keys only
                    // once picked, the grid has them first.
                    FocusScope {
                        Layout.fillWidth: true
                        implicitHeight: searchBar.implicitHeight

                        SearchBarWidget {
                            id: searchBar
                            objectName: "searchBar"
                            anchors.fill: parent
                            hint: root.searchHint
                            onChanged: (text) => root.screenState.query = text
                        }
                    }
                    CatalogSortButton {
                        objectName: "sortButton"
                    }
                }

                GridView {
                    id: grid
                    objectName: "posterGrid"
                    readonly property int columns: root.screenState._gridColumns(
                        root.Window.width > 0 ? root.Window.width : root.width)
                    readonly property real columnGap: 10
                    readonly property real rowGap: 14
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    focus: true
                    keyNavigationEnabled: true
                    model: root.screenState.posters
                    cellWidth: DetailParts.gridCellWidth(width, columns)
                    // Posters 0.65 times as wide as high.
                    cellHeight: (cellWidth - columnGap) / 0.65 + rowGap
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: DesktopScrollBar {}
                    // A list that arrives after the grid was made leaves it
                    // without a current cell: the arrows start from the first.
                    onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
                    // The first poster has the focus as the grid's current
                    // cell; a poster's own autofocus would take it back
                    // whenever its delegate is made again while scrolling.

                    delegate: FocusScope {
                        id: cell
                        required property int index
                        required property string title
                        required property string imageUrl
                        required property real rating
                        required property int year
                        required property real progress
                        width: grid.cellWidth
                        height: grid.cellHeight
                        focus: GridView.isCurrentItem
                        onActiveFocusChanged: if (activeFocus) grid.currentIndex = index

                        PosterCard {
                            objectName: "poster_" + cell.index
                            x: grid.columnGap / 2
                            width: grid.cellWidth - grid.columnGap
                            height: grid.cellHeight - grid.rowGap
                            focus: true
                            title: cell.title
                            imageUrl: cell.imageUrl
                            rating: cell.rating
                            year: cell.year
                            progress: cell.progress
                            onTap: root.screenState.open(cell.index, root)
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The works of one cast member in the user's catalogue. TV style: poster
// tiles, opened inside the current tab; touch style: poster cards and a
// back button, pages slide in.
FocusScope {
    id: root

    property alias nom: screenState.nom
    property alias photo: screenState.photo
    property alias series: screenState.series
    property bool tv: true
    readonly property alias screenState: screenState

    ActeurScreenState { id: screenState }
    Component.onCompleted: screenState.start()

    function openWork(row) {
        const nav = root.Navigator.navigator
        if (!nav)
            return
        if (root.tv)
            nav.pushSlide(root.series ? "qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml"
                                      : "qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml",
                          { source: screenState.works, row: row })
        else if (root.series)
            nav.pushSlide("qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml", { series: screenState.works.itemAt(row) })
        else
            nav.pushSlide("qrc:/Zuvex/screens/touch/MovieDetailScreen.qml",
                          { movie: screenState.works.itemAt(row), movieList: null, listTitle: "" })
    }

    AppBackground {
        anchors.fill: parent
        style: root.tv ? AppVeilStyle.Uniform : AppVeilStyle.Gradient

        ColumnLayout {
            spacing: root.tv ? 24 : 14

            Item {
                Layout.fillWidth: true
                Layout.topMargin: root.tv ? 32 : 12
                Layout.leftMargin: root.tv ? 48 : 16
                Layout.rightMargin: root.tv ? 48 : 16
                implicitHeight: header.implicitHeight

                RowLayout {
                    id: header
                    objectName: "header"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 16

                    Item {
                        objectName: "backButton"
                        visible: !root.tv
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        PathIcon {
                            anchors.centerIn: parent
                            name: "arrow_back"
                            color: AppTheme.bodyText
                        }
                        TapHandler {
                            onTapped: {
                                const nav = root.Navigator.navigator
                                if (nav && nav.canPop)
                                    nav.pop()
                            }
                        }
                    }

                    Rectangle {
                        objectName: "portrait"
                        readonly property real size: root.tv ? 84 : 60
                        Layout.preferredWidth: size
                        Layout.preferredHeight: size
                        radius: size / 2
                        color: AppTheme.withOpacity(AppTheme.accent, 0.4)
                        PathIcon {
                            anchors.centerIn: parent
                            width: parent.size / 2; height: parent.size / 2
                            name: "person"
                            color: AppTheme.bodyText
                            visible: portraitImage.status !== Image.Ready
                        }
                        RoundedClip {
                            anchors.fill: parent
                            radius: width / 2
                            visible: root.photo !== ""
                            Image {
                                id: portraitImage
                                anchors.fill: parent
                                source: root.photo
                                fillMode: Image.PreserveAspectCrop
                                verticalAlignment: Image.AlignTop
                                asynchronous: true
                            }
                        }
                    }

                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        // Set, so that they mirror with the layout whatever
                        // the script of the name: beside the portrait.
                        Text {
                            objectName: "name"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: root.nom
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: root.tv ? 30 : 22
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: root.series ? L10n.series : L10n.movies
                            textFormat: Text.PlainText
                            color: AppTheme.sheetGreyText
                            font.pixelSize: root.tv ? 18 : 14
                        }
                    }
                }
            }

            Item {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: root.tv ? 48 : 16
                Layout.rightMargin: root.tv ? 48 : 16
                Layout.bottomMargin: 12
                // Clear of the header by the works grid's room: the focused
                // poster's glow on the first row shows whole.
                Layout.topMargin: root.tv ? Math.max(0, worksRoom.room - parent.spacing) : 0

                Column {
                    objectName: "waiting"
                    anchors.centerIn: parent
                    spacing: 16
                    visible: screenState.phase === "waiting" || screenState.phase === "failed"
                    LoadingIndicator {
                        objectName: "spinner"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: screenState.phase === "waiting"
                        color: AppTheme.accent
                    }
                    Text {
                        objectName: "waitingText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, body.width)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: screenState.phase === "failed" ? screenState.errorText : L10n.loadingCatalog
                        textFormat: Text.PlainText
                        color: AppTheme.sheetGreyText
                        font.pixelSize: 16
                    }
                }

                Text {
                    objectName: "noResults"
                    anchors.centerIn: parent
                    visible: screenState.phase === "noResults"
                    text: L10n.noResults
                    textFormat: Text.PlainText
                    color: AppTheme.sheetGreyText
                    font.pointSize: 16
                }

                // The focused poster grows to 1.1 past the grid's edges.
                FocusRoom {
                    id: worksRoom
                    readonly property var layout: DetailParts.grilleAffiches(parent.width)
                    visible: root.tv && screenState.phase === "works"
                    stopSize: layout.tileWidth / layout.childAspectRatio
                    focusScale: 1.1

                    GridView {
                        id: tvGrid
                        objectName: "tvGrid"
                        readonly property var layout: worksRoom.layout
                        // Every cell carries its spacing on its far side, the last
                        // one's past the edge: without it the grid fits a column fewer.
                        anchors.fill: parent
                        anchors.margins: parent.room
                        anchors.rightMargin: parent.room - layout.spacing
                        cacheBuffer: 1200
                        cellWidth: layout.cellWidth
                        cellHeight: layout.tileWidth / layout.childAspectRatio + layout.spacing
                        // The empty space below the last row is a margin, not a footer: Qt 6.4
                        // builds no footer declared in a file whose components are bound.
                        bottomMargin: 160
                        model: root.tv ? screenState.works : null
                        delegate: TvGridCell {
                            id: tvCell
                            required property string title
                            required property string imageUrl
                            width: tvGrid.cellWidth
                            height: tvGrid.cellHeight
                            TvPosterTile {
                                objectName: "work" + tvCell.index
                                focus: true
                                width: tvGrid.layout.tileWidth
                                height: tvGrid.cellHeight - tvGrid.layout.spacing
                                title: tvCell.title
                                imageUrl: tvCell.imageUrl
                                placeholder: root.series ? "tv" : "movie"
                                autofocus: tvCell.index === 0
                                onSelect: root.openWork(tvCell.index)
                            }
                        }
                    }
                }

                GridView {
                    id: touchGrid
                    objectName: "touchGrid"
                    readonly property int columns: DetailParts.searchGridColumns(root.Window.width > 0 ? root.Window.width
                                                                                                    : root.width)
                    // The gap after the last column lies past the edge: a cell
                    // is a poster and the gap after it.
                    anchors.fill: parent
                    anchors.rightMargin: -10
                    visible: !root.tv && screenState.phase === "works"
                    clip: true
                    cellWidth: DetailParts.gridCellWidth(width, columns)
                    cellHeight: (cellWidth - 10) / 0.65 + 14
                    model: root.tv ? null : screenState.works
                    delegate: Item {
                        id: touchCell
                        required property int index
                        required property string title
                        required property string imageUrl
                        required property real rating
                        required property int year
                        width: touchGrid.cellWidth
                        height: touchGrid.cellHeight
                        PosterCard {
                            objectName: "work" + touchCell.index
                            width: touchGrid.cellWidth - 10
                            height: touchGrid.cellHeight - 14
                            title: touchCell.title
                            imageUrl: touchCell.imageUrl
                            rating: touchCell.rating
                            year: root.series ? 0 : touchCell.year
                            onTap: root.openWork(touchCell.index)
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Zuvex

// The TV sheet of one film, opened from a poster list (`source`, `row`).
FocusScope {
    id: root

    property alias source: screenState.source
    property alias row: screenState.row
    readonly property alias screenState: screenState

    TvMovieDetailScreenState { id: screenState }
    Component.onCompleted: screenState.start()

    AppBackgroundScaffold {
        anchors.fill: parent
        Item {
            FondFiche {
                anchors.fill: parent
                imageUrl: screenState.backdropUrl
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 32
                spacing: 16

                TvBackHeader {
                    objectName: "backHeader"
                    Layout.fillWidth: true
                    title: screenState.name
                    onBack: root.Navigator.navigator.pop()
                }

                LoadingIndicator {
                    objectName: "spinner"
                    Layout.alignment: Qt.AlignCenter
                    visible: screenState.loading
                    color: AppTheme.accent
                }

                RowLayout {
                    objectName: "body"
                    visible: !screenState.loading
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 32

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 240
                        Layout.preferredHeight: 360
                        radius: 14
                        color: AppTheme.posterPlaceholder
                        FocusGlow { anchors.fill: parent; z: -1; color: AppTheme.sheetGlowFilm; radius: 14 }
                        PathIcon {
                            objectName: "posterPlaceholder"
                            anchors.centerIn: parent
                            width: 56; height: 56
                            name: "movie"
                            color: AppTheme.muted
                            visible: poster.status !== Image.Ready
                        }
                        Image {
                            id: poster
                            anchors.fill: parent
                            source: screenState.posterUrl
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 320
                            asynchronous: true
                        }
                    }

                    Flickable {
                        id: scroller
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contentHeight: details.implicitHeight + 176
                        clip: true

                        // 8 px inside the clip: room for a focused button's growth.
                        Column {
                            id: details
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            y: 8
                            width: scroller.width - 16
                            spacing: 16

                            Text {
                                width: parent.width
                                text: screenState.name
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 34
                                font.bold: true
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Flow {
                                objectName: "chips"
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: screenState.chips
                                    PastilleFiche {
                                        required property var modelData
                                        label: modelData.label
                                        icon: modelData.icon
                                        first: modelData.first
                                        second: modelData.second
                                        size: 14
                                    }
                                }
                            }
                            Row {
                                // At the start of the line in both directions.
                                anchors.left: parent.left
                                spacing: 16
                                DetailActionButton {
                                    id: playButton
                                    objectName: "playButton"
                                    icon: "play_arrow"
                                    label: L10n.play
                                    first: AppTheme.sheetPlayFrom
                                    second: AppTheme.sheetPlayTo
                                    glow: AppTheme.accent
                                    autofocus: true
                                    onSelect: screenState.play()
                                }
                                DetailActionButton {
                                    objectName: "favoriteButton"
                                    icon: screenState.favorite ? "star" : "star_border"
                                    label: screenState.favorite ? L10n.tvRemoveFromFavorites : L10n.tvAddToFavorites
                                    first: AppTheme.sheetFavFrom
                                    second: AppTheme.sheetFavTo
                                    glow: AppTheme.kindFavorites
                                    onSelect: screenState.toggleFav()
                                }
                            }
                            Text {
                                objectName: "plot"
                                width: parent.width
                                visible: screenState.plot !== ""
                                text: screenState.plot
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 17
                                wrapMode: Text.Wrap
                                maximumLineCount: 5
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "director"
                                width: parent.width
                                visible: screenState.director !== ""
                                text: L10n.director + " : " + screenState.director
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.muted
                                font.pixelSize: 16
                                elide: Text.ElideRight
                            }
                            Loader {
                                width: parent.width
                                active: !screenState.loading
                                sourceComponent: RangeeActeurs {
                                    title: L10n.mainCast
                                    cast: screenState.cast
                                    tmdbId: screenState.tmdbId
                                    workTitle: screenState.name
                                    series: false
                                    tv: true
                                    onActorChosen: (name, photo) => DetailParts.openActor(root, name, photo, false, true)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Zuvex

// The touch sheet of one film. `movie`: a PosterListModel row's record
// (`model.itemAt(row)`); `movieList`: the list it was opened from as shown
// there, or null; `listTitle`: the player queue's title.
FocusScope {
    id: root

    property alias movie: screenState.movie
    property alias movieList: screenState.movieList
    property alias listTitle: screenState.listTitle
    readonly property alias screenState: screenState

    MovieDetailScreenState { id: screenState }
    Component.onCompleted: screenState.start()
    // Play asks for the focus once the page is there (the ring stands alone
    // while the detail loads).
    Connections {
        target: screenState
        function onDetailChanged() {
            if (!screenState.loading)
                Qt.callLater(() => playButton.focusNode.requestFocus())
        }
    }

    TouchDetailPage {
        anchors.fill: parent
        focus: true
        loading: screenState.loading
        imageUrl: screenState.backdropUrl
        fallbackUrl: screenState.headerFallbackUrl
        favorite: screenState.favorite
        onToggleFavorite: screenState.toggleFav()

        Text {
            objectName: "title"
            width: parent.width
            text: screenState.name
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 24
            font.bold: true
            wrapMode: Text.Wrap
        }

        DetailChips {
            width: parent.width
            chips: screenState.chips
        }

        TvButton {
            id: playButton
            objectName: "playButton"
            width: parent.width
            height: 52
            borderRadius: 14
            focusScale: 1.04
            autofocus: true
            focus: true
            glowColor: AppTheme.kindLive

            Button {
                id: play
                onClicked: screenState.play()
                Keys.onPressed: (event) => {
                    if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                                || event.key === Qt.Key_Enter)) {
                        event.accepted = true
                        play.clicked()
                    }
                }
                background: Rectangle {
                    radius: 14
                    color: AppTheme.kindLive
                }
                contentItem: Item {
                    Row {
                        spacing: 8
                        anchors.centerIn: parent
                        PathIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play_arrow"
                            color: AppTheme.bodyText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.play
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 18
                            font.bold: true
                        }
                    }
                }
            }
        }

        Column {
            objectName: "synopsis"
            width: parent.width
            spacing: 8
            visible: screenState.plot !== ""
            TitreSectionFiche {
                text: L10n.synopsis
                first: AppTheme.sheetSynopsisFrom
                second: AppTheme.sheetSynopsisTo
                size: 16
            }
            Text {
                width: parent.width
                text: screenState.plot
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.sheetGreyText
                font.pixelSize: 15
                lineHeight: 1.5
                wrapMode: Text.Wrap
            }
        }

        Loader {
            objectName: "castRow"
            width: parent.width
            active: !screenState.loading
            sourceComponent: RangeeActeurs {
                title: L10n.mainCast
                cast: screenState.cast
                tmdbId: screenState.tmdbId
                workTitle: screenState.name
                series: false
                tv: false
                onActorChosen: (name, photo) => DetailParts.openActor(root, name, photo, false, false)
            }
        }

        Column {
            objectName: "director"
            width: parent.width
            spacing: 8
            visible: screenState.director !== ""
            TitreSectionFiche {
                text: L10n.director
                first: AppTheme.sheetDirectorFrom
                second: AppTheme.sheetDirectorTo
                size: 16
            }
            Text {
                width: parent.width
                text: screenState.director
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.sheetGreyText
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
        }
    }
}

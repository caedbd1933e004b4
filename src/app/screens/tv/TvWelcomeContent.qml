pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The welcome section of the TV home: the greeting, the phone applications'
// card, three cards that lead to the live, films and series sections, and
// one row per kind of favourite in the user's own order.
FocusScope {
    id: root

    // Shows another section of the home (tab number).
    property var switchTo
    readonly property alias screenState: screenState
    readonly property alias flick: flick

    TvWelcomeContentState {
        id: screenState
        onFocusChannelRequested: (row) => returnFocus.answer(row)
    }

    // Back from the player: the favourite channel it showed last, once the
    // page is on top again.
    ReturnFocus {
        id: returnFocus
        place: (row) => root.focusChannel(row)
    }

    // The card of that row, scrolled into view and centred in the page as
    // an arrow's move would. False while the card is not made yet.
    function focusChannel(row) {
        const list = channelsRow.list
        if (row < 0 || row >= list.count)
            return true
        list.positionViewAtIndex(row, ListView.Contain)
        const card = list.itemAtIndex(row)
        if (!card)
            return false
        for (let group = root.parent; group; group = group.parent) {
            if (typeof group.focusAuCentre === "function") {
                group.focusAuCentre(card)
                return true
            }
        }
        card.forceActiveFocus()
        return true
    }
    Component.onCompleted: screenState.start()

    function openPage(page, model, row) {
        const nav = root.Navigator.navigator
        if (nav)
            nav.pushSlide(page, { source: model, row: row })
    }

    // One favourite: its picture (or the row's icon in its place) above its
    // name.
    component FavCard: TvFocusable {
        id: card

        property string pictureUrl
        property string label
        property color tint
        property string placeholderIcon
        // Logos keep their whole shape inside a margin; posters fill.
        property bool contain: false

        width: 100
        height: 185
        focusScale: 1.08
        borderRadius: 10

        Rectangle {
            color: AppTheme.darkCard
            radius: 10

            Item {
                id: picture
                width: parent.width
                height: width * 3 / 2

                TvIcon {
                    objectName: "cardIcon"
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    name: card.placeholderIcon
                    color: card.tint
                    visible: image.status !== Image.Ready
                }

                Image {
                    id: image
                    anchors.fill: parent
                    anchors.margins: card.contain ? 10 : 0
                    source: card.pictureUrl
                    fillMode: card.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
            }

            Text {
                anchors { top: picture.bottom; left: parent.left; right: parent.right; margins: 4 }
                text: card.label
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    // A row of favourites of one kind under its title.
    component FavSection: ColumnLayout {
        id: section

        property string title
        property color tint
        property alias model: list.model
        property alias delegate: list.delegate
        readonly property alias list: list

        Layout.fillWidth: true
        Layout.topMargin: 28
        spacing: 12

        RowLayout {
            spacing: 8
            TvIcon {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: "star"
                color: section.tint
            }
            Text {
                text: section.title
                textFormat: Text.PlainText
                color: section.tint
                font.pixelSize: 20
                font.bold: true
            }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.preferredHeight: 185
            orientation: ListView.Horizontal
            spacing: 12
            // Room for the focused card's growth and glow.
            clip: false
            cacheBuffer: 600
            // The focus kit moves between the cards (nearest in the arrow's
            // direction, centred): the list's own arrows would move from its
            // current card, which is not the one the focus kit put the focus on.
            keyNavigationEnabled: false
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48 + 160
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 48
            y: 48
            width: flick.width - 96
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 32

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "welcomeTitle"
                        Layout.fillWidth: true
                        text: L10n.tvHomeWelcome
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 36
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: L10n.tvHomeSubtitle
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: AppTheme.bodySmall
                        font.pixelSize: 18
                        wrapMode: Text.Wrap
                    }
                }

                CarteStores {}
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 32
                spacing: 24

                CarteSection {
                    objectName: "liveCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    large: true
                    pillLabel: L10n.tvCardLiveCta
                    title: L10n.tvCardLiveTitle
                    subtitle: L10n.tvCardLiveSub
                    description: L10n.tvCardLiveDesc
                    color: AppTheme.cardLive
                    watermarkIcon: "live"
                    autofocus: true
                    onTap: root.switchTo(1)
                }
                CarteSection {
                    objectName: "moviesCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    large: true
                    pillLabel: L10n.tvCardMoviesCta
                    title: L10n.tvCardMoviesTitle
                    subtitle: L10n.tvCardMoviesSub
                    description: L10n.tvCardMoviesDesc
                    color: AppTheme.cardMovies
                    watermarkIcon: "movie"
                    onTap: root.switchTo(2)
                }
                CarteSection {
                    objectName: "seriesCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    large: true
                    pillLabel: L10n.tvCardSeriesCta
                    title: L10n.tvCardSeriesTitle
                    subtitle: L10n.tvCardSeriesSub
                    description: L10n.tvCardSeriesDesc
                    color: AppTheme.cardSeries
                    watermarkIcon: "tv"
                    onTap: root.switchTo(3)
                }
            }

            FavSection {
                id: channelsRow
                objectName: "rowChannels"
                visible: !screenState.loading && screenState.channelCount > 0
                title: L10n.myFavorites + " • " + L10n.direct
                tint: AppTheme.kindLive
                model: screenState.channels
                delegate: FavCard {
                    required property int index
                    required property string name
                    required property string icon
                    objectName: "channel" + index
                    label: name
                    pictureUrl: icon
                    tint: AppTheme.kindLive
                    placeholderIcon: "tv"
                    contain: true
                    onSelect: screenState.openLive(index)
                }
            }

            FavSection {
                objectName: "rowFilms"
                visible: !screenState.loading && screenState.filmCount > 0
                title: L10n.myFavorites + " • " + L10n.movies
                tint: AppTheme.kindMovies
                model: screenState.films
                delegate: FavCard {
                    required property int index
                    required property string title
                    required property string imageUrl
                    objectName: "film" + index
                    label: title
                    pictureUrl: imageUrl
                    tint: AppTheme.kindMovies
                    placeholderIcon: "movie"
                    onSelect: root.openPage("qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml", screenState.films, index)
                }
            }

            FavSection {
                objectName: "rowSeries"
                visible: !screenState.loading && screenState.seriesCount > 0
                title: L10n.myFavorites + " • " + L10n.series
                tint: AppTheme.kindSeries
                model: screenState.seriesList
                delegate: FavCard {
                    required property int index
                    required property string title
                    required property string imageUrl
                    objectName: "series" + index
                    label: title
                    pictureUrl: imageUrl
                    tint: AppTheme.kindSeries
                    placeholderIcon: "tv"
                    onSelect: root.openPage("qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml", screenState.seriesList, index)
                }
            }
        }
    }
}

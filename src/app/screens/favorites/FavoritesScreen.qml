pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The touch favourites page: three counters, then a row per kind of the
// favourite channels, films and series, in the user's order. Pulling the
// filled page down reloads it.
FocusScope {
    id: root

    readonly property FavoritesScreenState screenState: favoritesState
    // How far the page must be pulled past its top to reload.
    readonly property real pullThreshold: 80

    FavoritesScreenState { id: favoritesState }
    Component.onCompleted: favoritesState.start()

    component StatBubble: Rectangle {
        id: bubble
        property int count
        property string label
        property color colour

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: bubbleColumn.implicitHeight + 24
        radius: 14
        color: AppTheme.withOpacity(colour, 0.15)

        Column {
            id: bubbleColumn
            anchors.centerIn: parent
            spacing: 2
            Text {
                objectName: "count"
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(bubble.count)
                textFormat: Text.PlainText
                color: bubble.colour
                font.pixelSize: 26
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: bubble.label
                textFormat: Text.PlainText
                color: bubble.colour
                font.pixelSize: 13
            }
        }
    }

    component SectionHeader: RowLayout {
        id: header
        property string icon
        property color colour
        property string title
        property int count

        spacing: 10
        Rectangle {
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            radius: 8
            color: AppTheme.withOpacity(header.colour, 0.18)
            PathIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: header.icon
                color: header.colour
            }
        }
        Text {
            text: header.title
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Rectangle {
            objectName: "countBadge"
            Layout.preferredHeight: 22
            Layout.preferredWidth: Math.max(22, badgeText.implicitWidth + 12)
            radius: 11
            color: AppTheme.withOpacity(header.colour, 0.2)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: String(header.count)
                textFormat: Text.PlainText
                color: header.colour
                font.pixelSize: 12
                font.bold: true
            }
        }
        Item { Layout.fillWidth: true }
    }

    // A favourite channel: its logo (or a grey TV) and its cleaned name.
    component LiveCard: TvFocusableState {
        id: card
        property string name
        property string logoUrl
        readonly property bool active: focused || tap.pressed

        width: 120
        height: ListView.view ? ListView.view.height : 150
        scale: active ? 1.04 : 1.0
        Behavior on scale { NumberAnimation { duration: 150 } }

        FocusGlow {
            anchors.fill: logoArea
            z: -1
            color: AppTheme.kindLive
            radius: 12
            opacity: card.active ? 1 : 0
        }
        Rectangle {
            id: logoArea
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height - nameLabel.height - 6
            radius: 12
            color: AppTheme.darkCard
            border.width: card.active ? 2 : 0
            border.color: AppTheme.bodyText

            Image {
                id: logo
                anchors.fill: parent
                anchors.margins: 10
                source: card.logoUrl
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 200
                asynchronous: true
            }
            PathIcon {
                objectName: "logoFallback"
                anchors.centerIn: parent
                width: 36
                height: 36
                name: "tv"
                color: AppTheme.muted
                visible: logo.status === Image.Null || logo.status === Image.Error
            }
        }
        Text {
            id: nameLabel
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 2 * fontMetrics.height
            text: card.name
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            FontMetrics { id: fontMetrics; font: nameLabel.font }
        }
        TapHandler {
            id: tap
            onTapped: card.select()
        }
    }

    component PosterRow: ListView {
        id: row
        property bool series
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Series have no year: their rows give 0.
        delegate: PosterCard {
            required property int index
            required title
            required imageUrl
            required rating
            required year
            objectName: (row.series ? "series_" : "film_") + index
            width: 130
            height: row.height
            onTap: row.series ? favoritesState.openSeries(index, root) : favoritesState.openFilm(index, root)
        }
    }

    component EmptyState: Column {
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            radius: 22
            color: AppTheme.withOpacity(AppTheme.kindFavorites, 0.15)
            PathIcon {
                anchors.centerIn: parent
                width: 42
                height: 42
                name: "star_border"
                color: AppTheme.kindFavorites
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.noFavorites
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 20
            font.bold: true
        }
        Text {
            objectName: "emptyHint"
            width: Math.min(root.width - 48, 420)
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.noFavoritesHint
            textFormat: Text.PlainText
            color: AppTheme.muted
            font.pixelSize: 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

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
            title: L10n.myFavorites
            titleIcon: "star"
            titleIconColor: AppTheme.kindFavorites
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "loading"
                anchors.centerIn: parent
                color: AppTheme.accent
                visible: favoritesState.loading
            }

            EmptyState {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: !favoritesState.loading && favoritesState.isEmpty
            }

            Flickable {
                id: page
                objectName: "filledPage"
                readonly property real pull: Math.max(0, -contentY)

                anchors.fill: parent
                visible: !favoritesState.loading && !favoritesState.isEmpty
                clip: true
                contentWidth: width
                contentHeight: content.implicitHeight + 24
                boundsBehavior: Flickable.DragOverBounds
                flickableDirection: Flickable.VerticalFlick
                ScrollBar.vertical: DesktopScrollBar {}
                onDragEnded: if (pull >= root.pullThreshold) favoritesState.pullToRefresh()

                LoadingIndicator {
                    objectName: "pullIndicator"
                    x: (page.width - width) / 2
                    y: -page.contentY - height - 12 + Math.min(page.pull, root.pullThreshold)
                    width: 30
                    height: 30
                    color: AppTheme.accent
                    visible: page.pull > 0
                    opacity: Math.min(1, page.pull / root.pullThreshold)
                }

                ColumnLayout {
                    id: content
                    width: page.width
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        StatBubble {
                            objectName: "liveBubble"
                            count: favoritesState.liveCount
                            label: L10n.direct
                            colour: AppTheme.kindLive
                        }
                        StatBubble {
                            objectName: "filmBubble"
                            count: favoritesState.filmCount
                            label: L10n.movies
                            colour: AppTheme.kindMovies
                        }
                        StatBubble {
                            objectName: "seriesBubble"
                            count: favoritesState.seriesCount
                            label: L10n.series
                            colour: AppTheme.kindSeries
                        }
                    }

                    SectionHeader {
                        objectName: "liveHeader"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: favoritesState.liveCount > 0
                        icon: "live_tv"
                        colour: AppTheme.kindLive
                        title: L10n.liveChannelsTitle
                        count: favoritesState.liveCount
                    }
                    ListView {
                        id: liveRow
                        objectName: "liveRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 150
                        visible: favoritesState.liveCount > 0
                        orientation: ListView.Horizontal
                        spacing: 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: favoritesState.channels
                        delegate: LiveCard {
                            required property int index
                            required property string icon
                            // The model gives the name cleaned.
                            required name
                            objectName: "channel_" + index
                            logoUrl: icon
                            onSelect: favoritesState.openLive(index)
                        }
                    }

                    SectionHeader {
                        objectName: "filmHeader"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: favoritesState.filmCount > 0
                        icon: "movie"
                        colour: AppTheme.kindMovies
                        title: L10n.movies
                        count: favoritesState.filmCount
                    }
                    PosterRow {
                        objectName: "filmRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 240
                        visible: favoritesState.filmCount > 0
                        model: favoritesState.films
                    }

                    SectionHeader {
                        objectName: "seriesHeader"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: favoritesState.seriesCount > 0
                        icon: "tv"
                        colour: AppTheme.kindSeries
                        title: L10n.series
                        count: favoritesState.seriesCount
                    }
                    PosterRow {
                        objectName: "seriesRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 240
                        visible: favoritesState.seriesCount > 0
                        series: true
                        model: favoritesState.seriesList
                    }
                }
            }
        }
    }
}

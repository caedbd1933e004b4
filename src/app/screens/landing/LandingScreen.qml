pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The touch home page: the brand, the three section cards, the rails of
// the user's own data and, on a device that is not TV-style, the rate and
// share cards and the sign-in button.
FocusScope {
    id: root

    required property QtObject localeProvider

    readonly property LandingScreenState screenState: LandingScreenState {
        page: root
        localeProvider: root.localeProvider
    }
    readonly property alias flick: flick
    readonly property alias messageBar: messageBar

    Component.onCompleted: screenState.start()

    component ActionCard: Rectangle {
        id: card

        property string iconName
        property color accent
        property string title
        property string subtitle

        signal tap()

        width: parent ? parent.width : 0
        height: 78
        radius: 16
        color: cardTap.pressed ? Qt.darker(AppTheme.cardBackground, 1.2) : AppTheme.cardBackground
        border.width: activeFocus ? 2 : 1
        border.color: activeFocus ? card.accent : Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.35)
        activeFocusOnTab: true

        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                card.tap()
            }
        }

        Rectangle {
            id: badge
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: 46
            height: 46
            radius: 12
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18)
            PathIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                name: card.iconName
                color: card.accent
            }
        }
        Column {
            anchors { left: badge.right; leftMargin: 14; right: chevron.left; rightMargin: 8
                      verticalCenter: parent.verticalCenter }
            spacing: 3
            Text {
                width: parent.width
                text: card.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: card.subtitle
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
        PathIcon {
            id: chevron
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 24
            height: 24
            name: "chevron_right"
            color: AppTheme.bodySmall
        }
        MouseArea {
            id: cardTap
            anchors.fill: parent
            onClicked: card.tap()
        }
    }

    AppBackground {
        anchors.fill: parent
        intensity: 1.0

        Flickable {
            id: flick
            contentWidth: width
            contentHeight: content.height + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 20
                y: 28
                width: flick.width - 40
                spacing: 16

                BrandLogo {
                    anchors.horizontalCenter: parent.horizontalCenter
                    side: 96
                }

                BrandTitle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    line: L10n.yourIptvPlayer
                }

                CarteSection {
                    objectName: "liveCard"
                    width: parent.width
                    large: false
                    autofocus: false
                    pillLabel: L10n.tvCardLiveCta
                    emoji: "📡"
                    title: L10n.tvCardLiveTitle
                    subtitle: L10n.tvCardLiveSub
                    description: L10n.tvCardLiveDesc
                    color: AppTheme.kindLive
                    watermarkIcon: "live"
                    onTap: root.screenState.navigateToSection(LandingScreenState.LiveSection)
                }
                CarteSection {
                    objectName: "moviesCard"
                    width: parent.width
                    large: false
                    autofocus: false
                    pillLabel: L10n.tvCardMoviesCta
                    emoji: "🎬"
                    title: L10n.tvCardMoviesTitle
                    subtitle: L10n.tvCardMoviesSub
                    description: L10n.tvCardMoviesDesc
                    color: AppTheme.kindMovies
                    watermarkIcon: "movie"
                    onTap: root.screenState.navigateToSection(LandingScreenState.MoviesSection)
                }
                CarteSection {
                    objectName: "seriesCard"
                    width: parent.width
                    large: false
                    autofocus: false
                    pillLabel: L10n.tvCardSeriesCta
                    emoji: "📺"
                    title: L10n.tvCardSeriesTitle
                    subtitle: L10n.tvCardSeriesSub
                    description: L10n.tvCardSeriesDesc
                    color: AppTheme.kindSeries
                    watermarkIcon: "tv"
                    onTap: root.screenState.navigateToSection(LandingScreenState.SeriesSection)
                }

                Column {
                    objectName: "rails"
                    width: parent.width
                    spacing: 18
                    bottomPadding: repeater.count > 0 ? 20 : 0

                    Repeater {
                        id: repeater
                        model: root.screenState.rails
                        delegate: ContentRail {
                            required property var modelData
                            objectName: "rail" + modelData.rail
                            width: parent ? parent.width : 0
                            title: L10n.current.message(modelData.titleKey)
                            iconName: modelData.icon
                            accent: modelData.colour
                            portrait: modelData.portrait
                            model: modelData.model
                            onActivated: (row) => root.screenState.ouvrir(modelData.rail, row)
                        }
                    }
                }

                ActionCard {
                    objectName: "rateCard"
                    visible: !DeviceType.isTv
                    iconName: "star"
                    accent: AppTheme.kindFavorites
                    title: L10n.rateApp
                    subtitle: L10n.rateAppSubtitleLanding
                    onTap: root.screenState.openRating()
                }
                ActionCard {
                    objectName: "shareCard"
                    visible: !DeviceType.isTv
                    iconName: "share"
                    accent: AppTheme.secondaryColor
                    title: L10n.shareApp
                    subtitle: L10n.shareAppSubtitle
                    onTap: RatingScreenActions.share(root)
                }

                TouchActionButton {
                    objectName: "signInButton"
                    visible: !DeviceType.isTv
                    width: parent.width
                    text: L10n.signIn
                    iconName: "login"
                    ink: AppTheme.accent
                    outline: AppTheme.accent
                    onClicked: root.screenState.openLogin()
                }
            }
        }
    }

    // A failed share from this page (its card or button) shows here.
    Connections {
        target: RatingScreenActions
        function onShareFailed(view, text) {
            if (view === root)
                messageBar.show(text, { tone: "neutral" })
        }
    }

    MessageBar {
        id: messageBar
        anchors.fill: parent
        z: 10
    }
}

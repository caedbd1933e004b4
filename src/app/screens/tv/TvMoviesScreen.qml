import QtQuick
import Zuvex

// The films section of the TV home.
TvMoviesScreenState {
    id: root

    // Back actions on the section's first page go through this guard.
    readonly property Item popGuard: guard

    Component.onCompleted: start()

    TabBackGuard {
        id: guard
        section: root
        active: root.active
        categoryOpen: root.categoryOpen
        onCloseCategory: root.backToCategories()
    }

    function enterFromSidebar() {
        return content.enterFromSidebar()
    }

    TvCatalogueContent {
        id: content
        anchors.fill: parent
        focus: true
        screenState: root
        title: L10n.movies
        searchHint: L10n.searchMovie
        cardIcon: "movie"
        placeholder: "movie"
        detailPage: "qrc:/Zuvex/screens/tv/TvMovieDetailScreen.qml"
    }
}

import QtQuick
import Zuvex

// The series section of the TV home.
TvSeriesScreenState {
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
        title: L10n.series
        searchHint: L10n.searchSeries
        cardIcon: "tv"
        placeholder: root.categoryOpen ? "tv" : "video_library"
        detailPage: "qrc:/Zuvex/screens/tv/TvSeriesDetailScreen.qml"
    }
}

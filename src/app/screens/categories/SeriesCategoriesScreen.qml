import QtQuick
import Zuvex

// The touch grid of the series categories (a tab of the home shell, or a
// page pushed by the landing page).
CategoriesScreen {
    // The application's locale holder, kept for the pages it opens.
    property var localeProvider

    screenState: SeriesCategoriesScreenState {}
    title: L10n.series
    titleIcon: "tv"
    accent: AppTheme.kindSeries
    cardIcon: "video_library"
    searchHint: L10n.searchSeries
    results: Component { SeriesSearchResults {} }
}

import QtQuick
import Zuvex

// The touch grid of the film categories (a tab of the home shell, or a page
// pushed by the landing page).
CategoriesScreen {
    // The application's locale holder, kept for the pages it opens.
    property var localeProvider

    screenState: MoviesCategoriesScreenState {}
    title: L10n.movies
    titleIcon: "movie"
    accent: AppTheme.kindMovies
    cardIcon: "movie"
    searchHint: L10n.searchMovie
    results: Component { MovieSearchResults {} }
}

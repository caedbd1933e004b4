import QtQuick
import Zuvex

// The films of one category. `category`: {categoryId, categoryName}.
PosterListScreen {
    property alias category: listState.category

    screenState: MoviesListScreenState { id: listState }
    searchHint: L10n.searchMovie
}

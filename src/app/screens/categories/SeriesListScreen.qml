import QtQuick
import Zuvex

// The series of one category. `category`: {categoryId, categoryName}.
PosterListScreen {
    property alias category: listState.category

    screenState: SeriesListScreenState { id: listState }
    searchHint: L10n.searchSeries
}

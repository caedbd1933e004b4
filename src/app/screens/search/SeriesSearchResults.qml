import QtQuick
import Zuvex

// The series matching `query`: titles first, then those whose cast holds it
// or whose title the actor look-up gave.
PosterSearchResults {
    id: root

    property string query

    screenState: SeriesSearchResultsState { query: root.query }
}

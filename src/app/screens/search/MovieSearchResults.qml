import QtQuick
import Zuvex

// The films matching `query`: titles first, then the films of the actor it
// names once the look-up has answered.
PosterSearchResults {
    id: root

    property string query

    screenState: MovieSearchResultsState { query: root.query }
}

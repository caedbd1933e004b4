import QtQuick
import Zuvex

// The films section of the TV home. Until it is built it only shows what the
// catalogue holder serves for its kind.
TvSectionPlaceholder {
    // The section is the one shown.
    property bool active: false
    title: L10n.movies
    kind: TvSectionPlaceholderState.Movies
}

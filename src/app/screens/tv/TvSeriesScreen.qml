import QtQuick
import Zuvex

// The series section of the TV home. Until it is built it only shows what the
// catalogue holder serves for its kind.
TvSectionPlaceholder {
    // The section is the one shown.
    property bool active: false
    title: L10n.series
    kind: TvSectionPlaceholderState.Series
}

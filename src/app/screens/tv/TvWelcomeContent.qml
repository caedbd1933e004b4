import QtQuick
import Zuvex

// The welcome section of the TV home. Until it is built it only names itself.
TvSectionPlaceholder {
    // Shows another section of the home (tab number).
    property var switchTo
    title: L10n.home
}

import QtQuick
import Zuvex

// The favourites section of the TV home. Until it is built it only names itself.
TvSectionPlaceholder {
    title: L10n.myFavorites
}

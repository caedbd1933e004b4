import QtQuick
import Zuvex

// The settings section of the TV home. Until it is built it only names itself.
TvSectionPlaceholder {
    required property QtObject localeProvider
    title: L10n.settings
}

import QtQuick
import Zuvex

// The touch grid of the live categories (a tab of the home shell, or a page
// pushed by the landing page).
CategoriesScreen {
    // The application's locale holder, kept for the pages it opens.
    property var localeProvider

    screenState: LiveCategoriesScreenState {}
    title: L10n.direct
    titleIcon: "live_tv"
    accent: AppTheme.kindLive
    cardIcon: "tv"
    logos: true
    searchHint: L10n.searchChannel
    hiddenTooltip: L10n.hiddenCategories
    results: Component { LiveSearchResults {} }
}

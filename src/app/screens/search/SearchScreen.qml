import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The touch search: three pages (live, films, series) sharing one query.
// A page shows its results once its list is loaded and the query is not
// blank, else the prompt.
FocusScope {
    id: root

    property int initialTab: 0
    // The route table's name for the initial page.
    property alias firstTab: root.initialTab

    readonly property SearchScreenState screenState: searchState

    SearchScreenState {
        id: searchState
        currentTab: root.initialTab
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        TouchTopBar {
            Layout.fillWidth: true
            title: L10n.searchTitle
        }

        Row {
            objectName: "tabs"
            Layout.fillWidth: true

            Repeater {
                model: [L10n.direct, L10n.movies, L10n.series]

                Item {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: searchState.currentTab === index
                    objectName: "tab_" + index
                    width: (root.width - 24) / 3
                    height: 44

                    Text {
                        anchors.centerIn: parent
                        text: tab.modelData
                        textFormat: Text.PlainText
                        color: tab.selected ? AppTheme.accent : AppTheme.muted
                        font.pixelSize: 16
                        font.weight: tab.selected ? Font.DemiBold : Font.Normal
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 3
                        color: AppTheme.accent
                        visible: tab.selected
                    }
                    TapHandler {
                        onTapped: searchState.currentTab = tab.index
                    }
                }
            }
        }

        // A new, empty field for each page, with that page's hint.
        Repeater {
            model: [searchState.currentTab]

            CatalogSearchField {
                objectName: "searchField"
                Layout.fillWidth: true
                focus: true
                tv: false
                debounce: 300
                ready: searchState.ready
                hint: searchState.hint
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => searchState.suggestions(text)
                loadAction: () => searchState.load(searchState.currentTab)
                onChanged: (query) => searchState.query = query
            }
        }

        // A mirrored SwipeView of this toolkit loses its place when its
        // pages settle (it shows no page, or another tab's, in Arabic): the
        // pager keeps a left-to-right layout of its own and, in a mirrored
        // screen, holds the pages in reverse order, so that each page still
        // lies under its tab and a swipe brings the tab beside it.
        SwipeView {
            id: pages
            objectName: "pages"
            readonly property bool reversed: root.LayoutMirroring.enabled
            readonly property int pageCount: 3
            // The tab of a place in the pager, and the place of a tab.
            function tabAt(place) {
                return reversed ? pageCount - 1 - place : place
            }
            Layout.fillWidth: true
            Layout.fillHeight: true
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            clip: true
            currentIndex: tabAt(searchState.currentTab)
            onCurrentIndexChanged: searchState.currentTab = tabAt(currentIndex)

            Repeater {
                model: pages.pageCount

                Loader {
                    id: page
                    required property int index
                    readonly property int tab: pages.tabAt(index)
                    objectName: "page_" + tab
                    // Sized by hand: a size the pager gives follows the
                    // implicit size of each view loaded, and moves the pages.
                    width: pages.availableWidth
                    height: pages.availableHeight
                    LayoutMirroring.enabled: pages.reversed
                    LayoutMirroring.childrenInherit: true
                    readonly property bool results: searchState.revision >= 0 && searchState.showResults(tab)
                    sourceComponent: !results ? typeHint : tab === 0 ? liveResults : tab === 1 ? movieResults : seriesResults
                }
            }
        }
    }

    Component {
        id: typeHint
        SearchTypeHint {}
    }
    Component {
        id: liveResults
        LiveSearchResults { query: searchState.query }
    }
    Component {
        id: movieResults
        MovieSearchResults { query: searchState.query }
    }
    Component {
        id: seriesResults
        SeriesSearchResults { query: searchState.query }
    }
}

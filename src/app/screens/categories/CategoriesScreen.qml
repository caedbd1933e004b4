pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Zuvex

// The body shared by the three touch category screens: top bar, search row,
// then either the search results or the category grid with its pull to
// refresh. The kind's state (`screenState`) decides; this file only lays out.
FocusScope {
    id: root

    required property CategoriesScreenState screenState
    property string title
    property string titleIcon
    property color accent
    property string cardIcon
    property bool logos: false
    property string searchHint
    // The tooltip of the hidden-categories button, or none.
    property string hiddenTooltip
    // The kind's search results view; it gets `query`.
    property Component results

    // How far the grid must be pulled past its top to refresh.
    readonly property real pullDistance: 80

    Component.onCompleted: screenState.start()

    Connections {
        target: root.screenState
        function onHideSheetRequested(categoryId, categoryName) { sheet.ask(categoryId, categoryName) }
        function onUndoBarRequested(text, categoryId) {
            root.screenState.undoBarShown(messageBar.show(text, { action: L10n.undo, persistent: true }), categoryId)
        }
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
            // Pushed over another page (from the landing page), not as a tab.
            backVisible: root.StackView.index > 0
            title: root.title
            titleIcon: root.titleIcon
            titleIconColor: root.accent

            RoundIconButton {
                objectName: "hiddenButton"
                visible: root.screenState.hiddenCount > 0
                icon: "visibility_off"
                tooltip: root.hiddenTooltip
                onClicked: root.screenState.openHiddenCategories(root)
            }
            RoundIconButton {
                objectName: "searchButton"
                icon: "search"
                onClicked: root.screenState.openSearch(root)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            CatalogSearchField {
                objectName: "searchField"
                Layout.fillWidth: true
                tv: false
                debounce: 300
                ready: root.screenState.searchReady
                hint: root.searchHint
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => root.screenState.suggestions(text)
                loadAction: () => root.screenState.loadFullList()
                onChanged: (query) => root.screenState.query = query
            }
            CatalogSortButton {
                objectName: "sortButton"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                objectName: "results"
                anchors.fill: parent
                active: root.screenState.showResults
                sourceComponent: root.results
                onLoaded: item.query = Qt.binding(() => root.screenState.query)
            }

            Item {
                objectName: "gridArea"
                anchors.fill: parent
                visible: !root.screenState.showResults

                LoadingIndicator {
                    objectName: "loading"
                    anchors.centerIn: parent
                    visible: root.screenState.loading
                    color: AppTheme.accent
                }

                Text {
                    objectName: "errorText"
                    anchors.fill: parent
                    anchors.margins: 20
                    visible: root.screenState.error !== ""
                    text: root.screenState.error
                    textFormat: Text.PlainText
                    color: AppTheme.muted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 10
                    visible: !root.screenState.loading && root.screenState.error === ""

                    Rectangle {
                        objectName: "hiddenBanner"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        visible: root.screenState.hiddenBanner !== ""
                        radius: 12
                        color: bannerTap.pressed ? AppTheme.surface : AppTheme.darkCard

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 10
                            spacing: 10

                            PathIcon {
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                name: "visibility_off"
                                color: AppTheme.muted
                            }
                            Text {
                                objectName: "hiddenBannerText"
                                Layout.fillWidth: true
                                // Read again when the language changes.
                                text: L10n.localeName, root.screenState.hiddenBanner
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                            PathIcon {
                                Layout.preferredWidth: 22
                                Layout.preferredHeight: 22
                                name: "chevron_right"
                                color: AppTheme.muted
                            }
                        }
                        TapHandler {
                            id: bannerTap
                            onTapped: root.screenState.openHiddenCategories(root)
                        }
                    }

                    GridView {
                        id: grid
                        objectName: "categoryGrid"
                        readonly property int columns: root.screenState._gridColumns(
                            root.Window.width > 0 ? root.Window.width : root.width)
                        readonly property real gap: 10
                        // Pulled far enough past the top: a release refreshes.
                        readonly property bool armed: verticalOvershoot < -root.pullDistance
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        focus: true
                        keyNavigationEnabled: true
                        model: root.screenState.cards
                        // Room around the cells, inside the clip, for a focused
                        // card's growth (8 %) and the inner rings of its glow,
                        // the same at either side whatever the direction.
                        readonly property real room: Math.ceil(width / columns * 0.04) + 8
                        leftMargin: room
                        rightMargin: room
                        topMargin: room
                        bottomMargin: room
                        cellWidth: (width - leftMargin - rightMargin) / columns
                        // Cards 1.05 times as wide as high, 10 px apart.
                        cellHeight: (cellWidth - gap) / 1.05 + gap
                        boundsBehavior: Flickable.DragOverBounds
                        ScrollBar.vertical: DesktopScrollBar {}
                        onDraggingChanged: if (!dragging && armed) root.screenState.refresh()
                        // Cards that arrive after the grid was made leave it
                        // without a current cell: the arrows start from the first.
                        onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
                        // The first card (the favourites folder) has the focus
                        // as the grid's current cell; a card's own autofocus
                        // would take it back whenever its delegate is made again.

                        delegate: FocusScope {
                            id: cell
                            required property int index
                            required property string categoryId
                            required property string name
                            required property bool isFavorites
                            required property var previews
                            width: grid.cellWidth
                            height: grid.cellHeight
                            focus: GridView.isCurrentItem
                            onActiveFocusChanged: if (activeFocus) grid.currentIndex = index

                            CategoryGridCard {
                                objectName: "card_" + cell.categoryId
                                x: grid.gap / 2
                                y: grid.gap / 2
                                width: grid.cellWidth - grid.gap
                                height: grid.cellHeight - grid.gap
                                focus: true
                                name: cell.name
                                icon: root.cardIcon
                                isFavorites: cell.isFavorites
                                menuEnabled: false
                                previews: cell.previews
                                logos: root.logos
                                onSelect: root.screenState.openCategory(cell.index, root)
                                onLongPress: root.screenState.longPress(cell.index)
                            }
                        }
                    }
                }

                LoadingIndicator {
                    objectName: "refreshIndicator"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: 32
                    height: 32
                    lineWidth: 2.5
                    color: AppTheme.accent
                    visible: root.screenState.refreshing || grid.verticalOvershoot < -8
                    opacity: root.screenState.refreshing || grid.armed ? 1 : 0.5
                }
            }
        }
    }

    HideCategorySheet {
        id: sheet
        onHide: (categoryId, categoryName) => root.screenState.hideCategory(categoryId, categoryName)
    }

    MessageBar {
        id: messageBar
        objectName: "messageBar"
        anchors.fill: parent
        z: 10
        onActionTriggered: (id) => root.screenState.barAction(id)
    }
}

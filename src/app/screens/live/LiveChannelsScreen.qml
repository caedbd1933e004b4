import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Zuvex

// The touch grid of one live category: filter, sort, stars, play with the
// shown list as the queue; in the favourites folder, a long press drags a
// card onto another to arrange the favourites.
FocusScope {
    id: root

    property string categoryId
    property string categoryName

    readonly property LiveChannelsScreenState screenState: channelsState

    LiveChannelsScreenState {
        id: channelsState
        categoryId: root.categoryId
        categoryName: root.categoryName
        onMessageRequested: (text) => messageBar.replace(text)
        onFocusChannelRequested: (row) => returnFocus.answer(row)
    }
    Component.onCompleted: channelsState.start()

    // After the player: the card of the channel it showed last, once this
    // page is on top again.
    ReturnFocus {
        id: returnFocus
        place: (row) => root.focusChannel(row)
    }

    // The card of that row, scrolled into view. False while it is not made
    // yet.
    function focusChannel(row) {
        if (row < 0 || row >= grid.count)
            return true
        grid.currentIndex = row
        grid.positionViewAtIndex(row, GridView.Contain)
        const card = cardIn(grid.currentItem, "card_" + row)
        if (!card)
            return false
        card.forceActiveFocus()
        return true
    }

    function cardIn(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = cardIn(item.children[i], name)
            if (found)
                return found
        }
        return null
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
            title: channelsState.title
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "loading"
                anchors.centerIn: parent
                width: 40
                height: 40
                color: AppTheme.accent
                visible: channelsState.loading
            }

            Text {
                objectName: "errorText"
                anchors.fill: parent
                anchors.margins: 20
                visible: channelsState.error !== ""
                text: channelsState.error
                textFormat: Text.PlainText
                color: AppTheme.muted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                objectName: "noFavorites"
                anchors.centerIn: parent
                visible: channelsState.noFavorites
                text: L10n.noFavoritesYet
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 16
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                visible: !channelsState.loading && channelsState.error === "" && !channelsState.noFavorites

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    SearchBarWidget {
                        objectName: "searchBar"
                        Layout.fillWidth: true
                        hint: L10n.searchChannel
                        onChanged: (text) => channelsState.query = text
                    }
                    CatalogSortButton {}
                }

                GridView {
                    id: grid
                    objectName: "channelGrid"
                    readonly property int columns: channelsState.gridColumns(root.Window.width > 0 ? root.Window.width : root.width)
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    focus: true
                    model: channelsState.channels
                    cellWidth: DetailParts.gridCellWidth(width, columns)
                    // Cells 0.85 times as wide as high, 10 px apart.
                    cellHeight: (cellWidth - 10) / 0.85 + 10
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: DesktopScrollBar {}

                    delegate: Item {
                        id: cell
                        required property int index
                        required property double streamId
                        required property string name
                        required property string icon
                        required property bool favourite
                        required property string programme
                        objectName: "cell_" + index
                        width: grid.cellWidth
                        height: grid.cellHeight

                        Component {
                            id: card
                            ChannelGridCard {
                                name: cell.name
                                logoUrl: cell.icon
                                isFav: cell.favourite
                                nowPlaying: cell.programme
                                onTap: channelsState.open(cell.index)
                                onFav: channelsState.toggleFavorite(cell.index)
                            }
                        }

                        Loader {
                            x: 5
                            y: 5
                            width: grid.cellWidth - 10
                            height: grid.cellHeight - 10
                            focus: true
                            sourceComponent: channelsState.arrangeable ? arrangeCell : plainCell
                        }

                        Component {
                            id: plainCell
                            ChannelGridCard {
                                objectName: "card_" + cell.index
                                focus: true
                                name: cell.name
                                logoUrl: cell.icon
                                isFav: cell.favourite
                                nowPlaying: cell.programme
                                autofocus: cell.index === 0
                                onTap: channelsState.open(cell.index)
                                onFav: channelsState.toggleFavorite(cell.index)
                            }
                        }
                        Component {
                            id: arrangeCell
                            CaseRangeable {
                                objectName: "arrange_" + cell.index
                                streamId: cell.streamId
                                feedback: card
                                onDropped: (draggedId) => channelsState.drop(draggedId, cell.streamId)

                                ChannelGridCard {
                                    objectName: "card_" + cell.index
                                    focus: true
                                    name: cell.name
                                    logoUrl: cell.icon
                                    isFav: cell.favourite
                                    nowPlaying: cell.programme
                                    autofocus: cell.index === 0
                                    onTap: channelsState.open(cell.index)
                                    onFav: channelsState.toggleFavorite(cell.index)
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    objectName: "arrangeHint"
                    Layout.fillWidth: true
                    visible: channelsState.arrangeHint !== ""
                    spacing: 6

                    PathIcon {
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        name: "swap_vert"
                        color: AppTheme.muted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: channelsState.arrangeHint
                        textFormat: Text.PlainText
                        color: AppTheme.muted
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // Laid over the whole screen: only its strip at the bottom takes input.
    MessageBar {
        id: messageBar
        objectName: "messageBar"
        anchors.fill: parent
        compact: true
    }
}

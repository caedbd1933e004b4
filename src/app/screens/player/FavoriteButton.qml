import QtQuick
import QtQuick.Controls
import Zuvex

// The favourite star of the entry that plays (for an episode, its series):
// gold and filled while it is a favourite. A toggle that went through is
// confirmed for two seconds at the bottom of the window.
FocusScope {
    id: root

    // The favourite's id and list, and the name and picture stored with it.
    property alias favoriteId: favorite.favoriteId
    property alias kind: favorite.kind
    property alias name: favorite.name
    property alias icon: favorite.icon
    property FocusNode focusNode: null
    property real size: 40
    // The bar the button sits in: the message stands above it, never over
    // its buttons, nor over the star's tooltip, which the pointer that
    // clicked the star shows.
    property Item messageAbove: null

    readonly property bool isFavorite: favorite.isFavorite

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    FavoriteButtonState {
        id: favorite
        onToggled: (wasFavorite) => snack.show(wasFavorite ? L10n.removedFromFavorites : L10n.addedToFavorites)
    }

    PlayerRoundButton {
        id: button
        objectName: "favoriteButton"
        focus: true
        size: root.size
        focusNode: root.focusNode
        icon: favorite.isFavorite ? "star" : "star_border"
        color: favorite.isFavorite ? AppTheme.gold : undefined
        tooltip: favorite.isFavorite ? L10n.removeFavorite : L10n.addFavorite
        onPressed: favorite.toggle()
    }

    Popup {
        id: snack
        objectName: "favoriteSnack"

        // The lowest its bottom edge may stand, in the overlay.
        property real bottomLimit: parent ? parent.height - 24 : 0

        function show(message) {
            snackText.text = message
            if (parent) {
                const bar = root.messageAbove
                const belowBar = bar ? bar.mapToItem(parent, 0, 0).y - 12 : parent.height - 24
                bottomLimit = Math.min(parent.height - 24, belowBar, button.toolTipTopIn(parent) - 8)
            }
            open()
            snackTimer.restart()
        }

        parent: Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        // From the content's own height: the overlay shrinks a popup that
        // does not fit, and a place taken from the shrunk height would move
        // it again, without end.
        y: Math.max(0, bottomLimit - implicitHeight)
        padding: 14
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            color: AppTheme.playerDisc
            radius: 10
        }

        Text {
            id: snackText
            objectName: "snackText"
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 15
        }

        Timer {
            id: snackTimer
            interval: 2000
            onTriggered: snack.close()
        }
    }
}

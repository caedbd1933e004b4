import QtQuick
import Zuvex

// One live channel of the TV grids: the channel part (logo, name, the
// programme on now) and its favourite star, two focus stops side by side,
// so Right moves from the channel to its star. The channel part has a
// long-press action exactly while `hasLongPress` is set.
// The tile is a focus scope that starts on the channel part, so a grid
// moving its current tile by the arrows puts the focus on a stop.
FocusScope {
    id: root

    property string name
    property string icon
    property string programme
    property bool favourite: false
    property bool autofocus: false
    property bool hasLongPress: false
    readonly property alias channelPart: channelPart
    readonly property alias starPart: starPart

    signal select()
    signal star()
    signal longPress()

    implicitHeight: 84

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: AppTheme.darkCard
    }

    // Anchors rather than layouts: the grid makes a row of these at every
    // step of the focus, and layouts would cost each tile their passes.
    TvFocusable {
        id: channelPart
        objectName: "channelPart"
        focus: true
        anchors.left: parent.left
        anchors.right: starPart.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        focusScale: 1.03
        borderRadius: 14
        roundedSide: "start"
        // The content keeps clear of the rounded corners.
        clipsContent: false
        autofocus: root.autofocus
        onSelect: root.select()
        onLongPress: root.longPress()
        // Follows the flag, not the moment the tile was made: a grid that
        // reuses its tiles hands a tile made for one category on to the
        // next (an ordinary category's tile to the favourites folder, where
        // a held OK must arrange and not play).
        longPressEnabled: root.hasLongPress
        // The star is the next stop toward it, before any other tile.
        Keys.onPressed: (event) => {
            if (event.key === (root.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right)) {
                starPart.forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
        }

        Item {
            Item {
                id: logoBox
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: 48

                Image {
                    id: logo
                    objectName: "logo"
                    anchors.fill: parent
                    source: root.icon
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize.height: 96
                    visible: status === Image.Ready
                }
                // Built only for a channel without a logo.
                Loader {
                    anchors.centerIn: parent
                    active: root.icon === "" || logo.status === Image.Error
                    sourceComponent: PathIcon {
                        objectName: "placeholder"
                        width: 32
                        height: 32
                        name: "tv"
                        color: AppTheme.muted
                    }
                }
            }

            // The texts' alignment is set, so that it mirrors with the
            // layout whatever the language of a channel's name.
            Column {
                anchors.left: logoBox.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "name"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.name
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 17
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "programme"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    visible: root.programme !== ""
                    text: root.programme
                    textFormat: Text.PlainText
                    color: AppTheme.muted
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    TvFocusable {
        id: starPart
        objectName: "starPart"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 64
        focusScale: 1.1
        borderRadius: 14
        roundedSide: "end"
        clipsContent: false
        onSelect: root.star()
        Keys.onPressed: (event) => {
            if (event.key === (root.LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left)) {
                channelPart.forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
        }

        Item {
            PathIcon {
                anchors.centerIn: parent
                width: 28
                height: 28
                name: root.favourite ? "star" : "star_border"
                color: root.favourite ? AppTheme.gold : AppTheme.muted
            }
        }
    }
}

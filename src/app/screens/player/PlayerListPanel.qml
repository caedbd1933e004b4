pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The side panel of the player's queue: the entries of the group that plays,
// opened centred on the playing one with the focus on it. Choosing a row
// plays it and keeps the panel open; 5 s without keys, presses, drags or the
// wheel over it close it. Its foot, over the player's control bar, holds no
// row: "Liste" stands there as on the bar, and a click in it closes the
// panel, so that clicking "Liste" again never plays an entry.
FocusScope {
    id: root

    required property PlayerListModel model
    property string title
    // The player's corner radius, when the panel lies along its edge.
    property real cornerRadius: 0
    // The player's control bar, which the foot covers: its height from the
    // panel's bottom, and where its "Liste" stands, from the start edge and
    // from the bar's top.
    property real footHeight: 0
    property real footButtonStart: 0
    property real footButtonTop: 0

    signal selected(int queueIndex)
    signal closeRequested()

    width: Math.min((Window.window ? Window.window.width : parent.width) * 0.62, 420)
    focus: true

    PlayerListPanelState {
        id: panelState
        onIdle: root.closeRequested()
    }

    // Keys from the rows re-arm the idle time and go on unhandled.
    Keys.onPressed: (event) => { panelState._rearmer(); event.accepted = false }

    // The panel takes the pointer over its whole area: a click between its
    // rows or on its title never reaches the picture beneath (a tap there
    // closes the panel).
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => { wheel.accepted = true }
    }

    // The panel lies along the player's outer edge: its outer corners follow
    // the player's rounded corners. The rounding of its inner side runs
    // past the clip, so that side stays straight.
    Item {
        anchors.fill: parent
        clip: root.cornerRadius > 0

        Rectangle {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: parent.width + root.cornerRadius
            radius: root.cornerRadius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.withOpacity(AppTheme.shade, 0.94) }
                GradientStop { position: 1; color: AppTheme.withOpacity(AppTheme.shade, 0.80) }
            }
        }
        Rectangle {
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 1
            color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)
        }
    }

    // Presses, drags and the wheel anywhere over the panel re-arm it; hover
    // alone does not.
    MouseArea {
        anchors.fill: parent
        z: 10
        propagateComposedEvents: true
        onPressed: (mouse) => { panelState._rearmer(); mouse.accepted = false }
        onPositionChanged: (mouse) => { if (pressed) panelState._rearmer() }
        onWheel: (wheel) => { panelState._rearmer(); wheel.accepted = false }
    }

    Row {
        id: header
        x: 12
        y: 12
        width: root.width - 24
        height: 40
        spacing: 10
        PlayerIcon { name: "menu"; color: AppTheme.accent; size: 24; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "panelTitle"
            width: header.width - 24 - 40 - countText.implicitWidth - 30
            anchors.verticalCenter: parent.verticalCenter
            text: root.title.length > 0 ? root.title : L10n.playerList
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.bold: true
            font.pixelSize: 18
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            textFormat: Text.PlainText
            id: countText
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.count
            color: AppTheme.muted
        }
        Rectangle {
            objectName: "closeButton"
            width: 40; height: 40; radius: 20
            color: closeArea.containsMouse ? AppTheme.withOpacity(AppTheme.bodyText, 0.12) : "transparent"
            PlayerIcon { anchors.centerIn: parent; name: "close"; size: 22 }
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.closeRequested()
            }
        }
    }

    ListView {
        id: list
        objectName: "entries"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: foot.top; topMargin: 8 }
        leftMargin: 8
        rightMargin: 8
        clip: true
        focus: true
        model: root.model
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        Keys.onPressed: (event) => { panelState._rearmer(); event.accepted = false }

        delegate: TvFocusable {
            id: row
            required property int index
            required property int queueIndex
            required property string title
            required property string image
            required property bool live
            required property bool current

            width: list.width - 16
            height: 68
            focus: ListView.isCurrentItem
            onSelect: {
                panelState._rearmer()
                root.selected(row.queueIndex)
            }

            Rectangle {
                color: row.current ? AppTheme.withOpacity(AppTheme.accent, 0.28) : AppTheme.withOpacity(AppTheme.bodyText, 0.05)
                radius: 10
                Row {
                    anchors.fill: parent
                    anchors.margins: 11
                    spacing: 12
                    Rectangle {
                        width: row.live ? 64 : 40
                        height: 46
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 6
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.06)
                        Image {
                            id: thumb
                            anchors.fill: parent
                            anchors.margins: row.live ? 4 : 0
                            source: row.image
                            visible: status === Image.Ready
                            fillMode: row.live ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        PlayerIcon {
                            objectName: "kindIcon"
                            anchors.centerIn: parent
                            visible: !thumb.visible
                            name: row.live ? "tv" : "movie"
                            color: AppTheme.muted
                            size: 22
                        }
                    }
                    // Beside the thumbnail on the reading side, whatever the
                    // name's script; the name reads in its own direction.
                    Text {
                        width: parent.width - (row.live ? 64 : 40) - 12 - (row.current ? 36 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        text: row.title
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.bold: row.current
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    PlayerIcon {
                        visible: row.current
                        anchors.verticalCenter: parent.verticalCenter
                        name: "volume_up"
                        color: AppTheme.accent
                        size: 24
                    }
                }
            }
        }

        Component.onCompleted: {
            const row = root.model.currentRow
            if (row >= 0)
                currentIndex = row
            contentY = panelState._controleur(count, row, height) - topMargin
        }
    }

    Item {
        id: foot
        objectName: "listFoot"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: root.footHeight

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12 }
            height: 1
            color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)
        }
        // The bar's "Liste", drawn where the bar has it; the pointer alone
        // reaches it, through the foot's area.
        PlayerRoundButton {
            objectName: "footListButton"
            anchors { left: parent.left; top: parent.top; leftMargin: root.footButtonStart; topMargin: root.footButtonTop }
            enabled: false
            size: 40
            icon: "menu"
            label: L10n.playerList
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.closeRequested()
        }
    }

    Component.onCompleted: {
        panelState._rearmer()
        Qt.callLater(() => {
            if (list.currentItem)
                list.currentItem.forceActiveFocus()
        })
    }
}

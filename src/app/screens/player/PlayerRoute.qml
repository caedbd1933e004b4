import QtQuick
import Zuvex

// The player's page on the root navigator: a dark barrier over the
// interface and, centred, a box of 92 % of the window with rounded corners
// and a shadow, which the player view fills. A tap on the barrier is a back
// request; back requests go to the player, which closes its list first.
Item {
    id: route

    property PlayerQueueHolder file
    property int startIndex: 0
    property string listTitle

    readonly property bool canPop: false
    function popInvoked(didPop) {
        if (!didPop)
            player.retour()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.playerBarrier
        Accessible.name: "lecteur"
        MouseArea {
            anchors.fill: parent
            onClicked: player.retour()
        }
    }

    Rectangle {
        anchors.centerIn: box
        width: box.width + 40
        height: box.height + 40
        radius: 14 + 20
        color: AppTheme.playerShadow
        opacity: 0.5
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: parent.width * 0.92
        height: parent.height * 0.92
        radius: 14
        clip: true
        color: AppTheme.videoBackground

        TvPlayerScreen {
            id: player
            anchors.fill: parent
            file: route.file
            startIndex: route.startIndex
            listTitle: route.listTitle
            focus: true
            onCloseRequested: {
                const nav = route.Navigateur.navigateur
                if (nav)
                    nav.pop()
            }
        }
    }

    Component.onCompleted: player.forceActiveFocus()
}

import QtQuick
import QtQuick.Controls
import Zuvex

// The player's page on the root navigator: a dark barrier over the
// interface and, centred, a box of 92 % of the window with rounded corners
// and a shadow, which the player view fills. A tap on the barrier is a back
// request; back requests go to the player, which closes its list first.
// The route fades in over 180 ms while its box grows from 96 % of its size,
// and leaves the same way in 140 ms; the interface stays painted beneath.
// A focus scope: when a page above it (the guide) goes, the navigator's
// focus comes back through it to the player.
FocusScope {
    id: route

    // 0: gone, 1: shown; linear both ways.
    property real shown: 0
    opacity: shown
    NumberAnimation on shown { from: 0; to: 1; duration: 180 }
    NumberAnimation {
        id: exit
        target: route
        property: "shown"
        to: 0
        duration: 140
        // The route takes itself off the stack, with whatever lies above it
        // (the guide): the top page is not always this route, and a route
        // left behind would keep the player counted open, which turns every
        // later window close into a back action. It leaves with the index of
        // the entry shown last, so that the screen that opened it can put
        // the focus on the channel zapped to.
        onFinished: {
            const view = route.StackView.view
            const index = route.StackView.index
            if (!view || index < 0)
                return
            const shown = player.playerState.index
            if (index < view.depth - 1)
                view.pop(route, StackView.Immediate)
            const nav = route.Navigator.navigator
            if (nav && route.StackView.index === view.depth - 1)
                nav.popOverlay(shown)
            else if (index > 0)
                view.pop(view.get(index - 1), StackView.Immediate)
        }
    }

    property PlayerQueueHolder file
    property int startIndex: 0
    property string listTitle

    readonly property bool canPop: false
    function popInvoked(didPop) {
        if (!didPop)
            player.goBack()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.playerBarrier
        Accessible.name: "lecteur"
        // It takes every press and hover over the interface: a tile
        // beneath takes the focus on hover, and would take the keys away
        // from the player.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: player.goBack()
        }
    }

    // Black at 60 % at the box's edge, fading out over 40 px.
    FocusGlow {
        objectName: "playerShadow"
        anchors.fill: box
        scale: box.scale
        // Black, as strong at the edge as the theme's shadow.
        color: AppTheme.videoBackground
        radius: box.radius
        blur: 40
        spread: 0
        strength: AppTheme.playerShadow.a
    }

    Rectangle {
        id: box
        objectName: "playerBox"
        anchors.centerIn: parent
        width: parent.width * 0.92
        height: parent.height * 0.92
        radius: 14
        clip: true
        color: AppTheme.videoBackground
        scale: 0.96 + 0.04 * route.shown

        TvPlayerScreen {
            id: player
            anchors.fill: parent
            file: route.file
            startIndex: route.startIndex
            listTitle: route.listTitle
            cornerRadius: box.radius
            focus: true
            onCloseRequested: if (!exit.running) exit.start()
        }
    }

    Component.onCompleted: player.forceActiveFocus()
}

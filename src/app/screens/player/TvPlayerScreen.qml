import QtQuick
import QtQuick.Controls
import Zuvex

// The player view: the picture, the gesture layer, the waiting card, the two
// control bars, the zap banner, the failure overlay, the list panel and the
// next-episode countdown, bottom to top. Every rule lives in its state
// (TvPlayerScreenState); this draws it and reports keys, focus and gestures.
FocusScope {
    id: root

    property alias file: screenState.file
    property alias startIndex: screenState.startIndex
    property alias listTitle: screenState.listTitle
    // The view's corners are rounded by this radius: the picture and every
    // layer that covers the whole view.
    property real cornerRadius: 0
    readonly property TvPlayerScreenState playerState: screenState

    signal closeRequested()

    function goBack() { screenState.goBack() }

    Keys.onPressed: (event) => { event.accepted = screenState.surTouche(event.key, event.isAutoRepeat) }

    // Not named "state": inside the loaders' components that name would be
    // the loaded item's own state property.
    TvPlayerScreenState {
        id: screenState
        tv: DeviceType.isTv
        tracksShown: tracksButton.visible
        overlayAbove: resumeDialog.visible
        rowMirrored: buttonRow.LayoutMirroring.enabled
        onCloseRequested: root.closeRequested()
        onFocusRequested: (node) => root.focusNode(node)
        onResumeQuestion: (position) => resumeDialog.ask(position)
        onGuideRequested: (streamId, name, icon) => root.openGuide(streamId, name, icon)
    }

    readonly property var nodes: ({
        "tvList": listNode, "tvPlay": playNode, "tvReload": reloadNode, "tvTracks": tracksNode,
        "tvFormat": formatNode, "tvGuide": guideNode, "tvFav": favNode, "tvFullscreen": fullscreenNode
    })

    function focusNode(name) {
        if (name === "lecteur")
            screenStop.forceActiveFocus()
        else if (nodes[name])
            nodes[name].requestFocus()
    }

    function openGuide(streamId, name, icon) {
        const nav = root.Navigator.navigator
        if (!nav) {
            screenState.guideClosed()
            return
        }
        const result = nav.pushSlide(Qt.resolvedUrl("ChannelGuideScreen.qml"),
                                     { streamId: streamId, name: name, icon: icon })
        // The player may have gone with the guide above it.
        result.popped.connect(() => { if (screenState) screenState.guideClosed() })
    }

    FocusNode { id: listNode; debugLabel: "tvList"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: playNode; debugLabel: "tvPlay"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: reloadNode; debugLabel: "tvReload"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: tracksNode; debugLabel: "tvTracks"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: formatNode; debugLabel: "tvFormat"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: guideNode; debugLabel: "tvGuide"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: favNode; debugLabel: "tvFav"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }
    FocusNode { id: fullscreenNode; debugLabel: "tvFullscreen"; onHasFocusChanged: if (hasFocus) screenState.noteFocus(debugLabel) }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.videoBackground
        radius: root.cornerRadius
    }

    Loader {
        anchors.fill: parent
        active: screenState.controller !== null
        sourceComponent: RatioVideo {
            controller: screenState.controller
            cornerRadius: root.cornerRadius
        }
    }

    // The view's own focus stop: keys that no control takes land here.
    Item {
        id: screenStop
        objectName: "lecteur"
        focus: true
        onActiveFocusChanged: if (activeFocus) screenState.noteFocus("lecteur")
    }

    // Any pointer movement over the view wakes the controls, over a control
    // or not: hidden controls are disabled, and the picture beneath them
    // hears no hover through them.
    HoverHandler {
        onPointChanged: if (hovered) screenState.mouseMoved()
    }

    // Gestures on the picture: taps and vertical swipes.
    MouseArea {
        id: gestures
        anchors.fill: parent
        hoverEnabled: true
        property real pressY: 0
        property real pressTime: 0
        property bool dragged: false
        onPositionChanged: (mouse) => {
            if (pressed && Math.abs(mouse.y - pressY) > 12)
                dragged = true
        }
        onPressed: (mouse) => {
            pressY = mouse.y
            pressTime = Date.now()
            dragged = false
            screenState.swipeStarted(mapToItem(null, mouse.x, mouse.y).y, root.Window.height)
        }
        onReleased: (mouse) => {
            if (!dragged)
                return
            const seconds = Math.max(0.001, (Date.now() - pressTime) / 1000)
            screenState.swipeEnded((mouse.y - pressY) / seconds)
        }
        onClicked: if (!dragged) screenState.tapVideo()
    }

    PlayerWaitingCard {
        objectName: "waitingCard"
        anchors.fill: parent
        radius: root.cornerRadius
        visible: screenState.watchdog && (screenState.watchdog.phaseName === "starting" || screenState.watchdog.buffering)
                 && screenState.watchdog.phaseName !== "retrying" && screenState.watchdog.phaseName !== "failed"
        name: PlayerControls.nomChaine(screenState.item.title)
        logo: screenState.item.isLive ? screenState.item.image : ""
        programme: screenState.epgEnCours
    }

    Item {
        id: controls
        objectName: "controls"
        anchors.fill: parent
        opacity: screenState.controlsVisible ? 1 : 0
        enabled: screenState.controlsVisible && !screenState.listOpen
        Behavior on opacity { NumberAnimation { duration: 200 } }

        PlayerGlassPanel {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 14 }
            radius: 40
            leftPadding: 10; topPadding: 8; rightPadding: 12; bottomPadding: 8
            height: topRow.implicitHeight + 16
            blur: !screenState.tv

            Row {
                id: topRow
                x: 10
                y: 8
                width: topBar.width - 22
                spacing: 0

                PlayerBackButton {
                    objectName: "backButton"
                    visible: !screenState.tv
                    onTap: screenState._close()
                }
                Item { width: screenState.tv ? 0 : 10; height: 1 }
                Rectangle {
                    id: logo
                    width: 48
                    height: 48
                    radius: 24
                    color: AppTheme.playerDisc
                    border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.2)
                    Image {
                        id: logoImage
                        anchors.fill: parent
                        anchors.margins: 48 * 0.16
                        visible: screenState.item.isLive && status === Image.Ready
                        source: screenState.item.isLive ? screenState.item.image : ""
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    PlayerIcon {
                        anchors.centerIn: parent
                        visible: !logoImage.visible
                        name: "tv"
                        size: 24
                    }
                }
                Item { width: 12; height: 1 }
                Column {
                    width: topRow.width - 48 - 12 - 10 - 44 - (screenState.tv ? 0 : 48 + 10 + 10 + formatPillTop.width)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "titre"
                        width: parent.width
                        text: screenState.item.displayTitle
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.weight: 800
                        font.pixelSize: 22
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Rectangle {
                            visible: screenState.isLive
                            width: 8; height: 8; radius: 4
                            color: AppTheme.errorColor
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "secondaryLine"
                            width: parent.width - 14
                            text: screenState.epgEnCours, screenState.index, screenState.secondaryLine(L10n.liveBadge)
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            color: AppTheme.withOpacity(AppTheme.bodyText, 0.7)
                            font.pixelSize: 15
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                Item { width: screenState.tv ? 0 : 10; height: 1 }
                FormatPill {
                    id: formatPillTop
                    visible: !screenState.tv
                    width: visible ? implicitWidth : 0
                }
                Item { width: 10; height: 1 }
                PlayerRoundButton {
                    objectName: "fullscreenButton"
                    size: 44
                    icon: DesktopWindow.enPleinEcran ? "fullscreen_exit" : "fullscreen"
                    tooltip: L10n.ctlFullscreen
                    focusNode: fullscreenNode
                    onPressed: screenState._basculerPleinEcran()
                }
            }
        }

        PlayerGlassPanel {
            id: bottomBar
            objectName: "bottomBar"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 8 }
            radius: 28
            leftPadding: 14; topPadding: 5; rightPadding: 14; bottomPadding: 4
            height: bottomColumn.implicitHeight + 9
            blur: !screenState.tv

            Column {
                id: bottomColumn
                x: 14
                y: 5
                width: bottomBar.width - 28
                spacing: 10

                FocusTraversalGroup {
                    width: parent.width
                    implicitHeight: buttonRow.implicitHeight
                    // At the start edge: a mirrored screen puts the row at
                    // the right, as the left-to-right one stands at the left.
                    Row {
                        id: buttonRow
                        anchors.left: parent.left
                        spacing: 18
                        PlayerRoundButton {
                            objectName: "listButton"
                            visible: screenState.plusieurs
                            size: 40
                            icon: "menu"
                            label: L10n.playerList
                            focusNode: listNode
                            onPressed: screenState._ouvrirListe()
                        }
                        PlayPauseButton {
                            objectName: "playButton"
                            playing: screenState.playing
                            autofocus: true
                            size: 44
                            focusNode: playNode
                            onPressed: screenState._togglePlay()
                        }
                        ReloadButton {
                            size: 40
                            focusNode: reloadNode
                            onPressed: screenState._reload()
                        }
                        VolumeBar {
                            width: screenState.tv ? 280 : 220
                            onDragStart: screenState.volumeDragStart()
                            onAdjusted: screenState.volumeAdjusted()
                        }
                        TracksButton {
                            id: tracksButton
                            player: screenState.player
                            size: 40
                            focusNode: tracksNode
                            onOpen: screenState._showAndKeep()
                        }
                        FormatPill {
                            visible: screenState.tv
                            size: 40
                            focusNode: formatNode
                        }
                        PlayerRoundButton {
                            objectName: "guideButton"
                            visible: screenState.item.isLive
                            size: 40
                            icon: "calendar"
                            label: "EPG"
                            focusNode: guideNode
                            onPressed: screenState._ouvrirGuide()
                        }
                        FavoriteButton {
                            size: 40
                            focusNode: favNode
                            messageAbove: bottomBar
                            favoriteId: screenState.item.favoriteId
                            kind: screenState.item.favoriteKind
                            name: screenState.item.seriesName.length > 0 ? screenState.item.seriesName : screenState.item.title
                            icon: screenState.item.favoriteIcon
                        }
                    }
                }

                // A media timeline runs left to right in every language,
                // as seeking with the arrows does.
                Row {
                    objectName: "timeline"
                    visible: !screenState.isLive && screenState.duration >= 1000
                    width: parent.width
                    spacing: 12
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    Text {
                        textFormat: Text.PlainText
                        text: screenState._fmt(screenState.position)
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.7)
                        font.pixelSize: 13
                    }
                    // Touch layout: the slider seeks. It never takes the
                    // remote's focus (the arrows seek on TV).
                    PlayerSlider {
                        id: seekSlider
                        objectName: "seekSlider"
                        visible: !screenState.tv
                        width: parent.width - 2 * (12 + 60)
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        from: 0
                        to: Math.max(0, screenState.duration)
                        onPressedChanged: pressed ? screenState.sliderDragStart() : screenState.sliderDragEnd(value)
                        onMoved: screenState.sliderMoved(value)
                        // Follows the playback except while held.
                        Binding on value {
                            when: !seekSlider.pressed
                            value: Math.min(Math.max(0, screenState.position), Math.max(0, screenState.duration))
                            restoreMode: Binding.RestoreNone
                        }
                    }
                    Rectangle {
                        visible: screenState.tv
                        width: parent.width - 2 * (12 + 60)
                        height: 4
                        radius: 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.24)
                        Rectangle {
                            height: parent.height
                            radius: 2
                            color: AppTheme.secondaryColor
                            width: screenState.duration > 0
                                   ? parent.width * Math.min(1, Math.max(0, screenState.position / screenState.duration)) : 0
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: screenState._fmt(screenState.duration)
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.7)
                        font.pixelSize: 13
                    }
                }
            }
        }
    }

    ZapBanner {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 90
        width: Math.min(640, parent.width - 32)
        visible: screenState.bannerVisible && !screenState.listOpen
        item: screenState.item
        next: screenState.nextItem
        position: screenState.index + 1
        count: screenState.count
        programme: screenState.epgEnCours
    }

    PlayerFreezeOverlay {
        anchors.fill: parent
        radius: root.cornerRadius
        watchdog: screenState.watchdog
        visible: screenState.watchdog && (screenState.watchdog.phaseName === "retrying"
                                    || screenState.watchdog.phaseName === "failed")
    }

    Loader {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        active: screenState.listOpen
        sourceComponent: PlayerListPanel {
            objectName: "listPanel"
            cornerRadius: root.cornerRadius
            footHeight: bottomBar.height + bottomBar.anchors.bottomMargin
            footButtonStart: bottomBar.anchors.leftMargin + bottomBar.leftPadding
            footButtonTop: bottomBar.topPadding
            model: screenState.listModel
            title: screenState.titreListe
            onSelected: (queueIndex) => screenState._ouvrir(queueIndex)
            onCloseRequested: screenState._fermerListe()
        }
    }

    Loader {
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 32; bottomMargin: 32 }
        active: screenState.showNextCountdown
        sourceComponent: NextEpisodeCountdown {
            title: screenState.nextItem.title
            onPlay: screenState.countdownPlay()
            onCancel: screenState.countdownCancel()
        }
    }

    ResumeQuestion {
        id: resumeDialog
        parent: root
        // The keys go back to the player once the question is gone.
        onAnswered: (resume) => {
            screenState.answerResume(resume)
            root.focusNode("lecteur")
        }
    }
}

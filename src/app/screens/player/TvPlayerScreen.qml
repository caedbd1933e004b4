import QtQuick
import QtQuick.Controls
import Zuvex

// The player view: the picture, the gesture layer, the waiting card, the two
// control bars, the zap banner, the failure overlay, the list panel and the
// next-episode countdown, bottom to top. Every rule lives in its state
// (TvPlayerScreenState); this draws it and reports keys, focus and gestures.
FocusScope {
    id: root

    property alias file: state.file
    property alias startIndex: state.startIndex
    property alias listTitle: state.listTitle
    readonly property TvPlayerScreenState playerState: state

    signal closeRequested()

    function retour() { state.retour() }

    Keys.onPressed: (event) => { event.accepted = state.surTouche(event.key, event.isAutoRepeat) }

    TvPlayerScreenState {
        id: state
        tv: DeviceType.isTv
        tracksShown: tracksButton.visible
        overlayAbove: resumeDialog.visible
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
        const nav = root.Navigateur.navigateur
        if (!nav) {
            state.guideFerme()
            return
        }
        const result = nav.pushSlide(Qt.resolvedUrl("ChannelGuideScreen.qml"),
                                     { streamId: streamId, name: name, icon: icon })
        result.popped.connect(() => state.guideFerme())
    }

    FocusNode { id: listNode; debugLabel: "tvList"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: playNode; debugLabel: "tvPlay"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: reloadNode; debugLabel: "tvReload"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: tracksNode; debugLabel: "tvTracks"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: formatNode; debugLabel: "tvFormat"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: guideNode; debugLabel: "tvGuide"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: favNode; debugLabel: "tvFav"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }
    FocusNode { id: fullscreenNode; debugLabel: "tvFullscreen"; onHasFocusChanged: if (hasFocus) state.noterFocus(debugLabel) }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.videoBackground
    }

    Loader {
        anchors.fill: parent
        active: state.controller !== null
        sourceComponent: RatioVideo { controller: state.controller }
    }

    // The view's own focus stop: keys that no control takes land here.
    Item {
        id: screenStop
        objectName: "lecteur"
        focus: true
        onActiveFocusChanged: if (activeFocus) state.noterFocus("lecteur")
    }

    // Gestures on the picture: movement, taps, vertical swipes.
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
            else if (!pressed)
                state.mouvementSouris()
        }
        onPressed: (mouse) => {
            pressY = mouse.y
            pressTime = Date.now()
            dragged = false
            state.debutGlissement(mapToItem(null, mouse.x, mouse.y).y, root.Window.height)
        }
        onReleased: (mouse) => {
            if (!dragged)
                return
            const seconds = Math.max(0.001, (Date.now() - pressTime) / 1000)
            state.finGlissement((mouse.y - pressY) / seconds)
        }
        onClicked: if (!dragged) state.tapVideo()
    }

    PlayerWaitingCard {
        anchors.fill: parent
        visible: state.watchdog && (state.watchdog.phaseName === "starting" || state.watchdog.buffering)
                 && state.watchdog.phaseName !== "retrying" && state.watchdog.phaseName !== "failed"
        name: PlayerControls.nomChaine(state.item.title)
        logo: state.item.isLive ? state.item.image : ""
        programme: state.epgEnCours
    }

    Item {
        id: controls
        anchors.fill: parent
        opacity: state.controlsVisible ? 1 : 0
        enabled: state.controlsVisible && !state.listOpen
        Behavior on opacity { NumberAnimation { duration: 200 } }

        PlayerGlassPanel {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 14 }
            radius: 40
            leftPadding: 10; topPadding: 8; rightPadding: 12; bottomPadding: 8
            height: topRow.implicitHeight + 16
            blur: !state.tv

            Row {
                id: topRow
                x: 10
                y: 8
                width: topBar.width - 22
                spacing: 0

                PlayerBackButton {
                    visible: !state.tv
                    onTap: state._close()
                }
                Item { width: state.tv ? 0 : 10; height: 1 }
                Rectangle {
                    id: logo
                    width: 48
                    height: 48
                    radius: 24
                    color: AppTheme.playerDisc
                    border.color: AppTheme.withOpacity(AppTheme.texte, 0.2)
                    Image {
                        id: logoImage
                        anchors.fill: parent
                        anchors.margins: 48 * 0.16
                        visible: state.item.isLive && status === Image.Ready
                        source: state.item.isLive ? state.item.image : ""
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
                    width: topRow.width - 48 - 12 - 10 - 44 - (state.tv ? 0 : 48 + 10 + 10 + formatPillTop.width)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "titre"
                        width: parent.width
                        text: state.item.displayTitle
                        textFormat: Text.PlainText
                        color: AppTheme.texte
                        font.weight: 800
                        font.pixelSize: 22
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Rectangle {
                            visible: state.isLive
                            width: 8; height: 8; radius: 4
                            color: AppTheme.erreur
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "ligneSecondaire"
                            width: parent.width - 14
                            text: state.epgEnCours, state.index, state.ligneSecondaire(L10n.liveBadge)
                            textFormat: Text.PlainText
                            color: AppTheme.withOpacity(AppTheme.texte, 0.7)
                            font.pixelSize: 15
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                Item { width: state.tv ? 0 : 10; height: 1 }
                FormatPill {
                    id: formatPillTop
                    visible: !state.tv
                    width: visible ? implicitWidth : 0
                }
                Item { width: 10; height: 1 }
                PlayerRoundButton {
                    objectName: "fullscreenButton"
                    size: 44
                    icon: DesktopWindow.enPleinEcran ? "fullscreen_exit" : "fullscreen"
                    tooltip: L10n.ctlFullscreen
                    focusNode: fullscreenNode
                    onPressed: state._basculerPleinEcran()
                }
            }
        }

        PlayerGlassPanel {
            id: bottomBar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 8 }
            radius: 28
            leftPadding: 14; topPadding: 5; rightPadding: 14; bottomPadding: 4
            height: bottomColumn.implicitHeight + 9
            blur: !state.tv

            Column {
                id: bottomColumn
                x: 14
                y: 5
                width: bottomBar.width - 28
                spacing: 10

                FocusTraversalGroup {
                    width: parent.width
                    implicitHeight: buttonRow.implicitHeight
                    Row {
                        id: buttonRow
                        spacing: 18
                        PlayerRoundButton {
                            visible: state.plusieurs
                            size: 40
                            icon: "menu"
                            label: L10n.playerList
                            focusNode: listNode
                            onPressed: state._ouvrirListe()
                        }
                        PlayPauseButton {
                            objectName: "playButton"
                            playing: state.playing
                            autofocus: true
                            size: 44
                            focusNode: playNode
                            onPressed: state._togglePlay()
                        }
                        ReloadButton {
                            size: 40
                            focusNode: reloadNode
                            onPressed: state._reload()
                        }
                        VolumeBar {
                            width: state.tv ? 280 : 220
                            onDragStart: state.volumeDragStart()
                            onAdjusted: state.volumeAdjusted()
                        }
                        TracksButton {
                            id: tracksButton
                            player: state.player
                            size: 40
                            focusNode: tracksNode
                            onOpen: state._showAndKeep()
                        }
                        FormatPill {
                            visible: state.tv
                            size: 40
                            focusNode: formatNode
                        }
                        PlayerRoundButton {
                            objectName: "guideButton"
                            visible: state.item.isLive
                            size: 40
                            icon: "calendar"
                            label: "EPG"
                            focusNode: guideNode
                            onPressed: state._ouvrirGuide()
                        }
                        FavoriteButton {
                            size: 40
                            focusNode: favNode
                            favoriteId: state.item.favoriteId
                            kind: state.item.favoriteKind
                            name: state.item.seriesName.length > 0 ? state.item.seriesName : state.item.title
                            icon: state.item.image
                        }
                    }
                }

                Row {
                    visible: !state.isLive && state.duration >= 1000
                    width: parent.width
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        text: state._fmt(state.position)
                        color: AppTheme.withOpacity(AppTheme.texte, 0.7)
                        font.pixelSize: 13
                    }
                    Rectangle {
                        width: parent.width - 2 * (12 + 60)
                        height: 4
                        radius: 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.withOpacity(AppTheme.texte, 0.24)
                        Rectangle {
                            height: parent.height
                            radius: 2
                            color: AppTheme.secondaire
                            width: state.duration > 0
                                   ? parent.width * Math.min(1, Math.max(0, state.position / state.duration)) : 0
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: state._fmt(state.duration)
                        color: AppTheme.withOpacity(AppTheme.texte, 0.7)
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
        visible: state.bannerVisible && !state.listOpen
        item: state.item
        next: state.nextItem
        position: state.index + 1
        count: state.count
        programme: state.epgEnCours
    }

    PlayerFreezeOverlay {
        anchors.fill: parent
        watchdog: state.watchdog
        visible: state.watchdog && (state.watchdog.phaseName === "retrying"
                                    || state.watchdog.phaseName === "failed")
    }

    Loader {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        active: state.listOpen
        sourceComponent: PlayerListPanel {
            model: state.listeModel
            title: state.titreListe
            onSelected: (queueIndex) => state._ouvrir(queueIndex)
            onCloseRequested: state._fermerListe()
        }
    }

    Loader {
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 32; bottomMargin: 32 }
        active: state.showNextCountdown
        sourceComponent: NextEpisodeCountdown {
            title: state.nextItem.title
            onPlay: state.countdownPlay()
            onCancel: state.countdownCancel()
        }
    }

    Dialog {
        id: resumeDialog
        objectName: "resumeDialog"
        property string position
        property bool answered: false
        function ask(text) {
            position = text
            answered = false
            open()
        }
        parent: root
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: L10n.resumeTitle
        background: Rectangle { color: AppTheme.dialogBackground; radius: 12 }
        header: Text {
            text: L10n.resumeTitle
            color: AppTheme.texte
            font.pixelSize: 20
            font.bold: true
            padding: 16
        }
        contentItem: Text {
            text: L10n.resumeBody(resumeDialog.position)
            textFormat: Text.PlainText
            color: AppTheme.muted
        }
        footer: Row {
            spacing: 8
            padding: 12
            layoutDirection: Qt.RightToLeft
            Button {
                objectName: "resumeButton"
                text: L10n.resumeAction
                focus: true
                palette.buttonText: AppTheme.accent
                flat: true
                onClicked: { resumeDialog.answered = true; state.repondreReprise(true); resumeDialog.close() }
            }
            Button {
                objectName: "restartButton"
                text: L10n.restartAction
                flat: true
                palette.buttonText: AppTheme.muted
                onClicked: { resumeDialog.answered = true; state.repondreReprise(false); resumeDialog.close() }
            }
        }
        onOpened: footer.children[0].forceActiveFocus()
        onClosed: if (!answered) state.repondreReprise(false)
    }
}

import QtQuick
import Zuvex

// The touch sheet of one series. `series`: a PosterListModel row's record
// (`model.itemAt(row)`). Season chips and episode rows take the focus and
// answer OK keys as well as taps and clicks.
FocusScope {
    id: root

    property alias series: screenState.series
    readonly property alias screenState: screenState

    SeriesDetailScreenState { id: screenState }
    Component.onCompleted: screenState.start()

    // A chip or row: OK keys on key-down and taps run `activated`; pointer
    // down highlights it as focus does.
    component Activable: FocusScope {
        id: control
        property bool autofocus: false
        readonly property bool lit: activeFocus || tap.pressed
        signal activated()

        Keys.onPressed: (event) => {
            if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter)) {
                event.accepted = true
                control.activated()
            }
        }
        Behavior on scale { NumberAnimation { duration: 150 } }
        MouseArea {
            id: tap
            anchors.fill: parent
            onClicked: {
                control.forceActiveFocus()
                control.activated()
            }
        }
    }

    function focusFirst() {
        if (seasonRow.count === 0)
            return
        if (screenState.shownSeason === 0 && seasonRow.itemAtIndex(0))
            seasonRow.itemAtIndex(0).forceActiveFocus()
        else if (episodes.count > 0)
            episodes.itemAt(0).forceActiveFocus()
    }
    Connections {
        target: screenState
        function onSeasonsStateChanged() {
            if (screenState.seasonsState === "ready")
                Qt.callLater(root.focusFirst)
        }
    }

    TouchDetailPage {
        id: page
        anchors.fill: parent
        focus: true
        loading: screenState.seasonsState === "pending"
        imageUrl: screenState.backdropUrl
        favorite: screenState.favorite
        onToggleFavorite: screenState.toggleFav()

        Text {
            objectName: "title"
            width: parent.width
            text: screenState.name
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 24
            font.weight: Font.Black
            wrapMode: Text.Wrap
        }

        DetailChips {
            width: parent.width
            chips: screenState.chips
        }

        Text {
            objectName: "plot"
            width: parent.width
            visible: screenState.plot !== ""
            text: screenState.plot
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: AppTheme.sheetGreyText
            font.pixelSize: 15
            lineHeight: 1.5
            wrapMode: Text.Wrap
        }

        Loader {
            objectName: "castRow"
            width: parent.width
            active: screenState.seasonsState !== "pending"
            sourceComponent: RangeeActeurs {
                title: L10n.mainCast
                cast: screenState.cast
                tmdbId: screenState.tmdbId
                workTitle: screenState.name
                series: true
                tv: false
                onActorChosen: (name, photo) => DetailParts.openActor(root, name, photo, true, false)
            }
        }

        ListView {
            id: seasonRow
            objectName: "seasons"
            width: parent.width
            height: 56
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: 10
            // Room for a focused chip's growth and glow.
            leftMargin: 6
            rightMargin: 6
            model: screenState.seasons
            delegate: Activable {
                id: chip
                required property int index
                required property string label
                readonly property bool selected: index === screenState.shownSeason
                objectName: "season" + index
                width: chipText.implicitWidth + 36
                height: 40
                y: 8
                scale: lit ? 1.05 : 1
                onActivated: screenState.selectSeason(index)

                FocusGlow {
                    anchors.fill: parent
                    z: -1
                    color: AppTheme.kindSeries
                    radius: 20
                    opacity: chip.lit ? 1 : 0
                }
                Rectangle {
                    objectName: "chipFill"
                    anchors.fill: parent
                    radius: 20
                    color: chip.selected ? AppTheme.kindSeries
                         : chip.lit ? AppTheme.withOpacity(AppTheme.kindSeries, 0.3) : AppTheme.darkCard
                    border.width: chip.lit ? 2 : 0
                    border.color: AppTheme.bodyText
                    Behavior on color { ColorAnimation { duration: 150 } }
                }
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.label
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 15
                    font.bold: chip.selected
                }
            }
        }

        Column {
            width: parent.width
            spacing: 10
            Repeater {
                id: episodes
                model: screenState.episodes
                delegate: Activable {
                    id: episode
                    required property int index
                    required property string label
                    required property int number
                    required property string minutes
                    objectName: "episode" + index
                    width: parent ? parent.width : 0
                    height: 64
                    scale: lit ? 1.02 : 1
                    onActivated: screenState.playEpisode(index)

                    FocusGlow {
                        anchors.fill: parent
                        z: -1
                        color: AppTheme.kindSeries
                        radius: 10
                        opacity: episode.lit ? 1 : 0
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: episode.lit ? AppTheme.withOpacity(AppTheme.kindSeries, 0.3) : AppTheme.darkCard
                        border.width: episode.lit ? 2 : 0
                        border.color: AppTheme.bodyText
                        Behavior on color { ColorAnimation { duration: 150 } }
                    }
                    Rectangle {
                        id: badge
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40; height: 40
                        radius: 8
                        color: AppTheme.withOpacity(AppTheme.kindSeries, 0.25)
                        Text {
                            anchors.centerIn: parent
                            text: String(episode.number)
                            textFormat: Text.PlainText
                            color: AppTheme.kindSeries
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                    Column {
                        anchors { left: badge.right; leftMargin: 12; right: playIcon.left; rightMargin: 12
                                  verticalCenter: parent.verticalCenter }
                        Text {
                            width: parent.width
                            text: episode.label
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 15
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "minutes"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            visible: episode.minutes !== ""
                            text: episode.minutes
                            textFormat: Text.PlainText
                            color: AppTheme.sheetGreyText
                            font.pixelSize: 13
                        }
                    }
                    PathIcon {
                        id: playIcon
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        name: "play_arrow"
                        color: episode.lit ? AppTheme.bodyText : AppTheme.accent
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zuvex

// The full programme of one live channel: day separators, a timeline of
// programmes coloured by time of day, the one on air and the next marked,
// finished ones dimmed; the programme on air is scrolled into view once.
// Read-only: a row has no action.
AppBackgroundScaffold {
    id: root

    property alias streamId: guide.streamId
    property alias name: guide.name
    property alias icon: guide.icon
    readonly property bool tv: DeviceType.isTv
    // Rows and header follow the reading side; a text that mixes scripts
    // reads in the interface's direction, part by part.
    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property ChannelGuideState guideState: guide

    Component.onCompleted: guide.charger()
    Keys.onPressed: (event) => { event.accepted = guide.surTouche(event.key, event.isAutoRepeat, root) }

    Item {
        anchors.fill: parent

        ChannelGuideState { id: guide }

        // The guide covers the player and the interface as a full page: a
        // click, the wheel or the pointer moving anywhere on it reaches
        // nothing beneath (neither the player nor the interface's tiles,
        // which would take the focus or play a channel).
        MouseArea {
            objectName: "guideCover"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }

        Connections {
            target: L10n
            function onCatalogueChanged() { guide.rebuild() }
        }

        Rectangle {
            id: header
            x: 16
            y: 16
            width: parent.width - 32
            height: root.tv ? 72 : 60
            radius: height / 2
            color: AppTheme.withOpacity(AppTheme.surface, 0.8)

            Row {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 16
                spacing: 12
                PlayerRoundButton {
                    objectName: "guideBack"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "arrow_back"
                    size: 44
                    // With no programme there is no row to focus: the back
                    // arrow shows the remote where it stands.
                    autofocus: root.tv && guide.empty
                    onPressed: guide.close(root)
                }
                Rectangle {
                    width: root.tv ? 52 : 44
                    height: width
                    radius: width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: AppTheme.playerDisc
                    Image {
                        id: channelLogo
                        anchors.fill: parent
                        anchors.margins: 6
                        source: guide.icon
                        visible: status === Image.Ready
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    PlayerIcon { anchors.centerIn: parent; visible: !channelLogo.visible; name: "tv"; size: 24 }
                }
                // Beside the logo on the reading side, whatever the script of
                // the name.
                Text {
                    objectName: "channelName"
                    width: header.width - 44 - 52 - 80 - 60
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: root.guideState.forReading(PlayerControls.nomChaine(guide.name), root.rightToLeft)
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: root.tv ? 22 : 18
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56; height: 28; radius: 14
                    color: AppTheme.guideViolet
                    Text { anchors.centerIn: parent; text: "EPG"; color: AppTheme.bodyText; font.bold: true; textFormat: Text.PlainText }
                }
            }
        }

        BusyIndicator {
            objectName: "guideSpinner"
            anchors.centerIn: parent
            running: guide.loading
            visible: running
            palette.dark: AppTheme.guideViolet
        }

        Column {
            objectName: "guideEmpty"
            anchors.centerIn: parent
            visible: guide.empty
            spacing: 12
            PlayerIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "calendar"; color: AppTheme.guideViolet; size: 56 }
            Text {
                text: L10n.epgUnavailable
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Flickable {
            id: scroller
            objectName: "guideList"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 12 }
            visible: !guide.loading && !guide.empty
            clip: true
            contentHeight: column.height + 24
            boundsBehavior: Flickable.StopAtBounds

            // Every row is laid out at once, so the one on air exists when
            // it is scrolled to: 18 % down from the top, as far as the
            // content allows.
            function placerSurCourant() {
                const row = rows.itemAt(guide.currentRow)
                if (!row)
                    return
                const target = row.y - height * 0.18
                // The column's own height: the content height follows it by a
                // binding that may not have run yet.
                let top = Math.max(0, Math.min(target, column.height + 24 - height))
                // A day's label that the top edge would cut shows whole: the
                // row on air comes down by less than the label's height.
                for (let i = guide.currentRow - 1; i >= 0; --i) {
                    const line = rows.itemAt(i)
                    if (line && line.separator && line.y < top && top < line.y + line.height) {
                        top = line.y
                        break
                    }
                }
                contentY = top
            }

            Column {
                id: column
                x: 16
                width: scroller.width - 32
                spacing: 8

                Repeater {
                    id: rows
                    objectName: "guideRows"
                    model: guide
                    // A row is a day separator or a programme. Each kind is made by a
                    // repeater of zero or one item rather than by a loader: Qt 6.4
                    // refuses to load a component of a file whose components are bound.
                    delegate: Item {
                        id: line
                        required property int index
                        required property bool separator
                        required property string dayLabel
                        required property string title
                        required property string description
                        required property string startText
                        required property string stopText
                        required property int minutes
                        required property bool current
                        required property bool next
                        required property bool past
                        required property bool first
                        required property bool last
                        required property bool autofocus
                        required property real progress
                        required property color slotColor
                        width: column.width
                        height: childrenRect.height

                        Repeater {
                            model: line.separator ? 1 : 0
                            delegate: Row {
                                width: line.width
                                spacing: 10
                                height: 36
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: dayText.implicitWidth + 24
                                    height: 28
                                    radius: 14
                                    gradient: Gradient {
                                        orientation: Gradient.Horizontal
                                        GradientStop { position: 0; color: AppTheme.guideDayFrom }
                                        GradientStop { position: 1; color: AppTheme.guideDayTo }
                                    }
                                    Text {
                                        id: dayText
                                        anchors.centerIn: parent
                                        text: line.dayLabel
                                        textFormat: Text.PlainText
                                        color: AppTheme.bodyText
                                        font.bold: true
                                        font.pixelSize: root.tv ? 15 : 13
                                    }
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: column.width - dayText.implicitWidth - 60
                                    height: 1
                                    color: AppTheme.withOpacity(AppTheme.bodyText, 0.2)
                                }
                            }
                        }

                        Repeater {
                            model: line.separator ? 0 : 1
                            delegate: Row {
                                width: line.width
                                spacing: 12
                                opacity: line.past && !card.focused ? 0.5 : 1
                                // Against the timeline reading left to right; at
                                // the row's start, the right, in Arabic.
                                Text {
                                    textFormat: Text.PlainText
                                    width: root.tv ? 92 : 70
                                    LayoutMirroring.enabled: false
                                    horizontalAlignment: Text.AlignRight
                                    text: line.startText
                                    color: line.current ? AppTheme.bodyText : line.slotColor
                                    font.pixelSize: root.tv ? 18 : 15
                                }
                                Item {
                                    width: 20
                                    height: card.height
                                    Rectangle { x: 9; width: 2; height: 10; visible: !line.first; color: AppTheme.withOpacity(AppTheme.bodyText, 0.2) }
                                    Rectangle {
                                        x: 10 - width / 2
                                        y: 10
                                        width: line.current ? 16 : 12
                                        height: width
                                        radius: width / 2
                                        color: line.slotColor
                                    }
                                    Rectangle { x: 9; y: 26; width: 2; height: parent.height - 26; visible: !line.last; color: AppTheme.withOpacity(AppTheme.bodyText, 0.2) }
                                }
                                TvFocusable {
                                    id: card
                                    objectName: line.current ? "currentCard" : ""
                                    width: column.width - (root.tv ? 92 : 70) - 44
                                    enabled: root.tv
                                    autofocus: line.autofocus && root.tv
                                    borderRadius: 14
                                    Rectangle {
                                        implicitHeight: cardColumn.implicitHeight + 24
                                        radius: 14
                                        gradient: Gradient {
                                            orientation: Gradient.Horizontal
                                            GradientStop { position: 0; color: line.current ? AppTheme.guideCardFrom : AppTheme.withOpacity(line.slotColor, 0.16) }
                                            GradientStop { position: 1; color: line.current ? AppTheme.guideCardTo : AppTheme.withOpacity(line.slotColor, 0.16) }
                                        }
                                        border.width: card.focused ? 2.5 : 1.2
                                        border.color: card.focused ? AppTheme.bodyText
                                                                   : (line.current ? AppTheme.guideCardRim : AppTheme.withOpacity(line.slotColor, 0.35))
                                        Behavior on border.width { NumberAnimation { duration: 150 } }
                                        Column {
                                            id: cardColumn
                                            x: 12; y: 12
                                            width: parent.width - 24
                                            spacing: 6
                                            // The pill and the times start on the reading side.
                                            Row {
                                                objectName: "timeLine"
                                                width: parent.width
                                                spacing: 8
                                                Rectangle {
                                                    visible: line.current || line.next
                                                    width: badge.implicitWidth + 16; height: 20; radius: 10
                                                    color: line.current ? AppTheme.guideNow : AppTheme.guideNext
                                                    Text {
                                                        textFormat: Text.PlainText
                                                        id: badge
                                                        anchors.centerIn: parent
                                                        text: (line.current ? "● " + L10n.epgNow : L10n.epgNext).toUpperCase()
                                                        color: AppTheme.bodyText
                                                        font.pixelSize: 11
                                                        font.bold: true
                                                    }
                                                }
                                                Text {
                                                    textFormat: Text.PlainText
                                                    text: line.startText + " – " + line.stopText
                                                          + (line.minutes >= 1 ? "  ·  " + line.minutes + " min" : "")
                                                    color: AppTheme.withOpacity(AppTheme.bodyText, 0.8)
                                                    font.pixelSize: root.tv ? 13 : 11
                                                }
                                            }
                                            Text {
                                                objectName: "title"
                                                width: parent.width
                                                horizontalAlignment: Text.AlignLeft
                                                text: root.guideState.forReading(line.title, root.rightToLeft)
                                                textFormat: Text.PlainText
                                                color: AppTheme.bodyText
                                                font.bold: true
                                                font.pixelSize: root.tv ? 19 : 15
                                                wrapMode: Text.Wrap
                                            }
                                            Text {
                                                objectName: "description"
                                                width: parent.width
                                                horizontalAlignment: Text.AlignLeft
                                                visible: line.description.length > 0
                                                text: root.guideState.forReading(line.description, root.rightToLeft)
                                                textFormat: Text.PlainText
                                                color: AppTheme.withOpacity(AppTheme.bodyText, 0.75)
                                                font.pixelSize: root.tv ? 14 : 12
                                                wrapMode: Text.Wrap
                                                maximumLineCount: line.current ? 6 : 4
                                                elide: Text.ElideRight
                                            }
                                            Rectangle {
                                                visible: line.current
                                                width: parent.width
                                                height: 5
                                                radius: 2.5
                                                color: AppTheme.withOpacity(AppTheme.bodyText, 0.24)
                                                Rectangle {
                                                    anchors.left: parent.left
                                                    height: parent.height
                                                    radius: 2.5
                                                    width: parent.width * line.progress
                                                    color: AppTheme.bodyText
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Connections {
            target: guide
            property bool placed: false
            function onStatusChanged() {
                if (placed || guide.currentRow < 0)
                    return
                placed = true
                placing.pending = true
                placing.tryPlace()
            }
        }

        // The row on air is placed once the rows are laid out: they come
        // with the guide's answer, often well after the page, and are laid
        // out before a later frame; the frames a threaded renderer reports
        // just after they come may have been drawn before them. Once placed,
        // it is placed again after the next frame, and when the column's
        // layout changes in between.
        Connections {
            id: placing
            property bool pending: false
            property int framesLeft: 0
            target: root.Window.window
            enabled: pending || framesLeft > 0

            function tryPlace() {
                const row = rows.itemAt(guide.currentRow)
                if (!pending || !row || row.height <= 0 || column.height < row.y + row.height)
                    return
                pending = false
                framesLeft = 2
                scroller.placerSurCourant()
            }
            function onFrameSwapped() {
                if (pending) {
                    tryPlace()
                    return
                }
                framesLeft--
                scroller.placerSurCourant()
            }
            // The focus moving off the row on air (the user's arrow) ends the
            // placing: on a slow machine the next frame may come after that
            // key, and the list would then move under the user.
            property bool airRowFocused: false
            function onActiveFocusItemChanged() {
                const onAir = rows.itemAt(guide.currentRow)
                let item = root.Window.window.activeFocusItem
                while (item && item !== onAir)
                    item = item.parent
                const focused = onAir !== null && item !== null
                if (airRowFocused && !focused) {
                    pending = false
                    framesLeft = 0
                }
                airRowFocused = focused
            }
        }

        Connections {
            target: column
            enabled: placing.enabled
            function onHeightChanged() {
                if (placing.pending)
                    placing.tryPlace()
                else
                    scroller.placerSurCourant()
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The TV sheet of one series: header, then its seasons beside the chosen
// season's episodes. Its page stack closes it on Back.
FocusScope {
    id: root

    property alias source: screenState.source
    property alias row: screenState.row
    readonly property alias screenState: screenState

    TvSeriesDetailScreenState { id: screenState }
    Component.onCompleted: screenState.start()

    AppBackgroundScaffold {
        anchors.fill: parent
        Item {
            FondFiche {
                anchors.fill: parent
                imageUrl: screenState.backdropUrl
            }

            // The page's margins lie inside the clip: the poster's glow and
            // the growth of a focused stop at the page's edges show whole.
            Flickable {
                id: scroller
                readonly property real margin: 32
                anchors.fill: parent
                topMargin: margin
                bottomMargin: margin
                leftMargin: margin
                rightMargin: margin
                flickableDirection: Flickable.VerticalFlick
                contentWidth: page.width
                contentHeight: page.implicitHeight
                clip: true

                Column {
                    id: page
                    width: scroller.width - 2 * scroller.margin
                    spacing: 24

                    RowLayout {
                        width: parent.width
                        spacing: 24

                        Item {
                            objectName: "poster"
                            visible: screenState.coverUrl !== ""
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 110
                            Layout.preferredHeight: 165
                            FocusGlow { anchors.fill: parent; z: -1; color: AppTheme.sheetGlowSeries; radius: 12; blur: 26 }
                            Image {
                                anchors.fill: parent
                                source: screenState.coverUrl
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 320
                                asynchronous: true
                            }
                        }

                        Column {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 10
                            Text {
                                width: parent.width
                                text: screenState.name
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 30
                                font.bold: true
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Flow {
                                objectName: "chips"
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: screenState.chips
                                    PastilleFiche {
                                        required property var modelData
                                        label: modelData.label
                                        icon: modelData.icon
                                        first: modelData.first
                                        second: modelData.second
                                    }
                                }
                            }
                            Text {
                                width: parent.width
                                visible: screenState.plot !== ""
                                text: screenState.plot
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 16
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                            }
                        }

                        RangeeActeurs {
                            Layout.preferredWidth: 430
                            Layout.alignment: Qt.AlignTop
                            title: L10n.mainCast
                            cast: screenState.cast
                            tmdbId: screenState.tmdbId
                            workTitle: screenState.name
                            series: true
                            tv: true
                            onActorChosen: (name, photo) => DetailParts.openActor(root, name, photo, true, true)
                        }

                        TvFocusable {
                            objectName: "favoriteButton"
                            Layout.alignment: Qt.AlignTop
                            focusScale: 1.05
                            borderRadius: 28
                            onSelect: screenState.toggleFav()
                            Rectangle {
                                implicitWidth: 56
                                implicitHeight: 56
                                radius: 28
                                gradient: Gradient {
                                    GradientStop { position: 0; color: screenState.favorite ? AppTheme.sheetFavFrom : AppTheme.withOpacity(AppTheme.bodyText, 0.12) }
                                    GradientStop { position: 1; color: screenState.favorite ? AppTheme.sheetFavTo : AppTheme.withOpacity(AppTheme.bodyText, 0.04) }
                                }
                                PathIcon {
                                    anchors.centerIn: parent
                                    width: 28; height: 28
                                    name: screenState.favorite ? "star" : "star_border"
                                    color: AppTheme.bodyText
                                }
                            }
                        }
                    }

                    Item {
                        objectName: "seasonsArea"
                        width: parent.width
                        height: Math.max(300, scroller.height - 2 * scroller.margin - 165 - 24)

                        LoadingIndicator {
                            anchors.centerIn: parent
                            visible: screenState.seasonsState === "pending"
                            color: AppTheme.accent
                        }
                        Text {
                            objectName: "seasonsMessage"
                            anchors.centerIn: parent
                            width: parent.width
                            visible: screenState.seasonsState === "failed" || screenState.seasonsState === "empty"
                            text: screenState.seasonsState === "failed" ? screenState.errorText : L10n.noResults
                            textFormat: Text.PlainText
                            color: AppTheme.muted
                            font.pixelSize: 16
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                        }

                        Rectangle {
                            id: seasonColumn
                            visible: screenState.seasonsState === "ready"
                            // Anchored, so that the seasons come first in either direction.
                            anchors.left: parent.left
                            width: 220
                            height: parent.height
                            radius: 14
                            color: AppTheme.withOpacity(AppTheme.darkCard, 0.8)
                            ListView {
                                objectName: "seasons"
                                anchors.fill: parent
                                anchors.margins: 8
                                spacing: 4
                                clip: true
                                // The focus kit moves between the seasons: the
                                // list's own arrows would move its current row
                                // and not the focus, and take a first Down.
                                keyNavigationEnabled: false
                                // Room inside the clip for the focused season's
                                // growth to 1.05 and its glow, as for the episodes.
                                readonly property real room: Math.ceil(width * 0.025) + 21
                                topMargin: 22
                                bottomMargin: 22
                                model: screenState.seasons
                                delegate: TvFocusable {
                                    id: seasonRow
                                    required property int index
                                    required property string label
                                    required property color first
                                    required property color second
                                    objectName: "season" + index
                                    x: ListView.view.room
                                    width: ListView.view.width - 2 * ListView.view.room
                                    focusScale: 1.05
                                    borderRadius: 8
                                    autofocus: index === 0
                                    onSelect: screenState.selectSeason(index)
                                    Rectangle {
                                        id: seasonFill
                                        objectName: "seasonFill"
                                        implicitHeight: 44
                                        radius: 8
                                        readonly property bool shown: seasonRow.index === screenState.shownSeason
                                        // A gradient stop has no parent item: it reads the fill by its id.
                                        gradient: Gradient {
                                            orientation: Gradient.Horizontal
                                            GradientStop { position: 0; color: seasonFill.shown ? seasonRow.first : "transparent" }
                                            GradientStop { position: 1; color: seasonFill.shown ? seasonRow.second : "transparent" }
                                        }
                                        Text {
                                            anchors.fill: parent
                                            anchors.leftMargin: 14
                                            verticalAlignment: Text.AlignVCenter
                                            horizontalAlignment: Text.AlignLeft
                                            text: seasonRow.label
                                            textFormat: Text.PlainText
                                            color: AppTheme.bodyText
                                            font.pixelSize: 16
                                            elide: Text.ElideRight
                                        }
                                    }
                                }
                            }
                        }

                        ListView {
                            objectName: "episodes"
                            visible: screenState.seasonsState === "ready"
                            anchors { left: seasonColumn.right; leftMargin: 20; right: parent.right; top: parent.top; bottom: parent.bottom }
                            spacing: 8
                            clip: true
                            keyNavigationEnabled: false
                            // Room inside the clip for the focused row's growth to
                            // 1.05 and its glow (18 px and a pixel, grown with it):
                            // the rows are narrower than the list by it on both
                            // sides, and the list leaves it above and below.
                            readonly property real room: Math.ceil(width * 0.025) + 21
                            topMargin: 22
                            bottomMargin: 22
                            model: screenState.episodes
                            delegate: TvFocusable {
                                id: episodeRow
                                required property int index
                                required property string label
                                required property int number
                                required property color first
                                required property color second
                                objectName: "episode" + index
                                x: ListView.view.room
                                width: ListView.view.width - 2 * ListView.view.room
                                focusScale: 1.05
                                borderRadius: 10
                                onSelect: screenState.playEpisode(index)
                                Rectangle {
                                    implicitHeight: 58
                                    radius: 10
                                    color: AppTheme.withOpacity(AppTheme.darkCard, 0.8)
                                    border.width: 1
                                    border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.12)
                                    Row {
                                        anchors.fill: parent
                                        anchors.margins: 10
                                        spacing: 14
                                        Rectangle {
                                            width: 38; height: 38
                                            radius: 10
                                            anchors.verticalCenter: parent.verticalCenter
                                            gradient: Gradient {
                                                GradientStop { position: 0; color: episodeRow.first }
                                                GradientStop { position: 1; color: episodeRow.second }
                                            }
                                            Text {
                                                anchors.centerIn: parent
                                                text: String(episodeRow.number)
                                                textFormat: Text.PlainText
                                                color: AppTheme.bodyText
                                                font.bold: true
                                            }
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - 38 - 24 - 28
                                            horizontalAlignment: Text.AlignLeft
                                            text: episodeRow.label
                                            textFormat: Text.PlainText
                                            color: AppTheme.bodyText
                                            font.pixelSize: 16
                                            elide: Text.ElideRight
                                        }
                                        PathIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 24; height: 24
                                            name: "play_arrow"
                                            color: AppTheme.muted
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

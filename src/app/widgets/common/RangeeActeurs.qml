pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The cast row of a detail sheet: one avatar per person the maker's service
// knows for the work; nothing at all while it answers, on failure or when
// it knows nobody.
Column {
    id: root

    property string title
    property string cast
    property string tmdbId
    property string workTitle
    property bool series: false
    property bool tv: true
    readonly property alias model: castModel

    signal actorChosen(string name, string photo)

    visible: castModel.count > 0
    height: visible ? implicitHeight : 0
    spacing: 10

    RangeeActeursState {
        id: castModel
        cast: root.cast
        tmdbId: root.tmdbId
        workTitle: root.workTitle
        series: root.series
    }
    // The look-up waits until the sheet has given every field.
    Component.onCompleted: Qt.callLater(castModel.start)

    TitreSectionFiche {
        text: root.title
        first: AppTheme.sheetCastBarFirst
        second: AppTheme.sheetCastBarSecond
    }

    // The focused entry grows to 1.05 past the row's edges; its glow has
    // room of the row's own around the entries, so that it shows whole
    // without reaching the title above or what stands beside the row.
    Item {
        id: rowBox
        readonly property real entryHeight: (root.tv ? 78 : 68) + 44
        readonly property real glowRoom: Math.ceil((AppTheme.focusGlowBlur + AppTheme.focusGlowSpread) * 1.05)
        width: root.width
        height: entryHeight + 2 * glowRoom

        FocusRoom {
            stopSize: rowBox.entryHeight
            focusScale: 1.05
            glow: 0

            ListView {
                objectName: "avatars"
                anchors.fill: parent
                anchors.margins: parent.room
                anchors.topMargin: parent.room + rowBox.glowRoom
                anchors.bottomMargin: parent.room + rowBox.glowRoom
                leftMargin: rowBox.glowRoom
                rightMargin: rowBox.glowRoom
                orientation: ListView.Horizontal
                // The focus kit moves between the entries: the list's own
                // arrows would move its current entry and not the focus.
                keyNavigationEnabled: false
                spacing: 14
                model: castModel
                delegate: TvFocusable {
                    id: avatar
                    required property string nom
                    required property string photo
                    required property string initiales
                    required property color firstColor
                    required property color secondColor
                    readonly property real size: root.tv ? 78 : 68
                    focusScale: 1.05
                    borderRadius: size
                    width: size + 12
                    height: size + 44
                    onSelect: root.actorChosen(nom, photo)

                    Item {
                        Rectangle {
                            id: ring
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: avatar.size; height: avatar.size
                            radius: width / 2
                            gradient: Gradient {
                                GradientStop { position: 0; color: avatar.firstColor }
                                GradientStop { position: 1; color: avatar.secondColor }
                            }
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: 3
                                radius: width / 2
                                color: AppTheme.darkCard
                                Text {
                                    anchors.centerIn: parent
                                    visible: photoImage.status !== Image.Ready
                                    text: avatar.initiales
                                    textFormat: Text.PlainText
                                    color: AppTheme.bodyText
                                    font.pixelSize: avatar.size / 3
                                    font.bold: true
                                }
                                RoundedClip {
                                    anchors.fill: parent
                                    radius: width / 2
                                    Image {
                                        id: photoImage
                                        anchors.fill: parent
                                        source: avatar.photo
                                        fillMode: Image.PreserveAspectCrop
                                        verticalAlignment: Image.AlignTop
                                        asynchronous: true
                                    }
                                }
                            }
                        }
                        Text {
                            anchors { top: ring.bottom; topMargin: 6; left: parent.left; right: parent.right }
                            text: avatar.nom
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 12
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}

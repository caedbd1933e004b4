import QtQuick
import Zuvex

// The page's message strip. Lay it over the whole page: only the strip at
// the bottom takes pointer input, the rest lets it through.
Item {
    id: root

    readonly property alias shownText: barState.shownText
    readonly property alias shownAction: barState.shownAction
    readonly property alias waiting: barState.waiting
    // A lighter bar only as wide as its text, its text centred: on the dark
    // ground of the TV and live-channel screens the wide dark strip would
    // hardly show.
    property bool compact: false

    signal actionTriggered(int id)

    function show(text, options) { return barState.show(text, options || {}) }
    function replace(text, options) { return barState.replace(text, options || {}) }
    function close() { barState.close() }

    MessageBarState {
        id: barState
        onActionTriggered: id => root.actionTriggered(id)
    }

    Rectangle {
        id: strip
        objectName: "messageStrip"

        readonly property bool isError: barState.shownTone === "error"

        visible: barState.showing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.compact ? 24 : 16
        x: (root.width - width) / 2
        width: root.compact ? Math.min(root.width - 64, message.implicitWidth + content.anchors.leftMargin
                                       + content.anchors.rightMargin
                                       + (actionButton.visible ? actionButton.implicitWidth + content.spacing : 0))
                            : Math.min(root.width - 32, 640)
        height: root.compact ? content.implicitHeight + 24 : Math.max(48, content.implicitHeight + 24)
        radius: root.compact ? 10 : 8
        color: isError ? AppTheme.errorColor : root.compact ? AppTheme.surface : AppTheme.darkCard

        // A sideways swipe puts the bar away.
        DragHandler {
            id: swipe
            target: strip
            yAxis.enabled: false
            onActiveChanged: {
                if (!active) {
                    if (Math.abs(strip.x - (root.width - strip.width) / 2) > strip.width / 3)
                        barState.close()
                    strip.x = Qt.binding(() => (root.width - strip.width) / 2)
                }
            }
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: root.compact ? 20 : 16
            anchors.rightMargin: root.compact && !actionButton.visible ? 20 : 8
            spacing: 8

            Text {
                id: message
                width: content.width - (actionButton.visible ? actionButton.width + content.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: barState.shownText
                horizontalAlignment: root.compact ? Text.AlignHCenter : Text.AlignLeft
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: AppTheme.bodyText
                font.pixelSize: root.compact ? 15 : 14
            }

            Text {
                id: actionButton
                visible: barState.shownAction.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: barState.shownAction
                textFormat: Text.PlainText
                color: strip.isError ? AppTheme.bodyText : AppTheme.accent
                font.pixelSize: root.compact ? 15 : 14
                font.bold: true
                padding: 8

                MouseArea {
                    anchors.fill: parent
                    onClicked: barState.triggerAction()
                }
            }
        }
    }
}

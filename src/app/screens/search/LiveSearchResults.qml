import QtQuick
import QtQuick.Controls
import Zuvex

// The channels whose name matches `query`, at most 300; a row plays the
// matches from that row on, so zapping moves through the results.
FocusScope {
    id: root

    property string query
    readonly property LiveSearchResultsState screenState: resultsState

    LiveSearchResultsState {
        id: resultsState
        query: root.query
    }

    SearchNoResults {
        anchors.fill: parent
        visible: resultsState.empty
    }

    ListView {
        id: list
        objectName: "liveResults"
        anchors.fill: parent
        visible: !resultsState.empty
        focus: true
        clip: true
        spacing: 8
        model: resultsState.results
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: DesktopScrollBar {}
        // Room inside the clip for the focused row's growth (2 %) and the
        // inner rings of its glow, at its sides and at the first row's top.
        readonly property real room: Math.ceil(width * 0.01) + 14
        leftMargin: room
        rightMargin: room
        topMargin: 14
        bottomMargin: 14

        delegate: ChannelTile {
            required property int index
            required property string name
            required property string icon
            objectName: "result_" + index
            width: ListView.view.width - 2 * ListView.view.room
            title: name
            logoUrl: icon
            autofocus: index === 0
            onSelect: resultsState.open(index)
        }
    }
}

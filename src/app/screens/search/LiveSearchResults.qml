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

        delegate: ChannelTile {
            required property int index
            required property string name
            required property string icon
            objectName: "result_" + index
            width: ListView.view.width
            title: name
            logoUrl: icon
            autofocus: index === 0
            onSelect: resultsState.open(index)
        }
    }
}

import QtQuick

// Where the focus goes once a page that covers this one has gone: the
// player, which answers with the channel it showed last. The answer may
// settle before the stack has made this page the top one again and given
// it back its input and its focus, or after: either way it is carried out
// once this page is enabled again, and after the focus the stack gives
// back, so that it has the last word whatever the timing. A page that
// places the focus itself when it gets it back leaves it alone while
// `awaiting`.
Item {
    id: keeper

    // From the moment the page opens the cover until its answer has been
    // carried out (or dropped).
    readonly property bool awaiting: expected || answered
    // Puts the focus on the item of that row; false while that item is not
    // made yet.
    property var place: function(row) { return true }

    property bool expected: false
    property bool answered: false
    property int row: -1
    property int tries: 0

    // The page is opening the cover.
    function expect() {
        expected = true
    }

    // The cover's answer: the row to focus, -1 for none (the page's own
    // focus stays).
    function answer(at) {
        row = at
        answered = true
        tries = 0
        Qt.callLater(settle)
    }

    function settle() {
        if (!answered || !enabled)
            return
        if (row >= 0 && !place(row) && ++tries < 20) {
            retry.start()
            return
        }
        answered = false
        expected = false
        row = -1
    }

    // Covered, the page is disabled: enabled again, it is the top page.
    onEnabledChanged: if (enabled) Qt.callLater(settle)

    Timer {
        id: retry
        interval: 20
        onTriggered: keeper.settle()
    }
}

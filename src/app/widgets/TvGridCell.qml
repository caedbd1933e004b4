import QtQuick

// The cell of every TV grid: a focus scope that holds one focus stop (give
// the stop `focus: true`). The grid's current cell holds the focus, so the
// grid's own arrows move it from stop to stop, and a stop that takes the
// focus otherwise (a hover, the focus kit) makes its cell the current one,
// from which the grid's next arrow starts.
FocusScope {
    id: cell

    required property int index

    focus: GridView.isCurrentItem
    onActiveFocusChanged: {
        if (activeFocus && GridView.view)
            GridView.view.currentIndex = index
    }
}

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

    // The stops inside `item`, named `name` when a name is given.
    function stopsIn(item, name, out) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.activeFocusOnTab && child.visible && (name === undefined || child.objectName === name))
                out.push(child)
            stopsIn(child, name, out)
        }
        return out
    }

    // The grid's own arrows run from a row's end on into the next row's
    // first cell, and from a row's start back to the row above's last. An
    // arrow goes to what lies in its direction: at a row's end it is left
    // to the focus policy, as an arrow no grid used (beside the grid there
    // is mostly nothing, and the focus stays).
    // Up and down, a cell of several stops (a channel and its star) hands
    // the focus to the same stop of the cell it reaches, not to the one that
    // cell had last: a remote user on a star stays on stars, and one on a
    // channel never lands on a star that OK would toggle.
    Keys.onPressed: (event) => {
        const view = GridView.view
        if (!view || view.flow !== GridView.FlowLeftToRight || (event.modifiers & ~Qt.KeypadModifier))
            return
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            let stop = cell.Window.activeFocusItem
            while (stop && stop !== cell && !stop.activeFocusOnTab)
                stop = stop.parent
            if (!view.keyNavigationEnabled || !stop || stop === cell || stop.objectName === ""
                    || cell.stopsIn(cell, undefined, []).length < 2)
                return
            const before = view.currentIndex
            if (event.key === Qt.Key_Up)
                view.moveCurrentIndexUp()
            else
                view.moveCurrentIndexDown()
            // No cell that way: left to the focus policy.
            if (view.currentIndex === before)
                return
            event.accepted = true
            const twins = view.currentItem ? cell.stopsIn(view.currentItem, stop.objectName, []) : []
            if (twins.length > 0)
                twins[0].forceActiveFocus(Qt.TabFocusReason)
            return
        }
        if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right)
            return
        // The columns as the grid counts them.
        const columns = Math.max(1, Math.floor(view.width / view.cellWidth))
        const column = cell.index % columns
        const forwards = (event.key === Qt.Key_Right) !== (view.effectiveLayoutDirection === Qt.RightToLeft)
        if (forwards ? column < columns - 1 && cell.index < view.count - 1 : column > 0)
            return
        event.accepted = true
        for (let group = view.parent; group; group = group.parent) {
            if (typeof group.moveFocus === "function" && group.moveFocus(event.key))
                return
        }
    }
}

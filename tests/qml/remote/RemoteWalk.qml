import QtQuick
import QtTest

// Drives a screen as a remote user does: real key events sent to the
// window, starting from the focus the screen gave itself, and after every
// key a check that the focus sits on a stop the user can see: a focus stop
// (a TvFocusable or a card drawn like one) with its focused look on, or a
// text field; shown, and inside the window and every clipping area around it.
QtObject {
    id: walk

    required property TestCase testCase
    // The direction the screen runs in; the walks below hold in both.
    property int layoutDirection: Qt.LeftToRight

    readonly property bool rightToLeft: layoutDirection === Qt.RightToLeft
    // The arrow that goes forwards along a row (towards the reading end).
    readonly property int forwards: rightToLeft ? Qt.Key_Left : Qt.Key_Right
    readonly property int backwards: rightToLeft ? Qt.Key_Right : Qt.Key_Left

    function focused() {
        return testCase.Window.activeFocusItem
    }

    function isTextField(item) {
        return item !== null && item.cursorPosition !== undefined && item.selectByMouse !== undefined
    }

    // A stop of the focus kit that draws its focused look from `focused`
    // (TvFocusable and the cards built like it), or a dialog's button,
    // which draws it from its active focus.
    function isFocusStop(item) {
        return item !== null && item.activeFocusOnTab
            && (typeof item.focused === "boolean" || isButton(item))
    }

    function isButton(item) {
        return item.focusPolicy !== undefined && item.clicked !== undefined
    }

    // The nearest item up from the focus with a name, for messages.
    function nameOf(item) {
        let i = item
        while (i && i.objectName === "")
            i = i.parent
        return i ? i.objectName : String(item)
    }

    // Empty when `item` is a stop the user sees; otherwise what is wrong.
    function problem(item) {
        if (!item)
            return "nothing has the focus"
        if (!isFocusStop(item) && !isTextField(item))
            return "the focus is on " + item + " (" + nameOf(item) + "), not on a focus stop"
        if (isFocusStop(item) && !isButton(item) && !item.focused)
            return nameOf(item) + " has the focus but draws no frame"
        if (!item.visible || item.width <= 0 || item.height <= 0)
            return nameOf(item) + " is not shown"
        let opacity = 1
        for (let i = item; i; i = i.parent)
            opacity *= i.opacity
        if (opacity < 0.99)
            return nameOf(item) + " is faded (" + opacity.toFixed(2) + ")"
        const centre = item.mapToItem(null, item.width / 2, item.height / 2)
        const win = testCase.Window.window
        if (centre.x < 0 || centre.y < 0 || centre.x > win.width || centre.y > win.height)
            return nameOf(item) + " is outside the window at " + centre.x + "," + centre.y
        for (let area = item.parent; area; area = area.parent) {
            if (!area.clip)
                continue
            const p = area.mapFromItem(null, centre.x, centre.y)
            if (p.x < 0 || p.y < 0 || p.x > area.width || p.y > area.height)
                return nameOf(item) + " is clipped away by " + nameOf(area)
        }
        return ""
    }

    // Waits for the focus to settle on a stop the user sees (focus moves
    // scroll and animate) and returns it.
    function check(what) {
        let now = problem(focused())
        for (let waited = 0; now !== "" && waited < 2000; waited += 20) {
            testCase.wait(20)
            now = problem(focused())
        }
        testCase.verify(now === "", (what ? what + ": " : "") + now)
        return focused()
    }

    // The screen's own first focus, before any key.
    function start(what) {
        return check((what || "first focus") + " (" + nameOf(focused()) + ")")
    }

    // Every key of a walk goes through here: after each one a stop the user
    // sees holds the focus. `key` is a key code or a character.
    function press(key, what) {
        testCase.keyClick(key)
        return check((what || "after key " + key) + " -> " + nameOf(focused()))
    }

    // Types `text` letter by letter, each one a checked key.
    function type(text) {
        for (const c of text)
            press(c, "typing " + c)
    }

    // Presses `key` until the focus stops moving (the edge) or `limit`
    // presses; every stop on the way is checked. Returns the stops, the
    // first one included.
    function toEdge(key, limit) {
        const stops = [check("before walking")]
        for (let i = 0; i < (limit || 40); ++i) {
            const before = focused()
            press(key, "walking with key " + key + " step " + (i + 1))
            if (focused() === before)
                return stops
            stops.push(focused())
        }
        return stops
    }

    // Walks to the edges in all four directions, starting from the focus
    // now; returns the number of distinct stops seen.
    function allDirections(limit) {
        const seen = new Set()
        for (const key of [Qt.Key_Up, walk.backwards, Qt.Key_Down, walk.forwards, Qt.Key_Up, walk.backwards])
            toEdge(key, limit).forEach(s => seen.add(s))
        return seen.size
    }

    // The item named `name` has the focus, or is the focused stop's nearest
    // named ancestor (a tile whose focus stop is a part of it).
    function verifyOn(name, what) {
        let found = false
        for (let i = focused(); i && !found; i = i.parent)
            found = i.objectName === name
        testCase.verify(found, (what || "focus") + ": expected on " + name + ", is on " + nameOf(focused()))
    }

    // Presses `key` until the focus is on (or inside) the item named `name`.
    function pressUntil(key, name, limit) {
        for (let i = 0; i < (limit || 20); ++i) {
            for (let f = focused(); f; f = f.parent) {
                if (f.objectName === name)
                    return focused()
            }
            press(key)
        }
        verifyOn(name, "after " + (limit || 20) + " presses of " + key)
        return focused()
    }
}

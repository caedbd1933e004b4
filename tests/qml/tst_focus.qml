import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "Focus"
    when: windowShown
    // Shown, so the stops are visible and take pointer events.
    visible: true
    width: 800
    height: 600

    // A 3 x 3 grid of stops, plus a stop far below the grid's left column.
    Component {
        id: gridView

        FocusTraversalGroup {
            id: group
            width: 800
            height: 600
            property alias repeater: repeater

            Repeater {
                id: repeater
                model: 9

                TvFocusable {
                    required property int index
                    objectName: "tile" + index
                    x: 20 + (index % 3) * 150
                    y: 20 + Math.floor(index / 3) * 100
                    width: 120
                    height: 70
                    focusScale: 1.05
                    onSelect: {}
                    Rectangle { color: "#333" }
                }
            }
        }
    }

    // A stop outside a nested group that keeps arrows at its edges.
    Component {
        id: nestedView

        FocusTraversalGroup {
            width: 800
            height: 600
            property alias inner: inner
            property alias outside: outside
            property alias first: first
            property alias second: second

            TvFocusable {
                id: outside
                x: 20
                y: 20
                width: 100
                height: 60
                onSelect: {}
            }

            FocusTraversalGroup {
                id: inner
                x: 200
                width: 600
                height: 600
                stopAtEdges: true

                TvFocusable {
                    id: first
                    x: 20
                    y: 20
                    width: 100
                    height: 60
                    onSelect: {}
                }
                TvFocusable {
                    id: second
                    x: 200
                    y: 20
                    width: 100
                    height: 60
                    onSelect: {}
                }
            }
        }
    }

    // Rows of tiles in a vertical list, each row a horizontal list.
    Component {
        id: railsView

        FocusTraversalGroup {
            width: 600
            height: 400
            property alias column: column

            ListView {
                id: column
                anchors.fill: parent
                model: 12
                spacing: 10
                keyNavigationEnabled: false
                cacheBuffer: 400

                delegate: ListView {
                    id: row
                    required property int index
                    readonly property int rowIndex: index
                    objectName: "row" + index
                    width: ListView.view.width
                    height: 100
                    orientation: ListView.Horizontal
                    model: 20
                    spacing: 10
                    keyNavigationEnabled: false
                    cacheBuffer: 600

                    delegate: TvFocusable {
                        required property int index
                        objectName: "r" + row.rowIndex + "c" + index
                        // The rails' first stop takes the focus itself.
                        autofocus: row.rowIndex === 0 && index === 0
                        width: 150
                        height: 100
                        onSelect: {}
                        Rectangle { color: "#444" }
                    }
                }
            }
        }
    }

    // One stop with the actions counted, one without a long-press action,
    // and a parent that records the keys that reach it.
    Component {
        id: pressView

        FocusScope {
            id: scope
            width: 400
            height: 200
            property int selects: 0
            property int longs: 0
            property int plainSelects: 0
            property var seen: []
            property alias withLong: withLong
            property alias plain: plain
            property alias other: other

            Keys.onPressed: (event) => scope.seen.push(event.key)

            TvFocusable {
                id: withLong
                width: 100
                height: 60
                onSelect: scope.selects++
                onLongPress: scope.longs++
                Rectangle { color: "#555" }
            }
            TvFocusable {
                id: plain
                x: 150
                width: 100
                height: 60
                onSelect: scope.plainSelects++
                Rectangle { color: "#555" }
            }
            TvFocusable {
                id: other
                x: 300
                width: 80
                height: 60
                onSelect: {}
                Rectangle { color: "#555" }
            }
        }
    }

    Component {
        id: nodeView

        Item {
            id: nodeRoot
            property alias given: givenLoader
            property alias own: ownLoader
            property FocusNode node: FocusNode { debugLabel: "given" }

            Loader {
                id: givenLoader
                sourceComponent: TvFocusable {
                    focusNode: nodeRoot.node
                    width: 50
                    height: 50
                    onSelect: {}
                }
            }
            Loader {
                id: ownLoader
                sourceComponent: TvFocusable {
                    x: 100
                    width: 50
                    height: 50
                    onSelect: {}
                }
            }
        }
    }

    property QtObject ownNode

    Component {
        id: buttonView

        FocusTraversalGroup {
            width: 400
            height: 100
            property alias button: tvButton
            property alias inner: inner
            property alias other: other

            TvButton {
                id: tvButton
                borderRadius: 12
                autofocus: true
                Button {
                    id: inner
                    objectName: "inner"
                    text: "Valider"
                }
            }
            TvFocusable {
                id: other
                x: 200
                width: 80
                height: 40
                onSelect: {}
            }
        }
    }

    // A page that holds a stop beneath a second page whose stop asks for
    // the focus only when told (as a guide's row on air, once its answer
    // comes).
    Component {
        id: twoPages

        NavigatorStack {
            width: 800
            height: 600
            focus: true
            initialItem: FocusScope {
                property alias stop: beneathStop
                TvFocusable {
                    id: beneathStop
                    objectName: "beneathStop"
                    width: 120
                    height: 70
                    focus: true
                    onSelect: {}
                }
            }
        }
    }

    Component {
        id: lateStopPage

        FocusScope {
            property alias stop: lateStop
            TvFocusable {
                id: lateStop
                objectName: "lateStop"
                x: 200
                width: 120
                height: 70
                onSelect: {}
            }
        }
    }

    // A pointer resting over a stop would take the focus (hovering does).
    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    // The rails' first stop takes the focus itself once it is made.
    function awaitTheRailsOwnFirstFocus() {
        tryVerify(() => testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.objectName === "r0c0",
                  2000, "the rails' own first focus")
    }

    function tile(group, i) {
        return group.repeater.itemAt(i)
    }

    function test_arrowsMoveToTheNearestStopAndStopAtTheEdges() {
        const group = createTemporaryObject(gridView, testCase)
        tile(group, 4).forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(tile(group, 5).activeFocus)
        keyClick(Qt.Key_Down)
        verify(tile(group, 8).activeFocus)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        verify(tile(group, 6).activeFocus)
        keyClick(Qt.Key_Up)
        verify(tile(group, 3).activeFocus)
        // Nothing further up than the first row: the focus stays.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(tile(group, 0).activeFocus)
    }

    function test_tabFollowsReadingOrderAndWraps() {
        const group = createTemporaryObject(gridView, testCase)
        // The grid's stops stand where they are placed, unmirrored: right
        // to left, each row reads from its right end.
        const rtl = ViewLayout.rightToLeft
        tile(group, 2).forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(tile(group, rtl ? 1 : 3).activeFocus)
        keyClick(Qt.Key_Backtab)
        verify(tile(group, 2).activeFocus)
        tile(group, rtl ? 6 : 8).forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(tile(group, rtl ? 2 : 0).activeFocus)
    }

    function test_disabledAndHiddenStopsAreSkipped() {
        const group = createTemporaryObject(gridView, testCase)
        tile(group, 4).visible = false
        tile(group, 3).forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(tile(group, 5).activeFocus)
        tile(group, 5).enabled = false
        tile(group, 3).forceActiveFocus()
        keyClick(Qt.Key_Right)
        // Nothing left in the row: the nearest stop across the row takes it.
        verify(!tile(group, 3).activeFocus && !tile(group, 4).activeFocus && !tile(group, 5).activeFocus)
    }

    function test_theFocusedStopIsCentredInItsRowAndInTheColumn() {
        const view = createTemporaryObject(railsView, testCase)
        const column = view.column
        const row = column.itemAtIndex(0)
        awaitTheRailsOwnFirstFocus()
        // Lists make the delegates beyond their visible part in the
        // background: each move waits for its target, as a user would.
        for (let i = 1; i <= 6; ++i) {
            tryVerify(() => row.itemAtIndex(i) !== null)
            keyClick(ViewLayout.forwardKey)
            verify(row.itemAtIndex(i).activeFocus)
        }
        // Tile 6's middle stands in the middle of the 600 px row.
        tryVerify(() => Math.abs(row.itemAtIndex(6).mapToItem(row, row.itemAtIndex(6).width / 2, 0).x - 300) < 1,
                  2000)
        for (let r = 1; r <= 4; ++r) {
            tryVerify(() => column.itemAtIndex(r) !== null && column.itemAtIndex(r).itemAtIndex(0) !== null)
            keyClick(Qt.Key_Down)
            verify(testCase.Window.activeFocusItem.objectName.startsWith("r" + r + "c"),
                   testCase.Window.activeFocusItem.objectName)
        }
        // Row 4 starts at 440: its middle (490) in the middle of the 400 px column.
        tryCompare(column, "contentY", 490 - 200, 2000)
        // The first row cannot scroll before the start of the list.
        for (let r = 3; r >= 0; --r) {
            tryVerify(() => column.itemAtIndex(r) !== null && column.itemAtIndex(r).itemAtIndex(0) !== null)
            keyClick(Qt.Key_Up)
            verify(testCase.Window.activeFocusItem.objectName.startsWith("r" + r + "c"),
                   testCase.Window.activeFocusItem.objectName)
        }
        tryCompare(column, "contentY", 0, 2000)
    }

    // A centring under way ends when the focus leaves the stop it centres:
    // a view that moves the focus on by itself and places itself (a grid's
    // own arrows) is not carried back towards the stop left.
    function test_aCentringEndsWhenTheFocusMovesOn() {
        const view = createTemporaryObject(railsView, testCase)
        const column = view.column
        awaitTheRailsOwnFirstFocus()
        for (let r = 1; r <= 4; ++r) {
            tryVerify(() => column.itemAtIndex(r) !== null && column.itemAtIndex(r).itemAtIndex(0) !== null)
            // Row r - 1, which has the focus, settled in the middle.
            tryCompare(column, "contentY", Math.max(0, 110 * (r - 1) + 50 - 200), 2000)
            keyClick(Qt.Key_Down)
        }
        // Row 4's centring (to 290) has begun; the view puts the focus back
        // on the first row and scrolls there itself (a move of the view's
        // own, not a key: the one place the focus is set by hand).
        verify(testCase.Window.activeFocusItem.objectName === "r4c0")
        column.itemAtIndex(0).itemAtIndex(0).forceActiveFocus()
        column.contentY = 0
        wait(300)
        compare(column.contentY, 0)
    }

    function test_shortOkSelectsOnKeyUpLongOkLongPressesOnce() {
        const view = createTemporaryObject(pressView, testCase)
        view.withLong.forceActiveFocus()
        keyPress(Qt.Key_Return)
        compare(view.selects, 0)
        keyRelease(Qt.Key_Return)
        compare(view.selects, 1)
        compare(view.longs, 0)

        keyPress(Qt.Key_Enter, Qt.KeypadModifier)
        tryCompare(view, "longs", 1, 2000)
        keyRelease(Qt.Key_Enter, Qt.KeypadModifier)
        compare(view.longs, 1)
        compare(view.selects, 1)
        verify(!view.withLong.pressed)
    }

    function test_withoutLongPressOkSelectsOnKeyDown() {
        const view = createTemporaryObject(pressView, testCase)
        view.plain.forceActiveFocus()
        keyPress(Qt.Key_Select)
        compare(view.plainSelects, 1)
        keyRelease(Qt.Key_Select)
        compare(view.plainSelects, 1)
        verify(!view.plain.hasLongPress)
        verify(view.withLong.hasLongPress)
    }

    function test_focusLostWhileOkIsHeldRunsNothing() {
        const view = createTemporaryObject(pressView, testCase)
        view.withLong.forceActiveFocus()
        keyPress(Qt.Key_Return)
        verify(view.withLong.pressed)
        view.other.forceActiveFocus()
        verify(!view.withLong.pressed)
        keyRelease(Qt.Key_Return)
        compare(view.selects, 0)
        compare(view.longs, 0)
    }

    function test_otherKeysPassOnToTheViewsAround() {
        const view = createTemporaryObject(pressView, testCase)
        view.withLong.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_F11)
        compare(view.seen, [Qt.Key_Space, Qt.Key_F11])
        compare(view.selects, 0)
    }

    function test_pointer() {
        const view = createTemporaryObject(pressView, testCase)
        mouseClick(view.withLong)
        compare(view.selects, 1)
        mouseClick(view.withLong, 10, 10, Qt.RightButton)
        compare(view.longs, 1)
        // Without a long-press action a right click does nothing.
        mouseClick(view.plain, 10, 10, Qt.RightButton)
        compare(view.plainSelects, 0)
        // Hovering takes the focus.
        mouseMove(view.other, 10, 10)
        tryVerify(() => view.other.activeFocus)
    }

    // A stop that comes under a pointer at rest (a grid opening where the
    // pointer was left) leaves the focus where the remote put it; the
    // pointer moving over it then takes it. The stop may come at once,
    // in the first frame after the pointer stopped: a fast machine opens a
    // page within a tenth of a second.
    function test_aStopComingUnderAStillPointerDoesNotTakeTheFocus_data() {
        return [{ tag: "a while after the pointer stopped", rest: 300 },
                { tag: "just after the pointer stopped", rest: 0 }]
    }

    function test_aStopComingUnderAStillPointerDoesNotTakeTheFocus(data) {
        const view = createTemporaryObject(pressView, testCase)
        // The pointer gives a stop the focus, moves off to an empty place...
        mouseMove(view.withLong, 10, 10)
        tryVerify(() => view.withLong.activeFocus)
        mouseMove(view, 200, 150)
        if (data.rest > 0)
            wait(data.rest)     // ...and rests there
        view.plain.y = 120
        waitForRendering(view)
        waitForRendering(view)
        verify(view.withLong.activeFocus, "the stop that came under the still pointer took the focus")
        verify(!view.plain.activeFocus)

        mouseMove(view, 201, 150)
        tryVerify(() => view.plain.activeFocus)
    }

    function test_focusedLook() {
        const view = createTemporaryObject(pressView, testCase)
        const stop = view.withLong
        stop.focusScale = 1.1
        compare(stop.focused, false)
        stop.forceActiveFocus()
        verify(stop.focused)
        tryCompare(stop, "scale", 1.1, 2000)
        view.other.forceActiveFocus()
        tryCompare(stop, "scale", 1.0, 2000)
    }

    function test_aGivenNodeOutlivesTheElementItsOwnDoesNot() {
        const view = createTemporaryObject(nodeView, testCase)
        const stop = view.given.item
        compare(stop.focusNode, view.node)
        view.node.requestFocus()
        verify(stop.activeFocus)
        verify(view.node.hasFocus)
        view.given.active = false
        tryCompare(view.node, "item", null)
        compare(view.node.debugLabel, "given")
        verify(!view.node.hasFocus)

        testCase.ownNode = view.own.item.focusNode
        verify(testCase.ownNode !== null)
        compare(testCase.ownNode.item, view.own.item)
        view.own.active = false
        tryCompare(testCase, "ownNode", null)
    }

    function test_tvButtonTakesTheFocusAfterItsFirstFrameAndGlowsWhileFocused() {
        const view = createTemporaryObject(buttonView, testCase)
        // The button proper holds the focus for the whole.
        tryVerify(() => view.inner.activeFocus)
        verify(view.button.focusNode.hasFocus)
        verify(view.button.focused)
        tryCompare(view.button, "scale", 1.04, 2000)
        // It takes part in the focus moves like any stop.
        keyClick(Qt.Key_Right)
        verify(view.other.activeFocus)
        verify(!view.button.focused)
        tryCompare(view.button, "scale", 1.0, 2000)
        view.button.focusNode.requestFocus()
        verify(view.inner.activeFocus)
    }

    function test_aGroupThatStopsAtItsEdgesKeepsTheArrows() {
        const view = createTemporaryObject(nestedView, testCase)
        view.second.forceActiveFocus()
        keyClick(Qt.Key_Left)
        verify(view.first.activeFocus)
        // No stop beyond the inner group's left edge within it: the focus stays.
        keyClick(Qt.Key_Left)
        verify(view.first.activeFocus)
        // Without the stop, the arrow goes on to the group around it.
        view.inner.stopAtEdges = false
        keyClick(Qt.Key_Left)
        verify(view.outside.activeFocus)
    }

    // A page on its way out (sliding away after Back) whose stop asks for
    // the focus then leaves it with the page uncovered: taken, it would go
    // with the page, and the remote would reach nothing.
    function test_aStopOfAPageGoingAwayLeavesTheFocusToThePageUncovered() {
        const stack = createTemporaryObject(twoPages, testCase)
        const beneath = stack.currentItem
        tryVerify(() => beneath.stop.activeFocus)
        stack.navigator.pushSlide(lateStopPage, {})
        const top = stack.currentItem
        tryCompare(stack, "busy", false)
        verify(top.activeFocus)
        stack.navigator.pop()
        verify(stack.busy, "the page slides away")
        top.stop.autofocus = true
        tryCompare(stack, "busy", false)
        wait(50)
        verify(beneath.stop.activeFocus, "the focus is on " + testCase.Window.activeFocusItem)
    }
}

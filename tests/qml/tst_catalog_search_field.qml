import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "CatalogSearchField"
    when: windowShown
    visible: true
    width: 800
    height: 500

    // A TV page: a stop on the left, one above, the field, one below it.
    Component {
        id: tvPage

        FocusTraversalGroup {
            id: page
            width: 800
            height: 500
            property alias field: field
            property bool ready: true
            property var reports: []
            property var reportTimes: []
            property var asked: []
            property var passed: []
            property int loads: 0
            property var finishLoad: null

            Keys.onPressed: (event) => page.passed.push(event.key)

            TvFocusable { objectName: "above"; x: 150; y: 0; width: 100; height: 30; onSelect: {} }
            TvFocusable { objectName: "left"; x: 0; y: 60; width: 60; height: 40; onSelect: {} }

            CatalogSearchField {
                id: field
                x: 100
                y: 50
                width: 500
                tv: true
                ready: page.ready
                hint: L10n.searchMovie
                loadingHint: L10n.loadingCatalog
                suggestions: (text) => {
                    page.asked.push(text)
                    return ["Batman", "Batman Begins", "The Batman"]
                }
                loadAction: () => {
                    page.loads++
                    return new Promise((resolve) => page.finishLoad = resolve)
                }
                onChanged: (query) => {
                    page.reports.push(query)
                    page.reportTimes.push(Date.now())
                }
            }

            TvFocusable { objectName: "below"; x: 100; y: 400; width: 100; height: 40; onSelect: {} }
        }
    }

    Component {
        id: touchPage

        FocusScope {
            width: 800
            height: 500
            property alias field: field
            property var reports: []

            CatalogSearchField {
                id: field
                width: 500
                ready: true
                hint: L10n.searchTitle
                suggestions: (text) => ["Arte", "Arte HD"]
                onChanged: (query) => reports.push(query)
            }
        }
    }

    function textField(page) {
        return findChild(page.field, "field") || page.field.searchFieldState.fieldNode.item
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open(component) {
        const page = createTemporaryObject(component, testCase)
        page.field.searchFieldState.fieldNode.requestFocus()
        tryCompare(page.field.searchFieldState, "focused", true)
        return page
    }

    function waitForLaidOut(item) {
        tryVerify(() => {
            for (let it = item; it; it = it.parent) {
                if (isPolishScheduled(it))
                    return false
            }
            return true
        })
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_aTypingBurstIsReportedOnceAfterTheQuietTime() {
        const page = open(tvPage)
        type("abc")
        const typedAt = Date.now()
        compare(page.field.searchFieldState.text, "abc")
        tryCompare(page.reports, "length", 1)
        compare(page.reports, ["abc"])
        // Timers may fire a little early (coarse timers, 5 %), never much.
        verify(page.reportTimes[0] - typedAt >= 280)
        wait(350)
        compare(page.reports, ["abc"])
    }

    function test_pickingAChipReportsItAtOnceAndCancelsTheTypedReport() {
        const page = open(tvPage)
        type("bat")
        compare(page.asked, ["b", "ba", "bat"])
        const chip = findChild(page.field, "chip1")
        verify(chip !== null)
        // Down goes to the chips once they are laid out under the field.
        waitForLaidOut(chip)
        keyClick(Qt.Key_Down)
        verify(focusedName().startsWith("chip"), "focus on " + focusedName())
        chip.forceActiveFocus()
        // On a slow machine the typed text may have had its quiet time
        // already, and its report with it; what follows the pick counts.
        const before = page.reports.length
        keyClick(Qt.Key_Return)
        compare(page.reports.slice(before), ["Batman Begins"])
        const field = textField(page)
        compare(field.text, "Batman Begins")
        compare(field.cursorPosition, "Batman Begins".length)
        // Nothing moves the focus on this build.
        compare(focusedName(), "chip1")
        wait(400)
        compare(page.reports.slice(before), ["Batman Begins"])
    }

    function test_clearReportsTheEmptyTextAtOnce() {
        const page = open(tvPage)
        const clear = findChild(page.field, "clear")
        verify(!clear.visible)
        type("ar")
        verify(clear.visible)
        // Placed at the next frame, where the user sees it.
        waitForRendering(page)
        // As above, the typed text may have been reported already.
        const before = page.reports.length
        mouseClick(clear)
        compare(page.reports.slice(before), [""])
        compare(textField(page).text, "")
        verify(!clear.visible)
        wait(400)
        compare(page.reports.slice(before), [""])
    }

    function test_blankTextHasNoChipsAndTheSameTextIsAskedOnce() {
        const page = open(tvPage)
        type("   ")
        compare(page.field.searchFieldState.chips, [])
        compare(page.asked, [])
        verify(findChild(page.field, "chip0") === null)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        type("x")
        keyClick(Qt.Key_Backspace)
        type("x")
        compare(page.asked, ["x"])
    }

    function test_beforeTheListIsReadyTheBoxIsReadOnlyAndATapLoadsIt() {
        const page = createTemporaryObject(tvPage, testCase, { ready: false })
        const field = textField(page)
        const searchFieldState = page.field.searchFieldState
        verify(field.readOnly)
        compare(field.color, Qt.color("#6B7280"))
        compare(field.placeholderText, L10n.searchMovie)
        verify(!findChild(page.field, "clear").visible)

        mouseClick(field)
        compare(page.loads, 1)
        verify(searchFieldState.loading)
        verify(findChild(page.field, "spinner").visible)
        compare(field.placeholderText, L10n.loadingCatalog)
        mouseClick(field)
        compare(page.loads, 1)

        page.finishLoad()
        tryCompare(searchFieldState, "loading", false)
        verify(!findChild(page.field, "spinner").visible)
        compare(field.placeholderText, L10n.searchMovie)
        verify(field.readOnly) // until the owner says the list is there
        verify(searchFieldState.chips.length === 0)
    }

    function test_aFieldThatBecomesReadyUnderTheFocusStaysFocusedAndEditable() {
        const page = createTemporaryObject(tvPage, testCase, { ready: false })
        page.field.searchFieldState.fieldNode.requestFocus()
        tryCompare(page.field.searchFieldState, "focused", true)
        page.ready = true
        tryCompare(page.field.searchFieldState, "focused", true)
        const field = textField(page)
        verify(field.activeFocus)
        verify(!field.readOnly)
        compare(field.color, Qt.color("white"))
        type("z")
        compare(field.text, "z")
    }

    function test_arrowLeftLeavesOnlyFromTheStartOfTheText() {
        const page = open(tvPage)
        const field = textField(page)
        type("ab")
        keyClick(Qt.Key_Left)
        compare(field.cursorPosition, 1)
        keyClick(Qt.Key_Left)
        compare(field.cursorPosition, 0)
        verify(field.activeFocus)

        field.select(0, 2)
        keyClick(Qt.Key_Left)
        verify(field.activeFocus)

        field.cursorPosition = 0
        keyClick(Qt.Key_Left)
        compare(focusedName(), "left")
    }

    function test_upAndDownLeaveTheField() {
        const page = open(tvPage)
        keyClick(Qt.Key_Up)
        compare(focusedName(), "above")
        page.field.searchFieldState.fieldNode.requestFocus()
        keyClick(Qt.Key_Down) // no chips: the stop below
        compare(focusedName(), "below")
        compare(page.passed, [])
    }

    // Escape or Back leaves the typing for the box, which keeps the focus
    // (no caret); the key goes no further. The next one goes on.
    function test_escapeOnlyLeavesTheFieldAndGoesNoFurther() {
        const page = open(tvPage)
        const field = textField(page)
        keyClick(Qt.Key_Escape)
        verify(!field.activeFocus)
        compare(focusedName(), "searchBox")
        verify(page.field.searchFieldState.focused)
        compare(page.passed, [])
        keyClick(Qt.Key_Escape)
        compare(page.passed, [Qt.Key_Escape])
        page.field.searchFieldState.fieldNode.requestFocus()
        keyClick(Qt.Key_Back)
        verify(!field.activeFocus)
        compare(focusedName(), "searchBox")
        compare(page.passed, [Qt.Key_Escape])
        // OK on the box types in the field again.
        keyClick(Qt.Key_Return)
        verify(field.activeFocus)
    }

    function test_frameIsGoldWhileFocused() {
        const page = open(tvPage)
        const frame = findChild(page.field, "frame")
        compare(frame.border.color, Qt.color("#D4AF37"))
        keyClick(Qt.Key_Escape)
        compare(frame.border.color, Qt.color("#D4AF37"))
        keyClick(Qt.Key_Up)
        compare(focusedName(), "above")
        compare(frame.border.color, Qt.rgba(1, 1, 1, 0.12))
    }

    function test_touchChipsPickOnTapAndLeaveTheField() {
        const page = open(touchPage)
        type("ar")
        const chip = findChild(page.field, "chip1")
        verify(chip !== null)
        // The chips appear with the typed text but are placed by the next
        // polish: a tap before it lands on all of them, stacked at the origin.
        // A finger only taps what a frame has shown.
        waitForLaidOut(chip)
        mouseClick(chip)
        compare(page.reports, ["Arte HD"])
        verify(!page.field.searchFieldState.focused)
        wait(400)
        compare(page.reports, ["Arte HD"])
    }

    // The on-screen keyboard on its own.
    Component {
        id: keyboardView

        FocusScope {
            width: 800
            height: 300
            property alias keyboard: keyboard
            property var typed: []
            property int validated: 0
            property FocusNode first: FocusNode { debugLabel: "clavierTv" }

            ClavierTv {
                id: keyboard
                width: 780
                firstKeyFocus: parent.first
                onKey: (character) => parent.typed.push(character)
                onBackspace: parent.typed.push("<")
                onValidate: parent.validated++
            }
        }
    }

    function test_keyboardTypesLowerCaseAndMovesByArrows() {
        const view = createTemporaryObject(keyboardView, testCase)
        view.first.requestFocus()
        compare(focusedName(), "key_a")
        compare(findChild(view.keyboard, "key_a").label, "A")
        keyClick(Qt.Key_Return)
        keyClick(ViewLayout.forwardKey)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(view.typed, ["a", "b", "o"])
        mouseClick(findChild(view.keyboard, "key_backspace"))
        mouseClick(findChild(view.keyboard, "key_space"))
        mouseClick(findChild(view.keyboard, "key_validate"))
        compare(view.typed, ["a", "b", "o", "<", " "])
        compare(view.validated, 1)
        // Space takes five shares of the width, a character one.
        const one = findChild(view.keyboard, "key_a").width
        const space = findChild(view.keyboard, "key_space").width
        fuzzyCompare(space, 5 * one + 4 * view.keyboard.gap, 0.01)
    }
}

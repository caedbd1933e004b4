import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "ConnectTVScreen"
    when: windowShown
    visible: true
    width: 420
    height: 800

    Component {
        id: stackView
        FocusTraversalGroup {
            width: 420
            height: 800
            property alias initialItem: stack.initialItem
            property alias stack: stack

            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
            }
        }
    }

    Component {
        id: connectPage
        ConnectTVScreen {}
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        ViewTestKit.resetCamera()
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function open() {
        const group = createTemporaryObject(stackView, testCase, { initialItem: connectPage })
        group.stack.forceActiveFocus()
        const page = group.stack.currentItem
        tryVerify(() => !isPolishScheduled(page))
        return { stack: group.stack, page: page }
    }

    function test_withoutACameraOnlyTheCodeEntryShows() {
        ViewTestKit.setCameraPresent(false)
        const screen = open()
        const page = screen.page
        verify(!find(page, "scanButton").visible)
        verify(!find(page, "orEnterCode").visible)
        const field = find(page, "codeField")
        tryVerify(() => field.activeFocus)
        const hint = find(page, "codeHint")
        verify(hint.visible)
        compare(hint.text, "ABCD23")

        // Lower case turns upper, 0, 1, I, O and punctuation never arrive.
        type("a1b-0c")
        compare(field.text, "ABC")
        compare(field.cursorPosition, 3)
        verify(!hint.visible)
        keyClick(Qt.Key_Return)
        const bar = find(page, "messageBar")
        tryCompare(bar, "shownText", L10n.invalidCode)

        type("d2i3o9")
        compare(field.text, "ABCD23")
        keyClick(Qt.Key_Return)
        // The new bar replaces the one showing.
        tryCompare(bar, "shownText", L10n.mustBeSignedIn)
        compare(bar.waiting, 0)
        compare(ViewLayout.check(page, "connect_tv"), [])

        mouseClick(find(page, "connectButton"))
        tryCompare(bar, "shownText", L10n.mustBeSignedIn)
    }

    function test_aScanFillsTheCodeAndAClosedScannerChangesNothing() {
        ViewTestKit.setCameraPresent(true)
        const screen = open()
        const page = screen.page
        const scan = find(page, "scanButton")
        verify(scan.visible)
        verify(find(page, "orEnterCode").visible)
        waitForRendering(page)
        compare(ViewLayout.check(page, "connect_tv_camera"), [])
        const field = find(page, "codeField")
        field.forceActiveFocus()
        type("ab")
        const bar = find(page, "messageBar")

        // Closed without a scan.
        mouseClick(scan)
        tryVerify(() => screen.stack.depth === 2 && !screen.stack.busy)
        const scanner = screen.stack.currentItem
        verify(find(scanner, "QR"))
        waitForRendering(scanner)
        compare(ViewLayout.check(scanner, "qr_scanner"), [])
        scanner.Navigator.navigator.pop()
        tryVerify(() => screen.stack.depth === 1 && !screen.stack.busy)
        wait(50)
        compare(field.text, "AB")
        compare(bar.shownText, "")

        // The TV's pairing address.
        mouseClick(scan)
        tryVerify(() => screen.stack.depth === 2 && !screen.stack.busy)
        screen.stack.currentItem.Navigator.navigator.pop("https://tv.example/configurer-tv.php?code=k7pm4x")
        tryCompare(field, "text", "K7PM4X")
        tryCompare(bar, "shownText", L10n.mustBeSignedIn)

        // Something else.
        tryVerify(() => screen.stack.depth === 1 && !screen.stack.busy)
        mouseClick(scan)
        tryVerify(() => screen.stack.depth === 2 && !screen.stack.busy)
        const last = screen.stack.currentItem
        let gone = false
        last.Component.destruction.connect(() => gone = true)
        last.Navigator.navigator.pop("WIFI:S:maison;;")
        tryCompare(bar, "shownText", L10n.invalidCode)
        compare(field.text, "K7PM4X")
        // The scanner leaves as it does for a user, not torn down with the
        // whole stack at the test's end.
        tryVerify(() => screen.stack.depth === 1 && !screen.stack.busy)
        tryVerify(() => gone, 5000)
    }
}

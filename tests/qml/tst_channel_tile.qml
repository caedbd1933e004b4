import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "ChannelTile"
    when: windowShown
    visible: true
    width: 600
    height: 300

    // Two rows, one under the other; the scope records the keys that pass.
    Component {
        id: rows

        FocusTraversalGroup {
            width: 600
            height: 300
            property alias first: first
            property alias second: second
            property var selected: []
            property var passed: []

            Keys.onPressed: (event) => passed.push(event.key)

            ChannelTile {
                id: first
                x: 20
                y: 20
                width: 400
                title: "<b>Info</b> & co"
                logoUrl: ""
                onSelect: parent.selected.push("first")
            }
            ChannelTile {
                id: second
                x: 20
                y: 120
                width: 400
                title: "Sport"
                logoUrl: "http://127.0.0.1:9/missing.png"
                onSelect: parent.selected.push("second")
            }
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function make() {
        const group = createTemporaryObject(rows, testCase)
        tryVerify(() => !isPolishScheduled(group.first) && group.first.height > 0)
        return group
    }

    function test_textAndFallbackPicture() {
        const group = make()
        const title = findChild(group.first, "title")
        // A provider's name is shown as it is, never as markup.
        compare(title.text, "<b>Info</b> & co")
        compare(title.textFormat, Text.PlainText)
        verify(findChild(group.first, "placeholder").visible)
        verify(!findChild(group.first, "logo").visible)
        // A picture that cannot load leaves the fallback icon.
        tryVerify(() => findChild(group.second, "placeholder").visible, 5000)
        verify(!findChild(group.second, "logo").visible)
    }

    function test_okSelectsAndSpaceDoesNot() {
        const group = make()
        group.first.forceActiveFocus()
        verify(group.first.active)
        verify(!group.second.active)
        keyClick(Qt.Key_Space)
        compare(group.selected, [])
        keyClick(Qt.Key_Return)
        compare(group.selected, ["first"])
        keyClick(Qt.Key_Enter)
        compare(group.selected, ["first", "first"])
        // The arrows are left to the grid around the row.
        keyClick(Qt.Key_Down)
        verify(group.passed.indexOf(Qt.Key_Down) >= 0)
    }

    function test_hoverFocusesAndAClickSelects() {
        const group = make()
        group.first.forceActiveFocus()
        mouseMove(group.second, 30, 30)
        tryVerify(() => group.second.activeFocus)
        verify(group.second.active)
        verify(!group.first.active)
        mouseClick(group.second, 30, 30)
        compare(group.selected, ["second"])
    }
}

import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvTabsRow"
    when: windowShown
    visible: true
    width: 800
    height: 200

    readonly property var kindColors: ["#3B82F6", "#F97316", "#8B5CF6"]

    // The owner keeps the index and rebuilds the row with it.
    Component {
        id: rowView

        FocusTraversalGroup {
            width: 800
            height: 200
            property alias row: row
            property var picked: []

            TvTabsRow {
                id: row
                labels: [L10n.direct, L10n.movies, L10n.series]
                counts: [0, 5, 12]
                colors: testCase.kindColors
                onTabSelected: (index) => {
                    parent.picked.push(index)
                    selectedIndex = index
                }
            }
        }
    }

    function tab(row, i) {
        return findChild(row, "tab" + i)
    }

    function test_oneTabPerLabelWithItsCountShown() {
        const view = createTemporaryObject(rowView, testCase)
        const row = view.row
        for (let i = 0; i < 3; ++i) {
            verify(tab(row, i) !== null)
            compare(findChild(tab(row, i), "count").text, ["0", "5", "12"][i])
            compare(findChild(tab(row, i), "label").text, [L10n.direct, L10n.movies, L10n.series][i])
        }
        compare(findChild(tab(row, 0), "count").color, Qt.color("#3B82F6"))
        // 12 px between tabs, in reading order.
        const [before, after] = ViewLayout.rightToLeft ? [tab(row, 1), tab(row, 0)] : [tab(row, 0), tab(row, 1)]
        compare(after.x - (before.x + before.width), 12)
    }

    function test_okOnATabSelectsItAndTheHighlightFollowsTheIndex() {
        const view = createTemporaryObject(rowView, testCase)
        const row = view.row
        // The selected tab asks for the focus.
        tryCompare(tab(row, 0), "activeFocus", true)
        compare(findChild(tab(row, 0), "pill").border.color, Qt.color("#3B82F6"))

        keyClick(ViewLayout.forwardKey)
        verify(tab(row, 1).activeFocus)
        keyClick(Qt.Key_Return)
        compare(view.picked, [1])
        compare(row.selectedIndex, 1)
        compare(findChild(tab(row, 1), "pill").border.color, Qt.color("#F97316"))
        compare(findChild(tab(row, 1), "label").color, Qt.color("white"))
        compare(findChild(tab(row, 0), "pill").border.color, Qt.color("transparent"))
        compare(findChild(tab(row, 0), "label").color, Qt.color("#9CA3AF"))

        // The owner may also move the selection itself.
        row.selectedIndex = 2
        compare(findChild(tab(row, 2), "pill").border.color, Qt.color("#8B5CF6"))
        compare(findChild(tab(row, 1), "pill").border.color, Qt.color("transparent"))
    }

    function test_aTapSelectsToo() {
        const view = createTemporaryObject(rowView, testCase)
        mouseClick(tab(view.row, 2))
        compare(view.picked, [2])
    }
}

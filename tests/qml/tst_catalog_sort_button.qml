import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "CatalogSortButton"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component {
        id: chipView

        FocusScope {
            width: 400
            height: 200
            property alias chip: chip

            CatalogSortButton {
                id: chip
                x: 20
                y: 20
            }
        }
    }

    function cleanup() {
        while (CatalogSortService.modeName !== "original")
            CatalogSortService.suivant()
    }

    function test_okStepsThroughTheModesAndBack() {
        const view = createTemporaryObject(chipView, testCase)
        const chip = view.chip
        compare(chip.autofocus, false)
        chip.forceActiveFocus()
        const label = findChild(chip, "label")
        const pill = findChild(chip, "pill")

        compare(label.text, "Ordre d'origine")
        compare(pill.border.color, Qt.rgba(1, 1, 1, 0.24))

        const expected = [["A → Z", "az"], ["Z → A", "za"], ["Ordre d'origine", "original"]]
        for (const [text, mode] of expected) {
            keyClick(Qt.Key_Return)
            compare(label.text, text)
            compare(CatalogSortService.modeName, mode)
            compare(chip.sorted, mode !== "original")
        }
        compare(pill.border.color, Qt.rgba(1, 1, 1, 0.24))
    }

    function test_sortedModesAreMarkedInTheAccentColour() {
        const view = createTemporaryObject(chipView, testCase)
        mouseClick(view.chip)
        compare(CatalogSortService.modeName, "az")
        const pill = findChild(view.chip, "pill")
        compare(pill.border.color, AppTheme.accent)
        compare(pill.color, Qt.alpha(AppTheme.accent, 0.22))
    }

    function test_everyChipFollowsTheOneMode() {
        const first = createTemporaryObject(chipView, testCase)
        const second = createTemporaryObject(chipView, testCase)
        first.chip.forceActiveFocus()
        keyClick(Qt.Key_Enter)
        compare(findChild(second.chip, "label").text, "A → Z")
    }
}

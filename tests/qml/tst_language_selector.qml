import QtQuick
import QtTest
import Zuvex

TestCase {
    name: "LanguageSelector"
    when: windowShown
    width: 300
    height: 300

    // Stands in for the locale holder, so the test changes no stored choice.
    QtObject {
        id: holder
        property string code: "de"
        property var chosen: []
        function choose(c) { chosen = chosen.concat([c]) }
    }

    Component {
        id: selectorView
        LanguageSelector {
            localeProvider: holder
        }
    }

    function test_entriesCurrentValueAndChoice() {
        const selector = createTemporaryObject(selectorView, this)
        verify(selector)
        compare(selector.count, 6)
        const labels = []
        const values = []
        for (let i = 0; i < selector.count; ++i) {
            labels.push(selector.textAt(i))
            values.push(selector.valueAt(i))
        }
        compare(labels, ["Fr", "En", "\u0639", "De", "Es", "It"])
        compare(values, ["fr", "en", "ar", "de", "es", "it"])
        compare(selector.currentValue, "de")

        selector.activated(2)
        compare(holder.chosen, ["ar"])
    }
}

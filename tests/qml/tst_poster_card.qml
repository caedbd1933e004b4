import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "PosterCard"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component {
        id: card

        PosterCard {
            property int taps: 0
            x: 20
            y: 20
            width: 160
            height: 290
            title: "<i>Dune</i>"
            autofocus: true
            onTap: taps++
        }
    }

    function make(props) {
        const item = createTemporaryObject(card, testCase, props || {})
        tryVerify(() => item.activeFocus)
        return item
    }

    function badgeText(item) {
        const badge = findChild(item, "ratingBadge")
        for (let i = 0; i < badge.children.length; ++i) {
            const row = badge.children[i]
            for (let j = 0; j < row.children.length; ++j)
                if (row.children[j].text !== undefined)
                    return row.children[j].text
        }
        return ""
    }

    function visibleTexts(item) {
        const found = []
        const walk = (node) => {
            for (let i = 0; i < node.children.length; ++i) {
                const child = node.children[i]
                if (!child.visible)
                    continue
                if (child.text !== undefined && child.text !== "")
                    found.push(child.text)
                walk(child)
            }
        }
        walk(item)
        return found
    }

    function test_okKeysTapOnceAndOtherKeysDoNot() {
        const item = make()
        for (const key of [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Select])
            keyClick(key)
        compare(item.taps, 3)
        keyClick(Qt.Key_Space)
        compare(item.taps, 3)
        mouseClick(item)
        compare(item.taps, 4)
    }

    function test_ratingBadgeAndYearLineShowOnlyWhatIsKnown() {
        const data = [
            {rating: 7, year: 2021, badge: true, texts: ["<i>Dune</i>", "7.0", "2021"]},
            {rating: 6.45, year: 0, badge: true, texts: ["<i>Dune</i>", "6.5"]},
            {rating: 0, year: 1999, badge: false, texts: ["<i>Dune</i>", "1999"]},
        ]
        for (const row of data) {
            const item = make({rating: row.rating, year: row.year})
            compare(findChild(item, "ratingBadge").visible, row.badge, "badge for " + row.rating)
            if (row.badge)
                compare(badgeText(item), row.texts[1])
            compare(visibleTexts(item).sort(), row.texts.slice().sort(), "texts for " + JSON.stringify(row))
        }
    }
}

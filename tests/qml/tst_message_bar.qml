import QtQuick
import QtTest
import Zuvex
import ZuvexTest

// The page's message strip: its action by click, a swipe that puts it away,
// and the page under it still reachable.
TestCase {
    id: testCase
    name: "MessageBar"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: pageView
        Item {
            property int clicks: 0
            property alias bar: bar
            anchors.fill: parent
            MouseArea { anchors.fill: parent; onClicked: parent.clicks += 1 }
            MessageBar { id: bar; anchors.fill: parent }
        }
    }


    function test_actionSwipeAndPassThrough() {
        const page = createTemporaryObject(pageView, testCase)
        const actions = createTemporaryObject(signalSpyComponent, testCase, {target: page.bar, signalName: "actionTriggered"})
        page.bar.show("« Sport » masquée", {action: "Annuler", persistent: true})
        page.bar.show("« News » masquée", {action: "Annuler", persistent: true})
        waitForRendering(page)

        // A click above the strip reaches the page.
        mouseClick(page, 400, 100)
        compare(page.clicks, 1)

        // The action, at the strip's end (its left end right to left).
        const strip = findChild(page.bar, "messageStrip")
        const actionPoint = strip.mapToItem(page, ViewLayout.rightToLeft ? 30 : strip.width - 30, strip.height / 2)
        mouseClick(page, actionPoint.x, actionPoint.y)
        compare(actions.count, 1)
        compare(page.bar.shownText, "« News » masquée")

        // Dragged well aside, it goes without its action.
        const middle = strip.mapToItem(page, strip.width / 2, strip.height / 2)
        mousePress(page, middle.x, middle.y)
        for (let dx = 20; dx <= 400; dx += 20)
            mouseMove(page, middle.x + dx, middle.y)
        mouseRelease(page, middle.x + 400, middle.y)
        tryCompare(page.bar, "shownText", "")
        compare(actions.count, 1)
    }

    // The compact bar hugs its text in the middle of the page, and a long
    // text wraps inside the page's margins.
    function test_compactBarHugsItsText() {
        const page = createTemporaryObject(pageView, testCase)
        page.bar.compact = true
        page.bar.replace("Rangement non enregistré")
        waitForRendering(page)
        const strip = findChild(page.bar, "messageStrip")
        verify(strip.visible)
        verify(strip.width < 400, strip.width)
        compare(strip.x + strip.width / 2, page.width / 2)
        verify(Qt.colorEqual(strip.color, AppTheme.surface))

        page.bar.replace("Rangement non enregistré, vérifie ta connexion ".repeat(6))
        waitForRendering(page)
        compare(strip.width, page.width - 64)
        verify(strip.height > 60, strip.height)
    }

    property Component signalSpyComponent: Component { SignalSpy {} }
}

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
        const actions = createTemporaryObject(signalSpyComponent, testCase, {target: page.bar, signalName: "actionDeclenchee"})
        page.bar.montrer("« Sport » masquée", {action: "Annuler", persistant: true})
        page.bar.montrer("« News » masquée", {action: "Annuler", persistant: true})
        waitForRendering(page)

        // A click above the strip reaches the page.
        mouseClick(page, 400, 100)
        compare(page.clicks, 1)

        // The action, at the strip's end (its left end right to left).
        const messageBar = findChild(page.bar, "barreMessage")
        const endPoint = messageBar.mapToItem(page, ViewLayout.rightToLeft ? 30 : messageBar.width - 30, messageBar.height / 2)
        mouseClick(page, endPoint.x, endPoint.y)
        compare(actions.count, 1)
        compare(page.bar.texteAffiche, "« News » masquée")

        // Dragged well aside, it goes without its action.
        const middle = messageBar.mapToItem(page, messageBar.width / 2, messageBar.height / 2)
        mousePress(page, middle.x, middle.y)
        for (let dx = 20; dx <= 400; dx += 20)
            mouseMove(page, middle.x + dx, middle.y)
        mouseRelease(page, middle.x + 400, middle.y)
        tryCompare(page.bar, "texteAffiche", "")
        compare(actions.count, 1)
    }

    // The compact bar hugs its text in the middle of the page, and a long
    // text wraps inside the page's margins.
    function test_compactBarHugsItsText() {
        const page = createTemporaryObject(pageView, testCase)
        page.bar.compact = true
        page.bar.remplacer("Rangement non enregistré")
        waitForRendering(page)
        const messageBar = findChild(page.bar, "barreMessage")
        verify(messageBar.visible)
        verify(messageBar.width < 400, messageBar.width)
        compare(messageBar.x + messageBar.width / 2, page.width / 2)
        verify(Qt.colorEqual(messageBar.color, AppTheme.surface))

        page.bar.remplacer("Rangement non enregistré, vérifie ta connexion ".repeat(6))
        waitForRendering(page)
        compare(messageBar.width, page.width - 64)
        verify(messageBar.height > 60, messageBar.height)
    }

    property Component signalSpyComponent: Component { SignalSpy {} }
}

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
        const barre = findChild(page.bar, "barreMessage")
        const bout = barre.mapToItem(page, ViewLayout.rightToLeft ? 30 : barre.width - 30, barre.height / 2)
        mouseClick(page, bout.x, bout.y)
        compare(actions.count, 1)
        compare(page.bar.texteAffiche, "« News » masquée")

        // Dragged well aside, it goes without its action.
        const milieu = barre.mapToItem(page, barre.width / 2, barre.height / 2)
        mousePress(page, milieu.x, milieu.y)
        for (let dx = 20; dx <= 400; dx += 20)
            mouseMove(page, milieu.x + dx, milieu.y)
        mouseRelease(page, milieu.x + 400, milieu.y)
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
        const barre = findChild(page.bar, "barreMessage")
        verify(barre.visible)
        verify(barre.width < 400, barre.width)
        compare(barre.x + barre.width / 2, page.width / 2)
        verify(Qt.colorEqual(barre.color, AppTheme.surface))

        page.bar.remplacer("Rangement non enregistré, vérifie ta connexion ".repeat(6))
        waitForRendering(page)
        compare(barre.width, page.width - 64)
        verify(barre.height > 60, barre.height)
    }

    property Component signalSpyComponent: Component { SignalSpy {} }
}

import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "Navigator"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: stackView
        NavigatorStack {
            width: 800
            height: 600
        }
    }

    Component {
        id: firstPage
        FocusScope {
            objectName: "first"
        }
    }

    // A page that closes itself with a value through its own navigator.
    Component {
        id: pageWithValue
        FocusScope {
            objectName: "pageWithValue"
            property int number: 0
            function closeWith(value) {
                Navigator.navigator.pop(value)
            }
        }
    }

    Component {
        id: refusingPage
        Item {
            property bool canPop: false
            property int refusals: 0
            function popInvoked(didPop) {
                if (!didPop)
                    ++refusals
            }
        }
    }

    // The first page as the start-up router shows the pairing view: a host
    // that hands back actions to the view it shows.
    Component {
        id: fakeRouter
        FocusScope {
            readonly property Item popGuard: pairingView
            TVPairingScreen {
                id: pairingView
                anchors.fill: parent
                localeProvider: LocaleProvider
            }
        }
    }

    Component {
        id: poppedSpy
        SignalSpy {
            signalName: "popped"
        }
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function openStack(firstItem) {
        const p = createTemporaryObject(stackView, testCase, { initialItem: firstItem })
        p.forceActiveFocus()
        return p
    }

    function test_pushSlideGivesTheValueItsPageIsPoppedWith() {
        const p = openStack(firstPage)
        const nav = p.navigator
        compare(nav.depth, 1)
        verify(!nav.canPop)

        const result = nav.pushSlide(pageWithValue, { number: 5 })
        const spy = createTemporaryObject(poppedSpy, testCase, { target: result })
        compare(nav.depth, 2)
        compare(p.currentItem.number, 5)
        tryCompare(p, "busy", false)
        // The page shown has the focus.
        tryCompare(p.currentItem, "activeFocus", true)

        p.currentItem.closeWith(42)
        tryCompare(spy, "count", 1)
        compare(spy.signalArguments[0][0], 42)
        compare(nav.depth, 1)
        tryCompare(p, "busy", false)
        tryCompare(p.currentItem, "activeFocus", true)

        // Gone by a back action, a page gives undefined.
        const second = nav.pushSlide(pageWithValue)
        const spySecond = createTemporaryObject(poppedSpy, testCase, { target: second })
        tryCompare(p, "busy", false)
        verify(nav.maybePop())
        tryCompare(spySecond, "count", 1)
        compare(spySecond.signalArguments[0][0], undefined)
    }

    function test_aSlidePageComesInFromTheRight() {
        const p = openStack(firstPage)
        p.navigator.pushSlide(pageWithValue)
        verify(p.busy)
        verify(p.currentItem.x > 0)
        verify(p.currentItem.opacity < 1)
        tryCompare(p, "busy", false)
        compare(p.currentItem.x, 0)
        compare(p.currentItem.opacity, 1)
    }

    function test_namedRoutesPushTheirViews() {
        const p = openStack(firstPage)
        const nav = p.navigator
        const view = nav.pushNamed("/search")
        verify(view !== null)
        compare(p.currentItem, view)
        compare(view.firstTab, 0)
        compare(nav.pushNamed("/nulle-part"), null)
        compare(nav.depth, 2)
    }

    function test_aPageMayRefuseABackAction() {
        const p = openStack(firstPage)
        const nav = p.navigator
        nav.pushSlide(refusingPage)
        tryCompare(p, "busy", false)
        verify(nav.maybePop())
        compare(nav.depth, 2)
        compare(p.currentItem.refusals, 1)
    }

    function test_backOnThePairingViewAsksToLeaveOnlyWhenItIsTheFirstPage() {
        const p = openStack(fakeRouter)
        const nav = p.navigator
        verify(!nav.maybePop())
        tryVerify(() => focusedName() === "exitCancel")
        keyClick(Qt.Key_Escape)
        tryVerify(() => focusedName() !== "exitCancel")
        compare(nav.depth, 1)

        // Above another page, back simply returns to it.
        nav.pushNamed("/tv-pairing")
        tryCompare(p, "busy", false)
        compare(nav.depth, 2)
        verify(nav.maybePop())
        tryCompare(nav, "depth", 1)
        verify(focusedName() !== "exitCancel")
    }

    function test_pushReplacementPutsThePageInPlaceOfTheTopOne() {
        const p = openStack(firstPage)
        const nav = p.navigator
        const result = nav.pushSlide(pageWithValue, { number: 1 })
        const spy = createTemporaryObject(poppedSpy, testCase, { target: result })
        tryCompare(p, "busy", false)
        const replacement = nav.pushReplacement(pageWithValue, { number: 2 })
        verify(replacement !== null)
        compare(nav.depth, 2)
        compare(p.currentItem, replacement)
        compare(replacement.number, 2)
        // The page replaced is gone without a value.
        tryCompare(spy, "count", 1)
        compare(spy.signalArguments[0][0], undefined)
        tryCompare(p, "busy", false)
        tryCompare(p.currentItem, "activeFocus", true)

        // In place of the first page: nothing lies beneath.
        nav.pop()
        tryCompare(nav, "depth", 1)
        nav.pushReplacement(pageWithValue, { number: 3 })
        compare(nav.depth, 1)
        compare(p.currentItem.number, 3)
    }
}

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
        id: pileView
        NavigatorStack {
            width: 800
            height: 600
        }
    }

    Component {
        id: premierePage
        FocusScope {
            objectName: "premiere"
        }
    }

    // A page that closes itself with a value through its own navigator.
    Component {
        id: pageAvecValeur
        FocusScope {
            objectName: "pageAvecValeur"
            property int numero: 0
            function fermer(valeur) {
                Navigator.navigator.pop(valeur)
            }
        }
    }

    Component {
        id: pageQuiRefuse
        Item {
            property bool canPop: false
            property int refus: 0
            function popInvoked(didPop) {
                if (!didPop)
                    ++refus
            }
        }
    }

    // The first page as the start-up router shows the pairing view: a host
    // that hands back actions to the view it shows.
    Component {
        id: routeurFactice
        FocusScope {
            readonly property Item popGuard: appairage
            TVPairingScreen {
                id: appairage
                anchors.fill: parent
                localeProvider: LocaleProvider
            }
        }
    }

    Component {
        id: espion
        SignalSpy {
            signalName: "popped"
        }
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function pile(premiere) {
        const p = createTemporaryObject(pileView, testCase, { initialItem: premiere })
        p.forceActiveFocus()
        return p
    }

    function test_pushSlideGivesTheValueItsPageIsPoppedWith() {
        const p = pile(premierePage)
        const nav = p.navigator
        compare(nav.depth, 1)
        verify(!nav.canPop)

        const resultat = nav.pushSlide(pageAvecValeur, { numero: 5 })
        const spy = createTemporaryObject(espion, testCase, { target: resultat })
        compare(nav.depth, 2)
        compare(p.currentItem.numero, 5)
        tryCompare(p, "busy", false)
        // The page shown has the focus.
        tryCompare(p.currentItem, "activeFocus", true)

        p.currentItem.fermer(42)
        tryCompare(spy, "count", 1)
        compare(spy.signalArguments[0][0], 42)
        compare(nav.depth, 1)
        tryCompare(p, "busy", false)
        tryCompare(p.currentItem, "activeFocus", true)

        // Gone by a back action, a page gives undefined.
        const second = nav.pushSlide(pageAvecValeur)
        const spySecond = createTemporaryObject(espion, testCase, { target: second })
        tryCompare(p, "busy", false)
        verify(nav.maybePop())
        tryCompare(spySecond, "count", 1)
        compare(spySecond.signalArguments[0][0], undefined)
    }

    function test_aSlidePageComesInFromTheRight() {
        const p = pile(premierePage)
        p.navigator.pushSlide(pageAvecValeur)
        verify(p.busy)
        verify(p.currentItem.x > 0)
        verify(p.currentItem.opacity < 1)
        tryCompare(p, "busy", false)
        compare(p.currentItem.x, 0)
        compare(p.currentItem.opacity, 1)
    }

    function test_namedRoutesPushTheirViews() {
        const p = pile(premierePage)
        const nav = p.navigator
        const vue = nav.pushNamed("/search")
        verify(vue !== null)
        compare(p.currentItem, vue)
        compare(vue.firstTab, 0)
        compare(nav.pushNamed("/nulle-part"), null)
        compare(nav.depth, 2)
    }

    function test_aPageMayRefuseABackAction() {
        const p = pile(premierePage)
        const nav = p.navigator
        nav.pushSlide(pageQuiRefuse)
        tryCompare(p, "busy", false)
        verify(nav.maybePop())
        compare(nav.depth, 2)
        compare(p.currentItem.refus, 1)
    }

    function test_backOnThePairingViewAsksToLeaveOnlyWhenItIsTheFirstPage() {
        const p = pile(routeurFactice)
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
        const p = pile(premierePage)
        const nav = p.navigator
        const resultat = nav.pushSlide(pageAvecValeur, { numero: 1 })
        const spy = createTemporaryObject(espion, testCase, { target: resultat })
        tryCompare(p, "busy", false)
        const nouvelle = nav.pushReplacement(pageAvecValeur, { numero: 2 })
        verify(nouvelle !== null)
        compare(nav.depth, 2)
        compare(p.currentItem, nouvelle)
        compare(nouvelle.numero, 2)
        // The page replaced is gone without a value.
        tryCompare(spy, "count", 1)
        compare(spy.signalArguments[0][0], undefined)
        tryCompare(p, "busy", false)
        tryCompare(p.currentItem, "activeFocus", true)

        // In place of the first page: nothing lies beneath.
        nav.pop()
        tryCompare(nav, "depth", 1)
        nav.pushReplacement(pageAvecValeur, { numero: 3 })
        compare(nav.depth, 1)
        compare(p.currentItem.numero, 3)
    }
}

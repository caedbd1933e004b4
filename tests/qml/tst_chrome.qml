import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "Chrome"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: backgroundView
        AppBackground {
            width: 400
            height: 300
        }
    }

    Component {
        id: headerView
        Item {
            width: 600
            height: 80
            property int backs: 0
            property alias header: header
            TvBackHeader {
                id: header
                width: parent.width
                title: "<b>Films</b> & séries"
                onBack: parent.backs++
            }
        }
    }

    Component {
        id: focusedView
        FocusScope {
            width: 400
            height: 200
            property alias stop: stop
            TvFocusable {
                id: stop
                width: 100
                height: 60
                onSelect: {}
            }
        }
    }

    // A stand-in for the desktop window.
    Component {
        id: shortcutsView
        RaccourcisFenetre {
            width: 400
            height: 200
            property int toggles: 0
            property int leaves: 0
            property alias stop: stop
            property alias taker: taker
            desktopWindow: QtObject {
                function basculerPleinEcran() { ++toggles }
                function quitterPleinEcran() { ++leaves }
            }
            FocusScope {
                TvFocusable {
                    id: stop
                    width: 100
                    height: 60
                    onSelect: {}
                }
                TvFocusable {
                    id: taker
                    x: 200
                    width: 100
                    height: 60
                    onSelect: {}
                    // A view below that uses F11 itself.
                    Keys.onPressed: (event) => { event.accepted = event.key === Qt.Key_F11 }
                }
            }
        }
    }

    Component {
        id: stackView
        StackView {
            width: 800
            height: 600
        }
    }

    Component {
        id: guardedPage
        ConfirmationSortie {
            AppBackgroundScaffold {
                TvFocusable {
                    objectName: "pageStop"
                    width: 100
                    height: 60
                    onSelect: {}
                }
            }
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_veilOpacities_data() {
        return [
            { tag: "gradient", style: AppVeilStyle.Gradient, expected: [0.55, 0.72, 0.88] },
            { tag: "uniform", style: AppVeilStyle.Uniform, expected: [0.82, 0.82, 0.82] },
        ]
    }

    function test_veilOpacities(data) {
        const background = createTemporaryObject(backgroundView, testCase, { style: data.style })
        const veil = findChild(background, "veil")
        for (let i = 0; i < 3; ++i) {
            fuzzyCompare(background.opacities[i], data.expected[i], 1e-9)
            fuzzyCompare(veil.gradient.stops[i].color.a, data.expected[i], 0.01)
        }
    }

    function test_backgroundWithoutItsPictureIsPlainDarkBlue() {
        const background = createTemporaryObject(backgroundView, testCase)
        const picture = findChild(background, "picture")
        const fallback = findChild(background, "fallback")
        tryCompare(picture, "status", Image.Ready)
        verify(picture.visible)
        verify(!fallback.visible)

        // The picture cannot be loaded: the plain dark blue shows instead.
        picture.source = Qt.resolvedUrl("missing-background.png")
        tryCompare(picture, "status", Image.Error)
        verify(!picture.visible)
        verify(fallback.visible)
        compare(String(fallback.color), "#0a1628")
        const shot = grabImage(background)
        const centre = shot.pixel(background.width / 2, background.height / 2)
        // Dark blue under the black veil: no red or green above blue.
        verify(centre.b > centre.r && centre.b > centre.g, String(centre))
    }

    function test_backChip() {
        const view = createTemporaryObject(headerView, testCase)
        const chip = findChild(view.header, "backChip")
        chip.forceActiveFocus()
        keyPress(Qt.Key_Return)
        compare(view.backs, 1)
        keyRelease(Qt.Key_Return)
        compare(view.backs, 1)
        mouseClick(chip)
        compare(view.backs, 2)
        mouseClick(chip, 10, 10, Qt.RightButton)
        compare(view.backs, 2)
        // Provider titles are shown as they are, never as markup.
        compare(findChild(view.header, "title").textFormat, Text.PlainText)
    }

    function test_exitDialogOpensOnCancelAndCancelKeepsTheView() {
        const view = createTemporaryObject(focusedView, testCase)
        view.stop.forceActiveFocus()
        AppExit.confirmerSortie(view.stop)
        tryVerify(() => focusedName() === "exitCancel")
        // Its buttons are placed at the first frame, as the user sees them.
        waitForRendering(view)
        keyClick(ViewLayout.forwardKey)
        compare(focusedName(), "exitConfirm")
        keyClick(ViewLayout.backwardKey)
        compare(focusedName(), "exitCancel")
        // OK at once cancels.
        keyClick(Qt.Key_Return)
        tryVerify(() => view.stop.activeFocus)
    }

    function test_exitDialogDismissedWithEscape() {
        const view = createTemporaryObject(focusedView, testCase)
        view.stop.forceActiveFocus()
        AppExit.confirmerSortie(view.stop)
        tryVerify(() => focusedName() === "exitCancel")
        keyClick(Qt.Key_Escape)
        tryVerify(() => view.stop.activeFocus)
    }

    function test_windowShortcuts() {
        const view = createTemporaryObject(shortcutsView, testCase)
        view.stop.forceActiveFocus()
        keyClick(Qt.Key_F11)
        keyClick(Qt.Key_F11)
        keyClick(Qt.Key_Escape)
        compare(view.toggles, 2)
        compare(view.leaves, 1)
        // With a modifier the keys are not shortcuts.
        keyClick(Qt.Key_F11, Qt.ShiftModifier)
        compare(view.toggles, 2)
        // A view below that uses the key keeps it.
        view.taker.forceActiveFocus()
        keyClick(Qt.Key_F11)
        compare(view.toggles, 2)
    }

    function test_shortcutsActOnTheDesktopWindowByDefault() {
        const shortcuts = createTemporaryObject(Qt.createComponent("qrc:/Zuvex/widgets/common/RaccourcisFenetre.qml"),
                                                testCase)
        compare(shortcuts.desktopWindow, DesktopWindow)
        compare(DesktopWindow.enPleinEcran, false)
    }

    function test_firstPageOfItsStackAsksBeforeLeaving() {
        const stack = createTemporaryObject(stackView, testCase)
        const first = stack.push(guardedPage, {}, StackView.Immediate)
        verify(!first.canPop)
        const second = stack.push(guardedPage, {}, StackView.Immediate)
        verify(second.canPop)
        verify(!first.canPop)
        stack.pop(StackView.Immediate)
        compare(stack.depth, 1)

        findChild(first, "pageStop").forceActiveFocus()
        first.popInvoked(false)
        tryVerify(() => focusedName() === "exitCancel")
        keyClick(Qt.Key_Escape)
        tryVerify(() => focusedName() === "pageStop")
        compare(stack.depth, 1)
    }

    function test_aPageOutsideAStackMayAlwaysBePopped() {
        const page = createTemporaryObject(guardedPage, testCase)
        verify(page.canPop)
    }
}

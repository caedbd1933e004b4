import QtQuick
import QtQuick.Controls
import Zuvex

// A navigator's stack, driven through `navigator`. Pages slide in from the
// right edge while fading in (280 ms, eased out) and slide back out to the
// right when popped (220 ms, along the same curve run backwards); the page
// beneath stays in place. Overlay pages come and go at once and animate
// themselves.
StackView {
    id: stack

    property Navigator navigator: Navigator {}

    Binding {
        target: stack.navigator
        property: "view"
        value: stack
    }

    pushEnter: Transition {
        NumberAnimation { property: "x"; from: stack.width; to: 0; duration: 280; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 280 }
    }
    pushExit: Transition {
        PauseAnimation { duration: 280 }
    }
    popEnter: Transition {
        PauseAnimation { duration: 220 }
    }
    popExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: stack.width; duration: 220; easing.type: Easing.InCubic }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 220 }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit

    // A page that animates itself over the interface (the player) comes and
    // goes without the slide.
    // The page beneath stays painted under it, out of the pointer's reach
    // until it is the top page again: pointer handlers under a page that
    // takes a press still hear it, so a tile beneath the player would
    // play its channel, or take the focus on hover.
    property var coveredPages: []
    function pushImmediate(page, props) {
        const beneath = currentItem
        const pushed = push(page, props, StackView.Immediate)
        if (pushed && beneath) {
            beneath.visible = true
            if (beneath.enabled) {
                beneath.enabled = false
                coveredPages = coveredPages.concat([beneath])
            }
        }
        return pushed
    }
    onCurrentItemChanged: {
        if (coveredPages.indexOf(currentItem) < 0)
            return
        currentItem.enabled = true
        coveredPages = coveredPages.filter(page => page !== currentItem)
    }
    // One page only: a null first argument would pop down to the first page.
    function popImmediate() { return pop(StackView.Immediate) }
}

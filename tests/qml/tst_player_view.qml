import QtQuick
import QtTest
import Zuvex
import ZuvexTest

// The player's guide as it loads: without a provider client it shows its
// empty state in the interface's language, with the channel's name as plain
// text; with a day of programmes it draws every row, marks the one on air
// and the next, and brings the one on air into view with the focus, from
// where the remote's arrows move along the rows and OK does nothing.
TestCase {
    id: testCase
    name: "PlayerView"
    when: windowShown
    visible: true
    width: 1000
    height: 600

    property bool tvBefore: false

    Component {
        id: guideComponent
        ChannelGuideScreen {
            anchors.fill: parent
        }
    }

    // As the interface root holds its navigator: inside the focus policy.
    Component {
        id: stackComponent
        FocusTraversalGroup {
            anchors.fill: parent
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: Rectangle { color: AppTheme.accent }
            }
        }
    }

    // The player beneath the guide, its guide button holding the focus.
    Component {
        id: stackFromButton
        FocusTraversalGroup {
            anchors.fill: parent
            property alias stack: stack
            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
                initialItem: FocusScope {
                    TvFocusable {
                        objectName: "guideButton"
                        width: 120
                        height: 40
                        focus: true
                        onSelect: {}
                    }
                }
            }
        }
    }

    function cleanup() {
        ViewTestKit.forgetCatalogue()
        FakeService.restore()
        if (DeviceType.isTv !== tvBefore)
            ViewTestKit.setTvDevice(tvBefore)
    }

    function test_guide_without_client_shows_the_empty_state() {
        const guide = createTemporaryObject(guideComponent, testCase,
                                            { streamId: 7, name: "|FR| <b>Arte</b> HD", icon: "" })
        verify(guide)
        tryCompare(guide.guideState, "empty", true)
        const empty = findChild(guide, "guideEmpty")
        verify(empty.visible)
        const name = findChild(guide, "channelName")
        compare(name.textFormat, Text.PlainText)
        verify(name.text.indexOf("Arte") >= 0)
        verify(!findChild(guide, "guideList").visible)
    }

    // Half-hour programmes from `midnight` on, as a provider encodes them;
    // every other one has a description.
    function dayOfProgrammes(midnight, count) {
        const listings = []
        for (let i = 0; i < count; ++i) {
            const start = midnight.getTime() / 1000 + i * 1800
            listings.push({ title: Qt.btoa("Programme " + i), description: Qt.btoa(i % 2 ? "About " + i : ""),
                            start_timestamp: String(start), stop_timestamp: String(start + 1800) })
        }
        return JSON.stringify({ epg_listings: listings })
    }

    function textsIn(item) {
        let texts = []
        if (item.visible === false)
            return texts
        if (item.text !== undefined && typeof item.text === "string")
            texts.push(item.text)
        for (let i = 0; i < item.children.length; ++i)
            texts = texts.concat(textsIn(item.children[i]))
        return texts
    }

    // What a programme row draws (beside the repeaters that make it).
    function drawnPart(row) {
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].count === undefined)
                return row.children[i]
        return null
    }

    // The row that holds the item with the active focus.
    function focusedRow(rows) {
        for (let i = 0; i < rows.count; ++i) {
            let item = testCase.Window.activeFocusItem
            while (item && item !== rows.itemAt(i))
                item = item.parent
            if (item)
                return i
        }
        return -1
    }

    function test_a_day_of_programmes_shows_the_one_on_air() {
        tvBefore = DeviceType.isTv
        ViewTestKit.setTvDevice(true)
        tryVerify(() => DeviceType.isTv)
        const midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        // 48 programmes today and two tomorrow; at 20:10, the one of 20:00
        // (the 41st row, after today's separator) is on air.
        FakeService.route("/player_api.php", dayOfProgrammes(midnight, 50))
        ViewTestKit.useProvider(FakeService.baseUrl)
        const stack = createTemporaryObject(stackComponent, testCase).stack
        stack.navigator.pushSlide("qrc:/Zuvex/screens/player/ChannelGuideScreen.qml",
                                  { streamId: 7, name: "Arte", icon: "" })
        const guide = stack.currentItem
        ViewTestKit.stopGuideClock(guide.guideState, new Date(midnight.getTime() + (20 * 60 + 10) * 60000))
        tryCompare(guide.guideState, "loading", false)
        tryCompare(stack, "busy", false)

        const list = findChild(guide, "guideList")
        const rows = findChild(guide, "guideRows")
        verify(list.visible)
        compare(rows.count, 52)
        for (let i = 0; i < rows.count; ++i)
            verify(rows.itemAt(i).height > 0, "row " + i + " is not drawn")
        compare(textsIn(rows.itemAt(0)), [L10n.epgToday])
        compare(textsIn(rows.itemAt(49)), [L10n.epgTomorrow])
        verify(textsIn(rows.itemAt(1)).indexOf("Programme 0") >= 0)

        // On air: its badge, the next one's badge, no other.
        const onAir = 41
        const badges = []
        for (let i = 0; i < rows.count; ++i) {
            const texts = textsIn(rows.itemAt(i))
            if (texts.indexOf(("● " + L10n.epgNow).toUpperCase()) >= 0)
                badges.push("now " + i)
            if (texts.indexOf(L10n.epgNext.toUpperCase()) >= 0)
                badges.push("next " + i)
        }
        compare(badges, ["now " + onAir, "next " + (onAir + 1)])
        verify(textsIn(rows.itemAt(onAir)).indexOf("Programme 40") >= 0)

        // Scrolled once to stand 18 % down the list, with the focus on it.
        tryVerify(() => focusedRow(rows) === onAir)
        const current = rows.itemAt(onAir)
        tryVerify(() => Math.abs(current.y - list.contentY - list.height * 0.18) < 2,
                  5000, "row at " + (current.y - list.contentY) + " of " + list.height)

        // The arrows move along the rows; a finished programme is dimmed
        // but while it has the focus.
        keyClick(Qt.Key_Down)
        compare(focusedRow(rows), onAir + 1)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(focusedRow(rows), onAir - 1)
        const past = drawnPart(rows.itemAt(onAir - 1))
        compare(past.opacity, 1)
        keyClick(Qt.Key_Down)
        compare(past.opacity, 0.5)

        // OK on a row does nothing: the guide stays, the focus with it. The
        // last arrow's scroll ends first.
        tryVerify(() => !ViewTestKit.scrolling(list), 5000)
        const top = list.contentY
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(stack.depth, 2)
        compare(stack.currentItem, guide)
        compare(focusedRow(rows), onAir)
        compare(list.contentY, top)
    }

    // Opened on the programme on air, the guide shows the day's label whole
    // or not at all: never cut by the top of the list, where the header
    // stands. The programme on air shows whole, near the top.
    function test_the_guide_opens_with_no_day_label_cut_data() {
        const out = []
        for (const tv of [false, true])
            for (let onAir = 0; onAir < 5; ++onAir)
                out.push({ tag: (tv ? "tv" : "touch") + " on air " + onAir, tv: tv, onAir: onAir })
        return out
    }

    function test_the_guide_opens_with_no_day_label_cut(data) {
        tvBefore = DeviceType.isTv
        if (data.tv)
            ViewTestKit.setTvDevice(true)
        else
            ViewTestKit.setTouchDevice()
        tryVerify(() => DeviceType.isTv === data.tv)
        const midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        FakeService.route("/player_api.php", dayOfProgrammes(midnight, 20))
        ViewTestKit.useProvider(FakeService.baseUrl)
        const stack = createTemporaryObject(stackComponent, testCase).stack
        stack.navigator.pushSlide("qrc:/Zuvex/screens/player/ChannelGuideScreen.qml",
                                  { streamId: 7, name: "Arte", icon: "" })
        const guide = stack.currentItem
        ViewTestKit.stopGuideClock(guide.guideState, new Date(midnight.getTime() + (data.onAir * 30 + 10) * 60000))
        tryCompare(guide.guideState, "loading", false)
        tryCompare(stack, "busy", false)
        const list = findChild(guide, "guideList")
        const rows = findChild(guide, "guideRows")
        const current = rows.itemAt(data.onAir + 1)
        // Placed after the frames that lay the rows out (a still page draws
        // no more frames: each wait ends at its limit then).
        waitForRendering(guide, 500)
        waitForRendering(guide, 500)
        tryVerify(() => !ViewTestKit.scrolling(list), 5000)
        const label = rows.itemAt(0)
        compare(textsIn(label), [L10n.epgToday])
        const top = label.y - list.contentY
        verify(top >= 0 || top + label.height <= 0,
               "the day's label stands " + top + " px from the list's top, " + label.height + " px high")
        const currentTop = current.y - list.contentY
        verify(currentTop >= 0 && currentTop + current.height <= list.height,
               "the programme on air at " + currentTop + " of " + list.height)
    }

    // As on the real program: the guide's answer comes after the page has
    // slid in, and the renderer, drawing on its own thread, reports frames
    // it drew before the rows came. The row on air is still placed, with
    // the focus, once the rows are laid out; the arrows go on from it.
    function test_rows_that_come_late_are_placed_on_the_one_on_air() {
        tvBefore = DeviceType.isTv
        ViewTestKit.setTvDevice(true)
        tryVerify(() => DeviceType.isTv)
        const midnight = new Date()
        midnight.setHours(0, 0, 0, 0)
        FakeService.route("/player_api.php", dayOfProgrammes(midnight, 50), 200, 800)
        ViewTestKit.useProvider(FakeService.baseUrl)
        const stack = createTemporaryObject(stackFromButton, testCase).stack
        tryVerify(() => testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.objectName === "guideButton")
        stack.navigator.pushSlide("qrc:/Zuvex/screens/player/ChannelGuideScreen.qml",
                                  { streamId: 7, name: "Arte", icon: "" })
        const guide = stack.currentItem
        ViewTestKit.stopGuideClock(guide.guideState, new Date(midnight.getTime() + (20 * 60 + 10) * 60000))
        const window = testCase.Window.window
        const staleFrames = () => {
            if (!guide.guideState.loading) {
                window.frameSwapped()
                window.frameSwapped()
            }
        }
        guide.guideState.statusChanged.connect(staleFrames)
        tryCompare(stack, "busy", false)
        verify(guide.guideState.loading, "the rows came before the page was in")
        tryCompare(guide.guideState, "loading", false, 5000)
        guide.guideState.statusChanged.disconnect(staleFrames)

        const list = findChild(guide, "guideList")
        const rows = findChild(guide, "guideRows")
        const onAir = 41
        tryVerify(() => focusedRow(rows) === onAir, 5000, "focus on row " + focusedRow(rows))
        const current = rows.itemAt(onAir)
        tryVerify(() => Math.abs(current.y - list.contentY - list.height * 0.18) < 2,
                  5000, "row at " + (current.y - list.contentY) + " of " + list.height)
        keyClick(Qt.Key_Down)
        compare(focusedRow(rows), onAir + 1)
    }
}

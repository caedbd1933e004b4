import QtQuick
import QtTest
import Zuvex
import ZuvexTest
import "remote"

// The player view driven by the remote on a stand-in engine: zapping, the
// list panel, Back, the resume question, seeking and the save on closing.
TestCase {
    id: testCase
    name: "PlayerScreen"
    when: windowShown
    visible: true
    width: 1100
    height: 650

    Component {
        id: playerComponent
        TvPlayerScreen {
            property int closes: 0
            anchors.fill: parent
            onCloseRequested: closes++
        }
    }

    Component {
        id: stackComponent
        NavigatorStack {
            anchors.fill: parent
            initialItem: Rectangle { color: AppTheme.accent }
        }
    }

    Component {
        id: walkerComponent
        RemoteWalk {}
    }

    function cleanup() {
        if (LocaleProvider.code !== "fr")
            LocaleProvider.choose("fr")
    }

    function init() {
        PlayerViewKit.clear()
        mouseMove(testCase, -10, -10)
    }

    function openPlayer(queue, start) {
        const player = createTemporaryObject(playerComponent, testCase, { file: queue, startIndex: start })
        verify(player)
        player.forceActiveFocus()
        tryVerify(() => !player.isPolishScheduled && PlayerViewKit.calls().length > 0)
        waitForRendering(player)
        return player
    }

    function lastOpen() {
        const opens = PlayerViewKit.calls().filter(c => c.startsWith("open "))
        return opens.length ? opens[opens.length - 1] : ""
    }

    // The controls hide as their timer would, which hands the keys to the view.
    function hideControls(player) {
        player.playerState._masquer()
        compare(player.playerState.controlsVisible, false)
    }

    function test_zap_keys_switch_channels_and_wrap() {
        const player = openPlayer(PlayerViewKit.liveQueue(3), 0)
        const state = player.playerState
        compare(lastOpen(), "open 100.ts")
        // The watchdog reaches the view: no picture yet, the card waits.
        verify(findChild(player, "waitingCard").visible)
        const title = findChild(player, "titre")
        compare(title.textFormat, Text.PlainText)
        verify(title.text.indexOf("<b>") >= 0)
        hideControls(player)

        const steps = [
            { key: Qt.Key_Up, index: 2 },
            { key: Qt.Key_Down, index: 0 },
            { key: Qt.Key_Right, index: 1 },
            { key: Qt.Key_Left, index: 0 },
        ]
        for (const step of steps) {
            PlayerViewKit.resetCalls()
            keyClick(step.key)
            compare(state.index, step.index, "key " + step.key)
            // One stream opened per press, the one the key lands on.
            compare(PlayerViewKit.calls(), ["open " + (100 + step.index) + ".ts"], "key " + step.key)
            verify(state.bannerVisible)
        }
        compare(player.closes, 0)
    }

    function sceneX(item) {
        return item.mapToItem(null, item.width / 2, 0).x
    }

    // In either reading direction an arrow moves the focus along the button
    // row to the neighbour on its own side of the screen, and stops at the
    // row's ends; the timeline runs left to right in both.
    function test_row_arrows_follow_the_screen_and_the_timeline_runs_left_to_right() {
        const player = createTemporaryObject(playerComponent, testCase,
                                             { file: PlayerViewKit.movieQueue(2), startIndex: 0, focus: true })
        tryVerify(() => PlayerViewKit.calls().length > 0)
        PlayerViewKit.report(130, 600)
        const window = player.Window.window
        tryVerify(() => window.activeFocusItem && findChild(player, "playButton")
                        && findChild(player, "playButton").focused)
        waitForRendering(player)
        compare(ViewLayout.check(player, "player-film"), [])

        const seen = []
        for (const key of [Qt.Key_Right, Qt.Key_Left]) {
            let x = sceneX(window.activeFocusItem)
            for (let step = 0; step < 8; ++step) {
                keyClick(key)
                const next = sceneX(window.activeFocusItem)
                if (next === x)
                    break
                verify(key === Qt.Key_Right ? next > x : next < x, "key " + key + " step " + step)
                x = next
                seen.push(window.activeFocusItem)
            }
        }
        verify(seen.length >= 3)
        verify(player.playerState.controlsVisible)

        const timeline = findChild(player, "timeline")
        verify(timeline.visible)
        const position = timeline.children[0]
        const duration = timeline.children[2]
        verify(sceneX(position) < sceneX(duration))
        compare(position.text, player.playerState._fmt(130000))
    }

    function test_list_panel_opens_plays_a_row_and_closes_on_back() {
        const player = openPlayer(PlayerViewKit.liveQueue(4), 1)
        const state = player.playerState
        hideControls(player)

        keyClick(Qt.Key_Return)          // controls shown, play button focused
        verify(state.controlsVisible)
        // The list button, at the start of the row.
        keyClick(ViewLayout.rightToLeft ? Qt.Key_Right : Qt.Key_Left)
        keyClick(Qt.Key_Return)
        verify(state.listOpen)
        verify(!state.controlsVisible)
        const list = findChild(player, "entries")
        verify(list)
        tryVerify(() => list.currentItem && list.currentItem.activeFocus)
        compare(list.currentIndex, 1)
        compare(findChild(player, "panelTitle").textFormat, Text.PlainText)
        // A channel without a logo shows the TV set.
        compare(findChild(list.currentItem, "kindIcon").name, "tv")
        verify(findChild(list.currentItem, "kindIcon").visible)

        PlayerViewKit.resetCalls()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(state.index, 2)
        compare(PlayerViewKit.calls(), ["open 102.ts"])
        verify(state.listOpen)           // the panel stays open on a choice

        keyClick(Qt.Key_Escape)
        verify(!state.listOpen)
        compare(player.closes, 0)
        keyClick(Qt.Key_Escape)
        tryCompare(player, "closes", 1)
        verify(PlayerViewKit.calls().indexOf("stop") >= 0)
    }

    // Films and episodes without a picture show the film icon in the list.
    function test_list_rows_of_films_without_a_picture_show_the_film_icon() {
        const player = openPlayer(PlayerViewKit.movieQueue(3), 0)
        player.playerState._ouvrirListe()
        const list = findChild(player, "entries")
        tryVerify(() => list.currentItem !== null)
        const icon = findChild(list.currentItem, "kindIcon")
        compare(icon.name, "movie")
        verify(icon.visible)
    }

    // Each name of the list panel stands beside its thumbnail, on the
    // reading side, whatever its script: a Latin name in an Arabic
    // interface as an Arabic one in a French interface, each drawn in its
    // own direction.
    function test_list_rows_name_beside_their_thumbnails_data() {
        return [{ tag: "french", code: "fr" }, { tag: "arabic", code: "ar" }]
    }

    function test_list_rows_name_beside_their_thumbnails(data) {
        if (LocaleProvider.code !== data.code || L10n.localeName !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        const names = ["FR - TF1 [Backup]", "Rai 1", "الجزيرة", "MBC 1 مصر", "قناة 24 News"]
        const player = openPlayer(PlayerViewKit.liveQueueNamed(names), 0)
        player.playerState._ouvrirListe()
        const list = findChild(player, "entries")
        tryVerify(() => list && list.count === names.length && list.currentItem && list.currentItem.activeFocus)
        waitForRendering(player)
        const textOf = (item, wanted) => {
            if (item.text === wanted && item.contentWidth !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = textOf(item.children[i], wanted)
                if (found)
                    return found
            }
            return null
        }
        for (let row = 0; row < names.length; ++row) {
            const line = list.itemAtIndex(row)
            const thumbnail = findChild(line, "kindIcon").parent
            const shown = PlayerControls.nomChaine(names[row])
            const name = textOf(line, shown)
            verify(name, "row " + row + " names " + shown)
            const offset = name.effectiveHorizontalAlignment === Text.AlignRight ? name.width - name.contentWidth
                         : name.effectiveHorizontalAlignment === Text.AlignHCenter ? (name.width - name.contentWidth) / 2 : 0
            const letters = name.mapToItem(testCase, offset, 0, name.contentWidth, name.height)
            const thumb = thumbnail.mapToItem(testCase, 0, 0, thumbnail.width, thumbnail.height)
            const gap = ViewLayout.rightToLeft ? thumb.x - (letters.x + letters.width) : letters.x - (thumb.x + thumb.width)
            verify(gap >= 0 && gap <= 16, shown + ": " + gap + " px from its thumbnail")
            if (!/[\u0600-\u06ff]/.test(shown))
                compare(ViewLayout.drawnText(name), shown, "drawn in its own direction")
        }
        compare(ViewLayout.check(list, "player-list-names-" + data.code), [])
    }

    // The touch layout seeks with a slider; the TV layout shows a bar. The
    // slider follows playback, seeks where it is let go, and never takes
    // the focus.
    function test_the_touch_layout_seeks_with_its_slider() {
        const player = openPlayer(PlayerViewKit.movieQueue(1), 0)
        const state = player.playerState
        const slider = findChild(player, "seekSlider")
        PlayerViewKit.report(60, 600)
        state.tv = true
        verify(!slider.visible)
        state.tv = false
        tryVerify(() => slider.visible && slider.width > 0)
        compare(slider.value, 60000)
        state._showAndKeep()
        waitForRendering(slider)
        const focusBefore = testCase.Window.activeFocusItem
        PlayerViewKit.resetCalls()
        const y = slider.height / 2
        mousePress(slider, slider.leftPadding + slider.availableWidth * 0.1, y)
        mouseMove(slider, slider.leftPadding + slider.availableWidth * 0.3, y, -1, Qt.LeftButton)
        mouseMove(slider, slider.leftPadding + slider.availableWidth * 0.5, y, -1, Qt.LeftButton)
        // Held: playback reports do not move it, the shown time follows the finger.
        PlayerViewKit.report(61, 600)
        fuzzyCompare(state.position, 300000, 12000)
        mouseRelease(slider, slider.leftPadding + slider.availableWidth * 0.5, y)
        const seeks = PlayerViewKit.calls().filter(c => c.startsWith("seek "))
        compare(seeks.length, 1)
        fuzzyCompare(Number(seeks[0].split(" ")[1]), 300, 12)
        compare(testCase.Window.activeFocusItem, focusBefore)
        verify(state.controlsVisible)
    }

    // The pointer: a click on a bar's button presses it (the bar stays); a
    // pointer move or a tap on the picture brings hidden controls back.
    function test_the_pointer_presses_bar_buttons_and_wakes_the_controls_data() {
        return [{ tag: "tv layout", tv: true }, { tag: "touch layout", tv: false }]
    }

    function test_the_pointer_presses_bar_buttons_and_wakes_the_controls(data) {
        const player = openPlayer(PlayerViewKit.liveQueue(3), 0)
        const state = player.playerState
        state.tv = data.tv
        hideControls(player)
        mouseMove(player, player.width / 2, player.height / 2)
        tryVerify(() => state.controlsVisible, 2000, "a pointer move shows the controls")
        hideControls(player)
        mouseClick(player, player.width / 2, player.height / 2)
        tryVerify(() => state.controlsVisible, 2000, "a tap shows the controls")
        waitForRendering(player)

        const list = findChild(player, "listButton")
        tryVerify(() => list.visible && list.width > 0)
        mouseClick(list)
        verify(state.listOpen, "the list button opened the list")
        state._fermerListe()
        if (!data.tv) {
            state._showAndKeep()
            waitForRendering(player)
            const back = findChild(player, "backButton")
            mouseClick(back)
            tryCompare(player, "closes", 1)
        }
    }

    // The bottom row starts at the start edge of its bar in either reading
    // direction: at the right in Arabic, its first button (the list) the
    // nearest to that edge; a click where it stands opens the list.
    function test_the_button_row_stands_at_the_start_edge_of_its_bar() {
        const player = openPlayer(PlayerViewKit.liveQueue(3), 0)
        const state = player.playerState
        const bar = findChild(player, "bottomBar")
        const list = findChild(player, "listButton")
        const star = findChild(player, "favoriteButton")
        tryVerify(() => list.visible && list.width > 0 && star.width > 0)
        waitForRendering(player)
        compare(ViewLayout.check(player, "player-live-row"), [])

        const barLeft = bar.mapToItem(player, 0, 0).x
        const barRight = barLeft + bar.width
        const listLeft = list.mapToItem(player, 0, 0).x
        const listRight = listLeft + list.width
        const starLeft = star.mapToItem(player, 0, 0).x
        const gap = ViewLayout.rightToLeft ? barRight - listRight : listLeft - barLeft
        verify(gap >= 0 && gap <= 15, "the list button stands " + gap + " px from the bar's start edge")
        verify(ViewLayout.rightToLeft ? starLeft < listLeft : starLeft > listLeft)

        const x = ViewLayout.rightToLeft ? barRight - gap - list.width / 2 : barLeft + gap + list.width / 2
        const y = list.mapToItem(player, 0, list.height / 2).y
        mouseMove(player, x, y)
        mouseClick(player, x, y)
        verify(state.listOpen, "the click at the row's start opened the list")
    }

    function test_film_resume_seek_and_save_on_close() {
        PlayerViewKit.setStored(120, 600)
        const player = openPlayer(PlayerViewKit.movieQueue(2), 0)
        const state = player.playerState
        compare(lastOpen(), "open 500.mp4")
        const dialog = findChild(player, "resumeDialog")
        tryVerify(() => dialog.opened)
        verify(dialog.contentItem.text.indexOf("02:00") >= 0)
        compare(dialog.contentItem.textFormat, Text.PlainText)

        keyClick(Qt.Key_Return)          // "resume" holds the focus
        tryVerify(() => !dialog.visible)
        verify(PlayerViewKit.calls().indexOf("seek 120") >= 0)

        PlayerViewKit.report(130, 600)
        compare(state.position, 130000)
        hideControls(player)
        PlayerViewKit.resetCalls()
        keyClick(Qt.Key_Right)
        compare(PlayerViewKit.calls(), ["seek 140"])
        verify(state.controlsVisible)

        keyClick(Qt.Key_Escape)
        tryCompare(player, "closes", 1)
        player.destroy()
        // The position reached before the engine stopped, then a push.
        tryVerify(() => PlayerViewKit.syncs() === 1)
        compare(PlayerViewKit.saves(), ["movie 500 130"])
    }

    // The window's pixels under `item`, every other one, as a text.
    function lookOf(item) {
        const shot = grabImage(testCase)
        const at = item.mapToItem(testCase, 0, 0)
        const pixels = []
        for (let y = Math.ceil(at.y); y < at.y + item.height; y += 2) {
            for (let x = Math.ceil(at.x); x < at.x + item.width; x += 2)
                pixels.push(shot.pixel(x, y))
        }
        return pixels.join(" ")
    }

    // The question opens with "resume" focused and drawn so before any key,
    // as the first arrow would draw it; the arrows move between the two
    // answers and OK answers the focused one.
    function test_resume_question_opens_with_its_focus_shown() {
        PlayerViewKit.setStored(120, 600)
        const player = openPlayer(PlayerViewKit.movieQueue(1), 0)
        const dialog = findChild(player, "resumeDialog")
        tryVerify(() => dialog.opened)
        const w = createTemporaryObject(walkerComponent, testCase, {
            testCase: testCase, layoutDirection: ViewLayout.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight })
        w.start("the resume question")
        w.verifyOn("resumeButton", "the question opens on resume")
        const resume = w.focused()
        waitForRendering(resume)
        const opened = lookOf(resume)
        w.press(w.backwards, "onto restart")
        w.verifyOn("restartButton")
        waitForRendering(resume)
        verify(lookOf(resume) !== opened, "resume looks the same focused and not")
        w.press(w.forwards, "back onto resume")
        w.verifyOn("resumeButton")
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        verify(PlayerViewKit.calls().indexOf("seek 120") >= 0)
    }

    // In Arabic the question reads from the right: its title, its line and
    // its answers keep the dialog's margin on both sides.
    function test_resume_question_keeps_its_margins_in_arabic() {
        LocaleProvider.choose("ar")
        tryCompare(L10n, "localeName", "ar")
        PlayerViewKit.setStored(120, 600)
        const player = openPlayer(PlayerViewKit.movieQueue(1), 0)
        const dialog = findChild(player, "resumeDialog")
        tryVerify(() => dialog.opened)
        waitForRendering(dialog.contentItem)
        const box = dialog.background
        const left = box.mapToItem(null, 0, 0).x
        const right = box.mapToItem(null, box.width, 0).x
        for (const text of [dialog.header, dialog.contentItem]) {
            // Where the letters are drawn, whatever the alignment.
            const drawnLeft = text.mapToItem(null, text.leftPadding + (text.width - text.leftPadding - text.rightPadding
                                                                        - text.contentWidth)
                                                  * (text.effectiveHorizontalAlignment === Text.AlignRight ? 1
                                                     : text.effectiveHorizontalAlignment === Text.AlignHCenter ? 0.5 : 0), 0).x
            const drawnRight = drawnLeft + text.contentWidth
            verify(drawnLeft - left >= 12 && right - drawnRight >= 12,
                   "\"" + text.text + "\" drawn from " + (drawnLeft - left).toFixed(1) + " to "
                   + (right - drawnRight).toFixed(1) + " px of the dialog's sides")
        }
        compare(ViewLayout.check(dialog.contentItem.parent, "player_resume_question_ar"), [])
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
    }

    // The line under a channel's name joins the live badge, the programme
    // and the position in the list: each part keeps its own direction
    // whatever the others', the position reads "6 / 34" in every language.
    function test_secondary_line_parts_keep_their_direction_data() {
        return [
            { tag: "latin programme, arabic interface", code: "ar", programme: "…programme n°295." },
            { tag: "latin name ending in a number, arabic interface", code: "ar", programme: "BBC One 2 +1" },
            { tag: "arabic programme, arabic interface", code: "ar", programme: "نشرة الأخبار" },
            { tag: "arabic programme, french interface", code: "fr", programme: "نشرة الأخبار" },
        ]
    }

    function test_secondary_line_parts_keep_their_direction(data) {
        if (LocaleProvider.code !== data.code || L10n.localeName !== data.code)
            LocaleProvider.choose(data.code)
        tryCompare(L10n, "localeName", data.code)
        PlayerViewKit.setProgramme(data.programme)
        const player = openPlayer(PlayerViewKit.liveQueue(34), 5)
        const line = findChild(player, "secondaryLine")
        tryVerify(() => line.text.indexOf(data.programme) >= 0)
        const drawn = ViewLayout.drawnText(line)
        verify(drawn.indexOf("6 / 34") >= 0, "the position is drawn as: " + drawn)
        if (!/[\u0600-\u06ff]/.test(data.programme))
            verify(drawn.indexOf(data.programme) >= 0, "the programme is drawn as: " + drawn)
        // The live badge, in the interface's language, starts the line on
        // the interface's side: the position ends it on the other.
        const badge = drawn.indexOf(data.code === "ar" ? L10n.liveBadge.split("").reverse().join("") : L10n.liveBadge)
        verify(badge >= 0, drawn)
        verify(data.code === "ar" ? badge > drawn.indexOf("6 / 34") : badge < drawn.indexOf("6 / 34"), drawn)
        compare(ViewLayout.check(line.parent, ""), [])
    }

    function test_back_on_the_question_starts_over() {
        PlayerViewKit.setStored(300, 600)
        const player = openPlayer(PlayerViewKit.movieQueue(1), 0)
        const dialog = findChild(player, "resumeDialog")
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        verify(PlayerViewKit.calls().indexOf("seek 300") < 0)
        compare(player.closes, 0)
        PlayerViewKit.report(40, 600)
        keyClick(Qt.Key_Escape)
        tryCompare(player, "closes", 1)
        player.destroy()
        // Answered, the question no longer holds the save back.
        tryVerify(() => PlayerViewKit.syncs() === 1)
        compare(PlayerViewKit.saves(), ["movie 500 40"])
    }

    function test_the_route_fades_in_over_the_interface_and_leaves_on_back() {
        const stack = createTemporaryObject(stackComponent, testCase)
        const beneath = stack.currentItem
        stack.navigator.pushOverlay("qrc:/Zuvex/screens/player/PlayerRoute.qml",
                                                   { file: PlayerViewKit.liveQueue(2), startIndex: 0 })
        const route = stack.currentItem
        verify(route !== beneath)
        compare(route.x, 0)              // no slide: the route fades in place
        const box = findChild(route, "playerBox")
        verify(route.shown < 1)
        verify(box.scale < 1 && box.scale >= 0.96)
        tryCompare(route, "shown", 1)
        compare(route.opacity, 1)
        compare(box.scale, 1)
        waitForRendering(route)
        verify(beneath.visible)          // the interface stays painted beneath
        // The box's corners are round: the darkened interface shows through
        // them, while the box's edge beside them is the player's own.
        const image = grabImage(route)
        for (const corner of [[1, 1], [box.width - 2, 1], [1, box.height - 2], [box.width - 2, box.height - 2]]) {
            const x = box.x + corner[0], y = box.y + corner[1]
            verify(image.pixel(x, y).r > image.pixel(box.x + 1, box.y + box.height / 2).r + 0.05,
                   "corner " + corner + ": " + image.pixel(x, y))
        }

        keyClick(Qt.Key_Escape)
        tryVerify(() => route.shown < 1)
        tryCompare(stack, "depth", 1)
        verify(beneath.visible)
    }

    // The player on a page of its own navigator, as the program opens it,
    // with a walker in the run's direction from the player's first focus.
    function openRoute(queue) {
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.navigator.pushOverlay("qrc:/Zuvex/screens/player/PlayerRoute.qml", { file: queue, startIndex: 0 })
        const route = stack.currentItem
        tryCompare(route, "shown", 1)
        const player = findChild(route, "playerBox").children[0]
        tryVerify(() => PlayerViewKit.calls().length > 0)
        const w = createTemporaryObject(walkerComponent, testCase, {
            testCase: testCase, layoutDirection: ViewLayout.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight })
        w.start("the player's first focus")
        return { stack: stack, route: route, player: player, state: player.playerState, walk: w }
    }

    // Back, or Escape, on the list panel closes it; the focus is then on a
    // stop the user sees, the bar showing it, and the next arrow moves it.
    function test_the_focus_shows_after_the_list_panel_data() {
        return [{ tag: "escape", key: Qt.Key_Escape }, { tag: "remote back", key: Qt.Key_Back }]
    }
    function test_the_focus_shows_after_the_list_panel(data) {
        const p = openRoute(PlayerViewKit.movieQueue(3))
        const w = p.walk
        w.verifyOn("playButton", "the player starts on play")
        w.press(w.backwards, "to the list button")
        w.verifyOn("listButton")
        w.press(Qt.Key_Return, "OK on the list button")
        tryVerify(() => p.state.listOpen)
        const list = findChild(p.player, "entries")
        tryVerify(() => list.currentItem && list.currentItem.activeFocus)
        w.check("the list panel")
        keyClick(data.key)
        tryVerify(() => !p.state.listOpen)
        compare(p.stack.depth, 2, "the player stays")
        const back = w.check("after the list panel")
        verify(p.state.controlsVisible, "the bar shows the focus")
        w.press(w.forwards, "an arrow after the list panel")
        verify(w.focused() !== back, "the arrow moves the focus from " + w.nameOf(back))
        keyClick(Qt.Key_Escape)
        tryCompare(p.stack, "depth", 1)
    }

    // A channel's guide with no programme frames its back arrow: the remote
    // sees where it stands, and OK there closes the guide.
    function test_an_empty_guide_frames_its_back_arrow() {
        const tvBefore = DeviceType.isTv
        ViewTestKit.setTvDevice(true)
        const p = openRoute(PlayerViewKit.liveQueue(1))
        const w = p.walk
        w.pressUntil(w.forwards, "guideButton", 8)
        keyClick(Qt.Key_Return)
        tryCompare(p.stack, "depth", 3)
        tryCompare(p.stack, "busy", false)
        const guide = p.stack.currentItem
        tryVerify(() => guide.guideState.empty)
        w.check("the empty guide")
        w.verifyOn("guideBack", "the empty guide")
        w.press(Qt.Key_Return, "OK on the back arrow")
        tryCompare(p.stack, "depth", 2)
        w.check("back from the guide")
        keyClick(Qt.Key_Escape)
        tryCompare(p.stack, "depth", 1)
        ViewTestKit.setTvDevice(tvBefore)
    }

    // The guide covers the player as a page of the same navigator; Back
    // (Escape or the remote's key) closes it as its back button does, and
    // only it: the player stays, shows its controls and takes the keys back.
    function test_back_closes_the_guide_and_only_the_guide_data() {
        return [{ tag: "escape", key: Qt.Key_Escape }, { tag: "remote back", key: Qt.Key_Back }]
    }
    function test_back_closes_the_guide_and_only_the_guide(data) {
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.navigator.pushOverlay("qrc:/Zuvex/screens/player/PlayerRoute.qml",
                                    { file: PlayerViewKit.liveQueue(2), startIndex: 0 })
        const route = stack.currentItem
        tryCompare(route, "shown", 1)
        const player = findChild(route, "playerBox").children[0]
        const state = player.playerState
        tryVerify(() => PlayerViewKit.calls().length > 0)
        state._masquer()
        state._ouvrirGuide()
        tryCompare(stack, "depth", 3)
        tryCompare(stack, "busy", false)
        const guide = stack.currentItem
        verify(guide.guideState)
        tryVerify(() => guide.activeFocus)

        keyClick(data.key)
        tryCompare(stack, "depth", 2)
        compare(stack.currentItem, route)
        verify(state.controlsVisible)
        compare(route.shown, 1)
        // A second Back now reaches the player, which closes.
        tryCompare(stack, "busy", false)
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 1)
    }
}

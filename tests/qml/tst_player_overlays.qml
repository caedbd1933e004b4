import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "PlayerOverlays"
    when: windowShown
    visible: true
    width: 1000
    height: 600

    // The track dialog destroys itself once closed: its `closed` signal is
    // what a test can still observe.
    SignalSpy {
        id: dialogClosed
        signalName: "closed"
    }

    // Mirrored as for Arabic when `rtl` is set.
    Component {
        id: frame
        Item {
            property bool rtl: false
            width: 1000
            height: 600
            LayoutMirroring.enabled: rtl
            LayoutMirroring.childrenInherit: true
        }
    }

    Component {
        id: waitingCard
        PlayerWaitingCard {
            anchors.fill: parent
        }
    }

    // What the failure overlay reads of the watchdog.
    QtObject {
        id: fakeWatchdog
        property string phaseName: "retrying"
        property int attempt: 1
        property int maxAttempts: 3
        property string lastError: ""
    }

    Component {
        id: freezeOverlay
        PlayerFreezeOverlay {
            anchors.fill: parent
            watchdog: fakeWatchdog
        }
    }

    Component {
        id: zapBanner
        ZapBanner {
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: 640
            item: ({ title: "|FR| TF1 HD", image: "" })
            next: ({ title: "FR: Arte", image: "" })
            position: 7
            count: 7
        }
    }

    Component {
        id: backButton
        PlayerBackButton {
            property int taps: 0
            x: 100
            y: 100
            onTap: taps++
        }
    }

    Component {
        id: countdownView
        FocusScope {
            property int plays: 0
            property int cancels: 0
            property int keysSeen: 0
            width: 1000
            height: 600
            focus: true
            Keys.onPressed: keysSeen++
            NextEpisodeCountdown {
                objectName: "countdown"
                x: 600
                y: 400
                title: "S1E2 · <i>Le retour</i>"
                onPlay: parent.plays++
                onCancel: parent.cancels++
            }
        }
    }

    Component {
        id: tracksView
        FocusScope {
            property int opens: 0
            width: 1000
            height: 600
            focus: true
            TracksButton {
                objectName: "tracks"
                x: 100
                y: 100
                player: null
                onOpen: parent.opens++
            }
        }
    }

    function useLanguage(code) {
        // A choice of the language in place would still be announced later,
        // to the next test.
        if (LocaleProvider.code !== code)
            LocaleProvider.choose(code)
        tryCompare(L10n, "localeName", code)
    }

    function focusedName() {
        let item = testCase.Window.activeFocusItem
        while (item && !item.objectName)
            item = item.parent
        return item ? item.objectName : ""
    }

    // Positions, and so the arrow keys, mean something only once the
    // positioners and layouts above `item` have had their polish.
    function waitForLaidOut(item) {
        tryVerify(() => {
            for (let it = item; it; it = it.parent) {
                if (isPolishScheduled(it))
                    return false
            }
            return true
        })
    }

    function init() {
        useLanguage("fr")
        fakeWatchdog.phaseName = "retrying"
        fakeWatchdog.attempt = 1
        fakeWatchdog.lastError = ""
    }

    function test_waitingCardWithoutLogoShowsTheTvSet() {
        const parent = createTemporaryObject(frame, testCase)
        const card = waitingCard.createObject(parent, { name: "TF1", programme: "" })
        verify(!findChild(card, "logoBox").visible)
        compare(findChild(card, "tvIcon").size, 64)
        verify(findChild(card, "tvIcon").visible)
        verify(!findChild(card, "programme").visible)
    }

    function test_waitingCardLogoThatFailsShowsTheSmallTvSet() {
        const parent = createTemporaryObject(frame, testCase)
        const card = waitingCard.createObject(parent, { name: "TF1", logo: "file:///nonexistent/logo.png" })
        verify(findChild(card, "logoBox").visible)
        verify(!findChild(card, "tvIcon").visible)
        tryVerify(() => findChild(card, "logoFallback").visible)
        compare(findChild(card, "logoFallback").size, 44)
    }

    function test_waitingCardCutsLongTexts() {
        const parent = createTemporaryObject(frame, testCase)
        const longText = "Une chaîne au nom interminable ".repeat(12)
        const card = waitingCard.createObject(parent, { name: "<b>" + longText + "</b>", programme: longText })
        const name = findChild(card, "name")
        compare(name.textFormat, Text.PlainText)
        verify(name.truncated)
        compare(name.lineCount, 2)
        const programme = findChild(card, "programme")
        verify(programme.truncated)
        compare(programme.lineCount, 1)
        verify(programme.width <= 620)
    }

    function test_freezeOverlayInTwoLanguages_data() {
        return [
            { tag: "fr", code: "fr", retry: "Tentative 2/3", failed: "Chaîne indisponible" },
            { tag: "en", code: "en", retry: "Attempt 2/3", failed: "Channel unavailable" },
            { tag: "ar", code: "ar", retry: "المحاولة 2/3", failed: "القناة غير متاحة" },
        ]
    }

    function test_freezeOverlayInTwoLanguages(data) {
        useLanguage(data.code)
        const parent = createTemporaryObject(frame, testCase, { rtl: data.code === "ar" })
        const overlay = freezeOverlay.createObject(parent)
        const message = findChild(overlay, "message")
        compare(message.text, data.retry)
        verify(findChild(overlay, "spinner").visible)
        verify(!findChild(overlay, "errorIcon").visible)
        verify(!findChild(overlay, "lastError").visible)

        fakeWatchdog.attempt = 3
        fakeWatchdog.phaseName = "failed"
        fakeWatchdog.lastError = "<b>HTTP error 404</b> [URL]"
        compare(message.text, data.failed)
        verify(findChild(overlay, "errorIcon").visible)
        verify(!findChild(overlay, "spinner").visible)
        const error = findChild(overlay, "lastError")
        verify(error.visible)
        compare(error.text, "<b>HTTP error 404</b> [URL]")
        compare(error.textFormat, Text.PlainText)
        compare(error.maximumLineCount, 3)
        waitForRendering(overlay)
        compare(ViewLayout.check(overlay, "freeze_overlay_" + data.code), [])
    }

    function test_zapBannerOfTheLastChannelNamesTheFirst() {
        const parent = createTemporaryObject(frame, testCase)
        const banner = zapBanner.createObject(parent, { programme: "Journal de 20 h" })
        compare(findChild(banner, "badge").text, "7 / 7")
        compare(findChild(banner, "name").text, "TF1 HD")
        compare(findChild(banner, "programme").text, "Journal de 20 h")
        compare(findChild(banner, "next").text, "Ensuite : Arte")
        verify(banner.width <= 640)
        for (const name of ["badge", "name", "programme", "next"])
            compare(findChild(banner, name).textFormat, Text.PlainText)
        verify(findChild(banner, "tvIcon").visible)
        waitForRendering(banner)
        compare(ViewLayout.check(banner, "zap_banner"), [])
    }

    function test_zapBannerInEnglishAndRightToLeft() {
        useLanguage("en")
        let banner = zapBanner.createObject(createTemporaryObject(frame, testCase), {})
        compare(findChild(banner, "next").text, "Up next : Arte")
        verify(!findChild(banner, "programme").visible)

        useLanguage("ar")
        banner = zapBanner.createObject(createTemporaryObject(frame, testCase, { rtl: true }), {})
        compare(findChild(banner, "next").text, "التالي : Arte")
        const badge = findChild(banner, "badge").mapToItem(banner, 0, 0)
        const name = findChild(banner, "name").mapToItem(banner, 0, 0)
        const logo = findChild(banner, "tvIcon").mapToItem(banner, 0, 0)
        verify(badge.x > name.x)
        verify(logo.x > badge.x)
    }

    function test_backButtonAnswersThePointerOnly() {
        const button = createTemporaryObject(backButton, testCase)
        verify(!button.hover)
        compare(button.border.width, 0)
        mouseMove(button, 24, 24)
        tryCompare(button, "hover", true)
        tryVerify(() => String(findChild(button, "arrow").color) === String(AppTheme.gold))
        tryCompare(button.border, "width", 2)
        mouseClick(button)
        compare(button.taps, 1)
        verify(!button.activeFocusOnTab)
        // Off the window, not just off the button: a pointer left over the
        // view would hover, and so focus, whatever a later test puts there.
        mouseMove(testCase, -1, -1)
        tryCompare(button, "hover", false)
    }

    function test_countdownFocusAndButtons() {
        const view = createTemporaryObject(countdownView, testCase)
        const countdown = findChild(view, "countdown")
        tryCompare(findChild(countdown, "nextEpisodePlay"), "focused", true)
        // The remote moves by position: wait until the row is laid out.
        waitForLaidOut(findChild(countdown, "nextEpisodePlay"))
        compare(ViewLayout.check(countdown, "next_episode"), [])
        compare(findChild(countdown, "remaining").text, "Épisode suivant dans 10 s")
        compare(findChild(countdown, "title").text, "S1E2 · <i>Le retour</i>")
        compare(findChild(countdown, "title").textFormat, Text.PlainText)
        keyClick(ViewLayout.forwardKey)
        compare(focusedName(), "nextEpisodeCancel")
        // The card keeps the focus between its two buttons.
        keyClick(ViewLayout.forwardKey)
        compare(focusedName(), "nextEpisodeCancel")
        keyClick(ViewLayout.backwardKey)
        compare(focusedName(), "nextEpisodePlay")
        tryCompare(findChild(countdown, "remaining"), "text", "Épisode suivant dans 9 s", 2000)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Return)
        compare(view.plays, 1)
        compare(view.cancels, 0)
    }

    function test_countdownCancelInEnglishAndRightToLeft() {
        useLanguage("en")
        let view = createTemporaryObject(countdownView, testCase)
        let countdown = findChild(view, "countdown")
        tryCompare(findChild(countdown, "nextEpisodePlay"), "focused", true)
        compare(findChild(countdown, "remaining").text, "Next episode in 10 s")
        keyClick(ViewLayout.forwardKey)
        keyClick(Qt.Key_Return)
        compare(view.cancels, 1)
        compare(view.plays, 0)

        useLanguage("ar")
        view = createTemporaryObject(countdownView, testCase)
        view.LayoutMirroring.enabled = true
        view.LayoutMirroring.childrenInherit = true
        countdown = findChild(view, "countdown")
        tryCompare(findChild(countdown, "nextEpisodePlay"), "focused", true)
        // The mirrored row is placed at the next polish; positions and arrow
        // keys mean nothing before it.
        waitForLaidOut(findChild(countdown, "nextEpisodePlay"))
        const play = findChild(countdown, "nextEpisodePlay").mapToItem(countdown, 0, 0)
        const cancel = findChild(countdown, "nextEpisodeCancel").mapToItem(countdown, 0, 0)
        verify(play.x > cancel.x)
        keyClick(Qt.Key_Left)
        compare(focusedName(), "nextEpisodeCancel")
        compare(findChild(countdown, "remaining").text, "الحلقة التالية خلال 10 ث")
    }

    function test_tracksButtonIsThereOnlyWithAChoice() {
        const view = createTemporaryObject(tracksView, testCase)
        const button = findChild(view, "tracks")
        verify(!button.visible)
        ViewTestKit.setTracks(button.choices, [{ id: "1", language: "fre" }], [], "1", "no")
        verify(!button.visible)
        ViewTestKit.setTracks(button.choices, [{ id: "1", language: "fre" }, { id: "2" }], [], "1", "no")
        verify(button.visible)
        ViewTestKit.setTracks(button.choices, [{ id: "1", language: "fre" }], [{ id: "3", language: "eng" }], "1", "no")
        verify(button.visible)
        compare(findChild(button, "tracksButton").tooltip, "Audio et sous-titres")

        // OK tells the view first, then opens the dialog.
        findChild(button, "tracksButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(view.opens, 1)
        tryVerify(() => !findChild(button, "tracksButton").activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(button, "tracksButton").activeFocus)
    }

    function test_tracksDialogListsAndChooses_data() {
        return [
            { tag: "fr", code: "fr", audio: "Audio", subtitles: "Sous-titres", off: "Désactivés",
              first: "Français · Stéréo", third: "Piste 3" },
            { tag: "en", code: "en", audio: "Audio", subtitles: "Subtitles", off: "Off",
              first: "Français · Stéréo", third: "Track 3" },
        ]
    }

    function test_tracksDialogListsAndChooses(data) {
        useLanguage(data.code)
        const view = createTemporaryObject(tracksView, testCase)
        const button = findChild(view, "tracks")
        const dialog = button.showTracksDialog(button, null)
        dialogClosed.clear()
        dialogClosed.target = dialog
        ViewTestKit.setTracks(dialog.choices,
                              [{ id: "1", language: "fre", title: "Stéréo" }, { id: "2", language: "eng", title: "ENG" },
                               { id: "5" }],
                              [{ id: "3", language: "xx" }], "auto", "no")
        tryCompare(dialog, "opened", true)
        const content = dialog.contentItem
        tryVerify(() => focusedName() === "audio0")
        waitForLaidOut(findChild(content, "subtitle0"))
        compare(findChild(content, "audioTitle").label, data.audio)
        compare(findChild(content, "subtitlesTitle").label, data.subtitles)
        const labels = ["audio0", "audio1", "audio2", "subtitlesOff", "subtitle0"].map(
            n => findChild(findChild(content, n), "label").text)
        compare(labels, [data.first, "English", data.third, data.off, "XX"])
        compare(findChild(findChild(content, "audio0"), "mark").name, "radio_checked")
        compare(findChild(findChild(content, "subtitlesOff"), "mark").name, "radio_checked")

        // Down the list with the remote, then choose the subtitles.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focusedName(), "subtitle0")
        keyClick(Qt.Key_Return)
        verify(ViewTestKit.trackCalls().indexOf("sid=3") >= 0)
        compare(ViewTestKit.storedText("pistes_sous_titres_langue"), "xx")
        // The engine reports the new selection: the mark moves, the focus stays.
        ViewTestKit.setTracks(dialog.choices,
                              [{ id: "1", language: "fre", title: "Stéréo" }, { id: "2", language: "eng", title: "ENG" },
                               { id: "5" }],
                              [{ id: "3", language: "xx" }], "auto", "3")
        compare(findChild(findChild(content, "subtitle0"), "mark").name, "radio_checked")
        compare(findChild(findChild(content, "subtitlesOff"), "mark").name, "radio_unchecked")
        compare(focusedName(), "subtitle0")
        verify(dialog.opened)

        keyClick(Qt.Key_Escape)
        tryCompare(dialogClosed, "count", 1)
    }

    function test_tracksDialogWithSubtitlesOnlyFocusesOff() {
        const view = createTemporaryObject(tracksView, testCase)
        const button = findChild(view, "tracks")
        const dialog = button.showTracksDialog(button, null)
        dialogClosed.clear()
        dialogClosed.target = dialog
        ViewTestKit.setTracks(dialog.choices, [], [{ id: "3", language: "fre" }], "no", "3")
        tryCompare(dialog, "opened", true)
        tryVerify(() => focusedName() === "subtitlesOff")
        verify(!findChild(dialog.contentItem, "audioTitle").visible)
        compare(findChild(findChild(dialog.contentItem, "subtitle0"), "mark").name, "radio_checked")
        mouseClick(testCase, 5, 5)
        tryCompare(dialogClosed, "count", 1)
    }
}

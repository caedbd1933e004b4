import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

// The TV settings section, its two pages and the section card, driven with
// the remote's keys.
TestCase {
    id: testCase
    name: "TvSettings"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The root navigator inside the focus policy, mirrored in Arabic as the
    // interface root is.
    Component {
        id: stackView
        FocusTraversalGroup {
            width: 1280
            height: 720
            LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            property alias initialItem: stack.initialItem
            property alias stack: stack

            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
            }
            // As in the TV home: a dialog gives the focus back when it closes.
            FocusKeeper {}
        }
    }

    Component {
        id: settingsPage
        TvSettingsScreen {
            localeProvider: LocaleProvider
        }
    }

    Component {
        id: cardView
        Item {
            width: 800
            height: 400
            property alias card: card
            property int taps: 0
            CarteSection {
                id: card
                x: 20
                y: 20
                width: 360
                large: true
                title: "Films"
                subtitle: "Vidéo à la demande"
                description: "Les films de votre fournisseur"
                pillLabel: "Ouvrir"
                color: AppTheme.kindMovies
                watermarkIcon: "movie"
                onTap: parent.taps++
            }
            TvFocusable {
                objectName: "other"
                x: 500
                y: 20
                Rectangle {
                    implicitWidth: 100
                    implicitHeight: 40
                    color: AppTheme.darkCard
                }
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        ViewTestKit.useMemorySecretStore(true)
        FakeService.use()
        FakeService.route("/api/generate-code.php", '{"code":"ab12cd","expires_at":"2999-01-01T00:00:00Z"}')
        FakeService.route("/api/check-pairing.php", '{"status":"pending"}')
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        chooseLanguage("fr")
        PlayerPrefsService.setHardwareDecoding(true)
        FakeService.restore()
        ViewTestKit.useMemorySecretStore(false)
    }

    // Done once the language's texts and Qt's locale are in place, which
    // the provider announces: a choice still on its way would be heard by
    // the next test.
    function chooseLanguage(code) {
        const changes = createTemporaryObject(spyComponent, testCase, { target: LocaleProvider, signalName: "localeChanged" })
        LocaleProvider.choose(code)
        const direction = code === "ar" || ViewLayout.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
        tryVerify(() => changes.count > 0 && Qt.locale().name.split("_")[0] === code
                  && Qt.application.layoutDirection === direction && LocaleProvider.code === code)
    }

    function focusedName() {
        for (let item = testCase.Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName !== "")
                return item.objectName
        }
        return ""
    }

    function open() {
        const group = createTemporaryObject(stackView, testCase, { initialItem: settingsPage })
        group.stack.forceActiveFocus()
        const settings = group.stack.currentItem
        waitForRendering(settings)
        tryVerify(() => findChild(settings, "disconnectTile").width > 0)
        return { stack: group.stack, settings: settings }
    }

    function test_cardsAndTheHardwareDecodingSwitch() {
        const view = open()
        const settings = view.settings
        tryVerify(() => focusedName() === "disconnectTile", 3000, "the disconnect tile asks first")
        compare(findChild(findChild(settings, "accountCard"), "value").text, "—")
        verify(!findChild(settings, "subscriptionCard").visible, "no client, no subscription card")
        verify(findChild(findChild(settings, "versionCard"), "value").text.match(/^\d+\.\d+\.\d+ \(\d+\)$/))
        compare(findChild(findChild(settings, "languageTile"), "tileSubtitle").text, "Français")
        compare(ViewLayout.check(settings, "tv_settings"), [])

        const tile = findChild(settings, "hardwareDecodingTile")
        compare(findChild(tile, "tileSubtitle").text, L10n.hwDecodingOn)
        tile.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(findChild(tile, "tileSubtitle").text, L10n.hwDecodingOff)
        compare(findChild(tile, "trailing").name, "switchOff")
        verify(!PlayerPrefsService.hardwareDecoding)
        // Changed elsewhere, the tile follows.
        PlayerPrefsService.setHardwareDecoding(true)
        compare(findChild(tile, "tileSubtitle").text, L10n.hwDecodingOn)
    }

    function test_cancelledSignOutChangesNothingAndConfirmedOneLandsOnPairing() {
        const view = open()
        tryVerify(() => focusedName() === "disconnectTile")
        keyClick(Qt.Key_Return)
        const dialog = findChild(view.settings, "disconnectDialog")
        tryCompare(dialog, "opened", true)
        tryVerify(() => focusedName() === "disconnectCancel", 3000, "Cancel takes the focus")
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)
        verify(!view.settings.screenState.confirming)
        wait(50)
        compare(view.stack.depth, 1)
        compare(view.stack.currentItem, view.settings)

        // Dismissed without an answer: nothing either.
        view.settings.screenState._confirmDisconnect()
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "visible", false)
        wait(50)
        compare(view.stack.currentItem, view.settings)

        view.settings.screenState._confirmDisconnect()
        tryCompare(dialog, "opened", true)
        tryVerify(() => focusedName() === "disconnectCancel")
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => focusedName() === "disconnectConfirm")
        keyClick(Qt.Key_Return)
        // The TV router takes every page's place and shows the pairing.
        tryVerify(() => view.stack.currentItem && view.stack.currentItem.popGuard
                  && view.stack.currentItem.popGuard.screenState instanceof TVPairingScreenState, 5000)
        tryCompare(view.stack, "busy", false)
        compare(view.stack.depth, 1)
        verify(!ContentProvider.hasCredentials)
    }

    // A login that the protected store refuses to erase (a keyring locked
    // at that moment) is no sign-out: the settings stay, the focus back on
    // their tile, and the user reads why.
    function test_aLoginThatCannotBeErasedKeepsTheSettingsAndSaysSo() {
        ViewTestKit.setSecretStoreFailing(true)
        const view = open()
        tryVerify(() => focusedName() === "disconnectTile")
        keyClick(Qt.Key_Return)
        const dialog = findChild(view.settings, "disconnectDialog")
        tryCompare(dialog, "opened", true)
        tryVerify(() => focusedName() === "disconnectCancel")
        keyClick(ViewLayout.forwardKey)
        tryVerify(() => focusedName() === "disconnectConfirm")
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)

        const bar = findChild(view.settings, "signOutMessage")
        verify(bar, "the settings have a message bar")
        tryVerify(() => bar.shownText !== "", 5000)
        verify(bar.shownText.startsWith(L10n.errorLabel + " : "), bar.shownText)
        verify(findChild(bar, "messageStrip").isError)
        compare(view.stack.depth, 1)
        compare(view.stack.currentItem, view.settings)
        tryVerify(() => focusedName() === "disconnectTile", 3000, "the focus back on the sign-out tile")
        compare(ViewLayout.check(view.settings, "tv_settings_sign_out_refused"), [])
    }

    function test_languagePageMarksTheCurrentOneAndAChoiceCloses() {
        const view = open()
        findChild(view.settings, "languageTile").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        const page = view.stack.currentItem
        tryVerify(() => focusedName() === "backChip", 3000, "the back chip asks first: " + focusedName())
        const french = findChild(page, "language_fr")
        verify(findChild(french, "check").visible)
        verify(!findChild(findChild(page, "language_de"), "check").visible)
        // Every flag drawn, every name whole.
        waitForRendering(page)
        compare(ViewLayout.check(page, "tv_language"), [])

        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName() === "language_fr")
        // The current language closes the page without a change.
        const changes = createTemporaryObject(spyComponent, testCase, { target: LocaleProvider, signalName: "localeChanged" })
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 1)
        compare(changes.count, 0)

        findChild(view.settings, "languageTile").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        findChild(view.stack.currentItem, "language_de").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 1)
        compare(LocaleProvider.code, "de")
        compare(ViewTestKit.storedText("lang"), "de")
        compare(findChild(findChild(view.settings, "languageTile"), "tileSubtitle").text, "Deutsch")
        compare(findChild(view.settings, "settingsTitle").text, L10n.settings)
    }

    function test_hiddenCategoriesPageWithoutCatalogue() {
        const view = open()
        findChild(view.settings, "hiddenCategoriesTile").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 2)
        tryCompare(view.stack, "busy", false)
        const page = view.stack.currentItem
        tryCompare(page.screenState, "loading", false)
        tryVerify(() => focusedName() === "backChip")
        verify(findChild(page, "noResults").visible)
        compare(findChild(page, "tabs").counts.length, 3)
        keyClick(Qt.Key_Return)
        tryCompare(view.stack, "depth", 1)
    }

    function test_arabicLaysTheSettingsOutRightToLeft() {
        chooseLanguage("ar")
        const view = open()
        const tile = findChild(view.settings, "disconnectTile")
        tryVerify(() => tile.width > 0)
        waitForRendering(view.settings)
        const title = findChild(tile, "tileTitle")
        compare(title.text, L10n.tvDisconnectThisTv)
        // The icon square stands right of the text, the chevron left of it.
        const square = findChild(tile, "iconSquare")
        const squareX = square.mapToItem(tile, 0, 0).x
        verify(squareX > title.mapToItem(tile, 0, 0).x, "icon right of the title")
        verify(squareX > tile.width / 2)
        verify(findChild(tile, "trailing").mapToItem(tile, 0, 0).x < tile.width / 4)
        // On screen: the red-tinted square near the right edge, the plain card near the left.
        const shot = grabImage(view.settings)
        const at = square.mapToItem(view.settings, square.width / 2, square.height / 2)
        const right = shot.pixel(Math.round(at.x), Math.round(at.y))
        const left = shot.pixel(Math.round(tile.mapToItem(view.settings, 0, 0).x + tile.width - at.x + tile.mapToItem(view.settings, 0, 0).x), Math.round(at.y))
        verify(right.r > right.b + 0.1, "red tint on the right: " + right)
        verify(!(left.r > left.b + 0.1), "no red tint on the left: " + left)
    }

    function test_sectionCardClockRunsOnlyWhileShown() {
        const view = createTemporaryObject(cardView, testCase)
        const card = view.card
        tryVerify(() => card.clock.running)
        const before = card.phase
        tryVerify(() => card.phase !== before)
        card.visible = false
        verify(!card.clock.running)
        card.visible = true
        verify(card.clock.running)
        view.visible = false
        verify(!card.clock.running, "a hidden parent stops it")
        view.visible = true
        verify(card.clock.running)
    }

    function test_sectionCardValidatesWithSpaceOnceAndTapFocusesFirst() {
        const view = createTemporaryObject(cardView, testCase)
        const card = view.card
        findChild(view, "other").forceActiveFocus()
        const spy = createTemporaryObject(spyComponent, testCase, { target: card, signalName: "tap" })
        let focusedAtTap = false
        card.tap.connect(() => focusedAtTap = card.activeFocus)
        mouseClick(card)
        compare(spy.count, 1)
        verify(focusedAtTap)
        tryCompare(card, "scale", 1.04)
        keyClick(Qt.Key_Space)
        compare(spy.count, 2)
        // On key-down, once.
        keyPress(Qt.Key_Return)
        compare(spy.count, 3)
        keyRelease(Qt.Key_Return)
        compare(spy.count, 3)
        keyClick(Qt.Key_Left)
        compare(spy.count, 3)
    }

    function test_sectionCardLayouts() {
        const view = createTemporaryObject(cardView, testCase)
        const card = view.card
        card.title = "Une très longue liste de chaînes en direct du monde entier"
        waitForRendering(card)
        const title = findChild(card, "title")
        compare(title.lineCount, 1)
        verify(title.contentWidth <= title.width + 1, "scaled down, not cut")
        compare(title.elide, Text.ElideNone)
        // Without an emoji the text block is centred vertically.
        const content = findChild(card, "content")
        fuzzyCompare(content.y + content.height / 2, card.height / 2, 2)
        compare(card.height, 300)

        card.emoji = "🎬"
        waitForRendering(card)
        const pill = findChild(card, "pill")
        fuzzyCompare(pill.mapToItem(card, 0, 0).y + pill.height, card.height - 20, 2)

        card.large = false
        card.emoji = ""
        waitForRendering(card)
        compare(title.elide, Text.ElideRight)
        verify(card.height >= 128)
    }
}

import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TVPairingScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // As the interface root holds its navigator: inside the focus policy.
    Component {
        id: stackView
        FocusTraversalGroup {
            width: 1280
            height: 720
            property alias initialItem: stack.initialItem
            property alias stack: stack

            NavigatorStack {
                id: stack
                anchors.fill: parent
                focus: true
            }
        }
    }

    Component {
        id: pairingPage
        TVPairingScreen {
            localeProvider: LocaleProvider
        }
    }

    function init() {
        FakeService.use()
        FakeService.route("/api/generate-code.php", '{"code":"ab12cd","expires_at":"2999-01-01T00:00:00Z"}')
        FakeService.route("/api/check-pairing.php", '{"status":"pending"}')
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        FakeService.restore()
        ViewTestKit.forgetCatalogue()
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open() {
        const group = createTemporaryObject(stackView, testCase, { initialItem: pairingPage })
        group.stack.forceActiveFocus()
        return group.stack.currentItem
    }

    function test_codeViewWithItsQrCodeAndCountdown() {
        const page = open()
        // The first frame shows the spinner.
        compare(page.screenState.view, TVPairingScreenState.Spinner)
        verify(find(page, "spinner").visible)
        tryCompare(page.screenState, "view", TVPairingScreenState.Code)
        verify(find(page, "codeView").visible)
        compare(find(page, "code").text, "AB12CD")
        const qr = find(page, "qrCode")
        compare(qr.text, FakeService.baseUrl + "/configurer-tv.php?code=AB12CD")
        verify(qr.moduleCount >= 21)
        verify(find(page, "countdown").text.indexOf(":") > 0)
        // The regenerate button has the focus; OK asks for a new code.
        tryVerify(() => find(page, "regenerateButton").focused)
        waitForRendering(page)
        compare(ViewLayout.check(page, "tv_pairing_code"), [])
        keyClick(Qt.Key_Return)
        tryCompare(page.screenState, "view", TVPairingScreenState.Code)
        compare(FakeService.requestCount("/api/generate-code.php"), 2)
    }

    function test_errorViewOffersRetryAndRemoteKeysReachIt() {
        FakeService.route("/api/generate-code.php", "busy", 503)
        const page = open()
        tryCompare(page.screenState, "view", TVPairingScreenState.Error)
        const error = find(page, "errorText")
        verify(error.visible)
        compare(error.text, L10n.cannotGenerateCode)
        compare(error.textFormat, Text.PlainText)
        tryVerify(() => find(page, "regenerateButton").focused)
        // Up reaches Retry, which asks again.
        keyClick(Qt.Key_Up)
        tryVerify(() => find(page, "retryButton").activeFocus)
        FakeService.route("/api/generate-code.php", '{"code":"zz"}')
        keyClick(Qt.Key_Enter)
        tryCompare(page.screenState, "view", TVPairingScreenState.Code)
        compare(find(page, "code").text, "ZZ")
    }

    // Paired, the page gives way to the TV router with the home, so a change
    // of language rebuilds the home (on its settings) as it does for a home
    // shown at start-up; signing out there leads back to the pairing.
    function test_pairedHomeFollowsTheLanguageAndSignsOutToPairing() {
        ViewTestKit.useMemorySecretStore(true)
        const tvBefore = DeviceType.isTv
        ViewTestKit.setTvDevice(true)
        tryVerify(() => DeviceType.isTv)
        const before = LocaleProvider.code
        const other = before === "en" ? "fr" : "en"
        FakeService.route("/api/check-pairing.php", FakeService.fixture("pairing_paired.json"))
        const page = open()
        const stack = page.StackView.view
        tryCompare(page.screenState, "view", TVPairingScreenState.Code)
        page.screenState._checkPairing()
        tryVerify(() => stack.currentItem !== page && stack.currentItem.routerState instanceof TVRouterState, 5000,
                  "now " + stack.currentItem + " " + page.screenState.view + " " + page.screenState.errorText)
        const router = stack.currentItem
        tryVerify(() => router.popGuard && router.popGuard.screenState instanceof TvHomeScreenState, 5000)
        const home = router.popGuard
        compare(home.screenState.currentTab, 0)

        LocaleProvider.choose(other)
        tryVerify(() => router.popGuard && router.popGuard !== home
                  && router.popGuard.screenState instanceof TvHomeScreenState, 5000)
        const rebuilt = router.popGuard
        compare(rebuilt.screenState.currentTab, TvHomeScreenState.SettingsTab)
        LocaleProvider.choose(before)
        tryVerify(() => router.popGuard !== rebuilt && router.popGuard.screenState instanceof TvHomeScreenState, 5000)

        const section = find(router.popGuard, "section5")
        tryVerify(() => section.item && section.item.item && section.item.item.screenState, 5000)
        const settings = section.item.item
        settings.screenState._confirmDisconnect()
        settings.screenState.answerConfirmation(true)
        tryVerify(() => stack.currentItem && stack.currentItem.popGuard
                  && stack.currentItem.popGuard.screenState instanceof TVPairingScreenState, 10000)
        verify(!ContentProvider.hasCredentials)
        tryCompare(stack, "busy", false)
        ViewTestKit.useMemorySecretStore(false)
        ViewTestKit.setTvDevice(tvBefore)
    }
}

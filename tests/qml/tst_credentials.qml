import QtQuick
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "CredentialsScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 720

    // As the interface root holds its navigator: inside the focus policy.
    Component {
        id: stackView
        FocusTraversalGroup {
            width: 1000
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
        id: credentialsPage
        CredentialsScreen {
            localeProvider: LocaleProvider
        }
    }

    Component {
        id: pageBelow
        FocusScope {
            objectName: "below"
        }
    }

    function init() {
        ViewTestKit.useMemorySecretStore(true)
        ViewTestKit.setTouchDevice()
        FakeService.use()
        FakeService.route("/player_api.php", '{"user_info":{"auth":1,"status":"Active"}}')
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function cleanup() {
        FakeService.restore()
        ViewTestKit.forgetCatalogue()
        ViewTestKit.useMemorySecretStore(false)
        ViewTestKit.setTvDevice(false)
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

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    // The form alone on its stack, or over another page.
    function open(below, properties) {
        const group = createTemporaryObject(stackView, testCase, { initialItem: below ? pageBelow : credentialsPage })
        group.stack.forceActiveFocus()
        if (below)
            group.stack.currentItem.Navigator.navigator.pushSlide(credentialsPage, properties || {})
        tryVerify(() => group.stack.currentItem && group.stack.currentItem.screenState instanceof CredentialsScreenState
                  && !group.stack.busy)
        const page = group.stack.currentItem
        tryVerify(() => !isPolishScheduled(page))
        return { stack: group.stack, page: page }
    }

    function isHomeShell(item) {
        return item && item.firstTab !== undefined && item.currentTab !== undefined
    }

    // The road the end-to-end run takes: keys only, from the first field.
    function test_keysFillTheFormAndTheSecondReturnSubmits() {
        const form = open(false)
        const page = form.page
        tryVerify(() => focusedName() === "playlist", 5000, focusedName())
        compare(find(page, "playlist").text, "Ma Playlist")
        keyClick(Qt.Key_A, Qt.ControlModifier)
        type("Salon")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "username")
        type(" jean")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "host")
        type(FakeService.baseUrl)
        keyClick(Qt.Key_Down)
        compare(focusedName(), "password")
        type("pw ")
        compare(find(page, "password").echoMode, TextInput.Password)
        keyClick(Qt.Key_Return)
        compare(focusedName(), "submit")
        compare(FakeService.requestCount("/player_api.php"), 0)
        compare(ViewLayout.check(page, "credentials_form"), [])
        keyClick(Qt.Key_Return)
        tryVerify(() => isHomeShell(form.stack.currentItem), 10000)
        compare(form.stack.currentItem.firstTab, 0)
        compare(form.stack.depth, 1)
        // The connection test, then the home's own loads.
        verify(FakeService.requestCount("/player_api.php") >= 1)
        compare(ViewTestKit.storedText("login_mode"), "xtream")
        // The home's loads must all have reached the server before the next
        // test counts its own requests.
        let seen = -1
        tryVerify(() => {
            const now = FakeService.requestCount("/player_api.php")
            const settled = now === seen
            seen = now
            wait(300)
            return settled
        }, 10000)
    }

    function test_arrowsFollowTheModeAndTheModeButtonsSwitchTheForm() {
        const form = open(false)
        const page = form.page
        tryVerify(() => focusedName() === "playlist", 5000, focusedName())
        keyClick(Qt.Key_Up)
        compare(focusedName(), "xtreamMode")
        // Up on a mode button is not the screen's.
        keyClick(Qt.Key_Down)
        compare(focusedName(), "playlist")
        page.screenState.username = "kept"

        mouseClick(find(page, "m3uMode"))
        compare(page.screenState.mode, "m3u")
        verify(find(page, "m3uUrl").visible)
        verify(!find(page, "username").visible)
        find(page, "playlist").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focusedName(), "m3uUrl")
        keyClick(Qt.Key_Return)
        compare(focusedName(), "submit")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(focusedName(), "xtreamMode")
        keyClick(Qt.Key_Enter)
        compare(page.screenState.mode, "xtream")
        verify(find(page, "username").visible)
        compare(find(page, "username").text, "kept")
    }

    function test_blankFieldsShowTheirErrorAndNothingIsAsked() {
        const form = open(false)
        const page = form.page
        find(page, "playlist").forceActiveFocus()
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        find(page, "submit").forceActiveFocus()
        keyClick(Qt.Key_Return)
        for (const name of ["playlist", "username", "host", "password"]) {
            const error = find(page, name + "Error")
            verify(error.visible, name)
            compare(error.text, L10n.fieldRequired)
            compare(error.textFormat, Text.PlainText)
        }
        compare(FakeService.requestCount("/player_api.php"), 0)
        verify(!page.screenState.loading)
        compare(ViewLayout.check(page, "credentials_errors"), [])
    }

    function test_aRefusedLoginShowsTheFixedTextInARedBar() {
        FakeService.route("/player_api.php", '{"user_info":{"auth":0}}')
        const form = open(false)
        const page = form.page
        page.screenState.username = "jean"
        page.screenState.host = FakeService.baseUrl
        page.screenState.password = "nope"
        mouseClick(find(page, "submit"))
        const bar = find(page, "messageBar")
        tryCompare(bar, "shownText", "Impossible de se connecter au serveur Xtream. Vérifiez vos identifiants.",
                   10000)
        verify(!page.screenState.loading)
        compare(form.stack.currentItem, page)
        compare(ViewLayout.check(page, "credentials_refused"), [])
    }

    function test_prefillFillsTheFormAndTheHomeThenStandsAlone() {
        ViewTestKit.useProvider(FakeService.baseUrl)
        const form = open(true, { localeProvider: LocaleProvider, prefill: true })
        const page = form.page
        compare(form.stack.depth, 2)
        compare(find(page, "playlist").text, "Salon")
        compare(find(page, "username").text, "u")
        compare(find(page, "host").text, FakeService.baseUrl)
        compare(find(page, "password").text, "p")
        mouseClick(find(page, "submit"))
        tryVerify(() => isHomeShell(form.stack.currentItem), 10000)
        compare(form.stack.depth, 1)
    }

    function test_backPopsOrOpensTheHomeShell() {
        let form = open(true, { localeProvider: LocaleProvider })
        compare(form.stack.depth, 2)
        mouseClick(find(form.page, "backButton"))
        tryVerify(() => form.stack.depth === 1 && form.stack.currentItem.objectName === "below" && !form.stack.busy,
                  5000, "depth " + form.stack.depth + " " + form.stack.currentItem)

        form = open(false)
        mouseClick(find(form.page, "backButton"))
        tryVerify(() => isHomeShell(form.stack.currentItem))
        compare(form.stack.currentItem.firstTab, 0)
    }

    function test_onATvThePairingTakesThePlace() {
        FakeService.route("/api/generate-code.php", '{"code":"K7PM4X","expires_at":"2999-01-01T00:00:00Z"}')
        FakeService.route("/api/check-pairing.php", '{"status":"pending"}')
        ViewTestKit.setTvDevice(true)
        tryVerify(() => DeviceType.isTv)
        const group = createTemporaryObject(stackView, testCase, { initialItem: credentialsPage })
        tryVerify(() => group.stack.currentItem && group.stack.currentItem.screenState instanceof TVPairingScreenState)
        compare(group.stack.depth, 1)
        compare(FakeService.requestCount("/player_api.php"), 0)
    }
}

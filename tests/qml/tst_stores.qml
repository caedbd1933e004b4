import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "Stores"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
            return find(item.contentItem, name)
        return null
    }

    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, into)
        return into
    }

    function useLanguage(code) {
        // A choice of the language in place would still be announced later,
        // to the next test.
        if (LocaleProvider.code !== code)
            LocaleProvider.choose(code)
        tryCompare(L10n, "localeName", code)
    }

    // A remote-control row: a stop, the store card, another stop.
    Component {
        id: cardRow
        FocusTraversalGroup {
            width: 1000
            height: 200
            property alias before: before
            property alias after: after
            property alias card: card

            TvFocusable {
                id: before
                width: 80
                height: 80
                onSelect: {}
            }
            CarteStores {
                id: card
                x: 120
            }
            TvFocusable {
                id: after
                x: 700
                width: 80
                height: 80
                onSelect: {}
            }
        }
    }

    Component {
        id: mirroredCard
        Item {
            width: 600
            height: 200
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            property alias card: card
            CarteStores {
                id: card
                width: 520
            }
        }
    }

    Component {
        id: missingBadge
        CarteStores.Badge {
            asset: "assets/images/no_such_badge.png"
            badgeHeight: 34
            link: "https://example.test/store"
            label: "App Store"
        }
    }

    Component {
        id: closedSpy
        SignalSpy {
            signalName: "closed"
        }
    }

    // The card's layouts place the badges at the first polish: wait for it
    // before pointing at them.
    function shownRow() {
        const row = createTemporaryObject(cardRow, testCase)
        waitForRendering(row)
        return row
    }

    Component {
        id: appsButton
        AppsButton {
            width: 220
        }
    }

    Component {
        id: subscriptionCard
        SubscriptionCard {
            width: 500
            tv: true
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        OpenedLinks.clear()
    }

    function cleanup() {
        useLanguage("fr")
        FakeService.restore()
        ViewTestKit.forgetCatalogue()
        ViewTestKit.forgetSubscription()
    }

    function test_remoteFocusSkipsTheCardAndAClickOpensTheBadgeLink() {
        const row = shownRow()
        compare(ViewLayout.check(row, "stores_card"), [])
        row.before.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(row.after.activeFocus)
        keyClick(Qt.Key_Left)
        verify(row.before.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(row.after.activeFocus)

        const play = find(row.card, "badge-googleplay")
        verify(play)
        mouseClick(play)
        compare(OpenedLinks.urls, [StoreOpener.playStore.toString()])
        verify(row.before.activeFocus || row.after.activeFocus)
        const apple = find(row.card, "badge-appstore")
        mouseClick(apple)
        compare(OpenedLinks.urls.length, 2)
        compare(OpenedLinks.urls[1], StoreOpener.appStore.toString())

        const qr = find(row.card, "storesQr")
        compare(qr.text, "https://zuvex.tv/download")
        verify(qr.moduleCount > 0)
    }

    function test_badgeOpacityFollowsThePointer() {
        const row = shownRow()
        const play = find(row.card, "badge-googleplay")
        compare(play.opacity, 0.88)
        mouseMove(play, play.width / 2, play.height / 2)
        tryCompare(play, "opacity", 1)
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        tryCompare(play, "opacity", 0.88)
    }

    function test_missingBadgePictureShowsItsLabel() {
        const badge = createTemporaryObject(missingBadge, testCase)
        const label = find(badge, "badgeLabel")
        tryCompare(label, "visible", true)
        compare(label.text, "App Store")
        compare(label.color, AppTheme.gold)
        verify(badge.width > 0)
        // The real pictures load and hide their label.
        const row = createTemporaryObject(cardRow, testCase)
        tryCompare(find(find(row.card, "badge-appstore"), "badgeLabel"), "visible", false)
    }

    function test_cardTextsFollowTheLanguageAndMirrorInArabic() {
        const row = createTemporaryObject(cardRow, testCase)
        compare(find(row.card, "storesTitle").text, L10n.storesCardTitle)
        useLanguage("en")
        compare(find(row.card, "storesTitle").text, "Also on mobile")
        useLanguage("ar")
        const mirrored = createTemporaryObject(mirroredCard, testCase)
        const tile = find(mirrored.card, "storesQrTile")
        const title = find(mirrored.card, "storesTitle")
        waitForRendering(mirrored)
        // The QR code goes to the left, the texts to the right.
        verify(tile.mapToItem(mirrored.card, 0, 0).x < mirrored.card.width / 2)
        verify(title.mapToItem(mirrored.card, 0, 0).x > mirrored.card.width / 2)
        compare(title.effectiveHorizontalAlignment, Text.AlignRight)
        // The badges fit the texts' column: nothing pushes past it.
        compare(title.width, 240)
        const badges = find(mirrored.card, "badge-appstore").parent
        verify(badges.width <= 240)
    }

    function test_appsButtonIsMouseOnlyAndOpensThePage() {
        const button = createTemporaryObject(appsButton, testCase, {english: false})
        compare(button.activeFocusOnTab, false)
        compare(button.texts.tooltip, "Tous les logiciels ZUVEX")
        compare(button.scale, 1)
        compare(ViewLayout.check(button, "apps_button"), [])
        mouseMove(button, button.width / 2, button.height / 2)
        verify(button.hovered)
        mouseClick(button)
        // The page is a popup: its content lives in the window's overlay.
        tryVerify(() => find(Overlay.overlay, "apps-title") !== null)
        const title = find(Overlay.overlay, "apps-title")
        tryCompare(title, "visible", true)
        compare(title.text, "Nos applications")
        // A click outside closes it, and the closed page goes away.
        mouseClick(testCase, 5, 5)
        tryVerify(() => find(Overlay.overlay, "apps-title") === null)
    }

    function test_appsPageRemoteKeysAndDownload() {
        const button = createTemporaryObject(appsButton, testCase, {english: true})
        const page = button.showAppsPage(button, true)
        tryCompare(page, "opened", true)
        compare(find(page.contentItem, "apps-title").text, "Our apps")
        compare(ViewLayout.check(page.contentItem, "apps_page"), [])
        const list = find(page.contentItem, "apps-list")
        verify(list.activeFocus)
        compare(list.count, 8)
        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 2)
        keyClick(Qt.Key_Return)
        const productId = list.currentItem.productId
        verify(productId.length > 0)
        compare(OpenedLinks.urls.length, 1)
        verify(OpenedLinks.urls[0].startsWith("https://"))
        verify(OpenedLinks.urls[0].endsWith("/" + productId))
        const download = find(list.currentItem, "download-" + list.currentItem.appId)
        verify(download)
        compare(download.text, "Download")
        mouseClick(download)
        compare(OpenedLinks.urls.length, 2)
        // The dialog stays open after a download.
        verify(page.opened)
        const closed = createTemporaryObject(closedSpy, testCase, {target: page})
        keyClick(Qt.Key_Escape)
        closed.wait()
    }

    function test_appsPageIsEnglishAndLeftToRightInArabic() {
        useLanguage("ar")
        const english = StoreOpener.englishFor(LocaleProvider.code)
        verify(english)
        verify(!StoreOpener.englishFor("fr"))
        const button = createTemporaryObject(appsButton, testCase, {english: english})
        const page = button.showAppsPage(button, english)
        tryCompare(page, "opened", true)
        compare(find(page.contentItem, "apps-title").text, "Our apps")
        compare(page.contentItem.LayoutMirroring.enabled, false)
        page.close()
        tryCompare(page, "visible", false)
    }

    function test_subscriptionCardWithNothingKnown() {
        const card = createTemporaryObject(subscriptionCard, testCase)
        const unknown = find(card, "subscriptionUnknown")
        compare(find(card, "subscriptionTitle").text, "Mon abonnement")
        verify(unknown.visible)
        compare(unknown.text, "Information indisponible")
        verify(!find(card, "subscriptionSpinner").visible)
        compare(findAll(card, "subscriptionLine", []).length, 0)
        useLanguage("en")
        compare(find(card, "subscriptionTitle").text, "My subscription")
        compare(unknown.text, "Information unavailable")
        compare(card.cardState.titleSize, 20)
        card.tv = false
        compare(card.cardState.titleSize, 16)
    }

    // The provider's figures, in French and in Arabic: every value starts
    // at the same place beside its label, in either direction.
    function test_subscriptionCardShowsTheProvidersFigures_data() {
        return [{ tag: "fr", code: "fr" }, { tag: "ar", code: "ar" }]
    }
    function test_subscriptionCardShowsTheProvidersFigures(data) {
        useLanguage(data.code)
        FakeService.use()
        ViewTestKit.useProvider(FakeService.baseUrl)
        const expiry = Math.floor(Date.now() / 1000) + 20 * 86400
        const answer = JSON.parse(FakeService.fixture("subscription_active.json"))
        answer.user_info.exp_date = String(expiry)
        FakeService.route("/player_api.php", JSON.stringify(answer))
        const card = createTemporaryObject(subscriptionCard, testCase)
        tryVerify(() => !card.cardState.loading && card.cardState.hasInfo, 10000)
        const lines = findAll(card, "subscriptionLine", [])
        verify(lines.length >= 4, "lines: " + lines.length)
        const values = findAll(card, "subscriptionValue", [])
        compare(values[0].text, L10n.subscriptionActive)
        waitForRendering(card)
        const starts = values.map((value) => {
            const box = value.mapToItem(card, 0, 0, value.width, value.height)
            return ViewLayout.rightToLeft ? Math.round(box.x + box.width) : Math.round(box.x)
        })
        compare(starts.filter((x) => x !== starts[0]), [], "value edges " + starts)
        compare(ViewLayout.check(card, "subscription_card_" + data.code), [])
    }
}

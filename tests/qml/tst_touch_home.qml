import QtQuick
import QtTest
import Zuvex
import ZuvexTest

// The touch home: its tabs (each page keeps its state, the catalogue tabs
// guarded by the credentials screen), the landing page's rails and cards,
// the sign-in page and the support page.
TestCase {
    id: testCase
    name: "TouchHome"
    when: windowShown
    visible: true
    width: 600
    height: 900

    Component {
        id: stackView
        NavigatorStack { width: testCase.width; height: testCase.height }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        ViewTestKit.setTouchDevice()
        tryCompare(DeviceType, "isTv", false)
        ViewTestKit.useMemorySecretStore(true)
        ViewTestKit.catchPlayer()
        OpenedLinks.clear()
    }

    function cleanup() {
        // A language chosen back without waiting would still be announced
        // in the next test.
        if (LocaleProvider.code !== "fr" || L10n.localeName !== "fr")
            LocaleProvider.choose("fr")
        tryCompare(L10n, "localeName", "fr")
        ViewTestKit.releasePlayer()
        ViewTestKit.forgetCatalogue()
        ViewTestKit.useMemorySecretStore(false)
    }

    function openStack(page, props) {
        const stack = createTemporaryObject(stackView, testCase)
        stack.navigator.pushSlide(page, props)
        tryVerify(() => stack.currentItem !== null && !stack.busy, 10000)
        return stack
    }

    function settled(item) {
        tryVerify(() => !isPolishScheduled(item), 10000)
        waitForRendering(item)
    }


    // Favourites of every kind and a film watched at 1 %, with a provider
    // client so that the rails load.
    function seedRails() {
        ViewTestKit.useProvider(FakeService.baseUrl)
        ViewTestKit.seedFavoriteCatalogue(
            [[1, "France 24", ""], [2, "Arte", ""], [3, "TV5", ""]],
            [[11, "Alpha", ""], [12, "Beta", ""]],
            [[21, "Docs", ""]],
            [[1, 2, 3], [11], [21]])
        tryVerify(() => ViewTestKit.liveCatalogueSeeded(), 10000)
        ViewTestKit.seedResume(12, "", 60, 6000)
        tryVerify(() => ViewTestKit.resumeSeeded(), 10000)
    }

    function test_landingRails() {
        seedRails()
        const stack = openStack("qrc:/Zuvex/screens/landing/LandingScreen.qml", { localeProvider: LocaleProvider })
        const landing = stack.currentItem
        tryVerify(() => findChild(landing, "rail3") !== null && findChild(landing, "rail3").count === 1, 10000)
        settled(landing)

        const resume = findChild(landing, "rail0")
        compare(resume.count, 1)
        const tile = findChild(resume, "tile0")
        compare(findChild(tile, "title").text, "—")
        verify(findChild(tile, "placeholder").visible)
        const fill = findChild(tile, "progressFill")
        verify(findChild(tile, "progressTrack").visible)
        fuzzyCompare(fill.width, findChild(tile, "poster").width * 0.03, 0.5)
        compare(findChild(landing, "rail1").count, 3)
        compare(findChild(landing, "rail2").count, 1)
        verify(findChild(landing, "rateCard").visible)
        verify(findChild(landing, "shareCard").visible)
        verify(findChild(landing, "signInButton").visible)

        landing.flick.contentY = findChild(landing, "rails").y
        settled(landing)
        compare(ViewLayout.check(stack, "touch_landing_rails"), [])

        // The third favourite channel plays the whole list from there.
        const channels = findChild(landing, "rail1")
        mouseClick(findChild(channels, "tile2"))
        tryVerify(() => ViewTestKit.played().count === 1)
        compare(ViewTestKit.played().size, 3)
        compare(ViewTestKit.played().start, 2)
        compare(ViewTestKit.played().title, L10n.favoritesFolder)

        // A favourite film opens its sheet.
        mouseClick(findChild(findChild(landing, "rail2"), "tile0"))
        tryVerify(() => stack.currentItem !== landing && !stack.busy, 10000)
        compare(stack.currentItem.screenState.name, "Alpha")
    }

    Component {
        id: sectionCard
        Item {
            property bool mirrored: false
            property alias card: card
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            width: 560
            height: card.height
            CarteSection {
                id: card
                width: 560
                title: L10n.tvCardMoviesTitle
                subtitle: L10n.tvCardMoviesSub
                description: L10n.tvCardMoviesDesc
                pillLabel: L10n.tvCardMoviesCta
                emoji: "🎬"
                color: AppTheme.kindMovies
                watermarkIcon: "movie"
            }
        }
    }

    // The mean colour of `item`'s picture over the rectangle x, y, w, h.
    function meanColour(image, x, y, w, h) {
        let r = 0, g = 0, b = 0, n = 0
        for (let i = Math.floor(x); i < x + w; i += 2)
            for (let j = Math.floor(y); j < y + h; j += 2) {
                const c = image.pixel(i, j)
                r += c.r; g += c.g; b += c.b; ++n
            }
        return Qt.rgba(r / n, g / n, b / n, 1)
    }

    // A section card's white title stands on the same part of its face in
    // either direction: in Arabic the face runs from the start corner too,
    // so the title never lands on the light far end of the film card.
    function test_aSectionCardsTitleStandsOnTheSameGroundInBothDirections() {
        const grounds = []
        for (const mirrored of [false, true]) {
            const card = createTemporaryObject(sectionCard, testCase, { mirrored: mirrored }).card
            card.clock.stop()
            card.phase = 0.99
            const title = findChild(card, "title")
            tryVerify(() => title.contentWidth > 0 && !isPolishScheduled(card))
            title.opacity = 0
            waitForRendering(card)
            const atRight = title.effectiveHorizontalAlignment === Text.AlignRight
            compare(atRight, mirrored, "the title at the reading start")
            const box = title.mapToItem(card, atRight ? title.width - title.contentWidth : 0, 0)
            grounds.push(meanColour(grabImage(card), box.x, box.y, title.contentWidth, title.contentHeight))
        }
        const [ltr, rtl] = grounds
        verify(Math.abs(ltr.r - rtl.r) < 0.05 && Math.abs(ltr.g - rtl.g) < 0.05 && Math.abs(ltr.b - rtl.b) < 0.05,
               "under the title: " + ltr + " left to right, " + rtl + " right to left")
    }

    // The side of the rectangle x, y, w, h of `image` where the pixels of
    // `colour` lie along its middle row: the tip of a chevron.
    function tipSide(image, x, y, w, h, colour) {
        let sum = 0, n = 0
        const row = Math.round(y + h / 2)
        for (let i = Math.floor(x); i < x + w; ++i) {
            const c = image.pixel(i, row)
            if (Math.abs(c.r - colour.r) + Math.abs(c.g - colour.g) + Math.abs(c.b - colour.b) < 0.3) {
                sum += i
                ++n
            }
        }
        verify(n > 0, "a chevron drawn across " + x + "," + y + " " + w + "x" + h)
        return sum / n > x + w / 2 ? "right" : "left"
    }

    // The pill of each section card ends in a chevron that points the way
    // the page reads: to the right in French, to the left in Arabic, as the
    // rate and share cards' do.
    function test_theSectionCardsChevronsPointTheReadingWay() {
        // In the language of the reading side: Arabic labels beside the
        // chevrons from the right.
        LocaleProvider.choose(ViewLayout.rightToLeft ? "ar" : "fr")
        tryCompare(L10n, "localeName", ViewLayout.rightToLeft ? "ar" : "fr")
        const stack = openStack("qrc:/Zuvex/screens/landing/LandingScreen.qml", { localeProvider: LocaleProvider })
        const landing = stack.currentItem
        settled(landing)
        const chevronIn = (item) => {
            if (item.name === "chevron" || item.name === "chevron_right")
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = chevronIn(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        const want = ViewLayout.rightToLeft ? "left" : "right"
        for (const name of ["liveCard", "moviesCard", "seriesCard", "rateCard"]) {
            const card = findChild(landing, name)
            if (card.clock)
                card.clock.stop()
            const chevron = chevronIn(card)
            verify(chevron, name + "'s chevron")
            const flick = landing.flick
            flick.contentY = Math.max(0, Math.min(card.mapToItem(flick.contentItem, 0, 0).y - 20,
                                                  flick.contentHeight - flick.height))
            settled(landing)
            const box = chevron.mapToItem(landing, 0, 0, chevron.width, chevron.height)
            compare(tipSide(grabImage(landing), box.x, box.y, box.width, box.height, chevron.color), want, name)
        }
    }

    function test_landingCardsOnTouch() {
        const stack = openStack("qrc:/Zuvex/screens/landing/LandingScreen.qml", { localeProvider: LocaleProvider })
        const landing = stack.currentItem
        settled(landing)
        compare(landing.screenState.rails.length, 0)
        // Without rails the support cards follow the section cards.
        const cards = findChild(landing, "seriesCard")
        verify(findChild(landing, "rateCard").y > cards.y)

        mouseClick(findChild(landing, "moviesCard"))
        tryVerify(() => stack.currentItem !== landing && !stack.busy, 10000)
        verify(String(stack.currentItem).indexOf("LoginScreen") >= 0, String(stack.currentItem))
        stack.navigator.pop()
        tryVerify(() => stack.currentItem === landing && !stack.busy, 10000)

        landing.flick.contentY = landing.flick.contentHeight - landing.flick.height
        settled(landing)
        compare(ViewLayout.check(stack, "touch_landing_cards"), [])
        mouseClick(findChild(landing, "rateCard"))
        tryVerify(() => stack.currentItem !== landing && !stack.busy, 10000)
        compare(stack.currentItem.screenState, RatingScreenActions)
    }

    function test_loginShowsTheErrorEveryTime() {
        const stack = openStack("qrc:/Zuvex/screens/login/LoginScreen.qml", { localeProvider: LocaleProvider })
        const login = stack.currentItem
        settled(login)
        const button = findChild(login, "signInButton")
        tryVerify(() => button.focused, 10000, "the sign-in button takes the focus")
        // Focused, it grows to 1.04 and glows 22 px around it, whole within
        // the window.
        compare(ViewLayout.check(stack, "touch_login", { glowRoom: 23 }), [])
        let shown = []
        login.screenState.errorToShow.connect((text) => shown.push(text))
        keyClick(Qt.Key_Return)
        tryCompare(login.messageBar, "shownText", L10n.loginError)
        compare(findChild(login.messageBar, "messageStrip").color, AppTheme.errorColor)
        mouseClick(button)
        compare(shown, [L10n.loginError, L10n.loginError])
        compare(login.messageBar.shownText, L10n.loginError)
        compare(login.messageBar.waiting, 0)
        compare(stack.currentItem, login)
    }

    function test_ratingPage() {
        const stack = openStack("qrc:/Zuvex/screens/rating/RatingScreen.qml", {})
        const page = stack.currentItem
        settled(page)
        const rate = findChild(page, "rateButton")
        tryVerify(() => rate.focused, 10000, "the rate button takes the focus")
        compare(ViewLayout.check(stack, "touch_rating"), [])
        keyClick(Qt.Key_Return)
        tryCompare(OpenedLinks.urls, "length", 1)
        verify(OpenedLinks.urls[0].startsWith("market:"), OpenedLinks.urls[0])

        mouseClick(findChild(page, "shareButton"))
        tryCompare(OpenedLinks.urls, "length", 2)
        verify(OpenedLinks.urls[1].startsWith("mailto:"), OpenedLinks.urls[1])
        compare(page.messageBar.shownText, "")

        // A failed share shows on the page that asked, not on another one.
        RatingScreenActions.shareFailed(testCase, "Erreur de partage: ailleurs")
        RatingScreenActions.shareFailed(page, "Erreur de partage: refusé")
        tryCompare(page.messageBar, "shownText", "Erreur de partage: refusé")
    }

    function test_tabsKeepTheirPagesAndTheGuardOpensTheCredentials() {
        const stack = openStack("qrc:/Zuvex/screens/home/HomeShell.qml", { localeProvider: LocaleProvider, firstTab: 0 })
        const shell = stack.currentItem
        settled(shell)
        const landing = shell.pageAt(0)
        verify(landing !== null)
        landing.flick.contentY = 150

        // No client and no stored playlist: the credentials screen, and the
        // bar stays on the home page.
        mouseClick(findChild(shell, "tab2"))
        tryVerify(() => stack.currentItem !== shell && !stack.busy, 10000)
        compare(shell.currentTab, 0)
        verify(String(stack.currentItem).indexOf("CredentialsScreen") >= 0, String(stack.currentItem))
        compare(stack.currentItem.prefill, false)
        stack.navigator.pop()
        tryVerify(() => stack.currentItem === shell && !stack.busy, 10000)

        mouseClick(findChild(shell, "tab4"))
        tryCompare(shell, "currentTab", 4)
        verify(!landing.visible)
        const settings = shell.pageAt(4)
        verify(settings.visible)
        settled(shell)
        compare(ViewLayout.check(stack, "touch_settings"), [])

        // Back on the home page: the same page, scrolled where it was.
        mouseClick(findChild(shell, "tab0"))
        tryCompare(shell, "currentTab", 0)
        compare(shell.pageAt(0), landing)
        compare(landing.flick.contentY, 150)

        // With a provider client the catalogue tabs open.
        ViewTestKit.useProvider(FakeService.baseUrl)
        mouseClick(findChild(shell, "tab1"))
        tryCompare(shell, "currentTab", 1)
        compare(stack.currentItem, shell)
    }
}

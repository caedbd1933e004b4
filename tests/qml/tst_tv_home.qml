import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

TestCase {
    id: testCase
    name: "TvHomeScreen"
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
        id: homePage
        TvHomeScreen {
            localeProvider: LocaleProvider
        }
    }

    Component {
        id: detailPage
        FocusScope {
            objectName: "detail"
            property int number: 0
        }
    }

    // A section page that used the Back itself (closing a category): its
    // guard refused the pop and marked the section's state.
    Component {
        id: sectionThatHandledBack
        TabBackGuard {
            active: true
            categoryOpen: true
            section: TvLiveScreenState {}
        }
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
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

    function focusedTile() {
        for (let item = testCase.Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName.startsWith("sidebarTile"))
                return item.objectName
        }
        return ""
    }

    function open() {
        const group = createTemporaryObject(stackView, testCase, { initialItem: homePage })
        group.stack.forceActiveFocus()
        const home = group.stack.currentItem
        tryVerify(() => home.screenState.sectionsReady)
        return home
    }

    function sectionStack(home, tab) {
        return find(home, "section" + tab).item.stack
    }

    // The platform's back action, as the root navigator passes it on.
    function back(home) {
        verify(home.StackView.view.navigator.maybePop())
    }

    function test_sidebarSwitchesSectionsWithTheRemote() {
        const home = open()
        compare(home.screenState.currentTab, 0)
        tryVerify(() => focusedTile() === "sidebarTile0", 3000, "Home entry focused first")
        waitForRendering(home)
        compare(ViewLayout.check(home, "tv_home"), [])
        compare(home.menuNode.item, find(home, "sidebarTile0"))
        keyClick(Qt.Key_Down)
        compare(focusedTile(), "sidebarTile1")
        keyClick(Qt.Key_Return)
        compare(home.screenState.currentTab, 1)
        compare(find(home, "sections").currentIndex, 1)
        // The focus stays on the entry.
        compare(focusedTile(), "sidebarTile1")
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Down)
        compare(focusedTile(), "sidebarTile5")
        keyClick(Qt.Key_Enter)
        compare(home.screenState.currentTab, 5)
        // Every entry whole, the selected one in bold too.
        waitForRendering(home)
        compare(ViewLayout.check(find(home, "sidebar"), "tv_home_settings"), [])
        const tabSpy = createTemporaryObject(spyComponent, testCase, { target: home.screenState, signalName: "currentTabChanged" })
        keyClick(Qt.Key_Enter)
        compare(tabSpy.count, 0)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_sectionsLoadWithoutAProviderAndShowTheError() {
        const home = open()
        compare(find(home, "playlistName").text, "")
        // No provider client: each catalogue section shows its failed load.
        for (const tab of [1, 2, 3]) {
            const section = find(home, "section" + tab)
            const error = find(section, tab === 1 ? "centreText" : "errorText")
            tryCompare(error, "text", L10n.errorLabel + " : Aucun fournisseur configuré")
            compare(error.textFormat, Text.PlainText)
        }
    }

    function test_sectionsKeepTheirPagesWhileHiddenAndBackClosesThemFirst() {
        const home = open()
        home.screenState._switchTo(2)
        const films = sectionStack(home, 2)
        const nav = find(home, "section2").item.navigator
        nav.pushSlide(detailPage, { number: 7 })
        tryCompare(films, "busy", false)
        compare(films.depth, 2)
        home.screenState._switchTo(3)
        home.screenState._switchTo(2)
        compare(films.depth, 2)
        compare(films.currentItem.number, 7)

        // Back closes the page inside the section and stays on it.
        back(home)
        tryCompare(films, "depth", 1)
        wait(50)
        compare(home.screenState.currentTab, 2)
        // Then Back leaves the section for the welcome section and its entry.
        back(home)
        tryCompare(home.screenState, "currentTab", 0)
        tryVerify(() => focusedTile() === "sidebarTile0")
    }

    function test_aSectionThatUsedTheBackKeepsItsTab() {
        const home = open()
        home.screenState._switchTo(1)
        const section = createTemporaryObject(sectionThatHandledBack, testCase)
        section.popInvoked(false)
        verify(section.section.retourTraite)
        home.screenState.setSectionItem(1, section)
        back(home)
        tryCompare(section.section, "retourTraite", false)
        wait(50)
        compare(home.screenState.currentTab, 1)
        // Favourites and settings have no key: Back always leads home.
        home.screenState._switchTo(4)
        back(home)
        tryCompare(home.screenState, "currentTab", 0)
        home.screenState._switchTo(5)
        back(home)
        tryCompare(home.screenState, "currentTab", 0)
    }

    function test_backOnTheWelcomeSectionAsksToLeave() {
        const home = open()
        back(home)
        tryVerify(() => testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.objectName === "exitCancel")
        keyClick(Qt.Key_Escape)
        tryVerify(() => testCase.Window.activeFocusItem && testCase.Window.activeFocusItem.objectName !== "exitCancel")
        compare(home.screenState.currentTab, 0)
    }

    function test_rebuildRenewsFiveSectionsAndKeepsTheirPages() {
        const home = open()
        const welcome = sectionStack(home, 0)
        const firstContent = find(home, "section0").item.stack.get(0)
        const welcomeBefore = firstContent.popGuard
        const settingsBefore = find(home, "section5").item.item
        const liveBefore = find(home, "section1").item.stack.get(0).popGuard
        find(home, "section0").item.navigator.pushSlide(detailPage, { number: 3 })
        tryCompare(welcome, "busy", false)

        home.screenState.rebuildSections()
        compare(home.screenState.sectionKeys[0], "accueil-1")
        compare(home.screenState.sectionKeys[4], "favoris-1")
        // The open page stays on top of the renewed first page.
        compare(welcome.depth, 2)
        compare(welcome.currentItem.number, 3)
        verify(find(home, "section1").item.stack.get(0).popGuard !== liveBefore)
        compare(find(home, "section5").item.item, settingsBefore)
        back(home)
        tryCompare(welcome, "depth", 1)
        // Closing it shows the renewed welcome section.
        compare(welcome.currentItem, firstContent)
        verify(firstContent.popGuard !== null)
        verify(firstContent.popGuard !== welcomeBefore)
    }

    // The sidebar ends with the apps button, below the six entries: a click
    // opens the apps page, the remote's Down stops at the last entry.
    function test_theAppsButtonEndsTheSidebarForThePointerOnly() {
        const home = open()
        tryVerify(() => focusedTile() === "sidebarTile0", 3000)
        const button = find(home, "apps-button")
        verify(button && button.visible)
        const last = find(home, "sidebarTile5")
        const lastBottom = last.mapToItem(home, 0, last.height).y
        fuzzyCompare(button.mapToItem(home, 0, 0).y - lastBottom, 14, 1)
        compare(button.english, L10n.localeName.split(/[_-]/)[0] !== "fr")
        for (let i = 0; i < 7; ++i)
            keyClick(Qt.Key_Down)
        compare(focusedTile(), "sidebarTile5")
        mouseClick(button)
        tryVerify(() => find(Overlay.overlay, "apps-title") !== null)
        mouseClick(testCase, 5, 5)
        tryVerify(() => find(Overlay.overlay, "apps-title") === null)
    }
}

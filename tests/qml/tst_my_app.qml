import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "MyApp"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: appView
        MyApp {
            width: 1280
            height: 720
            localeProvider: LocaleProvider
            property int toggles: 0
            property int leaves: 0
            // A stand-in for the desktop window.
            desktopWindow: QtObject {
                function basculerPleinEcran() { ++toggles }
                function quitterPleinEcran() { ++leaves }
            }
        }
    }

    Component {
        id: listView
        ListView {
            width: 200
            height: 100
            model: 50
            delegate: Text {
                required property int index
                text: "ligne " + index
                textFormat: Text.PlainText
            }
            ScrollBar.vertical: DesktopScrollBar {}
        }
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_theGateShowsTheSplashFirst() {
        const app = createTemporaryObject(appView, testCase)
        compare(app.navigator, Startup.navigatorKey)
        compare(app.navigator.depth, 1)
        verify(findChild(app, "image") !== null)
        compare(app.title, "ZUVEX IPTV")
    }

    function test_verticalListsGetTheDesktopScrollbar() {
        const list = createTemporaryObject(listView, testCase)
        const scrollBar = list.ScrollBar.vertical
        compare(scrollBar.width, AppTheme.scrollBarThickness)
        compare(scrollBar.contentItem.radius, AppTheme.scrollBarRadius)
        compare(AppTheme.scrollBarThickness, 8)
        compare(AppTheme.scrollBarRadius, 4)
    }

    function test_windowShortcutsFromTheRoot() {
        const app = createTemporaryObject(appView, testCase)
        app.forceActiveFocus()
        keyClick(Qt.Key_F11)
        keyClick(Qt.Key_F11)
        keyClick(Qt.Key_Escape)
        compare(app.toggles, 2)
        compare(app.leaves, 1)

        // Also from a page pushed on the root navigator.
        app.navigator.pushNamed("/favorites")
        tryCompare(app.navigator.view, "busy", false)
        keyClick(Qt.Key_F11)
        compare(app.toggles, 3)
    }

    function test_anOfferOpensTheUpdateDialog() {
        const app = createTemporaryObject(appView, testCase)
        app.forceActiveFocus()
        const updateDialog = findChild(app, "updateDialog")
        verify(updateDialog !== null)
        const openedLinks = []
        updateDialog.openLink = link => openedLinks.push(String(link))

        WindowsUpdateService.updateOffered("2.1.0", "https://zuvex.example/setup.exe")
        tryCompare(updateDialog, "opened", true)
        tryVerify(() => focusedName() === "updateDownload")
        verify(findChild(updateDialog.contentItem, "message").text.indexOf("2.1.0") >= 0)
        keyClick(Qt.Key_Return)
        tryCompare(updateDialog, "visible", false)
        compare(openedLinks, ["https://zuvex.example/setup.exe"])

        // Later, or closing it any other way, opens nothing.
        updateDialog.offer("2.1.0", "https://zuvex.example/setup.exe")
        tryCompare(updateDialog, "opened", true)
        mouseClick(findChild(updateDialog.contentItem, "updateLater"))
        tryCompare(updateDialog, "visible", false)
        updateDialog.offer("2.1.0", "https://zuvex.example/setup.exe")
        tryCompare(updateDialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(updateDialog, "visible", false)
        compare(openedLinks.length, 1)
    }
}

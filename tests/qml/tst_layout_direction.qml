import QtQuick
import QtQuick.Controls
import QtTest
import Zuvex
import ZuvexTest

// The chosen language reaches Qt: in Arabic the interface root, every control
// below it, the Tab order and the back arrow run from right to left.
TestCase {
    id: testCase
    name: "LayoutDirection"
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
            desktopWindow: QtObject {
                function basculerPleinEcran() {}
                function quitterPleinEcran() {}
            }
        }
    }

    // Three stops in a row, left to right on the screen.
    Component {
        id: rowView
        FocusTraversalGroup {
            width: 600
            height: 100
            property alias tiles: tiles
            Repeater {
                id: tiles
                model: 3
                TvFocusable {
                    required property int index
                    x: 20 + index * 150
                    y: 10
                    width: 120
                    height: 70
                    onSelect: {}
                }
            }
        }
    }

    Component {
        id: headerView
        TvBackHeader {
            width: 600
            title: "Films"
        }
    }

    function choose(code) {
        // A choice of the language in place would still be announced later,
        // to the next test.
        if (LocaleProvider.code !== code)
            LocaleProvider.choose(code)
        const direction = code === "ar" || ViewLayout.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
        tryVerify(() => Qt.application.layoutDirection === direction && L10n.localeName === code)
    }

    function cleanup() {
        choose("fr")
    }

    // Where the arrow's left edge lands: right of its right edge when it is
    // drawn mirrored.
    function arrowPointsRight(header) {
        const arrow = findChild(header, "backArrow")
        return arrow.mapToItem(header, 0, 0).x > arrow.mapToItem(header, arrow.width, 0).x
    }

    function test_arabicRunsRightToLeft() {
        // This test switches the direction itself, from French to Arabic.
        if (ViewLayout.rightToLeft)
            skip("left to right only: the test chooses the direction")
        const app = createTemporaryObject(appView, testCase)
        const header = createTemporaryObject(headerView, app)
        verify(!app.mirrored)
        verify(!arrowPointsRight(header))

        choose("ar")
        compare(Qt.locale().name.substring(0, 2), "ar")
        verify(app.LayoutMirroring.enabled)
        verify(app.mirrored)
        compare(app.locale.textDirection, Qt.RightToLeft)
        verify(arrowPointsRight(header))

        // Tab goes on to the stop at the left.
        const row = createTemporaryObject(rowView, app)
        row.tiles.itemAt(2).forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(row.tiles.itemAt(1).activeFocus)
        keyClick(Qt.Key_Backtab)
        verify(row.tiles.itemAt(2).activeFocus)

        // A dialog over the root takes the direction too.
        const updateDialog = findChild(app, "updateDialog")
        updateDialog.openLink = link => {}
        updateDialog.offer("2.1.0", "https://zuvex.example/setup.exe")
        tryCompare(updateDialog, "opened", true)
        verify(updateDialog.mirrored)
        verify(findChild(updateDialog.contentItem, "updateDownload").mirrored)
        updateDialog.close()
        tryCompare(updateDialog, "visible", false)

        choose("fr")
        verify(!app.mirrored)
        verify(!arrowPointsRight(header))
        updateDialog.offer("2.1.0", "https://zuvex.example/setup.exe")
        tryCompare(updateDialog, "opened", true)
        verify(!updateDialog.mirrored)
        updateDialog.close()
    }
}

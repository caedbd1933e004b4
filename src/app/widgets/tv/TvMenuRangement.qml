import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The arrange menu of a favourite channel: move up, move down, remove.
// It answers once, when it closes: "monter", "descendre", "retirer", or ""
// when it closed without a choice (Back, a click outside).
Popup {
    id: menu

    property alias title: content.title
    property alias mayMoveUp: content.mayMoveUp
    property alias mayMoveDown: content.mayMoveDown
    property alias sorted: content.sorted
    property string choice

    signal answered(string action)

    function choose(action) {
        choice = action
        close()
    }

    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width - 48 : 460)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The first entry that can be chosen takes the focus.
    onOpened: {
        choice = ""
        const first = { "monter": monter, "descendre": descendre, "retirer": retirer }[content.autofocusEntry]
        first.forceActiveFocus()
    }
    onClosed: answered(choice)

    Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.shade, 0.6)
    }

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 18
        border.color: AppTheme.gold
        border.width: 1
    }

    TvMenuRangementState {
        id: content
    }

    component Ligne: TvFocusable {
        id: menuRow
        property string icon
        property string label
        property bool enabledEntry: true

        Layout.fillWidth: true
        focusScale: 1.02
        borderRadius: 10
        opacity: enabledEntry ? 1 : 0.5
        enabled: enabledEntry
        activeFocusOnTab: enabledEntry
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: (event) => event.accepted = content.swallowsKey(event.key, event.isAutoRepeat)

        Rectangle {
            implicitHeight: 52
            radius: 10
            color: AppTheme.darkCard

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                spacing: 12
                PathIcon {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    name: menuRow.icon
                    color: menuRow.enabledEntry ? AppTheme.gold : AppTheme.muted
                }
                Text {
                    Layout.fillWidth: true
                    text: menuRow.label
                    textFormat: Text.PlainText
                    color: menuRow.enabledEntry ? AppTheme.bodyText : AppTheme.muted
                    font.pixelSize: 16
                }
            }
        }
    }

    // The arrows move between the entries, and never leave the dialog.
    contentItem: FocusTraversalGroup {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: column.implicitHeight
        focus: true
        stopAtEdges: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 10

            Text {
                objectName: "menuTitle"
                Layout.fillWidth: true
                text: content.title
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "sortedHint"
                Layout.fillWidth: true
                visible: content.sorted
                text: L10n.favArrangeSortedHint
                textFormat: Text.PlainText
                color: AppTheme.muted
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Ligne {
                id: monter
                objectName: "monter"
                icon: "arrow_upward"
                label: L10n.favMoveUp
                enabledEntry: content.upEnabled
                onSelect: menu.choose("monter")
            }
            Ligne {
                id: descendre
                objectName: "descendre"
                icon: "arrow_downward"
                label: L10n.favMoveDown
                enabledEntry: content.downEnabled
                onSelect: menu.choose("descendre")
            }
            Ligne {
                id: retirer
                objectName: "retirer"
                icon: "star_border"
                label: L10n.tvRemoveFromFavorites
                onSelect: menu.choose("retirer")
            }
        }
    }
}

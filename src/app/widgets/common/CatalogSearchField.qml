import QtQuick
import Zuvex

// The search box above a catalogue grid or list. It owns the typed text and
// reports the query through `changed` after a quiet time (or at once for a
// picked suggestion or a clear); its owner filters its own lists. While the
// list it searches is not `ready`, the box is read-only and a tap runs
// `loadAction`.
//
// `suggestions` is a function from a text to suggestion titles and
// `loadAction` a function that returns a promise (or nothing); an owner in
// C++ may instead hand its functions to `searchFieldState` directly.
FocusScope {
    id: root

    property bool ready: false
    property bool tv: false
    property int debounce: 300
    property string hint
    property string loadingHint
    property var suggestions
    property var loadAction

    readonly property CatalogSearchFieldState searchFieldState: fieldState

    signal changed(string query)

    implicitWidth: 480
    implicitHeight: layout.implicitHeight

    CatalogSearchFieldState {
        id: fieldState
        ready: root.ready
        tv: root.tv
        debounce: root.debounce
        onChanged: (query) => root.changed(query)
    }

    // Function values go over by hand: a Binding cannot carry them.
    function handOver() {
        if (suggestions !== undefined)
            fieldState.suggestions = suggestions
        if (loadAction !== undefined)
            fieldState.loadAction = loadAction
    }
    onSuggestionsChanged: handOver()
    onLoadActionChanged: handOver()
    Component.onCompleted: handOver()

    Loader {
        id: layout
        width: parent.width
        focus: true
        sourceComponent: !root.tv ? touchLayout : fieldState.bureau ? desktopLayout : keyboardLayout
    }

    Component {
        id: touchLayout

        Column {
            width: root.width

            Rectangle {
                width: parent.width
                implicitHeight: touchField.implicitHeight
                radius: AppTheme.fieldRadius
                color: AppTheme.fieldBackground

                SearchTextField {
                    id: touchField
                    anchors.fill: parent
                    searchFieldState: fieldState
                    hint: root.hint
                    loadingHint: root.loadingHint
                }
            }

            SuggestionsRecherche {
                width: parent.width
                suggestions: fieldState.chips
                onPick: (title) => fieldState._choisir(title)
            }
        }
    }

    Component {
        id: desktopLayout

        Column {
            width: root.width

            // The box as one focus stop, where Back in the text field leaves
            // the focus: it shows the focus without a caret, OK types in the
            // field again, the arrows go on from the box, and a second Back
            // goes on to the screen. A stop only while it holds the focus:
            // the arrows that come to the box reach the text field.
            Item {
                id: box
                objectName: "searchBox"
                readonly property bool focused: activeFocus
                width: parent.width
                implicitHeight: frame.implicitHeight
                activeFocusOnTab: activeFocus

                Binding {
                    target: fieldState.frameNode
                    property: "item"
                    value: box
                }

                Keys.onPressed: (event) => {
                    if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                                || event.key === Qt.Key_Enter)) {
                        event.accepted = true
                        fieldState.fieldNode.requestFocus()
                    }
                }

                Loader {
                    anchors.fill: parent
                    active: box.focused
                    sourceComponent: FocusGlow {
                        color: AppTheme.gold
                        radius: 14
                        blur: 18
                        spread: 1
                        strength: 0.55
                        hollow: true
                    }
                }

                Rectangle {
                    id: frame
                    objectName: "frame"
                    width: parent.width
                    implicitHeight: desktopField.implicitHeight
                    radius: 14
                    color: AppTheme.darkCard
                    border.width: box.focused ? 3 : fieldState.focused || fieldState.editing ? 2 : 1
                    border.color: fieldState.editing ? AppTheme.accent
                        : fieldState.focused ? AppTheme.gold : Qt.alpha(AppTheme.bodyText, 0.12)

                    SearchTextField {
                        id: desktopField
                        objectName: "field"
                        anchors.fill: parent
                        focus: true
                        searchFieldState: fieldState
                        hint: root.hint
                        loadingHint: root.loadingHint
                        tvKeys: true
                    }
                }
            }

            SuggestionsRecherche {
                width: parent.width
                tv: true
                suggestions: fieldState.chips
                onPick: (title) => fieldState._choisir(title)
            }
        }
    }

    Component {
        id: keyboardLayout

        // Not reached on this build (the desktop test holds whenever `tv`
        // does); the box is one focus stop whose OK opens the keyboard.
        FocusScope {
            id: group
            width: root.width
            implicitHeight: keyboardColumn.implicitHeight

            onActiveFocusChanged: {
                if (!activeFocus)
                    fieldState.groupFocusLost()
            }

            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Escape || event.key === Qt.Key_Back) && fieldState.backRequest())
                    event.accepted = true
            }

            Column {
                id: keyboardColumn
                width: parent.width
                spacing: 12

                TvFocusable {
                    objectName: "frame"
                    width: parent.width
                    focusNode: fieldState.frameNode
                    activeFocusOnTab: !fieldState.editing
                    borderRadius: 14
                    onSelect: fieldState.frameOk()

                    Rectangle {
                        radius: 14
                        color: AppTheme.darkCard
                        border.width: fieldState.focused || fieldState.editing ? 2 : 1
                        border.color: fieldState.editing ? AppTheme.accent
                            : fieldState.focused ? AppTheme.gold : Qt.alpha(AppTheme.bodyText, 0.12)
                        implicitHeight: keyboardField.implicitHeight

                        SearchTextField {
                            id: keyboardField
                            objectName: "field"
                            anchors.fill: parent
                            enabled: fieldState.editing
                            searchFieldState: fieldState
                            hint: root.hint
                            loadingHint: root.loadingHint
                            tvKeys: true
                        }
                    }
                }

                Loader {
                    width: parent.width
                    active: fieldState.keyboardOpen
                    visible: active
                    sourceComponent: ClavierTv {
                        objectName: "keyboard"
                        firstKeyFocus: fieldState.keyboardNode
                        onKey: (character) => fieldState._taper(character)
                        onBackspace: fieldState._effacer()
                        onClearAll: fieldState._toutEffacer()
                        onSystemKeyboard: fieldState._clavierSysteme()
                        onValidate: fieldState._fermerClavier(true)
                    }
                }

                SuggestionsRecherche {
                    width: parent.width
                    tv: true
                    suggestions: fieldState.chips
                    onPick: (title) => fieldState._choisir(title)
                }
            }
        }
    }
}

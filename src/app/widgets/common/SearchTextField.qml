import QtQuick
import QtQuick.Controls
import Zuvex

// The text field of a catalogue search field, shared by its layouts: a
// search icon, the text, then a spinner while the catalogue loads or a clear
// button. Read-only and grey until the list is ready; a tap then loads it.
TextField {
    id: field

    required property CatalogSearchFieldState searchFieldState
    property string hint
    property string loadingHint
    // TV style: the field's own key rules (leaving it with the arrows).
    property bool tvKeys: false

    text: searchFieldState.text
    readOnly: !searchFieldState.ready
    color: searchFieldState.ready ? AppTheme.bodyText : AppTheme.muted
    placeholderText: searchFieldState.loading ? loadingHint : hint
    horizontalAlignment: TextInput.AlignLeft
    placeholderTextColor: AppTheme.muted
    selectionColor: AppTheme.accent
    selectedTextColor: AppTheme.bodyText
    font.pixelSize: 16
    leftPadding: 44
    rightPadding: 44
    topPadding: 12
    bottomPadding: 12
    background: null

    onTextEdited: searchFieldState._emit(text)

    Binding {
        target: field.searchFieldState.fieldNode
        property: "item"
        value: field
    }

    Keys.onPressed: (event) => {
        if (field.tvKeys && !event.isAutoRepeat
                && field.searchFieldState._toucheEnSaisie(event.key, field.cursorPosition, field.selectionStart, field.selectionEnd))
            event.accepted = true
    }

    // The only tap action of a read-only field: load what it searches.
    TapHandler {
        enabled: !field.searchFieldState.ready
        onTapped: field.searchFieldState.startLoad()
    }

    PathIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "search"
        color: AppTheme.outline
    }

    LoadingIndicator {
        objectName: "spinner"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        lineWidth: 2
        color: AppTheme.accent
        visible: field.searchFieldState.loading
    }

    Item {
        objectName: "clear"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        visible: field.searchFieldState.clearShown

        PathIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: "close"
            color: AppTheme.outline
        }

        TapHandler {
            onTapped: field.searchFieldState.clear()
        }
    }
}

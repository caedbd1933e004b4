import QtQuick
import QtQuick.Controls.Basic
import Zuvex

// The compact language drop-down of the login screens. Its labels do not
// depend on the interface language. A choice goes to the holder without
// waiting; the screen shows the new language once the root rebuilds it.
ComboBox {
    id: selector

    // The locale holder (LocaleProvider): `code` and `choose(code)`.
    required property QtObject localeProvider

    textRole: "label"
    valueRole: "value"
    model: ListModel {
        ListElement { value: "fr"; label: "Fr" }
        ListElement { value: "en"; label: "En" }
        ListElement { value: "ar"; label: "\u0639" }
        ListElement { value: "de"; label: "De" }
        ListElement { value: "es"; label: "Es" }
        ListElement { value: "it"; label: "It" }
    }
    // Reads `count` so that the binding runs again once the entries exist.
    currentIndex: count > 0 ? indexOfValue(localeProvider.code) : -1
    implicitWidth: 84
    implicitHeight: 36
    font.pixelSize: 14

    onActivated: index => {
        const code = valueAt(index)
        if (code)
            localeProvider.choose(code)
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: AppTheme.outline
    }
}

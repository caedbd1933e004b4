import QtQuick
import QtQuick.Controls.Basic

// The compact language drop-down of the login screens. Its labels do not
// depend on the interface language. A choice goes to the holder without
// waiting; the screen shows the new language once the root rebuilds it.
ComboBox {
    id: selector

    // The locale holder (LocaleProvider): `code` and `choisir(code)`.
    required property QtObject localeProvider

    textRole: "label"
    valueRole: "value"
    model: [
        { value: "fr", label: "Fr" },
        { value: "en", label: "En" },
        { value: "ar", label: "\u0639" },
        { value: "de", label: "De" },
        { value: "es", label: "Es" },
        { value: "it", label: "It" }
    ]
    currentIndex: indexOfValue(localeProvider.code)
    implicitWidth: 84
    implicitHeight: 36
    font.pixelSize: 14

    onActivated: index => {
        const code = valueAt(index)
        if (code)
            localeProvider.choisir(code)
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: "#9CA3AF"
    }
}

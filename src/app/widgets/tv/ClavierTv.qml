pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// An on-screen keyboard for a remote control: three rows of thirteen
// characters (letters typed in lower case) and a row of space, backspace,
// clear all, the system's own text input and validate.
FocusTraversalGroup {
    id: root

    // Given to the first key ("A").
    property FocusNode firstKeyFocus

    signal key(string character)
    signal backspace()
    signal clearAll()
    signal systemKeyboard()
    signal validate()

    readonly property var rows: ["abcdefghijklm", "nopqrstuvwxyz", "1234567890&'-"]
    readonly property real gap: 6
    readonly property real share: (width - 12 * gap) / 13

    implicitWidth: 13 * 44 + 12 * gap
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: root.gap

        Repeater {
            model: root.rows

            Row {
                id: keyRow
                required property string modelData
                required property int index
                spacing: root.gap

                Repeater {
                    model: keyRow.modelData.split("")

                    Touche {
                        required property string modelData
                        required property int index
                        objectName: "key_" + modelData
                        label: modelData.toUpperCase()
                        shares: 1
                        focusNode: keyRow.index === 0 && index === 0 ? root.firstKeyFocus : null
                        onSelect: root.key(modelData)
                    }
                }
            }
        }

        Row {
            spacing: root.gap

            Touche {
                objectName: "key_space"
                iconName: "space_bar"
                shares: 5
                onSelect: root.key(" ")
            }
            Touche {
                objectName: "key_backspace"
                iconName: "backspace"
                shares: 2
                onSelect: root.backspace()
            }
            Touche {
                objectName: "key_clear"
                iconName: "clear_all"
                shares: 2
                onSelect: root.clearAll()
            }
            Touche {
                objectName: "key_system"
                iconName: "mic"
                shares: 2
                onSelect: root.systemKeyboard()
            }
            Touche {
                objectName: "key_validate"
                iconName: "check"
                shares: 2
                background: AppTheme.accent
                onSelect: root.validate()
            }
        }
    }

    component Touche: TvFocusable {
        id: keyCap
        property string label
        property string iconName
        property int shares: 1
        property color background: AppTheme.darkCard

        width: root.share * shares + root.gap * (shares - 1)
        height: 44
        focusScale: 1.08
        borderRadius: 8

        Rectangle {
            radius: 8
            color: keyCap.background

            Text {
                anchors.centerIn: parent
                visible: keyCap.label !== ""
                text: keyCap.label
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            PathIcon {
                anchors.centerIn: parent
                visible: keyCap.iconName !== ""
                width: 20
                height: 20
                name: keyCap.iconName
            }
        }
    }
}

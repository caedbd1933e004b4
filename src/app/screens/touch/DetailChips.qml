pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The fact chips of a touch detail sheet, wrapped, 8 px apart both ways.
Flow {
    id: root

    // [{label, icon, first, second}]
    property var chips: []

    objectName: "chips"
    spacing: 8
    Repeater {
        model: root.chips
        PastilleFiche {
            required property var modelData
            label: modelData.label
            icon: modelData.icon
            first: modelData.first
            second: modelData.second
            size: 13
        }
    }
}

import QtQuick
import Zuvex

// A page on the application background with the uniform veil.
FocusScope {
    id: root

    default property Item child

    onChildChanged: {
        if (child)
            background.child = child
    }

    AppBackground {
        id: background
        anchors.fill: parent
        style: AppVeilStyle.Uniform
        intensity: 1.0
    }
}

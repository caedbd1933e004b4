import QtQuick
import Zuvex

// The splash: one picture covering the window on the dark background, the
// upright one when the window is taller than wide. A new picture replaces
// the old one only once it is decoded.
Rectangle {
    id: root

    readonly property url wanted: Qt.resolvedUrl("../" + Startup.splashImage(width, height))
    property url shown

    color: AppTheme.background

    Image {
        objectName: "image"
        anchors.fill: parent
        source: root.shown
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: false
    }

    Image {
        id: upcoming
        visible: false
        source: root.wanted
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Ready)
                root.shown = source
        }
    }
}

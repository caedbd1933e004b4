import QtQuick
import Zuvex

// The splash: one picture covering the window on the dark background, the
// upright one when the window is taller than wide. A new picture replaces
// the old one only once it is decoded.
Rectangle {
    id: root

    readonly property url voulue: Qt.resolvedUrl("../" + Demarrage.imageLancement(width, height))
    property url montree

    color: AppTheme.fond

    Image {
        objectName: "image"
        anchors.fill: parent
        source: root.montree
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: false
    }

    Image {
        id: prochaine
        visible: false
        source: root.voulue
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Ready)
                root.montree = source
        }
    }
}

import QtQuick

// The splash as the interface root draws it, from Qt Quick's own types
// alone: on screen from the first frame while the root's views load, then
// covered by the root. It asks for its picture exactly as the root's splash
// does, so that one finds the picture already decoded.
Rectangle {
    id: root

    required property url wanted
    property url shown

    Image {
        anchors.fill: parent
        source: root.shown
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: false
    }

    Image {
        visible: false
        source: root.wanted
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Ready)
                root.shown = source
        }
    }
}

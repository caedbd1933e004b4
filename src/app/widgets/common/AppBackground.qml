import QtQuick
import Zuvex

// The application's background picture under a black veil, with the
// content on top. Without the picture a plain dark blue shows.
Item {
    id: root

    default property Item child
    property int style: AppVeilStyle.Gradient
    property real intensity: 1.0

    readonly property list<real> opacities: AppVeilStyle.opacities(style, intensity)

    onChildChanged: {
        if (child) {
            child.parent = content
            child.anchors.fill = content
        }
    }

    // Under the picture it would only cost a software rasteriser a pass
    // over the whole window on every frame.
    Rectangle {
        objectName: "fallback"
        anchors.fill: parent
        color: AppTheme.background
        visible: !picture.visible
    }

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        source: Qt.resolvedUrl("../../assets/images/background-iptv.png")
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }

    Rectangle {
        id: veil
        objectName: "veil"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.withOpacity(AppTheme.shade, root.opacities[0]) }
            GradientStop { position: 0.5; color: AppTheme.withOpacity(AppTheme.shade, root.opacities[1]) }
            GradientStop { position: 1.0; color: AppTheme.withOpacity(AppTheme.shade, root.opacities[2]) }
        }
    }

    Item {
        id: content
        anchors.fill: parent
    }
}

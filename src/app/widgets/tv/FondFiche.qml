import QtQuick
import Zuvex

// The backdrop of a detail sheet: the picture, darkened towards the left
// and the bottom so the text over it stays legible.
Item {
    id: root

    property string imageUrl

    Image {
        objectName: "backdrop"
        anchors.fill: parent
        source: root.imageUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.sheetVeilLeft }
            GradientStop { position: 0.5; color: AppTheme.sheetVeilMiddle }
            GradientStop { position: 1; color: AppTheme.sheetVeilRight }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.45; color: "transparent" }
            GradientStop { position: 1; color: AppTheme.sheetVeilBottom }
        }
    }
}

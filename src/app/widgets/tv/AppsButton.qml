import QtQuick
import QtQuick.Controls
import Zuvex

// The sidebar's picture button that opens the apps page. Mouse only: it
// never takes the remote-control focus.
Item {
    id: root
    objectName: "apps-button"

    // The application showing the button ("iptv").
    property string currentAppId: "iptv"
    // The interface language is not French.
    property bool english: false
    property bool hovered: zone.containsMouse

    readonly property AppsPageTexts texts: AppsPageTexts {
        english: root.english
    }

    // Opens the apps page as a modal dialog over the window of `context`;
    // the page goes away once closed.
    function showAppsPage(context, english) {
        const page = pageComponent.createObject(context.Overlay.overlay, {
            currentId: "iptv",
            english: english
        })
        page.closed.connect(page.destroy)
        page.open()
        return page
    }

    activeFocusOnTab: false
    implicitWidth: 200
    implicitHeight: image.status === Image.Ready && image.implicitWidth > 0
                    ? width * image.implicitHeight / image.implicitWidth : 64

    Component {
        id: pageComponent
        AppsPage {}
    }

    Item {
        id: body
        anchors.fill: parent
        scale: root.hovered ? 1.03 : 1
        Behavior on scale { NumberAnimation { duration: 140 } }

        Rectangle {
            id: glow
            anchors.fill: parent
            anchors.topMargin: root.hovered ? 8 : 6
            anchors.bottomMargin: root.hovered ? -10 : -6
            anchors.leftMargin: root.hovered ? -2 : 2
            anchors.rightMargin: root.hovered ? -2 : 2
            radius: 16
            color: AppTheme.withOpacity(AppTheme.appsRed, root.hovered ? 0.55 : 0.3)
        }

        RoundedClip {
            anchors.fill: parent
            radius: 12
            Image {
                id: image
                anchors.fill: parent
                source: Qt.resolvedUrl("../../" + root.texts.buttonPicture)
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    ToolTip.visible: root.hovered
    ToolTip.text: root.texts.tooltip

    MouseArea {
        id: zone
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.showAppsPage(root, root.english)
    }
}

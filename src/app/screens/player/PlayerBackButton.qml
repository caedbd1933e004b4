import QtQuick
import QtQuick.Controls
import Zuvex

// The touch layout's round back button: white arrow at rest, gold arrow and
// rim under the pointer, which a tooltip tells what a click does. Not a
// remote-control stop.
Rectangle {
    id: root

    // `_hover`: the pointer is over the button.
    readonly property bool hover: hoverHandler.hovered

    signal tap()

    implicitWidth: 48
    implicitHeight: 48
    radius: width / 2
    color: AppTheme.withOpacity(AppTheme.bodyText, hover ? 0.24 : 0.12)
    border.width: hover ? 2 : 0
    border.color: AppTheme.gold
    Behavior on color { ColorAnimation { duration: 150 } }
    Behavior on border.width { NumberAnimation { duration: 150 } }

    Accessible.role: Accessible.Button
    Accessible.name: L10n.back

    PlayerIcon {
        objectName: "arrow"
        anchors.centerIn: parent
        name: "arrow_back"
        size: 26
        color: root.hover ? AppTheme.gold : AppTheme.bodyText
        Behavior on color { ColorAnimation { duration: 150 } }
    }

    HoverHandler {
        id: hoverHandler
        cursorShape: Qt.PointingHandCursor
    }

    ToolTip {
        objectName: "toolTip"
        text: L10n.back
        visible: root.hover
        delay: 600
    }

    TapHandler {
        onTapped: root.tap()
    }
}

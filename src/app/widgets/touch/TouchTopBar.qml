import QtQuick
import QtQuick.Layouts
import Zuvex

// The top bar of a touch page: a back button that pops the page, then its
// title, optionally after a small square holding an icon; items declared
// inside it follow the title, as its actions.
RowLayout {
    id: root

    property string title
    // False for a page that is not pushed (a tab of the home shell).
    property bool backVisible: true
    // An icon name for the square before the title, or none.
    property string titleIcon
    property color titleIconColor: AppTheme.accent

    spacing: 8

    Rectangle {
        objectName: "backButton"
        visible: root.backVisible
        Layout.preferredWidth: 44
        Layout.preferredHeight: 44
        radius: 22
        color: backTap.pressed ? AppTheme.shade : "transparent"

        PathIcon {
            id: arrow
            anchors.centerIn: parent
            width: 24
            height: 24
            name: "arrow_back"
            color: AppTheme.bodyText
        }
        TapHandler {
            id: backTap
            onTapped: {
                const nav = root.Navigator.navigator
                if (nav)
                    nav.maybePop()
            }
        }
    }

    Rectangle {
        objectName: "titleIcon"
        visible: root.titleIcon !== ""
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
        radius: 8
        color: Qt.alpha(root.titleIconColor, 0.2)

        PathIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: root.titleIcon
            color: root.titleIconColor
        }
    }

    Text {
        objectName: "topBarTitle"
        Layout.fillWidth: true
        text: root.title
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: 20
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
}

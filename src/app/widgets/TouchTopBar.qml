import QtQuick
import QtQuick.Layouts
import Zuvex

// The top bar of a touch page: a back button that pops the page, then its
// title, optionally after a small badge (an icon of `badgeIcon` in
// `badgeColor` on a tint of it).
RowLayout {
    id: root

    property string title
    property string badgeIcon
    property color badgeColor: AppTheme.accent

    spacing: 8

    Rectangle {
        objectName: "backButton"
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
            color: AppTheme.texte
            transform: Scale {
                origin.x: arrow.width / 2
                xScale: arrow.LayoutMirroring.enabled ? -1 : 1
            }
        }
        TapHandler {
            id: backTap
            onTapped: {
                const nav = root.Navigateur.navigateur
                if (nav)
                    nav.maybePop()
            }
        }
    }

    Rectangle {
        objectName: "titleBadge"
        visible: root.badgeIcon !== ""
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
        radius: 8
        color: AppTheme.withOpacity(root.badgeColor, 0.18)

        PathIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: root.badgeIcon
            color: root.badgeColor
        }
    }

    Text {
        Layout.fillWidth: true
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.texte
        font.pixelSize: 20
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
}

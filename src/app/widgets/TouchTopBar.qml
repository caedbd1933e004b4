import QtQuick
import QtQuick.Layouts
import Zuvex

// The top bar of a touch page: a back button that pops the page, then its
// title.
RowLayout {
    id: root

    property string title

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

import QtQuick
import Zuvex

// The prompt of a search page with a blank query or a list not loaded yet.
Item {
    implicitWidth: label.implicitWidth + 80
    implicitHeight: label.implicitHeight + 80

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 40
        text: L10n.typeToSearchHint
        textFormat: Text.PlainText
        color: AppTheme.muted
        font.pixelSize: 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import Zuvex

// The answer of a search that found nothing.
Item {
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.centerIn: parent
        text: L10n.noResults
        textFormat: Text.PlainText
        color: AppTheme.muted
        font.pixelSize: 16
    }
}

import QtQuick
import Zuvex

// A small centred hint line under TV views.
Text {
    horizontalAlignment: Text.AlignHCenter
    font.italic: true
    font.pixelSize: 12
    color: AppTheme.muted
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
}

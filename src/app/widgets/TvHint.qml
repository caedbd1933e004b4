import QtQuick

// A small centred hint line under TV views.
Text {
    horizontalAlignment: Text.AlignHCenter
    font.italic: true
    font.pixelSize: 12
    color: "#6B7280"
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
}

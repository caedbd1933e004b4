import QtQuick
import Zuvex

// A small centred hint line under TV views. Slanted, but for the Arabic
// and Hebrew scripts, which are not written slanted and which the sloped
// faces of the fonts lack (their letters would show as boxes).
Text {
    horizontalAlignment: Text.AlignHCenter
    font.italic: !/[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff]/.test(text)
    font.pixelSize: 12
    color: AppTheme.muted
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
}

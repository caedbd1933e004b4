#pragma once

#include <QString>
#include <QStringView>

// A programme title or description of the provider's guide, which arrives
// either plain or base64-encoded (of UTF-8 or of Latin-1 text), trimmed and
// decoded.
//
// A plain one-word title can look like base64 ("News", "Football", "ITV1"):
// such a word stays as it is unless the text is base64 for certain (it ends
// with "=" padding) or is not shaped like a word (cases mixed inside, digits
// between letters: "VGVsZSBtYXRpbg") and decodes to text that reads like a
// title. The decoded text is never taken when it holds control characters.
QString decodeGuideField(QStringView field);

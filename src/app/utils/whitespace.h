#pragma once

#include <QString>
#include <QStringView>

// White space as the text rules see it, the one set of the program: every
// character of the Unicode White_Space property (tab to carriage return,
// the space, next line U+0085, the no-break spaces, the space separators,
// the line and paragraph separators) and the byte-order mark. Trimming,
// collapsing and the patterns' "\s" all use it, so they agree.
inline bool isWhitespace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    switch (c) {
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

inline QStringView trimWhitespace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespace(text[begin].unicode()))
        ++begin;
    while (end > begin && isWhitespace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// The same set inside a regular-expression character class, so that a
// pattern's "\s" is written "[" + kWhitespaceClass + "]".
inline const QString kWhitespaceClass
    = QStringLiteral("\\t\\n\\x{0B}\\f\\r \\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
                     "\\x{3000}\\x{FEFF}");

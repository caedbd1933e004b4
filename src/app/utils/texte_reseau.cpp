#include "utils/texte_reseau.h"

#include "utils/whitespace.h"

#include <simdjson.h>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(QString &out, char32_t c)
{
    if (c < 0x10000) {
        out.append(QChar(char16_t(c)));
    } else {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    }
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    return simdjson::validate_utf8(bytes.data(), size_t(bytes.size()));
}

QString decodeUtf8Lenient(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    char32_t codePoint = 0;
    int needed = 0;
    int seen = 0;
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned b = data[i];
        if (needed == 0) {
            if (b <= 0x7F) {
                out.append(QChar(char16_t(b)));
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1;
                codePoint = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                if (b == 0xE0)
                    lower = 0xA0;
                else if (b == 0xED)
                    upper = 0x9F;
                needed = 2;
                codePoint = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                if (b == 0xF0)
                    lower = 0x90;
                else if (b == 0xF4)
                    upper = 0x8F;
                needed = 3;
                codePoint = b & 0x07;
            } else {
                out.append(QChar(kReplacement));
            }
            continue;
        }
        if (b < lower || b > upper) {
            // The sequence ends here; this byte starts over on its own.
            codePoint = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out.append(QChar(kReplacement));
            --i;
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (b & 0x3F);
        if (++seen == needed) {
            appendCodePoint(out, codePoint);
            codePoint = 0;
            needed = seen = 0;
        }
    }
    if (needed != 0)
        out.append(QChar(kReplacement));
    return out;
}

QString decoderTexteReseau(QByteArrayView bytes)
{
    if (isValidUtf8(bytes)) {
        // QString::fromUtf8 drops a leading byte order mark; the text keeps it
        // (trimming removes it where it matters).
        if (bytes.startsWith("\xEF\xBB\xBF"))
            return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
        return QString::fromUtf8(bytes);
    }
    const QString lenient = decodeUtf8Lenient(bytes);
    const qsizetype replacements = lenient.count(QChar(kReplacement));
    qsizetype high = 0;
    for (char c : bytes)
        high += (static_cast<unsigned char>(c) > 127);
    if (high > 0 && high >= 10 * replacements)
        return lenient;
    return QString::fromLatin1(bytes);
}

QByteArray networkTextUtf8(const QByteArray &bytes)
{
    if (isValidUtf8(bytes))
        return bytes;
    return decoderTexteReseau(bytes).toUtf8();
}

bool isTrimSpace(char32_t c)
{
    // Every white-space character lies in the basic plane.
    return c <= 0xFFFF && isWhitespace(char16_t(c));
}

QStringView trimSpaces(QStringView text)
{
    return trimWhitespace(text);
}

std::string_view trimSpacesUtf8(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Decodes the code point starting at i (the text is valid UTF-8).
    const auto decodeAt = [&](size_t i, size_t *length) -> char32_t {
        const unsigned b = byte(i);
        if (b < 0x80) {
            *length = 1;
            return b;
        }
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (i + n > text.size()) {
            *length = 1;
            return 0xFFFD;
        }
        char32_t c = b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k)
            c = (c << 6) | (byte(i + k) & 0x3F);
        *length = n;
        return c;
    };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end) {
        size_t length = 0;
        if (!isTrimSpace(decodeAt(begin, &length)))
            break;
        begin += length;
    }
    while (end > begin) {
        size_t start = end - 1;
        while (start > begin && (byte(start) & 0xC0) == 0x80)
            --start;
        size_t length = 0;
        if (!isTrimSpace(decodeAt(start, &length)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

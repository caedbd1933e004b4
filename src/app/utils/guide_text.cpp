#include "utils/guide_text.h"

#include "utils/texte_reseau.h"

#include <QByteArray>
#include <QChar>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Tokens of up to this many characters decode to at most nine bytes: short
// enough to be a plain word, and short enough for a plain word's decoding to
// pass for text now and then. Longer decodings are judged more leniently.
constexpr qsizetype kShortToken = 12;

bool isAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ^[A-Za-z0-9+/]+={0,2}$
bool isBase64Text(QStringView text)
{
    qsizetype end = text.size();
    int padding = 0;
    while (end > 0 && text[end - 1] == u'=' && padding < 2) {
        --end;
        ++padding;
    }
    if (end == 0)
        return false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (!isAsciiUpper(c) && !isAsciiLower(c) && !isAsciiDigit(c) && c != u'+' && c != u'/')
            return false;
    }
    return true;
}

// Shaped like a word people write: optional digits, then letters in one of
// the usual cases ("news", "NEWS", "News") or capitalised words run together
// ("StarWars", "TiJi"), then optional digits ("ITV1", "24x7", "720p"); or
// digits alone ("2000"). The base64 of a text rarely is: its letters change
// case at random and digits stand between them.
bool isWordShaped(QStringView token)
{
    qsizetype i = 0;
    const qsizetype n = token.size();
    const auto skip = [&](bool (*accept)(QChar)) {
        const qsizetype from = i;
        while (i < n && accept(token[i]))
            ++i;
        return i - from;
    };
    skip(isAsciiDigit);
    const qsizetype upper = skip(isAsciiUpper);
    const qsizetype lower = skip(isAsciiLower);
    const bool capitalised = upper == 1 && lower > 0;
    while (capitalised && i < n && isAsciiUpper(token[i])) {
        ++i;
        if (skip(isAsciiLower) == 0)
            return false;
    }
    skip(isAsciiDigit);
    if (i != n)
        return false;
    return upper <= 1 || lower == 0;
}

// No control characters (C0 but tab and line breaks, DEL, C1): bytes that
// are not text never decode to anything else.
bool isReadable(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

// Reads like a title or a description: letters (at least two), digits,
// spaces, punctuation and everyday symbols, without the signs that only
// decoding noise brings (mathematical and modifier symbols beyond ASCII,
// fractions and superscripts, format and private characters, replacement
// characters). A short text is held to more: no line breaks, at least half
// as many letters as other signs, and no case change inside a word next to
// an accented letter ("ãÁL", the noise of "48FM").
bool readsLikeTitle(QStringView text, bool isShort)
{
    int letters = 0;
    int others = 0;
    char32_t previousLetter = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            if (isShort)
                return false;
            previousLetter = 0;
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Number_Other:
            return false;
        case QChar::Symbol_Math:
        case QChar::Symbol_Modifier:
            if (c > 0x7F)
                return false;
            break;
        default:
            break;
        }
        if (c == 0xFFFD)
            return false;
        if (QChar::isLetter(c)) {
            ++letters;
            if (isShort && previousLetter && QChar::isLower(previousLetter) && QChar::isUpper(c)
                && (previousLetter > 0x7F || c > 0x7F))
                return false;
            previousLetter = c;
            continue;
        }
        previousLetter = 0;
        if (!QChar::isSpace(c) && !QChar::isMark(c))
            ++others;
    }
    if (letters < 2)
        return false;
    return !isShort || letters * 2 >= others;
}

} // namespace

namespace {

struct Base64Field
{
    QString text;
    bool certain = false; // padded, or decodes to more than one word
};

// The text a base64-shaped field decodes to, when it decodes to readable text.
std::optional<Base64Field> decodeBase64Field(QStringView trimmed)
{
    if (trimmed.size() % 4 != 0 || !isBase64Text(trimmed))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    Base64Field field;
    field.text = decoderTexteReseau(decoded.decoded);
    if (!isReadable(field.text))
        return std::nullopt;
    field.certain = trimmed.endsWith(u'=')
        || std::any_of(field.text.cbegin(), field.text.cend(), [](QChar c) { return c.isSpace(); });
    return field;
}

} // namespace

QStringList decodeGuideAnswer(const QStringList &fields)
{
    QStringList plain;
    plain.reserve(fields.size());
    QStringList decoded;
    decoded.reserve(fields.size());
    bool allEncoded = true;
    bool anyCertain = false;
    bool anyText = false;
    for (const QString &field : fields) {
        const QStringView trimmed = trimSpaces(field);
        plain.append(trimmed.toString());
        if (trimmed.isEmpty()) {
            decoded.append(QString());
            continue;
        }
        anyText = true;
        if (!allEncoded)
            continue;
        std::optional<Base64Field> field64 = decodeBase64Field(trimmed);
        if (!field64) {
            allEncoded = false;
            continue;
        }
        anyCertain = anyCertain || field64->certain;
        decoded.append(std::move(field64->text));
    }
    if (!anyText)
        return plain;
    if (allEncoded && anyCertain)
        return decoded;
    // A text that cannot be base64 says the provider writes its guide plain.
    const bool anyPlainForCertain = std::any_of(plain.cbegin(), plain.cend(), [](const QString &text) {
        return !text.isEmpty() && (text.size() % 4 != 0 || !isBase64Text(text));
    });
    if (anyPlainForCertain)
        return plain;
    // Nothing tells: each field is judged on its own.
    QStringList judged;
    judged.reserve(plain.size());
    for (const QString &text : plain)
        judged.append(decodeGuideField(text));
    return judged;
}

QString decodeGuideField(QStringView field)
{
    const QStringView trimmed = trimSpaces(field);
    if (trimmed.isEmpty())
        return QLatin1String("");
    if (trimmed.size() % 4 != 0 || !isBase64Text(trimmed))
        return trimmed.toString();
    // Padding never ends a plain word: such a text is base64 for certain.
    const bool padded = trimmed.endsWith(u'=');
    if (!padded && isWordShaped(trimmed))
        return trimmed.toString();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return trimmed.toString();
    // UTF-8 when the bytes are UTF-8, else Latin-1 (or lenient UTF-8).
    const QString text = decoderTexteReseau(decoded.decoded);
    if (!isReadable(text) || (!padded && !readsLikeTitle(text, trimmed.size() <= kShortToken)))
        return trimmed.toString();
    return text;
}

namespace {

// The direction controls that open an embedding or an override (closed by
// PDF) or an isolate (closed by PDI).
bool opensEmbedding(char16_t c)
{
    return c == 0x202A || c == 0x202B || c == 0x202D || c == 0x202E; // LRE RLE LRO RLO
}

bool opensIsolate(char16_t c)
{
    return c >= 0x2066 && c <= 0x2068; // LRI RLI FSI
}

constexpr char16_t kPopFormatting = 0x202C; // PDF
constexpr char16_t kPopIsolate = 0x2069;    // PDI

// `part` with its direction controls paired as the bidirectional algorithm
// pairs them: a PDI closes the innermost open isolate (and the embeddings
// opened inside it), a PDF the innermost embedding unless an isolate was
// opened after it. A closer with nothing to close is dropped; what is still
// open at the end is closed there.
QString balanceDirectionControls(QStringView part)
{
    QString out;
    out.reserve(part.size() + 4);
    std::vector<char16_t> open;
    const auto closer = [](char16_t opener) { return opensIsolate(opener) ? kPopIsolate : kPopFormatting; };
    for (const QChar ch : part) {
        const char16_t c = ch.unicode();
        if (opensEmbedding(c) || opensIsolate(c)) {
            open.push_back(c);
        } else if (c == kPopIsolate) {
            const auto isolate = std::find_if(open.rbegin(), open.rend(), opensIsolate);
            if (isolate == open.rend())
                continue;
            while (!opensIsolate(open.back())) {
                out += QChar(kPopFormatting);
                open.pop_back();
            }
            open.pop_back();
        } else if (c == kPopFormatting) {
            if (open.empty() || !opensEmbedding(open.back()))
                continue;
            open.pop_back();
        }
        out += ch;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out += QChar(closer(*it));
    return out;
}

} // namespace

QString guideTextForReading(const QString &text, bool rightToLeft)
{
    bool leftToRightSeen = false;
    bool rightToLeftSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            leftToRightSeen = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            rightToLeftSeen = true;
            break;
        default:
            break;
        }
    }
    if (!leftToRightSeen || !rightToLeftSeen)
        return text;
    // The interface's mark sets the paragraph's direction; each part is a
    // first-strong isolate.
    static const QChar leftToRightMark(0x200E), rightToLeftMark(0x200F), firstStrong(0x2068), popIsolate(0x2069);
    static const QRegularExpression separator(QStringLiteral("\\s+[\\x{2014}\\x{2013}\\-|\\x{2022}\\x{00B7}]\\s+"));
    QString out(rightToLeft ? rightToLeftMark : leftToRightMark);
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = separator.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += firstStrong + balanceDirectionControls(QStringView(text).sliced(from, m.capturedStart() - from))
            + popIsolate + m.captured();
        from = m.capturedEnd();
    }
    out += firstStrong + balanceDirectionControls(QStringView(text).sliced(from)) + popIsolate;
    return out;
}

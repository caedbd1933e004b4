#include "utils/texte_reseau.h"

#include "core/nom_chaine.h"
#include "utils/whitespace.h"
#include "utils/search_utils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

QByteArray repeat(const QByteArray &bytes, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += bytes;
    return out;
}

} // namespace

TEST(DecoderTexteReseau, ChoosesStrictLenientOrLatin1)
{
    // Latin-1: every accented letter is a lone high byte, so r = h.
    EXPECT_EQ(decoderTexteReseau("caf\xE9 cr\xE8me br\xFBl\xE9"), QStringLiteral("café crème brûlé"));

    // Twenty two-byte letters and one stray byte: h = 41, r = 1.
    const QByteArray damaged = repeat("\xC3\xA9", 10) + "\xFF" + repeat("\xC3\xA8", 10);
    const QString lenient = decoderTexteReseau(damaged);
    EXPECT_EQ(lenient, QString(10, QChar(0xE9)) + QChar(0xFFFD) + QString(10, QChar(0xE8)));

    // Too many replacements for the high bytes: Latin-1 wins.
    EXPECT_EQ(decoderTexteReseau("\xC3\xA9\xFF\xFE"), QString::fromLatin1("\xC3\xA9\xFF\xFE"));

    EXPECT_EQ(decoderTexteReseau("plain ascii"), QStringLiteral("plain ascii"));
    EXPECT_EQ(decoderTexteReseau("\xE2\x82\xAC \xF0\x9F\x8E\xAC"), QStringLiteral("€ 🎬"));
    // Strict decoding keeps a byte order mark as a character.
    EXPECT_EQ(decoderTexteReseau("\xEF\xBB\xBF{}"), QStringLiteral("\uFEFF{}"));
    EXPECT_EQ(decoderTexteReseau(""), QString());
}

TEST(DecoderTexteReseau, LenientDecodingReplacesEachMaximalSubpart)
{
    const QChar r(0xFFFD);
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a\xF0\x9F\x98", QStringLiteral("a") + r},          // truncated four-byte letter
        {"\xE0\x80\x80", QString(3, r)},                     // overlong form
        {"\xED\xA0\x80", QString(3, r)},                     // encoded surrogate
        {"\xC3(", QString(r) + QStringLiteral("(")},         // lead byte without continuation
        {"\x80\xBF", QString(2, r)},                         // lone continuation bytes
        {"\xF4\x90\x80\x80", QString(4, r)},                 // past U+10FFFF
        {"\xF0\x9F\x8E\xAC\xFF", QStringLiteral("🎬") + r}, // valid letter, then a stray byte
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(isValidUtf8(c.bytes)) << c.bytes.toHex().constData();
        EXPECT_EQ(decodeUtf8Lenient(c.bytes), c.text) << c.bytes.toHex().constData();
    }
}

TEST(DecoderTexteReseau, Utf8FormKeepsValidBytesAndReencodesTheRest)
{
    const QByteArray valid = "{\"name\":\"\xC3\xA9t\xC3\xA9\"}";
    EXPECT_EQ(networkTextUtf8(valid), valid);
    EXPECT_TRUE(networkTextUtf8(valid).isSharedWith(valid));
    EXPECT_EQ(networkTextUtf8("{\"name\":\"\xE9t\xE9\"}"), valid);
}

TEST(DecoderTexteReseau, TrimsUnicodeSpacesAndTheByteOrderMark)
{
    EXPECT_EQ(trimSpaces(u"\u00A0\u3000 \t titre \n\uFEFF\u2003"), u"titre");
    EXPECT_EQ(trimSpaces(u" \u0085 "), u"");
    EXPECT_EQ(trimSpaces(u"a b"), u"a b");

    EXPECT_EQ(trimSpacesUtf8("\xEF\xBB\xBF [1] \xC2\xA0\xE3\x80\x80"), "[1]");
    EXPECT_EQ(trimSpacesUtf8("\xC2\x85\r\n"), "");
    EXPECT_EQ(trimSpacesUtf8("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

// Trimming here, trimming and collapsing in the catalogue helpers and the
// patterns' white-space class are one set; U+0085 (next line, what a
// Latin-1 reading makes of byte 0x85) belongs to it everywhere.
TEST(DecoderTexteReseau, OneWhiteSpaceSetForTrimmingCollapsingAndPatterns)
{
    const QRegularExpression pattern(QStringLiteral("^[") + kWhitespaceClass + QStringLiteral("]$"));
    ASSERT_TRUE(pattern.isValid());
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const bool space = isWhitespace(char16_t(c));
        ASSERT_EQ(isTrimSpace(c), space) << std::hex << quint32(c);
        ASSERT_EQ(pattern.match(QString(QChar(char16_t(c)))).hasMatch(), space) << std::hex << quint32(c);
    }
    EXPECT_TRUE(isWhitespace(0x0085));
    EXPECT_FALSE(isTrimSpace(0x10000));

    EXPECT_EQ(trimWhitespace(u"\u0085Titre\u0085"), u"Titre");
    EXPECT_EQ(titreSuggestion(u"Un\u0085film\u0085 (2019)"), QStringLiteral("Un film"));
    EXPECT_EQ(nomChaine(QStringLiteral("|FR|\u0085TF1")), QStringLiteral("TF1"));
}


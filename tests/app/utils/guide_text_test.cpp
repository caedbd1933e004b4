#include "utils/guide_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

QString base64Text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(GuideText, Base64TitlesOfUtf8AndLatin1AreDecoded)
{
    const struct
    {
        QString field;
        QString text;
    } cases[] = {
        // Latin-1, padded: for certain base64Text.
        {"VOls6SBtYXRpbg==", "Télé matin"},
        {base64Text(QStringLiteral("Journal de 13h à 14h").toLatin1()), "Journal de 13h à 14h"},
        // Latin-1 without padding, short and long.
        {base64Text(QStringLiteral("Cinéma").toLatin1()), "Cinéma"},
        {"yXTp", "Été"},
        {base64Text(QStringLiteral("Des chiffres et des lettres : l'émission culte.\nRediffusion à 23h.").toLatin1()),
         "Des chiffres et des lettres : l'émission culte.\nRediffusion à 23h."},
        // UTF-8.
        {base64Text(QStringLiteral("Journal télévisé").toUtf8()), "Journal télévisé"},
        {"  " + base64Text(QStringLiteral("Météo").toUtf8()) + "\n", "Météo"},
        {base64Text(QStringLiteral("الأخبار").toUtf8()), "الأخبار"},
        {base64Text("Le Journal"), "Le Journal"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeGuideField(c.field), c.text) << c.field.toStdString();
}

TEST(GuideText, PlainWordsThatLookLikeBase64StayAsTheyAre)
{
    // Each of these is valid base64Text of three or six bytes ("Kids" of "*'l",
    // "City" of a line feed, "+" and "r").
    for (const char *word : {"News", "Film", "Kids", "City", "Info", "Docs", "Live", "Jeux", "Kino", "Cult", "Into",
                             "Football", "Magazine", "ITV1", "2000", "720p", "StarWars", "StarTrek", "MiniMini", "TiJi"})
        EXPECT_EQ(decodeGuideField(QString::fromLatin1(word)), QString::fromLatin1(word)) << word;

    const struct
    {
        QString field;
        QString text;
    } cases[] = {
        {"abcdefg", "abcdefg"},
        {" Le 20h ", "Le 20h"},
        {"   ", ""},
        {"====", "===="},
        // Base64 of bytes that are not text.
        {"//4AAQID", "//4AAQID"},
        {"AAE=", "AAE="},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeGuideField(c.field), c.text) << c.field.toStdString();
}

// A provider encodes every text of its guide or none: the answer as a whole
// tells which, where one field alone cannot ("MTIz" is "123", "TiJi" a
// channel for children).
TEST(GuideText, AnAnswerIsDecodedOrKeptWhole)
{
    const auto b64 = [](const char *utf8) { return base64Text(QByteArray(utf8)); };
    const struct
    {
        const char *name;
        QStringList fields; // title, description, title, description...
        QStringList texts;
    } cases[] = {
        {"plain titles, camel case and numbers among them",
         {"StarWars", "Episode IV", "TiJi", "", "MiniMini", "", "StarTrek", "", "2000", "", "ITV1", "", "News", ""},
         {"StarWars", "Episode IV", "TiJi", "", "MiniMini", "", "StarTrek", "", "2000", "", "ITV1", "", "News", ""}},
        {"plain, one title padded by chance", {"AAE=", "", "Le 20h", " Météo "}, {"AAE=", "", "Le 20h", "Météo"}},
        {"encoded, short decodings included",
         {"MTIz", b64("Le jeu des chiffres"), "MjRo", "", "Pz8/PyA/Pz8/Pz8/", "", b64("Météo"), b64("Le temps qu'il fera")},
         {"123", "Le jeu des chiffres", "24h", "", "???? ???????", "", "Météo", "Le temps qu'il fera"}},
        {"encoded Arabic and Cyrillic",
         {b64("الأخبار المسائية"), "", b64("Новости дня"), ""},
         {"الأخبار المسائية", "", "Новости дня", ""}},
        {"encoded camel case", {b64("StarWars: Rebels"), "", b64("TiJi"), ""}, {"StarWars: Rebels", "", "TiJi", ""}},
        {"nothing but empty texts", {"", "  "}, {"", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeGuideAnswer(c.fields), c.texts) << c.name;
}

TEST(GuideText, AMixedTextReadsInTheInterfacesDirectionPartByPart)
{
    const QString lrm(QChar(0x200E)), rlm(QChar(0x200F)), fsi(QChar(0x2068)), pdi(QChar(0x2069));
    const QString arabic = QStringLiteral("نشرة الأخبار");
    const struct
    {
        QString text;
        bool rightToLeft;
        QString shown;
    } cases[] = {
        // One direction only: as it is, in either interface.
        {"Le Journal, en direct.", false, "Le Journal, en direct."},
        {"Le Journal, en direct.", true, "Le Journal, en direct."},
        {arabic, false, arabic},
        {"20:00 - 21:00", true, "20:00 - 21:00"},
        {"", false, ""},
        // Both: the interface's direction, each part isolated.
        {arabic + " — programme n°309 de la chaîne 1.", false,
         lrm + fsi + arabic + pdi + " — " + fsi + "programme n°309 de la chaîne 1." + pdi},
        {arabic + " — programme n°309.", true, rlm + fsi + arabic + pdi + " — " + fsi + "programme n°309." + pdi},
        {"Météo | " + arabic + " - BBC", false,
         lrm + fsi + "Météo" + pdi + " | " + fsi + arabic + pdi + " - " + fsi + "BBC" + pdi},
        // A hyphen inside a word splits nothing.
        {"Jean-Luc " + arabic, false, lrm + fsi + "Jean-Luc " + arabic + pdi},
    };
    for (const auto &c : cases)
        EXPECT_EQ(guideTextForReading(c.text, c.rightToLeft), c.shown) << c.text.toStdString();
}

// Provider text may carry direction controls of its own. In a mixed text
// they are balanced within their part before it is isolated: an isolate or
// embedding the text leaves open is closed at the part's end, a closer
// with nothing to close is dropped, so the part's own isolate ends where
// it should and the next part reads in the interface's direction.
// The text with its direction controls named, for a readable failure.
std::string withControlsNamed(const QString &text)
{
    static const std::map<char16_t, const char *> names{
        {0x200E, "<LRM>"}, {0x200F, "<RLM>"}, {0x202A, "<LRE>"}, {0x202B, "<RLE>"}, {0x202C, "<PDF>"},
        {0x202D, "<LRO>"}, {0x202E, "<RLO>"}, {0x2066, "<LRI>"}, {0x2067, "<RLI>"}, {0x2068, "<FSI>"},
        {0x2069, "<PDI>"}};
    QString out;
    for (const QChar c : text) {
        const auto name = names.find(c.unicode());
        out += name == names.end() ? QString(c) : QString::fromLatin1(name->second);
    }
    return out.toStdString();
}

TEST(GuideText, DirectionControlsOfTheProviderStayInsideTheirPart)
{
    const QString lrm(QChar(0x200E)), fsi(QChar(0x2068)), pdi(QChar(0x2069)), rli(QChar(0x2067)),
        lri(QChar(0x2066)), rle(QChar(0x202B)), pdf(QChar(0x202C));
    const QString arabic = QStringLiteral("نشرة الأخبار");
    const struct
    {
        const char *name;
        QString text;
        QString shown;
    } cases[] = {
        {"an isolate left open", arabic + " — " + rli + "programme",
         lrm + fsi + arabic + pdi + " — " + fsi + rli + "programme" + pdi + pdi},
        {"a closer with nothing to close", "Météo" + pdi + " | " + arabic + pdf,
         lrm + fsi + "Météo" + pdi + " | " + fsi + arabic + pdi},
        {"an embedding left open, then a stray isolate closer", rle + "BBC " + pdi + arabic,
         lrm + fsi + rle + "BBC " + arabic + pdf + pdi},
        {"an isolate opened in one part and closed in the next", "Météo " + lri + "x - " + arabic + pdi,
         lrm + fsi + "Météo " + lri + "x" + pdi + pdi + " - " + fsi + arabic + pdi},
        {"balanced controls stay as they are", "Météo " + lri + "x" + pdi + " " + rle + arabic + pdf,
         lrm + fsi + "Météo " + lri + "x" + pdi + " " + rle + arabic + pdf + pdi},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withControlsNamed(guideTextForReading(c.text, false)), withControlsNamed(c.shown)) << c.name;
}

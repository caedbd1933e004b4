#include "services/playlist_remap.h"

#include "utils/whitespace.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A pattern whose "%1" stands for one white-space character.
QRegularExpression withSpaces(const QString &pattern)
{
    return QRegularExpression(pattern.arg(QStringLiteral("[") + kWhitespaceClass + QStringLiteral("]")));
}

const QRegularExpression &leadingBracketTag()
{
    static const QRegularExpression re = withSpaces(QStringLiteral("^%1*[|\\[]%1*[a-z]{2,4}%1*[|\\]]%1*"));
    return re;
}

const QRegularExpression &leadingColonTag()
{
    static const QRegularExpression re = withSpaces(QStringLiteral("^%1*[a-z]{2,4}%1*[:|]%1*"));
    return re;
}

const QRegularExpression &leadingDashTag()
{
    static const QRegularExpression re = withSpaces(QStringLiteral("^%1*[a-z]{2,3}%1+-%1+"));
    return re;
}

const QRegularExpression &bracketedPart()
{
    static const QRegularExpression re(QStringLiteral("[\\(\\[\\{][^\\)\\]\\}]*[\\)\\]\\}]"));
    return re;
}

const QRegularExpression &year()
{
    static const QRegularExpression re(QStringLiteral("\\b(19|20)\\d{2}\\b"));
    return re;
}

const QSet<QString> &noiseWords()
{
    static const QSet<QString> words{
        QStringLiteral("sd"),     QStringLiteral("hd"),     QStringLiteral("fhd"),    QStringLiteral("uhd"),
        QStringLiteral("qhd"),    QStringLiteral("4k"),     QStringLiteral("8k"),     QStringLiteral("hdr"),
        QStringLiteral("hdr10"),  QStringLiteral("dolby"),  QStringLiteral("hevc"),   QStringLiteral("h264"),
        QStringLiteral("h265"),   QStringLiteral("x264"),   QStringLiteral("x265"),   QStringLiteral("raw"),
        QStringLiteral("vip"),    QStringLiteral("backup"), QStringLiteral("ppv"),    QStringLiteral("multi"),
        QStringLiteral("vf"),     QStringLiteral("vff"),    QStringLiteral("vfq"),    QStringLiteral("vo"),
        QStringLiteral("vost"),   QStringLiteral("vostfr"), QStringLiteral("fr"),     QStringLiteral("french"),
        QStringLiteral("25fps"),  QStringLiteral("30fps"),  QStringLiteral("50fps"),  QStringLiteral("60fps"),
        QStringLiteral("fps"),    QStringLiteral("live"),   QStringLiteral("tv"),
    };
    return words;
}

// One character to its replacement; characters not listed stay.
void appendFolded(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'à': case u'â': case u'ä': case u'á': case u'ã':
        out += u'a';
        return;
    case u'ç':
        out += u'c';
        return;
    case u'é': case u'è': case u'ê': case u'ë':
        out += u'e';
        return;
    case u'î': case u'ï': case u'í':
        out += u'i';
        return;
    case u'ô': case u'ö': case u'ó': case u'õ':
        out += u'o';
        return;
    case u'ù': case u'û': case u'ü': case u'ú':
        out += u'u';
        return;
    case u'ÿ':
        out += u'y';
        return;
    case u'ñ':
        out += u'n';
        return;
    case u'œ':
        out += QLatin1String("oe");
        return;
    case u'æ':
        out += QLatin1String("ae");
        return;
    default:
        out += c;
    }
}

void removeOnceAtStart(QString &text, const QRegularExpression &re)
{
    const QRegularExpressionMatch match = re.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
}

bool isWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || (c >= 0x0600 && c <= 0x06FF);
}

} // namespace

QString cleNom(const QString &name)
{
    const QString lower = name.toLower();
    QString text;
    text.reserve(lower.size());
    for (const QChar c : lower)
        appendFolded(text, c);

    removeOnceAtStart(text, leadingBracketTag());
    removeOnceAtStart(text, leadingColonTag());
    removeOnceAtStart(text, leadingDashTag());
    text.replace(bracketedPart(), QStringLiteral(" "));
    text.replace(year(), QStringLiteral(" "));

    QString key;
    const QSet<QString> &noise = noiseWords();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && !isWordChar(text.at(i).unicode()))
            ++i;
        const qsizetype start = i;
        while (i < n && isWordChar(text.at(i).unicode()))
            ++i;
        if (i > start) {
            const QString word = text.sliced(start, i - start);
            if (!noise.contains(word))
                key += word;
        }
    }
    return key;
}

Correspondances correspondances(const CatalogueNames &catalogue, const QStringList &storedIds,
                                const QHash<QString, QString> &storedNames)
{
    QSet<QString> inCatalogue;
    inCatalogue.reserve(catalogue.size());
    for (const auto &[id, name] : catalogue)
        inCatalogue.insert(id);

    QSet<QString> used;
    struct Wanted
    {
        QString id;
        QString key;
    };
    QList<Wanted> wanted;
    QSet<QString> wantedKeys;
    for (const QString &id : storedIds) {
        if (inCatalogue.contains(id)) {
            used.insert(id);
            continue;
        }
        const QString key = cleNom(storedNames.value(id));
        if (key.isEmpty())
            continue;
        wanted.append({id, key});
        wantedKeys.insert(key);
    }
    if (wanted.isEmpty())
        return {};

    // Only the keys that a stored id asks for are looked up, so a catalogue
    // that still holds every stored id costs no name cleaning at all, and the
    // walk ends once every wanted key has found its first catalogue entry.
    QHash<QString, QString> firstIdByKey;
    for (const auto &[id, name] : catalogue) {
        if (firstIdByKey.size() == wantedKeys.size())
            break;
        const QString key = cleNom(name);
        if (wantedKeys.contains(key) && !firstIdByKey.contains(key))
            firstIdByKey.insert(key, id);
    }

    Correspondances pairs;
    for (const Wanted &w : wanted) {
        const auto found = firstIdByKey.constFind(w.key);
        if (found == firstIdByKey.cend() || used.contains(*found))
            continue;
        pairs.append({w.id, *found});
        used.insert(*found);
    }
    return pairs;
}

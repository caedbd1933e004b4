/*
 * Builds the suite's application list and the store URLs out of string macros fixed at compile
 * time. suite() fills in each entry's product id from the build's id list, and
 * microsoftStorePage() turns such an id into a web address. Nothing here opens a URL: isOpenable()
 * only answers whether one may be handed on.
 */
#include "models/store_links.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrlQuery>

// The addresses and product ids come from the build's settings (the top
// CMakeLists.txt), defined on this file alone. ZUVEX_SUITE_STORE_IDS reads
// "id=product,id=product,...": an id left out or given no product shows as
// not yet published.

namespace StoreLinks {

namespace {

QString productIdOf(const QString &appId)
{
    const QStringList pairs = QStringLiteral(ZUVEX_SUITE_STORE_IDS).split(QLatin1Char(','));
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // An entry without "=" or with nothing before it is skipped, and the first match wins.
        // Both sides are trimmed: "radio = X1" gives "X1" for "radio".
        if (eq > 0 && pair.left(eq).trimmed() == appId)
            return pair.mid(eq + 1).trimmed();
    }
    return {};
}

ZuvexApp app(const char *id, const char *nameFr, const char *nameEn, const char *descFr, const char *descEn)
{
    const QString key = QString::fromUtf8(id);
    // The values follow ZuvexApp's field order; as all are QString, two swapped ones would still
    // compile.
    return {key,
            QString::fromUtf8(nameFr),
            QString::fromUtf8(nameEn),
            productIdOf(key),
            QString::fromUtf8(descFr),
            QString::fromUtf8(descEn)};
}

} // namespace

const QList<ZuvexApp> &suite()
{
    // Built on the first call and kept until exit, so the returned reference stays good.
    static const QList<ZuvexApp> apps{
        app("radio", "ZUVEX Radio", "ZUVEX Radio", "Les radios du monde entier, en direct.",
            "Radio stations from all over the world, live."),
        app("music", "ZUVEX Musique", "ZUVEX Music", "Votre musique, classée et prête à jouer.",
            "Your music, sorted and ready to play."),
        app("photos", "ZUVEX Photos", "ZUVEX Photos", "Parcourez et présentez vos photos sur grand écran.",
            "Browse and show your photos on the big screen."),
        app("pdf", "ZUVEX PDF", "ZUVEX PDF", "Lisez et annotez vos documents PDF.", "Read and annotate your PDF documents."),
        app("notes", "ZUVEX Notes", "ZUVEX Notes", "Des notes rapides, toujours à portée de main.",
            "Quick notes, always at hand."),
        app("weather", "ZUVEX Météo", "ZUVEX Weather", "La météo de votre ville, heure par heure.",
            "Your city's weather, hour by hour."),
        app("scanner", "ZUVEX Scanner", "ZUVEX Scanner", "Numérisez vos documents en un clic.",
            "Scan your documents in one click."),
        app("recorder", "ZUVEX Enregistreur", "ZUVEX Recorder", "Enregistrez votre voix et vos réunions.",
            "Record your voice and your meetings."),
    };
    return apps;
}

QUrl microsoftStorePage(const QString &productId)
{
    // The id is joined to the address unescaped, so "a/b" is turned away here; an empty id fails
    // on the "+" and also gives an invalid URL.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!valid.match(productId).hasMatch())
        return {};
    return QUrl(QStringLiteral(ZUVEX_MICROSOFT_STORE_URL) + productId);
}

QUrl appStore()
{
    return QUrl(QStringLiteral(ZUVEX_APP_STORE_URL));
}

QUrl playStore()
{
    return QUrl(QStringLiteral(ZUVEX_PLAY_STORE_URL));
}

QUrl downloadPage()
{
    return QUrl(QStringLiteral(ZUVEX_DOWNLOAD_URL));
}

namespace {

QUrl withReviews(const QString &address)
{
    QUrl url(address);
    // Starting from the address's own query keeps its items: "?id=x" becomes
    // "?id=x&showAllReviews=true".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("showAllReviews"), QStringLiteral("true"));
    url.setQuery(query);
    return url;
}

} // namespace

QUrl playStoreReviewsApp()
{
    return withReviews(QStringLiteral(ZUVEX_PLAY_STORE_APP_URL));
}

QUrl playStoreReviewsPage()
{
    return withReviews(QStringLiteral(ZUVEX_PLAY_STORE_URL));
}

QString makerHost()
{
    return QStringLiteral(ZUVEX_MAKER_HOST);
}

bool isOpenable(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool englishFor(const QString &localeCode)
{
    // A regional code counts by its language: "fr_CA" gives false. An unknown code becomes the C
    // locale and gives true.
    return QLocale(localeCode).language() != QLocale::French;
}

} // namespace StoreLinks

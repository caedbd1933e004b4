#include "utils/m3u_xtream.h"

#include <QUrl>

namespace {

QString decodeComponent(QString inputText)
{
    inputText.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(inputText.toUtf8());
}

} // namespace

std::optional<XtreamLink> parseXtreamFromM3u(const QString &link)
{
    const QUrl url(link);
    if (!url.isValid() || !url.path().contains(QStringLiteral("/get.php")))
        return std::nullopt;

    std::optional<QString> username;
    std::optional<QString> password;
    const QString queryText = url.query(QUrl::FullyEncoded);
    for (QStringView couple : QStringView(queryText).tokenize(u'&')) {
        const qsizetype equals = couple.indexOf(u'=');
        const QString cle = decodeComponent(couple.first(equals < 0 ? couple.size() : equals).toString());
        const QString value = equals < 0 ? QString() : decodeComponent(couple.sliced(equals + 1).toString());
        if (cle == u"username")
            username = value;
        else if (cle == u"password")
            password = value;
    }

    const QString scheme = url.scheme(); // QUrl gives it in lower case, as the host
    const int defaultPort = scheme == u"https" ? 443 : 80;
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty() || !username || username->isEmpty()
        || !password || password->isEmpty())
        return std::nullopt;

    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    if (url.port() >= 0 && url.port() != defaultPort)
        base.setPort(url.port());
    return XtreamLink{base.toString(), *username, *password};
}

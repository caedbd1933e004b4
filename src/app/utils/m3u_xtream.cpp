#include "utils/m3u_xtream.h"

#include <QUrl>

namespace {

QString decoderComposant(QString texte)
{
    texte.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(texte.toUtf8());
}

} // namespace

std::optional<XtreamLien> parseXtreamFromM3u(const QString &link)
{
    const QUrl url(link);
    if (!url.isValid() || !url.path().contains(QStringLiteral("/get.php")))
        return std::nullopt;

    std::optional<QString> username;
    std::optional<QString> password;
    const QString requete = url.query(QUrl::FullyEncoded);
    for (QStringView paire : QStringView(requete).tokenize(u'&')) {
        const qsizetype egal = paire.indexOf(u'=');
        const QString cle = decoderComposant(paire.first(egal < 0 ? paire.size() : egal).toString());
        const QString valeur = egal < 0 ? QString() : decoderComposant(paire.sliced(egal + 1).toString());
        if (cle == u"username")
            username = valeur;
        else if (cle == u"password")
            password = valeur;
    }

    const QString scheme = url.scheme(); // QUrl gives it in lower case, as the host
    const int portParDefaut = scheme == u"https" ? 443 : 80;
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty() || !username || username->isEmpty()
        || !password || password->isEmpty())
        return std::nullopt;

    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    if (url.port() >= 0 && url.port() != portParDefaut)
        base.setPort(url.port());
    return XtreamLien{base.toString(), *username, *password};
}

#include "utils/image_legere.h"

#include <QRegularExpression>

QString imageLegere(const QString &address, const QString &taille)
{
    static const QRegularExpression sizePath(QStringLiteral("image\\.tmdb\\.org/t/p/(?:original|w[0-9]+)/"));
    const QRegularExpressionMatch m = sizePath.match(address);
    if (!m.hasMatch())
        return address;
    return address.first(m.capturedStart()) + QStringLiteral("image.tmdb.org/t/p/") + taille + u'/'
        + address.sliced(m.capturedEnd());
}

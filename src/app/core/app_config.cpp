#include "core/app_config.h"

#include <QByteArray>

QString AppConfig::serviceUrl()
{
    QString url = qEnvironmentVariable("ZUVEX_SERVICE_URL");
    if (url.trimmed().isEmpty())
        url = QStringLiteral(ZUVEX_SERVICE_URL_DEFAULT);
    url = url.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QUrl AppConfig::serviceEndpoint(const QString &file)
{
    return QUrl(serviceUrl() + QStringLiteral("/api/") + file);
}

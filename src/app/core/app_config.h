#pragma once

#include <QString>
#include <QUrl>

// Where the maker's web service lives. The build sets a default; the
// environment variable ZUVEX_SERVICE_URL overrides it so tests and demos can
// point the program at a local service.
class AppConfig
{
public:
    static QString serviceUrl();
    // The address of one endpoint file under "/api/" ("tv-sync.php").
    static QUrl serviceEndpoint(const QString &file);
};

#pragma once

#include "http_test_server.h"

#include <QObject>
#include <QString>

// The maker's service as the views' tests fake it (QML: `FakeService` from
// "ZuvexTest"): fixed answers per path on a loopback port, which `use()`
// makes the program's service address until `restore()`.
class FakeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)

public:
    QString baseUrl() const { return m_server.baseUrl(); }

    Q_INVOKABLE void route(const QString &path, const QString &body, int status = 200, int delayMs = 0);
    Q_INVOKABLE int requestCount(const QString &path) const { return m_server.requestCount(path); }
    Q_INVOKABLE void use() { qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8()); }
    Q_INVOKABLE void restore();
    // The text of a provider's or the service's answer kept as a file under
    // tests/support/fixtures (`name` as "series_two_seasons.json").
    Q_INVOKABLE QString fixture(const QString &name) const;

private:
    test::HttpTestServer m_server;
};

#include "qml/fake_service.h"

#include <QDir>
#include <QFile>

void FakeService::route(const QString &path, const QString &body, int status, int delayMs)
{
    test::HttpResponse response = test::HttpResponse::json(body.toUtf8(), status);
    response.delayMs = delayMs;
    m_server.route(path, response);
}

void FakeService::restore()
{
    m_server.clearRequests();
    qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
}

QString FakeService::fixture(const QString &name) const
{
    QFile file(QDir(QStringLiteral(ZUVEX_FIXTURE_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s cannot be read", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

#include "qml/fake_service.h"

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

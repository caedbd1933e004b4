#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

namespace test {

struct HttpRequest
{
    QByteArray method;
    QString path;        // decoded path, without the query
    QUrlQuery query;
    QByteArray rawTarget; // request target exactly as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;          // wait before answering
    bool closeAbruptly = false; // drop the connection without an answer
    bool hang = false;        // never answer (for time-out tests)
    // Send the status line, the headers (with the whole body's length) and
    // this many bytes of the body, then drop the connection.
    qsizetype cutAfter = -1;
    // Send the status line and the headers at once, then the body one byte
    // every trickleMs milliseconds: an answer that keeps arriving.
    int trickleMs = 0;

    static HttpResponse json(const QByteArray &body, int status = 200)
    {
        HttpResponse r;
        r.status = status;
        r.body = body;
        return r;
    }
    static HttpResponse text(const QByteArray &body, int status = 200)
    {
        HttpResponse r = json(body, status);
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
};

// A loopback HTTP/1.1 server on a free port, for faking the provider, the
// maker's service and streams. Runs on the thread's event loop.
class HttpTestServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit HttpTestServer(QObject *parent = nullptr);
    ~HttpTestServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QUrl url(const QString &pathAndQuery) const;

    // A fixed answer or a handler per path; the handler wins when both exist.
    void route(const QString &path, const HttpResponse &response);
    void route(const QString &path, Handler handler);
    void setFallback(Handler handler);

    QList<HttpRequest> requests() const { return m_requests; }
    QList<HttpRequest> requestsTo(const QString &path) const;
    int requestCount(const QString &path) const { return int(requestsTo(path).size()); }
    void clearRequests() { m_requests.clear(); }

    // Down: the port refuses connections and open ones are cut, as a stopped
    // server does; up again on the same port.
    void setDown(bool down);

signals:
    void requestReceived(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpRequest &request);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    Handler m_fallback;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace test

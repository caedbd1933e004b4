#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <optional>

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

// A body sent the way a live stream is: without a length, paced, from its
// start again when it runs out (unless `loop` is off: then the connection
// closes), and cut after `stopAfter` bytes: silence on an open connection,
// or with `resetAtStop` a reset connection.
struct HttpStream
{
    QByteArray data;
    int bytesPerSecond = 0;      // 0: as fast as the client reads
    qint64 burst = 0;            // bytes sent at once before the pacing starts
    bool loop = true;
    qint64 stopAfter = -1;       // -1: never
    bool resetAtStop = false;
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
    std::optional<HttpStream> stream; // a streamed body in place of `body`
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
    // The most streams that were open at once (a client that closes one
    // stream before it asks for the next never has more than one).
    int mostOpenStreams() const { return m_mostOpenStreams; }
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
    void startStream(QTcpSocket *socket, const HttpResponse &response);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    Handler m_fallback;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_streams;
    int m_mostOpenStreams = 0;
};

} // namespace test

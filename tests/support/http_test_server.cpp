#include "http_test_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <sys/socket.h>

#include <memory>

namespace test {
namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Parses one complete request from the front of `buffer`; false while it is
// still incomplete.
// Whether the peer closed its side, even when this event loop has not yet
// seen it: the end of the stream already waits in the socket.
bool peerClosed(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return true;
    char byte;
    return ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool takeRequest(QByteArray &buffer, HttpRequest &out)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    HttpRequest request;
    request.method = requestLine.value(0);
    request.rawTarget = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);

    const QUrl target = QUrl::fromEncoded("http://127.0.0.1" + request.rawTarget);
    request.path = target.path();
    request.query = QUrlQuery(target);
    out = request;
    return true;
}

} // namespace

HttpTestServer::HttpTestServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
}

void HttpTestServer::setDown(bool down)
{
    if (!down) {
        if (!m_server.isListening())
            m_server.listen(QHostAddress::LocalHost, m_port);
        return;
    }
    m_server.close();
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->abort();
    m_buffers.clear();
}

HttpTestServer::~HttpTestServer() = default;

quint16 HttpTestServer::port() const
{
    return m_port;
}

QString HttpTestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

void HttpTestServer::route(const QString &path, const HttpResponse &response)
{
    m_handlers.insert(path, [response](const HttpRequest &) { return response; });
}

void HttpTestServer::route(const QString &path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void HttpTestServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

QList<HttpRequest> HttpTestServer::requestsTo(const QString &path) const
{
    QList<HttpRequest> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out << r;
    return out;
}

void HttpTestServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    HttpRequest request;
    while (takeRequest(buffer, request)) {
        m_requests << request;
        emit requestReceived(request.path);
        answer(socket, request);
    }
}

void HttpTestServer::answer(QTcpSocket *socket, const HttpRequest &request)
{
    HttpResponse response;
    if (auto it = m_handlers.constFind(request.path); it != m_handlers.cend())
        response = (*it)(request);
    else if (m_fallback)
        response = m_fallback(request);
    else
        response = HttpResponse::text("not found", 404);

    if (response.hang)
        return;
    if (response.stream) {
        startStream(socket, response);
        return;
    }
    QPointer<QTcpSocket> guard(socket);
    auto send = [this, guard, response] {
        if (!guard)
            return;
        if (response.closeAbruptly) {
            guard->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
                          + "\r\nContent-Type: " + response.contentType
                          + "\r\nContent-Length: " + QByteArray::number(response.body.size());
        for (const auto &[name, value] : response.headers)
            head += "\r\n" + name + ": " + value;
        head += "\r\nConnection: keep-alive\r\n\r\n";
        if (response.cutAfter >= 0) {
            guard->write(head + response.body.left(response.cutAfter));
            guard->flush();
            // Long enough for the client to read what was sent first.
            QTimer::singleShot(100, this, [guard] {
                if (guard)
                    guard->abort();
            });
            return;
        }
        if (response.trickleMs > 0) {
            guard->write(head);
            QTcpSocket *client = guard.data();
            auto *timer = new QTimer(client);
            auto rest = std::make_shared<QByteArray>(response.body);
            connect(timer, &QTimer::timeout, client, [timer, rest, client] {
                if (rest->isEmpty()) {
                    timer->deleteLater();
                    return;
                }
                client->write(rest->left(1));
                rest->remove(0, 1);
            });
            timer->start(response.trickleMs);
            return;
        }
        guard->write(head + response.body);
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}

void HttpTestServer::startStream(QTcpSocket *socket, const HttpResponse &response)
{
    m_streams.removeIf([](const QPointer<QTcpSocket> &open) { return !open || peerClosed(open); });
    m_streams.append(socket);
    m_mostOpenStreams = qMax(m_mostOpenStreams, int(m_streams.size()));

    const HttpStream stream = *response.stream;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
                      + "\r\nContent-Type: " + response.contentType;
    for (const auto &[name, value] : response.headers)
        head += "\r\n" + name + ": " + value;
    socket->write(head + "\r\nConnection: close\r\n\r\n");

    // Sends what is due since the start, a tick at a time.
    struct State
    {
        qint64 sent = 0;
        qint64 offset = 0;
        QElapsedTimer clock;
    };
    auto state = std::make_shared<State>();
    state->clock.start();
    auto *timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    const auto tick = [guard, timer, state, stream] {
        if (!guard || stream.data.isEmpty())
            return;
        qint64 due = stream.bytesPerSecond > 0 ? stream.burst + state->clock.elapsed() * stream.bytesPerSecond / 1000
                                                : state->sent + 64 * 1024;
        if (stream.stopAfter >= 0)
            due = qMin(due, stream.stopAfter);
        while (state->sent < due) {
            if (state->offset >= stream.data.size()) {
                if (!stream.loop) {
                    timer->stop();
                    guard->disconnectFromHost();
                    return;
                }
                state->offset = 0;
            }
            const qint64 size = qMin(due - state->sent, stream.data.size() - state->offset);
            guard->write(stream.data.mid(state->offset, size));
            state->offset += size;
            state->sent += size;
        }
        if (stream.stopAfter >= 0 && state->sent >= stream.stopAfter) {
            timer->stop();
            if (stream.resetAtStop) {
                guard->flush();
                // Closed with a reset rather than an orderly end.
                const linger hard{1, 0};
                ::setsockopt(int(guard->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                guard->abort();
            }
        }
    };
    connect(timer, &QTimer::timeout, socket, tick);
    timer->start(20);
    tick();
}

} // namespace test

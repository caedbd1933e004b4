#include "core/http_client.h"

#include "core/errors.h"
#include "models/json_document.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

// A short description of the failure without the address: Qt's own error
// strings quote the full URL, query included.
QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Connection refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("Connection closed by the server");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Host not found");
    case QNetworkReply::TimeoutError: return QStringLiteral("Connection timed out");
    case QNetworkReply::OperationCanceledError: return QStringLiteral("Request cancelled");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("TLS handshake failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("Network unavailable");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("Redirect refused");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("Proxy failure");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure: return QStringLiteral("Protocol failure");
    default: return QStringLiteral("Network error %1").arg(int(error));
    }
}

// The exchange broke off: the connection, the proxy or the transfer itself
// failed, whatever part of the answer had arrived. The errors that only
// restate an HTTP status, and a refused redirect (its answer is whole), are
// not among them.
bool isTransportError(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError || error == QNetworkReply::TooManyRedirectsError
        || error == QNetworkReply::InsecureRedirectError)
        return false;
    return error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure;
}

// The body is shorter than the length its headers announced: the transfer
// broke off. Qt names the HTTP status rather than the broken transfer when
// an error status comes with one. (A compressed answer loses its length
// header on the way: nothing to compare then.)
bool endsShort(const QNetworkReply &reply, const QByteArray &body)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && body.size() < length.toLongLong();
}

// Moves what has arrived of the body into `body`, as it arrives: the copy
// is spread over the transfer instead of one pass over the whole answer on
// the interface thread at its end, and the room kept after the body lets
// the JSON parser read it where it lies. The room is taken once from the
// announced length (believed up to kRoomAnnounced: the length comes from
// the server); beyond it, or without one, it doubles.
constexpr qlonglong kRoomAnnounced = 512LL << 20;
// Qt's network thread can hand over tens of megabytes at once on a fast
// link; copied in one go (into memory touched for the first time) that
// holds the interface thread for a frame or more. At most this much is
// moved per turn of the event loop.
constexpr qint64 kSlice = 2 << 20;

void readArrived(QNetworkReply &reply, QByteArray &body)
{
    const qint64 available = std::min(reply.bytesAvailable(), kSlice);
    if (available <= 0)
        return;
    const qsizetype padding = JsonDocument::readablePadding();
    const qsizetype needed = body.size() + qsizetype(available) + padding;
    if (body.capacity() < needed) {
        qsizetype room = std::max(needed, body.size() * 2);
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            room = std::max(room, qsizetype(std::min<qlonglong>(length.toLongLong(), kRoomAnnounced)) + padding);
        body.reserve(room);
    }
    const qsizetype before = body.size();
    body.resize(before + qsizetype(available));
    const qint64 got = reply.read(body.data() + before, available);
    body.resize(before + qsizetype(std::max<qint64>(got, 0)));
}

// Reads the body slice by slice while it arrives: each arrival moves one
// slice, and while more waits a next one is queued behind the events
// already pending. Queued reads die with the reader.
class Lecteur final : public QObject
{
public:
    Lecteur(QNetworkReply &reply, QByteArray &body) : m_reply(reply), m_body(body) {}

    void lire()
    {
        readArrived(m_reply, m_body);
        if (m_reply.bytesAvailable() <= 0 || m_moreScheduled)
            return;
        m_moreScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_moreScheduled = false;
                lire();
            },
            Qt::QueuedConnection);
    }

private:
    QNetworkReply &m_reply;
    QByteArray &m_body;
    bool m_moreScheduled = false;
};

void checkUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        throw FormatException(QStringLiteral("Invalid address"));
}

QCoro::Task<HttpResponse> run(QNetworkReply *raw, std::chrono::milliseconds timeout)
{
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // The time-out is a minimum: a coarse timer may fire 5 % early.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        r->abort();
    });
    timer.start(timeout);
    QByteArray body;
    Lecteur lecteur(*reply, body);
    const QMetaObject::Connection reading =
        QObject::connect(reply.get(), &QIODevice::readyRead, &lecteur, [&lecteur] { lecteur.lire(); });
    const auto stopReading = qScopeGuard([&reading] { QObject::disconnect(reading); });

    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();
    timer.stop();

    if (timedOut)
        throw TimeoutException(QStringLiteral("Request timed out after %1 ms").arg(timeout.count()));

    // A connection lost after the status line leaves a status and part of
    // the body: still a network failure, never an answer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(reply->error()))
        throw NetworkException(describe(reply->error()));
    // What is still waiting after the last arrival, a slice a turn too.
    while (reply->bytesAvailable() > 0) {
        readArrived(*reply, body);
        if (reply->bytesAvailable() > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (endsShort(*reply, body))
        throw NetworkException(describe(QNetworkReply::RemoteHostClosedError));

    HttpResponse response;
    response.status = status.toInt();
    response.body = std::move(body);
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

HttpClient::RequestObserver &requestObserver()
{
    static HttpClient::RequestObserver observer;
    return observer;
}

QNetworkRequest makeRequest(const QUrl &url, std::chrono::milliseconds timeout, const HttpClient::Headers &headers)
{
    if (requestObserver())
        requestObserver()(url, timeout);
    QNetworkRequest request(url);
    // The caller's time-out bounds the whole exchange; Qt's own transfer
    // time-out only watches inactivity.
    request.setTransferTimeout(0);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

} // namespace

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

QPointer<QNetworkAccessManager> &networkSlot()
{
    static QPointer<QNetworkAccessManager> nam;
    return nam;
}

// The manager's HTTP thread may still deliver an event while the manager
// goes. Deleted among the application object's children, it would race
// with the application object clearing itself, and the thread would crash
// the process at exit; the application object's post routines run before that.
void deleteNetwork()
{
    delete networkSlot().data();
}

} // namespace

QNetworkAccessManager *HttpClient::network()
{
    QPointer<QNetworkAccessManager> &nam = networkSlot();
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        configure(nam);
        qAddPostRoutine(deleteNetwork);
    }
    Q_ASSERT(nam->thread() == QThread::currentThread());
    return nam;
}

void HttpClient::configure(QNetworkAccessManager *nam)
{
    // TLS peers are verified by default; nothing here turns that off.
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, std::chrono::milliseconds timeout, Headers headers)
{
    checkUrl(url);
    co_return co_await run(network()->get(makeRequest(url, timeout, headers)), timeout);
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QByteArray json, std::chrono::milliseconds timeout,
                                               Headers headers)
{
    checkUrl(url);
    QNetworkRequest request = makeRequest(url, timeout, headers);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    co_return co_await run(network()->post(request, json), timeout);
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, std::chrono::milliseconds timeout, Headers headers)
{
    checkUrl(url);
    co_return co_await run(network()->post(makeRequest(url, timeout, headers), QByteArray()), timeout);
}

void HttpClient::setRequestObserverForTests(RequestObserver observer)
{
    requestObserver() = std::move(observer);
}

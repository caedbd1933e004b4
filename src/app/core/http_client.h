#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QCoroTask>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

struct HttpResponse
{
    int status = 0; // HTTP status code
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
};

// The module's one HTTP layer: one GET or POST per call, a time-out that
// bounds the whole exchange, TLS verification always on, no retries.
// Any complete answer with an HTTP status comes back as an HttpResponse,
// whatever the status; everything else throws: TimeoutException past the
// time-out, NetworkException for connection, name resolution and TLS
// failures and for a transfer cut off after the status arrived,
// FormatException for an address that is not a valid http(s) URL. Error
// texts never contain the request address (it may carry a password).
class HttpClient
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static QCoro::Task<HttpResponse> get(QUrl url, std::chrono::milliseconds timeout, Headers headers = {});
    // POST of a JSON document with Content-Type "application/json".
    static QCoro::Task<HttpResponse> postJson(QUrl url, QByteArray json, std::chrono::milliseconds timeout,
                                              Headers headers = {});
    // POST without a body (and so without a Content-Type).
    static QCoro::Task<HttpResponse> post(QUrl url, std::chrono::milliseconds timeout, Headers headers = {});

    // The interface thread's access manager, configured once (redirects only
    // to equally safe addresses, TLS checks on).
    static QNetworkAccessManager *network();
    // The settings every access manager of the module takes, the pictures'
    // included.
    static void configure(QNetworkAccessManager *nam);

    // Tests only: told the address and time-out of every request as it goes
    // out (empty: nobody is told).
    using RequestObserver = std::function<void(const QUrl &url, std::chrono::milliseconds timeout)>;
    static void setRequestObserverForTests(RequestObserver observer);
};

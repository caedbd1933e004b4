#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QCoroTask>
#include <chrono>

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
// Any answer with an HTTP status comes back as an HttpResponse, whatever the
// status; everything else throws: TimeoutException past the time-out,
// NetworkException for connection, name resolution and TLS failures,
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

    // The interface thread's access manager, configured once (redirects only
    // to equally safe addresses, TLS checks on).
    static QNetworkAccessManager *network();
    // The settings every access manager of the module takes, the pictures'
    // included.
    static void configure(QNetworkAccessManager *nam);
};

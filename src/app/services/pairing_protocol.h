#pragma once

#include "models/iptv_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

struct HttpResponse;

// The pairing of a computer with the user's phone, as the maker's service
// speaks it: a short code asked with "generate-code.php", a status poll of
// "check-pairing.php" with the code and the device id, and the address of
// the web page for the code, shown as a QR code. Pure functions; the pairing
// screen sends the requests.
namespace PairingProtocol {

// A code as the service handed it out.
struct Code
{
    QString code; // as received, not empty
    QDateTime expiresAt;
};

enum class Status { Pending, M3uUnsupported, Paired };

// What a paired reply says about the playlist, each item as received.
struct PairedLogin
{
    QString mode; // lower case, "xtream" by default
    QString playlistName;
    QString server;
    QString user;
    QString password;
    QString m3uUrl;
};

// Why a paired reply cannot be used: its message key.
enum class LoginRefusal { M3uUnsupported, Incomplete };

QUrl codeRequestUrl();
// The code and the device id each go as one query component.
QUrl pollUrl(const QString &code, const QString &deviceId);
// The page of the code on the maker's host; "------" stands in for a
// missing code.
QString qrPayload(const QString &code);

// The code of a code-request answer: status 200, a JSON object, "code"
// (or "pairing_code" when "code" is absent or null) read as text and not
// empty. Nothing otherwise; never throws.
std::optional<Code> readCode(const HttpResponse &response, const QDateTime &now);
// "expires_at": a number above 1e12 is epoch milliseconds, another number
// epoch seconds, a text an ISO 8601 date and time; anything else (or a date
// that does not parse) gives `now` + 600 s.
QDateTime expiry(const QJsonValue &expiresAt, const QDateTime &now);

// The reply of a poll as an object; nothing when the body is not one.
std::optional<QJsonObject> readReply(const HttpResponse &response);
Status status(const QJsonObject &reply);
// "account_id" read as text and parsed as an integer; only above 0.
std::optional<qint64> accountId(const QJsonObject &reply);
// The login items of the reply's "credentials" object, or of the reply
// itself when that member is not an object.
PairedLogin readLogin(const QJsonObject &reply);
// The provider login to store: from the M3U link in mode "m3u" (an Xtream
// get.php link with a server, a user name and a password), else from the
// three items, none of which may be empty.
std::variant<XtreamCredentials, LoginRefusal> credentials(const PairedLogin &login);

// "mm:ss" of the whole minutes and seconds, each modulo 60.
QString formatRemaining(qint64 remainingMs);

} // namespace PairingProtocol

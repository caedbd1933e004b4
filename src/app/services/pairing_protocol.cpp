#include "services/pairing_protocol.h"

#include "core/app_config.h"
#include "core/http_client.h"
#include "services/service_answer.h"
#include "utils/m3u_xtream.h"

#include <QJsonValue>

#include <cmath>
#include <initializer_list>

namespace {

constexpr qint64 kDefaultValiditySeconds = 600;
constexpr double kMillisecondsAbove = 1000000000000.0;
const QString kNoCode = QStringLiteral("------");

QString queryComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The first of `keys` whose value is present and not null, as text.
QString firstPresent(const QJsonObject &source, std::initializer_list<const char *> keys, const QString &fallback)
{
    for (const char *key : keys) {
        const QJsonValue value = source.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return ServiceAnswer::text(value);
    }
    return fallback;
}

} // namespace

namespace PairingProtocol {

QUrl codeRequestUrl()
{
    return AppConfig::serviceEndpoint(QStringLiteral("generate-code.php"));
}

QUrl pollUrl(const QString &code, const QString &deviceId)
{
    const QUrl base = AppConfig::serviceEndpoint(QStringLiteral("check-pairing.php"));
    return QUrl(base.toString(QUrl::FullyEncoded) + QStringLiteral("?code=") + queryComponent(code) +
                    QStringLiteral("&device_id=") + queryComponent(deviceId),
                QUrl::StrictMode);
}

QString qrPayload(const QString &code)
{
    return AppConfig::serviceUrl() + QStringLiteral("/configurer-tv.php?code=") +
           (code.isEmpty() ? kNoCode : queryComponent(code));
}

QDateTime expiry(const QJsonValue &expiresAt, const QDateTime &now)
{
    QDateTime at;
    if (expiresAt.isDouble()) {
        const double value = expiresAt.toDouble();
        const double ms = value > kMillisecondsAbove ? value : value * 1000.0;
        // Far beyond any calendar: no date.
        if (std::isfinite(ms) && std::fabs(ms) < 1e17)
            at = QDateTime::fromMSecsSinceEpoch(qint64(ms));
    } else if (expiresAt.isString()) {
        QString text = expiresAt.toString().trimmed();
        // "2024-05-01 10:00:00" as well as "2024-05-01T10:00:00".
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    return at.isValid() ? at : now.addSecs(kDefaultValiditySeconds);
}

std::optional<Code> readCode(const HttpResponse &response, const QDateTime &now)
{
    if (response.status != 200)
        return std::nullopt;
    const std::optional<QJsonObject> answer = readReply(response);
    if (!answer)
        return std::nullopt;
    QJsonValue value = answer->value(QStringLiteral("code"));
    if (value.isUndefined() || value.isNull())
        value = answer->value(QStringLiteral("pairing_code"));
    const QString code = ServiceAnswer::text(value);
    if (code.isEmpty())
        return std::nullopt;
    return Code{code, expiry(answer->value(QStringLiteral("expires_at")), now)};
}

std::optional<QJsonObject> readReply(const HttpResponse &response)
{
    try {
        const QJsonValue value = ServiceAnswer::decode(response);
        if (value.isObject())
            return value.toObject();
    } catch (...) {
    }
    return std::nullopt;
}

Status status(const QJsonObject &reply)
{
    const QJsonValue state = reply.value(QStringLiteral("status"));
    if (state.isString() && state.toString() == QLatin1String("m3u_unsupported"))
        return Status::M3uUnsupported;
    for (const char *flag : {"paired", "success", "is_paired"}) {
        const QJsonValue value = reply.value(QLatin1String(flag));
        if (value.isBool() && value.toBool())
            return Status::Paired;
    }
    if (state.isString() && state.toString() == QLatin1String("paired"))
        return Status::Paired;
    return Status::Pending;
}

std::optional<qint64> accountId(const QJsonObject &reply)
{
    bool ok = false;
    const qint64 id = ServiceAnswer::text(reply.value(QStringLiteral("account_id"))).toLongLong(&ok);
    if (ok && id > 0)
        return id;
    return std::nullopt;
}

PairedLogin readLogin(const QJsonObject &reply)
{
    const QJsonValue nested = reply.value(QStringLiteral("credentials"));
    const QJsonObject source = nested.isObject() ? nested.toObject() : reply;
    PairedLogin login;
    login.mode = firstPresent(source, {"credentials_type", "mode", "type"}, QStringLiteral("xtream")).toLower();
    login.playlistName = firstPresent(source, {"playlist_name", "playlistName", "name"}, QStringLiteral("Ma playlist"));
    login.server = firstPresent(source, {"serverUrl", "server_url", "xtream_host", "host", "server"}, QString());
    login.user = firstPresent(source, {"username", "xtream_username", "user"}, QString());
    login.password = firstPresent(source, {"password", "xtream_password", "pass"}, QString());
    login.m3uUrl = firstPresent(source, {"m3uUrl", "m3u_url", "url"}, QString());
    return login;
}

std::variant<XtreamCredentials, LoginRefusal> credentials(const PairedLogin &login)
{
    if (login.mode == QLatin1String("m3u")) {
        if (login.m3uUrl.isEmpty())
            return LoginRefusal::M3uUnsupported;
        const std::optional<XtreamLink> link = parseXtreamFromM3u(login.m3uUrl);
        // A link without one of the three cannot log in anywhere.
        if (!link || link->host.isEmpty() || link->username.isEmpty() || link->password.isEmpty())
            return LoginRefusal::M3uUnsupported;
        return XtreamCredentials{login.playlistName, link->username, link->host, link->password};
    }
    if (login.server.isEmpty() || login.user.isEmpty() || login.password.isEmpty())
        return LoginRefusal::Incomplete;
    return XtreamCredentials{login.playlistName, login.user, login.server, login.password};
}

QString formatRemaining(qint64 remainingMs)
{
    const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
    const auto pad = [](qint64 n) { return QStringLiteral("%1").arg(n % 60, 2, 10, QLatin1Char('0')); };
    return pad(seconds / 60) + QLatin1Char(':') + pad(seconds);
}

} // namespace PairingProtocol

/*
 * Plays the pairing service from a few flags and tables in memory. Each request goes through
 * `answer`, which applies the mode and the delays, and then `answerNormally`, which picks the
 * reply by path. A code goes from pending to paired with `pair`, then to claimed when the TV reads
 * it; the next code request clears both flags.
 */
#include "fake_maker_service.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace test {
namespace {

HttpResponse answerJson(const QJsonObject &object)
{
    return HttpResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject credentialsOf(const FakeMakerService::Account &a)
{
    return QJsonObject{{"playlistName", a.playlistName}, {"serverUrl", a.server}, {"username", a.user},
                       {"password", a.password}};
}

} // namespace

FakeMakerService::FakeMakerService(QObject *parent)
    : QObject(parent)
{
    m_server.setFallback([this](const HttpRequest &r) { return answer(r); });
}

void FakeMakerService::pair(const Account &account)
{
    // m_claimed is left as it is. After a claimed code, the TV has to ask for a new one before
    // this call, or that request would clear the new pairing.
    m_account = account;
    m_paired = true;
}

void FakeMakerService::setMode(Mode mode)
{
    m_mode = mode;
    // Called for every mode, so leaving Down also brings the server back up.
    m_server.setDown(mode == Mode::Down);
}

QStringList FakeMakerService::requestPaths() const
{
    QStringList out;
    for (const HttpRequest &r : m_server.requests())
        out << r.path;
    return out;
}

HttpResponse FakeMakerService::answer(const HttpRequest &request)
{
    // Returns before answerNormally, so a request met by the web page neither claims a code nor
    // stores favourites.
    if (m_mode == Mode::Html)
        return HttpResponse::text("<!DOCTYPE html><html><body>Maintenance</body></html>");
    HttpResponse response = answerNormally(request);
    if (m_mode == Mode::Slow)
        response.delayMs = m_slowMs;
    // The longer delay wins: in Slow mode with 13000 ms, a path set to 200 still waits 13000, and
    // one set to 15000 waits 15000. A path without a delay counts as 0.
    response.delayMs = std::max(response.delayMs, m_delays.value(request.path));
    return response;
}

HttpResponse FakeMakerService::answerNormally(const HttpRequest &request)
{
    const QString path = request.path;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // 0 when the body has no account_id or holds it as a string; favourites are then read and
    // stored under account 0.
    const qint64 account = body.value(QStringLiteral("account_id")).toInteger();

    if (path == QLatin1String("/api/generate-code.php")) {
        // A code the TV has claimed is spent: a TV that signed out and asks
        // again waits for the phone to pair anew.
        if (m_claimed)
            m_paired = m_claimed = false;
        return answerJson({{"code", m_code},
                           {"expires_at", QDateTime::currentMSecsSinceEpoch() + 600000}});
    }
    if (path == QLatin1String("/api/check-pairing.php")) {
        // The code is handed out as "e2e7k4" but has to come back in upper case, "E2E7K4";
        // anything else stays pending.
        if (!m_paired || request.query.queryItemValue(QStringLiteral("code")) != m_code.toUpper())
            return answerJson({{"status", "pending"}});
        m_claimed = true;
        return answerJson({{"status", "paired"}, {"account_id", QString::number(m_account.id)},
                           {"credentials", credentialsOf(m_account)}});
    }
    if (path == QLatin1String("/api/tv-sync.php")) {
        if (!m_paired)
            return answerJson({{"success", false}});
        return answerJson({{"success", true}, {"account_id", m_account.id}, {"firebase_uid", m_account.uid},
                           {"credentials", credentialsOf(m_account)}});
    }
    if (path == QLatin1String("/api/favorites-get.php")) {
        QJsonObject lists{{"live", QJsonArray()}, {"movie", QJsonArray()}, {"series", QJsonArray()}};
        for (const QJsonValue &item : m_favorites.value(account)) {
            const QString kind = item.toObject().value(QStringLiteral("type")).toString();
            // A copy, so it has to be inserted again after the append. An item of another type
            // gets a list of its own under that type.
            QJsonArray list = lists.value(kind).toArray();
            list.append(item);
            lists.insert(kind, list);
        }
        return answerJson({{"success", true}, {"favorites", lists}});
    }
    if (path == QLatin1String("/api/favorites-set.php")) {
        m_favorites.insert(account, body.value(QStringLiteral("items")).toArray());
        return answerJson({{"success", true}});
    }
    if (path == QLatin1String("/api/hidden-get.php"))
        return answerJson({{"success", true}, {"hidden", QJsonObject()}});
    if (path == QLatin1String("/api/progress-get.php"))
        return answerJson({{"success", true}, {"progress", QJsonArray()}});
    // One cast member for every title, who played in "Film Alpha 3".
    if (path == QLatin1String("/api/distribution.php"))
        return answerJson({{"acteurs", QJsonArray{QJsonObject{{"nom", "Ada Lovelace"}}}}});
    if (path == QLatin1String("/api/acteur.php"))
        return answerJson({{"titres", QJsonArray{"Film Alpha 3"}}});
    // Has to stay after the named paths, since it accepts everything else under the prefix.
    if (path.startsWith(QLatin1String("/api/")))
        return answerJson({{"success", true}});
    return HttpResponse::text("not found", 404);
}

} // namespace test

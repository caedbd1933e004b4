/*
 * Builds a provider's replies from a playlist's label and first id, so a test can work out the
 * names and ids in advance. `answer` logs each API request, checks the user and password, then
 * hands the action to the helper that makes its JSON. Media paths take another way: they are
 * served once `serveStreams` has installed the fallback, and are logged in a list of their own.
 */
#include "fake_provider.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace test {
namespace {

QByteArray json(const QJsonValue &value)
{
    // Anything that is not an array is written as an object, so a plain string or number would
    // come out as "{}".
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QJsonArray categories(const FakeProvider::Playlist &p, const QString &kind)
{
    QJsonArray out;
    // Ids follow firstId: 101 and 102 for 100. Live, film and series categories of a playlist
    // share these two ids and differ by name.
    for (int i = 1; i <= 2; ++i)
        out.append(QJsonObject{{"category_id", QString::number(p.firstId + i)},
                               {"category_name", QStringLiteral("%1 %2 %3").arg(kind, p.label).arg(i)},
                               {"parent_id", 0}});
    return out;
}

// `liveChannels` channels with their logos under `logoHost` (none when
// empty), or six films or series.
QJsonArray streams(const FakeProvider::Playlist &p, const QString &action, int liveChannels, const QString &logoHost)
{
    QJsonArray out;
    const int count = action == QLatin1String("get_live_streams") ? liveChannels : 6;
    for (int i = 1; i <= count; ++i) {
        // Alternates between the two ids `categories` gives: with firstId 100, item 1 is in 102,
        // item 2 in 101, item 3 in 102.
        const QString category = QString::number(p.firstId + 1 + i % 2);
        // With firstId 100, six items get 111 to 116, and the first channel, film and series all
        // get 111. Playlists stay apart only while their ranges do: 150 live channels reach 260,
        // past a playlist that starts at 200.
        const int id = p.firstId + 10 + i;
        if (action == QLatin1String("get_live_streams"))
            out.append(QJsonObject{{"num", i}, {"name", QStringLiteral("FR| %1 %2").arg(p.label).arg(i)},
                                   {"stream_type", "live"}, {"stream_id", id},
                                   {"stream_icon", logoHost.isEmpty() ? QString()
                                                       : QStringLiteral("http://logo-%1.%2/logo.png").arg(id).arg(logoHost)},
                                   {"epg_channel_id", ""}, {"category_id", category}, {"tv_archive", 0}});
        else if (action == QLatin1String("get_vod_streams"))
            out.append(QJsonObject{{"num", i}, {"name", QStringLiteral("Film %1 %2").arg(p.label).arg(i)},
                                   {"stream_type", "movie"}, {"stream_id", id}, {"stream_icon", ""},
                                   {"rating", "7.5"}, {"container_extension", "mp4"}, {"category_id", category}});
        else
            out.append(QJsonObject{{"num", i}, {"name", QStringLiteral("Série %1 %2").arg(p.label).arg(i)},
                                   {"series_id", id}, {"cover", ""}, {"plot", ""}, {"category_id", category}});
    }
    return out;
}

// Two seasons, of two episodes and one, whatever the series.
QJsonObject seriesInfo(const FakeProvider::Playlist &p, const QString &seriesId)
{
    QJsonObject episodes;
    for (int season = 1; season <= 2; ++season) {
        QJsonArray list;
        // 3 - season gives two episodes in season 1 and one in season 2. With firstId 100 their
        // ids are 10011, 10012 and 10021, the same for every series of the playlist.
        for (int number = 1; number <= 3 - season; ++number)
            list.append(QJsonObject{{"id", QString::number(p.firstId * 100 + season * 10 + number)},
                                    {"episode_num", number},
                                    {"season", season},
                                    {"title", QStringLiteral("Épisode %1.%2").arg(season).arg(number)},
                                    {"container_extension", "mp4"},
                                    {"info", QJsonObject{{"duration_secs", 120}}}});
        episodes.insert(QString::number(season), list);
    }
    return QJsonObject{{"seasons", QJsonArray{QJsonObject{{"season_number", 1}, {"name", "Saison 1"}}}},
                       {"info", QJsonObject{{"name", QStringLiteral("Série %1").arg(seriesId)}}},
                       {"episodes", episodes}};
}

// A channel's full guide: a day of half-hour programmes, from twelve hours
// before now to twelve after, titles in base64 as panels send them; the
// one on air is "Programme 24".
QJsonObject dayOfProgrammes()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Rounds down to the half hour, then goes back twelve hours. For now = 100000 the slot starts
    // at 99000 and the day at 55800; programme 24 starts at 55800 + 24 * 1800 = 99000 and ends at
    // 100800, so it is on air.
    const qint64 first = now - now % 1800 - 12 * 3600;
    QJsonArray listings;
    for (int i = 0; i < 48; ++i) {
        const qint64 start = first + i * 1800;
        listings.append(QJsonObject{{"title", QString::fromLatin1(QStringLiteral("Programme %1").arg(i).toUtf8().toBase64())},
                                    {"description", ""},
                                    {"start_timestamp", QString::number(start)},
                                    {"stop_timestamp", QString::number(start + 1800)}});
    }
    return QJsonObject{{"epg_listings", listings}};
}

} // namespace

FakeProvider::FakeProvider(QObject *parent)
    : QObject(parent)
{
    m_server.route(QStringLiteral("/player_api.php"), [this](const HttpRequest &r) { return answer(r); });
}

void FakeProvider::serveStreams(const QByteArray &live, int liveBytesPerSecond, const QByteArray &film)
{
    // The media are captured by value because the handler runs long after this call has returned.
    m_server.setFallback([this, live, liveBytesPerSecond, film](const HttpRequest &r) {
        const bool isLive = r.path.startsWith(QLatin1String("/live/"));
        if (!isLive && !r.path.startsWith(QLatin1String("/movie/")) && !r.path.startsWith(QLatin1String("/series/")))
            return HttpResponse::text("not found", 404);
        // Logged after the path check, so paths answered with 404 are not kept.
        m_streamRequests << r.path;
        HttpResponse answer = HttpResponse::json(isLive ? QByteArray() : film);
        answer.contentType = "video/mp2t";
        // The rate is also passed as the burst, which makes the burst one second long.
        if (isLive)
            answer.stream = HttpStream{live, liveBytesPerSecond, liveBytesPerSecond};
        return answer;
    });
}

int FakeProvider::listRequests(const QString &user) const
{
    int n = 0;
    // Counts by the "get_" prefix, so film details, series details and guides count as well, and
    // so do requests refused for a wrong password. An empty `user` counts everyone's.
    for (const auto &[action, name] : m_requests)
        if (action.startsWith(QLatin1String("get_")) && (user.isEmpty() || name == user))
            ++n;
    return n;
}

HttpResponse FakeProvider::answer(const HttpRequest &request)
{
    const QString user = request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
    const QString password = request.query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    const QString action = request.query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
    // Logged before the password check, so refused requests are kept too.
    m_requests.append({action, user});

    const auto it = m_playlists.constFind(user);
    // The end test comes first because `it` may be read only when the user exists.
    const bool known = it != m_playlists.cend() && it->password == password;
    // Answered before unknown users are turned away: they learn of the refusal from "auth" 0 here,
    // and from an empty list for any action.
    if (action.isEmpty())
        return HttpResponse::json(json(QJsonObject{
            {"user_info", QJsonObject{{"auth", known ? 1 : 0}, {"username", user}, {"status", "Active"},
                                      {"exp_date", "4102444800"}, {"max_connections", "1"}}},
            {"server_info", QJsonObject{{"url", "127.0.0.1"}}}}));
    // Past this point `it` points at a playlist, which the helpers below rely on.
    if (!known)
        return HttpResponse::json("[]");
    if (action == QLatin1String("get_live_categories"))
        return HttpResponse::json(json(categories(*it, QStringLiteral("Chaînes"))));
    if (action == QLatin1String("get_vod_categories"))
        return HttpResponse::json(json(categories(*it, QStringLiteral("Films"))));
    if (action == QLatin1String("get_series_categories"))
        return HttpResponse::json(json(categories(*it, QStringLiteral("Séries"))));
    if (action == QLatin1String("get_live_streams") || action == QLatin1String("get_vod_streams") ||
        action == QLatin1String("get_series"))
        return HttpResponse::json(json(streams(*it, action, m_liveChannels, m_logoHost)));
    // The same details for every film; only stream_id changes, echoing the vod_id asked, or 0 when
    // that is not a number.
    if (action == QLatin1String("get_vod_info"))
        return HttpResponse::json(json(QJsonObject{
            {"info", QJsonObject{{"plot", "Un film de test."}, {"genre", "Test"}, {"duration_secs", 120}}},
            {"movie_data", QJsonObject{{"stream_id", request.query.queryItemValue(QStringLiteral("vod_id")).toInt()}}}}));
    if (action == QLatin1String("get_series_info"))
        return HttpResponse::json(json(seriesInfo(*it, request.query.queryItemValue(QStringLiteral("series_id")))));
    if (action == QLatin1String("get_simple_data_table")) {
        // As a panel's guide comes: well after the page that asked for it.
        HttpResponse guide = HttpResponse::json(json(dayOfProgrammes()));
        // Leaves a test time to see the page before its guide arrives; a wait for programmes has
        // to allow for more than 1.5 seconds.
        guide.delayMs = 1500;
        return guide;
    }
    // Any other action gets an empty list rather than an error.
    return HttpResponse::json("[]");
}

} // namespace test

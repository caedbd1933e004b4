/*
 * Builds the play queues for live channels, films and series episodes, copying from each model
 * what the player shows, opens, stars and resumes. Live and film addresses share a prefix computed
 * once per queue, while episode addresses come from the API client. Entries keep the order of the
 * input, so episodeIndex can turn a season and episode position into a queue position.
 */
#include "player/player_queue.h"

#include "core/nom_chaine.h"
#include "services/xtream_api.h"

#include <algorithm>

namespace {

const QString kPoint = QStringLiteral(" \u00B7 ");
const QString kTiret = QStringLiteral(" \u2014 ");

// base + "/<kind>/" + user + "/" + password + "/": what every stream address
// of one queue starts with.
QString streamPrefix(const XtreamApi &api, QLatin1String kind)
{
    // The credentials are encoded because a "/" in a password would otherwise start a new path
    // segment; kind is inserted as it stands.
    const XtreamCredentials &c = api.credentials();
    return c.baseUrl() + u'/' + kind + u'/' + XtreamApi::encodePathSegment(c.username) + u'/'
        + XtreamApi::encodePathSegment(c.password) + u'/';
}

// The episode id as a decimal integer; 0 when it is not one, so that no
// resume position is kept for it.
qint64 idDecimal(const QString &id)
{
    // The whole text must be a number that fits 64 bits: "12" gives 12, while "12a" or an
    // overflowing value gives 0.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QList<PlayerItem> PlayerQueue::live(const XtreamApi &api, const QList<LiveChannel> &channels)
{
    const QString prefixe = streamPrefix(api, QLatin1String("live"));
    QList<PlayerItem> queue;
    queue.reserve(channels.size());
    for (const LiveChannel &channel : channels) {
        // Stream 42 gets the prefix followed by "42.ts", then "42.m3u8" as the second try. No
        // progress field is set below, so a channel has no resume keys.
        const QString flux = prefixe + QString::number(channel.streamId);
        PlayerItem item;
        item.m_title = channel.name;
        item.m_displayTitle = nomChaine(channel.name);
        item.m_image = channel.streamIcon;
        item.m_urls = {flux + QStringLiteral(".ts"), flux + QStringLiteral(".m3u8")};
        item.m_favoriteId = channel.streamId;
        item.m_favoriteKind = FavoriteKind::live;
        item.m_liveChannel = channel;
        queue.append(std::move(item));
    }
    return queue;
}

QList<PlayerItem> PlayerQueue::movies(const XtreamApi &api, const QList<Movie> &movies)
{
    const QString prefixe = streamPrefix(api, QLatin1String("movie"));
    const QString mp4 = QStringLiteral("mp4");
    QList<PlayerItem> queue;
    queue.reserve(movies.size());
    for (const Movie &movie : movies) {
        // Binds to one of two existing strings without a copy, which is why mp4 is declared
        // outside the loop.
        const QString &extension = movie.containerExtension.isEmpty() ? mp4 : movie.containerExtension;
        PlayerItem item;
        item.m_title = movie.name;
        item.m_displayTitle = movie.name;
        item.m_image = movie.streamIconText();
        item.m_urls = {prefixe + QString::number(movie.streamId) + u'.' + XtreamApi::encodePathSegment(extension)};
        item.m_favoriteId = movie.streamId;
        item.m_favoriteKind = FavoriteKind::movie;
        item.m_progressType = QStringLiteral("movie");
        item.m_progressId = movie.streamId;
        item.m_progressTitle = movie.name;
        item.m_progressIcon = item.m_image.value_or(QString());
        queue.append(std::move(item));
    }
    return queue;
}

QList<PlayerItem> PlayerQueue::episodes(const XtreamApi &api, const Series &series, const QList<Season> &seasons)
{
    const qint64 seriesId = series.seriesId;
    const QString seriesName = series.name;
    const std::optional<QString> cover = series.cover;
    const QString episodeType = QStringLiteral("episode");

    QList<PlayerItem> queue;
    // Asking for the position just past the last season gives the total: seasons of 10 and 8
    // episodes reserve 18.
    queue.reserve(episodeIndex(seasons, seasons.size(), 0));
    for (const Season &season : seasons) {
        for (const Episode &episode : season.episodes) {
            // Labels and group use the season number stored in the episode, not that of the Season
            // holding it.
            const QString saison = QString::number(episode.season);
            const QString numero = QString::number(episode.episodeNum);
            // Only an absent image falls back to the series cover; one that is present but empty
            // is kept.
            const std::optional<QString> image = episode.image ? episode.image : cover;
            PlayerItem item;
            item.m_title = u'S' + saison + u'E' + numero + kPoint + episode.title;
            item.m_displayTitle = seriesName + kTiret + episode.title;
            item.m_image = image;
            item.m_urls = {api.getEpisodeStreamUrl(episode)};
            // Every episode carries the series id here, so starring any of them concerns the same
            // favourite.
            item.m_favoriteId = seriesId;
            item.m_favoriteKind = FavoriteKind::series;
            item.m_seriesName = seriesName;
            item.m_seriesCover = cover;
            item.m_progressType = episodeType;
            item.m_progressId = idDecimal(episode.id);
            item.m_parentId = seriesId;
            item.m_progressTitle = seriesName + kTiret + u'S' + saison + u'E' + numero;
            item.m_progressIcon = image.value_or(QString());
            item.m_group = u'S' + saison;
            queue.append(std::move(item));
        }
    }
    return queue;
}

qsizetype PlayerQueue::episodeIndex(const QList<Season> &seasons, qsizetype seasonIndex, qsizetype episodeIndex)
{
    // A negative season index counts as 0. With seasons of 10 and 8 episodes, season 1 and episode
    // 3 give 13; season 5 is cut to 2 and gives 21.
    const qsizetype avant = std::clamp<qsizetype>(seasonIndex, 0, seasons.size());
    qsizetype index = episodeIndex;
    for (qsizetype i = 0; i < avant; ++i)
        index += seasons[i].episodes.size();
    return index;
}

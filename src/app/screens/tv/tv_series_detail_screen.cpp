/*
 * Feeds the series sheet: it takes a series from a poster list row, loads its seasons and fills
 * the two row models behind the season column and the episode list. The series must be set before
 * start(), because the season request uses its id at once. The loaded seasons and the selected
 * index determine the episode rows, and toggling the favourite or returning from the player reads
 * the favourite flag again.
 */
#include "screens/tv/tv_series_detail_screen.h"

#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "screens/tv/poster_list_model.h"
#include "services/favorites_service.h"
#include "utils/posters_and_sheets.h"
#include "utils/image_legere.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"
#include "widgets/common/detail_parts.h"

#include <QPointer>
#include <algorithm>

void SheetRowsModel::setRows(QList<Row> rows)
{
    // The reset tells attached views to drop their old indexes and read the rows again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SheetRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, so a valid parent yields 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SheetRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return row.label;
    case NumberRole:
        return row.number;
    case FirstColourRole:
        // Colours come from the row's position, so they are not stored and reordering rows would
        // not move them.
        return DetailParts::toColor(paletteFiche(index.row())[0]);
    case SecondColourRole:
        return DetailParts::toColor(paletteFiche(index.row())[1]);
    case MinutesRole:
        return row.minutes;
    default:
        return {};
    }
}

QHash<int, QByteArray> SheetRowsModel::roleNames() const
{
    return {{LabelRole, "label"},          {NumberRole, "number"},   {FirstColourRole, "first"},
            {SecondColourRole, "second"}, {MinutesRole, "minutes"}};
}

TvSeriesDetailScreenState::TvSeriesDetailScreenState(QObject *parent) : QObject(parent) {}

void TvSeriesDetailScreenState::setSource(PosterListModel *source)
{
    if (m_source == source)
        return;
    m_source = source;
    takeFromSource();
}

void TvSeriesDetailScreenState::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    takeFromSource();
}

void TvSeriesDetailScreenState::takeFromSource()
{
    // Source and row arrive separately and in either order; until both lead to a series, the
    // current one stays.
    if (!m_source)
        return;
    if (const std::optional<Series> series = m_source->seriesAt(m_row))
        setSeries(*series);
}

void TvSeriesDetailScreenState::setSeries(const Series &series)
{
    m_series = series;
    emit seriesChanged();
}

QString TvSeriesDetailScreenState::coverUrl() const
{
    const QString cover = m_series.cover.value_or(QString()).trimmed();
    return cover.isEmpty() ? QString() : imageLegere(cover);
}

QVariantList TvSeriesDetailScreenState::chips() const
{
    const std::optional<int> year = releaseYear(m_series.releaseDate);
    return DetailParts::chipList(
        pastillesFiche(year ? std::optional<qint64>(*year) : std::nullopt, m_series.genre, m_series.rating));
}

QString TvSeriesDetailScreenState::seasonsState() const
{
    // Pending is tested first because m_seasons is also empty during the load and would read as
    // "empty".
    if (m_pending)
        return QStringLiteral("pending");
    if (m_failed)
        return QStringLiteral("failed");
    return m_seasons.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

int TvSeriesDetailScreenState::shownSeason() const
{
    if (m_seasons.isEmpty())
        return 0;
    // With 3 seasons an index of 5 gives 2 and -1 gives 0. The empty list is handled above because
    // std::clamp needs a lower bound no greater than the upper one, which would be -1.
    return std::clamp(m_selected, 0, int(m_seasons.size()) - 1);
}

void TvSeriesDetailScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(loadSeasons());
    runDetached(_loadFav());
}

void TvSeriesDetailScreenState::selectSeason(int index)
{
    m_selected = index;
    rebuildEpisodes();
    emit seasonsChanged();
}

void TvSeriesDetailScreenState::rebuildEpisodes()
{
    QList<SheetRowsModel::Row> rows;
    if (!m_seasons.isEmpty())
        for (const Episode &episode : m_seasons.at(shownSeason()).episodes)
            rows.append({episode.title, episode.episodeNum, wholeMinutes(episode.durationSecs)});
    m_episodeRows.setRows(std::move(rows));
}

void TvSeriesDetailScreenState::playEpisode(int episodeIndex)
{
    // The coroutine takes its own copy of the seasons and the index as shown now, so a later
    // selection does not change the episode being opened.
    runDetached(_playEpisode(m_seasons, shownSeason(), episodeIndex));
}

void TvSeriesDetailScreenState::toggleFav()
{
    runDetached(_toggleFav());
}

QCoro::Task<> TvSeriesDetailScreenState::loadSeasons()
{
    QPointer<TvSeriesDetailScreenState> self(this);
    // Set here too, so that a direct call keeps a later start() from loading again.
    m_started = true;
    std::exception_ptr error;
    QList<Season> seasons;
    try {
        // Held in a local so that the API object outlives the suspended request.
        const std::optional<XtreamApi> api = ContentProvider::instance()->api();
        // Thrown so that a lacking provider takes the same path as a failed request.
        if (!api)
            throw XtreamException(AppLocalizations::of(this)->noProviderConfigured());
        QCoro::Task<QList<Season>> loading = api->getSeriesInfo(m_series.seriesId);
        seasons = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_pending = false;
    if (error) {
        m_failed = true;
        m_errorText = messageErreur(error, *AppLocalizations::of(this));
    } else {
        m_seasons = std::move(seasons);
        QList<SheetRowsModel::Row> rows;
        for (const Season &season : m_seasons)
            rows.append({season.name, 0, {}});
        m_seasonRows.setRows(std::move(rows));
        // Runs after m_seasons is filled, since it reads the shown season from there.
        rebuildEpisodes();
    }
    emit seasonsChanged();
}

QCoro::Task<> TvSeriesDetailScreenState::_loadFav()
{
    QPointer<TvSeriesDetailScreenState> self(this);
    const QList<qint64> ids = co_await FavoritesService::getSeriesIds();
    if (!self)
        co_return;
    const bool favorite = ids.contains(m_series.seriesId);
    // The flag follows the stored ids, and the signal goes out only on a real change.
    if (favorite == m_favorite)
        co_return;
    m_favorite = favorite;
    emit favoriteChanged();
}

QCoro::Task<> TvSeriesDetailScreenState::_toggleFav()
{
    QPointer<TvSeriesDetailScreenState> self(this);
    // A copy, since setSeries may replace m_series while the toggle is awaited.
    const Series series = m_series;
    co_await FavoritesService::toggleSeries(series.seriesId, series.name, series.cover.value_or(QString()));
    if (self)
        co_await _loadFav();
}

QCoro::Task<> TvSeriesDetailScreenState::_playEpisode(QList<Season> seasons, int seasonIndex, int episodeIndex)
{
    QPointer<TvSeriesDetailScreenState> self(this);
    const Series series = m_series;
    co_await PlayerOpening::openEpisodePlayer(series, std::move(seasons), seasonIndex, episodeIndex);
    if (self)
        co_await _loadFav();
}

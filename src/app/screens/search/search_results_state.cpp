/*
 * Keeps search results in step with the query, the catalogue and, for posters, the actor look-up.
 * Each of these triggers rebuild, which filters the provider's list into the model and then emits
 * resultsChanged. Opening a row reads the same model, so the row number refers to the matches as
 * displayed.
 */
#include "screens/search/search_results_state.h"

#include "frame/navigator.h"
#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "services/cinema_service.h"
#include "services/epg_service.h"
#include "utils/run_detached.h"

#include <QQuickItem>

namespace {

// The explicit reference return type avoids copying a name for every item the search examines.
const auto channelName = [](const LiveChannel &c) -> const QString & { return c.name; };
const auto movieName = [](const Movie &m) -> const QString & { return m.name; };
const auto seriesName = [](const Series &s) -> const QString & { return s.name; };

const QString kMovieDetail = QStringLiteral("qrc:/Zuvex/screens/touch/MovieDetailScreen.qml");
const QString kSeriesDetail = QStringLiteral("qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml");

} // namespace

SearchResultsState::SearchResultsState(QObject *parent) : QObject(parent)
{
    // The virtual rebuild is reached only through the signal, after the derived object exists;
    // calling it directly in this constructor would hit a pure virtual method.
    connect(ContentProvider::instance(), &ContentProvider::changed, this, [this] { rebuild(); });
}

void SearchResultsState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    rebuild();
}

LiveSearchResultsState::LiveSearchResultsState(QObject *parent) : SearchResultsState(parent)
{
    // Rows of search results carry no programme text.
    m_model.setProgramme([](qint64) { return QString(); });
}

void LiveSearchResultsState::rebuild()
{
    const SharedList<LiveChannel> items = ContentProvider::instance()->liveRecherche();
    m_model.setChannels(std::make_shared<const QList<LiveChannel>>(filterByName(items, m_query, channelName)));
    emit resultsChanged();
}

void LiveSearchResultsState::open(int row)
{
    // Holding the shared list keeps these matches alive during the call even if a rebuild replaces
    // the model's list.
    const SharedList<LiveChannel> shown = m_model.channels();
    if (row < 0 || row >= shown->size())
        return;
    runDetached(PlayerOpening::openLivePlayer(*shown, row));
}

PosterSearchResultsState::PosterSearchResultsState(bool series, QObject *parent)
    : SearchResultsState(parent), m_series(series)
{
    // Actor titles arrive a while after the query: they join the matches.
    connect(RechercheActeurs::instance(), &RechercheActeurs::changed, this, [this] { rebuild(); });
    // Gives the series variant an empty series list before the first rebuild fills it.
    if (m_series)
        m_model.setSeries({});
}

void PosterSearchResultsState::rebuild()
{
    QSet<QString> actorTitles;
    // Actor look-up needs at least four characters after normalization: three are skipped. An
    // answer not yet available counts as an empty set, and RechercheActeurs::changed runs the
    // rebuild again when it arrives.
    if (normalize(m_query).size() > 3)
        actorTitles = RechercheActeurs::instance()->titresPour(m_query).value_or(QSet<QString>());
    ContentProvider *catalogue = ContentProvider::instance();
    if (m_series) {
        CatalogueSearchOptions<Series> options;
        // Series are also matched on their cast, an absent cast counting as empty text; films get
        // no such option.
        options.castOf = [](const Series &s) { return s.cast.value_or(QString()); };
        m_model.setSeries(rechercheCatalogue(catalogue->seriesRecherche(), m_query, seriesName, actorTitles, options));
    } else {
        m_model.setMovies(rechercheCatalogue(catalogue->moviesRecherche(), m_query, movieName, actorTitles));
    }
    emit resultsChanged();
}

// The model's kind decides the page. The optional record guards against a bad row, which yields an
// empty map that open takes as nothing to do.
QVariantMap touchDetailRequest(const PosterListModel &posters, int row)
{
    if (!posters.holdsMovies()) {
        const std::optional<Series> series = posters.seriesAt(row);
        if (!series)
            return {};
        return {{QStringLiteral("page"), kSeriesDetail},
                {QStringLiteral("props"), QVariantMap{{QStringLiteral("series"), QVariant::fromValue(*series)}}}};
    }
    const std::optional<Movie> movie = posters.movieAt(row);
    if (!movie)
        return {};
    return {{QStringLiteral("page"), kMovieDetail},
            {QStringLiteral("props"), QVariantMap{{QStringLiteral("movie"), QVariant::fromValue(*movie)},
                                                  {QStringLiteral("listTitle"), QString()}}}};
}

QVariantMap PosterSearchResultsState::detailRequest(int row) const
{
    return touchDetailRequest(m_model, row);
}

void PosterSearchResultsState::open(int row, QQuickItem *from)
{
    const QVariantMap request = detailRequest(row);
    Navigator *navigator = Navigator::of(from);
    if (request.isEmpty() || !navigator)
        return;
    navigator->pushSlide(request.value(QStringLiteral("page")), request.value(QStringLiteral("props")).toMap());
}

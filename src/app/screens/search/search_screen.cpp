/*
 * Decides for each of three search pages whether it shows the prompt or results, and supplies its
 * hint, loading and title suggestions. Readiness is read from ContentProvider at every call, not
 * stored here. Changes of tab, query or catalogue raise the revision and emit readyChanged, which
 * makes QML ask again.
 */
#include "screens/search/search_screen.h"

#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "utils/run_detached.h"
#include "utils/search_utils.h"

#include <QCoroTask>
#include <QDebug>

namespace {

const auto channelName = [](const LiveChannel &c) -> const QString & { return c.name; };
const auto movieName = [](const Movie &m) -> const QString & { return m.name; };
const auto seriesName = [](const Series &s) -> const QString & { return s.name; };

// A failed load leaves the page on its prompt; the field's next tap tries
// again.
template<typename T>
QCoro::Task<> loadIgnoringFailure(QCoro::Task<SharedList<T>> loading)
{
    // The exception ends here, since the detached caller has nobody to receive it.
    try {
        co_await std::move(loading);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << QStringLiteral("Search: catalogue non chargé (") + e.what()
                                            + QStringLiteral(")");
    }
}

} // namespace

SearchScreenState::SearchScreenState(QObject *parent) : QObject(parent)
{
    connect(ContentProvider::instance(), &ContentProvider::changed, this, [this] {
        // Raised before the signal, so bindings that react to it read the new number.
        ++m_revision;
        emit readyChanged();
    });
}

void SearchScreenState::setCurrentTab(int tab)
{
    // Clamped before the comparison: tab 7 becomes 2 and changes nothing if page 2 is already
    // current.
    tab = std::clamp(tab, 0, 2);
    if (m_currentTab == tab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
    // Readiness belongs to the current page, so a new tab can change it with no load taking place.
    ++m_revision;
    emit readyChanged();
}

void SearchScreenState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    ++m_revision;
    emit readyChanged();
}

// A null list means not loaded; a loaded list without entries is still ready. Any page other than
// 0 or 1 is treated as series.
bool SearchScreenState::_readyFor(int page)
{
    const ContentProvider *catalogue = ContentProvider::instance();
    switch (page) {
    case 0:
        return catalogue->allLive() != nullptr;
    case 1:
        return catalogue->allMovies() != nullptr;
    default:
        return catalogue->allSeries() != nullptr;
    }
}

QString SearchScreenState::_hintFor(int page)
{
    const auto texts = AppLocalizations::of(nullptr);
    switch (page) {
    case 0:
        return texts->searchChannel();
    case 1:
        return texts->searchMovie();
    default:
        return texts->searchSeries();
    }
}

// Starts the load and returns; the page learns of new data through ContentProvider::changed, not
// from this task.
void SearchScreenState::load(int page)
{
    ContentProvider *catalogue = ContentProvider::instance();
    switch (page) {
    case 0:
        runDetached(loadIgnoringFailure(catalogue->loadAllLive()));
        break;
    case 1:
        runDetached(loadIgnoringFailure(catalogue->loadAllMovies()));
        break;
    default:
        runDetached(loadIgnoringFailure(catalogue->loadAllSeries()));
        break;
    }
}

bool SearchScreenState::showResults(int page) const
{
    // A query of spaces alone keeps the prompt.
    return _readyFor(page) && !m_query.trimmed().isEmpty();
}

// Suggestions come from the searchable lists, whereas readiness is judged on the full ones.
QStringList SearchScreenState::suggestions(const QString &text) const
{
    ContentProvider *catalogue = ContentProvider::instance();
    switch (m_currentTab) {
    case 0:
        return suggestionsTitres(catalogue->liveRecherche(), text, channelName);
    case 1:
        return suggestionsTitres(catalogue->moviesRecherche(), text, movieName);
    default:
        return suggestionsTitres(catalogue->seriesRecherche(), text, seriesName);
    }
}

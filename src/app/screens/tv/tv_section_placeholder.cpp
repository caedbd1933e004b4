/*
 * Counts the categories and items of one catalogue section and publishes the result or an error
 * text. load() starts _load() detached, which awaits count() for the current kind and then emits
 * changed; setting the kind loads nothing by itself.
 */
#include "screens/tv/tv_section_placeholder.h"

#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

namespace {

struct Counts
{
    qsizetype categories = 0;
    qsizetype items = 0;
};

QCoro::Task<Counts> count(TvSectionPlaceholderState::Kind kind)
{
    ContentProvider *catalogue = ContentProvider::instance();
    Counts counts;
    switch (kind) {
    case TvSectionPlaceholderState::Kind::Live: {
        counts.categories = (co_await catalogue->loadLiveCategories())->size();
        // The complete list is requested only after the categories have arrived, and a throw from
        // either request loses both counts, so no half result is shown.
        counts.items = (co_await catalogue->loadAllLive())->size();
        break;
    }
    case TvSectionPlaceholderState::Kind::Movies: {
        counts.categories = (co_await catalogue->loadMoviesCategories())->size();
        counts.items = (co_await catalogue->loadAllMovies())->size();
        break;
    }
    case TvSectionPlaceholderState::Kind::Series: {
        counts.categories = (co_await catalogue->loadSeriesCategories())->size();
        counts.items = (co_await catalogue->loadAllSeries())->size();
        break;
    }
    // No request is made, so both counts stay 0.
    case TvSectionPlaceholderState::Kind::None:
        break;
    }
    co_return counts;
}

} // namespace

TvSectionPlaceholderState::TvSectionPlaceholderState(QObject *parent)
    : QObject(parent)
{
}

void TvSectionPlaceholderState::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

void TvSectionPlaceholderState::load()
{
    runDetached(_load());
}

QCoro::Task<> TvSectionPlaceholderState::_load()
{
    QPointer<TvSectionPlaceholderState> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    std::exception_ptr error;
    Counts counts;
    try {
        // The kind is passed by value, so a setKind during the load does not change what is being
        // counted.
        QCoro::Task<Counts> counting = count(m_kind);
        counts = co_await std::move(counting);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_loading = false;
    if (error) {
        // The counts of an earlier load stay as they were after a failure.
        m_errorText = messageErreur(error, *AppLocalizations::of(this));
    } else {
        m_categoryCount = int(counts.categories);
        m_itemCount = int(counts.items);
    }
    emit changed();
}

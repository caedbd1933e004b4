/*
 * Shows one person's works from the user's catalogue and moves the page between its phases.
 * start() subscribes to the actor titles and launches a single catalogue load; each arrival of
 * titles, and the end of the load, leads to rebuild(). That method matches the loaded list against
 * the name and the known titles, updates the poster model when the works differ, and derives the
 * phase.
 */
#include "screens/actor/acteur_screen.h"

#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "services/cinema_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"
#include "utils/search_utils.h"

#include <QPointer>

ActeurScreenState::ActeurScreenState(QObject *parent) : QObject(parent) {}

// Stores and signals only; the name is read again at each rebuild.
void ActeurScreenState::setName(const QString &nom)
{
    if (m_nom == nom)
        return;
    m_nom = nom;
    emit configChanged();
}

void ActeurScreenState::setPhoto(const QString &photo)
{
    if (m_photo == photo)
        return;
    m_photo = photo;
    emit configChanged();
}

// Choose the kind before start(): the load fetches only the list of the kind set at that moment,
// and rebuild() reads this flag again.
void ActeurScreenState::setSeries(bool series)
{
    if (m_series == series)
        return;
    m_series = series;
    emit configChanged();
}

void ActeurScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    // Titles may arrive before the catalogue does; rebuild() ignores them until m_loaded is set,
    // then reads them from the service.
    connect(RechercheActeurs::instance(), &RechercheActeurs::changed, this, &ActeurScreenState::rebuild);
    runDetached(loadCatalogue());
}

QCoro::Task<> ActeurScreenState::loadCatalogue()
{
    QPointer<ActeurScreenState> self(this);
    // Set here too, so a start() after a direct call returns at once.
    m_started = true;
    const bool series = m_series;
    // The error is kept and handled after the check on `self`, because showing it touches members.
    std::exception_ptr error;
    SharedList<Movie> movies;
    SharedList<Series> shows;
    try {
        if (series) {
            QCoro::Task<SharedList<Series>> loading = ContentProvider::instance()->loadAllSeries();
            shows = co_await std::move(loading);
        } else {
            QCoro::Task<SharedList<Movie>> loading = ContentProvider::instance()->loadAllMovies();
            movies = co_await std::move(loading);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        // The spinner would otherwise turn for ever: the reason replaces it.
        m_errorText = messageErreur(error, *AppLocalizations::of(this));
        // errorText is notified by phaseChanged, so the text has to be in place before the phase
        // changes.
        setPhase(QStringLiteral("failed"));
        co_return;
    }
    // The kind that was not loaded, or a null result, becomes an empty list, so rebuild() has no
    // null list to handle.
    m_movies = movies ? movies : std::make_shared<const QList<Movie>>();
    m_shows = shows ? shows : std::make_shared<const QList<Series>>();
    m_loaded = true;
    rebuild();
}

void ActeurScreenState::rebuild()
{
    if (!m_loaded)
        return;
    // No value means that titles for this name have not arrived; an empty set means that they have
    // and there are none.
    const std::optional<QSet<QString>> titles = RechercheActeurs::instance()->titresPour(m_nom);
    const QSet<QString> known = titles.value_or(QSet<QString>());
    const auto name = [](const auto &item) { return item.name; };
    qsizetype count = 0;
    if (m_series) {
        CatalogueSearchOptions<Series> options;
        // An absent cast is searched as empty text.
        options.castOf = [](const Series &s) { return s.cast.value_or(QString()); };
        QList<Series> works = oeuvresActeur(m_shows, m_nom, name, known, options);
        count = works.size();
        // Titles of other people arrive too: an unchanged list keeps the
        // grid (and its focus) as it is.
        if (works != m_works.seriesList() || m_works.holdsMovies())
            m_works.setSeries(std::make_shared<const QList<Series>>(std::move(works)), m_nom);
    } else {
        QList<Movie> works = oeuvresActeur(m_movies, m_nom, name, known);
        count = works.size();
        if (works != m_works.movies())
            m_works.setMovies(std::make_shared<const QList<Movie>>(std::move(works)), m_nom);
    }
    // Works found early show at once, even before the titles arrive. With 0 works the page waits
    // while there is no title set, and says noResults once there is one, even an empty one.
    if (count > 0)
        setPhase(QStringLiteral("works"));
    else
        setPhase(titles ? QStringLiteral("noResults") : QStringLiteral("waiting"));
}

void ActeurScreenState::setPhase(const QString &phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

/*
 * Builds the four rails of the landing page and opens what its tiles and cards lead to.
 * _recharger() makes sure the catalogue has a login, loads the rail data and passes it to
 * setRailsData(), which fills the four models and signals the page to read rails() again. ouvrir()
 * turns a rail and a row back into an entry of m_railsData, so data and models must change
 * together. The section cards take another path, through the stored login and the kind of device.
 */
#include "screens/landing/landing_screen.h"

#include "frame/app_theme.h"
#include "frame/tv_router_state.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "screens/player/player_opening.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"

#include <algorithm>
#include <tuple>

namespace {

const QString kMovieDetail = QStringLiteral("qrc:/Zuvex/screens/touch/MovieDetailScreen.qml");
const QString kSeriesDetail = QStringLiteral("qrc:/Zuvex/screens/touch/SeriesDetailScreen.qml");
const QString kLogin = QStringLiteral("qrc:/Zuvex/screens/login/LoginScreen.qml");
const QString kPairing = QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml");
const QString kRating = QStringLiteral("qrc:/Zuvex/screens/rating/RatingScreen.qml");

// The fixed look of a rail. The title is a key, not a text, and the colour is a function called
// each time rails() builds its list, so the page gets the colour of that moment.
struct RailLook
{
    const char *titleKey;
    const char *icon;
    QColor (*colour)();
    bool portrait;
};

// In the order of LandingScreenState::Rail.
const RailLook kRails[] = {
    {"continueWatching", "play_circle", &AppTheme::accent, true},
    {"favoriteChannels", "live_tv", &AppTheme::cardLive, false},
    {"favoriteMovies", "movie", &AppTheme::cardMovies, true},
    {"favoriteSeries", "tv", &AppTheme::cardSeries, true},
};

QString categoriesScreen(LandingScreenState::Section section)
{
    switch (section) {
    case LandingScreenState::LiveSection:
        return QStringLiteral("qrc:/Zuvex/screens/categories/LiveCategoriesScreen.qml");
    case LandingScreenState::MoviesSection:
        return QStringLiteral("qrc:/Zuvex/screens/categories/MoviesCategoriesScreen.qml");
    // Series leaves the switch for the last return, so the function has a value on every path.
    case LandingScreenState::SeriesSection:
        break;
    }
    return QStringLiteral("qrc:/Zuvex/screens/categories/SeriesCategoriesScreen.qml");
}

// Whether the rails of `a` and `b` show the same tiles: the same works with
// the same names and pictures, and the same positions.
bool sameRails(const HomeRailsData &a, const HomeRailsData &b)
{
    // std::tie compares the fields by value without copying them. A film whose other fields
    // changed still counts as the same tile; a different number or order of films does not.
    const auto channelTile = [](const LiveChannel &c) { return std::tie(c.streamId, c.name, c.streamIcon); };
    const auto movieTile = [](const Movie &m) { return std::tie(m.streamId, m.name, m.streamIcon); };
    const auto seriesTile = [](const Series &s) { return std::tie(s.seriesId, s.name, s.cover); };
    return a.reprises == b.reprises && std::ranges::equal(a.chaines, b.chaines, {}, channelTile, channelTile)
        && std::ranges::equal(a.films, b.films, {}, movieTile, movieTile)
        && std::ranges::equal(a.series, b.series, {}, seriesTile, seriesTile);
}

} // namespace

LandingScreenState::LandingScreenState(QObject *parent)
    : TouchPageState(parent)
{
}

QVariantList LandingScreenState::rails() const
{
    if (m_railsData.estVide())
        return {};
    // Indexed by Rail, like kRails: the enum, that table and this array must keep one order, or a
    // rail would show the tiles of another.
    const QObject *models[] = {&m_reprises, &m_chaines, &m_films, &m_series};
    QVariantList out;
    for (int rail = ContinueWatching; rail <= FavoriteSeries; ++rail) {
        const RailLook &look = kRails[rail];
        // A rail without items is still listed here, with an empty model. The const_cast is needed
        // because this method is const, while the page receives a plain QObject pointer.
        out.append(QVariantMap{{QStringLiteral("rail"), rail},
                               {QStringLiteral("titleKey"), QLatin1String(look.titleKey)},
                               {QStringLiteral("icon"), QLatin1String(look.icon)},
                               {QStringLiteral("colour"), look.colour()},
                               {QStringLiteral("portrait"), look.portrait},
                               {QStringLiteral("model"), QVariant::fromValue(const_cast<QObject *>(models[rail]))}});
    }
    return out;
}

void LandingScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_chargerRangees());
    connect(FavoritesService::instance(), &FavoritesService::revisionChanged, this,
            [this] { runDetached(_chargerRangees()); });
    // Rails that miss stored favourites (a complete list that failed or did
    // not hold them yet) are built again once the catalogue has new lists:
    // otherwise they stay short until the next change of the favourites.
    // A favourite the provider no longer lists keeps them incomplete: the
    // rails are then rebuilt only when a tile changes.
    connect(ContentProvider::instance(), &ContentProvider::changed, this, [this] {
        if (!m_railsData.complete)
            runDetached(_recharger(IfDifferent));
    });
}

// The path of the first load and of changed favourites: the rails are replaced without comparing
// them.
QCoro::Task<> LandingScreenState::_chargerRangees()
{
    return _recharger(Always);
}

QCoro::Task<> LandingScreenState::_recharger(Replacement replacement)
{
    ContentProvider *provider = ContentProvider::instance();
    QPointer<LandingScreenState> self(this);
    // Loads overlap (each change of the favourites starts one) and need not
    // end in order: only the newest one's rails are shown.
    const quint64 ticket = ++m_loadGeneration;
    // After a restart nothing else hands the stored login to the catalogue
    // on this interface: the rails would stay empty though favourites and
    // positions are stored.
    if (!provider->api()) {
        QCoro::Task<std::optional<XtreamCredentials>> stored = TVRouterState::_loadTVXtream(QPointer<QObject>(self.data()));
        co_await std::move(stored);
        // Still no API means no catalogue to read, so the rails already shown stay as they are.
        if (!self || !provider->api())
            co_return;
    }
    QCoro::Task<HomeRailsData> loading = HomeRailsService::charger(provider);
    HomeRailsData railsData = co_await std::move(loading);
    // Compared with the newest load started, not the newest one ended: with ticket 3 and
    // m_loadGeneration at 4, this result is dropped although load 4 may still be running.
    if (!self || self->m_loadGeneration != ticket)
        co_return;
    // With the same tiles the models are not refilled and railsChanged is not emitted, so the page
    // keeps its rails undisturbed. The flag is still taken over, because the catalogue listener in
    // start() uses it to decide on another load.
    if (replacement == IfDifferent && sameRails(self->m_railsData, railsData))
        self->m_railsData.complete = railsData.complete;
    else
        self->setRailsData(std::move(railsData));
}

// Replaces the data and the four models together. The rows keep the order and number of the lists
// in m_railsData, which ouvrir() relies on when it uses a row as an index.
void LandingScreenState::setRailsData(HomeRailsData railsData)
{
    // The parameter must not be read after this move, so the loops below go through the member.
    m_railsData = std::move(railsData);
    QList<RailItem> reprises;
    for (const PlaybackProgress &position : std::as_const(m_railsData.reprises))
        reprises.append({position.title().isEmpty() ? QStringLiteral("—") : position.title(), position.icon(),
                         position.fraction()});
    QList<RailItem> chaines;
    // A channel has no playback position, hence the fraction 0; a missing icon becomes an empty
    // string.
    for (const LiveChannel &channel : std::as_const(m_railsData.chaines))
        chaines.append({channel.name, channel.streamIcon.value_or(QString()), 0});
    m_reprises.setItems(std::move(reprises));
    m_chaines.setItems(std::move(chaines));
    m_films.setMovies(std::make_shared<const QList<Movie>>(m_railsData.films));
    m_series.setSeries(std::make_shared<const QList<Series>>(m_railsData.series));
    // Emitted last, so that a page reading rails() in response finds all four models filled.
    emit railsChanged();
}

void LandingScreenState::ouvrir(int rail, int row)
{
    switch (rail) {
    case ContinueWatching:
        // The position is passed by value: _ouvrirReprise() waits, and a reload may replace
        // m_railsData meanwhile.
        if (row >= 0 && row < m_railsData.reprises.size())
            runDetached(_ouvrirReprise(m_railsData.reprises.at(row)));
        break;
    case FavoriteChannels:
        // The player receives the whole rail along with the row, not just the one channel.
        if (row >= 0 && row < m_railsData.chaines.size())
            runDetached(PlayerOpening::openLivePlayer(m_railsData.chaines, row,
                                                      AppLocalizations::of(this)->favoritesFolder()));
        break;
    case FavoriteMovies:
        if (row >= 0 && row < m_railsData.films.size())
            openPage(kMovieDetail, {{QStringLiteral("movie"), QVariant::fromValue(m_railsData.films.at(row))},
                                    {QStringLiteral("listTitle"), QString()}});
        break;
    case FavoriteSeries:
        if (row >= 0 && row < m_railsData.series.size())
            openPage(kSeriesDetail, {{QStringLiteral("series"), QVariant::fromValue(m_railsData.series.at(row))}});
        break;
    default:
        break;
    }
}

QCoro::Task<> LandingScreenState::_ouvrirReprise(PlaybackProgress position)
{
    QPointer<LandingScreenState> self(this);
    ContentProvider *provider = ContentProvider::instance();
    // The position of an episode leads to the page of its series; any other type is looked up as a
    // film. When nothing is found, no page opens.
    if (position.type() == QLatin1String("episode")) {
        QCoro::Task<std::optional<Series>> finding = HomeRailsService::serieDeLaReprise(provider, position);
        const std::optional<Series> series = co_await std::move(finding);
        if (self && series)
            self->openPage(kSeriesDetail, {{QStringLiteral("series"), QVariant::fromValue(*series)}});
        co_return;
    }
    QCoro::Task<std::optional<Movie>> finding = HomeRailsService::filmDeLaReprise(provider, position);
    const std::optional<Movie> movie = co_await std::move(finding);
    if (self && movie)
        self->openPage(kMovieDetail,
                       {{QStringLiteral("movie"), QVariant::fromValue(*movie)}, {QStringLiteral("listTitle"), QString()}});
}

void LandingScreenState::navigateToSection(int section)
{
    // Checked as an integer, before the cast to Section, which would let an out-of-range value
    // through.
    if (section >= LiveSection && section <= SeriesSection)
        runDetached(_navigateToSection(Section(section)));
}

// Chooses the page behind a card. Outside a TV it is the sign-in page; on a TV a stored login
// opens the categories of the section, and without one the pairing page opens.
QCoro::Task<> LandingScreenState::_navigateToSection(Section section)
{
    const bool tv = DeviceType::isTv();
    QPointer<LandingScreenState> self(this);
    QCoro::Task<std::optional<XtreamCredentials>> reading = CredentialsStore::lireXtream();
    const std::optional<XtreamCredentials> credentials = co_await std::move(reading);
    if (!self)
        co_return;
    if (!tv) {
        // Without a signed-in cloud user (this build has no cloud sign-in)
        // every card leads to the sign-in page, whatever is stored.
        self->openPage(kLogin, self->withLocale());
    } else if (credentials) {
        self->_openSection(section, *credentials);
    } else {
        self->openPage(kPairing, self->withLocale());
    }
}

void LandingScreenState::_openSection(Section section, const XtreamCredentials &credentials)
{
    ContentProvider *provider = ContentProvider::instance();
    // The login is handed over before the page opens, so that the page does not start without a
    // provider. An API already set is kept, not replaced by the stored login.
    if (!provider->api())
        provider->setCredentials(credentials);
    openPage(categoriesScreen(section), withLocale());
}

void LandingScreenState::openRating()
{
    openPage(kRating, {});
}

// Opens the same page, with the same properties, as a section card does outside a TV.
void LandingScreenState::openLogin()
{
    openPage(kLogin, withLocale());
}

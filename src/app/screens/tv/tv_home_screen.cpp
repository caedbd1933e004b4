#include "screens/tv/tv_home_screen.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "frame/app_theme.h"
#include "frame/log_categories.h"
#include "frame/navigator.h"
#include "providers/content_provider.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"
#include "utils/run_detached.h"
#include "widgets/tv/tv_onglet_retour.h"

#include <QColor>
#include <QDebug>
#include <QUrl>
#include <QVariantMap>

using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds &syncInterval()
{
    static std::chrono::milliseconds interval = 30s;
    return interval;
}

// What the view hands a section's page when it builds it.
enum class Given { Nothing, SwitchTo, Active, LocaleProvider };

struct Section
{
    const char *labelKey;
    const char *icon;
    QColor (*colour)(); // the entry's colour in the theme, or none
    // The section's page.
    const char *page;
    bool ownStack;
    Given given;
};

// The sections in sidebar order; the index is the tab number.
const std::array<Section, TvHomeScreenState::kTabCount> kSections{{
    {"home", "home", nullptr, "screens/tv/TvWelcomeContent.qml", true, Given::SwitchTo},
    {"direct", "live", &AppTheme::kindLive, "screens/tv/TvLiveScreen.qml", true, Given::Active},
    {"movies", "movie", &AppTheme::kindMovies, "screens/tv/TvMoviesScreen.qml", true, Given::Active},
    {"series", "tv", &AppTheme::kindSeries, "screens/tv/TvSeriesScreen.qml", true, Given::Active},
    {"myFavorites", "star", &AppTheme::kindFavorites, "screens/tv/TvFavoritesScreen.qml", true, Given::Nothing},
    {"settings", "settings", nullptr, "screens/tv/TvSettingsScreen.qml", false, Given::LocaleProvider},
}};

QString givenName(Given given)
{
    switch (given) {
    case Given::SwitchTo:
        return QStringLiteral("switchTo");
    case Given::Active:
        return QStringLiteral("active");
    case Given::LocaleProvider:
        return QStringLiteral("localeProvider");
    case Given::Nothing:
        break;
    }
    return {};
}

// Keys of the live, films and series sections are never reused, like fresh
// global keys.
quint64 nextKeySerial()
{
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

TvHomeScreenState::TvHomeScreenState(QObject *parent)
    : QObject(parent)
    , m_signOutEpoch(SyncIdentity::signOutEpoch())
{
    _nouvellesCles();
    connect(ContentProvider::instance(), &ContentProvider::changed, this, &TvHomeScreenState::playlistNameChanged);
    connect(&m_syncTimer, &QTimer::timeout, this, [this] { runDetached(pass(QPointer<TvHomeScreenState>(this))); });
}

void TvHomeScreenState::setSyncIntervalForTests(std::chrono::milliseconds interval)
{
    syncInterval() = interval;
}

QStringList TvHomeScreenState::sectionKeys() const
{
    const QString refresh = QString::number(m_refreshCounter);
    return {QStringLiteral("accueil-") + refresh, m_tabKeys[1], m_tabKeys[2], m_tabKeys[3],
            QStringLiteral("favoris-") + refresh, QStringLiteral("reglages")};
}

QVariantList TvHomeScreenState::sections()
{
    QVariantList out;
    for (const Section &s : kSections) {
        QVariantMap entry;
        entry.insert(QStringLiteral("labelKey"), QLatin1String(s.labelKey));
        entry.insert(QStringLiteral("icon"), QLatin1String(s.icon));
        // An entry without a colour shows its icon in the text colour.
        entry.insert(QStringLiteral("colour"), s.colour ? s.colour() : AppTheme::bodyText());
        entry.insert(QStringLiteral("page"), QUrl(QStringLiteral("qrc:/Zuvex/") + QLatin1String(s.page)));
        entry.insert(QStringLiteral("ownStack"), s.ownStack);
        entry.insert(QStringLiteral("given"), givenName(s.given));
        out.append(entry);
    }
    return out;
}

QString TvHomeScreenState::playlistName() const
{
    const std::optional<XtreamApi> &api = ContentProvider::instance()->api();
    return api ? api->credentials().playlistName : QString();
}

void TvHomeScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_poserCompteConnu());
    runDetached(pass(QPointer<TvHomeScreenState>(this)));
    // Passes are not serialised: a tick starts one even while another runs.
    m_syncTimer.start(syncInterval());
}

void TvHomeScreenState::_switchTo(int tab)
{
    if (tab < 0 || tab >= kTabCount || tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}

void TvHomeScreenState::setSectionItem(int tab, QObject *item)
{
    if (tab >= 0 && tab < kTabCount)
        m_sectionItems[size_t(tab)] = item;
}

QObject *TvHomeScreenState::sectionItem(int tab) const
{
    return tab >= 0 && tab < kTabCount ? m_sectionItems[size_t(tab)].data() : nullptr;
}

void TvHomeScreenState::setSectionNavigator(int tab, Navigator *navigateur)
{
    if (tab >= 0 && tab < kTabCount)
        m_navigators[size_t(tab)] = navigateur;
}

void TvHomeScreenState::backRefused()
{
    Navigator *pile = m_navigators[size_t(m_currentTab)];
    if (pile && pile->canPop()) {
        pile->maybePop();
        return;
    }
    if (m_currentTab == 0) {
        emit exitRequested();
        return;
    }
    // The section's first page may use this Back itself (closing a category).
    if (pile)
        pile->maybePop();
    _surRetour();
}

void TvHomeScreenState::_surRetour()
{
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TvHomeScreenState>(this)] {
            if (!self)
                return;
            // Only the live, films and series sections take part; their page
            // is their Back guard, which knows the section's state.
            const int tab = self->m_currentTab;
            QObject *section = tab >= 1 && tab <= 3 ? self->m_sectionItems[size_t(tab)].data() : nullptr;
            if (auto *guard = qobject_cast<TabBackGuard *>(section))
                section = guard->section();
            const TabBackOutcome outcome = tabBackOutcome(true, tab, section);
            if (outcome != TabBackOutcome::ToWelcome)
                return;
            self->_switchTo(0);
            emit self->menuFocusRequested();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> TvHomeScreenState::_poserCompteConnu()
{
    QPointer<TvHomeScreenState> self(this);
    try {
        QCoro::Task<std::optional<qint64>> reading = TvDeviceService::compteLocal();
        const std::optional<qint64> account = co_await std::move(reading);
        if (self && account)
            ContentProvider::instance()->setActiveAccount(*account);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvHome: compte appairé illisible (") + errorText(e)
                                         + QStringLiteral(")");
    }
    // Loading before this point would neither read nor fill the account's
    // disk cache.
    if (self && !self->m_sectionsReady) {
        self->m_sectionsReady = true;
        emit self->sectionsReadyChanged();
    }
}

QCoro::Task<> TvHomeScreenState::_synchroniser()
{
    QCoro::Task<> running = pass(QPointer<TvHomeScreenState>(this));
    co_await std::move(running);
}

bool TvHomeScreenState::PassGuard::holds() const
{
    return home && SyncIdentity::epochHolds(signOutEpoch);
}

QCoro::Task<> TvHomeScreenState::pass(QPointer<TvHomeScreenState> self)
{
    if (!self)
        co_return;
    const PassGuard guard{self, self->m_signOutEpoch};
    // A failed step ends the pass; the next tick tries again.
    try {
        QCoro::Task<> body = passBody(guard);
        co_await std::move(body);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("tv-sync: passe interrompue (") + errorTypeName(e)
                                         + QStringLiteral(")");
    } catch (...) {
        qCWarning(lcTv).noquote() << QStringLiteral("tv-sync: passe interrompue");
    }
}

// The guard is asked after every wait and before every write: a sign-out
// clears the stored account, so an answer that arrives after it began would
// otherwise look like a new account and store the old one again.
QCoro::Task<> TvHomeScreenState::passBody(PassGuard guard)
{
    QCoro::Task<std::optional<TvSyncResult>> device = TvDeviceService::synchroniser();
    const std::optional<TvSyncResult> answer = co_await std::move(device);
    if (!guard.holds() || !answer)
        co_return;

    QCoro::Task<> identity = SyncIdentity::poserTv(answer->accountId, answer->firebaseUid, guard.signOutEpoch);
    co_await std::move(identity);
    if (!guard.holds())
        co_return;

    QCoro::Task<std::optional<qint64>> reading = TvDeviceService::compteLocal();
    const std::optional<qint64> stored = co_await std::move(reading);
    if (!guard.holds())
        co_return;

    bool playlistChanged = false;
    if (answer->credentials) {
        QCoro::Task<bool> check = PlaylistIdentity::aChange(*answer->credentials);
        playlistChanged = co_await std::move(check);
        if (!guard.holds())
            co_return;
    }

    if (stored == answer->accountId && !playlistChanged) {
        QCoro::Task<> data = _synchroniserDonnees(guard.signOutEpoch);
        co_await std::move(data);
        co_return;
    }
    if (answer->m3uUnsupported) {
        qCInfo(lcTv).noquote() << QStringLiteral("tv-sync: compte actif en M3U statique, changement ignoré");
        co_return;
    }
    if (!answer->credentials)
        co_return;
    QCoro::Task<> applying = apply(guard, answer->accountId, *answer->credentials);
    co_await std::move(applying);
}

// The new login and account are stored before the playlist signature moves,
// so that a pass cut short is applied again by the next one. A write that
// was already under way when a sign-out began lands before the sign-out's
// own removal of it: the credential store and the databases serve their
// callers in turn.
QCoro::Task<> TvHomeScreenState::apply(PassGuard guard, qint64 accountId, XtreamCredentials credentials)
{
    QCoro::Task<bool> writing = CredentialsStore::ecrireXtream(credentials);
    const bool written = co_await std::move(writing);
    if (!guard.holds())
        co_return;
    if (!written) {
        qCWarning(lcTv).noquote() << QStringLiteral("tv-sync: identifiants non enregistrés, compte ")
                                         + QString::number(accountId) + QStringLiteral(" non appliqué");
        co_return;
    }
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    QCoro::Task<> remember = TvDeviceService::memoriserCompte(accountId, guard.signOutEpoch);
    co_await std::move(remember);
    if (!guard.holds())
        co_return;

    QCoro::Task<bool> identity = PlaylistIdentity::reconcilier(credentials);
    co_await std::move(identity);
    if (!guard.holds())
        co_return;

    ContentProvider *catalogue = ContentProvider::instance();
    QCoro::Task<> emptying = catalogue->viderCacheDisque();
    co_await std::move(emptying);
    if (!guard.holds())
        co_return;

    catalogue->setActiveAccount(accountId);
    catalogue->setCredentials(credentials);
    guard.home->rebuildSections();
    qCInfo(lcTv).noquote() << QStringLiteral("tv-sync: compte ") + QString::number(accountId)
                                  + QStringLiteral(" appliqué, listes rechargées");

    QCoro::Task<> data = _synchroniserDonnees(guard.signOutEpoch);
    co_await std::move(data);
}

void TvHomeScreenState::rebuildSections()
{
    ++m_refreshCounter;
    _nouvellesCles();
    emit sectionKeysChanged();
}

void TvHomeScreenState::_nouvellesCles()
{
    for (int tab = 1; tab <= 3; ++tab)
        m_tabKeys[size_t(tab)] = QStringLiteral("onglet-") + QString::number(nextKeySerial());
}

QCoro::Task<> TvHomeScreenState::_synchroniserDonnees(quint64 startedAtEpoch)
{
    // The pass belongs to the identity it starts with: once the user signs
    // out or another account takes the screen, no later step may run for
    // the old one.
    const quint64 generation = SyncIdentity::generation();
    const auto forgotten = [generation] { return generation != SyncIdentity::generation(); };
    const std::optional<QString> uid = SyncIdentity::firebaseUid();
    const std::optional<qint64> account = SyncIdentity::accountId();
    if (!uid || uid->isEmpty() || !account)
        co_return;
    QCoro::Task<bool> favourites = FavoritesService::synchroniser(startedAtEpoch);
    co_await std::move(favourites);
    if (forgotten())
        co_return;
    QCoro::Task<> hidden = HiddenCategoriesService::synchroniser(startedAtEpoch);
    co_await std::move(hidden);
    if (forgotten())
        co_return;
    QCoro::Task<> progress = PlaybackProgressService::synchroniser(*account, *uid, startedAtEpoch);
    co_await std::move(progress);
}

/*
 * Switches the tabs of the touch home and runs its background synchronisation. A tap goes through
 * _allerA(), which may send the user to the credentials page first; a notification's tab arrives
 * through _onPendingTab(). The timer, the account list and the return to the foreground all lead
 * to startSync(), whose run takes its steps one after the other and stops early when the identity
 * changes. start() must come first: it connects these sources, while firstFrameDrawn() serves a
 * tab that was already waiting.
 */
#include "screens/home/home_shell.h"

#include "core/bounded_wait.h"
#include "core/errors.h"
#include "frame/log_categories.h"
#include "frame/notification_router.h"
#include "frame/tv_router_state.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/subscription_service.h"
#include "services/sync_identity.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QGuiApplication>

using namespace std::chrono_literals;

namespace {

// Returned by reference so that the test setter can replace it. The timer reads it at each start,
// so a new value does not alter a period already running.
std::chrono::milliseconds &syncInterval()
{
    static std::chrono::milliseconds interval = 30s;
    return interval;
}

std::chrono::milliseconds &accountLookupTimeout()
{
    static std::chrono::milliseconds timeout = 12s;
    return timeout;
}

bool catalogueTab(int index)
{
    return index >= 1 && index <= 3;
}

} // namespace

HomeShellState::HomeShellState(QObject *parent)
    : TouchPageState(parent)
{
    connect(&m_syncTimer, &QTimer::timeout, this, &HomeShellState::startSync);
}

HomeShellState::~HomeShellState()
{
    if (m_started)
        NotificationRouter::applicationIndisponible();
}

void HomeShellState::setSyncIntervalForTests(std::chrono::milliseconds interval)
{
    syncInterval() = interval;
}

void HomeShellState::setAccountLookupTimeoutForTests(std::chrono::milliseconds timeout)
{
    accountLookupTimeout() = timeout;
}

void HomeShellState::setCurrentTab(int tab)
{
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}

void HomeShellState::start(int firstTab)
{
    if (m_started)
        return;
    m_started = true;
    // A first tab of 7 becomes 4, and -1 becomes 0.
    setCurrentTab(std::clamp(firstTab, 0, kTabCount - 1));
    connect(NotificationRouter::instance(), &NotificationRouter::pendingNotificationTabChanged, this,
            &HomeShellState::_onPendingTab);
    // The cast gives null under a plain QCoreApplication, which has no application state to
    // follow.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, &HomeShellState::handleApplicationState);
    connect(AccountsService::instance(), &AccountsService::revisionChanged, this,
            &HomeShellState::startSync);
    startSync();
    _demarrerSyncPeriodique();
}

void HomeShellState::firstFrameDrawn()
{
    NotificationRouter::applicationPrete();
    // A tab requested before start() connected the listener gave no signal here, so it is looked
    // up once directly.
    _onPendingTab();
}

void HomeShellState::allerA(int index)
{
    if (index >= 0 && index < kTabCount)
        runDetached(_allerA(index));
}

QCoro::Task<> HomeShellState::_allerA(int index)
{
    QPointer<HomeShellState> self(this);
    // Only a catalogue tab without a provider API goes through the checks; the home page and the
    // settings open at once.
    if (catalogueTab(index) && !ContentProvider::instance()->api()) {
        QCoro::Task<bool> asking = CredentialsStore::aUnePlaylist();
        const bool playlist = co_await std::move(asking);
        if (!self)
            co_return;
        if (!playlist) {
            self->openPage(QStringLiteral("qrc:/Zuvex/screens/credentials/CredentialsScreen.qml"),
                           self->withLocale({{QStringLiteral("prefill"), false}}));
            co_return;
        }
        // A stored login opens the tab on its catalogue, not on an error
        // that no provider is set up.
        QCoro::Task<std::optional<XtreamCredentials>> stored = TVRouterState::_loadTVXtream(QPointer<QObject>(self.data()));
        co_await std::move(stored);
        if (!self)
            co_return;
    }
    self->setCurrentTab(index);
}

void HomeShellState::_onPendingTab()
{
    const std::optional<int> tab = NotificationRouter::pendingNotificationTab();
    if (!tab || *tab < 0 || *tab >= kTabCount)
        return;
    setCurrentTab(*tab);
    // Cleared after use so that the request is served once. Should this emit the change signal
    // again, the nested call finds no tab and returns.
    NotificationRouter::setPendingNotificationTab(std::nullopt);
}

void HomeShellState::startSync()
{
    runDetached(_synchroniserDonnees());
}

QCoro::Task<> HomeShellState::_synchroniserDonnees()
{
    emit synchronisationStarted();
    // The pass belongs to the identity it starts with (see the TV home's).
    const quint64 epoch = SyncIdentity::signOutEpoch();
    // Taken before the first wait, so that forgotten() compares with the identity the run began
    // with and not one that arrived meanwhile.
    const quint64 generation = SyncIdentity::generation();
    const auto forgotten = [generation] { return generation != SyncIdentity::generation(); };
    const std::optional<QString> uid = SyncIdentity::firebaseUid();
    if (!uid || uid->isEmpty())
        co_return;
    QPointer<HomeShellState> self(this);
    QCoro::Task<bool> favourites = FavoritesService::synchroniser(epoch);
    co_await std::move(favourites);
    // After a change of identity the next steps would mix two users' data, so the waits before the
    // playback positions are each followed by this test.
    if (forgotten())
        co_return;
    QCoro::Task<> hidden = HiddenCategoriesService::synchroniser(epoch);
    co_await std::move(hidden);
    // The next step is a member call, so the object must still exist too.
    if (!self || forgotten())
        co_return;
    QCoro::Task<> account = self->_resoudreCompte();
    co_await std::move(account);
    if (forgotten())
        co_return;
    // Read after the look-up, which may just have supplied the id. Without one the positions are
    // skipped and the subscription is still checked.
    if (const std::optional<qint64> accountId = SyncIdentity::accountId()) {
        QCoro::Task<> progress = PlaybackProgressService::synchroniser(*accountId, *uid, epoch);
        co_await std::move(progress);
    }
    if (!self)
        co_return;
    QCoro::Task<> subscription = self->_verifierAbonnement();
    co_await std::move(subscription);
}

void HomeShellState::_demarrerSyncPeriodique()
{
    // Starting a running QTimer restarts its period, so after a return to the foreground the next
    // tick is a full interval away from the run just begun.
    m_syncTimer.start(syncInterval());
    emit syncTimerActiveChanged();
}

// Refreshes the server accounts under a time limit. m_accountLookupStarted is raised before the
// wait, so an overlapping run, such as one begun by a new account list, does not start a second
// look-up. A failure lowers it and a later run tries again; success leaves it raised.
QCoro::Task<> HomeShellState::_resoudreCompte()
{
    if (m_accountLookupStarted || SyncIdentity::accountId())
        co_return;
    m_accountLookupStarted = true;
    QPointer<HomeShellState> self(this);
    QString failure;
    try {
        QCoro::Task<> lookup = waitAtMost(
            []() -> QCoro::Task<> {
                QCoro::Task<QList<Account>> refreshing = AccountsService::rafraichir();
                co_await std::move(refreshing);
            },
            accountLookupTimeout());
        co_await std::move(lookup);
    } catch (const std::exception &e) {
        failure = errorTypeName(e);
    }
    // A null string means that nothing was thrown; the catch stores the error's type name.
    if (failure.isNull())
        co_return;
    if (self)
        self->m_accountLookupStarted = false;
    qCInfo(lcTouch).noquote() << QStringLiteral("Compte serveur introuvable pour l'instant (") + failure
                                     + QLatin1Char(')');
}

QCoro::Task<> HomeShellState::_verifierAbonnement()
{
    // A local copy, so it stays valid across the wait even if the provider changes its API.
    const std::optional<XtreamApi> api = ContentProvider::instance()->api();
    if (DeviceType::isTv() || !api)
        co_return;
    QPointer<HomeShellState> self(this);
    QCoro::Task<std::optional<SubscriptionInfo>> refreshing = SubscriptionService::rafraichir(*api);
    const std::optional<SubscriptionInfo> info = co_await std::move(refreshing);
    if (!info || !self)
        co_return;
    // The lambda captures nothing, so the text can be built even after this object is gone.
    QCoro::Task<> checking = SubscriptionService::verifierEcheance(
        *info, [](qint64 days) { return AppLocalizations::of(nullptr)->subscriptionExpiringBody(days); });
    co_await std::move(checking);
}

void HomeShellState::handleApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        startSync();
        _demarrerSyncPeriodique();
        break;
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
        m_syncTimer.stop();
        emit syncTimerActiveChanged();
        break;
    // An inactive application, for example one still visible but without the focus, keeps its
    // ticks.
    case Qt::ApplicationInactive:
        break;
    }
}

/*
 * Runs the start of the application as a chain of coroutines on the event loop. continueStartup()
 * queues _mount(), which shows the splash, prepares the window, mounts the root view and then
 * launches the service initialisation without waiting for it. That second chain runs its steps one
 * after another, logs the failures of its bounded steps and goes on, and ends by setting
 * bootstrapDone. The rest is shared state for QML, reached through instance(), and timing lines
 * counted from the start of the process.
 */
#include "frame/startup.h"

#include "core/bounded_wait.h"
#include "core/errors.h"
#include "core/platform_info.h"
#include "frame/app_root.h"
#include "frame/bench_marks.h"
#include "frame/desktop_window.h"
#include "frame/locale_provider.h"
#include "frame/log_categories.h"
#include "frame/process_end.h"
#include "frame/navigator.h"
#include "frame/pointer_motion.h"
#include "player/mpv_library.h"
#include "player/player_factory.h"
#include "services/accounts_service.h"
#include "services/auth_service.h"
#include "services/catalog_sort.h"
#include "services/player_prefs_service.h"
#include "services/sync_identity.h"
#include "services/user_data_records.h"
#include "services/windows_update_service.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#if defined(Q_OS_LINUX)
#include <ctime>
#include <unistd.h>
#endif

namespace {

// Started when the module is loaded: the fallback origin of the timing lines.
const QElapsedTimer g_sinceLoad = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

// Rethrows the stored exception to recover its type. The pointer must not be null, which
// boundedStep() checks before calling.
QString textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

// Logs `prefix` followed by the error when the operation fails or outlasts
// `timeout`; never lets an error out.
QCoro::Task<> boundedStep(QString prefix, std::function<QCoro::Task<>()> operation, std::chrono::milliseconds timeout)
{
    std::exception_ptr error;
    try {
        QCoro::Task<> wait = waitAtMost(std::move(operation), timeout);
        co_await std::move(wait);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qCWarning(lcShell).noquote() << prefix + textOf(error);
}

} // namespace

// The navigator is a child of this object and exists before any view, so navigatorKey() is never
// null while its view() may still be.
Startup::Startup()
    : m_navigatorKey(new Navigator(this))
{
    m_splashTimer.setSingleShot(true);
    connect(&m_splashTimer, &QTimer::timeout, this, [this] { setLancementVu(true); });
}

Startup *Startup::instance()
{
    static Startup *const object = new Startup;
    return object;
}

Startup *Startup::create(QQmlEngine *, QJSEngine *)
{
    // C++ keeps using this object through instance(), so the engine must not own it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool Startup::bootstrapDone()
{
    return instance()->m_bootstrapDone;
}

bool Startup::lancementVu()
{
    return instance()->m_lancementVu;
}

Navigator *Startup::navigatorKey()
{
    return instance()->m_navigatorKey;
}

void Startup::setBootstrapDone(bool value)
{
    if (m_bootstrapDone == value)
        return;
    m_bootstrapDone = value;
    emit bootstrapDoneChanged();
}

void Startup::setLancementVu(bool value)
{
    if (m_lancementVu == value)
        return;
    m_lancementVu = value;
    emit lancementVuChanged();
}

void Startup::startSplashTimer()
{
    Startup *self = instance();
    // A call while the timer runs does not restart the delay, and once the splash has been seen
    // the timer is not started again.
    if (!self->m_splashTimer.isActive() && !self->m_lancementVu)
        self->m_splashTimer.start(self->m_delays.splash);
}

void Startup::continueStartup(zuvex::ModuleHost *host)
{
    // The zero delay lets the caller return first: mounting begins when the event loop turns. Only
    // the pointer is captured, so the host must still exist by then.
    QTimer::singleShot(0, instance(), [host] {
        runDetached(_mount(host));
    });
}

QCoro::Task<> Startup::_mount(zuvex::ModuleHost *host)
{
    // The window's close handling reaches the root navigator through its key:
    // a close request while a player is open becomes a back action there.
    DesktopWindow::BackHandler back;
    // Answers false until the root view is set, and also when only the first page is left.
    back.canPop = [] {
        Navigator *root = navigatorKey();
        return root->view() != nullptr && root->canPop();
    };
    // The answer of maybePop() is dropped here: a page that refuses to be popped has already been
    // told by the navigator.
    back.maybePop = []() -> QCoro::Task<> {
        navigatorKey()->maybePop();
        co_return;
    };
    DesktopWindow::setBackHandler(std::move(back));
    // Called for its effect: the first call builds the object, which installs its event filter on
    // the application.
    PointerMotion::instance();

    // The splash's stand-in is drawn, and the loader's thread reads the
    // root's views, while the window is set up.
    AppRoot appRoot(host);
    trackFirstFrame(appRoot.showSplash());
    QCoro::Task<> window = DesktopWindow::ensureInitialized();
    co_await std::move(window);
    QCoro::Task<QQuickItem *> mounting = appRoot.monter();
    QQuickItem *root = co_await std::move(mounting);
    // Without a root view nothing can be shown: the program leaves with code 1 and the services
    // are not started.
    if (!root) {
        ProcessEnd::quit(1);
        co_return;
    }
    // Once the root is drawn, the media engine's library loads in the
    // background: its loading holds the dynamic loader, which the views'
    // plug-ins need first.
    afterNextFrame(root->window(), [] { MpvLibrary::greenLight(); });
    runDetached(_initializeServicesInBackground());
}

// Wraps a step so that its failure or delay becomes a log line carrying its name, and the caller
// simply goes on to the next one.
QCoro::Task<> Startup::_safeBootStep(QString name, std::function<QCoro::Task<>()> step)
{
    const QString prefix = QStringLiteral("Boot step \"") + name + QStringLiteral("\" failed/timeout (non bloquant): ");
    QCoro::Task<> bootStep = boundedStep(prefix, std::move(step), instance()->m_delays.bootStep);
    co_await std::move(bootStep);
}

// Each step is awaited before the next is created, so the limits add up: four boot steps that all
// time out cost four times the bootStep delay before the language is even loaded.
QCoro::Task<> Startup::_initializeServicesInBackground()
{
    // This copy fixes the locale, player preference and sort limits for the whole run;
    // _safeBootStep() reads its own limit from the shared object at each call.
    const Delays delays = instance()->m_delays;

    QCoro::Task<> deviceType = _safeBootStep(QStringLiteral("DeviceType"), []() -> QCoro::Task<> {
        co_await DeviceType::ensureInitialized();
    });
    co_await std::move(deviceType);
    QCoro::Task<> profile = _safeBootStep(QStringLiteral("ProfileCache"), &AuthService::loadProfileCache);
    co_await std::move(profile);
    QCoro::Task<> accounts = _safeBootStep(QStringLiteral("Comptes"), &AccountsService::chargerCache);
    co_await std::move(accounts);
    QCoro::Task<> identity = _safeBootStep(QStringLiteral("Identité sync"), &SyncIdentity::chargerCache);
    co_await std::move(identity);

    QCoro::Task<> language = boundedStep(
        QStringLiteral("Locale load failed/timeout: "), [] { return LocaleProvider::instance()->load(); },
        delays.locale);
    co_await std::move(language);

    // libmpv loads on a thread of its own once the first frame is drawn;
    // the check below then finds it loaded rather than loading it on the
    // interface thread.
    QFuture<void> library = QtConcurrent::run([] { MpvLibrary::waitLoaded(); });
    // Suspends this coroutine and not the interface thread. No time limit applies here, so
    // bootstrapDone waits for as long as this takes.
    co_await library;
    // A failed engine does not stop the start: the error is logged and the preferences still load.
    try {
        PlayerFactory::initializeEngine();
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << QStringLiteral("Media engine init failed: ") + errorText(e);
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral("Media engine init failed: erreur inconnue");
    }

    QCoro::Task<> prefs = boundedStep(QStringLiteral("Player prefs load failed/timeout: "),
                                      &PlayerPrefsService::load, delays.playerPrefs);
    co_await std::move(prefs);
    QCoro::Task<> sort = boundedStep(QStringLiteral("Catalog sort load failed/timeout: "), &CatalogSortService::load,
                                    delays.catalogueSort);
    co_await std::move(sort);

    try {
        qCDebug(lcShell).noquote() << PlatformInfo::resume() + QStringLiteral(" — Firebase non initialisé");
    } catch (const std::exception &e) {
        // The gate opens all the same; the update check is not started.
        instance()->setBootstrapDone(true);
        qCCritical(lcShell).noquote() << QStringLiteral("Erreur non gérée au démarrage: ") + errorText(e);
        co_return;
    }

    // Set before the update check is launched, so that the check cannot hold the interface back.
    instance()->setBootstrapDone(true);

    // The QPointer becomes null if the root view is destroyed while the check is running.
    runDetached(WindowsUpdateService::verifier(QPointer<QObject>(navigatorKey()->view())));
}

QString Startup::splashImage(qreal width, qreal height)
{
    // Only a strictly taller area gets the portrait picture: 1080 by 1920 does, a square one gets
    // the wide picture.
    return height > width ? QStringLiteral("assets/splash/splash.png")
                             : QStringLiteral("assets/splash/splash_tv.jpg");
}

void Startup::trackFirstFrame(QQuickItem *splash)
{
    if (!splash || !splash->window())
        return;
    afterNextFrame(splash->window(), [] {
        qCDebug(lcShell).noquote() << QStringLiteral("ZUVEX_PERF: premiere_frame_ms=")
                                          + QString::number(msSinceProcessStart());
    });
    BenchMarks::watchSplashPicture(splash);
}

void Startup::firstScreenShown(QQuickItem *screen, const QString &nom)
{
    Startup *self = instance();
    if (self->m_firstScreenLogged)
        return;
    // Set before the frame is drawn, so a second screen shown in the meantime is not logged as the
    // first.
    self->m_firstScreenLogged = true;
    const auto logIt = [nom] {
        qCDebug(lcShell).noquote() << QStringLiteral("ZUVEX_PERF: premier_ecran_ms=")
                                          + QString::number(msSinceProcessStart()) + QStringLiteral(" ecran=") + nom;
    };
    if (screen && screen->window()) {
        // Asks for a frame: on a scene with nothing left to redraw, none might come and the line
        // would not be written.
        screen->window()->update();
        afterNextFrame(screen->window(), logIt);
    } else {
        logIt();
    }
}

void Startup::afterNextFrame(QQuickWindow *window, std::function<void()> action)
{
    // The lambda needs the handle of its own connection, which exists only once connect() has
    // returned; the shared pointer lets it be filled in afterwards. The queued connection brings
    // the action to the thread of the Startup object, as frameSwapped may be emitted from the
    // render thread.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, Startup::instance(),
        [connection, action = std::move(action)] {
            QObject::disconnect(*connection);
            action();
        },
        Qt::QueuedConnection);
}

qint64 Startup::msSinceProcessStart()
{
#if defined(Q_OS_LINUX)
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The name in field 2 stands in parentheses and may itself hold spaces or parentheses, so
        // the split starts after the last one; adding 2 skips it and the space.
        const qsizetype end = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(end + 2).split(' ');
        // Field 22 is at index 22 - 3 = 19. The flag stays false when the list is too short or the
        // text is no number, and the fallback below is used.
        bool ok = false;
        // The fields after the name start at field 3.
        const qint64 startTicks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        timespec now{};
        // This clock counts from boot with time asleep included, the same origin as the start
        // ticks.
        if (ok && ticksPerSecond > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
            const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
            // With 100 ticks per second, a start at 250007 ticks is 2500070 ms; at 2500910 ms the
            // answer is 840. Multiplying first keeps the part below one second.
            return nowMs - startTicks * 1000 / ticksPerSecond;
        }
    }
#endif
    return g_sinceLoad.elapsed();
}

void Startup::setDelaysForTests(const Delays &delays)
{
    instance()->m_delays = delays;
}

void Startup::resetForTests()
{
    Startup *self = instance();
    // Stopped first, so that a pending timeout cannot set lancementVu again after the reset.
    self->m_splashTimer.stop();
    self->m_delays = Delays{};
    self->m_firstScreenLogged = false;
    // These two go through their setters, so QML bindings hear of the change; the navigator keeps
    // its view and pages.
    self->setBootstrapDone(false);
    self->setLancementVu(false);
}

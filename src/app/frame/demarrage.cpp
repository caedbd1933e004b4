/*
 * Drives start-up from a process-wide singleton. poursuivre queues _monter, which shows the
 * splash, sets up the window, mounts the root and then detaches the chain of background services.
 * That chain awaits its steps one after another, with the cache and settings loads under a time
 * limit, and ends by raising m_bootstrapDone. A separate single-shot timer raises m_lancementVu,
 * and listeners wait for both flags. The remaining helpers log timings counted from the start of
 * the process.
 */
#include "frame/demarrage.h"

#include "core/attente_bornee.h"
#include "core/errors.h"
#include "core/platform_info.h"
#include "frame/app_root.h"
#include "frame/desktop_window.h"
#include "frame/locale_provider.h"
#include "frame/log_categories.h"
#include "frame/navigateur.h"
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
const QElapsedTimer g_depuisChargement = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

QString texteDe(std::exception_ptr erreur)
{
    // An exception_ptr can only be inspected by throwing it again. Whatever does not derive from
    // std::exception gets the fixed text.
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

// Logs `prefixe` followed by the error when the operation fails or outlasts
// `delai`; never lets an error out.
QCoro::Task<> etapeBornee(QString prefixe, std::function<QCoro::Task<>()> operation, std::chrono::milliseconds delai)
{
    std::exception_ptr erreur;
    try {
        QCoro::Task<> attente = attendreAuPlus(std::move(operation), delai);
        co_await std::move(attente);
    } catch (...) {
        // Callers await these steps in sequence with no handler of their own, so an error kept
        // here lets the next step run.
        erreur = std::current_exception();
    }
    if (erreur)
        qCWarning(lcShell).noquote() << prefixe + texteDe(erreur);
}

} // namespace

Demarrage::Demarrage()
    : m_navigatorKey(new Navigateur(this))
{
    m_minuteurLancement.setSingleShot(true);
    connect(&m_minuteurLancement, &QTimer::timeout, this, [this] { setLancementVu(true); });
}

Demarrage *Demarrage::instance()
{
    static Demarrage *const object = new Demarrage;
    return object;
}

Demarrage *Demarrage::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership and could delete the object that the static
    // accessors still use.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool Demarrage::bootstrapDone()
{
    return instance()->m_bootstrapDone;
}

bool Demarrage::lancementVu()
{
    return instance()->m_lancementVu;
}

Navigateur *Demarrage::navigatorKey()
{
    return instance()->m_navigatorKey;
}

void Demarrage::setBootstrapDone(bool value)
{
    if (m_bootstrapDone == value)
        return;
    // Written before the signal: slots such as AuthRouterState::rebuild read the flag back through
    // the static getter and must find the new value.
    m_bootstrapDone = value;
    emit bootstrapDoneChanged();
}

void Demarrage::setLancementVu(bool value)
{
    if (m_lancementVu == value)
        return;
    m_lancementVu = value;
    emit lancementVuChanged();
}

void Demarrage::demarrerMinuteurLancement()
{
    Demarrage *self = instance();
    // QTimer::start would restart a running countdown. With this test, a second call 300 ms into
    // the wait keeps the first deadline, and a call after the flag is up does nothing.
    if (!self->m_minuteurLancement.isActive() && !self->m_lancementVu)
        self->m_minuteurLancement.start(self->m_delais.lancement);
}

void Demarrage::poursuivre(zuvex::ModuleHost *host)
{
    // The mount begins on a later turn of the event loop, after this call has returned, so `host`
    // must still be alive then.
    QTimer::singleShot(0, instance(), [host] {
        runDetached(_monter(host));
    });
}

QCoro::Task<> Demarrage::_monter(zuvex::ModuleHost *host)
{
    // The window's close handling reaches the root navigator through its key:
    // a close request while a player is open becomes a back action there.
    DesktopWindow::BackHandler retour;
    // The navigator exists from the constructor on, but its view may not, hence the null test
    // before asking it anything.
    retour.canPop = [] {
        Navigateur *racine = navigatorKey();
        return racine->vue() != nullptr && racine->canPop();
    };
    retour.maybePop = []() -> QCoro::Task<> {
        navigatorKey()->maybePop();
        co_return;
    };
    DesktopWindow::setBackHandler(std::move(retour));
    PointerMotion::instance();

    // The splash's stand-in is drawn, and the loader's thread reads the
    // root's views, while the window is set up.
    AppRoot racineEnCours(host);
    // Registered before the first co_await, so that the splash's frame is caught while the window
    // is being set up. racineEnCours lives in the coroutine's frame and so survives the waits up
    // to monter.
    suivrePremiereFrame(racineEnCours.montrerLancement());
    QCoro::Task<> fenetre = DesktopWindow::ensureInitialized();
    co_await std::move(fenetre);
    QCoro::Task<QQuickItem *> montage = racineEnCours.monter();
    QQuickItem *racine = co_await std::move(montage);
    // With no root there is nothing to show: the event loop ends with code 1 and the services
    // chain is never started.
    if (!racine) {
        QCoreApplication::exit(1);
        co_return;
    }
    // Once the root is drawn, the media engine's library loads in the
    // background: its loading holds the dynamic loader, which the views'
    // plug-ins need first.
    apresProchaineFrame(racine->window(), [] { MpvLibrary::feuVert(); });
    runDetached(_initializeServicesInBackground());
}

QCoro::Task<> Demarrage::_safeBootStep(QString name, std::function<QCoro::Task<>()> step)
{
    const QString prefixe = QStringLiteral("Boot step \"") + name + QStringLiteral("\" failed/timeout (non bloquant): ");
    // The limit holds for each step, not for the whole: at 2 s, the four steps that come through
    // here could take about 8 s together.
    QCoro::Task<> etape = etapeBornee(prefixe, std::move(step), instance()->m_delais.etape);
    co_await std::move(etape);
}

QCoro::Task<> Demarrage::_initializeServicesInBackground()
{
    // This copy fixes the locale, player and sort limits for the whole run, whereas _safeBootStep
    // reads the current value at each step.
    const Delais delais = instance()->m_delais;

    QCoro::Task<> typeAppareil = _safeBootStep(QStringLiteral("DeviceType"), []() -> QCoro::Task<> {
        co_await DeviceType::ensureInitialized();
    });
    co_await std::move(typeAppareil);
    QCoro::Task<> profil = _safeBootStep(QStringLiteral("ProfileCache"), &AuthService::loadProfileCache);
    co_await std::move(profil);
    QCoro::Task<> comptes = _safeBootStep(QStringLiteral("Comptes"), &AccountsService::chargerCache);
    co_await std::move(comptes);
    QCoro::Task<> identite = _safeBootStep(QStringLiteral("Identité sync"), &SyncIdentity::chargerCache);
    co_await std::move(identite);

    QCoro::Task<> langue = etapeBornee(
        QStringLiteral("Locale load failed/timeout: "), [] { return LocaleProvider::instance()->load(); },
        delais.locale);
    co_await std::move(langue);

    // libmpv loads on a thread of its own once the first frame is drawn;
    // the check below then finds it loaded rather than loading it on the
    // interface thread.
    QFuture<void> bibliotheque = QtConcurrent::run([] { MpvLibrary::attendre(); });
    // Awaiting the future leaves the interface thread free meanwhile. The gate's flag is raised
    // further down, so the splash lasts at least as long as this wait.
    co_await bibliotheque;
    // A failing engine is logged and the chain goes on, so the interface still opens.
    try {
        PlayerFactory::initialiserMoteur();
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << QStringLiteral("Media engine init failed: ") + errorText(e);
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral("Media engine init failed: erreur inconnue");
    }

    QCoro::Task<> prefs = etapeBornee(QStringLiteral("Player prefs load failed/timeout: "),
                                      &PlayerPrefsService::load, delais.prefsLecteur);
    co_await std::move(prefs);
    QCoro::Task<> tri = etapeBornee(QStringLiteral("Catalog sort load failed/timeout: "), &CatalogSortService::load,
                                    delais.triCatalogue);
    co_await std::move(tri);

    try {
        qCDebug(lcShell).noquote() << PlatformInfo::resume() + QStringLiteral(" — Firebase non initialisé");
    } catch (const std::exception &e) {
        // The gate opens all the same; the update check is not started.
        instance()->setBootstrapDone(true);
        qCCritical(lcShell).noquote() << QStringLiteral("Erreur non gérée au démarrage: ") + errorText(e);
        co_return;
    }

    instance()->setBootstrapDone(true);

    // Started after the flag is raised, so the check does not delay the gate. The QPointer turns
    // null if the view is deleted while the check runs.
    runDetached(WindowsUpdateService::verifier(QPointer<QObject>(navigatorKey()->vue())));
}

QString Demarrage::imageLancement(qreal largeur, qreal hauteur)
{
    // Only a strictly taller area gets the first picture: 1080x1920 takes splash.png, while
    // 1920x1080 and a square take splash_tv.jpg.
    return hauteur > largeur ? QStringLiteral("assets/splash/splash.png")
                             : QStringLiteral("assets/splash/splash_tv.jpg");
}

void Demarrage::suivrePremiereFrame(QQuickItem *lancement)
{
    if (!lancement || !lancement->window())
        return;
    apresProchaineFrame(lancement->window(), [] {
        qCDebug(lcShell).noquote() << QStringLiteral("ZUVEX_PERF: premiere_frame_ms=")
                                          + QString::number(msDepuisDebutProcessus());
    });
}

void Demarrage::premierEcranAffiche(QQuickItem *ecran, const QString &nom)
{
    Demarrage *self = instance();
    // Only the first screen reported counts; later calls are ignored, whatever their name, until
    // resetForTests.
    if (self->m_premierEcranNote)
        return;
    self->m_premierEcranNote = true;
    const auto noter = [nom] {
        qCDebug(lcShell).noquote() << QStringLiteral("ZUVEX_PERF: premier_ecran_ms=")
                                          + QString::number(msDepuisDebutProcessus()) + QStringLiteral(" ecran=") + nom;
    };
    if (ecran && ecran->window()) {
        // A still scene draws no new frame by itself, so one is requested; otherwise the line
        // could wait for some later change.
        ecran->window()->update();
        apresProchaineFrame(ecran->window(), noter);
    } else {
        // Without a window there is no swap to wait for, so the time logged is that of the call.
        noter();
    }
}

void Demarrage::apresProchaineFrame(QQuickWindow *fenetre, std::function<void()> action)
{
    // The lambda must undo its own connection, whose handle exists only once connect has returned,
    // so both sides share a holder filled afterwards. frameSwapped may come from the render
    // thread; the queued delivery runs `action` on the singleton's thread instead.
    auto connexion = std::make_shared<QMetaObject::Connection>();
    *connexion = QObject::connect(
        fenetre, &QQuickWindow::frameSwapped, Demarrage::instance(),
        [connexion, action = std::move(action)] {
            QObject::disconnect(*connexion);
            action();
        },
        Qt::QueuedConnection);
}

qint64 Demarrage::msDepuisDebutProcessus()
{
#if defined(Q_OS_LINUX)
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray texte = stat.readAll();
        // The process name stands in parentheses and may itself contain spaces or a ')', so only
        // the last one marks its end.
        const qsizetype fin = texte.lastIndexOf(')');
        // Skipping the parenthesis and the space puts field 3 at index 0, hence field 22 at index
        // 19. If the list is too short, `ok` stays false and the fallback below is used.
        const QList<QByteArray> champs = texte.mid(fin + 2).split(' ');
        bool ok = false;
        // The fields after the name start at field 3.
        const qint64 debutTicks = champs.size() > 19 ? champs.at(19).toLongLong(&ok) : 0;
        const long ticksParSeconde = sysconf(_SC_CLK_TCK);
        timespec maintenant{};
        // CLOCK_BOOTTIME includes time spent suspended, as the start time in /proc does, so the
        // two can be subtracted.
        if (ok && ticksParSeconde > 0 && clock_gettime(CLOCK_BOOTTIME, &maintenant) == 0) {
            const qint64 maintenantMs = qint64(maintenant.tv_sec) * 1000 + maintenant.tv_nsec / 1000000;
            // At 100 ticks per second, a start at tick 123456 is 1234560 ms after boot; if it is
            // now 1235060 ms, the result is 500. Multiplying before dividing keeps the
            // milliseconds.
            return maintenantMs - debutTicks * 1000 / ticksParSeconde;
        }
    }
#endif
    // Reached on other platforms or when the process data cannot be read. It leaves out the time
    // spent before the module was loaded.
    return g_depuisChargement.elapsed();
}

void Demarrage::setDelaisPourTests(const Delais &delais)
{
    instance()->m_delais = delais;
}

void Demarrage::resetForTests()
{
    Demarrage *self = instance();
    // Stopped first, so that a pending timeout cannot raise m_lancementVu again after the reset.
    self->m_minuteurLancement.stop();
    self->m_delais = Delais{};
    self->m_premierEcranNote = false;
    // Going through the setters emits the change signals, which sends AuthRouterState back to
    // Splash. The navigator and any steps already running are left as they are.
    self->setBootstrapDone(false);
    self->setLancementVu(false);
}

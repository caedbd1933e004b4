/*
 * Drives the native window by sending named calls with CBOR maps over a method channel and
 * awaiting the answers. A failed answer becomes an AppException, so a sequence of awaited calls
 * stops at the first failure and the catch around it logs it. ensureInitialized sets the window
 * up, starts the show step beside itself and installs the close listener, which leads through
 * _traiter to a back pop or to the process exit. The full-screen record, back handler and test
 * exit are globals shared by the static methods, and QML follows the record through the single
 * DesktopWindowQml object.
 */
#include "frame/desktop_window.h"

#include "core/errors.h"
#include "core/method_channel.h"
#include "frame/lecteurs_ouverts.h"
#include "frame/log_categories.h"
#include "frame/process_end.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>
#include <QQuickWindow>
#include <QRectF>
#include <QCoroTimer>

#include <chrono>

namespace {

const QString kWindowChannel = QStringLiteral("zuvex/window_manager");
const QString kScreensChannel = QStringLiteral("zuvex/screen_retriever");

// What the plug-in last confirmed through _appliquer, not a live query. The set-up leaves full
// screen without going through this record, which starts out false anyway.
bool g_fullScreen = false;
DesktopWindow::BackHandler g_backHandler;
std::function<void()> g_quitForTests;

// A facility call that did not succeed stops the sequence that made it.
// Coroutine parameters are taken by value: they must outlive every suspension.
QCoro::Task<QCborValue> appeler(QString canal, QString methode, QCborMap args = {})
{
    MethodChannel channel(std::move(canal));
    auto appel = channel.invoke(methode, QCborValue(std::move(args)));
    const zuvex::ChannelResult resultat = co_await std::move(appel);
    if (!resultat.ok)
        throw AppException(methode + QStringLiteral(": ") + resultat.error.code + QStringLiteral(" ") +
                           resultat.error.message);
    co_return resultat.value;
}

// Not a coroutine itself: it moves its arguments into appeler and hands back that task, so nothing
// here has to outlive a suspension.
QCoro::Task<QCborValue> fenetre(QString methode, QCborMap args = {})
{
    return appeler(kWindowChannel, std::move(methode), std::move(args));
}

// Argument maps are built by this plain function: g++ 12 mishandles the
// initializer lists written in a coroutine's body.
template<typename... Rest>
QCborMap carte(const QString &key, const QCborValue &value, Rest &&...rest)
{
    QCborMap map;
    // Peels off one key and value per call and recurses on the rest: for x=1, y=2 the inner call
    // returns {y: 2}, then x is inserted. The outer pair goes in last, so with a duplicate key the
    // leftmost value wins. A key without a value does not compile.
    if constexpr (sizeof...(rest) > 0)
        map = carte(std::forward<Rest>(rest)...);
    map.insert(key, value);
    return map;
}

double screenRatio()
{
    zuvex::ModuleHost *host = MethodChannel::host();
    QQuickWindow *window = host ? host->window() : nullptr;
    // Falls back to 1.0 while there is no host or no window, so the minimum size can still be
    // sent.
    return window ? window->devicePixelRatio() : 1.0;
}

QCoro::Task<> setMinimumSize()
{
    co_await fenetre(QStringLiteral("setMinimumSize"),
                     carte(QStringLiteral("width"), DesktopWindow::kMinWidth, QStringLiteral("height"),
                           DesktopWindow::kMinHeight, QStringLiteral("devicePixelRatio"), screenRatio()));
}

QCoro::Task<> setTitle()
{
    co_await fenetre(QStringLiteral("setTitle"), carte(QStringLiteral("title"), QStringLiteral("IPTV ZUVEX")));
}

QRectF rect(const QCborMap &map, const QString &x, const QString &y, const QString &w, const QString &h)
{
    // A missing key reads as 0, and integer values are converted, so the plug-in may send either
    // number type.
    return {map.value(x).toDouble(), map.value(y).toDouble(), map.value(w).toDouble(), map.value(h).toDouble()};
}

// Centred on the display under the window's centre, else on the primary one.
QCoro::Task<> centrer()
{
    const QCborMap bornes = (co_await fenetre(QStringLiteral("getBounds"))).toMap();
    const QCborArray ecrans = (co_await appeler(kScreensChannel, QStringLiteral("getAllDisplays"))).toArray();
    const QRectF cadre = rect(bornes, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                              QStringLiteral("height"));
    QCborMap choisi;
    for (const QCborValue &ecran : ecrans) {
        const QCborMap e = ecran.toMap();
        const QRectF zone = rect(e, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                 QStringLiteral("height"));
        // The display under the centre wins at once, even over a primary one noted on an earlier
        // turn.
        if (zone.contains(cadre.center())) {
            choisi = e;
            break;
        }
        // Only a fallback, so the loop goes on: a later display may still contain the centre. The
        // isEmpty test keeps the first primary found.
        if (choisi.isEmpty() && e.value(QStringLiteral("primary")).toBool())
            choisi = e;
    }
    if (choisi.isEmpty() && !ecrans.isEmpty())
        choisi = ecrans.first().toMap();
    if (choisi.isEmpty())
        throw AppException(QStringLiteral("getAllDisplays: aucun écran"));
    // The display was chosen by its full area, but the centring uses its visible part. With a
    // visible area of 1920x1040 at 0,0 and a 1280x720 window, x is (1920 - 1280) / 2 = 320 and y
    // is (1040 - 720) / 2 = 160. A window larger than the area gets a position before its origin.
    const QRectF visible = rect(choisi, QStringLiteral("visibleX"), QStringLiteral("visibleY"),
                                QStringLiteral("visibleWidth"), QStringLiteral("visibleHeight"));
    co_await fenetre(QStringLiteral("setPosition"),
                     carte(QStringLiteral("x"), qRound(visible.x() + (visible.width() - cadre.width()) / 2),
                           QStringLiteral("y"), qRound(visible.y() + (visible.height() - cadre.height()) / 2)));
}

void logInitialization(const QString &erreur)
{
    qCWarning(lcShell).noquote() << QStringLiteral("DesktopWindow: initialisation impossible (") + erreur
                                        + QStringLiteral(")");
}

void noteFullScreen(bool value)
{
    // Listeners hear of real changes only. The record is written before the signal goes out,
    // because the QML property reads it back when notified.
    if (g_fullScreen == value)
        return;
    g_fullScreen = value;
    emit DesktopWindowQml::instance()->enPleinEcranChanged();
}

} // namespace

QCoro::Task<> DesktopWindow::ensureInitialized()
{
    try {
        // The engine starts the module before the host registers its
        // plug-ins; they answer once the event loop runs.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));

        co_await fenetre(QStringLiteral("ensureInitialized"));
        co_await fenetre(QStringLiteral("waitUntilReadyToShow"));
        co_await fenetre(QStringLiteral("setTitleBarStyle"),
                         carte(QStringLiteral("titleBarStyle"), QStringLiteral("normal"),
                               QStringLiteral("windowButtonVisibility"), true));
        // Full screen, maximized and minimized states are undone before the size is set, so that
        // the size and position apply to a normal window.
        if ((co_await fenetre(QStringLiteral("isFullScreen"))).toBool())
            co_await fenetre(QStringLiteral("setFullScreen"), carte(QStringLiteral("isFullScreen"), false));
        if ((co_await fenetre(QStringLiteral("isMaximized"))).toBool())
            co_await fenetre(QStringLiteral("unmaximize"));
        if ((co_await fenetre(QStringLiteral("isMinimized"))).toBool())
            co_await fenetre(QStringLiteral("restore"));
        co_await fenetre(QStringLiteral("setSize"),
                         carte(QStringLiteral("width"), kWidth, QStringLiteral("height"), kHeight));
        // Must follow setSize: centrer asks the plug-in for the current bounds and computes the
        // position from their width and height.
        co_await centrer();
        co_await setMinimumSize();
        co_await fenetre(QStringLiteral("setBackgroundColor"), carte(QStringLiteral("argb"), qint64(kBackgroundColour)));
        co_await setTitle();

        // Shown and focused alongside the rest of start-up.
        _stepReady();

        // The close listener: only the close request counts.
        MethodChannel(kWindowChannel).setEventHandler([](const QString &methode, const QCborValue &args) {
            if (methode == QLatin1String("onEvent") &&
                args.toMap().value(QStringLiteral("eventName")).toString() == QLatin1String("close"))
                _traiter();
        });
        // Asked for only after the listener is in place, so a close request that is held back
        // finds someone to answer it. If an earlier awaited step fails, neither happens and
        // closing stays as the host has it.
        co_await fenetre(QStringLiteral("setPreventClose"), carte(QStringLiteral("isPreventClose"), true));
    } catch (const std::exception &e) {
        logInitialization(errorText(e));
    } catch (...) {
        logInitialization(QStringLiteral("erreur inconnue"));
    }
}

// Started without being awaited, so it runs interleaved with the end of ensureInitialized and
// needs its own catch: a failure here is logged without stopping the close set-up.
QCoro::Task<> DesktopWindow::_stepReady()
{
    try {
        co_await setTitle();
        co_await setMinimumSize();
        co_await fenetre(QStringLiteral("show"));
        co_await fenetre(QStringLiteral("focus"));
    } catch (const std::exception &e) {
        logInitialization(errorText(e));
    }
}

// Answers a close request: with at least one player counted and a route to pop, it acts as Back
// and the program goes on. Otherwise, or when the handler throws, control reaches _quitter, so a
// failing pop cannot keep the program open.
QCoro::Task<> DesktopWindow::_traiter()
{
    try {
        // Copied: the handler may be replaced while the pop is pending.
        const BackHandler retour = g_backHandler;
        // Both members are tested before canPop is called, since calling an empty std::function
        // throws.
        if (LecteursOuverts::nombre() > 0 && retour.canPop && retour.maybePop && retour.canPop()) {
            // Returns whether or not the route accepted the pop; a refusal leaves the program
            // running.
            co_await retour.maybePop();
            co_return;
        }
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << QStringLiteral("DesktopWindow: fermeture — repli sur destroy (") + errorText(e)
                                            + QStringLiteral(")");
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral(
            "DesktopWindow: fermeture — repli sur destroy (erreur inconnue)");
    }
    _quitter();
}

void DesktopWindow::_quitter()
{
    // A test's replacement runs instead of the real exit, which would end the test process too.
    if (g_quitForTests) {
        g_quitForTests();
        return;
    }
    // Leaves the event loop with code 0: the host then shuts the engine down
    // and the program ends with that code. No window close is attempted, so
    // the close interception cannot hold the exit back.
    ProcessEnd::quit(0);
}

// Records the new state only after the plug-in has answered with success. On failure the old
// record stands and is returned, so a caller asking for true may get false.
QCoro::Task<bool> DesktopWindow::_appliquer(bool value)
{
    try {
        co_await fenetre(QStringLiteral("setFullScreen"), carte(QStringLiteral("isFullScreen"), value));
        noteFullScreen(value);
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << QStringLiteral("DesktopWindow: plein écran impossible (") + errorText(e)
                                            + QStringLiteral(")");
    }
    const bool copy = g_fullScreen;
    co_return copy;
}

QCoro::Task<bool> DesktopWindow::basculerPleinEcran()
{
    co_return co_await _appliquer(!g_fullScreen);
}

QCoro::Task<bool> DesktopWindow::quitterPleinEcran()
{
    if (!g_fullScreen)
        co_return false;
    co_await _appliquer(false);
    co_return true;
}

bool DesktopWindow::enPleinEcran()
{
    return g_fullScreen;
}

void DesktopWindow::setBackHandler(BackHandler handler)
{
    g_backHandler = std::move(handler);
}

void DesktopWindow::setQuitForTests(std::function<void()> quitter)
{
    g_quitForTests = std::move(quitter);
}

void DesktopWindow::resetForTests()
{
    // Goes through noteFullScreen instead of assigning, so QML bindings hear of the reset as well.
    noteFullScreen(false);
    g_backHandler = {};
    g_quitForTests = {};
}

DesktopWindowQml *DesktopWindowQml::instance()
{
    // Created on first use and never deleted. C++ emits on the same object that QML binds to,
    // which is how a change noted here reaches the interface.
    static DesktopWindowQml *const object = new DesktopWindowQml;
    return object;
}

DesktopWindowQml *DesktopWindowQml::create(QQmlEngine *, QJSEngine *)
{
    DesktopWindowQml *object = instance();
    // Without this the QML engine would take ownership of the singleton and delete it on its own
    // destruction, leaving instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

void DesktopWindowQml::basculerPleinEcran()
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // QML learns the outcome from enPleinEcranChanged, and a failure changes nothing there.
    DesktopWindow::basculerPleinEcran();
}

void DesktopWindowQml::quitterPleinEcran()
{
    DesktopWindow::quitterPleinEcran();
}

#pragma once

#include "frame/navigator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <chrono>
#include <functional>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace zuvex {
class ModuleHost;
}

// The start of the module: the minimum splash time, the background boot
// steps and the two flags the gate waits for (QML: `Startup.bootstrapDone`,
// `Startup.lancementVu`). Both flags go from false to true once.
// Interface thread only.
class Startup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool bootstrapDone READ bootstrapDone NOTIFY bootstrapDoneChanged)
    Q_PROPERTY(bool lancementVu READ lancementVu NOTIFY lancementVuChanged)
    // The root navigator (the navigator key): the interface root puts its
    // stack in it; the window's close handling and the update check reach
    // the root navigator through it.
    Q_PROPERTY(Navigator *navigatorKey READ navigatorKey CONSTANT)

public:
    // How long each wait lasts; tests shorten them.
    struct Delays
    {
        std::chrono::milliseconds splash{1600};
        std::chrono::milliseconds bootStep{30000};
        std::chrono::milliseconds locale{5000};
        std::chrono::milliseconds playerPrefs{5000};
        std::chrono::milliseconds catalogueSort{5000};
    };

    static Startup *instance();
    static Startup *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static bool bootstrapDone();
    static bool lancementVu();
    static Navigator *navigatorKey();

    // The entry point's first act: `lancementVu` turns true once the
    // minimum splash time has passed. Nothing cancels it.
    static void startSplashTimer();

    // What the entry point leaves to the event loop (plug-ins answer only
    // once the entry point has returned): window set-up (the splash's
    // stand-in drawn meanwhile), the interface root, then the background
    // boot sequence, started and not waited for.
    // Ends the program with code 1 when the root cannot be mounted.
    static void continueStartup(zuvex::ModuleHost *host);
    static QCoro::Task<> _mount(zuvex::ModuleHost *host);

    // The boot steps, one after the other; a failed or timed-out step is
    // logged and the next one runs. Ends with `bootstrapDone` and the start
    // of the update check.
    static QCoro::Task<> _initializeServicesInBackground();
    // Runs one step under the step time-out; never lets an error out.
    static QCoro::Task<> _safeBootStep(QString name, std::function<QCoro::Task<>()> step);

    // The splash picture for a window of this size: the upright one when it
    // is taller than wide, else the wide one.
    Q_INVOKABLE static QString splashImage(qreal width, qreal height);

    // Developer timing: the first frame drawn with the splash, and
    // the first real screen (each logged once per process, after the frame
    // that shows it).
    Q_INVOKABLE static void firstScreenShown(QQuickItem *screen, const QString &nom);
    static void trackFirstFrame(QQuickItem *splash);
    // Milliseconds since the process started.
    static qint64 msSinceProcessStart();
    // Runs `action` once the next frame of `window` is on the screen
    // (timing lines).
    static void afterNextFrame(QQuickWindow *window, std::function<void()> action);

    static void setDelaysForTests(const Delays &delays);
    // Flags down, default delays, timer stopped, timing lines to log again.
    static void resetForTests();

signals:
    void bootstrapDoneChanged();
    void lancementVuChanged();

private:
    Startup();
    void setBootstrapDone(bool value);
    void setLancementVu(bool value);

    bool m_bootstrapDone = false;
    bool m_lancementVu = false;
    bool m_firstScreenLogged = false;
    Delays m_delays;
    QTimer m_splashTimer;
    Navigator *m_navigatorKey;
};

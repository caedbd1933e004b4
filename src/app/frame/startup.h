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
// steps and the two flags the gate waits for (QML: `Demarrage.bootstrapDone`,
// `Demarrage.lancementVu`). Both flags go from false to true once.
// Interface thread only.
class Demarrage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool bootstrapDone READ bootstrapDone NOTIFY bootstrapDoneChanged)
    Q_PROPERTY(bool lancementVu READ lancementVu NOTIFY lancementVuChanged)
    // The root navigator (the navigator key): the interface root puts its
    // stack in it; the window's close handling and the update check reach
    // the root navigator through it.
    Q_PROPERTY(Navigateur *navigatorKey READ navigatorKey CONSTANT)

public:
    // How long each wait lasts; tests shorten them.
    struct Delais
    {
        std::chrono::milliseconds lancement{1600};
        std::chrono::milliseconds etape{30000};
        std::chrono::milliseconds locale{5000};
        std::chrono::milliseconds prefsLecteur{5000};
        std::chrono::milliseconds triCatalogue{5000};
    };

    static Demarrage *instance();
    static Demarrage *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static bool bootstrapDone();
    static bool lancementVu();
    static Navigateur *navigatorKey();

    // The entry point's first act: `lancementVu` turns true once the
    // minimum splash time has passed. Nothing cancels it.
    static void demarrerMinuteurLancement();

    // What the entry point leaves to the event loop (plug-ins answer only
    // once the entry point has returned): window set-up (the splash's
    // stand-in drawn meanwhile), the interface root, then the background
    // boot sequence, started and not waited for.
    // Ends the program with code 1 when the root cannot be mounted.
    static void poursuivre(zuvex::ModuleHost *host);
    static QCoro::Task<> _monter(zuvex::ModuleHost *host);

    // The boot steps, one after the other; a failed or timed-out step is
    // logged and the next one runs. Ends with `bootstrapDone` and the start
    // of the update check.
    static QCoro::Task<> _initializeServicesInBackground();
    // Runs one step under the step time-out; never lets an error out.
    static QCoro::Task<> _safeBootStep(QString name, std::function<QCoro::Task<>()> step);

    // The splash picture for a window of this size: the upright one when it
    // is taller than wide, else the wide one.
    Q_INVOKABLE static QString imageLancement(qreal largeur, qreal hauteur);

    // Developer timing: the first frame drawn with the splash, and
    // the first real screen (each logged once per process, after the frame
    // that shows it).
    Q_INVOKABLE static void premierEcranAffiche(QQuickItem *ecran, const QString &nom);
    static void suivrePremiereFrame(QQuickItem *lancement);
    // Milliseconds since the process started.
    static qint64 msDepuisDebutProcessus();
    // Runs `action` once the next frame of `fenetre` is on the screen
    // (timing lines).
    static void apresProchaineFrame(QQuickWindow *fenetre, std::function<void()> action);

    static void setDelaisPourTests(const Delais &delais);
    // Flags down, default delays, timer stopped, timing lines to log again.
    static void resetForTests();

signals:
    void bootstrapDoneChanged();
    void lancementVuChanged();

private:
    Demarrage();
    void setBootstrapDone(bool value);
    void setLancementVu(bool value);

    bool m_bootstrapDone = false;
    bool m_lancementVu = false;
    bool m_premierEcranNote = false;
    Delais m_delais;
    QTimer m_minuteurLancement;
    Navigateur *m_navigatorKey;
};

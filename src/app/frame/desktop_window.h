#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// The desktop window as the module sets it up through the window-management
// plug-in: final size, limits, colour and title, shown and focused, close
// requests taken over, full screen on demand. Interface thread only.
class DesktopWindow
{
public:
    // The root navigator as the close handling reaches it. The interface
    // root installs it once its navigator exists; until then (or with empty
    // members) a close request ends the program.
    struct BackHandler
    {
        // The navigator exists and has a route it can pop.
        std::function<bool()> canPop;
        // Pops the top route the way a back action does (the route may refuse).
        std::function<QCoro::Task<>()> maybePop;
    };

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kMinWidth = 1024;
    static constexpr int kMinHeight = 640;
    static constexpr unsigned kBackgroundColour = 0xFF080E1F;

    // Never raises: a failing step is logged and ends the set-up there, and
    // the window stays as the host made it.
    static QCoro::Task<> ensureInitialized();

    // The result is the recorded state afterwards.
    static QCoro::Task<bool> basculerPleinEcran();
    // False (and nothing done) when the record says the window is not in
    // full screen; otherwise true, even when the change failed.
    static QCoro::Task<bool> quitterPleinEcran();
    // Changes only when the plug-in has carried out a change asked here.
    static bool enPleinEcran();

    static void setBackHandler(BackHandler handler);

    // Tests replace the process exit and start from a fresh record.
    static void setQuitForTests(std::function<void()> quitter);
    static void resetForTests();

private:
    static QCoro::Task<bool> _appliquer(bool value);
    static QCoro::Task<> _stepReady();
    static QCoro::Task<> _traiter();
    static void _quitter();
};

// QML's view of the window: `DesktopWindow.enPleinEcran`,
// `DesktopWindow.basculerPleinEcran()`, `DesktopWindow.quitterPleinEcran()`.
// The calls start the change and return at once.
class DesktopWindowQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopWindow)
    QML_SINGLETON
    Q_PROPERTY(bool enPleinEcran READ enPleinEcran NOTIFY enPleinEcranChanged)

public:
    static DesktopWindowQml *instance();
    static DesktopWindowQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    bool enPleinEcran() const { return DesktopWindow::enPleinEcran(); }
    Q_INVOKABLE void basculerPleinEcran();
    Q_INVOKABLE void quitterPleinEcran();

signals:
    void enPleinEcranChanged();

private:
    DesktopWindowQml() = default;
};

#pragma once

#include "screens/touch/touch_page_state.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <chrono>

// The state of the touch home: which of the five tabs shows (0 home page,
// 1 live, 2 films, 3 series, 4 settings), the guard of the catalogue tabs
// against a missing playlist, the tab asked for by a notification, and the
// background synchronisation of the user's data with the subscription
// check, at once, every 30 s, on every new account list and whenever the
// application comes back to the foreground. The synchronisation needs a
// cloud user id; without one (this build has no cloud sign-in) a run does
// nothing at all.
class HomeShellState : public TouchPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool syncTimerActive READ syncTimerActive NOTIFY syncTimerActiveChanged)

public:
    static constexpr int kTabCount = 5;

    explicit HomeShellState(QObject *parent = nullptr);
    ~HomeShellState() override;

    int currentTab() const { return m_currentTab; }
    bool syncTimerActive() const { return m_syncTimer.isActive(); }
    // The server-account look-up has succeeded or is under way.
    bool accountLookupStarted() const { return m_accountLookupStarted; }

    // Set-up, once: the first tab, the listeners, a first synchronisation
    // and the 30 s period.
    Q_INVOKABLE void start(int firstTab);
    // After the first frame: the application is ready for notifications,
    // then a tab asked for meanwhile is shown.
    Q_INVOKABLE void firstFrameDrawn();
    // A tap on the bottom bar.
    Q_INVOKABLE void allerA(int index);

    QCoro::Task<> _allerA(int index);
    void _onPendingTab();
    QCoro::Task<> _synchroniserDonnees();
    void _demarrerSyncPeriodique();
    QCoro::Task<> _resoudreCompte();
    QCoro::Task<> _verifierAbonnement();
    // Back in the foreground: a run at once and a new period; gone to the
    // background: no more ticks. Other states change nothing.
    void handleApplicationState(Qt::ApplicationState state);

    static void setSyncIntervalForTests(std::chrono::milliseconds interval);
    static void setAccountLookupTimeoutForTests(std::chrono::milliseconds timeout);

signals:
    void currentTabChanged();
    void syncTimerActiveChanged();
    // A synchronisation run began (whether or not it has anything to do).
    void synchronisationStarted();

private:
    void setCurrentTab(int tab);
    void startSync();

    int m_currentTab = 0;
    bool m_started = false;
    bool m_accountLookupStarted = false;
    QTimer m_syncTimer;
};

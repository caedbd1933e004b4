#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <array>
#include <chrono>

class Navigator;

// The state of the TV home: which of the six sections shows, the keys under
// which the sections are built (new keys rebuild them), the Back policy of
// the TV interface, and the device synchronisation that runs at once and
// every 30 s while the home is open (a new account or playlist from the
// phone is applied here, then the user data is synchronised).
class TvHomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0 welcome, 1 live, 2 films, 3 series, 4 favourites, 5 settings.
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter NOTIFY sectionKeysChanged)
    // One key per section; a section is built anew when its key changes.
    Q_PROPERTY(QStringList sectionKeys READ sectionKeys NOTIFY sectionKeysChanged)
    // The sidebar entries and what each section shows, in tab order.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    // The stored paired account is known to the catalogue holder: the
    // sections may load.
    Q_PROPERTY(bool sectionsReady READ sectionsReady NOTIFY sectionsReadyChanged)
    // The playlist name of the catalogue holder's credentials, or "".
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY playlistNameChanged)

public:
    static constexpr int kTabCount = 6;
    enum Tab { WelcomeTab = 0, SettingsTab = 5 };
    Q_ENUM(Tab)

    explicit TvHomeScreenState(QObject *parent = nullptr);

    int currentTab() const { return m_currentTab; }
    int refreshCounter() const { return m_refreshCounter; }
    QStringList sectionKeys() const;
    static QVariantList sections();
    bool sectionsReady() const { return m_sectionsReady; }
    QString playlistName() const;

    // Set-up: the stored account goes to the catalogue holder, a first
    // synchronisation starts and the 30 s timer runs.
    Q_INVOKABLE void start();

    // Shows the tab; nothing when it is already shown. The focus stays.
    Q_INVOKABLE void _switchTo(int tab);
    // A back action that the home page refused (the home is never popped):
    // a page opened inside the current section closes first; on the
    // welcome section the exit question comes; on another section its own
    // guard hears it, then `_surRetour` decides.
    Q_INVOKABLE void backRefused();
    // After the current event: stays when the section used this Back
    // (`retourTraite`, which it clears), else goes to the welcome section
    // and asks for the focus on the Home entry.
    Q_INVOKABLE void _surRetour();

    // The view registers what it built for a section under the current key,
    // and the page stack of each section that has one.
    Q_INVOKABLE void setSectionItem(int tab, QObject *item);
    // The first page of section `tab`, once loaded; null before.
    Q_INVOKABLE QObject *sectionItem(int tab) const;
    Q_INVOKABLE void setSectionNavigator(int tab, Navigator *navigateur);
    // In one step: the refresh counter grows and the live, films and series
    // sections get fresh keys, so five sections are built anew (settings
    // stays); pages open inside the sections stay.
    Q_INVOKABLE void rebuildSections();

    // Hands the stored paired account id to the catalogue holder; the
    // sections are ready afterwards, whatever happened.
    QCoro::Task<> _poserCompteConnu();
    // One synchronisation pass.
    QCoro::Task<> _synchroniser();
    // Favourites, hidden categories and resume positions, in that order,
    // when a cloud user and an account are known, for work that noted the
    // sign-out epoch `startedAtEpoch` when it started.
    static QCoro::Task<> _synchroniserDonnees(quint64 startedAtEpoch);

    static void setSyncIntervalForTests(std::chrono::milliseconds interval);

signals:
    void currentTabChanged();
    void sectionKeysChanged();
    void sectionsReadyChanged();
    void playlistNameChanged();
    void menuFocusRequested();
    void exitRequested();

private:
    // Whether a pass may go on to its next step: the home still lives, no
    // sign-out runs and none went through since it was made.
    struct PassGuard
    {
        QPointer<TvHomeScreenState> home;
        quint64 signOutEpoch = 0;
        bool holds() const;
    };

    static QCoro::Task<> pass(QPointer<TvHomeScreenState> self);
    static QCoro::Task<> passBody(PassGuard guard);
    static QCoro::Task<> apply(PassGuard guard, qint64 accountId, XtreamCredentials credentials);
    void _nouvellesCles();

    int m_currentTab = 0;
    int m_refreshCounter = 0;
    std::array<QString, 4> m_tabKeys; // tabs 1, 2 and 3
    bool m_sectionsReady = false;
    bool m_started = false;
    // The sign-out epoch when this home was made: it serves the user who was
    // signed in then, and none of its passes stores while a sign-out runs
    // or once one went through.
    const quint64 m_signOutEpoch;
    QTimer m_syncTimer;
    std::array<QPointer<QObject>, kTabCount> m_sectionItems;
    std::array<QPointer<Navigator>, kTabCount> m_navigators;
};

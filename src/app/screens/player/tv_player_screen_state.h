#pragma once

#include "core/timer_clock.h"
#include "frame/lecteurs_ouverts.h"
#include "models/iptv_models.h"
#include "models/media_track.h"
#include "player/player_queue.h"
#include "screens/player/player_list_model.h"
#include "services/playback_progress.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <functional>
#include <optional>

class MpvPlayer;
class PlayerEngine;
class StreamWatchdog;
class VideoController;

// A play queue handed from an opener to the player view through QML.
class PlayerQueueHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player openers")
public:
    explicit PlayerQueueHolder(QList<PlayerItem> queue, QObject *parent = nullptr)
        : QObject(parent)
        , m_queue(std::move(queue))
    {
    }
    const QList<PlayerItem> &queue() const { return m_queue; }

private:
    QList<PlayerItem> m_queue;
};

// What the player view reaches outside itself: the resume positions, the
// short programme, the window's full screen, the stored track languages and
// the clock of the programme. `fromApplication()` binds them to the
// application's services; tests put stand-ins in their place.
struct PlayerScreenServices
{
    std::function<std::optional<qint64>()> activeAccount;
    std::function<QCoro::Task<std::optional<PlaybackProgress>>(qint64 account, qint64 id, QString type)> lire;
    std::function<QCoro::Task<>(qint64 account, QString type, qint64 id, qint64 parentId, qint64 position,
                                qint64 duration, QString title, QString icon)>
        enregistrer;
    std::function<QCoro::Task<>()> synchroniser;
    // Empty when there is no provider client.
    std::function<QCoro::Task<QList<EpgEntry>>(qint64 streamId)> shortEpg;
    std::function<QCoro::Task<bool>()> basculerPleinEcran;
    std::function<QCoro::Task<bool>()> quitterPleinEcran;
    std::function<void(PlayerEngine *engine, MediaTracks tracks)> applyTracks;
    std::function<QDateTime()> currentTime;

    static PlayerScreenServices fromApplication();
};

// The state of the player view: the queue and the entry that plays, the
// course of its playback (resume question, saves of the resume position,
// failure, next episode, closing) and the rules of its keys, gestures and
// controls. The view (TvPlayerScreen.qml) draws what this holds, reports
// focus, keys and gestures here, and carries out the focus moves, the
// dialogs and the routes this asks for. The rules of its keys, focus,
// gestures and of the controls' visibility are in
// tv_player_screen_state_keys.cpp.
//
// Focus is named by the controls' labels: "lecteur" (the view itself),
// "tvList", "tvPlay", "tvReload", "tvTracks", "tvFormat", "tvGuide", "tvFav",
// "tvFullscreen".
class TvPlayerScreenState : public QObject, public QQmlParserStatus, private EcranLecteur
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PlayerQueueHolder *file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY fileChanged)
    Q_PROPERTY(QString listTitle READ listTitle WRITE setListTitle NOTIFY fileChanged)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY controlsChanged)
    Q_PROPERTY(bool tracksShown READ tracksShown WRITE setTracksShown NOTIFY controlsChanged)
    // A dialog or the guide stands above the player.
    Q_PROPERTY(bool overlayAbove READ overlayAbove WRITE setOverlayAbove NOTIFY controlsChanged)
    // The button row is laid out right to left (Arabic): its first button
    // stands at the right end.
    Q_PROPERTY(bool rowMirrored READ rowMirrored WRITE setRowMirrored NOTIFY controlsChanged)

    Q_PROPERTY(MpvPlayer *player READ mpvPlayer NOTIFY engineChanged)
    Q_PROPERTY(VideoController *controller READ controller NOTIFY engineChanged)
    Q_PROPERTY(StreamWatchdog *watchdog READ watchdog NOTIFY engineChanged)
    Q_PROPERTY(PlayerListModel *listModel READ listModel CONSTANT)
    // The engine, its output and the watchdog exist once the view has set
    // its properties: the view's bindings hear of them then.

    Q_PROPERTY(int index READ index NOTIFY entryChanged)
    Q_PROPERTY(int count READ count NOTIFY fileChanged)
    Q_PROPERTY(PlayerItem item READ item NOTIFY entryChanged)
    Q_PROPERTY(PlayerItem nextItem READ nextItem NOTIFY entryChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY fileChanged)
    Q_PROPERTY(bool plusieurs READ plusieurs NOTIFY fileChanged)
    Q_PROPERTY(QString titreListe READ titreListe NOTIFY entryChanged)
    Q_PROPERTY(QString epgEnCours READ epgEnCoursText NOTIFY epgChanged)
    Q_PROPERTY(double position READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(double duration READ durationMs NOTIFY positionChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool listOpen READ listOpen NOTIFY controlsChanged)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool countdownVisible READ countdownVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool showNextCountdown READ showNextCountdown NOTIFY controlsChanged)

public:
    static constexpr int kHideMs = 3000;
    static constexpr int kBannerMs = 3000;
    static constexpr int kSaveMs = 10000;
    static constexpr int kFailureMs = 3000;
    static constexpr int kSaveFromSec = 15;
    static constexpr double kSeekStep = 10;
    static constexpr double kSwipeVelocity = 250;
    static constexpr double kSwipeTopMargin = 40;
    static constexpr double kSwipeBottomMargin = 60;

    // For QML: the queue comes through `file`; set-up runs once the view
    // has set its properties, on the media engine.
    explicit TvPlayerScreenState(QObject *parent = nullptr);
    // For tests: the engine, the clock and the services given; call setUp().
    TvPlayerScreenState(QList<PlayerItem> queue, int startIndex, QString listTitle, PlayerEngine *engine,
                        TimerClock &clock, PlayerScreenServices services, QObject *parent = nullptr);
    ~TvPlayerScreenState() override;

    void classBegin() override {}
    void componentComplete() override;
    void setUp();

    // Views' tests play on a stand-in: while set, a view made from QML takes
    // its engine and services from here instead of the media engine's.
    struct ViewStandIn
    {
        std::function<PlayerEngine *(QObject *parent)> engine;
        std::function<PlayerScreenServices()> services;
    };
    static void setStandInForTests(ViewStandIn standIn);

    PlayerQueueHolder *file() const { return m_file; }
    void setFile(PlayerQueueHolder *file);
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    const QString &listTitle() const { return m_listTitle; }
    void setListTitle(const QString &title);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    bool tracksShown() const { return m_tracksShown; }
    void setTracksShown(bool shown);
    bool overlayAbove() const { return m_overlayAbove; }
    void setOverlayAbove(bool above);
    bool rowMirrored() const { return m_rowMirrored; }
    void setRowMirrored(bool mirrored);

    MpvPlayer *mpvPlayer() const { return m_mpv; }
    VideoController *controller() const { return m_controller; }
    StreamWatchdog *watchdog() const { return m_watchdog; }
    PlayerListModel *listModel() const { return m_listModel; }
    PlayerEngine *engine() const { return m_engine; }

    int index() const { return m_index; }
    int count() const { return int(m_queue.size()); }
    PlayerItem item() const { return m_queue.value(m_index); }
    PlayerItem nextItem() const;
    bool isLive() const { return !m_queue.isEmpty() && m_queue.first().isLive(); }
    bool plusieurs() const { return m_queue.size() > 1; }
    QString titreListe() const;
    std::optional<QString> epgEnCours() const;
    QString epgEnCoursText() const { return epgEnCours().value_or(QString()); }
    double positionSec() const { return m_position; }
    double positionMs() const { return m_position * 1000; }
    double durationMs() const { return m_duration * 1000; }
    bool playing() const { return m_playing; }
    bool controlsVisible() const { return m_controlsVisible; }
    bool listOpen() const { return m_listOpen; }
    bool bannerVisible() const { return m_bannerVisible; }
    bool countdownVisible() const { return m_countdownVisible; }
    // The countdown is shown and an entry follows.
    bool showNextCountdown() const { return m_countdownVisible && m_index + 1 < count(); }
    bool resumeQuestionOpen() const { return m_pendingResume.has_value(); }
    const QString &focused() const { return m_focused; }
    bool closing() const { return m_closing; }

    // The progress key of the entry that plays: account, kind, id.
    struct ProgressKey
    {
        qint64 account;
        QString type;
        qint64 id;
    };
    std::optional<ProgressKey> _cle() const;

    // "h:mm:ss" from one hour, else "mm:ss".
    Q_INVOKABLE static QString _fmt(double milliseconds);
    // The live tag, the programme on air and "3 / 12", each when it applies,
    // joined by "  ·  ".
    Q_INVOKABLE QString secondaryLine(const QString &liveTag) const;

    // Keys that the focused control left: true when handled.
    Q_INVOKABLE bool surTouche(int key, bool autoRepeat);
    // A back request to the route (system back, barrier tap, window close).
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void noteFocus(const QString &node);
    Q_INVOKABLE void mouseMoved();
    Q_INVOKABLE void tapVideo();
    // A vertical drag on the video, in window coordinates; velocity in
    // logical pixels per second, downwards positive.
    Q_INVOKABLE void swipeStarted(double windowY, double windowHeight);
    Q_INVOKABLE void swipeEnded(double velocityY);

    Q_INVOKABLE void _ouvrir(int index, bool premier = false);
    Q_INVOKABLE void _decaler(int delta);
    Q_INVOKABLE void _seekDelta(double seconds);
    Q_INVOKABLE void _showAndKeep();
    Q_INVOKABLE void _scheduleHide();
    Q_INVOKABLE void _masquer();
    Q_INVOKABLE void _basculerControles();
    Q_INVOKABLE void _ouvrirListe();
    Q_INVOKABLE void _fermerListe();
    Q_INVOKABLE bool _boutonVoisin(bool left);
    Q_INVOKABLE void _togglePlay();
    Q_INVOKABLE void _reload();
    Q_INVOKABLE void _basculerPleinEcran();
    Q_INVOKABLE void _ouvrirGuide();
    Q_INVOKABLE void guideClosed();
    Q_INVOKABLE void volumeDragStart();
    Q_INVOKABLE void volumeAdjusted();
    Q_INVOKABLE void sliderDragStart();
    Q_INVOKABLE void sliderMoved(double milliseconds);
    Q_INVOKABLE void sliderDragEnd(double milliseconds);
    // The next-episode countdown's two actions.
    Q_INVOKABLE void countdownPlay();
    Q_INVOKABLE void countdownCancel();
    // The answer to the resume question (false also when it went unanswered).
    Q_INVOKABLE void answerResume(bool resume);
    Q_INVOKABLE void _close();

    QCoro::Task<> _sauverPosition();

signals:
    void engineChanged();
    void fileChanged();
    void entryChanged();
    void epgChanged();
    void positionChanged();
    void playingChanged();
    void controlsChanged();
    void watchdogChanged();
    void focusRequested(const QString &node);
    void resumeQuestion(const QString &position);
    void guideRequested(qint64 streamId, const QString &name, const QString &icon);
    void fullscreenToggled();
    // The view pops its route.
    void closeRequested();

private:
    struct SavedPosition
    {
        qint64 account;
        QString type;
        qint64 id;
        qint64 parentId;
        qint64 position;
        qint64 duration;
        QString title;
        QString icon;
    };
    struct ResumePending
    {
        int index;
        qint64 positionSec;
    };

    std::optional<SavedPosition> snapshot() const;
    static QCoro::Task<> write(PlayerScreenServices services, SavedPosition save);
    static QCoro::Task<> writeAndSync(PlayerScreenServices services, std::optional<SavedPosition> save);
    QCoro::Task<> loadEpg(qint64 streamId);
    QCoro::Task<> askAboutResume(quint64 generation);
    QCoro::Task<> toggleFullscreenTask();
    QCoro::Task<> closeTask();
    void subscribe();
    void onWatchdogFail();
    void onPosition(double seconds);
    void onDuration(double seconds);
    void onPlaying(bool playing);
    void onCompleted(bool completed);
    void onTracks();
    void montrerBandeau();
    void requestFocus(const QString &node);
    void setControlsVisible(bool visible);
    QStringList rangee() const;
    void refreshList();

    QList<PlayerItem> m_queue;
    QPointer<PlayerQueueHolder> m_file;
    int m_startIndex = 0;
    QString m_listTitle;
    bool m_tv = true;
    bool m_tracksShown = false;
    bool m_overlayAbove = false;
    bool m_rowMirrored = false;

    TimerClock *m_clock;
    PlayerScreenServices m_services;
    MpvPlayer *m_mpv = nullptr;
    VideoController *m_controller = nullptr;
    PlayerEngine *m_engine = nullptr;
    StreamWatchdog *m_watchdog = nullptr;
    PlayerListModel *m_listModel;
    bool m_setUp = false;

    int m_index = 0;
    std::optional<qint64> m_accountId;
    std::optional<qint64> m_zapRequestedAt; // set only while a zap key opens its entry
    QList<EpgEntry> m_epg;
    qint64 m_epgStreamId = 0;
    double m_position = 0;
    double m_duration = 0;
    bool m_playing = true;
    bool m_sliderDragging = false;
    bool m_volumeDragging = false;
    bool m_controlsVisible = true;
    TimerClock::TimerId m_hideTimer = 0;
    bool m_listOpen = false;
    bool m_bannerVisible = false;
    TimerClock::TimerId m_bannerTimer = 0;
    TimerClock::TimerId m_saveTimer = 0;
    TimerClock::TimerId m_failTimer = 0;
    TimerClock::TimerId m_resumeYield = 0;
    bool m_resumeAsked = false;
    bool m_tracksApplied = false;
    bool m_countdownVisible = false;
    bool m_swipeIgnored = false;
    bool m_guideOpen = false;
    QString m_focused = QStringLiteral("lecteur");
    QList<QMetaObject::Connection> m_subs;
    QMetaObject::Connection m_volumeSub;

    // Saves of the entry wait while its stored position is being read or
    // the question about it is open, so that what the user has not yet
    // chosen to leave behind is not overwritten.
    bool m_resumeHoldsSaves = false;
    quint64 m_generation = 0;
    std::optional<ResumePending> m_pendingResume;
    // Closing stops the engine, which then reports position 0: the position
    // reached is kept from the moment closing starts.
    bool m_closing = false;
};

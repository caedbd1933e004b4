#pragma once

#include "core/timer_clock.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class MpvPlayer;

namespace StreamPhases {
Q_NAMESPACE
QML_NAMED_ELEMENT(StreamPhase)

// Where the watchdog stands with the entry it opened. The values are only
// compared with each other.
enum class StreamPhase {
    starting, // the first open of an entry (or a reload); no picture yet
    retrying, // a reopen after a failed attempt; no picture yet
    playing,  // the picture has started since the last open
    failed,   // given up on the entry (live only)
};
Q_ENUM_NS(StreamPhase)

} // namespace StreamPhases

using StreamPhase = StreamPhases::StreamPhase;

// What the watchdog needs of a player: it opens one address at a time on it
// (replacing what was loaded, playing at once), asks whether it plays, and
// listens to five of its reports, delivered on the interface thread.
class WatchedPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void openUrl(const QString &url) = 0;
    // Playing, as opposed to paused by the user or at the end of a stream.
    virtual bool isPlaying() const = 0;

signals:
    void bufferingReported(bool buffering);
    void widthReported(int width);
    void positionReported(double seconds);
    void errorReported(const QString &text);
    void completedReported(bool completed);
};

// Opens the stream of the entry the player view shows and watches it until
// the picture starts. A live stream is watched on after that: one that
// stands still for 10 s while playing, buffers for 10 s or ends is reopened;
// one whose picture does not start within 8 s moves to the entry's next
// address; the third failed attempt in a row gives up. Films and episodes are
// only opened and reported on.
//
// Every decision is taken here on the clock it is given; the player view
// reads the phase, the attempt number, the buffering flag and the last error
// (also as QML properties) and is told of every change through `onChange`
// and of the failure through `onFail`.
class StreamWatchdog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player view makes its watchdog")
    Q_PROPERTY(StreamPhases::StreamPhase phase READ phase NOTIFY changed)
    // The phase's name ("starting", "retrying", "playing", "failed"): QML
    // reaches enumeration values only when they start with a capital.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY changed)
    Q_PROPERTY(int attempt READ attempt NOTIFY changed)
    Q_PROPERTY(bool buffering READ buffering NOTIFY changed)
    // The engine's last error text, with addresses and logins masked; empty
    // when there is none.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)
    Q_PROPERTY(int maxAttempts READ maxAttempts CONSTANT)

public:
    static constexpr int kStartupTimeoutMs = 8000;
    static constexpr int kBufferingTimeoutMs = 10000;
    static constexpr int kStallLimitMs = 10000;
    static constexpr int kStallCheckMs = 2000;
    static constexpr int kStartDelayMs = 400;
    static constexpr int kAttempts = 3;

    // Subscribes to the player's reports; opens nothing and arms no timer.
    // `live` is fixed for the watchdog's life. The player outlives the
    // watchdog or is disposed after it.
    StreamWatchdog(std::function<void()> onChange, std::function<void()> onFail, MpvPlayer *player, bool live,
                   TimerClock &clock = TimerClock::system(), QObject *parent = nullptr);
    StreamWatchdog(std::function<void()> onChange, std::function<void()> onFail, WatchedPlayer *player, bool live,
                   TimerClock &clock = TimerClock::system(), QObject *parent = nullptr);
    ~StreamWatchdog() override;

    // The addresses of the entry to play, in the order to try them (at
    // least one): fresh attempts from the first one. `requestedAt` is the
    // clock's time of the key press that asked for it (a zap): the first
    // picture then also logs the time from that press.
    void start(const QStringList &urls, std::optional<qint64> requestedAt = std::nullopt);
    // The current entry again from its first address with fresh attempts;
    // nothing before the first `start`.
    Q_INVOKABLE void reload();
    // Stops every timer and subscription; the player is left as it is. Late
    // reports and timers do nothing afterwards.
    void dispose();

    StreamPhase phase() const { return m_phase; }
    QString phaseName() const;
    int attempt() const { return m_attempt; }
    bool buffering() const { return m_buffering; }
    const std::optional<QString> &lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    bool isLive() const { return m_live; }
    static int maxAttempts() { return kAttempts; }
    // The address in use; empty before the first `start`.
    QString currentUrl() const { return m_urls.value(m_index); }

    // What follows the last "." of an address when that "." stands after its
    // last "/", else "?".
    static QString extension(const QString &url);

signals:
    void changed();
    void failed();

private:
    void subscribe(WatchedPlayer *player);
    void _open();
    void _markStarted();
    void _logPremiereImage();
    void _onBuffering(bool buffering);
    void _onWidth(int width);
    void _onPosition(double seconds);
    void _onError(const QString &text);
    void _onCompleted(bool completed);
    void _onStartupTimeout();
    void _checkStall();
    void _onFreeze();
    void _fail();
    void _notify();
    void cancelTimeout();
    void cancelStallCheck();

    std::function<void()> m_onChange;
    std::function<void()> m_onFail;
    WatchedPlayer *m_player;
    TimerClock &m_clock;
    bool m_live;
    QList<QMetaObject::Connection> m_subscriptions;
    TimerClock::TimerId m_timeoutTimer = 0;
    TimerClock::TimerId m_stallTimer = 0;
    double m_lastPosition = 0;
    qint64 m_lastProgressAt = 0;
    bool m_progressed = false;
    std::optional<qint64> m_openedAt; // the stopwatch: until the first-picture line
    std::optional<qint64> m_requestedAt; // the zap key's time, across retries
    QStringList m_urls;
    int m_index = 0;
    int m_attempt = 0;
    StreamPhase m_phase = StreamPhase::starting;
    bool m_buffering = false;
    bool m_started = false;
    std::optional<QString> m_lastError;
    bool m_disposed = false;
};

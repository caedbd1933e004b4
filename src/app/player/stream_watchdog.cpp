/*
 * Opens a stream on a player and turns the player's reports and two timers into one phase. A start
 * or reload clears the attempt count and goes through _open, which sets a startup limit for live
 * streams; the first report that counts as a picture reaches _markStarted, which replaces that
 * limit with a periodic stall check. Stalls, long buffering and stream ends meet in _onFreeze,
 * which reopens the same address, while a startup timeout moves to the next one. Both paths share
 * m_attempt, which a picture sets back to zero.
 */
#include "player/stream_watchdog.h"

#include "core/errors.h"
#include "player/log_categories.h"
#include "player/mpv_player.h"
#include "player/player_engine.h"
#include "player/zap_marks.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QMetaEnum>
#include <QPointer>

// The cast selects the other constructor, since a bare nullptr would fit both pointer types. That
// one subscribes to nothing, and the adapter is made here because it is given this object, whose
// base must exist first.
StreamWatchdog::StreamWatchdog(std::function<void()> onChange, std::function<void()> onFail, MpvPlayer *player,
                               bool live, TimerClock &clock, QObject *parent)
    : StreamWatchdog(std::move(onChange), std::move(onFail), static_cast<WatchedPlayer *>(nullptr), live, clock, parent)
{
    m_player = new MpvPlayerEngine(player, this);
    subscribe(m_player);
}

StreamWatchdog::StreamWatchdog(std::function<void()> onChange, std::function<void()> onFail, WatchedPlayer *player,
                               bool live, TimerClock &clock, QObject *parent)
    : QObject(parent)
    , m_onChange(std::move(onChange))
    , m_onFail(std::move(onFail))
    , m_player(player)
    , m_clock(clock)
    , m_live(live)
    , m_lastProgressAt(clock.nowMs())
{
    if (player)
        subscribe(player);
}

QString StreamWatchdog::phaseName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<StreamPhase>().valueToKey(static_cast<int>(m_phase)));
}

StreamWatchdog::~StreamWatchdog()
{
    // The timer callbacks capture this, so they must be stopped before the object goes.
    dispose();
}

void StreamWatchdog::subscribe(WatchedPlayer *player)
{
    m_subscriptions = {
        connect(player, &WatchedPlayer::bufferingReported, this, &StreamWatchdog::_onBuffering),
        connect(player, &WatchedPlayer::widthReported, this, &StreamWatchdog::_onWidth),
        connect(player, &WatchedPlayer::positionReported, this, &StreamWatchdog::_onPosition),
        connect(player, &WatchedPlayer::errorReported, this, &StreamWatchdog::_onError),
        connect(player, &WatchedPlayer::completedReported, this, &StreamWatchdog::_onCompleted),
    };
}

void StreamWatchdog::start(const QStringList &urls, std::optional<qint64> requestedAt)
{
    // The empty check also protects _open, which indexes m_urls, and the modulo in
    // _onStartupTimeout.
    if (m_disposed || urls.isEmpty())
        return;
    m_requestedAt = requestedAt;
    m_urls = urls;
    m_index = 0;
    m_attempt = 0;
    m_lastError.reset();
    _open();
}

void StreamWatchdog::reload()
{
    if (m_disposed || m_urls.isEmpty())
        return;
    // A reload is not a zap: a press time left from an entry that never showed a picture would
    // otherwise be logged with the next one.
    m_requestedAt.reset();
    m_index = 0;
    m_attempt = 0;
    m_lastError.reset();
    _open();
}

void StreamWatchdog::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelTimeout();
    cancelStallCheck();
    for (const QMetaObject::Connection &subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
}

void StreamWatchdog::_open()
{
    cancelTimeout();
    m_started = false;
    cancelStallCheck();
    m_lastPosition = 0;
    m_lastProgressAt = m_clock.nowMs();
    m_progressed = false;
    m_phase = m_attempt > 0 ? StreamPhase::retrying : StreamPhase::starting;
    if (m_live)
        m_timeoutTimer = m_clock.start(kStartupTimeoutMs, false, [this] {
            // The one-shot timer has fired, so its id is forgotten before anything can cancel it.
            m_timeoutTimer = 0;
            _onStartupTimeout();
        });
    m_openedAt = m_clock.nowMs();
    if (m_player)
        m_player->openUrl(m_urls.at(m_index));
    _notify();
}

// Width and position reports keep coming; m_started lets just the first one after each open
// through.
void StreamWatchdog::_markStarted()
{
    if (m_disposed || m_started)
        return;
    m_started = true;
    // Must come before m_attempt is cleared, because the line prints m_attempt + 1: a picture
    // after one failure logs tentative=2.
    _logPremiereImage();
    m_attempt = 0;
    m_phase = StreamPhase::playing;
    cancelTimeout();
    if (m_live) {
        m_lastProgressAt = m_clock.nowMs();
        cancelStallCheck();
        m_stallTimer = m_clock.start(kStallCheckMs, true, [this] { _checkStall(); });
    }
    _notify();
}

void StreamWatchdog::_logPremiereImage()
{
    if (!m_openedAt)
        return;
    const qint64 elapsed = m_clock.nowMs() - *m_openedAt;
    m_openedAt.reset();
    qCDebug(lcPlayer).noquote() << QStringLiteral("ZUVEX_PERF: premiere_image_ms=%1 ext=%2 tentative=%3")
                                       .arg(elapsed)
                                       .arg(extension(currentUrl()))
                                       .arg(m_attempt + 1);
    // The press time survives retries. If the first address times out after 8000 ms and the second
    // shows a picture 1200 ms later, premiere_image_ms is 1200 but zap_touche_image_ms is at least
    // 9200.
    if (m_requestedAt) {
        qCDebug(lcPlayer).noquote()
            << QStringLiteral("ZUVEX_PERF: zap_touche_image_ms=%1").arg(m_clock.nowMs() - *m_requestedAt);
        ZapMarks::armPicture(m_clock.nowMs() - *m_requestedAt);
        m_requestedAt.reset();
    }
}

QString StreamWatchdog::extension(const QString &url)
{
    // "a/b.ts" gives "ts"; "a.b/c" gives "?", as its dot stands before the last slash.
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < url.lastIndexOf(QLatin1Char('/')))
        return QStringLiteral("?");
    return url.mid(dot + 1);
}

void StreamWatchdog::_onPosition(double seconds)
{
    if (m_disposed)
        return;
    // Movement in either direction counts as progress; a repeated position does not.
    if (seconds != m_lastPosition) {
        m_lastPosition = seconds;
        m_lastProgressAt = m_clock.nowMs();
        if (m_started)
            m_progressed = true;
    }
    // A position of 0.3 reported 250 ms after the open is noted as progress but does not start the
    // phase; from 400 ms on it does. A width report needs no such wait.
    if (seconds > 0 && !m_buffering && (!m_openedAt || m_clock.nowMs() - *m_openedAt >= kStartDelayMs))
        _markStarted();
}

void StreamWatchdog::_onWidth(int width)
{
    if (width > 0)
        _markStarted();
}

void StreamWatchdog::_onBuffering(bool buffering)
{
    if (m_disposed)
        return;
    m_buffering = buffering;
    // Before the picture, buffering leaves the startup limit running. Afterwards the same timer
    // slot holds the buffering limit, which each report cancels and a true one starts again in
    // full.
    if (m_live && m_started) {
        cancelTimeout();
        if (buffering)
            m_timeoutTimer = m_clock.start(kBufferingTimeoutMs, false, [this] {
                m_timeoutTimer = 0;
                _onFreeze();
            });
    }
    _notify();
}

void StreamWatchdog::_onCompleted(bool completed)
{
    // For a film the end is normal, so only a live stream that had started is reopened.
    if (!completed || m_disposed || !m_live || !m_started || m_phase == StreamPhase::failed)
        return;
    cancelStallCheck();
    _onFreeze();
}

void StreamWatchdog::_onError(const QString &text)
{
    if (m_disposed)
        return;
    // The engine quotes the address it failed on, and with it the login.
    m_lastError = maskAddressesAndLogins(text);
    _notify();
}

void StreamWatchdog::_onStartupTimeout()
{
    if (m_disposed || m_phase == StreamPhase::failed)
        return;
    if (++m_attempt >= kAttempts) {
        _fail();
        return;
    }
    // Wraps round: two addresses are tried as 0, 1, 0 before giving up, and a single one is tried
    // three times.
    m_index = (m_index + 1) % int(m_urls.size());
    _open();
}

void StreamWatchdog::_checkStall()
{
    // Buffering has its own limit, and a stream whose position has not moved since the picture is
    // not judged here.
    if (m_disposed || !m_started || !m_progressed || m_buffering || m_phase == StreamPhase::failed)
        return;
    if (!m_player || !m_player->isPlaying())
        return;
    // With a check every 2 s, a stall is noticed roughly 10 to 12 s after the last movement.
    if (m_clock.nowMs() - m_lastProgressAt < kStallLimitMs)
        return;
    cancelStallCheck();
    _onFreeze();
}

// A freeze while playing raises the count from 0 to 1; if the next two opens show no picture,
// _onStartupTimeout brings it to 3 and fails.
void StreamWatchdog::_onFreeze()
{
    if (m_disposed || m_phase == StreamPhase::failed)
        return;
    if (++m_attempt >= kAttempts) {
        _fail();
        return;
    }
    _open();
}

void StreamWatchdog::_fail()
{
    cancelTimeout();
    cancelStallCheck();
    m_phase = StreamPhase::failed;
    _notify();
    // The change callback just run may have called dispose, so the flag is read again before the
    // failure is announced.
    if (!m_disposed) {
        emit failed();
        if (m_onFail)
            m_onFail();
    }
}

void StreamWatchdog::_notify()
{
    if (m_disposed)
        return;
    emit changed();
    if (m_onChange)
        m_onChange();
}

void StreamWatchdog::cancelTimeout()
{
    // The id is zeroed as it is handed over, so a second cancel does not pass it again.
    m_clock.stop(std::exchange(m_timeoutTimer, 0));
}

void StreamWatchdog::cancelStallCheck()
{
    m_clock.stop(std::exchange(m_stallTimer, 0));
}

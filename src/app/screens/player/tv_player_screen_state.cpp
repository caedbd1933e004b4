/*
 * Runs one player view over a queue of entries. `setUp()` needs a queue and an engine; it creates
 * the watchdog, connects the engine's reports and opens the first entry. From then on `_ouvrir()`
 * is the path for changing entry: it saves the old position, resets what belongs to the entry,
 * starts the watchdog, and launches the programme read and the resume question. Engine reports
 * feed the position that the periodic save, the entry change and the destructor write out. The
 * coroutines can finish after the view has gone or moved on, so they check a QPointer, and where
 * needed the stream or generation, before touching the state again.
 */
#include "screens/player/tv_player_screen_state.h"

#include "core/errors.h"
#include "frame/desktop_window.h"
#include "player/log_categories.h"
#include "player/mpv_player.h"
#include "player/player_engine.h"
#include "player/player_factory.h"
#include "player/stream_watchdog.h"
#include "player/video_controller.h"
#include "providers/content_provider.h"
#include "screens/player/player_focus_nodes.h"
#include "services/accounts_service.h"
#include "services/playback_progress_service.h"
#include "services/player_prefs_service.h"
#include "services/track_preferences.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <cmath>

namespace {

TvPlayerScreenState::ViewStandIn &standIn()
{
    static TvPlayerScreenState::ViewStandIn value;
    return value;
}

// Takes the client by value so that the coroutine frame owns it while the request is suspended. A
// coroutine lambda would instead read its capture through the lambda object, which may be gone by
// then.
QCoro::Task<QList<EpgEntry>> shortEpgOf(XtreamApi api, qint64 streamId)
{
    co_return co_await api.getShortEpg(streamId);
}

} // namespace

PlayerScreenServices PlayerScreenServices::fromApplication()
{
    PlayerScreenServices s;
    // The provider's account wins; the accounts service is asked when the provider has none.
    s.activeAccount = [] {
        const auto actif = ContentProvider::instance()->compteActif();
        return actif ? actif : AccountsService::activeAccountId();
    };
    s.lire = [](qint64 account, qint64 id, QString type) { return PlaybackProgressService::lire(account, id, type); };
    s.enregistrer = [](qint64 account, QString type, qint64 id, qint64 parentId, qint64 position, qint64 duration,
                       QString title, QString icon) {
        return PlaybackProgressService::enregistrer(account, type, id, parentId, position, duration, title, icon);
    };
    s.synchroniser = [] { return PlaybackProgressService::synchroniserMaintenant(); };
    // The client is copied when the services are bound, and the function stays empty without one,
    // which `loadEpg()` tests before calling it.
    if (const auto &api = ContentProvider::instance()->api()) {
        const XtreamApi client = *api;
        s.shortEpg = [client](qint64 streamId) { return shortEpgOf(client, streamId); };
    }
    s.basculerPleinEcran = [] { return DesktopWindow::basculerPleinEcran(); };
    s.quitterPleinEcran = [] { return DesktopWindow::quitterPleinEcran(); };
    s.applyTracks = [](PlayerEngine *engine, MediaTracks tracks) {
        runDetached(TrackPreferences::apply(QPointer<TrackSwitcher>(engine ? engine->trackSwitcher() : nullptr),
                                            std::move(tracks)));
    };
    s.currentTime = [] { return QDateTime::currentDateTime(); };
    return s;
}

TvPlayerScreenState::TvPlayerScreenState(QObject *parent)
    : QObject(parent)
    , m_clock(&TimerClock::system())
    , m_listModel(new PlayerListModel(this))
{
    m_tv = DeviceType::isTv();
}

// Leaves `m_tv` at its default instead of asking the device, and starts nothing: playback begins
// when the caller runs `setUp()`.
TvPlayerScreenState::TvPlayerScreenState(QList<PlayerItem> queue, int startIndex, QString listTitle,
                                         PlayerEngine *engine, TimerClock &clock, PlayerScreenServices services,
                                         QObject *parent)
    : QObject(parent)
    , m_queue(std::move(queue))
    , m_startIndex(startIndex)
    , m_listTitle(std::move(listTitle))
    , m_clock(&clock)
    , m_services(std::move(services))
    , m_engine(engine)
    , m_listModel(new PlayerListModel(this))
{
}

void TvPlayerScreenState::componentComplete()
{
    if (m_setUp || !m_file || m_file->queue().isEmpty())
        return;
    // Must come before the engine is made: `isLive()` looks at the first entry of `m_queue` to
    // choose between the live and vod kinds.
    m_queue = m_file->queue();
    // Takes ownership of the holder, so it lives as long as this state rather than as long as its
    // opener.
    m_file->setParent(this);
    if (const ViewStandIn &test = standIn(); test.engine) {
        m_services = test.services ? test.services() : PlayerScreenServices{};
        m_engine = test.engine(this);
        setUp();
        return;
    }
    m_services = PlayerScreenServices::fromApplication();
    const PlaybackKind kind = isLive() ? PlaybackKind::live : PlaybackKind::vod;
    m_mpv = PlayerFactory::create(kind, this);
    m_controller = PlayerFactory::controller(m_mpv);
    m_engine = new MpvPlayerEngine(m_mpv, this);
    setUp();
}

void TvPlayerScreenState::setStandInForTests(ViewStandIn value)
{
    standIn() = std::move(value);
}

void TvPlayerScreenState::setUp()
{
    if (m_setUp || m_queue.isEmpty() || !m_engine)
        return;
    // Set before `_ouvrir()`, which refuses to work until the set-up flag is up.
    m_setUp = true;
    // Brings a start index outside the queue to its nearest end: with 5 entries, 9 gives 4 and -1
    // gives 0. The empty queue was turned away above, as std::clamp needs a lower bound no greater
    // than the upper one.
    m_index = std::clamp(m_startIndex, 0, int(m_queue.size()) - 1);
    // Read once, at set-up: the resume reads and saves of this view keep using this account even
    // if the active one changes during playback.
    m_accountId = m_services.activeAccount ? m_services.activeAccount() : std::nullopt;
    QPointer<TvPlayerScreenState> self(this);
    // Has to exist before `_ouvrir()` below, which hands it the addresses of the first entry.
    m_watchdog = new StreamWatchdog(
        [self] {
            if (self)
                emit self->watchdogChanged();
        },
        [self] {
            if (self)
                self->onWatchdogFail();
        },
        static_cast<WatchedPlayer *>(m_engine), isLive(), *m_clock, this);

    m_engine->setVolume(PlayerPrefsService::volumeLecteur(PlayerPrefsService::volume()));
    m_volumeSub = connect(PlayerPrefsService::instance(), &PlayerPrefsService::volumeChanged, this,
                          [this](double value) { m_engine->setVolume(PlayerPrefsService::volumeLecteur(value)); });
    subscribe();
    emit engineChanged();
    emit fileChanged();
    _ouvrir(m_index, true);
    _scheduleHide();
    // The first tick comes after 10 s, when normal playback from the start is still below
    // `kSaveFromSec`, so `snapshot()` then gives nothing to write.
    m_saveTimer = m_clock->start(kSaveMs, true, [this] { runDetached(_sauverPosition()); });
}

TvPlayerScreenState::~TvPlayerScreenState()
{
    if (!m_setUp)
        return;
    disconnect(m_volumeSub);
    // These timers' callbacks use this object, most of them through a plain `this`, so they must
    // not fire once it is gone.
    for (auto timer : {m_hideTimer, m_bannerTimer, m_saveTimer, m_failTimer, m_resumeYield})
        m_clock->stop(timer);
    // The snapshot is taken here, while the members still exist; the static coroutine then works
    // on its own copies and can outlive this object. After a normal close the position is still
    // the one reached, because reports are ignored once `m_closing` is set. With a key but nothing
    // to save, the synchronisation still runs.
    if (_cle())
        runDetached(writeAndSync(m_services, snapshot()));
    m_watchdog->dispose();
    // Disconnected before the player is disposed of, so that a report sent during its shutdown
    // does not reach a half-destroyed state.
    for (const auto &sub : std::as_const(m_subs))
        disconnect(sub);
    m_subs.clear();
    if (m_mpv)
        m_mpv->dispose();
}

void TvPlayerScreenState::subscribe()
{
    m_subs = {
        connect(m_engine, &WatchedPlayer::positionReported, this, &TvPlayerScreenState::onPosition),
        connect(m_engine, &PlayerEngine::durationReported, this, &TvPlayerScreenState::onDuration),
        connect(m_engine, &PlayerEngine::playingReported, this, &TvPlayerScreenState::onPlaying),
        connect(m_engine, &WatchedPlayer::completedReported, this, &TvPlayerScreenState::onCompleted),
        connect(m_engine, &PlayerEngine::tracksReported, this, &TvPlayerScreenState::onTracks),
    };
}

void TvPlayerScreenState::setFile(PlayerQueueHolder *file)
{
    if (m_file == file)
        return;
    m_file = file;
    emit fileChanged();
}

// `setUp()` reads this value once, to choose the first entry; changing it afterwards does not move
// playback.
void TvPlayerScreenState::setStartIndex(int index)
{
    if (m_startIndex == index)
        return;
    m_startIndex = index;
    emit fileChanged();
}

void TvPlayerScreenState::setListTitle(const QString &title)
{
    if (m_listTitle == title)
        return;
    m_listTitle = title;
    // Two signals, because `listTitle` notifies through `fileChanged` while `titreListe`, built
    // from it, notifies through `entryChanged`.
    emit fileChanged();
    emit entryChanged();
}

void TvPlayerScreenState::setTv(bool tv)
{
    if (m_tv == tv)
        return;
    m_tv = tv;
    emit controlsChanged();
}

void TvPlayerScreenState::setTracksShown(bool shown)
{
    if (m_tracksShown == shown)
        return;
    m_tracksShown = shown;
    emit controlsChanged();
}

void TvPlayerScreenState::setOverlayAbove(bool above)
{
    if (m_overlayAbove == above)
        return;
    m_overlayAbove = above;
    emit controlsChanged();
}

void TvPlayerScreenState::setRowMirrored(bool mirrored)
{
    if (m_rowMirrored == mirrored)
        return;
    m_rowMirrored = mirrored;
    emit controlsChanged();
}

PlayerItem TvPlayerScreenState::nextItem() const
{
    if (m_queue.isEmpty())
        return {};
    // Wraps round: in a queue of 3, the entry after index 2 is index 0. The next-episode countdown
    // does not wrap and checks for a following entry itself.
    return m_queue.at((m_index + 1) % m_queue.size());
}

QString TvPlayerScreenState::titreListe() const
{
    const QString group = item().group();
    if (group.isEmpty())
        return m_listTitle;
    if (!m_listTitle.isEmpty())
        return m_listTitle + QStringLiteral(" · ") + group;
    return group;
}

std::optional<QString> TvPlayerScreenState::epgEnCours() const
{
    const QDateTime now = m_services.currentTime ? m_services.currentTime() : QDateTime::currentDateTime();
    // Both bounds are strict, so a programme that starts or stops exactly now does not count. The
    // first match in list order wins, and entries without a title are passed over.
    for (const EpgEntry &entry : m_epg)
        if (entry.start < now && entry.stop > now && !entry.title.isEmpty())
            return entry.title;
    return std::nullopt;
}

// No key means no resume question and no saves for the entry: that is the case without an account,
// without a progress type or id, or with an id below 1. The lookup relies on `m_index` staying
// inside the queue, which `setUp()` and `_ouvrir()` ensure.
std::optional<TvPlayerScreenState::ProgressKey> TvPlayerScreenState::_cle() const
{
    if (m_queue.isEmpty() || !m_accountId)
        return std::nullopt;
    const PlayerItem &current = m_queue.at(m_index);
    if (!current.progressType() || !current.progressId() || *current.progressId() < 1)
        return std::nullopt;
    return ProgressKey { *m_accountId, *current.progressType(), *current.progressId() };
}

QString TvPlayerScreenState::_fmt(double milliseconds)
{
    // Negative times count as 0 and fractions of a second are dropped. 3725000 ms gives 3725 s, so
    // h = 1, m = 62 % 60 = 2, s = 5 and "1:02:05"; 65999 ms gives "01:05".
    const qint64 total = qint64(std::max(0.0, milliseconds) / 1000);
    const qint64 h = total / 3600;
    const qint64 m = (total / 60) % 60;
    const qint64 s = total % 60;
    const QString mmss = QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h >= 1 ? QString::number(h) + QLatin1Char(':') + mmss : mmss;
}

QString TvPlayerScreenState::secondaryLine(const QString &liveTag) const
{
    // The badge, in the interface's language, sets the line's direction;
    // the programme keeps its own (a Latin title in an Arabic line), and the
    // position always reads left to right ("6 / 34", not "34 / 6").
    static const QChar firstStrong(0x2068), leftToRight(0x2066), popIsolate(0x2069);
    // With the tag "LIVE", a programme "News" and the second of 12 entries, the line reads "LIVE
    // ·  News  ·  2 / 12". A single entry that is not live gives an empty string.
    QStringList parts;
    if (isLive()) {
        parts << liveTag;
        if (const auto programme = epgEnCours())
            parts << firstStrong + *programme + popIsolate;
    }
    if (plusieurs())
        parts << leftToRight + QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_queue.size()) + popIsolate;
    return parts.join(QStringLiteral("  ·  "));
}

// Switching entries

void TvPlayerScreenState::_ouvrir(int index, bool premier)
{
    // An index outside the queue is ignored, not wrapped, and so is the entry already playing
    // unless this is the first opening.
    if (!m_setUp || index < 0 || index >= m_queue.size())
        return;
    if (!premier) {
        if (index == m_index)
            return;
        // Must precede the changes below. A QCoro task runs at once up to its first suspension, so
        // the snapshot is taken with the old index and position.
        runDetached(_sauverPosition());
    }
    m_index = index;
    m_epg.clear();
    m_position = 0;
    m_duration = 0;
    m_countdownVisible = false;
    m_resumeAsked = false;
    m_tracksApplied = false;
    // Forgets an unanswered question, so that a late answer to it finds nothing pending and does
    // not seek in the new entry.
    m_pendingResume.reset();
    m_clock->stop(m_resumeYield);
    m_resumeYield = 0;
    // Marks this opening as a new one. Going from entry 2 to 3 and back to 2 gives the same index
    // but another generation, which lets `askAboutResume()` drop a read begun for the first visit.
    ++m_generation;
    refreshList();
    emit entryChanged();
    emit epgChanged();
    emit positionChanged();
    emit controlsChanged();

    const PlayerItem &current = m_queue.at(index);
    m_watchdog->start(current.urls(), m_zapRequestedAt);
    if (current.isLive())
        runDetached(loadEpg(current.liveChannel()->streamId));
    // Raised before the question is even scheduled, so no save can slip in between and overwrite
    // the stored position.
    m_resumeHoldsSaves = _cle().has_value();
    if (m_resumeHoldsSaves) {
        const quint64 generation = m_generation;
        // The question is put from a later timer callback, after this call has returned. An entry
        // change before then stops the timer, and the generation covers a read already under way.
        m_resumeYield = m_clock->start(0, false, [this, generation] {
            m_resumeYield = 0;
            runDetached(askAboutResume(generation));
        });
    }
    if (!premier && isLive())
        montrerBandeau();
}

void TvPlayerScreenState::refreshList()
{
    m_listModel->setEntries(PlayerListModel::entreesListe(m_queue, m_index), m_index);
}

QCoro::Task<> TvPlayerScreenState::loadEpg(qint64 streamId)
{
    // Names the stream whose programme is wanted. An answer for another stream, arriving after a
    // quick change of channel, is compared with it and dropped.
    m_epgStreamId = streamId;
    if (!m_services.shortEpg)
        co_return;
    QPointer<TvPlayerScreenState> self(this);
    try {
        auto request = m_services.shortEpg(streamId);
        QList<EpgEntry> entries = co_await std::move(request);
        if (!self || self->m_epgStreamId != streamId)
            co_return;
        self->m_epg = std::move(entries);
        emit self->epgChanged();
        emit self->entryChanged();
    } catch (const std::exception &) {
        // A programme that cannot be read stays empty.
    }
}

QCoro::Task<> TvPlayerScreenState::askAboutResume(quint64 generation)
{
    QPointer<TvPlayerScreenState> self(this);
    const int noted = m_index;
    const auto cle = _cle();
    if (!cle || m_resumeAsked) {
        m_resumeHoldsSaves = false;
        co_return;
    }
    std::optional<PlaybackProgress> stored;
    try {
        auto read = m_services.lire(cle->account, cle->id, cle->type);
        stored = co_await std::move(read);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote() << "Lecteur: lecture de la reprise impossible (" + errorText(error) + ")";
    }
    // The hold on saves is left alone here: by now it belongs to the newer opening, which releases
    // it itself.
    if (!self || self->m_generation != generation || self->m_index != noted)
        co_return;
    // A failed read also ends here, with `stored` empty: playback goes on without a question and
    // saves are allowed again.
    if (!stored || !stored->reprisePertinente()) {
        self->m_resumeHoldsSaves = false;
        co_return;
    }
    self->m_resumeAsked = true;
    // The hold stays up until `answerResume()` is called, so the view must answer even when the
    // question is dismissed. `_fmt()` takes milliseconds: 754 s is passed as 754000 and shown as
    // "12:34".
    self->m_pendingResume = ResumePending{noted, stored->positionSec()};
    emit self->resumeQuestion(_fmt(double(stored->positionSec()) * 1000));
}

void TvPlayerScreenState::answerResume(bool resume)
{
    if (!m_pendingResume)
        return;
    const ResumePending pending = *m_pendingResume;
    // Cleared first, so a second answer does nothing. Saves resume whatever the answer; after a
    // refusal the old stored position stays until playback reaches `kSaveFromSec` and a new save
    // replaces it.
    m_pendingResume.reset();
    m_resumeHoldsSaves = false;
    if (resume && pending.index == m_index && !m_closing)
        m_engine->seek(double(pending.positionSec));
}

// Saving

std::optional<TvPlayerScreenState::SavedPosition> TvPlayerScreenState::snapshot() const
{
    const auto cle = _cle();
    if (!cle || m_resumeHoldsSaves)
        return std::nullopt;
    // Whole seconds, rounded down: 14.9 becomes 14 and is not saved, 15.2 becomes 15 and is. A
    // glance at the start of an entry thus leaves its stored position untouched.
    const qint64 p = qint64(std::floor(m_position));
    if (p < kSaveFromSec)
        return std::nullopt;
    const PlayerItem &current = m_queue.at(m_index);
    return SavedPosition { cle->account, cle->type, cle->id, current.parentId().value_or(0), p,
        qint64(std::floor(m_duration)), current.progressTitle().value_or(current.displayTitle()),
        current.progressIcon().value_or(QString()) };
}

// Static, with its arguments by value, so that the write does not depend on the view that began
// it. A failure is logged and goes no further, which lets `writeAndSync()` carry on to the
// synchronisation.
QCoro::Task<> TvPlayerScreenState::write(PlayerScreenServices services, SavedPosition save)
{
    try {
        auto write = services.enregistrer(save.account, save.type, save.id, save.parentId, save.position,
                                          save.duration, save.title, save.icon);
        co_await std::move(write);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote() << "Lecteur: sauvegarde de la position impossible (" + errorText(error) + ")";
    }
}

QCoro::Task<> TvPlayerScreenState::writeAndSync(PlayerScreenServices services, std::optional<SavedPosition> save)
{
    // The write is awaited first, so the synchronisation starts once the last position has been
    // handled.
    if (save)
        co_await write(services, *save);
    try {
        auto sync = services.synchroniser();
        co_await std::move(sync);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote() << "Lecteur: synchronisation impossible (" + errorText(error) + ")";
    }
}

QCoro::Task<> TvPlayerScreenState::_sauverPosition()
{
    const auto save = snapshot();
    if (!save)
        co_return;
    co_await write(m_services, *save);
}

// Engine reports

void TvPlayerScreenState::onPosition(double seconds)
{
    // During a drag the slider sets the position; letting reports through would pull it back under
    // the user's hand.
    if (m_sliderDragging || m_closing)
        return;
    m_position = seconds;
    emit positionChanged();
}

void TvPlayerScreenState::onDuration(double seconds)
{
    if (m_closing)
        return;
    m_duration = seconds;
    emit positionChanged();
}

void TvPlayerScreenState::onPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    emit playingChanged();
}

void TvPlayerScreenState::onCompleted(bool completed)
{
    if (!completed || isLive() || m_closing)
        return;
    const PlayerItem &current = m_queue.at(m_index);
    // Only an episode with a successor starts the countdown: in a queue of 10, the one at index 9
    // just ends.
    if (current.progressType() == QStringLiteral("episode") && m_index + 1 < m_queue.size()) {
        m_countdownVisible = true;
        emit controlsChanged();
    }
}

void TvPlayerScreenState::onTracks()
{
    // The stored languages are applied once per entry, and `_ouvrir()` rearms this. Later reports
    // are ignored, so they do not undo a track the user picks by hand.
    if (m_tracksApplied)
        return;
    const MediaTracks tracks = m_engine->tracks();
    const bool realAudio = std::any_of(tracks.audio.cbegin(), tracks.audio.cend(),
                                       [](const MediaTrack &t) { return !t.isPseudo(); });
    // A report holding nothing but pseudo audio tracks does not use up the single attempt; a later
    // one with real tracks still can.
    if (!realAudio)
        return;
    // Set before applying, since a change of track may itself cause another report.
    m_tracksApplied = true;
    if (m_services.applyTracks)
        m_services.applyTracks(m_engine, tracks);
}

void TvPlayerScreenState::countdownPlay()
{
    if (!m_countdownVisible)
        return;
    // `_ouvrir()` also takes the countdown down and ignores the call if no entry follows.
    _ouvrir(m_index + 1);
}

void TvPlayerScreenState::countdownCancel()
{
    if (!m_countdownVisible)
        return;
    m_countdownVisible = false;
    emit controlsChanged();
    requestFocus(PlayerFocusNodes::play);
    _showAndKeep();
}

void TvPlayerScreenState::onWatchdogFail()
{
    // A new failure restarts the delay, so one pending action remains. After 3 s a lone entry
    // closes the player, while a longer queue opens the list to let the user choose another.
    m_clock->stop(m_failTimer);
    QPointer<TvPlayerScreenState> self(this);
    m_failTimer = m_clock->start(kFailureMs, false, [self] {
        if (!self)
            return;
        self->m_failTimer = 0;
        if (self->m_queue.size() == 1)
            self->_close();
        else
            self->_ouvrirListe();
    });
}

void TvPlayerScreenState::montrerBandeau()
{
    // Each change restarts the full 3 s. Without the stop, a second change 2 s after the first
    // would see its banner hidden after 1 s by the older timer.
    m_clock->stop(m_bannerTimer);
    m_bannerVisible = true;
    emit controlsChanged();
    m_bannerTimer = m_clock->start(kBannerMs, false, [this] {
        m_bannerTimer = 0;
        m_bannerVisible = false;
        emit controlsChanged();
    });
}

// Closing

void TvPlayerScreenState::goBack()
{
    // With the list open, the first back request closes the list and the next one leaves the
    // player.
    if (m_listOpen)
        _fermerListe();
    else
        _close();
}

void TvPlayerScreenState::_close()
{
    runDetached(closeTask());
}

QCoro::Task<> TvPlayerScreenState::closeTask()
{
    if (m_closing || !m_setUp)
        co_return;
    // Raised before the engine stops, so that the 0 it then reports does not replace the position
    // to save. It also makes repeated close requests do nothing.
    m_closing = true;
    QPointer<TvPlayerScreenState> self(this);
    auto stop = m_engine->stop();
    co_await std::move(stop);
    if (!self)
        co_return;
    if (self->m_services.quitterPleinEcran) {
        auto leave = self->m_services.quitterPleinEcran();
        co_await std::move(leave);
    }
    // Comes last, once the engine has stopped and full screen has been left, because the view may
    // destroy this object in response.
    if (self)
        emit self->closeRequested();
}

// List panel

void TvPlayerScreenState::_ouvrirListe()
{
    if (!plusieurs())
        return;
    // The controls are hidden directly below, so their pending timer has nothing left to do.
    m_clock->stop(m_hideTimer);
    m_hideTimer = 0;
    m_listOpen = true;
    if (m_controlsVisible)
        qCDebug(lcPlayer).noquote() << "TvPlayer: controls hidden";
    m_controlsVisible = false;
    m_bannerVisible = false;
    emit controlsChanged();
}

void TvPlayerScreenState::_fermerListe()
{
    if (!m_listOpen)
        return;
    m_listOpen = false;
    emit controlsChanged();
    // Something else still stands above the player and holds the focus; taking it back here would
    // steal the keys from it.
    if (m_overlayAbove || m_guideOpen)
        return;
    requestFocus(PlayerFocusNodes::screen);
    // The bars the panel hid come back with the focus on their play
    // button: the view itself shows the remote no stop.
    _showAndKeep();
}

// Buttons

void TvPlayerScreenState::_togglePlay()
{
    m_engine->togglePlay();
    _showAndKeep();
}

void TvPlayerScreenState::_reload()
{
    m_watchdog->reload();
    _showAndKeep();
}

void TvPlayerScreenState::_basculerPleinEcran() { runDetached(toggleFullscreenTask()); }

QCoro::Task<> TvPlayerScreenState::toggleFullscreenTask()
{
    QPointer<TvPlayerScreenState> self(this);
    if (m_services.basculerPleinEcran) {
        auto toggle = m_services.basculerPleinEcran();
        co_await std::move(toggle);
    }
    if (!self)
        co_return;
    // Sent whatever the toggle returned, and even when no full-screen service is bound.
    emit self->fullscreenToggled();
    self->_showAndKeep();
}

void TvPlayerScreenState::_ouvrirGuide()
{
    const PlayerItem current = item();
    if (!current.isLive() || m_guideOpen)
        return;
    // Stays set until the view calls `guideClosed()`. If that call is missed, later guide requests
    // are ignored and closing the list no longer brings back the focus and the controls.
    m_guideOpen = true;
    const LiveChannel &channel = *current.liveChannel();
    emit guideRequested(channel.streamId, channel.name, channel.streamIcon.value_or(QString()));
}

void TvPlayerScreenState::guideClosed()
{
    if (!m_guideOpen)
        return;
    m_guideOpen = false;
    _showAndKeep();
}

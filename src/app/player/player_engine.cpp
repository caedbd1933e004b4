/*
 * Adapts one MpvPlayer to the PlayerEngine interface. Its reports are forwarded signal to signal,
 * reads answer from the player or with a neutral value once it is gone, and commands go through
 * envoyer, which turns a failure into a log line. The player is not owned: a QPointer watches it,
 * so it may be deleted first.
 */
#include "player/player_engine.h"

#include "core/errors.h"
#include "player/log_categories.h"
#include "player/mpv_player.h"
#include "utils/run_detached.h"

#include <QDebug>

namespace {

// One request to the engine that nobody waits for.
QCoro::Task<> envoyer(QPointer<MpvPlayer> player, const char *what, std::function<QCoro::Task<>(MpvPlayer &)> request)
{
    // The request is held by value in the coroutine frame, so its captures outlast each
    // suspension; what is a bare pointer and needs a string literal.
    try {
        // A player already deleted ends the request here, without a log line.
        if (player)
            co_await request(*player);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote()
            << QStringLiteral("Lecteur: %1 impossible (%2)").arg(QLatin1String(what), errorText(error));
    }
}

} // namespace

MpvPlayerEngine::MpvPlayerEngine(MpvPlayer *player, QObject *parent)
    : PlayerEngine(parent)
    , m_player(player)
{
    // With no player nothing is reported, and the getters return false, 0 or an empty track list.
    if (!player)
        return;
    connect(player, &MpvPlayer::bufferingChanged, this, &WatchedPlayer::bufferingReported);
    connect(player, &MpvPlayer::videoWidthChanged, this, &WatchedPlayer::widthReported);
    connect(player, &MpvPlayer::positionChanged, this, &WatchedPlayer::positionReported);
    connect(player, &MpvPlayer::completedChanged, this, &WatchedPlayer::completedReported);
    connect(player, &MpvPlayer::errorOccurred, this, &WatchedPlayer::errorReported);
    connect(player, &MpvPlayer::durationChanged, this, &PlayerEngine::durationReported);
    connect(player, &MpvPlayer::playingChanged, this, &PlayerEngine::playingReported);
    connect(player, &MpvPlayer::tracksChanged, this, &PlayerEngine::tracksReported);
}

void MpvPlayerEngine::openUrl(const QString &url)
{
    runDetached(envoyer(m_player, "ouverture", [url](MpvPlayer &p) { return p.open(url); }));
}

bool MpvPlayerEngine::isPlaying() const
{
    return m_player && m_player->playing();
}

double MpvPlayerEngine::position() const
{
    return m_player ? m_player->position() : 0;
}

double MpvPlayerEngine::duration() const
{
    return m_player ? m_player->duration() : 0;
}

MediaTracks MpvPlayerEngine::tracks() const
{
    return m_player ? m_player->tracks() : MediaTracks{};
}

void MpvPlayerEngine::togglePlay()
{
    runDetached(envoyer(m_player, "lecture/pause", [](MpvPlayer &p) { return p.playOrPause(); }));
}

void MpvPlayerEngine::seek(double seconds)
{
    runDetached(envoyer(m_player, "saut", [seconds](MpvPlayer &p) { return p.seek(seconds); }));
}

void MpvPlayerEngine::setVolume(double volume)
{
    runDetached(envoyer(m_player, "volume", [volume](MpvPlayer &p) { return p.setVolume(volume); }));
}

QCoro::Task<> MpvPlayerEngine::stop()
{
    // A failed stop also completes normally, because envoyer catches the std::exception instead of
    // passing it on.
    co_await envoyer(m_player, "arrêt", [](MpvPlayer &p) { return p.stop(); });
}

TrackSwitcher *MpvPlayerEngine::trackSwitcher()
{
    // Null once the player is deleted; a kept copy of this raw pointer would not be cleared.
    return m_player.data();
}

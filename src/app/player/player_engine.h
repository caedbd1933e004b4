#pragma once

#include "models/media_track.h"
#include "player/stream_watchdog.h"

#include <QPointer>
#include <QCoroTask>

class MpvPlayer;

// What the player view needs of its media engine player, on top of what the
// watchdog needs: the reports it follows (position and the other four the
// watchdog already hears, duration, playing, completed, tracks) and the
// operations its keys and buttons make. The view is tested on a stand-in;
// the program runs it on MpvPlayer through MpvPlayerEngine.
class PlayerEngine : public WatchedPlayer
{
    Q_OBJECT
public:
    using WatchedPlayer::WatchedPlayer;

    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual MediaTracks tracks() const = 0;
    virtual void togglePlay() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setVolume(double volume) = 0; // 0 to 200
    // Completes once the engine has stopped (or could not be reached).
    virtual QCoro::Task<> stop() = 0;
    // Who switches tracks on this player; null when nobody can.
    virtual TrackSwitcher *trackSwitcher() = 0;

signals:
    void durationReported(double seconds);
    void playingReported(bool playing);
    void tracksReported();
};

// The media engine player as the player view drives it. Requests the engine
// cannot take any more (the player was disposed) are logged and dropped.
class MpvPlayerEngine final : public PlayerEngine
{
    Q_OBJECT
public:
    explicit MpvPlayerEngine(MpvPlayer *player, QObject *parent = nullptr);

    void openUrl(const QString &url) override;
    bool isPlaying() const override;
    double position() const override;
    double duration() const override;
    MediaTracks tracks() const override;
    void togglePlay() override;
    void seek(double seconds) override;
    void setVolume(double volume) override;
    QCoro::Task<> stop() override;
    TrackSwitcher *trackSwitcher() override;

private:
    QPointer<MpvPlayer> m_player;
};

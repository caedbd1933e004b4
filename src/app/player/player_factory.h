#pragma once

#include "player/mpv_player.h"

#include <QPointer>
#include <QString>
#include <QCoroTask>

class VideoController;

// The kind of stream a player is made for, chosen once from the first entry
// of its queue: live channels, or films and episodes alike.
enum class PlaybackKind { live, vod };

// Makes the media engine players with the settings of their kind and the
// user's player preferences, and their video outputs.
class PlayerFactory
{
public:
    // Once per process, before any player: the number format that libmpv
    // needs, and the library loaded (waiting for a load already under way).
    // Throws MediaEngineException when it cannot be.
    static void initializeEngine();

    // A player with the start-up options of `kind`; the property writes of
    // the kind are queued at once, ahead of anything asked later, so the
    // first stream already plays with all of them. The caller owns the
    // player (or gives it a parent).
    static MpvPlayer *create(PlaybackKind kind, QObject *parent = nullptr);
    // The player's video output, per the hardware-decoding preference.
    static VideoController *controller(MpvPlayer *player);

    // What `create` sets, in order: the options before the engine starts,
    // and the property writes after the output attached.
    static MpvOptions startOptions(PlaybackKind kind);
    static MpvOptions mpvOptions(PlaybackKind kind);

    // Options added to every player, for tests only (no audio device).
    static void setTestOptions(const MpvOptions &options);

private:
    static QCoro::Task<> _appliquerReglages(QPointer<MpvPlayer> player, PlaybackKind kind);
};

#pragma once

#include "player/player_engine.h"
#include "screens/player/tv_player_screen_state.h"
#include "services/xtream_api.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

// Stands in for the media engine under the player view: records what the
// view asks of it; a stop reports position 0, and play/pause the new
// playing state, as the engine does.
class FakeViewEngine final : public PlayerEngine
{
public:
    using PlayerEngine::PlayerEngine;

    void openUrl(const QString &url) override { calls << QStringLiteral("open ") + url; }
    bool isPlaying() const override { return playing; }
    double position() const override { return pos; }
    double duration() const override { return dur; }
    MediaTracks tracks() const override { return {}; }
    void togglePlay() override
    {
        calls << QStringLiteral("toggle");
        playing = !playing;
        emit playingReported(playing);
    }
    void seek(double seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }
    void setVolume(double) override {}
    QCoro::Task<> stop() override
    {
        calls << QStringLiteral("stop");
        pos = 0;
        emit positionReported(0);
        co_return;
    }
    TrackSwitcher *trackSwitcher() override { return nullptr; }

    QStringList calls;
    bool playing = true;
    double pos = 0;
    double dur = 0;
};

// The player view on a stand-in engine and stand-in services (QML:
// `PlayerViewKit` from "ZuvexTest"): queues to open, the engine's calls, the
// stored resume position, the saves and the syncs.
class PlayerViewKit : public QObject
{
    Q_OBJECT
public:
    PlayerViewKit();
    ~PlayerViewKit() override { TvPlayerScreenState::setStandInForTests({}); }

    Q_INVOKABLE QObject *liveQueue(int count);
    // Channels of these names, ids from 100.
    Q_INVOKABLE QObject *liveQueueNamed(const QStringList &names);
    Q_INVOKABLE QObject *movieQueue(int count);
    // The engine's calls since the last reset; stream addresses shortened
    // to their last path part ("open 101.ts").
    Q_INVOKABLE QStringList calls() const;
    Q_INVOKABLE void resetCalls();
    Q_INVOKABLE void report(double position, double duration);
    // The resume position stored for every entry; a negative one: none.
    Q_INVOKABLE void setStored(int positionSec, int durationSec);
    // The programme on air of every live entry (empty: none).
    Q_INVOKABLE void setProgramme(const QString &title) { m_programme = title; }
    // "<type> <id> <position>" per save.
    Q_INVOKABLE QStringList saves() const { return m_saves; }
    Q_INVOKABLE int syncs() const { return m_syncs; }
    Q_INVOKABLE void clear();

private:
    static XtreamApi api();

    PlayerScreenServices services();

    QPointer<FakeViewEngine> m_engine;
    QStringList m_saves;
    int m_syncs = 0;
    int m_stored = -1;
    int m_storedDuration = 0;
    QString m_programme;
};

#pragma once

#include "models/media_track.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

struct mpv_handle;
struct mpv_event;

// One libmpv core. Whoever drops the last reference (the player, or the video
// item's renderer, which must free its render context first) has it shut
// down on a pool thread, so no interface or render thread waits for it.
class MpvCore
{
public:
    explicit MpvCore(mpv_handle *handle)
        : m_handle(handle)
    {
    }
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }

private:
    mpv_handle *m_handle;
};

using MpvOptions = QList<std::pair<QString, QString>>;

// A media engine player on libmpv. Every request (property write, command)
// waits in one queue until the engine runs and the video output is attached,
// and then goes to the engine asynchronously, one at a time, each after the
// engine answered the previous one: the order of requests is the order of
// calls, and the interface thread never waits for the engine. Reports arrive
// as property changes on the interface thread.
class MpvPlayer : public TrackSwitcher
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Players are made by PlayerFactory")
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoWidthChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList videoTracks READ videoTrackList NOTIFY tracksChanged)
    Q_PROPERTY(MediaTrack currentAudio READ currentAudioTrack NOTIFY currentTracksChanged)
    Q_PROPERTY(MediaTrack currentSubtitle READ currentSubtitleTrack NOTIFY currentTracksChanged)
    Q_PROPERTY(MediaTrack currentVideo READ currentVideoTrack NOTIFY currentTracksChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)
    Q_PROPERTY(bool outputAttached READ isOutputAttached NOTIFY outputAttachedChanged)

public:
    // `options` are set before the engine starts, in order.
    explicit MpvPlayer(const MpvOptions &options, QObject *parent = nullptr);
    ~MpvPlayer() override;

    // The engine runs (it did start and was not disposed).
    bool isRunning() const { return bool(m_core); }
    std::shared_ptr<MpvCore> core() const { return m_core; }

    // Reports: position and duration in seconds (0 while unknown), playing
    // is the inverse of the engine's pause, completed its end-of-file flag,
    // buffering while it waits for data, videoWidth 0 until known.
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    bool buffering() const { return m_buffering; }
    int videoWidth() const { return m_videoWidth; }
    MediaTracks tracks() const { return m_tracks; }
    MediaTrack currentAudioTrack() const override { return m_currentAudio; }
    MediaTrack currentSubtitleTrack() const { return m_currentSubtitle; }
    MediaTrack currentVideoTrack() const { return m_currentVideo; }
    QString subtitleText() const { return m_subtitleText; }
    bool isOutputAttached() const { return m_outputAttached; }

    // Operations. Each completes once the engine took the request (an open
    // completes before the stream is reached) and throws
    // MediaEngineException when the request cannot be made: the player was
    // disposed or the engine did not start. What the engine answers about
    // the value itself is not examined. `open` plays http and https
    // addresses only (see streamAddress) and refuses anything else at once.
    // A `stop` before the video output is attached completes at once and
    // drops the commands still waiting.
    QCoro::Task<> open(QString url);
    QCoro::Task<> playOrPause();
    QCoro::Task<> pause();
    QCoro::Task<> seek(double seconds);
    QCoro::Task<> setVolume(double volume); // 0 to 200
    QCoro::Task<> setAudioTrack(MediaTrack track) override;
    QCoro::Task<> setSubtitleTrack(MediaTrack track) override;
    QCoro::Task<> stop();
    QCoro::Task<> setPropertyText(QString name, QString value);
    // Ends playback and lets the engine go; requests still waiting fail.
    void dispose();

    // Called by the video output once its render context exists: `writes`
    // go to the engine before anything already waiting, then the queue runs.
    void attachOutput(const MpvOptions &writes);

    // The address `open` hands to the engine: `url` when it is an absolute
    // http or https address with a host (its scheme in lower case); nothing
    // for any other text (local paths, file: and other protocols).
    static std::optional<QString> streamAddress(const QString &url);

    // Error texts from the engine carry the stream address, and with it the
    // provider credentials: every address keeps its scheme and host only.
    static QString maskAddresses(const QString &text);

signals:
    void positionChanged(double position);
    void durationChanged(double duration);
    void playingChanged(bool playing);
    void completedChanged(bool completed);
    void bufferingChanged(bool buffering);
    void videoWidthChanged(int width);
    void tracksChanged();
    void currentTracksChanged();
    void subtitleTextChanged();
    void outputAttachedChanged();
    void errorOccurred(const QString &text);

private:
    struct Completion;
    struct Request
    {
        bool isCommand = false;
        QList<QByteArray> parts; // property name and value, or command arguments
        std::shared_ptr<Completion> completion;
    };
    class Awaiter;

    QCoro::Task<> enqueue(bool isCommand, QList<QByteArray> parts);
    void pump();
    void complete(const std::shared_ptr<Completion> &completion, const QString &error);
    void failAll(const QString &error);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void handleProperty(quint64 id, const void *property);
    void updateBuffering();
    void setTracksFromNode(const void *node);
    QVariantList audioTrackList() const;
    QVariantList subtitleTrackList() const;
    QVariantList videoTrackList() const;
    static void wakeup(void *context);

    std::shared_ptr<MpvCore> m_core;
    QString m_unavailableReason;
    std::atomic<bool> m_wakeupPosted{false};
    std::deque<Request> m_queue;
    std::shared_ptr<Completion> m_inFlight;
    quint64 m_inFlightId = 0;
    quint64 m_nextId = 1;
    bool m_outputAttached = false;

    double m_position = 0;
    double m_duration = 0;
    bool m_playing = false;
    bool m_completed = false;
    bool m_buffering = false;
    bool m_pausedForCache = false;
    bool m_coreIdle = true;
    bool m_idleActive = true;
    bool m_paused = true;
    int m_videoWidth = 0;
    MediaTracks m_tracks;
    MediaTrack m_currentAudio = MediaTrack::none();
    MediaTrack m_currentSubtitle = MediaTrack::none();
    MediaTrack m_currentVideo = MediaTrack::none();
    QString m_subtitleText;
};

#include "player/mpv_player.h"

#include "player/decoder_probe.h"
#include "player/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>
#include <coroutine>
#include <mpv/client.h>

namespace {

enum PropertyId : quint64 {
    TimePos = 1,
    Duration,
    Pause,
    EofReached,
    PausedForCache,
    CoreIdle,
    IdleActive,
    VideoOutParams,
    TrackList,
    SubText,
};

const struct
{
    PropertyId id;
    const char *name;
    mpv_format format;
} kObserved[] = {
    {TimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {Duration, "duration", MPV_FORMAT_DOUBLE},
    {Pause, "pause", MPV_FORMAT_FLAG},
    {EofReached, "eof-reached", MPV_FORMAT_FLAG},
    {PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {CoreIdle, "core-idle", MPV_FORMAT_FLAG},
    {IdleActive, "idle-active", MPV_FORMAT_FLAG},
    {VideoOutParams, "video-out-params", MPV_FORMAT_NODE},
    {TrackList, "track-list", MPV_FORMAT_NODE},
    {SubText, "sub-text", MPV_FORMAT_STRING},
};

const QString kDisposed = QStringLiteral("lecteur libéré");

const mpv_node *mapValue(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

QString textValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    if (!value)
        return {};
    if (value->format == MPV_FORMAT_STRING)
        return QString::fromUtf8(value->u.string);
    if (value->format == MPV_FORMAT_INT64)
        return QString::number(value->u.int64);
    return {};
}

bool flagValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

qint64 intValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    if (!value)
        return 0;
    if (value->format == MPV_FORMAT_INT64)
        return value->u.int64;
    if (value->format == MPV_FORMAT_DOUBLE)
        return qint64(value->u.double_);
    return 0;
}

QVariantList toVariantList(const QList<MediaTrack> &tracks)
{
    QVariantList list;
    for (const MediaTrack &track : tracks)
        list << QVariant::fromValue(track);
    return list;
}

} // namespace

MpvCore::~MpvCore()
{
    mpv_handle *handle = m_handle;
    // Shutting the core down waits for its threads (a network read may take
    // until its time-out): never on the thread that let it go.
    if (QCoreApplication::instance())
        QThreadPool::globalInstance()->start([handle] { mpv_terminate_destroy(handle); });
    else
        mpv_terminate_destroy(handle);
}

struct MpvPlayer::Completion
{
    bool done = false;
    bool failed = false;
    QString error;
    std::coroutine_handle<> waiter;
};

class MpvPlayer::Awaiter
{
public:
    explicit Awaiter(std::shared_ptr<Completion> completion)
        : m_completion(std::move(completion))
    {
    }
    bool await_ready() const noexcept { return m_completion->done; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_completion->waiter = waiter; }
    void await_resume() const
    {
        if (m_completion->failed)
            throw MediaEngineException(m_completion->error);
    }

private:
    std::shared_ptr<Completion> m_completion;
};

MpvPlayer::MpvPlayer(const MpvOptions &options, QObject *parent)
    : TrackSwitcher(parent)
{
    mpv_handle *handle = mpv_create();
    if (!handle) {
        m_unavailableReason = QStringLiteral("moteur indisponible");
        return;
    }
    for (const auto &[name, value] : options) {
        if (name == QLatin1String("pause"))
            m_paused = value == QLatin1String("yes");
        const int rc = mpv_set_option_string(handle, name.toUtf8().constData(), value.toUtf8().constData());
        if (rc < 0)
            qCDebug(lcPlayer).noquote() << "MpvPlayer: option " + name + " refusée ("
                                               + QString::fromUtf8(mpv_error_string(rc)) + ")";
    }
    m_playing = !m_paused;
    mpv_request_log_messages(handle, "error");
    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        m_unavailableReason = QString::fromUtf8(mpv_error_string(rc));
        mpv_terminate_destroy(handle);
        return;
    }
    for (const auto &property : kObserved)
        mpv_observe_property(handle, property.id, property.name, property.format);
    m_core = std::make_shared<MpvCore>(handle);
    mpv_set_wakeup_callback(handle, &MpvPlayer::wakeup, this);
}

MpvPlayer::~MpvPlayer()
{
    dispose();
}

void MpvPlayer::wakeup(void *context)
{
    // Called on an engine thread: only post, never touch the player here.
    auto *player = static_cast<MpvPlayer *>(context);
    if (!player->m_wakeupPosted.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

std::optional<QString> MpvPlayer::streamAddress(const QString &url)
{
    // The engine reads the text itself, not our parse of it: the text must
    // begin with the scheme, which goes to the engine in lower case so that
    // it cannot read the address as anything but a network stream.
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (!url.startsWith(scheme, Qt::CaseInsensitive))
            continue;
        const QString address = scheme + url.mid(scheme.size());
        const QUrl parsed(address);
        if (!parsed.isValid() || parsed.host().isEmpty())
            return std::nullopt;
        return address;
    }
    return std::nullopt;
}

QCoro::Task<> MpvPlayer::open(QString url)
{
    // The engine opens whatever it has a protocol for (local files, devices,
    // pipes, other players' formats): only stream addresses reach it.
    const std::optional<QString> address = streamAddress(url);
    if (!address)
        throw MediaEngineException(QStringLiteral("adresse refusée : seules les adresses http et https sont lues"));
    const QByteArray target = address->toUtf8();
    auto load = enqueue(true, {"loadfile", target, "replace"});
    auto play = enqueue(false, {"pause", "no"});
    co_await std::move(load);
    co_await std::move(play);
}

QCoro::Task<> MpvPlayer::playOrPause()
{
    return enqueue(true, {"cycle", "pause"});
}

QCoro::Task<> MpvPlayer::pause()
{
    return enqueue(false, {"pause", "yes"});
}

QCoro::Task<> MpvPlayer::seek(double seconds)
{
    return enqueue(true, {"seek", QByteArray::number(qMax(0.0, seconds), 'f', 3), "absolute"});
}

QCoro::Task<> MpvPlayer::setVolume(double volume)
{
    return enqueue(false, {"volume", QByteArray::number(qBound(0.0, volume, 200.0), 'f', 1)});
}

QCoro::Task<> MpvPlayer::setAudioTrack(MediaTrack track)
{
    return enqueue(false, {"aid", track.id.toUtf8()});
}

QCoro::Task<> MpvPlayer::setSubtitleTrack(MediaTrack track)
{
    return enqueue(false, {"sid", track.id.toUtf8()});
}

QCoro::Task<> MpvPlayer::stop()
{
    if (m_core && !m_outputAttached) {
        // Nothing reached the engine yet, and the output comes only with a
        // first frame, which a player closed before it never draws: the
        // stop is done at once. The commands still waiting (opens, seeks)
        // would be undone by it and go; settings stay for a later output.
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (!it->isCommand) {
                ++it;
                continue;
            }
            complete(it->completion, {});
            it = m_queue.erase(it);
        }
        co_return;
    }
    auto stopping = enqueue(true, {"stop"});
    co_await std::move(stopping);
}

QCoro::Task<> MpvPlayer::setPropertyText(QString name, QString value)
{
    return enqueue(false, {name.toUtf8(), value.toUtf8()});
}

QCoro::Task<> MpvPlayer::enqueue(bool isCommand, QList<QByteArray> parts)
{
    auto completion = std::make_shared<Completion>();
    m_queue.push_back(Request{isCommand, std::move(parts), completion});
    pump();
    co_await Awaiter(completion);
}

void MpvPlayer::attachOutput(const MpvOptions &writes)
{
    if (m_outputAttached || !m_core)
        return;
    for (auto it = writes.crbegin(); it != writes.crend(); ++it) {
        auto completion = std::make_shared<Completion>();
        m_queue.push_front(Request{false, {it->first.toUtf8(), it->second.toUtf8()}, completion});
    }
    m_outputAttached = true;
    emit outputAttachedChanged();
    pump();
}

void MpvPlayer::pump()
{
    if (!m_core) {
        failAll(m_unavailableReason.isEmpty() ? kDisposed : m_unavailableReason);
        return;
    }
    if (!m_outputAttached || m_inFlight || m_queue.empty())
        return;
    Request request = std::move(m_queue.front());
    m_queue.pop_front();
    const quint64 id = m_nextId++;
    int rc = 0;
    if (request.isCommand) {
        std::vector<const char *> args;
        for (const QByteArray &part : std::as_const(request.parts))
            args.push_back(part.constData());
        args.push_back(nullptr);
        rc = mpv_command_async(m_core->handle(), id, args.data());
    } else {
        // The engine copies the value before the call returns.
        const char *value = request.parts.at(1).constData();
        rc = mpv_set_property_async(m_core->handle(), id, request.parts.at(0).constData(), MPV_FORMAT_STRING, &value);
    }
    if (rc < 0) {
        // Refused before it reached the core (an unknown property name, for
        // instance): the request is over, the next one goes.
        complete(request.completion, {});
        pump();
        return;
    }
    m_inFlight = request.completion;
    m_inFlightId = id;
}

void MpvPlayer::complete(const std::shared_ptr<Completion> &completion, const QString &error)
{
    if (!completion || completion->done)
        return;
    completion->done = true;
    completion->failed = !error.isNull();
    completion->error = error;
    if (const std::coroutine_handle<> waiter = std::exchange(completion->waiter, {})) {
        // Resumed from the event loop, never from inside the player's own
        // event handling or disposal.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        else
            waiter.resume();
    }
}

void MpvPlayer::failAll(const QString &error)
{
    auto inFlight = std::exchange(m_inFlight, {});
    std::deque<Request> queue = std::exchange(m_queue, {});
    complete(inFlight, error);
    for (const Request &request : queue)
        complete(request.completion, error);
}

void MpvPlayer::dispose()
{
    if (m_core) {
        mpv_handle *handle = m_core->handle();
        mpv_set_wakeup_callback(handle, nullptr, nullptr);
        const char *stopArgs[] = {"stop", nullptr};
        mpv_command_async(handle, 0, stopArgs);
        m_core.reset();
        if (m_playing) {
            m_playing = false;
            emit playingChanged(false);
        }
    }
    failAll(m_unavailableReason.isEmpty() ? kDisposed : m_unavailableReason);
}

void MpvPlayer::drainEvents()
{
    m_wakeupPosted = false;
    QPointer<MpvPlayer> self(this);
    while (self && m_core) {
        mpv_event *event = mpv_wait_event(m_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY:
        if (m_inFlight && event.reply_userdata == m_inFlightId) {
            complete(std::exchange(m_inFlight, {}), {});
            pump();
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        handleProperty(event.reply_userdata, property);
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        const QString text = QString::fromUtf8(message->text).trimmed();
        // The search for a hardware decoder is not the stream's business.
        if (text.isEmpty() || isDecoderProbe(QString::fromUtf8(message->prefix), text))
            break;
        emit errorOccurred(maskAddresses(text));
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // The engine hands out its log lines after its queued events: the
        // line that says why comes after this one.
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            emit errorOccurred(QString::fromUtf8(mpv_error_string(end->error)));
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        dispose();
        break;
    default:
        break;
    }
}

void MpvPlayer::handleProperty(quint64 id, const void *data)
{
    const auto *property = static_cast<const mpv_event_property *>(data);
    const bool present = property->format != MPV_FORMAT_NONE && property->data;
    const auto asDouble = [&] { return present ? *static_cast<const double *>(property->data) : 0.0; };
    const auto asFlag = [&] { return present && *static_cast<const int *>(property->data) != 0; };

    switch (PropertyId(id)) {
    case TimePos:
        if (const double value = asDouble(); value != m_position) {
            m_position = value;
            emit positionChanged(value);
        }
        break;
    case Duration:
        if (const double value = asDouble(); value != m_duration) {
            m_duration = value;
            emit durationChanged(value);
        }
        break;
    case Pause:
        m_paused = asFlag();
        if (m_playing != !m_paused) {
            m_playing = !m_paused;
            emit playingChanged(m_playing);
        }
        updateBuffering();
        break;
    case EofReached:
        if (const bool value = asFlag(); value != m_completed) {
            m_completed = value;
            emit completedChanged(value);
        }
        break;
    case PausedForCache:
        m_pausedForCache = asFlag();
        updateBuffering();
        break;
    case CoreIdle:
        m_coreIdle = asFlag();
        updateBuffering();
        break;
    case IdleActive:
        m_idleActive = asFlag();
        updateBuffering();
        break;
    case VideoOutParams: {
        int width = 0;
        if (present) {
            const auto &node = *static_cast<const mpv_node *>(property->data);
            width = int(intValue(node, "dw"));
            if (width <= 0)
                width = int(intValue(node, "w"));
        }
        if (width != m_videoWidth) {
            m_videoWidth = width;
            emit videoWidthChanged(width);
        }
        break;
    }
    case TrackList:
        setTracksFromNode(present ? property->data : nullptr);
        break;
    case SubText: {
        const QString text = present ? QString::fromUtf8(*static_cast<char *const *>(property->data)) : QString();
        if (text != m_subtitleText) {
            m_subtitleText = text;
            emit subtitleTextChanged();
        }
        break;
    }
    }
}

void MpvPlayer::updateBuffering()
{
    // Waiting for data: the cache paused playback, or the core stands
    // still although a file is loaded and nobody paused it (opening a
    // stream, seeking).
    const bool buffering = m_pausedForCache || (m_coreIdle && !m_paused && !m_idleActive);
    if (buffering != m_buffering) {
        m_buffering = buffering;
        emit bufferingChanged(buffering);
    }
}

void MpvPlayer::setTracksFromNode(const void *data)
{
    MediaTracks tracks;
    tracks.audio = tracks.subtitle = tracks.video = {MediaTrack::automatic(), MediaTrack::none()};
    MediaTrack audio = MediaTrack::none();
    MediaTrack subtitle = MediaTrack::none();
    MediaTrack video = MediaTrack::none();
    const auto *list = static_cast<const mpv_node *>(data);
    if (list && list->format == MPV_FORMAT_NODE_ARRAY && list->u.list) {
        for (int i = 0; i < list->u.list->num; ++i) {
            const mpv_node &entry = list->u.list->values[i];
            MediaTrack track{textValue(entry, "id"), textValue(entry, "title"), textValue(entry, "lang")};
            const QString type = textValue(entry, "type");
            const bool selected = flagValue(entry, "selected");
            if (type == QLatin1String("audio")) {
                tracks.audio << track;
                if (selected)
                    audio = track;
            } else if (type == QLatin1String("sub")) {
                tracks.subtitle << track;
                if (selected)
                    subtitle = track;
            } else if (type == QLatin1String("video")) {
                tracks.video << track;
                if (selected)
                    video = track;
            }
        }
    }
    if (!(tracks == m_tracks)) {
        m_tracks = tracks;
        emit tracksChanged();
    }
    if (!(audio == m_currentAudio && subtitle == m_currentSubtitle && video == m_currentVideo)) {
        m_currentAudio = audio;
        m_currentSubtitle = subtitle;
        m_currentVideo = video;
        emit currentTracksChanged();
    }
}

QVariantList MpvPlayer::audioTrackList() const
{
    return toVariantList(m_tracks.audio);
}

QVariantList MpvPlayer::subtitleTrackList() const
{
    return toVariantList(m_tracks.subtitle);
}

QVariantList MpvPlayer::videoTrackList() const
{
    return toVariantList(m_tracks.video);
}

QString MpvPlayer::maskAddresses(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*)://([^\s/?#]*)(\S*))"));
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString host = match.captured(2);
        host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1); // no user or password
        out += text.mid(last, match.capturedStart() - last);
        out += match.captured(1) + QStringLiteral("://") + host;
        if (!match.captured(3).isEmpty())
            out += QStringLiteral("/…");
        last = match.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

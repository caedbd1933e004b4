#include "player/player_factory.h"

#include "player/log_categories.h"
#include "player/mpv_library.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"

#include <QDebug>
#include <clocale>
#include <vector>

namespace {

MpvOptions &testOptions()
{
    static MpvOptions options;
    return options;
}

QString text(const char *value)
{
    return QString::fromLatin1(value);
}

// A provider's playlist may name further addresses: only network protocols
// are opened (no local files, no inline data), and the demuxer keeps its own
// list of segment extensions. Every write of the demuxer's option list
// replaces the whole list, so each one carries these again.
const QString kDemuxerOptions =
    QStringLiteral("seg_max_retry=5,strict=experimental,protocol_whitelist=[http,https,tcp,tls,crypto]");

// Writes one property; a write that cannot be made is reported and skipped,
// so the next one is still tried.
QCoro::Task<> poser(QPointer<MpvPlayer> player, QString key, QString value)
{
    try {
        if (!player)
            throw MediaEngineException(QStringLiteral("lecteur libéré"));
        co_await player->setPropertyText(key, value);
    } catch (const AppException &error) {
        qCDebug(lcPlayer).noquote() << "PlayerFactory: " + key + "=" + value + " refusé (" + error.message() + ")";
    }
}

} // namespace

void PlayerFactory::initializeEngine()
{
    // libmpv parses numbers with the C library, which follows LC_NUMERIC:
    // "158.7" must not depend on the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    if (!MpvLibrary::charger())
        throw MediaEngineException(MpvLibrary::loadError());
}

MpvOptions PlayerFactory::startOptions(PlaybackKind kind)
{
    const QString buffer = kind == PlaybackKind::live ? text("4194304") : text("33554432");
    MpvOptions options = {
        {text("demuxer-max-bytes"), buffer},
        {text("demuxer-max-back-bytes"), buffer},
        // No picture until the video output attaches.
        {text("vid"), text("no")},
        {text("vo"), text("null")},
        {text("idle"), text("yes")},
        {text("pause"), text("yes")},
        {text("keep-open"), text("yes")},
        {text("audio-display"), text("no")},
        {text("dither"), text("no")},
        {text("correct-downscaling"), text("no")},
        {text("linear-downscaling"), text("no")},
        {text("sigmoid-upscaling"), text("no")},
        {text("hdr-compute-peak"), text("no")},
        {text("scale"), text("bilinear")},
        {text("dscale"), text("bilinear")},
        {text("cache"), text("yes")},
        {text("network-timeout"), text("5")},
        {text("subs-fallback"), text("yes")},
        {text("subs-with-matching-audio"), text("yes")},
        {text("osc"), text("no")},
        {text("osd-level"), text("0")},
        // Subtitle text is drawn by the video view, not by the engine.
        {text("sub-ass"), text("no")},
        {text("sub-visibility"), text("no")},
        {text("secondary-sub-visibility"), text("no")},
        {text("demuxer-lavf-o"), kDemuxerOptions},
        // The stream addresses carry the provider login: no helper program
        // gets to see them, and an error says what the stream did.
        {text("ytdl"), text("no")},
    };
    options += testOptions();
    return options;
}

MpvOptions PlayerFactory::mpvOptions(PlaybackKind kind)
{
    const bool live = kind == PlaybackKind::live;
    MpvOptions writes = {
        {text("volume-max"), text("200")},
        // QString::number ignores the locale: always a dot.
        {text("volume"), QString::number(PlayerPrefsService::volumeLecteur(PlayerPrefsService::volume()), 'f', 1)},
        {text("hwdec"), PlayerPrefsService::hardwareDecoding() ? text("auto-safe") : text("no")},
    };
    if (live)
        writes << std::pair(text("profile"), text("low-latency"));
    writes << std::pair(text("demuxer-readahead-secs"), live ? text("2") : text("20"));
    writes << std::pair(text("cache-secs"), live ? text("5") : text("60"));
    writes << std::pair(text("network-timeout"), live ? text("8") : text("20"));
    if (live)
        writes << std::pair(text("demuxer-lavf-o"), text("fflags=+nobuffer,") + kDemuxerOptions);
    return writes;
}

MpvPlayer *PlayerFactory::create(PlaybackKind kind, QObject *parent)
{
    auto *player = new MpvPlayer(startOptions(kind), parent);
    _appliquerReglages(player, kind);
    return player;
}

VideoController *PlayerFactory::controller(MpvPlayer *player)
{
    return new VideoController(player, PlayerPrefsService::hardwareDecoding());
}

void PlayerFactory::setTestOptions(const MpvOptions &options)
{
    testOptions() = options;
}

QCoro::Task<> PlayerFactory::_appliquerReglages(QPointer<MpvPlayer> player, PlaybackKind kind)
{
    // Every write is queued before `create` returns; the player hands them
    // to the engine one after another, each once the previous one was
    // answered, and an open asked for later waits behind them.
    std::vector<QCoro::Task<>> writes;
    for (const auto &[key, value] : mpvOptions(kind))
        writes.push_back(poser(player, key, value));
    for (QCoro::Task<> &write : writes)
        co_await write;
}

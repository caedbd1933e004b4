// The watchdog's decisions on virtual time: each case is a timeline of
// reports from a stand-in player, and what the watchdog opened, which phases
// it went through, and whether it gave up.
#include "log_capture.h"
#include "manual_clock.h"
#include "player/decoder_probe.h"
#include "player/stream_watchdog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// These strings must stay above kTimelines: globals in one source file are initialised in order of
// definition, and the table copies them while it is being built.
const QString kTs = QStringLiteral("http://provider.example:8080/live/u/p/101.ts");
const QString kM3u8 = QStringLiteral("http://provider.example:8080/live/u/p/101.m3u8");
const QString kFilm = QStringLiteral("http://provider.example:8080/movie/u/p/7.mkv");

// Records what the watchdog opens and when, and reports nothing by itself: opening an address has
// no effect until a test emits one of the inherited signals. Silence thus stands for a stream that
// never starts.
class FakePlayer final : public WatchedPlayer
{
public:
    struct Open
    {
        qint64 at;
        QString url;
        // Lets whole lists of opens be compared at once, time included, so an extra, missing or
        // late open fails a timeline.
        bool operator==(const Open &) const = default;
    };

    explicit FakePlayer(test::ManualClock &clock)
        : m_clock(clock)
    {
    }

    void openUrl(const QString &url) override { opens.push_back({m_clock.nowMs(), url}); }
    bool isPlaying() const override { return playing; }

    std::vector<Open> opens;
    // True by default, so a picture that stands still counts as a freeze. The pause action flips
    // it without emitting a signal, which means the watchdog has to ask isPlaying() to learn of a
    // pause.
    bool playing = true;

private:
    test::ManualClock &m_clock;
};

struct Phase
{
    qint64 at;
    StreamPhase phase;
    int attempt;
    bool operator==(const Phase &) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Phase. It makes
// a failed comparison print time, phase number and attempt instead of raw bytes.
void PrintTo(const Phase &p, std::ostream *os)
{
    *os << p.at << "ms " << int(p.phase) << "/" << p.attempt;
}

void PrintTo(const FakePlayer::Open &o, std::ostream *os)
{
    *os << o.at << "ms " << o.url.toStdString();
}

// One watchdog on one stand-in player and a virtual clock, with the phases
// it went through (each time its phase or attempt changed) and its failures.
struct Harness
{
    // The first callback fires on a change, the second on giving up. Both write to members
    // declared after the watchdog, so neither may run while the watchdog is being constructed.
    explicit Harness(bool live)
        : player(clock)
        , watchdog([this] { record(); }, [this] { ++fails; }, &player, live, clock)
    {
    }

    // Counts each notification but adds an entry only when phase or attempt differs from the last
    // one. Starting another entry while still in starting/0 therefore leaves no trace in phases,
    // though the player's opens show it.
    void record()
    {
        ++changes;
        const Phase now{clock.nowMs(), watchdog.phase(), watchdog.attempt()};
        if (phases.empty() || phases.back().phase != now.phase || phases.back().attempt != now.attempt)
            phases.push_back(now);
    }

    // The order of these members matters: the player and the watchdog hold the clock, and the
    // watchdog holds the player, so each is built after what it uses and destroyed before it.
    test::ManualClock clock;
    FakePlayer player;
    StreamWatchdog watchdog;
    std::vector<Phase> phases;
    int fails = 0;
    int changes = 0;
};

using Action = std::function<void(Harness &)>;

// A moment in absolute virtual milliseconds and what happens then. Steps are listed in time order,
// and steps that share a time run in the order written.
struct Step
{
    qint64 at;
    Action act;
};

// The list is captured by value because the action runs long after this call's argument is gone.
Action start(QStringList urls = {kTs, kM3u8})
{
    return [urls](Harness &h) { h.watchdog.start(urls); };
}
// A reported width proves a picture, so it counts as the start at once, even 50 ms after the open.
Action width(int w)
{
    return [w](Harness &h) { emit h.player.widthReported(w); };
}
// In seconds, unlike the step times. A position counts as the start only some time after the open
// and outside buffering: 300 ms is too soon, 450 ms is enough.
Action position(double s)
{
    return [s](Harness &h) { emit h.player.positionReported(s); };
}
// On a live stream that has started, true begins a ten-second limit and false cancels it:
// buffering from 3000 reopens at 13000, but not if it ends at 12000.
Action buffering(bool b)
{
    return [b](Harness &h) { emit h.player.bufferingReported(b); };
}
// The end of a live stream after its start reopens it at once; before the start it changes
// nothing, and the start limit goes on running. A film that ends stays in playing.
Action completed()
{
    return [](Harness &h) { emit h.player.completedReported(true); };
}
// An error alone moves neither phase nor attempt; a live stream is retried by its time-outs, a
// film not at all.
Action error(const QString &text)
{
    return [text](Harness &h) { emit h.player.errorReported(text); };
}
Action paused()
{
    return [](Harness &h) { h.player.playing = false; };
}
Action reload()
{
    return [](Harness &h) { h.watchdog.reload(); };
}
Action dispose()
{
    return [](Harness &h) { h.watchdog.dispose(); };
}
// Position reports once a second from `from` to `to` (ms), 1 s of picture each.
std::vector<Step> progressing(qint64 from, qint64 to)
{
    std::vector<Step> steps;
    // Both ends are included: 1000 to 5000 gives five reports with positions 1 to 5. The freeze
    // limit runs from the last one, so ten seconds later, at 15000, the stream is reopened.
    for (qint64 t = from; t <= to; t += 1000)
        steps.push_back({t, position(double(t - from) / 1000 + 1)});
    return steps;
}

// One row of the table: what happens to the player, then the exact opens, phases and number of
// failures expected by the end.
struct Timeline
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    bool live;
    std::vector<Step> steps;
    // How far the clock runs after the last step. A late value such as 60000 shows that nothing
    // more happens, not just that the expected events came.
    qint64 until;
    std::vector<FakePlayer::Open> opens;
    std::vector<Phase> phases;
    int fails;
};

std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const StreamPhase starting = StreamPhase::starting;
const StreamPhase retrying = StreamPhase::retrying;
const StreamPhase playing = StreamPhase::playing;
const StreamPhase failed = StreamPhase::failed;

// An open has 8 s to start. With two addresses and no picture, opens fall at 0, 8000 and 16000,
// alternating .ts, .m3u8, .ts, and the watchdog gives up at 24000 with attempt 3. A stream that
// had started is reopened on the address it was using, and a start sets the attempt back to 0.
// Freezes and time-outs draw on the same count: an end at 2000 is attempt 1, so failure comes at
// 18000.
const std::vector<Timeline> kTimelines = {
    {"LiveNeverStartsRotatesAndFailsAtTheThirdAttempt", true, {{0, start()}}, 60000,
     {{0, kTs}, {8000, kM3u8}, {16000, kTs}},
     {{0, starting, 0}, {8000, retrying, 1}, {16000, retrying, 2}, {24000, failed, 3}}, 1},
    {"LiveStartsOnTheSecondCandidate", true, {{0, start()}, {9000, width(1920)}}, 9000,
     {{0, kTs}, {8000, kM3u8}},
     {{0, starting, 0}, {8000, retrying, 1}, {9000, playing, 0}}, 0},
    {"PositionTooSoonAfterTheOpenIsNoStart", false, {{0, start({kFilm})}, {300, position(1)}}, 5000,
     {{0, kFilm}}, {{0, starting, 0}}, 0},
    {"PositionAfter400MsIsTheStart", false, {{0, start({kFilm})}, {450, position(1)}}, 5000,
     {{0, kFilm}}, {{0, starting, 0}, {450, playing, 0}}, 0},
    {"PositionWhileBufferingIsNoStart", false,
     {{0, start({kFilm})}, {100, buffering(true)}, {450, position(1)}, {600, buffering(false)}, {700, position(1.2)}},
     5000, {{0, kFilm}}, {{0, starting, 0}, {700, playing, 0}}, 0},
    {"WidthStartsAtOnce", true, {{0, start()}, {50, width(1920)}}, 7000,
     {{0, kTs}}, {{0, starting, 0}, {50, playing, 0}}, 0},
    {"LiveStandingStillWhilePlayingIsReopenedOnTheSameAddress", true,
     concat({{{0, start()}, {1000, width(1920)}}, progressing(1000, 5000)}), 16000,
     {{0, kTs}, {15000, kTs}},
     {{0, starting, 0}, {1000, playing, 0}, {15000, retrying, 1}}, 0},
    {"PausedLiveIsNeverReopenedForStandingStill", true,
     concat({{{0, start()}, {1000, width(1920)}}, progressing(1000, 5000), {{5000, paused()}}}), 60000,
     {{0, kTs}}, {{0, starting, 0}, {1000, playing, 0}}, 0},
    {"LiveWithoutProgressAfterItsStartIsNotAStall", true, {{0, start()}, {1000, width(1920)}}, 60000,
     {{0, kTs}}, {{0, starting, 0}, {1000, playing, 0}}, 0},
    {"LiveBufferingTenSecondsIsReopened", true,
     {{0, start()}, {1000, width(1920)}, {3000, buffering(true)}}, 14000,
     {{0, kTs}, {13000, kTs}},
     {{0, starting, 0}, {1000, playing, 0}, {13000, retrying, 1}}, 0},
    {"BufferingEndBeforeTenSecondsCancelsTheTimeOut", true,
     {{0, start()}, {1000, width(1920)}, {3000, buffering(true)}, {12000, buffering(false)}}, 60000,
     {{0, kTs}}, {{0, starting, 0}, {1000, playing, 0}}, 0},
    {"BufferingBeforeTheStartArmsNothing", true,
     {{0, start()}, {100, buffering(true)}, {7000, width(1920)}}, 30000,
     {{0, kTs}}, {{0, starting, 0}, {7000, playing, 0}}, 0},
    {"LiveThatEndsAfterItsStartIsReopened", true,
     {{0, start()}, {1000, width(1920)}, {5000, completed()}}, 6000,
     {{0, kTs}, {5000, kTs}},
     {{0, starting, 0}, {1000, playing, 0}, {5000, retrying, 1}}, 0},
    {"EndBeforeTheStartWaitsForTheTimeOut", true, {{0, start()}, {2000, completed()}}, 9000,
     {{0, kTs}, {8000, kM3u8}},
     {{0, starting, 0}, {8000, retrying, 1}}, 0},
    {"AStartedRetryCountsFromZeroAgain", true,
     {{0, start()}, {9000, width(1920)}, {12000, completed()}}, 13000,
     {{0, kTs}, {8000, kM3u8}, {12000, kM3u8}},
     {{0, starting, 0}, {8000, retrying, 1}, {9000, playing, 0}, {12000, retrying, 1}}, 0},
    {"FreezesAndTimeOutsShareTheAttempts", true,
     {{0, start()}, {1000, width(1920)}, {2000, completed()}}, 60000,
     {{0, kTs}, {2000, kTs}, {10000, kM3u8}},
     {{0, starting, 0}, {1000, playing, 0}, {2000, retrying, 1}, {10000, retrying, 2}, {18000, failed, 3}}, 1},
    {"FilmThatFailsIsNeverRetried", false, {{0, start({kFilm})}, {500, error(QStringLiteral("boom"))}}, 60000,
     {{0, kFilm}}, {{0, starting, 0}}, 0},
    {"FilmThatEndsStaysPlaying", false,
     {{0, start({kFilm})}, {500, width(1280)}, {9000, completed()}, {9000, buffering(true)}}, 60000,
     {{0, kFilm}}, {{0, starting, 0}, {500, playing, 0}}, 0},
    {"ReloadAfterFailingStartsAgainFromTheFirstAddress", true, {{0, start()}, {30000, reload()}}, 31000,
     {{0, kTs}, {8000, kM3u8}, {16000, kTs}, {30000, kTs}},
     {{0, starting, 0}, {8000, retrying, 1}, {16000, retrying, 2}, {24000, failed, 3}, {30000, starting, 0}}, 1},
    {"ReloadDuringARetryStartsAfresh", true, {{0, start()}, {9000, reload()}}, 16000,
     {{0, kTs}, {8000, kM3u8}, {9000, kTs}},
     {{0, starting, 0}, {8000, retrying, 1}, {9000, starting, 0}}, 0},
    {"StartOnAnotherEntryDropsTheOldTimers", true,
     {{0, start()}, {5000, start({QStringLiteral("http://p/live/u/p/2.ts")})}}, 14000,
     {{0, kTs}, {5000, QStringLiteral("http://p/live/u/p/2.ts")}, {13000, QStringLiteral("http://p/live/u/p/2.ts")}},
     {{0, starting, 0}, {13000, retrying, 1}}, 0},
    {"NothingAfterDisposal", true,
     {{0, start()}, {1000, width(1920)}, {3000, buffering(true)}, {4000, dispose()}, {5000, completed()},
      {6000, error(QStringLiteral("late"))}},
     60000, {{0, kTs}}, {{0, starting, 0}, {1000, playing, 0}}, 0},
};

class StreamWatchdogTimeline : public ::testing::TestWithParam<Timeline>
{
};

} // namespace

TEST_P(StreamWatchdogTimeline, Follows)
{
    const Timeline &timeline = GetParam();
    Harness h(timeline.live);
    // The clock moves before the step acts, so timers due by that time have already fired when the
    // report arrives.
    for (const Step &step : timeline.steps) {
        h.clock.advanceTo(step.at);
        step.act(h);
    }
    // Rows with a single step get all their retries from this last advance.
    h.clock.advanceTo(timeline.until);

    EXPECT_EQ(h.player.opens, timeline.opens);
    EXPECT_EQ(h.phases, timeline.phases);
    EXPECT_EQ(h.fails, timeline.fails);
}

// Has to follow the table, which is read when this line is initialised; the lambda names each test
// after its row instead of its index.
INSTANTIATE_TEST_SUITE_P(Timelines, StreamWatchdogTimeline, ::testing::ValuesIn(kTimelines),
                         [](const auto &info) { return std::string(info.param.name); });

// The time counts from the latest open, not from start(): the second address opened at 8000, so a
// picture at 9250 gives 1250. The attempt is logged from one, so attempt 1 reads as tentative=2.
TEST(StreamWatchdog, FirstPictureLineNamesTheAddressInUseAndTheAttempt)
{
    test::LogCapture log;
    Harness h(true);
    h.watchdog.start({kTs, kM3u8});
    h.clock.advanceTo(9250);
    emit h.player.widthReported(1920);
    emit h.player.widthReported(1280); // one line per open
    h.clock.advanceTo(12000);
    // Reopens .m3u8 at 12000 as attempt 1 again, because the first picture had reset the count.
    // That is why the second line also says tentative=2, with 12100 - 12000 = 100.
    emit h.player.completedReported(true);
    h.clock.advanceTo(12100);
    emit h.player.widthReported(1920);

    EXPECT_EQ(log.linesStartingWith(QStringLiteral("ZUVEX_PERF")),
              QStringList({QStringLiteral("ZUVEX_PERF: premiere_image_ms=1250 ext=m3u8 tentative=2"),
                           QStringLiteral("ZUVEX_PERF: premiere_image_ms=100 ext=m3u8 tentative=2")}));
    EXPECT_EQ(h.watchdog.attempt(), 0);
}

// Two clocks run side by side: the zap line counts from the key press through the retries, 10250 -
// 940 = 9310, while the picture line counts from the open at 9000, giving 1250. After the reload
// just the picture line comes again, on the first address.
TEST(StreamWatchdog, AZapIsTimedFromItsKeyAcrossRetriesOnce)
{
    test::LogCapture log;
    Harness h(true);
    h.clock.advanceTo(1000);
    h.watchdog.start({kTs, kM3u8}, 940); // the key was pressed 60 ms before
    h.clock.advanceTo(10250);            // after the first address timed out
    emit h.player.widthReported(1920);
    h.clock.advanceTo(11000);
    h.watchdog.reload(); // a reload is no zap
    h.clock.advanceTo(11100);
    emit h.player.widthReported(1920);

    EXPECT_EQ(log.linesStartingWith(QStringLiteral("ZUVEX_PERF")),
              QStringList({QStringLiteral("ZUVEX_PERF: premiere_image_ms=1250 ext=m3u8 tentative=2"),
                           QStringLiteral("ZUVEX_PERF: zap_touche_image_ms=9310"),
                           QStringLiteral("ZUVEX_PERF: premiere_image_ms=100 ext=ts tentative=1")}));
}

// The dot must be in the last path segment: the one in h.example does not make an extension, and
// anything without one gives "?".
TEST(StreamWatchdog, ExtensionOfAnAddress)
{
    const struct
    {
        const char *url;
        const char *extension;
    } cases[] = {
        {"http://h:8080/live/u/p/101.ts", "ts"},
        {"http://h:8080/live/u/p/101.m3u8", "m3u8"},
        {"http://h.example/live/u/p/101", "?"},
        {"nodot", "?"},
        {"", "?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StreamWatchdog::extension(QString::fromLatin1(c.url)), QString::fromLatin1(c.extension)) << c.url;
}

TEST(StreamWatchdog, ErrorsAreKeptMaskedUntilTheNextStartOrReload)
{
    Harness h(true);
    h.watchdog.start({kTs, kM3u8});
    // The engine quotes the address it failed on; the password holds "/",
    // "?" and "#", sent percent-encoded in the address and plain in a query.
    emit h.player.errorReported(
        QStringLiteral("Failed to open http://provider.example:8080/live/jean/p%2Fa%3Fs%23s/101.ts."));
    // The mask takes the whole address up to the next space, so the full stop that ended the
    // sentence goes with it.
    EXPECT_EQ(h.watchdog.lastError(), QStringLiteral("Failed to open [URL]"));
    emit h.player.errorReported(QStringLiteral("HTTP error 403 on get.php?username=jean&password=p/a?s#s x"));
    // In a query the password is masked up to the space, across its "/", "?" and "#"; stopping at
    // one of these would leave its tail readable. The x after it survives.
    EXPECT_EQ(h.watchdog.lastError(), QStringLiteral("HTTP error 403 on get.php?username=***&password=*** x"));
    EXPECT_EQ(h.watchdog.phase(), StreamPhase::starting);
    EXPECT_EQ(h.watchdog.attempt(), 0);
    EXPECT_EQ(h.changes, 3); // the open and the two errors

    // It stays through retries.
    h.clock.advanceTo(8000);
    // The start limit of 8 s expired, which shows that the errors before it neither shortened nor
    // restarted it.
    EXPECT_EQ(h.watchdog.phase(), StreamPhase::retrying);
    EXPECT_EQ(h.watchdog.phaseName(), QStringLiteral("retrying")); // what the views compare
    EXPECT_TRUE(h.watchdog.lastError().has_value());
    h.watchdog.reload();
    EXPECT_FALSE(h.watchdog.lastError().has_value());
    // A fresh error is needed here, since the reload has just cleared the old one and start() has
    // to be seen clearing it too.
    emit h.player.errorReported(QStringLiteral("again"));
    h.watchdog.start({kTs});
    EXPECT_FALSE(h.watchdog.lastError().has_value());
}

TEST(StreamWatchdog, ReloadBeforeAnyStartAndDisposeDoNothing)
{
    Harness h(true);
    // There is no address to go back to yet, so this must open nothing, notify nobody and leave no
    // timer behind.
    h.watchdog.reload();
    h.clock.advanceTo(30000);
    EXPECT_TRUE(h.player.opens.empty());
    EXPECT_EQ(h.changes, 0);
    EXPECT_EQ(h.clock.pending(), 0);

    h.watchdog.start({kTs, kM3u8});
    h.watchdog.dispose();
    // Disposal has to stop the start timer too; a timer left running could call into a watchdog
    // that is finished.
    EXPECT_EQ(h.clock.pending(), 0);
    h.watchdog.reload();
    // Disposal is final: even a new start is ignored, and the one open counted below is the one
    // made before it.
    h.watchdog.start({kTs});
    EXPECT_EQ(h.player.opens.size(), 1u);
}

// The log prefix cannot decide alone: ffmpeg, ffmpeg/video and cplayer appear with both answers.
// Nor can the opening words, as "Failed to open" is a probe for a VDPAU library and a stream error
// for an address.
TEST(DecoderProbe, HardwareDecoderSearchIsNotTheStreamsError)
{
    // Lines the engine logs on a machine without hardware decoding, then
    // lines that are about the stream.
    const struct
    {
        const char *prefix;
        const char *text;
        // True means the line belongs to the search for a hardware decoder and must not be shown
        // as the reason a stream failed.
        bool probe;
    } cases[] = {
        {"ffmpeg", "AVHWDeviceContext: Cannot load libcuda.so.1", true},
        {"ffmpeg", "AVHWDeviceContext: Could not dynamically load CUDA", true},
        {"vaapi", "libva: vaGetDriverNameByIndex() failed with unknown libva error, driver_name = (null)", true},
        {"ffmpeg/video", "h264_v4l2m2m: Could not find a valid device", true},
        {"ffmpeg/video", "h264_v4l2m2m: can't configure decoder", true},
        {"vo/gpu/cuda", "Failed to load CUDA symbols", true},
        {"vo/libmpv", "Failed to open VDPAU backend libvdpau_nvidia.so", true},
        {"cplayer", "Cannot load libcuda.so.1", true},
        {"ffmpeg", "http: HTTP error 404 Not Found", false},
        {"stream", "Failed to open http://127.0.0.1:9/live/u/p/1.ts.", false},
        {"ffmpeg/demuxer", "mpegts: Could not find codec parameters", false},
        {"ffmpeg/video", "h264: error while decoding MB 3 7", false},
        {"cplayer", "Failed to recognize file format.", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isDecoderProbe(QString::fromLatin1(c.prefix), QString::fromLatin1(c.text)), c.probe)
            << c.prefix << ": " << c.text;
}

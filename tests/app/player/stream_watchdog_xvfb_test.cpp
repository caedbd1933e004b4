// The watchdog on the real media engine, with live streams served over
// loopback that end, freeze, reset, never start or do not exist. The
// watchdog's limits run faster where the stream itself does not set the pace.
#include "core/preferences.h"
#include "http_test_server.h"
#include "player/player_factory.h"
#include "player/player_queue.h"
#include "player/stream_watchdog.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"
#include "services/xtream_api.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {

[[maybe_unused]] const bool kWatchdogOpenGl = [] {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// How much faster the watchdog's clock runs while it rotates through
// addresses that never play. Under the sanitizers our side runs several times
// slower while the engine does not, and an open then misses a sped-up
// time-out: the clock keeps its real pace there and the waits grow with it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRotationSpeed = 1;
constexpr int kWatchdogWait = 45000;
#else
constexpr int kRotationSpeed = 4;
constexpr int kWatchdogWait = 15000;
#endif
// A login whose password holds the characters that end or split an address.
const QString kUser = QStringLiteral("jean");
const QString kPassword = QStringLiteral("p/a?s#s");

// The system's timers `factor` times faster.
class FastClock final : public TimerClock
{
public:
    explicit FastClock(int factor)
        : m_factor(factor)
    {
    }
    qint64 nowMs() const override { return TimerClock::system().nowMs() * m_factor; }
    TimerId start(int intervalMs, bool periodic, std::function<void()> fire) override
    {
        return TimerClock::system().start(qMax(1, intervalMs / m_factor), periodic, std::move(fire));
    }
    void stop(TimerId timer) override { TimerClock::system().stop(timer); }

private:
    int m_factor;
};

class StreamWatchdogXvfbTest : public ::testing::Test
{
protected:
    // Two seconds of H.264 in MPEG-TS with a key frame every half second:
    // small, quick to start, and decoded through the engine's search for a
    // hardware decoder.
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            return;
        const QString path = QDir(test::scratchDir()).filePath(QStringLiteral("live.ts"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "2",
                      "-c:v", "libx264", "-preset", "ultrafast", "-g", "12", "-f", "mpegts", path});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            s_stream = file.readAll();
    }

    void SetUp() override
    {
        if (s_stream.isEmpty())
            GTEST_SKIP() << "ffmpeg with libx264 is not installed";
        ASSERT_EQ(m_window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        Preferences::reloadForTests(QDir(test::scratchDir()).filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
        PlayerFactory::initializeEngine();
        PlayerFactory::setTestOptions({{QStringLiteral("ao"), QStringLiteral("null")}});
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(320, 240);

        LiveChannel channel;
        channel.streamId = 101;
        channel.name = QStringLiteral("Test");
        const XtreamApi api({QStringLiteral("Liste"), kUser, m_server.baseUrl(), kPassword});
        m_urls = PlayerQueue::live(api, {channel}).at(0).urls();
        m_server.setFallback([this](const test::HttpRequest &request) {
            return request.path.endsWith(QLatin1String(".ts")) ? m_ts : m_m3u8;
        });
    }

    void TearDown() override
    {
        m_watchdog.reset();
        m_view.reset();
        m_player.reset();
    }

    // A live stream: a burst of half a second, then real time; `stopAfter`
    // bytes when given.
    static test::HttpResponse live(qint64 stopAfter = -1, bool reset = false, bool loop = true)
    {
        test::HttpResponse response;
        response.contentType = "video/mp2t";
        response.stream = test::HttpStream{s_stream, int(s_stream.size() / 2), s_stream.size() / 4, loop, stopAfter,
                                           reset};
        return response;
    }

    // Plays the channel with the watchdog's time running `speed` times faster.
    void play(int speed = 1)
    {
        m_speed = speed;
        m_clock = std::make_unique<FastClock>(m_speed);
        m_player.reset(PlayerFactory::create(PlaybackKind::live));
        VideoController *output = PlayerFactory::controller(m_player.get());
        m_watchdog = std::make_unique<StreamWatchdog>(nullptr, nullptr, m_player.get(), true, *m_clock);

        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Zuvex/screens/player/RatioVideo.qml")));
        QObject *object =
            component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(output)}});
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        m_view.reset(qobject_cast<QQuickItem *>(object));
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(320, 240));
        m_window.show();
        m_watchdog->start(m_urls);
    }

    int streamRequests() const { return int(m_server.requests().size()); }

    bool waitFor(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, kWatchdogWait);
    }

    // Nothing of the login in what the viewer may be shown.
    void expectNoSecret(const QString &text)
    {
        for (const QString &secret : {kPassword, QStringLiteral("p%2Fa"), QStringLiteral("s#s"), kUser,
                                      QStringLiteral("101.ts"), m_server.baseUrl()})
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }

    static inline QByteArray s_stream;
    test::HttpTestServer m_server;
    test::HttpResponse m_ts;
    test::HttpResponse m_m3u8;
    QStringList m_urls;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<FastClock> m_clock;
    int m_speed = 1;
    std::unique_ptr<MpvPlayer> m_player;
    std::unique_ptr<StreamWatchdog> m_watchdog;
    std::unique_ptr<QQuickItem> m_view;
};

} // namespace

TEST_F(StreamWatchdogXvfbTest, LiveStreamThatEndsIsReopenedOnTheSameAddress)
{
    m_ts = live(-1, false, false);
    m_m3u8 = test::HttpResponse::text("not found", 404);
    play();

    ASSERT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    // The search for a hardware decoder is not the stream's error.
    EXPECT_EQ(m_watchdog->lastErrorText(), QString());
    ASSERT_TRUE(waitFor([this] { return m_server.requestCount(m_server.requests().at(0).path) == 2; }));
    EXPECT_EQ(m_watchdog->attempt(), 1);
    EXPECT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    EXPECT_EQ(streamRequests(), 2);
    EXPECT_EQ(m_server.mostOpenStreams(), 1);
}

TEST_F(StreamWatchdogXvfbTest, FrozenLiveStreamIsClosedAndReopened)
{
    // Half a second of picture beyond the burst, then silence on an open
    // connection.
    m_ts = live(s_stream.size() / 2);
    m_m3u8 = m_ts;
    play(4);

    ASSERT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    const int before = streamRequests();
    ASSERT_TRUE(waitFor([&] { return streamRequests() > before; }));
    EXPECT_EQ(m_server.requests().at(before).path, m_server.requests().at(before - 1).path);
    EXPECT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    // The frozen connection was closed before the next one was asked for:
    // a provider that allows one connection does not refuse the reopen.
    EXPECT_EQ(m_server.mostOpenStreams(), 1);
    EXPECT_EQ(m_watchdog->lastErrorText(), QString());
}

TEST_F(StreamWatchdogXvfbTest, ResetConnectionIsReopened)
{
    m_ts = live(s_stream.size() / 2, true);
    m_m3u8 = m_ts;
    play(4);

    ASSERT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    const int before = streamRequests();
    ASSERT_TRUE(waitFor([&] { return streamRequests() > before; }));
    EXPECT_EQ(m_server.requests().at(before).path, m_server.requests().at(before - 1).path);
    EXPECT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::playing; }));
    EXPECT_EQ(m_server.mostOpenStreams(), 1);
    expectNoSecret(m_watchdog->lastErrorText());
}

TEST_F(StreamWatchdogXvfbTest, StreamThatNeverStartsRotatesAndFails)
{
    // Headers, then nothing.
    m_ts = live(0);
    m_m3u8 = m_ts;
    play(kRotationSpeed);
    QSignalSpy failures(m_watchdog.get(), &StreamWatchdog::failed);

    ASSERT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::failed; }));
    // The third open is asynchronous: on a busy machine its request can reach
    // the server after the sped-up time-out has given up. Faster
    // still, a busy engine drops an open that the next one overtakes.
    ASSERT_TRUE(waitFor([this] { return streamRequests() >= 3; }));
    QStringList extensions;
    for (const test::HttpRequest &request : m_server.requests())
        extensions << StreamWatchdog::extension(request.path);
    EXPECT_EQ(extensions, QStringList({"ts", "m3u8", "ts"}));
    EXPECT_EQ(m_server.mostOpenStreams(), 1);
    QTest::qWait(12000 / m_speed); // 12 s on the watchdog's clock: nothing moves
    EXPECT_EQ(streamRequests(), 3);
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(StreamWatchdogXvfbTest, MissingStreamShowsItsOwnErrorMasked)
{
    m_ts = test::HttpResponse::text("not found", 404);
    m_m3u8 = m_ts;
    play(kRotationSpeed);

    ASSERT_TRUE(waitFor([this] { return m_watchdog->phase() == StreamPhase::failed; }));
    // As above, the third request may arrive after the failure.
    ASSERT_TRUE(waitFor([this] { return streamRequests() >= 3; }));
    EXPECT_EQ(streamRequests(), 3);
    const QString error = m_watchdog->lastErrorText();
    EXPECT_FALSE(error.isEmpty());
    expectNoSecret(error);

    // The failure overlay shows that text, as plain text.
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Zuvex/screens/player/PlayerFreezeOverlay.qml")));
    std::unique_ptr<QObject> overlay(component.createWithInitialProperties(
        {{QStringLiteral("watchdog"), QVariant::fromValue(static_cast<QObject *>(m_watchdog.get()))}}));
    ASSERT_NE(overlay, nullptr) << component.errorString().toStdString();
    auto *shown = overlay->findChild<QObject *>(QStringLiteral("lastError"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->property("text").toString(), error);
    EXPECT_EQ(shown->property("textFormat").toInt(), int(Qt::PlainText));
}

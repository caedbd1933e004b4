// Real playback through libmpv into the Qt Quick view, on a virtual X
// display, with the streams served over loopback.
#include "core/preferences.h"
#include "http_test_server.h"
#include "player/mpv_video_item.h"
#include "player/player_factory.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <memory>
#include <mpv/client.h>
#include <thread>

namespace {

// libmpv draws through OpenGL; Qt Quick's graphics API must be chosen before
// the application object exists, and the shared test main makes that object.
[[maybe_unused]] const bool kOpenGl = [] {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int kWait = 20000;

QString engineProperty(MpvPlayer *player, const char *name)
{
    char *value = mpv_get_property_string(player->core()->handle(), name);
    const QString text = value ? QString::fromUtf8(value) : QStringLiteral("<none>");
    mpv_free(value);
    return text;
}

QString allErrors(const QSignalSpy &errors)
{
    QStringList texts;
    for (const QList<QVariant> &error : errors)
        texts << error.at(0).toString();
    return texts.join(QLatin1Char('\n'));
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

bool isBright(QRgb pixel)
{
    return qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) > 100;
}

class MpvPlayerXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_EQ(m_window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        // Five seconds of 4:3 colour bars (bright at the left edge).
        m_filmPath = QDir(test::scratchDir()).filePath(QStringLiteral("film.ts"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                "smptebars=size=320x240:rate=25", "-t", "5", "-c:v", "mpeg2video",
                                                "-q:v", "2", "-f", "mpegts", m_filmPath});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        QFile film(m_filmPath);
        ASSERT_TRUE(film.open(QIODevice::ReadOnly));
        test::HttpResponse stream = test::HttpResponse::json(film.readAll());
        stream.contentType = "video/mp2t";
        m_server.route(QStringLiteral("/film.ts"), stream);
        m_server.route(QStringLiteral("/missing.ts"), test::HttpResponse::text("not found", 404));

        Preferences::reloadForTests(QDir(test::scratchDir()).filePath(QStringLiteral("preferences.json")));
        PlayerPrefsService::resetForTests();
        PlayerFactory::initializeEngine();
        PlayerFactory::setTestOptions({{QStringLiteral("ao"), QStringLiteral("null")}});

        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(640, 360);
    }

    void TearDown() override
    {
        m_view.reset();
        m_player.reset();
    }

    MpvPlayer *makePlayer(PlaybackKind kind)
    {
        m_player.reset(PlayerFactory::create(kind));
        m_output = PlayerFactory::controller(m_player.get());
        return m_player.get();
    }

    // The module's video view, filling the window.
    void show(qreal cornerRadius = 0)
    {
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Zuvex/screens/player/RatioVideo.qml")));
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(m_output)},
             {QStringLiteral("cornerRadius"), cornerRadius}});
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        m_view.reset(qobject_cast<QQuickItem *>(object));
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(640, 360));
        m_window.show();
    }

    bool waitPlaying(MpvPlayer *player)
    {
        return QTest::qWaitFor([player] { return player->videoWidth() == 320 && player->position() > 0.2; }, kWait);
    }

    QString url(const QString &path) const { return m_server.baseUrl() + path; }

    // A playlist that names a local segment is refused by the protocol list;
    // the same playlist with a network segment plays.
    void expectNetworkOnlySegments(PlaybackKind kind)
    {
        const QByteArray head = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n";
        test::HttpResponse local =
            test::HttpResponse::text(head + "file://" + m_filmPath.toUtf8() + "\n#EXT-X-ENDLIST\n");
        local.contentType = "application/vnd.apple.mpegurl";
        test::HttpResponse remote = test::HttpResponse::text(head + "film.ts\n#EXT-X-ENDLIST\n");
        remote.contentType = local.contentType;
        m_server.route(QStringLiteral("/local.m3u8"), local);
        m_server.route(QStringLiteral("/remote.m3u8"), remote);

        MpvPlayer *player = makePlayer(kind);
        QSignalSpy errors(player, &MpvPlayer::errorOccurred);
        show();
        player->open(url(QStringLiteral("/local.m3u8")));
        ASSERT_TRUE(
            QTest::qWaitFor([&errors] { return allErrors(errors).contains(QStringLiteral("whitelist")); }, kWait))
            << allErrors(errors).toStdString();
        EXPECT_EQ(player->videoWidth(), 0);

        player->open(url(QStringLiteral("/remote.m3u8")));
        EXPECT_TRUE(waitPlaying(player));
    }

    QString m_filmPath;
    test::HttpTestServer m_server;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<MpvPlayer> m_player;
    VideoController *m_output = nullptr;
    std::unique_ptr<QQuickItem> m_view;
};

} // namespace

TEST_F(MpvPlayerXvfbTest, FilmPlaysIntoTheViewAndReportsItsProgress)
{
    MpvPlayer *player = makePlayer(PlaybackKind::vod);
    QSignalSpy positions(player, &MpvPlayer::positionChanged);
    QSignalSpy durations(player, &MpvPlayer::durationChanged);
    show();
    player->open(url(QStringLiteral("/film.ts")));

    ASSERT_TRUE(waitPlaying(player));
    EXPECT_TRUE(player->isOutputAttached());
    EXPECT_TRUE(player->playing());
    EXPECT_GT(positions.count(), 0);
    ASSERT_GT(durations.count(), 0);
    EXPECT_NEAR(player->duration(), 5.0, 0.3);
    EXPECT_NEAR(durations.last().at(0).toDouble(), player->duration(), 1e-9);

    // The picture reached the window: colour bars, letter-boxed in black.
    ASSERT_TRUE(QTest::qWaitFor([this] { return isBright(m_window.grabWindow().pixel(320, 100)); }, kWait));
    const QImage frame = m_window.grabWindow();
    QSet<QRgb> colours;
    for (int x = 100; x < 540; x += 10)
        colours.insert(frame.pixel(x, 100) & 0xf0f0f0);
    EXPECT_GE(colours.size(), 5);
    EXPECT_TRUE(isBlack(frame.pixel(20, 180)));

    // The film's settings are the engine's.
    EXPECT_EQ(engineProperty(player, "demuxer-max-bytes"), "33554432");
    EXPECT_EQ(engineProperty(player, "cache-secs").toDouble(), 60.0);
    EXPECT_EQ(engineProperty(player, "demuxer-readahead-secs").toDouble(), 20.0);
    EXPECT_EQ(engineProperty(player, "network-timeout").toDouble(), 20.0);
    EXPECT_EQ(engineProperty(player, "volume").toDouble(), 200.0);
    EXPECT_EQ(engineProperty(player, "hwdec"), "auto-safe");
    EXPECT_TRUE(engineProperty(player, "demuxer-lavf-o").contains("protocol_whitelist"));

    // Playing keeps the display awake; a suspended application pauses.
    auto *video = m_view->findChild<MpvVideoItem *>();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->keepsDisplayAwake());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    ASSERT_TRUE(QTest::qWaitFor([player] { return !player->playing(); }, kWait));
    EXPECT_FALSE(video->keepsDisplayAwake());
    test::await(player->playOrPause());
    ASSERT_TRUE(QTest::qWaitFor([video] { return video->keepsDisplayAwake(); }, kWait));
    player->dispose();
    EXPECT_FALSE(video->keepsDisplayAwake());
}

TEST_F(MpvPlayerXvfbTest, LiveSettingsAreInForceWhenTheFirstStreamLoads)
{
    PlayerPrefsService::setVolume(50);
    MpvPlayer *player = makePlayer(PlaybackKind::live);
    // A second client of the same engine holds the load back until it has
    // read the settings in force at that moment.
    mpv_handle *probe = mpv_create_client(player->core()->handle(), "probe");
    ASSERT_NE(probe, nullptr);
    ASSERT_GE(mpv_hook_add(probe, 1, "on_load", 0), 0);
    QHash<QString, QString> atLoad;
    std::atomic<bool> loaded = false;
    std::thread watcher([&] {
        for (;;) {
            mpv_event *event = mpv_wait_event(probe, 30);
            if (event->event_id == MPV_EVENT_HOOK) {
                for (const char *name : {"demuxer-max-bytes", "demuxer-readahead-secs", "cache-secs",
                                         "network-timeout", "demuxer-lavf-o", "cache-pause", "volume", "hwdec",
                                         "vo", "vid"}) {
                    char *value = mpv_get_property_string(probe, name);
                    atLoad.insert(QString::fromLatin1(name), QString::fromUtf8(value ? value : "<none>"));
                    mpv_free(value);
                }
                mpv_hook_continue(probe, static_cast<mpv_event_hook *>(event->data)->id);
                loaded = true;
                return;
            }
            if (event->event_id == MPV_EVENT_NONE || event->event_id == MPV_EVENT_SHUTDOWN)
                return;
        }
    });

    // Opened before the view even exists.
    player->open(url(QStringLiteral("/film.ts")));
    show();
    const bool hooked = QTest::qWaitFor([&loaded] { return loaded.load(); }, kWait);
    watcher.join();
    mpv_destroy(probe);
    ASSERT_TRUE(hooked);

    EXPECT_EQ(atLoad.value("demuxer-max-bytes"), "4194304");
    EXPECT_EQ(atLoad.value("demuxer-readahead-secs").toDouble(), 2.0);
    EXPECT_EQ(atLoad.value("cache-secs").toDouble(), 5.0);
    EXPECT_EQ(atLoad.value("network-timeout").toDouble(), 8.0);
    // The no-buffer flag joins the network-only protocol list, which stays.
    EXPECT_TRUE(atLoad.value("demuxer-lavf-o").startsWith("fflags=+nobuffer,")) << atLoad.value("demuxer-lavf-o").toStdString();
    EXPECT_TRUE(atLoad.value("demuxer-lavf-o").contains("protocol_whitelist=")) << atLoad.value("demuxer-lavf-o").toStdString();
    EXPECT_EQ(atLoad.value("cache-pause"), "no"); // from the low-latency profile
    EXPECT_NEAR(atLoad.value("volume").toDouble(), 158.7, 1e-3);
    EXPECT_EQ(atLoad.value("hwdec"), "auto-safe");
    EXPECT_EQ(atLoad.value("vo"), "libmpv");
    EXPECT_EQ(atLoad.value("vid"), "auto");
    EXPECT_TRUE(waitPlaying(player));
}

TEST_F(MpvPlayerXvfbTest, MissingStreamReportsAnErrorWithoutItsAddress)
{
    MpvPlayer *player = makePlayer(PlaybackKind::vod);
    QSignalSpy errors(player, &MpvPlayer::errorOccurred);
    show();
    player->open(url(QStringLiteral("/missing.ts")));
    const QString address = m_server.baseUrl() + QStringLiteral("/…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return allErrors(errors).contains(address); }, kWait))
        << allErrors(errors).toStdString();
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/missing.ts")), 1);
    EXPECT_FALSE(allErrors(errors).contains(QStringLiteral("missing"))) << allErrors(errors).toStdString();
    EXPECT_EQ(player->videoWidth(), 0);
    EXPECT_EQ(player->position(), 0.0);
}

TEST_F(MpvPlayerXvfbTest, FitChangesRelayThePictureWithoutReopening)
{
    MpvPlayer *player = makePlayer(PlaybackKind::vod);
    show();
    player->open(url(QStringLiteral("/film.ts")));
    ASSERT_TRUE(waitPlaying(player));
    const int requests = m_server.requestCount(QStringLiteral("/film.ts"));

    const struct
    {
        PlayerFit fit;
        bool bars;
    } steps[] = {{PlayerFit::original, true},
                 {PlayerFit::ratio16_9, false},
                 {PlayerFit::fill, false},
                 {PlayerFit::ratio4_3, true},
                 {PlayerFit::original, true}};
    for (const auto &step : steps) {
        SCOPED_TRACE(PlayerPrefsService::fitName(step.fit).toStdString());
        PlayerPrefsService::setAspectRatio(step.fit);
        EXPECT_TRUE(QTest::qWaitFor(
            [this, &step] {
                const QRgb edge = m_window.grabWindow().pixel(20, 180);
                return step.bars ? isBlack(edge) : isBright(edge);
            },
            kWait));
    }
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/film.ts")), requests);
}

// Rounded corners show the window beneath; the picture reaches the edges
// right beside them.
TEST_F(MpvPlayerXvfbTest, RoundedCornersShowWhatLiesBeneath)
{
    const auto isBeneath = [](QRgb pixel) { return qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60; };
    m_window.setColor(Qt::green);
    PlayerPrefsService::setAspectRatio(PlayerFit::fill);
    MpvPlayer *player = makePlayer(PlaybackKind::vod);
    show(14);
    player->open(url(QStringLiteral("/film.ts")));
    ASSERT_TRUE(waitPlaying(player));
    ASSERT_TRUE(QTest::qWaitFor([this] { return isBright(m_window.grabWindow().pixel(320, 20)); }, kWait));

    const QImage frame = m_window.grabWindow();
    for (const QPoint corner : {QPoint(0, 0), QPoint(1, 1), QPoint(639, 0), QPoint(638, 1)})
        EXPECT_TRUE(isBeneath(frame.pixel(corner))) << corner.x() << "," << corner.y();
    for (const QPoint edge : {QPoint(20, 1), QPoint(1, 20), QPoint(619, 1), QPoint(638, 20)})
        EXPECT_TRUE(isBright(frame.pixel(edge))) << edge.x() << "," << edge.y();
}

// The view and its player may go in either order in the middle of a switch
// of stream: neither waits for the other, and the engine ends, so the
// view's renderer let go of it.
TEST_F(MpvPlayerXvfbTest, ViewAndPlayerGoInEitherOrderMidSwitch)
{
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view first" : "player first");
        MpvPlayer *player = makePlayer(PlaybackKind::live);
        show();
        player->open(url(QStringLiteral("/film.ts")));
        ASSERT_TRUE(waitPlaying(player));
        const std::weak_ptr<MpvCore> core = player->core();
        player->open(url(QStringLiteral("/film.ts")));
        if (viewFirst)
            m_view.reset();
        m_player.reset();
        m_view.reset();
        EXPECT_TRUE(QTest::qWaitFor([&core] { return core.expired(); }, kWait));
    }
}

// A view whose player went shows black, not the last picture, and shows
// the next player's pictures.
TEST_F(MpvPlayerXvfbTest, ViewOutlivesItsPlayerAndShowsTheNext)
{
    const auto centre = [this] { return m_window.grabWindow().pixel(320, 100); };
    MpvPlayer *player = makePlayer(PlaybackKind::vod);
    show();
    player->open(url(QStringLiteral("/film.ts")));
    ASSERT_TRUE(waitPlaying(player));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isBright(centre()); }, kWait));
    const std::weak_ptr<MpvCore> core = player->core();

    m_player.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return core.expired() && isBlack(centre()); }, kWait));

    player = makePlayer(PlaybackKind::vod);
    m_view->setProperty("controller", QVariant::fromValue(m_output));
    player->open(url(QStringLiteral("/film.ts")));
    ASSERT_TRUE(waitPlaying(player));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isBright(centre()); }, kWait));
}

// A player closed before its view drew a first frame (the view never shown
// here) stops at once: nothing went to the engine yet, and a stop that
// waited for the video output would keep its player view from closing. What
// was asked before the stop does not play once the output comes; what is
// asked after it does.
TEST_F(MpvPlayerXvfbTest, StopBeforeTheFirstFrameEndsAtOnceAndKeepsTheOrder)
{
    MpvPlayer *player = makePlayer(PlaybackKind::live);
    bool stopped = false;
    auto stopping = [](MpvPlayer *p, bool &done) -> QCoro::Task<> {
        auto early = p->open(QStringLiteral("http://127.0.0.1:9/early.ts"));
        co_await p->stop();
        done = true;
    }(player, stopped);
    ASSERT_TRUE(QTest::qWaitFor([&stopped] { return stopped; }, kWait));
    EXPECT_FALSE(player->isOutputAttached());

    QSignalSpy errors(player, &MpvPlayer::errorOccurred);
    show();
    player->open(url(QStringLiteral("/film.ts")));
    ASSERT_TRUE(waitPlaying(player));
    EXPECT_FALSE(allErrors(errors).contains(QStringLiteral("127.0.0.1:9"))) << allErrors(errors).toStdString();
}

// One kind per test: libmpv hands the demuxer's log lines only to the first
// engine of a process, and a second player of the same test would not hear
// of the refusal.
TEST_F(MpvPlayerXvfbTest, PlaylistSegmentsComeOnlyFromTheNetwork)
{
    expectNetworkOnlySegments(PlaybackKind::vod);
}

// The live players' no-buffer setting does not drop the protocol list.
TEST_F(MpvPlayerXvfbTest, LivePlaylistSegmentsComeOnlyFromTheNetwork)
{
    expectNetworkOnlySegments(PlaybackKind::live);
}

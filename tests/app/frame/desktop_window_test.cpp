#include "frame/desktop_window.h"

#include "core/method_channel.h"
#include "frame/lecteurs_ouverts.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

const QString kWindowChannel = QStringLiteral("zuvex/window_manager");
const QString kScreensChannel = QStringLiteral("zuvex/screen_retriever");

// Stands in for the window-management and screen-retrieval plug-ins: records
// each call, answers later from the event loop as the engine does.
class FakeFacility final : public zuvex::ModuleHost
{
public:
    struct Call
    {
        QString method;
        QCborMap args;
    };

    FakeFacility() { MethodChannel::setHost(this); }
    ~FakeFacility() override { MethodChannel::setHost(nullptr); }

    QQmlEngine *qmlEngine() override { return nullptr; }
    QQuickWindow *window() override { return nullptr; }
    QString dataPath() const override { return {}; }

    void invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                      std::function<void(const zuvex::ChannelResult &)> reply) override
    {
        calls.append({method, args.toMap()});
        zuvex::ChannelResult result;
        if (failing.contains(method)) {
            result.error = {QStringLiteral("window_failed"), QStringLiteral("refused")};
        } else {
            result.ok = true;
            if (channel == kScreensChannel)
                result.value = displays;
            else if (method == QLatin1String("getBounds"))
                result.value = bounds;
            else if (states.contains(method))
                result.value = states.value(method);
        }
        QTimer::singleShot(0, [reply, result] { reply(result); });
    }

    void setEventHandler(const QString &channel,
                         std::function<void(const QString &, const QCborValue &)> handler) override
    {
        if (channel == kWindowChannel)
            events = std::move(handler);
    }

    QStringList methods() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.method;
        return out;
    }
    QList<Call> callsOf(const QString &method) const
    {
        QList<Call> out;
        for (const Call &c : calls)
            if (c.method == method)
                out << c;
        return out;
    }
    void sendClose()
    {
        ASSERT_TRUE(events);
        events(QStringLiteral("onEvent"), QCborMap{{QStringLiteral("eventName"), QStringLiteral("close")}});
    }

    QList<Call> calls;
    QSet<QString> failing;
    QHash<QString, bool> states;
    QCborMap bounds{{QStringLiteral("x"), 10}, {QStringLiteral("y"), 10}, {QStringLiteral("width"), 1280},
                    {QStringLiteral("height"), 720}};
    QCborArray displays{QCborMap{{QStringLiteral("primary"), true},
                                 {QStringLiteral("x"), 0}, {QStringLiteral("y"), 0},
                                 {QStringLiteral("width"), 1920}, {QStringLiteral("height"), 1080},
                                 {QStringLiteral("visibleX"), 0}, {QStringLiteral("visibleY"), 0},
                                 {QStringLiteral("visibleWidth"), 1920}, {QStringLiteral("visibleHeight"), 1040}}};
    std::function<void(const QString &, const QCborValue &)> events;
};

class DesktopWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DesktopWindow::resetForTests();
        LecteursOuverts::resetForTests();
        DesktopWindow::setQuitForTests([this] { ++quits; });
    }
    void TearDown() override { DesktopWindow::resetForTests(); }

    void initialise()
    {
        test::await(DesktopWindow::ensureInitialized());
        // The ready step runs on by itself.
        ASSERT_TRUE(QTest::qWaitFor([this] { return facility.methods().contains(QStringLiteral("focus")); }, 5000));
    }

    FakeFacility facility;
    int quits = 0;
};

} // namespace

TEST_F(DesktopWindowTest, SetUpRestoresANormalCentredWindowAndTakesOverClosing)
{
    facility.states = {{QStringLiteral("isFullScreen"), true},
                       {QStringLiteral("isMaximized"), true},
                       {QStringLiteral("isMinimized"), true}};
    initialise();

    const QStringList expected{"ensureInitialized", "waitUntilReadyToShow", "setTitleBarStyle", "isFullScreen",
                               "setFullScreen",     "isMaximized",          "unmaximize",       "isMinimized",
                               "restore",           "setSize",              "getBounds",        "getAllDisplays",
                               "setPosition",       "setMinimumSize",       "setBackgroundColor", "setTitle"};
    EXPECT_EQ(facility.methods().mid(0, expected.size()), expected);
    // Then the ready step, in its own order, alongside the close interception.
    QStringList ready = facility.methods().mid(expected.size());
    ready.removeAll(QStringLiteral("setPreventClose"));
    EXPECT_EQ(ready, (QStringList{"setTitle", "setMinimumSize", "show", "focus"}));

    EXPECT_FALSE(facility.callsOf("setFullScreen")[0].args.value(QStringLiteral("isFullScreen")).toBool());
    const QCborMap size = facility.callsOf("setSize")[0].args;
    EXPECT_EQ(size.value(QStringLiteral("width")).toInteger(), 1280);
    EXPECT_EQ(size.value(QStringLiteral("height")).toInteger(), 720);
    const QCborMap position = facility.callsOf("setPosition")[0].args;
    EXPECT_EQ(position.value(QStringLiteral("x")).toInteger(), 320);
    EXPECT_EQ(position.value(QStringLiteral("y")).toInteger(), 160);
    const auto minimum = facility.callsOf("setMinimumSize");
    ASSERT_EQ(minimum.size(), 2);
    for (const auto &call : minimum) {
        EXPECT_EQ(call.args.value(QStringLiteral("width")).toInteger(), 1024);
        EXPECT_EQ(call.args.value(QStringLiteral("height")).toInteger(), 640);
        EXPECT_GT(call.args.value(QStringLiteral("devicePixelRatio")).toDouble(), 0.0);
    }
    EXPECT_EQ(facility.callsOf("setBackgroundColor")[0].args.value(QStringLiteral("argb")).toInteger(), 0xFF080E1F);
    for (const auto &call : facility.callsOf("setTitle"))
        EXPECT_EQ(call.args.value(QStringLiteral("title")).toString(), QStringLiteral("IPTV ZUVEX"));
    EXPECT_EQ(facility.callsOf("setTitleBarStyle")[0].args.value(QStringLiteral("titleBarStyle")).toString(),
              QStringLiteral("normal"));
    ASSERT_EQ(facility.callsOf("setPreventClose").size(), 1);
    EXPECT_TRUE(facility.callsOf("setPreventClose")[0].args.value(QStringLiteral("isPreventClose")).toBool());
    EXPECT_FALSE(DesktopWindow::enPleinEcran());
}

TEST_F(DesktopWindowTest, ANormalWindowIsNotChangedBackAgain)
{
    initialise();
    for (const char *method : {"setFullScreen", "unmaximize", "restore"})
        EXPECT_TRUE(facility.callsOf(method).isEmpty()) << method;
}

TEST_F(DesktopWindowTest, CentresOnTheDisplayUnderTheWindow)
{
    facility.bounds = QCborMap{{QStringLiteral("x"), 2000}, {QStringLiteral("y"), 100},
                               {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720}};
    facility.displays.append(QCborMap{{QStringLiteral("primary"), false},
                                      {QStringLiteral("x"), 1920}, {QStringLiteral("y"), 0},
                                      {QStringLiteral("width"), 2560}, {QStringLiteral("height"), 1440},
                                      {QStringLiteral("visibleX"), 1920}, {QStringLiteral("visibleY"), 40},
                                      {QStringLiteral("visibleWidth"), 2560}, {QStringLiteral("visibleHeight"), 1400}});
    initialise();
    const QCborMap position = facility.callsOf("setPosition")[0].args;
    EXPECT_EQ(position.value(QStringLiteral("x")).toInteger(), 1920 + (2560 - 1280) / 2);
    EXPECT_EQ(position.value(QStringLiteral("y")).toInteger(), 40 + (1400 - 720) / 2);
}

TEST_F(DesktopWindowTest, AFailingStepIsLoggedAndEndsTheSetUpWithoutClosingTakenOver)
{
    for (const char *step : {"ensureInitialized", "setSize", "getAllDisplays", "setTitle"}) {
        DesktopWindow::resetForTests();
        facility.calls.clear();
        facility.events = {};
        facility.failing = {QString::fromLatin1(step)};
        test::LogCapture log;
        test::await(DesktopWindow::ensureInitialized());
        const QStringList lines = log.linesStartingWith(QStringLiteral("DesktopWindow: initialisation impossible ("));
        ASSERT_EQ(lines.size(), 1) << step;
        EXPECT_TRUE(lines[0].endsWith(QLatin1Char(')'))) << lines[0].toStdString();
        EXPECT_EQ(facility.methods().last(), QString::fromLatin1(step));
        EXPECT_FALSE(facility.methods().contains(QStringLiteral("setPreventClose"))) << step;
        EXPECT_FALSE(facility.events) << step;
    }
}

TEST_F(DesktopWindowTest, FullScreenRecordFollowsOnlyTheChangesThatSucceeded)
{
    EXPECT_TRUE(test::await(DesktopWindow::basculerPleinEcran()));
    EXPECT_TRUE(DesktopWindow::enPleinEcran());
    EXPECT_FALSE(test::await(DesktopWindow::basculerPleinEcran()));
    EXPECT_FALSE(DesktopWindow::enPleinEcran());
    const auto asked = facility.callsOf("setFullScreen");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].args.value(QStringLiteral("isFullScreen")).toBool());
    EXPECT_FALSE(asked[1].args.value(QStringLiteral("isFullScreen")).toBool());

    facility.failing = {QStringLiteral("setFullScreen")};
    test::LogCapture log;
    EXPECT_FALSE(test::await(DesktopWindow::basculerPleinEcran()));
    EXPECT_FALSE(DesktopWindow::enPleinEcran());
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("DesktopWindow: plein écran impossible (")).size(), 1);
}

TEST_F(DesktopWindowTest, LeavingFullScreenOnlyActsWhenTheRecordSaysFullScreen)
{
    EXPECT_FALSE(test::await(DesktopWindow::quitterPleinEcran()));
    EXPECT_TRUE(facility.calls.isEmpty());

    test::await(DesktopWindow::basculerPleinEcran());
    facility.failing = {QStringLiteral("setFullScreen")};
    // True even when the change failed; the record keeps full screen.
    EXPECT_TRUE(test::await(DesktopWindow::quitterPleinEcran()));
    EXPECT_TRUE(DesktopWindow::enPleinEcran());
    facility.failing.clear();
    EXPECT_TRUE(test::await(DesktopWindow::quitterPleinEcran()));
    EXPECT_FALSE(DesktopWindow::enPleinEcran());
}

TEST_F(DesktopWindowTest, CloseWithoutAPlayerQuitsAtOnce)
{
    initialise();
    int pops = 0;
    DesktopWindow::setBackHandler({[] { return true; }, [&pops]() -> QCoro::Task<> {
                                       ++pops;
                                       co_return;
                                   }});
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    EXPECT_EQ(pops, 0);
}

TEST_F(DesktopWindowTest, CloseWithAPlayerOpenGoesBackInsteadUntilThePlayerIsClosed)
{
    initialise();
    int pops = 0;
    DesktopWindow::setBackHandler({[] { return true; }, [&pops]() -> QCoro::Task<> {
                                       ++pops;
                                       LecteursOuverts::retirer();
                                       co_return;
                                   }});
    LecteursOuverts::ajouter();
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([&pops] { return pops == 1; }, 5000));
    EXPECT_EQ(quits, 0);
    // Other window events are not close requests.
    facility.events(QStringLiteral("onEvent"), QCborMap{{QStringLiteral("eventName"), QStringLiteral("focus")}});
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    EXPECT_EQ(pops, 1);
}

TEST_F(DesktopWindowTest, CloseWithAPlayerButNothingToPopOrNoNavigatorQuits)
{
    initialise();
    LecteursOuverts::ajouter();
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));

    DesktopWindow::setBackHandler({[] { return false; }, []() -> QCoro::Task<> { co_return; }});
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 2; }, 5000));
}

TEST_F(DesktopWindowTest, AnErrorWhileGoingBackIsLoggedAndQuits)
{
    initialise();
    LecteursOuverts::ajouter();
    DesktopWindow::setBackHandler({[] { return true; }, []() -> QCoro::Task<> {
                                       throw std::runtime_error("navigator gone");
                                       co_return;
                                   }});
    test::LogCapture log;
    facility.sendClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    EXPECT_EQ(log.lines().filter(QStringLiteral("DesktopWindow: fermeture — repli sur destroy (navigator gone)")).size(),
              1);
}

TEST(LecteursOuverts, CountNeverGoesBelowZero)
{
    LecteursOuverts::resetForTests();
    LecteursOuverts::ajouter();
    LecteursOuverts::retirer();
    LecteursOuverts::retirer();
    EXPECT_EQ(LecteursOuverts::nombre(), 0);
    LecteursOuverts::ajouter();
    EXPECT_EQ(LecteursOuverts::nombre(), 1);
}

#include "core/log_format.h"
#include "core/platform_info.h"
#include "utils/device_type.h"

#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace std::chrono_literals;

TEST(DeviceType, DesktopBuildIsTvAndWritesTheDeveloperEntry)
{
    DeviceType::resetForTests();
    test::LogCapture log;
    QSignalSpy changed(DeviceType::instance(), &DeviceType::isTvChanged);

    EXPECT_FALSE(DeviceType::isTv());
    // The system it runs on: these tests run on Linux.
    EXPECT_EQ(PlatformInfo::resume(),
              "PlatformInfo: os=linux phone=false tv=false desktop=true firebase=false push=false");

    EXPECT_TRUE(test::await(DeviceType::ensureInitialized()));
    EXPECT_TRUE(DeviceType::isTv());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].category, "ZUVEX_DEBUG");
    EXPECT_EQ(log.entries()[0].type, QtDebugMsg);
    EXPECT_EQ(log.entries()[0].message, "ZUVEX_DEBUG: source=desktop isTv=true");
    EXPECT_EQ(PlatformInfo::resume(),
              "PlatformInfo: os=linux phone=false tv=true desktop=true firebase=false push=false");

    // As the program prints it: the prefix once.
    installLogFormat();
    const QByteArray category = log.entries()[0].category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    EXPECT_EQ(qFormatLogMessage(QtDebugMsg, context, log.entries()[0].message), "ZUVEX_DEBUG: source=desktop isTv=true");
    qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));

    // Resolved once per process: no second detection.
    EXPECT_TRUE(test::await(DeviceType::ensureInitialized()));
    EXPECT_EQ(log.entries().size(), 1);
}

TEST(DeviceType, TestVariableShowsTheTouchInterface)
{
    qputenv("ZUVEX_TEST_TOUCH", "1");
    DeviceType::resetForTests();
    test::LogCapture log;

    EXPECT_FALSE(test::await(DeviceType::ensureInitialized()));
    EXPECT_FALSE(DeviceType::isTv());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].message, "ZUVEX_DEBUG: source=desktop isTv=false");

    // Any other value is the usual desktop build.
    qputenv("ZUVEX_TEST_TOUCH", "0");
    DeviceType::resetForTests();
    EXPECT_TRUE(test::await(DeviceType::ensureInitialized()));
    qunsetenv("ZUVEX_TEST_TOUCH");
    DeviceType::resetForTests();
}

TEST(DeviceType, OverlappingCallersShareOneDetection)
{
    int runs = 0;
    DeviceType::resetForTests([&runs]() -> QCoro::Task<bool> {
        ++runs;
        QTimer timer;
        timer.start(20ms);
        co_await timer;
        co_return true;
    });

    auto first = DeviceType::ensureInitialized();
    auto second = DeviceType::ensureInitialized();
    EXPECT_TRUE(test::await(std::move(second)));
    EXPECT_TRUE(test::await(std::move(first)));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(DeviceType::isTv());
}

TEST(DeviceType, FailedDetectionFallsBackToTheTouchInterface)
{
    DeviceType::resetForTests([]() -> QCoro::Task<bool> {
        throw std::runtime_error("no screen");
        co_return true;
    });
    test::LogCapture log;

    EXPECT_FALSE(test::await(DeviceType::ensureInitialized()));
    EXPECT_FALSE(DeviceType::isTv());
    EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8("DeviceType detection failed — mobile par défaut: no screen")});
    // Resolved anyway: the failure is not retried.
    EXPECT_FALSE(test::await(DeviceType::ensureInitialized()));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(DeviceType, TestRouteIsHandedOutOnceAndOnlyToTheTouchInterface)
{
    struct Case
    {
        const char *touch;
        const char *route;
        QString first;
    };
    const Case cases[] = {
        {"1", "/credentials", QStringLiteral("/credentials")},
        {"1", "", QString()},
        {"0", "/credentials", QString()},
        {nullptr, "/favorites", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        if (c.touch)
            qputenv("ZUVEX_TEST_TOUCH", c.touch);
        else
            qunsetenv("ZUVEX_TEST_TOUCH");
        qputenv("ZUVEX_TEST_ROUTE", c.route);
        DeviceType::resetForTests();
        test::LogCapture log;
        EXPECT_EQ(DeviceType::instance()->takeTestRoute(), c.first);
        // A rebuilt landing page does not open it again.
        EXPECT_EQ(DeviceType::instance()->takeTestRoute(), QString());
        EXPECT_EQ(log.entries().size(), c.first.isEmpty() ? 0 : 1);
    }
    qunsetenv("ZUVEX_TEST_TOUCH");
    qunsetenv("ZUVEX_TEST_ROUTE");
    DeviceType::resetForTests();
}

/*
 * Checks the readiness flag and the pending tab that NotificationRouter keeps in static state,
 * first by direct calls and then through the real touch shell. A tab request waits in the router
 * until someone takes it, and the shell does so once its first frame is drawn or at once when it
 * is already showing. Since the state outlives a single test, the fixture clears it before and
 * after each one.
 */
#include "frame/notification_router.h"

#include "frame/locale_provider.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

const QString kReady = QStringLiteral("[NOTIF] application prête");
const QString kUnavailable = QStringLiteral("[NOTIF] application redevenue indisponible");

class NotificationRouterTest : public ::testing::Test
{
protected:
    void SetUp() override { NotificationRouter::resetForTests(); }
    void TearDown() override { NotificationRouter::resetForTests(); }
};

// Four calls give three lines: the second applicationPrete() finds the flag already set and logs
// nothing, while the return to ready after the unavailable state is a new change.
TEST_F(NotificationRouterTest, ReadinessIsLoggedOncePerChange)
{
    test::LogCapture journal;
    NotificationRouter::applicationPrete();
    NotificationRouter::applicationPrete();
    EXPECT_TRUE(NotificationRouter::prete());
    NotificationRouter::applicationIndisponible();
    EXPECT_FALSE(NotificationRouter::prete());
    NotificationRouter::applicationPrete();
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("[NOTIF]")), (QStringList{kReady, kUnavailable, kReady}));
}

TEST_F(NotificationRouterTest, OnlyATabFromZeroToFourIsTakenAndEmptied)
{
    EXPECT_FALSE(NotificationRouter::takeRequestedTab().isValid());
    // Both ends of the range are accepted. Taking the tab also empties the request, so the same
    // one cannot be served twice.
    for (int tab : {0, 4}) {
        NotificationRouter::setPendingNotificationTab(tab);
        EXPECT_EQ(NotificationRouter::takeRequestedTab(), QVariant(tab));
        EXPECT_FALSE(NotificationRouter::pendingNotificationTab().has_value());
    }
    // The values just outside the range give an invalid QVariant and stay pending: a refused
    // request is not consumed, as the second check shows.
    for (int tab : {-1, 5}) {
        NotificationRouter::setPendingNotificationTab(tab);
        EXPECT_FALSE(NotificationRouter::takeRequestedTab().isValid());
        EXPECT_EQ(NotificationRouter::pendingNotificationTab(), tab);
    }
}

// The touch shell marks the application ready after its first frame and
// unavailable when it goes, and follows tab requests.
TEST_F(NotificationRouterTest, TheTouchShellFollowsReadinessAndTabRequests)
{
    QQuickWindow window;
    window.resize(400, 300);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Zuvex/screens/home/HomeShell.qml")));
    // Declared before the shell, like the window and the engine, so these outlive the shell that
    // uses them even when an assertion leaves the test early.
    LocaleProvider locale;
    NotificationRouter::setPendingNotificationTab(3);
    std::unique_ptr<QObject> shell(component.createWithInitialProperties(
        {{QStringLiteral("localeProvider"), QVariant::fromValue<QObject *>(&locale)},
         {QStringLiteral("firstTab"), 2},
         {QStringLiteral("parent"), QVariant::fromValue(window.contentItem())}}));
    ASSERT_TRUE(shell) << component.errorString().toStdString();
    // A request made before it opened wins over the first tab, once the
    // first frame is drawn.
    EXPECT_EQ(shell->property("currentTab").toInt(), 2);

    // The capture starts before the window is shown, because the ready line is written with the
    // first frame.
    test::LogCapture journal;
    window.show();
    QTRY_VERIFY(NotificationRouter::prete());
    EXPECT_EQ(shell->property("currentTab").toInt(), 3);
    EXPECT_FALSE(NotificationRouter::pendingNotificationTab().has_value());

    NotificationRouter::setPendingNotificationTab(4);
    // No event loop runs between the request and this check, so the open shell must switch tab and
    // empty the request inside the call itself.
    EXPECT_EQ(shell->property("currentTab").toInt(), 4);
    EXPECT_FALSE(NotificationRouter::pendingNotificationTab().has_value());

    // Destroying the shell is what withdraws readiness. It happens while the capture is still
    // alive, so the unavailable line is seen too.
    shell.reset();
    EXPECT_FALSE(NotificationRouter::prete());
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("[NOTIF]")), (QStringList{kReady, kUnavailable}));
}

} // namespace

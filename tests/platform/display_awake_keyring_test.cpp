// The display lock against a stand-in screen saver on this test's own
// session bus.
#include "platform/display_awake.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>
#include <memory>

namespace {

// Answers under the interface name given in Q_CLASSINFO, with its public slots as the D-Bus
// methods. The two lists keep the cookies handed out and given back, in order, so a test can
// compare them.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QList<uint> inhibited;
    QList<uint> released;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(application);
        Q_UNUSED(reason);
        inhibited << m_next;
        return m_next++;
    }
    void UnInhibit(uint cookie) { released << cookie; }

private:
    // Starts away from 0, so a lock that gave back a default 0 instead of its cookie would make
    // the two lists differ.
    uint m_next = 41;
};

class DisplayAwakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip leaves m_bus null; TearDown still runs after it and checks for that.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        // The service lives on a connection of its own, as a desktop's
        // screen saver would.
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screensaver")));
        // The object is there before the name, so a caller that finds the service finds its object
        // too.
        ASSERT_TRUE(m_bus->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_bus->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    void TearDown() override
    {
        if (!m_bus)
            return;
        // The locks of the test are gone: their releases reach this saver,
        // not the next test's.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_saver.released.size() >= m_saver.inhibited.size(); }));
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
    }

    FakeScreenSaver m_saver;
    // Declared after m_saver, so it is destroyed first, while the object it exports still exists.
    std::unique_ptr<QDBusConnection> m_bus;
};

} // namespace

TEST_F(DisplayAwakeTest, OneInhibitionWhileAnyLockIsHeld)
{
    platform::DisplayAwakeLock first;
    platform::DisplayAwakeLock second;
    first.setHeld(true);
    second.setHeld(true);
    first.setHeld(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_saver.inhibited.size() == 1; }));
    first.setHeld(false);
    EXPECT_EQ(platform::DisplayAwakeLock::heldCount(), 1);
    {
        // The count goes 1, 2, 1 and stays above 0, so the saver should hear nothing; the size
        // check below would show a second Inhibit.
        platform::DisplayAwakeLock third;
        third.setHeld(true);
    }
    second.setHeld(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_saver.released.size() == 1; }));
    EXPECT_EQ(m_saver.released, m_saver.inhibited);
    EXPECT_EQ(m_saver.inhibited.size(), 1);

    // The next playback inhibits again.
    first.setHeld(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_saver.inhibited.size() == 2; }));
}

// No event loop runs between taking the lock and destroying it, and the saver answers on this same
// thread. The cookie, 41, therefore has to be given back once the late answer brings it.
TEST_F(DisplayAwakeTest, ALockLetGoBeforeTheAnswerLeavesNothingBehind)
{
    {
        platform::DisplayAwakeLock lock;
        lock.setHeld(true);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_saver.released.size() == 1; }));
    EXPECT_EQ(m_saver.released, m_saver.inhibited);
    EXPECT_EQ(platform::DisplayAwakeLock::heldCount(), 0);
}

#include "display_awake_keyring_test.moc"

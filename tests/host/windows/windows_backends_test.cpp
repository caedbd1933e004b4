// The Windows backends of the secure storage and of the display-awake lock,
// run as a Windows program (under Wine in CI), each in a fresh Wine prefix.
#include "platform/display_awake.h"
#include "secure_storage_backend.h"

#include <zuvex/engine.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using zuvex::plugins::makeSecureStorageBackend;

TEST(SecureStorageWindows, KeepsTextsUnderKeysAcrossBackends)
{
    const std::string binary("a\0b\xff", 4);
    const std::string utf8 = "mot de passe \xC3\xA9\xF0\x9F\x98\x80";
    {
        const auto storage = makeSecureStorageBackend();
        storage->remove("absent"); // removing nothing succeeds
        EXPECT_FALSE(storage->read("login").has_value());
        storage->write("login", "first");
        storage->write("login", utf8);
        storage->write("binary", binary);
        storage->write("", "empty key");
        storage->write("empty value", "");
    }
    // A new backend reads what the file holds, not what an object remembers.
    const auto storage = makeSecureStorageBackend();
    EXPECT_EQ(storage->read("login"), utf8);
    EXPECT_EQ(storage->read("binary"), binary);
    EXPECT_EQ(storage->read(""), "empty key");
    EXPECT_EQ(storage->read("empty value"), "");
    storage->remove("login");
    EXPECT_FALSE(storage->read("login").has_value());
    EXPECT_EQ(storage->read("binary"), binary);
}

TEST(DisplayAwakeWindows, HoldsWhileAnyLockIsHeld)
{
    platform::DisplayAwakeLock first;
    {
        platform::DisplayAwakeLock second;
        first.setHeld(true);
        second.setHeld(true);
        second.setHeld(true);
        EXPECT_EQ(platform::DisplayAwakeLock::heldCount(), 2);
    }
    EXPECT_EQ(platform::DisplayAwakeLock::heldCount(), 1);
    first.setHeld(false);
    EXPECT_EQ(platform::DisplayAwakeLock::heldCount(), 0);
}

// The scale the host opens its window at: a monitor's own, and the
// desktop's when there is no monitor to ask.
TEST(EngineWindowsSystem, MonitorScaleIsAtLeastAnUnscaledScreens)
{
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(primary, nullptr);
    const unsigned dpi = zx_monitor_dpi(primary);
    EXPECT_GE(dpi, 96u);
    EXPECT_LE(dpi, 96u * 8);
    EXPECT_EQ(zx_monitor_dpi(nullptr), dpi);
}

TEST(EngineWindowsSystem, StreamsStillWriteAfterAConsoleIsGiven)
{
    // Without a console nothing moves; with one, the streams follow it.
    zx_resync_output_streams();
    EXPECT_GE(std::fputs("", stdout), 0);
    if (AllocConsole()) {
        zx_resync_output_streams();
        EXPECT_GE(std::fputs("engine output after the console\n", stderr), 0);
        FreeConsole();
    }
}

} // namespace

// The Windows backends of the secure storage and of the display-awake lock,
// run as a Windows program (under Wine in CI), each in a fresh Wine prefix.
#include "platform/display_awake.h"
#include "secure_storage_backend.h"

#include <gtest/gtest.h>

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

} // namespace

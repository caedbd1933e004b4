// The media engine's library opened at run time: not before the window's
// first frame, and then off the interface thread. Each test runs in a
// process of its own, as the program's start does.
#include "player/mpv_library.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <mpv/client.h>

#include <chrono>

namespace {

bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libmpv.so");
}

} // namespace

TEST(MpvLibrary, TheBackgroundLoadWaitsForTheFirstFrameAndTheEngineThenWorks)
{
    ASSERT_FALSE(libraryMapped()) << "the test program must not link the library itself";
    MpvLibrary::preloadInBackground(std::chrono::seconds(30));
    QThread::msleep(300);
    EXPECT_FALSE(libraryMapped());

    MpvLibrary::greenLight();
    ASSERT_TRUE(MpvLibrary::waitLoaded()) << MpvLibrary::loadError().toStdString();
    EXPECT_TRUE(libraryMapped());
    EXPECT_TRUE(MpvLibrary::loadError().isEmpty());

    // The module's own definitions reach the library.
    EXPECT_EQ(mpv_client_api_version() >> 16, MPV_CLIENT_API_VERSION >> 16);
    mpv_handle *engine = mpv_create();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(mpv_set_option_string(engine, "no-such-option", "1"), MPV_ERROR_OPTION_NOT_FOUND);
    EXPECT_STREQ(mpv_error_string(MPV_ERROR_OPTION_NOT_FOUND), "option not found");
    mpv_destroy(engine);
}

// A first frame that never comes delays the load by the longest wait only.
TEST(MpvLibrary, WithoutAFirstFrameTheLoadStartsAfterTheLongestWait)
{
    MpvLibrary::preloadInBackground(std::chrono::milliseconds(200));
    EXPECT_TRUE(MpvLibrary::waitLoaded()) << MpvLibrary::loadError().toStdString();
    EXPECT_TRUE(libraryMapped());
}

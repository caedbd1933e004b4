#pragma once

#include <QString>

namespace test {

// This process's own scratch folder (set up by the test main).
QString scratchDir();

// The shared fixtures folder ("../shared" beside the source tree), or an
// empty text when it is not there: tests that need it skip.
QString sharedDir();
QString providerCapture(const QString &provider, const QString &file);

// A path inside a regular file of the scratch folder: nothing can be
// written there, not even by root. `fileName` below a fresh such file.
QString unwritablePath(const QString &fileName);

// Writes the "service=", "provider=" and "control=" lines by which a script
// learns where the fake peers listen; false when the file cannot be written.
bool writePeerAddresses(const QString &file, const QString &service, const QString &provider,
                        const QString &control);

} // namespace test

// Skips the current test when the shared fixtures are absent.
#define ZUVEX_REQUIRE_SHARED()                                                                                         \
    do {                                                                                                               \
        if (test::sharedDir().isEmpty())                                                                               \
            GTEST_SKIP() << "shared fixtures not present";                                                             \
    } while (false)

#include "await_task.h"

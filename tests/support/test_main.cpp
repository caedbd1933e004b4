// Test main for the module's tests: a Qt application around GoogleTest, in a
// fresh per-process data folder so no test sees another's preferences,
// databases or caches.
#include "core/preferences.h"
#include "test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <clocale>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QByteArray dir = root + "/" + var;
        QDir().mkpath(QString::fromUtf8(dir));
        qputenv(var, dir);
    }
    qputenv("ZUVEX_TEST_TMP", root);
    // The tests' own temporary folders land in it too, and go with it.
    qputenv("TMPDIR", root);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const std::unique_ptr<QCoreApplication> app = createTestApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleMock(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Written now, while the folder is there: a write pending at exit would
    // make the folder again once it has gone.
    Preferences::instance().flushNow();
    return failed;
}

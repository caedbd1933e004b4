#include "test_support.h"

#include <QDir>
#include <QFileInfo>

namespace test {

QString scratchDir()
{
    const QString dir = qEnvironmentVariable("ZUVEX_TEST_TMP", QDir::tempPath());
    return dir;
}

QString sharedDir()
{
    const QString dir = qEnvironmentVariable("ZUVEX_SHARED_DIR");
    if (dir.isEmpty() || !QFileInfo(dir + QStringLiteral("/fixtures/xtream-captures")).isDir())
        return {};
    return QFileInfo(dir).canonicalFilePath();
}

QString providerCapture(const QString &provider, const QString &file)
{
    return sharedDir() + QStringLiteral("/fixtures/xtream-captures/") + provider + QLatin1Char('/') + file;
}

} // namespace test

/*
 * Finds the folders that tests read and write through environment variables, looked up anew on
 * each call, and creates small files for them.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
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
    // A folder without the captures inside counts as absent.
    if (dir.isEmpty() || !QFileInfo(dir + QStringLiteral("/fixtures/xtream-captures")).isDir())
        return {};
    return QFileInfo(dir).canonicalFilePath();
}

QString providerCapture(const QString &provider, const QString &file)
{
    // Without the shared folder the path starts at "/fixtures", so check sharedDir() first.
    return sharedDir() + QStringLiteral("/fixtures/xtream-captures/") + provider + QLatin1Char('/') + file;
}

QString unwritablePath(const QString &fileName)
{
    // Gives each call its own blocking file: the first path is "not-a-folder-1/" plus `fileName`.
    static int count = 0;
    const QString blocker = scratchDir() + QStringLiteral("/not-a-folder-%1").arg(++count);
    QFile file(blocker);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
        qFatal("cannot create %s", qPrintable(blocker));
    return blocker + QLatin1Char('/') + fileName;
}

bool writePeerAddresses(const QString &file, const QString &service, const QString &provider,
                        const QString &control)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write("service=" + service.toUtf8() + "\nprovider=" + provider.toUtf8() + "\ncontrol=" + control.toUtf8()
              + "\n");
    // The writes above may only fill QFile's buffer; flush() tells whether the text could be
    // written out.
    return out.flush();
}

} // namespace test

#pragma once

// The application of the benchmarks that show real views in a window:
// offscreen with the software renderer unless told otherwise, a data folder
// of their own, the maker's service on a closed port, and the program's
// preferences and databases set up as at start-up.
#include "core/preferences.h"
#include "services/app_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace bench {

inline QGuiApplication &windowApplication()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.path() + u'/' + QLatin1String(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toUtf8());
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
        auto *created = new QGuiApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zuvex-bench"));
        Preferences::reloadForTests(home.filePath(QStringLiteral("preferences.json")));
        AppDatabase::ensureInitialized();
        return created;
    }();
    return *app;
}

// Runs the event loop until `done` holds or the time is up; says whether it holds.
template<typename Done>
bool spinUntil(Done done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The process's resident memory in MB.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace bench

#include "frame/process_end.h"

#include "core/preferences.h"
#include "services/app_database.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

std::optional<int> g_code;

void endProcess()
{
    // Only a quit of the program's own ends the process here, and only once
    // the database worker has stopped (its routine, added after this one,
    // runs before it): its queued jobs are not to be lost.
    if (!g_code || AppDatabase::isReady())
        return;
    Preferences::instance().flushNow();
    std::fflush(nullptr);
    std::_Exit(*g_code);
}

} // namespace

void ProcessEnd::install()
{
    qAddPostRoutine(&endProcess);
}

void ProcessEnd::quit(int code)
{
    g_code = code;
    QCoreApplication::exit(code);
}

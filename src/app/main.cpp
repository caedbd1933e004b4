// The module's entry point: the engine calls it once, with the command-line
// arguments less the program path, after it has created the window.
#include "core/heap_tuning.h"
#include "core/log_format.h"
#include "core/method_channel.h"
#include "core/ui_stall_watch.h"
#include "frame/process_end.h"
#include "frame/startup.h"
#include "player/mpv_library.h"
#include "services/app_database.h"

#include <zuvex/module_host.h>

#include <QCoreApplication>

extern "C" Q_DECL_EXPORT int zuvex_module_main(zuvex::ModuleHost *host, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    ProcessEnd::install();
    installLogFormat();
    UiStallWatch::startIfRequested();
    keepFreedMemoryForLargeLists();
    // The minimum splash time counts from here.
    Startup::startSplashTimer();
    // The media engine's library loads off the interface thread once the
    // interface root's first frame is drawn: only the boot steps need it.
    MpvLibrary::preloadInBackground(std::chrono::seconds(2));

    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    MethodChannel::setHost(host);

    AppDatabase::ensureInitialized();

    // The host registers the plug-ins once this function has returned, so
    // the window set-up, the interface root and the boot steps run from the
    // event loop.
    Startup::continueStartup(host);
    return 0;
}

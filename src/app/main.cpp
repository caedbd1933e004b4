// The module's entry point: the engine calls it once, with the command-line
// arguments less the program path, after it has created the window.
#include "core/app_root.h"
#include "core/method_channel.h"

#include <zuvex/module_host.h>

#include <QCoreApplication>
#include <QDebug>

extern "C" Q_DECL_EXPORT int zuvex_module_main(zuvex::ModuleHost *host, const QStringList &arguments)
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    Q_UNUSED(arguments);

    MethodChannel::setHost(host);
    return AppRoot::mount(host) ? 0 : 1;
}

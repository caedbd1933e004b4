// A stand-in application module for the engine's tests: once the event loop
// runs it calls the test plug-in's "echo" method through MethodChannel, then
// reports what came back (and what an unserved channel answered).
#include "core/method_channel.h"

#include <QCborMap>
#include <QTimer>
#include <qcorotask.h>

namespace {

QCoro::Task<> roundTrip()
{
    MethodChannel echo(QStringLiteral("zuvex/test_echo"));
    QCborMap args;
    args.insert(QStringLiteral("text"), QStringLiteral("Hé ✓"));
    args.insert(QStringLiteral("n"), 42);
    const zuvex::ChannelResult answer = co_await echo.invoke(QStringLiteral("echo"), args);
    const zuvex::ChannelResult unserved =
        co_await MethodChannel(QStringLiteral("zuvex/nobody")).invoke(QStringLiteral("anything"));

    QCborMap report;
    report.insert(QStringLiteral("ok"), answer.ok);
    report.insert(QStringLiteral("value"), answer.value);
    report.insert(QStringLiteral("unservedCode"), unserved.error.code);
    co_await echo.invoke(QStringLiteral("report"), report);
}

} // namespace

extern "C" Q_DECL_EXPORT int zuvex_module_main(zuvex::ModuleHost *host, const QStringList &arguments)
{
    MethodChannel::setHost(host);
    if (arguments.contains(QStringLiteral("--fail")))
        return 1;
    QTimer::singleShot(0, [] { roundTrip(); });
    return 0;
}

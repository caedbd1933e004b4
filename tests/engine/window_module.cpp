// A stand-in application module for the window plug-in's test: it sets the
// window up as the application does and tells the test plug-in when that is
// done. With "--player" a player counts as open, and the back action it is
// asked for reports to the test and closes that player.
#include "core/method_channel.h"
#include "frame/desktop_window.h"
#include "frame/lecteurs_ouverts.h"

#include <QCborValue>
#include <qcorotask.h>

namespace {

const QString kTest = QStringLiteral("zuvex/test_window");

// These calls carry no arguments, which MethodChannel::invoke handles safely
// (see frame/desktop_window.cpp about g++ 12).
QCoro::Task<> notifyTest(QString method)
{
    co_await MethodChannel(kTest).invoke(std::move(method));
}

QCoro::Task<> start()
{
    co_await DesktopWindow::ensureInitialized();
    co_await notifyTest(QStringLiteral("ready"));
}

void openOnePlayer()
{
    LecteursOuverts::ajouter();
    DesktopWindow::setBackHandler({[] { return true; }, []() -> QCoro::Task<> {
                                       LecteursOuverts::retirer();
                                       co_await notifyTest(QStringLiteral("back"));
                                   }});
}

} // namespace

extern "C" Q_DECL_EXPORT int zuvex_module_main(zuvex::ModuleHost *host, const QStringList &arguments)
{
    MethodChannel::setHost(host);
    if (arguments.contains(QStringLiteral("--player")))
        openOnePlayer();
    // Runs until its first wait, which lets the host register its plug-ins.
    start();
    return 0;
}

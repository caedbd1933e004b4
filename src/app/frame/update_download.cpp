#include "frame/update_download.h"

#include "services/log_categories.h"

#include <QDebug>
#include <QDesktopServices>
#include <QQmlEngine>

namespace {

std::function<bool(const QUrl &)> &testOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

} // namespace

UpdateDownload *UpdateDownload::instance()
{
    static UpdateDownload *const object = new UpdateDownload;
    return object;
}

UpdateDownload *UpdateDownload::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool UpdateDownload::download(const QUrl &link)
{
    if (!link.isValid() || link.scheme().toLower() != QLatin1String("https")) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("windows-version: lien ignoré (schéma non https)");
        return false;
    }
    if (testOpener())
        return testOpener()(link);
    return QDesktopServices::openUrl(link);
}

void UpdateDownload::setOpenerForTests(std::function<bool(const QUrl &)> opener)
{
    testOpener() = std::move(opener);
}

/*
 * Gives the views the store addresses and opens links for them. Both openers, for store pages and
 * for badges, go through one check, and their result tells whether the link passed it, not whether
 * anything opened.
 */
#include "widgets/tv/store_opener.h"

#include "frame/log_categories.h"
#include "models/store_links.h"

#include <QDebug>
#include <QDesktopServices>
#include <QQmlEngine>

namespace {

// Hands an https link to the desktop's URL handler; anything else is
// refused before it reaches the system, so no link ever selects a program.
bool openHttps(const QUrl &link)
{
    if (!StoreLinks::isOpenable(link))
        return false;
    QDesktopServices::openUrl(link);
    return true;
}

} // namespace

bool openStorePage(const QString &storeProductId)
{
    return openHttps(StoreLinks::microsoftStorePage(storeProductId));
}

StoreOpener::StoreOpener(QObject *parent)
    : QObject(parent)
{
}

StoreOpener *StoreOpener::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // The engine becomes the parent, so the singleton is destroyed with it.
    return new StoreOpener(qmlEngine);
}

QUrl StoreOpener::appStore() const
{
    return StoreLinks::appStore();
}

QUrl StoreOpener::playStore() const
{
    return StoreLinks::playStore();
}

QString StoreOpener::downloadPage() const
{
    return StoreLinks::downloadPage().toString();
}

bool StoreOpener::englishFor(const QString &localeCode) const
{
    return StoreLinks::englishFor(localeCode);
}

bool StoreOpener::openStorePage(const QString &storeProductId) const
{
    // The leading "::" selects the free function; without it the method would call itself without
    // end.
    return ::openStorePage(storeProductId);
}

bool StoreOpener::openBadgeLink(const QUrl &link) const
{
    if (openHttps(link))
        return true;
    // Reached only when the check refused the link, since a failed opening still returns true
    // above.
    qCDebug(lcShell).noquote() << QStringLiteral("CarteStores: ouverture impossible (lien refusé)");
    return false;
}

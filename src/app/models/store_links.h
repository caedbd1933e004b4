#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// One application of the maker's suite, shown on the apps page.
struct ZuvexApp
{
    // Short identifier; also names the icon "assets/apps/<id>.png".
    QString id;
    QString nameFr;
    QString nameEn;
    // Microsoft Store product id; empty while the application is not published.
    QString storeProductId;
    QString descFr;
    QString descEn;

    bool operator==(const ZuvexApp &) const = default;
};

// The addresses of the stores and of the maker's download page, and the
// maker's other applications. Addresses and product ids are settings of the
// build (see the top CMakeLists.txt).
namespace StoreLinks {

// The maker's other Windows applications, in the order the apps page lists
// them; this application is not among them.
const QList<ZuvexApp> &suite();

// The web page of a product in the Microsoft Store, which Windows hands to
// the Store application. Invalid when the id is empty or holds anything but
// ASCII letters and digits.
QUrl microsoftStorePage(const QString &productId);

// The phone application's pages in the App Store and in Google Play, and the
// maker's download page (the store card's QR code).
QUrl appStore();
QUrl playStore();
QUrl downloadPage();

// The phone application's reviews in Google Play ("showAllReviews=true"):
// first in the store application's own link scheme, then as the web page.
QUrl playStoreReviewsApp();
QUrl playStoreReviewsPage();

// The maker's host name, which a shared recommendation must name.
QString makerHost();

// Only https addresses with a host are handed to the system: another scheme
// could start any program registered for it.
bool isOpenable(const QUrl &url);

// The apps page speaks French or English only: English unless the interface
// language (after the mapping of deprecated codes) is French.
bool englishFor(const QString &localeCode);

} // namespace StoreLinks

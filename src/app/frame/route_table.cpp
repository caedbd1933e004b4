/*
 * Turns a route name into the URL of a QML view and the initial properties given to it. route()
 * searches a fixed table in order and fills the properties according to the row's kind of
 * arguments. home() builds on it for the touch shell, and noms() lists the names in table order.
 */
#include "frame/route_table.h"

#include "utils/device_type.h"

#include <array>

namespace {

enum class Argument { none, locale, tab, localeAndTab, localeAndPrefill };

struct Entry
{
    const char *nom;
    const char *view;
    Argument arguments;
    // Read only for the kinds tab and localeAndTab; in the other rows the 0 has no effect.
    int tab;
};

// Five names share the home shell and differ only in their tab. The count is part of the type: a
// thirteenth row does not compile until it is raised.
const std::array<Entry, 12> kRoutes{{
    {"/credentials", "screens/credentials/CredentialsScreen.qml", Argument::localeAndPrefill, 0},
    {"/landing", "screens/landing/LandingScreen.qml", Argument::locale, 0},
    {"/home", "screens/home/HomeShell.qml", Argument::localeAndTab, 0},
    {"/live", "screens/home/HomeShell.qml", Argument::localeAndTab, 1},
    {"/movies", "screens/home/HomeShell.qml", Argument::localeAndTab, 2},
    {"/series", "screens/home/HomeShell.qml", Argument::localeAndTab, 3},
    {"/settings", "screens/home/HomeShell.qml", Argument::localeAndTab, 4},
    {"/favorites", "screens/favorites/FavoritesScreen.qml", Argument::none, 0},
    {"/search", "screens/search/SearchScreen.qml", Argument::tab, 0},
    {"/rating", "screens/rating/RatingScreen.qml", Argument::none, 0},
    {"/tv-pairing", "screens/tv/TVPairingScreen.qml", Argument::locale, 0},
    {"/connect-tv", "screens/tv/ConnectTVScreen.qml", Argument::none, 0},
}};

} // namespace

std::optional<RouteTable::Route> RouteTable::route(const QString &name, QObject *localeProvider)
{
    for (const Entry &e : kRoutes) {
        // The match is exact, slash and case included: "/home" is found, "home" is not.
        if (name != QLatin1String(e.nom))
            continue;
        // For "/live" this gives qrc:/Zuvex/screens/home/HomeShell.qml, and the switch then adds
        // localeProvider and a firstTab of 1.
        Route route{QUrl(QStringLiteral("qrc:/Zuvex/") + QLatin1String(e.view)), {}};
        // Holds the pointer, not a copy of the provider.
        const QVariant locale = QVariant::fromValue(localeProvider);
        switch (e.arguments) {
        case Argument::none:
            break;
        case Argument::locale:
            route.arguments.insert(QStringLiteral("localeProvider"), locale);
            break;
        case Argument::tab:
            route.arguments.insert(QStringLiteral("firstTab"), e.tab);
            break;
        case Argument::localeAndTab:
            route.arguments.insert(QStringLiteral("localeProvider"), locale);
            route.arguments.insert(QStringLiteral("firstTab"), e.tab);
            break;
        case Argument::localeAndPrefill:
            route.arguments.insert(QStringLiteral("localeProvider"), locale);
            route.arguments.insert(QStringLiteral("prefill"), false);
            break;
        }
        return route;
    }
    return std::nullopt;
}

RouteTable::Route RouteTable::home(QObject *localeProvider)
{
    if (DeviceType::isTv())
        return {QUrl(QStringLiteral("qrc:/Zuvex/frame/TVRouter.qml")),
                {{QStringLiteral("localeProvider"), QVariant::fromValue(localeProvider)}}};
    // Dereferenced unchecked, so the "/home" row must stay in kRoutes under that name.
    return *route(QStringLiteral("/home"), localeProvider);
}

QStringList RouteTable::noms()
{
    QStringList out;
    for (const Entry &e : kRoutes)
        out << QLatin1String(e.nom);
    return out;
}

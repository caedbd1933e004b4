#include "frame/route_table.h"

#include "utils/device_type.h"

#include <array>

namespace {

enum class Argument { aucun, locale, onglet, localeEtOnglet, localeEtPrefill };

struct Entree
{
    const char *nom;
    const char *view;
    Argument arguments;
    int onglet;
};

const std::array<Entree, 12> kRoutes{{
    {"/credentials", "screens/credentials/CredentialsScreen.qml", Argument::localeEtPrefill, 0},
    {"/landing", "screens/landing/LandingScreen.qml", Argument::locale, 0},
    {"/home", "screens/home/HomeShell.qml", Argument::localeEtOnglet, 0},
    {"/live", "screens/home/HomeShell.qml", Argument::localeEtOnglet, 1},
    {"/movies", "screens/home/HomeShell.qml", Argument::localeEtOnglet, 2},
    {"/series", "screens/home/HomeShell.qml", Argument::localeEtOnglet, 3},
    {"/settings", "screens/home/HomeShell.qml", Argument::localeEtOnglet, 4},
    {"/favorites", "screens/favorites/FavoritesScreen.qml", Argument::aucun, 0},
    {"/search", "screens/search/SearchScreen.qml", Argument::onglet, 0},
    {"/rating", "screens/rating/RatingScreen.qml", Argument::aucun, 0},
    {"/tv-pairing", "screens/tv/TVPairingScreen.qml", Argument::locale, 0},
    {"/connect-tv", "screens/tv/ConnectTVScreen.qml", Argument::aucun, 0},
}};

} // namespace

std::optional<RouteTable::Route> RouteTable::route(const QString &name, QObject *localeProvider)
{
    for (const Entree &e : kRoutes) {
        if (name != QLatin1String(e.nom))
            continue;
        Route route{QUrl(QStringLiteral("qrc:/Zuvex/") + QLatin1String(e.view)), {}};
        const QVariant locale = QVariant::fromValue(localeProvider);
        switch (e.arguments) {
        case Argument::aucun:
            break;
        case Argument::locale:
            route.arguments.insert(QStringLiteral("localeProvider"), locale);
            break;
        case Argument::onglet:
            route.arguments.insert(QStringLiteral("firstTab"), e.onglet);
            break;
        case Argument::localeEtOnglet:
            route.arguments.insert(QStringLiteral("localeProvider"), locale);
            route.arguments.insert(QStringLiteral("firstTab"), e.onglet);
            break;
        case Argument::localeEtPrefill:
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
    return *route(QStringLiteral("/home"), localeProvider);
}

QStringList RouteTable::noms()
{
    QStringList out;
    for (const Entree &e : kRoutes)
        out << QLatin1String(e.nom);
    return out;
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// The root navigator's named routes: each name builds one view with its
// arguments. The arguments are read when the route is built, so a view
// built after a language change gets the same, current locale holder.
class RouteTable
{
public:
    struct Route
    {
        QUrl view;
        // Initial properties of the view: `localeProvider`, `firstTab`, `prefill`.
        QVariantMap arguments;
    };

    RouteTable() = delete;

    // Absent for a name the table does not hold.
    static std::optional<Route> route(const QString &name, QObject *localeProvider);
    // The home a new login opens: with the TV flag, the TV router (which
    // finds the stored login and rebuilds the TV home on a change of
    // language); otherwise the touch home shell on its first tab.
    static Route home(QObject *localeProvider);
    static QStringList noms();
};

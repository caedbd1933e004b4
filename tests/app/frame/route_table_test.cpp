/*
 * Walks the table of named routes and builds the view behind each one with the arguments the table
 * gives. Each case is checked twice: first the route's file and argument keys, then the properties
 * of the object made from them. A view may be a finished screen or a placeholder that shows its
 * own name, and the checks accept either.
 */
#include "frame/route_table.h"

#include "frame/locale_provider.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace {

// The text a placeholder view shows, found anywhere below it.
bool shows(QQuickItem *item, const QString &text)
{
    // The search goes depth first and stops at the first exact match. An item without a text
    // property reads as an empty string and is simply passed over.
    if (item->property("text").toString() == text)
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (shows(child, text))
            return true;
    }
    return false;
}

TEST(RouteTable, EveryNamedRouteBuildsItsViewWithItsArguments)
{
    struct Case
    {
        const char *name;
        const char *view;
        bool locale;
        std::optional<int> tab;
        // Absent and false are different here: "/credentials" must carry a prefill argument whose
        // value is false, while the other routes must not carry the key. The tab works alike, with
        // 0 a real value for "/home" and "/search".
        std::optional<bool> prefill;
    };
    const QList<Case> cases{
        {"/credentials", "CredentialsScreen", true, std::nullopt, false},
        {"/landing", "LandingScreen", true, std::nullopt, std::nullopt},
        {"/home", "HomeShell", true, 0, std::nullopt},
        {"/live", "HomeShell", true, 1, std::nullopt},
        {"/movies", "HomeShell", true, 2, std::nullopt},
        {"/series", "HomeShell", true, 3, std::nullopt},
        {"/settings", "HomeShell", true, 4, std::nullopt},
        {"/favorites", "FavoritesScreen", false, std::nullopt, std::nullopt},
        {"/search", "SearchScreen", false, 0, std::nullopt},
        {"/rating", "RatingScreen", false, std::nullopt, std::nullopt},
        {"/tv-pairing", "TVPairingScreen", true, std::nullopt, std::nullopt},
        {"/connect-tv", "ConnectTVScreen", false, std::nullopt, std::nullopt},
    };
    // Comparing the counts makes a route added to the table without a case here fail the test,
    // instead of going unchecked.
    ASSERT_EQ(RouteTable::noms().size(), cases.size());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    LocaleProvider locale;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RouteTable::Route> route = RouteTable::route(QString::fromLatin1(c.name), &locale);
        ASSERT_TRUE(route);
        EXPECT_TRUE(route->view.fileName() == QLatin1String(c.view) + QStringLiteral(".qml"));
        // For a route without a language holder, the missing key gives an invalid QVariant, which
        // converts to a null pointer and so matches nullptr.
        EXPECT_EQ(route->arguments.value(QStringLiteral("localeProvider")).value<QObject *>(),
                  c.locale ? &locale : nullptr);
        EXPECT_EQ(route->arguments.contains(QStringLiteral("firstTab")), c.tab.has_value());
        EXPECT_EQ(route->arguments.contains(QStringLiteral("prefill")), c.prefill.has_value());

        QQmlComponent component(&engine, route->view);
        // The arguments are set while the object is being created, so a property the view declares
        // as required is filled in time.
        std::unique_ptr<QObject> view(component.createWithInitialProperties(route->arguments));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        // A built screen carries its state; a placeholder shows its name.
        if (view->metaObject()->indexOfProperty("screenState") >= 0)
            EXPECT_NE(view->property("screenState").value<QObject *>(), nullptr);
        else
            EXPECT_TRUE(shows(qobject_cast<QQuickItem *>(view.get()), QString::fromLatin1(c.view)));
        // This proves that the argument reached a property of the view. The check on the map above
        // would pass even if the view had no such property.
        if (c.tab) {
            EXPECT_EQ(view->property("firstTab").toInt(), *c.tab);
        }
        if (c.prefill) {
            EXPECT_EQ(view->property("prefill").toBool(), *c.prefill);
        }
        if (c.locale) {
            EXPECT_EQ(view->property("localeProvider").value<QObject *>(), &locale);
        }
    }
    // An unknown name gives an empty optional, so the caller has to handle it; no default view
    // takes its place.
    EXPECT_FALSE(RouteTable::route(QStringLiteral("/nulle-part"), &locale));
}

} // namespace

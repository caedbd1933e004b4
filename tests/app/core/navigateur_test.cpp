#include "core/navigateur.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(RouteResult, EveryWaiterGetsThePoppedValue)
{
    auto *result = new RouteResult;
    QPointer<RouteResult> guard(result);
    // One waiter before the pop, two after it (the object lives until the
    // event loop runs again).
    QCoro::Task<QVariant> before = result->valeur();
    result->terminer(QStringLiteral("choix"));
    result->terminer(QStringLiteral("second"));
    QCoro::Task<QVariant> after = result->valeur();
    QCoro::Task<QVariant> again = result->valeur();

    EXPECT_EQ(test::await(std::move(before)), QVariant(QStringLiteral("choix")));
    EXPECT_EQ(test::await(std::move(after)), QVariant(QStringLiteral("choix")));
    EXPECT_EQ(test::await(std::move(again)), QVariant(QStringLiteral("choix")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

#include "frame/navigator.h"

#include "qml_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTest>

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

// The player leaves its overlay page alone: the pages beneath it stay, and
// its result is settled.
TEST(Navigateur, PopOverlayRemovesOnlyTheTopPage)
{
    test::QmlWindow view("NavigatorStack {\n"
                         "  width: 400; height: 300\n"
                         "  property Component page: Component { Item {} }\n"
                         "  initialItem: Item {}\n"
                         "}");
    QQuickItem *root = view.root();
    ASSERT_TRUE(root) << view.error().toStdString();
    auto *navigateur = root->property("navigateur").value<Navigateur *>();
    ASSERT_TRUE(navigateur);
    const QVariant page = root->property("page");

    navigateur->pushSlide(page);
    navigateur->pushSlide(page);
    QPointer<RouteResult> overlay = navigateur->pushOverlay(page);
    ASSERT_EQ(navigateur->depth(), 4);

    navigateur->popOverlay(QStringLiteral("fermé"));
    EXPECT_EQ(navigateur->depth(), 3);
    for (int i = 0; i < 500 && overlay && !overlay->done(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(overlay.isNull() || overlay->done());
}

// A destroyed stack leaves no trace behind: an item later made at its
// address belongs to no navigator.
TEST(Navigateur, ADestroyedStackIsForgotten)
{
    Navigateur navigateur;
    auto *vue = new QQuickItem;
    const auto adresse = reinterpret_cast<quintptr>(vue);
    navigateur.setVue(vue);
    ASSERT_EQ(Navigateur::de(vue), &navigateur);
    delete vue;
    EXPECT_EQ(navigateur.vue(), nullptr);

    auto *suivant = new QQuickItem;
    const bool memeAdresse = reinterpret_cast<quintptr>(suivant) == adresse;
    EXPECT_EQ(Navigateur::de(suivant), nullptr);
    delete suivant;
    if (!memeAdresse)
        GTEST_SKIP() << "the allocator gave the next item another address";
}

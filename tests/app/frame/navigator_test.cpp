#include "frame/navigator.h"

#include "qml_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>

TEST(RouteResult, EveryWaiterGetsThePoppedValue)
{
    auto *result = new RouteResult;
    QPointer<RouteResult> guard(result);
    // One waiter before the pop, two after it (the object lives until the
    // event loop runs again).
    QCoro::Task<QVariant> before = result->awaitValue();
    result->finish(QStringLiteral("choix"));
    result->finish(QStringLiteral("second"));
    QCoro::Task<QVariant> after = result->awaitValue();
    QCoro::Task<QVariant> again = result->awaitValue();

    EXPECT_EQ(test::await(std::move(before)), QVariant(QStringLiteral("choix")));
    EXPECT_EQ(test::await(std::move(after)), QVariant(QStringLiteral("choix")));
    EXPECT_EQ(test::await(std::move(again)), QVariant(QStringLiteral("choix")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A waiter resumes from the event loop: deletions run first (as QTest's
// waits and nested loops run them) must not lose its value, which tells the
// screen that opened the player the channel to give the focus to.
TEST(RouteResult, AWaiterHearsTheValueWhenDeletionsRunFirst)
{
    auto *result = new RouteResult;
    QPointer<RouteResult> guard(result);
    std::optional<QVariant> heard;
    auto waiter = [](RouteResult *r, std::optional<QVariant> *out) -> QCoro::Task<> {
        *out = co_await r->awaitValue();
    };
    QCoro::Task<> waiting = waiter(result, &heard);
    result->finish(11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 5 && !heard; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, QVariant(11));
    // And it goes all the same.
    for (int i = 0; i < 5 && guard; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(guard.isNull());
}

// The player leaves its overlay page alone: the pages beneath it stay, and
// its result is settled.
TEST(Navigator, PopOverlayRemovesOnlyTheTopPage)
{
    test::QmlWindow view("NavigatorStack {\n"
                         "  width: 400; height: 300\n"
                         "  property Component page: Component { Item {} }\n"
                         "  initialItem: Item {}\n"
                         "}");
    QQuickItem *root = view.root();
    ASSERT_TRUE(root) << view.error().toStdString();
    auto *navigator = root->property("navigator").value<Navigator *>();
    ASSERT_TRUE(navigator);
    const QVariant page = root->property("page");

    navigator->pushSlide(page);
    navigator->pushSlide(page);
    QPointer<RouteResult> overlay = navigator->pushOverlay(page);
    ASSERT_EQ(navigator->depth(), 4);

    navigator->popOverlay(QStringLiteral("fermé"));
    EXPECT_EQ(navigator->depth(), 3);
    for (int i = 0; i < 500 && overlay && !overlay->done(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(overlay.isNull() || overlay->done());
}

// A destroyed stack leaves no trace behind: an item later made at its
// address belongs to no navigator.
TEST(Navigator, ADestroyedStackIsForgotten)
{
    Navigator navigator;
    auto *view = new QQuickItem;
    const auto address = reinterpret_cast<quintptr>(view);
    navigator.setView(view);
    ASSERT_EQ(Navigator::of(view), &navigator);
    delete view;
    EXPECT_EQ(navigator.view(), nullptr);

    auto *next = new QQuickItem;
    const bool sameAddress = reinterpret_cast<quintptr>(next) == address;
    EXPECT_EQ(Navigator::of(next), nullptr);
    delete next;
    if (!sameAddress)
        GTEST_SKIP() << "the allocator gave the next item another address";
}

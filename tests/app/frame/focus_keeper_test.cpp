#include "frame/focus_keeper.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A page of two rows of stops (a, b above; c, d below), a keeper, and a
// dialog with one stop of its own.
constexpr char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import Zuvex
Item {
    width: 800
    height: 600
    property alias keeper: keeper
    property alias dialog: dialog
    component Stop: TvFocusable { width: 100; height: 60; onSelect: {} }
    FocusKeeper { id: keeper }
    Stop { objectName: "a"; x: 20; y: 20 }
    Stop { objectName: "b"; x: 400; y: 20 }
    Stop { objectName: "c"; x: 20; y: 300 }
    Stop { objectName: "d"; x: 400; y: 300 }
    Popup {
        id: dialog
        modal: true
        focus: true
        x: 200
        y: 200
        closePolicy: Popup.CloseOnEscape
        onOpened: inside.forceActiveFocus()
        Stop { id: inside; objectName: "inside" }
    }
}
)";

class FocusKeeperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/Zuvex/focus_keeper_test.qml")));
        page.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        window.resize(800, 600);
        page->setParentItem(window.contentItem());
        stop("a")->forceActiveFocus();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        keeper = page->property("keeper").value<FocusKeeper *>();
        dialog = page->property("dialog").value<QObject *>();
        ASSERT_TRUE(keeper && dialog);
    }

    QQuickItem *stop(const char *name) const { return page->findChild<QQuickItem *>(QLatin1String(name)); }

    QString focused() const
    {
        return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString();
    }

    // Opens the dialog from the stop `from` has, and waits until it has the
    // focus.
    void openFrom(const char *from)
    {
        stop(from)->forceActiveFocus();
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("inside"); }, 2000));
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    FocusKeeper *keeper = nullptr;
    QObject *dialog = nullptr;
};

// However a dialog closes, the stop that opened it has the focus again at
// once, and nothing is reported.
TEST_F(FocusKeeperTest, aClosingDialogGivesTheFocusBackToItsOpener)
{
    QSignalSpy rescued(keeper, &FocusKeeper::rescued);
    openFrom("d");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(focused(), QStringLiteral("d"));

    openFrom("b");
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_EQ(focused(), QStringLiteral("b"));
    QTest::qWait(FocusKeeper::kGraceMs + 100);
    EXPECT_EQ(focused(), QStringLiteral("b"));
    EXPECT_EQ(rescued.count(), 0);
}

// The opener gone meanwhile, the stop nearest its place takes the focus:
// d's neighbour below b, not the page's first stop.
TEST_F(FocusKeeperTest, aGoneOpenerHandsTheFocusToTheNearestStop)
{
    QSignalSpy rescued(keeper, &FocusKeeper::rescued);
    openFrom("d");
    stop("d")->setVisible(false);
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_EQ(focused(), QStringLiteral("b"));
    // An opener that goes once the dialog has answered: the focus it falls
    // from goes to the nearest stop too, as part of the return.
    openFrom("c");
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_EQ(focused(), QStringLiteral("c"));
    stop("c")->setVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("a"); }, 2000)) << focused().toStdString();
    EXPECT_EQ(rescued.count(), 0);
}

// A focus that falls to nothing or onto a hidden item comes back to the
// page's first stop in reading order, and the one that lost it is named.
TEST_F(FocusKeeperTest, aLostFocusGoesToTheFirstStopAndIsReported)
{
    QSignalSpy rescued(keeper, &FocusKeeper::rescued);
    stop("d")->forceActiveFocus();
    stop("d")->setFocus(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("a"); }, 2000)) << focused().toStdString();
    ASSERT_EQ(rescued.count(), 1);
    EXPECT_EQ(rescued.at(0).at(0).toString(), QStringLiteral("d (Stop)"));
    EXPECT_EQ(rescued.at(0).at(1).toString(), QStringLiteral("a (Stop)"));

    stop("b")->forceActiveFocus();
    stop("a")->setVisible(false);
    stop("b")->setVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("c"); }, 2000)) << focused().toStdString();
    ASSERT_EQ(rescued.count(), 2);
    EXPECT_TRUE(rescued.at(1).at(0).toString().startsWith(QStringLiteral("b"))) << rescued.at(1).at(0).toString().toStdString();
}

// A stop that holds the focus is left alone, however long.
TEST_F(FocusKeeperTest, aFocusOnAStopIsLeftAlone)
{
    QSignalSpy rescued(keeper, &FocusKeeper::rescued);
    stop("d")->forceActiveFocus();
    QTest::qWait(FocusKeeper::kGraceMs + 200);
    EXPECT_EQ(focused(), QStringLiteral("d"));
    EXPECT_EQ(rescued.count(), 0);
}

} // namespace

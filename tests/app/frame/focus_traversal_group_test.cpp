#include "frame/focus_traversal_group.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Rails: a list of twelve rows, each a sideways list of twenty stops, both
// making the rows and stops beyond their visible part in the background.
constexpr char kRails[] = R"(
import QtQuick
import Zuvex
FocusTraversalGroup {
    id: group
    required property bool rtl
    width: 600
    height: 400
    LayoutMirroring.enabled: rtl
    LayoutMirroring.childrenInherit: true
    property alias column: column
    ListView {
        id: column
        anchors.fill: parent
        model: 12
        spacing: 10
        keyNavigationEnabled: false
        cacheBuffer: 400
        delegate: ListView {
            id: row
            required property int index
            readonly property int rowIndex: index
            objectName: "row" + index
            width: ListView.view.width
            height: 100
            orientation: ListView.Horizontal
            model: 20
            spacing: 10
            keyNavigationEnabled: false
            cacheBuffer: 600
            delegate: TvFocusable {
                required property int index
                objectName: "r" + row.rowIndex + "c" + index
                autofocus: row.rowIndex === 0 && index === 0
                width: 150
                height: 100
                onSelect: {}
            }
        }
    }
}
)";

// Lists make what lies beyond their visible part in the background, a slice
// between two frames at a time. Here the test gives the slices, one step of
// work each, so that a key can arrive at any point of that work.
class SteppedIncubation : public QQmlIncubationController
{
public:
    bool busy() const { return incubatingObjectCount() > 0; }
    void step() { incubateFor(0); }
    void finish()
    {
        while (busy())
            incubateFor(50);
    }
};

class RailsInTheMaking : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        engine.setIncubationController(&incubation);
        QQmlComponent component(&engine);
        component.setData(kRails, QUrl(QStringLiteral("qrc:/Zuvex/focus_traversal_group_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        group.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"rtl", GetParam()}})));
        ASSERT_TRUE(group) << component.errorString().toStdString();
        column = group->property("column").value<QQuickItem *>();
        window.resize(600, 400);
        group->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString focused() const
    {
        return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString();
    }

    // A key as a user gives it: once the stop it goes to is made, and once
    // the scroll of the move before has settled.
    void key(Qt::Key key)
    {
        incubation.finish();
        settle();
        QTest::keyClick(&window, key);
    }

    // Until the focused stop has stood still for a tenth of a second: the
    // scrolls that centre it (sideways in its row, and the column) are over.
    void settle()
    {
        QRectF last;
        int still = 0;
        for (int i = 0; i < 200 && still < 5; ++i) {
            QTest::qWait(20);
            QQuickItem *item = window.activeFocusItem();
            const QRectF now = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }

    static bool holdsAStop(QQuickItem *item)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->activeFocusOnTab() || holdsAStop(child))
                return true;
        }
        return false;
    }

    // A row the column holds but has not placed yet, with stops in it.
    bool aRowIsUnplaced() const
    {
        for (QQuickItem *row : column->property("contentItem").value<QQuickItem *>()->childItems()) {
            const int index = row->property("rowIndex").toInt();
            QQuickItem *placed = nullptr;
            QMetaObject::invokeMethod(column, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, placed), Q_ARG(int, index));
            if (row->objectName().startsWith(QLatin1String("row")) && placed != row && holdsAStop(row))
                return true;
        }
        return false;
    }

    SteppedIncubation incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> group;
    QQuickItem *column = nullptr;
};

// Rows below are still being made when the user goes back up: a row in the
// making waits at the start of the list, over the first row, until it is
// done. Up from the second row goes to the first, whatever the state of the
// rows being made, never into one of them.
TEST_P(RailsInTheMaking, UpGoesToTheRowAboveNeverToARowStillBeingMade)
{
    const Qt::Key forward = GetParam() ? Qt::Key_Left : Qt::Key_Right;
    ASSERT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("r0c0"); }, 2000));
    // Along the first row, so that it scrolls sideways, then down four rows
    // (the column scrolls, and asks for the rows below it)...
    for (int i = 1; i <= 6; ++i)
        key(forward);
    ASSERT_EQ(focused(), QStringLiteral("r0c6"));
    for (int r = 1; r <= 4; ++r)
        key(Qt::Key_Down);
    ASSERT_TRUE(focused().startsWith(QLatin1String("r4c"))) << focused().toStdString();
    settle();
    // ...and back up to the second row, while those rows are being made.
    for (int r = 3; r >= 1; --r) {
        settle();
        QTest::keyClick(&window, Qt::Key_Up);
        ASSERT_TRUE(focused().startsWith(QStringLiteral("r%1c").arg(r))) << focused().toStdString();
    }
    settle();
    bool sawUnplaced = false;
    while (incubation.busy()) {
        incubation.step();
        if (!aRowIsUnplaced())
            continue;
        sawUnplaced = true;
        QTest::keyClick(&window, Qt::Key_Up);
        ASSERT_TRUE(focused().startsWith(QLatin1String("r0c"))) << focused().toStdString();
        QTest::keyClick(&window, Qt::Key_Down);
        ASSERT_TRUE(focused().startsWith(QLatin1String("r1c"))) << focused().toStdString();
    }
    EXPECT_TRUE(sawUnplaced) << "no row was ever seen in the making";
}

INSTANTIATE_TEST_SUITE_P(BothDirections, RailsInTheMaking, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("RightToLeft") : std::string("LeftToRight");
                         });

} // namespace

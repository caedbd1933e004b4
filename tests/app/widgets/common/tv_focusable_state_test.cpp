// The focus stop as a window delivers keys to it, auto-repeat included
// (Qt Quick Test cannot send repeats).
#include "widgets/common/tv_focusable_state.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Puts two TvFocusable elements into a real window, inside a scope that counts in "passed" the key
// events they leave unaccepted. Tests focus one element, send events to the window and compare its
// signals with that count, so both what an element takes and what it lets through are visible.
class TvFocusableStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // Position aside, the two elements differ only in the onLongPress handler. It is empty,
        // but its being there is what makes "stop" wait for a long press while "plain" selects
        // without one.
        component.setData("import QtQuick\nimport Zuvex\n"
                          "FocusScope {\n"
                          "  property int passed: 0\n"
                          "  Keys.onPressed: (event) => passed++\n"
                          "  Keys.onReleased: (event) => passed++\n"
                          "  property alias stop: stop\n"
                          "  property alias plain: plain\n"
                          "  TvFocusable { id: stop; width: 100; height: 60\n"
                          "    onSelect: {}\n"
                          "    onLongPress: {}\n"
                          "  }\n"
                          "  TvFocusable { id: plain; x: 200; width: 100; height: 60\n"
                          "    onSelect: {}\n"
                          "  }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/Zuvex/test.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // Key events reach an item only through the window it belongs to, so the root must be hung
        // under the content item before anything is sent.
        root->setParentItem(window.contentItem());
        window.resize(400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        stop = root->property("stop").value<TvFocusableState *>();
        plain = root->property("plain").value<TvFocusableState *>();
        ASSERT_TRUE(stop && plain);
    }

    // Sends one key event to the window; answers whether something took it.
    void send(QEvent::Type type, Qt::Key key, bool autoRepeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }
    int passed() const { return root->property("passed").toInt(); }

    QQmlEngine engine;
    QQuickWindow window;
    // Declared after the engine and the window, so it is destroyed before them; the two pointers
    // below are children of this item and live no longer than it does.
    std::unique_ptr<QQuickItem> root;
    TvFocusableState *stop = nullptr;
    TvFocusableState *plain = nullptr;
};

} // namespace

TEST_F(TvFocusableStateTest, HeldOkWithAutoRepeatLongPressesOnceAtTheFirstRepeat)
{
    // A minute's delay rules out the timer, so the long press counted below can only come from the
    // first repeat.
    stop->keys().setLongPressDelay(60000);
    stop->forceActiveFocus();
    QSignalSpy selects(stop, &TvFocusableState::select);
    QSignalSpy longs(stop, &TvFocusableState::longPress);
    send(QEvent::KeyPress, Qt::Key_Return, false);
    EXPECT_EQ(longs.count(), 0);
    for (int i = 0; i < 4; ++i) {
        // A repeating key arrives as release and press pairs, both flagged as repeats. The first
        // pair brings the count to 1 and the three after it must leave it there.
        send(QEvent::KeyRelease, Qt::Key_Return, true);
        send(QEvent::KeyPress, Qt::Key_Return, true);
        EXPECT_EQ(longs.count(), 1);
    }
    send(QEvent::KeyRelease, Qt::Key_Return, false);
    EXPECT_EQ(longs.count(), 1);
    // The real key up would end a short press, but the long press has already used this hold, so
    // no select follows.
    EXPECT_EQ(selects.count(), 0);
    // Every OK event was this element's own.
    EXPECT_EQ(passed(), 0);
}

TEST_F(TvFocusableStateTest, WithoutLongPressRepeatsAndKeyUpGoOnToTheViewsAround)
{
    plain->forceActiveFocus();
    QSignalSpy selects(plain, &TvFocusableState::select);
    send(QEvent::KeyPress, Qt::Key_Select, false);
    send(QEvent::KeyPress, Qt::Key_Select, true);
    send(QEvent::KeyPress, Qt::Key_Select, true);
    send(QEvent::KeyRelease, Qt::Key_Select, false);
    EXPECT_EQ(selects.count(), 1);
    // Four events were sent: the first press became the select, and the two repeats and the key up
    // went on to the scope, which makes 3.
    EXPECT_EQ(passed(), 3);
}

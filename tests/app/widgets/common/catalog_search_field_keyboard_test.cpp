// The on-screen keyboard layout of the search field, which this build never
// chooses by itself, driven by key events.
#include "widgets/common/catalog_search_field_state.h"

#include "qml_window.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Builds a TV search field above a focusable results item, so tests can follow real focus moves
// between the box, the on-screen keys and what lies below.
class KeyboardLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The override must be on while the QML creates the field, because the layout is settled
        // then: bureau() still reads false after the override is dropped.
        CatalogSearchFieldState::setOnScreenKeyboardForTests(true);
        view = std::make_unique<test::QmlWindow>("FocusTraversalGroup {\n"
                                                 "  width: 800; height: 600\n"
                                                 "  property alias field: field\n"
                                                 "  CatalogSearchField { id: field; width: 700; tv: true; ready: true\n"
                                                 "    suggestions: (t) => ['Arte'] }\n"
                                                 "  TvFocusable { objectName: 'results'; y: 550; width: 100; height: 40;"
                                                 " onSelect: {} }\n"
                                                 "}");
        // Reset before the assertions, since a failing ASSERT leaves SetUp at once and would let
        // the static override leak into later tests.
        CatalogSearchFieldState::setOnScreenKeyboardForTests(false);
        ASSERT_TRUE(view->root()) << view->error().toStdString();
        field = view->root()->property("field").value<QQuickItem *>()->property("searchFieldState").value<CatalogSearchFieldState *>();
        ASSERT_TRUE(field);
        ASSERT_FALSE(field->bureau());
    }

    void key(Qt::Key k)
    {
        view->click(k);
        // Runs the event loop briefly so work queued by the key press can happen before the next
        // check.
        QTest::qWait(10);
    }

    QString focused() const { return view->focusedName(); }

    std::unique_ptr<test::QmlWindow> view;
    // Borrowed from the view's item tree, so it is usable only while view lives.
    CatalogSearchFieldState *field = nullptr;
};

} // namespace

TEST_F(KeyboardLayoutTest, OkOnTheBoxOpensTheKeyboardOnItsFirstKey)
{
    field->frameNode()->requestFocus();
    ASSERT_TRUE(field->focused());
    key(Qt::Key_Return);
    EXPECT_TRUE(field->keyboardOpen());
    // Focus may arrive after the keyboard opens, hence the wait. The next Return needs it, as it
    // types whichever key is focused.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "key_a"; }, 5000));

    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->pendingReportDelay(), 120);

    // Back closes the keyboard and gives the box the focus again.
    key(Qt::Key_Escape);
    EXPECT_FALSE(field->keyboardOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->frameNode()->hasFocus(); }, 5000));
}

TEST_F(KeyboardLayoutTest, ValidateClosesTheKeyboardAndGoesDownToTheResults)
{
    // The spy has to exist before typing, or a report sent early would be missed.
    QSignalSpy changed(field, &CatalogSearchFieldState::changed);
    field->frameNode()->requestFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "key_a"; }, 5000));
    key(Qt::Key_Return);
    auto *validate = view->root()->findChild<QQuickItem *>(QStringLiteral("key_validate"));
    ASSERT_TRUE(validate);
    // Focus jumps straight to the validate key, which keeps the test independent of the
    // arrangement of the keys in between.
    validate->forceActiveFocus();
    key(Qt::Key_Return);
    EXPECT_FALSE(field->keyboardOpen());
    // Either target counts as going down: the suggestion function returns one entry for any text,
    // so a chip can sit between the box and the results.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "chip0" || focused() == "results"; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000));
    EXPECT_EQ(changed.first().first().toString(), "a");
}

TEST_F(KeyboardLayoutTest, SystemInputEditsInTheFieldAndEscapeLeavesIt)
{
    field->frameNode()->requestFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->keyboardOpen(); }, 5000));
    // Switching to system input starts editing and moves focus from the on-screen keys to the real
    // text field, which then receives X and Y.
    field->_clavierSysteme();
    EXPECT_TRUE(field->editing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->fieldNode()->hasFocus(); }, 5000));
    key(Qt::Key_X);
    key(Qt::Key_Y);
    EXPECT_EQ(field->text(), "xy");
    // Typing in the field waits 300 ms before reporting, against 120 ms for an on-screen key.
    EXPECT_EQ(field->pendingReportDelay(), 300);
    key(Qt::Key_Escape);
    EXPECT_FALSE(field->editing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->frameNode()->hasFocus(); }, 5000));
}

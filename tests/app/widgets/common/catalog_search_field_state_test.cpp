// The search field's rules without a view: quiet times, picks, clears,
// suggestions, the load, the on-screen keys and the TV text field's keys.
#include "widgets/common/catalog_search_field_state.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QCoroSignal>

namespace {

// A load that ends when the test says so.
class ControlledLoad : public QObject
{
    Q_OBJECT

public:
    int started = 0;
    bool fail = false;

    QCoro::Task<> run()
    {
        ++started;
        co_await qCoro(this, &ControlledLoad::finish);
        if (fail)
            throw NetworkException(QStringLiteral("offline"));
    }

signals:
    void finish();
};

QStringList reports(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out.append(args.at(0).toString());
    return out;
}

} // namespace

TEST(CatalogSearchFieldState, OnlyTheLastChangeOfATypingBurstIsReported)
{
    CatalogSearchFieldState field;
    field.setReady(true);
    QSignalSpy changed(&field, &CatalogSearchFieldState::changed);
    QElapsedTimer sinceLastKey;
    qint64 reportedAfter = -1;
    QObject::connect(&field, &CatalogSearchFieldState::changed, [&] { reportedAfter = sinceLastKey.elapsed(); });
    field._emit(QStringLiteral("a"));
    field._emit(QStringLiteral("ab"));
    field._emit(QStringLiteral("abc"));
    sinceLastKey.start();
    EXPECT_EQ(field.pendingReportDelay(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 2000));
    EXPECT_EQ(reports(changed), QStringList({"abc"}));
    // Timers may fire a little early (coarse timers, 5 %), never much.
    EXPECT_GE(reportedAfter, 280);
    EXPECT_FALSE(field.pendingReportDelay());
}

TEST(CatalogSearchFieldState, PickAndClearReportAtOnceAndCancelThePendingReport)
{
    CatalogSearchFieldState field;
    field.setReady(true);
    field.setDebounce(50);
    QSignalSpy changed(&field, &CatalogSearchFieldState::changed);

    field._emit(QStringLiteral("bat"));
    field._choisir(QStringLiteral("Batman Begins"));
    EXPECT_EQ(reports(changed), QStringList({"Batman Begins"}));
    EXPECT_EQ(field.text(), "Batman Begins");

    field._emit(QStringLiteral("Batman Begin"));
    field._clear();
    EXPECT_EQ(reports(changed), QStringList({"Batman Begins", ""}));
    EXPECT_EQ(field.text(), "");
    QTest::qWait(150);
    EXPECT_EQ(changed.count(), 2);

    // Clear-all of the on-screen keyboard reports nothing on an empty text.
    field._toutEffacer();
    EXPECT_EQ(changed.count(), 2);
}

TEST(CatalogSearchFieldState, ClearButtonOnlyWithAReadyNonEmptyTextAndNoLoad)
{
    CatalogSearchFieldState field;
    field._emit(QStringLiteral("x"));
    EXPECT_FALSE(field.clearShown()); // not ready
    field.setReady(true);
    EXPECT_TRUE(field.clearShown());
    field._clear();
    EXPECT_FALSE(field.clearShown()); // empty

    CatalogSearchFieldState loading;
    ControlledLoad load;
    loading.setLoadFunction([&load] { return load.run(); });
    loading._emit(QStringLiteral("x"));
    loading.startLoad();
    EXPECT_TRUE(loading.loading());
    EXPECT_FALSE(loading.clearShown());
    emit load.finish();
}

TEST(CatalogSearchFieldState, SuggestionsAskedOncePerDistinctTextAndOnlyWhenReady)
{
    CatalogSearchFieldState field;
    QStringList asked;
    field.setSuggestionFunction([&asked](const QString &text) {
        asked.append(text);
        return QStringList({text + " 1", text + " 2"});
    });

    field._emit(QStringLiteral("ba"));
    EXPECT_TRUE(field.chips().isEmpty()); // not ready
    field.setReady(true);
    EXPECT_EQ(field.chips(), QStringList({"ba 1", "ba 2"}));
    EXPECT_EQ(field.chips(), QStringList({"ba 1", "ba 2"}));
    field._emit(QStringLiteral("   "));
    EXPECT_TRUE(field.chips().isEmpty());
    field._emit(QStringLiteral("bat"));
    EXPECT_EQ(field.chips().size(), 2);
    EXPECT_EQ(asked, QStringList({"ba", "bat"}));
}

TEST(CatalogSearchFieldState, OneLoadAtATimeAndAFailureLeavesTheFieldAsItWas)
{
    CatalogSearchFieldState field;
    ControlledLoad load;
    field.setLoadFunction([&load] { return load.run(); });

    field.startLoad();
    field.startLoad(); // a second tap during the load
    EXPECT_TRUE(field.loading());
    EXPECT_EQ(load.started, 1);

    load.fail = true;
    emit load.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field.loading(); }, 2000));
    EXPECT_FALSE(field.ready());

    // The next tap tries again; the error reaches whoever awaited the load.
    bool failed = false;
    // Named, so its captures outlive the suspended coroutine.
    auto awaitLoad = [&]() -> QCoro::Task<> {
        try {
            co_await field._load();
        } catch (const NetworkException &) {
            failed = true;
        }
    };
    auto awaiting = awaitLoad();
    EXPECT_EQ(load.started, 2);
    emit load.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed; }, 2000));
    EXPECT_FALSE(field.loading());

    // Nothing runs once the list is there.
    field.setReady(true);
    field.startLoad();
    EXPECT_EQ(load.started, 2);
    EXPECT_FALSE(field.loading());
}

// The owner's load tied to the field: the box shows its loading state until
// that load ends, not only while the call that starts it runs; a gone owner
// loads nothing.
TEST(CatalogSearchFieldState, ATiedLoadKeepsTheLoadingStateUntilTheOwnerHasLoaded)
{
    CatalogSearchFieldState field;
    auto *load = new ControlledLoad;
    CatalogSearchFieldState::bindLoad(&field, load, &ControlledLoad::run);

    field.startLoad();
    EXPECT_TRUE(field.loading());
    EXPECT_EQ(load->started, 1);
    QTest::qWait(50);
    EXPECT_TRUE(field.loading());
    emit load->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field.loading(); }, 2000));

    delete load;
    field.startLoad();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field.loading(); }, 2000));
}

TEST(CatalogSearchFieldState, OnScreenKeysEditTheTextAndReportAfter120ms)
{
    CatalogSearchFieldState field;
    field.setReady(true);
    QSignalSpy changed(&field, &CatalogSearchFieldState::changed);

    field._taper(QStringLiteral(" "));
    field._effacer();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(field.pendingReportDelay());

    field._emit(QStringLiteral("le")); // a typing report pending...
    field._taper(QStringLiteral(" "));
    field._taper(QStringLiteral(" "));
    field._taper(QStringLiteral("a")); // ...replaced by the key's
    EXPECT_EQ(field.text(), "le a");
    EXPECT_EQ(field.pendingReportDelay(), 120);
    field._effacer();
    EXPECT_EQ(field.text(), "le ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 2000));
    EXPECT_EQ(reports(changed), QStringList({"le "}));

    // A picked title may end in a character outside the basic plane.
    field._choisir(QStringLiteral("Film \U0001F3AC"));
    field._effacer();
    EXPECT_EQ(field.text(), "Film ");
}

TEST(CatalogSearchFieldState, TextFieldKeysOfTheTvStyle)
{
    CatalogSearchFieldState field;
    field.setTv(true);
    const struct
    {
        int key;
        int cursor, selectionStart, selectionEnd;
        bool handled;
    } cases[] = {
        {Qt::Key_Escape, 3, 3, 3, true},
        {Qt::Key_Back, 0, 0, 0, true},
        {Qt::Key_Down, 2, 2, 2, true},
        {Qt::Key_Up, 2, 0, 4, true},
        {Qt::Key_Left, 0, 0, 0, true},  // at the very start: leaves the field
        {Qt::Key_Left, 1, 1, 1, false}, // the caret moves
        {Qt::Key_Left, 0, 0, 3, false}, // a selection from the start: the caret moves
        {Qt::Key_Right, 0, 0, 0, false},
        {Qt::Key_A, 0, 0, 0, false},
        {Qt::Key_Backspace, 2, 2, 2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(field._toucheEnSaisie(c.key, c.cursor, c.selectionStart, c.selectionEnd), c.handled)
            << std::hex << c.key << std::dec << " at " << c.cursor;
}

TEST(CatalogSearchFieldState, OnScreenKeyboardLayoutStates)
{
    CatalogSearchFieldState::setOnScreenKeyboardForTests(true);
    CatalogSearchFieldState field;
    CatalogSearchFieldState::setOnScreenKeyboardForTests(false);
    field.setTv(true);
    ASSERT_FALSE(field.bureau());

    // OK on the box of a list not yet loaded loads it first; still not ready
    // afterwards, the keyboard stays shut.
    ControlledLoad load;
    field.setLoadFunction([&load] { return load.run(); });
    field.frameOk();
    EXPECT_TRUE(field.loading());
    emit load.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field.loading(); }, 2000));
    EXPECT_FALSE(field.keyboardOpen());

    field.setReady(true);
    field.frameOk();
    EXPECT_TRUE(field.keyboardOpen());
    field.frameOk();
    EXPECT_FALSE(field.keyboardOpen());

    field.frameOk();
    field._clavierSysteme();
    EXPECT_FALSE(field.keyboardOpen());
    EXPECT_TRUE(field.editing());
    field.frameOk(); // the box takes no OK while the system input runs
    EXPECT_FALSE(field.keyboardOpen());

    EXPECT_TRUE(field.backRequest());
    EXPECT_FALSE(field.editing());
    field.frameOk();
    EXPECT_TRUE(field.backRequest());
    EXPECT_FALSE(field.keyboardOpen());
    EXPECT_FALSE(field.backRequest());

    field.frameOk();
    field.groupFocusLost();
    EXPECT_FALSE(field.keyboardOpen());

    // A picked chip closes the keyboard too.
    field.frameOk();
    field._choisir(QStringLiteral("Arte"));
    EXPECT_FALSE(field.keyboardOpen());
}

#include "catalog_search_field_state_test.moc"

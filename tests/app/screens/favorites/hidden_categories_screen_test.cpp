/*
 * Drives the state behind the hidden-categories lists and the tab state of their screen, using the
 * real services with a disk cache and a fake provider. Category names go in through the cache and
 * hidden ids through the service; the tests read the outcome from a list's row model and its
 * loading flags. Tests that load a list call catalogue() first, since it fills the cache and
 * selects the account. A list is then driven either by awaiting its coroutines directly or by
 * start(), whose effect has to be polled for.
 */
#include "screens/favorites/hidden_categories_screen.h"

#include "fake_provider.h"
#include "fresh_services.h"
#include "log_capture.h"
#include "test_support.h"
#include "wait_until.h"
#include "model_column.h"
#include "records.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Each test has an account of its own: the disk cache outlives a test.
qint64 nextHiddenAccount()
{
    // Incremented before it is returned, so the first fixture gets 2901 and the second 2902. The
    // landing page tests count from 1900 in the same way, which keeps the two ranges apart for the
    // first thousand fixtures.
    static qint64 account = 2900;
    return ++account;
}

using Kind = CategoriesListState::ContentType;

class HiddenCategoriesScreenTest : public ::testing::Test
{
protected:
    // The preferences file sits in the fixture's own temporary directory, so what one test writes
    // there is gone before the next one starts.
    void SetUp() override { test::resetServices(m_dir.filePath(QStringLiteral("preferences.json"))); }

    // The account's live and film categories in its disk cache. The series
    // categories come from the provider: with `providerUp`, one that knows
    // no such user and so lists none; otherwise none answers.
    void catalogue(bool providerUp)
    {
        // Ids count up from the last argument: Sport is "1", News "2", Kids "3". The film
        // categories below get "10" and "11", so a live id matches no film category.
        test::await(CatalogCache::ecrire(m_account, CatalogKind::liveCategories,
                                         test::categories({"Sport", "News", "Kids"}, 1), QString()));
        test::await(CatalogCache::ecrire(m_account, CatalogKind::movieCategories,
                                         test::categories({"Drame", "Action"}, 10), QString()));
        ContentProvider::instance()->setActiveAccount(m_account);
        // The password given here is the text the failed-load test looks for in the log; change
        // both together, or that check proves nothing.
        ContentProvider::instance()->setCredentials(
            {QStringLiteral("Salon"), QStringLiteral("jean"),
             providerUp ? m_provider.baseUrl() : QStringLiteral("http://127.0.0.1:9"), QStringLiteral("pw")});
    }

    // Returns a list that knows its kind but on which neither _load() nor start() has been called,
    // so a test can look at the state before loading.
    static std::unique_ptr<CategoriesListState> list(Kind kind)
    {
        auto state = std::make_unique<CategoriesListState>();
        state->setContentType(kind);
        return state;
    }

    QTemporaryDir m_dir;
    test::FakeProvider m_provider;
    // GoogleTest builds a new fixture object for each test, so this initialiser runs once per test
    // and draws a new account.
    const qint64 m_account = nextHiddenAccount();
};

} // namespace

TEST_F(HiddenCategoriesScreenTest, EveryCategoryInCatalogueOrderWithItsStoredVisibility)
{
    catalogue(true);
    test::await(HiddenCategoriesService::toggleLive(QStringLiteral("2")));
    // Another kind's hidden id changes nothing here.
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("1")));
    auto live = list(Kind::Live);
    // Attached before the load so that it watches the rows arrive. In Fatal mode an inconsistent
    // model aborts the run instead of recording a failed expectation.
    QAbstractItemModelTester tester(live->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Before the first load the list is empty but must not claim to have no category, or a view
    // would show the empty message while still waiting.
    EXPECT_TRUE(live->loading());
    EXPECT_FALSE(live->noCategory());

    test::await(live->_load());
    EXPECT_FALSE(live->loading());
    EXPECT_FALSE(live->noCategory());
    EXPECT_EQ(test::column(*live->rows(), HiddenCategoryRowsModel::NameRole), (QStringList{"Sport", "News", "Kids"}));
    EXPECT_EQ(test::column(*live->rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "false", "true"}));

    auto films = list(Kind::Movies);
    test::await(films->_load());
    EXPECT_EQ(test::column(*films->rows(), HiddenCategoryRowsModel::NameRole), (QStringList{"Drame", "Action"}));
    // The film toggle above hid id "1", which belongs to no film category (they are "10" and
    // "11"), so both rows stay shown.
    EXPECT_EQ(test::column(*films->rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "true"}));

    // A provider without series categories.
    auto series = list(Kind::Series);
    // What a view bound to `noCategory` reads when it is told of a change.
    bool told = false;
    // The flag is read inside the signal on purpose: it must already be up to date when
    // rowsChanged is emitted. If it were set afterwards, `told` would stay false and a bound view
    // would keep the old value.
    QObject::connect(series.get(), &CategoriesListState::rowsChanged, series.get(),
                     [&] { told = series->noCategory(); });
    test::await(series->_load());
    EXPECT_FALSE(series->loading());
    EXPECT_TRUE(series->noCategory());
    EXPECT_TRUE(told);
}

TEST_F(HiddenCategoriesScreenTest, AToggleShowsOnceReadBackAndReachesEveryOpenList)
{
    catalogue(true);
    auto live = list(Kind::Live);
    auto films = list(Kind::Movies);
    live->start();
    films->start();
    ASSERT_TRUE(test::waitUntil([&] { return !live->loading() && !films->loading(); }));
    QAbstractItemModelTester tester(live->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies are attached after the first load, so the arrival of the rows is not counted as a
    // reset.
    QSignalSpy resets(live->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(live->rows(), &QAbstractItemModel::dataChanged);

    // toggle() takes a row, not an id: row 1 is News, whose id is "2". The result is not there
    // when the call returns, hence the wait on hiddenIds().
    live->toggle(1);
    ASSERT_TRUE(test::waitUntil([&] { return live->hiddenIds().contains(QStringLiteral("2")); }));
    EXPECT_EQ(test::column(*live->rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "false", "true"}));
    EXPECT_EQ(test::await(HiddenCategoriesService::getLiveHidden()), (QSet<QString>{"2"}));
    // In place: the list keeps its rows (and so its focus).
    EXPECT_EQ(resets.size(), 0);
    EXPECT_GE(changes.size(), 1);

    // Switched on again, the row comes back.
    live->toggle(1);
    ASSERT_TRUE(test::waitUntil([&] { return live->hiddenIds().isEmpty(); }));
    EXPECT_EQ(test::column(*live->rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "true", "true"}));

    // A change made elsewhere reaches the open lists.
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("11")));
    // This toggle went through the service and not through `films`, so the list has to notice it
    // by itself. Id "11" is Action, the second row.
    ASSERT_TRUE(test::waitUntil([&] { return films->hiddenIds().contains(QStringLiteral("11")); }));
    EXPECT_EQ(test::column(*films->rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "false"}));

    // Rows out of range do nothing.
    const int revision = HiddenCategoriesService::revision();
    live->toggle(-1);
    live->toggle(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(HiddenCategoriesService::revision(), revision);
}

TEST_F(HiddenCategoriesScreenTest, AFailedCategoryLoadKeepsLoadingUntilTheNextChange)
{
    // No series categories in the cache and no provider.
    catalogue(false);
    test::LogCapture log;
    auto series = list(Kind::Series);
    series->start();
    // A failed load leaves loading() as it was, so the log line is the only sign here that the
    // attempt is over.
    ASSERT_TRUE(test::waitUntil([&] { return log.anyContains(QStringLiteral("catégories indisponibles")); }));
    // Failure and emptiness differ: a provider that answers with no categories ends in
    // noCategory(), one that does not answer leaves the list loading.
    EXPECT_TRUE(series->loading());
    EXPECT_FALSE(series->noCategory());
    EXPECT_FALSE(log.anyContains(QStringLiteral("pw")));

    // The categories become available; a change on another tab reloads.
    test::await(CatalogCache::ecrire(m_account, CatalogKind::seriesCategories, test::categories({"Docs"}, 20), QString()));
    // The toggle is on a live category, yet the series list must reload too. It is the only
    // trigger given after the cache is filled.
    test::await(HiddenCategoriesService::toggleLive(QStringLiteral("1")));
    ASSERT_TRUE(test::waitUntil([&] { return !series->loading(); }));
    EXPECT_EQ(test::column(*series->rows(), HiddenCategoryRowsModel::NameRole), QStringList{"Docs"});
}

TEST_F(HiddenCategoriesScreenTest, TheScreenOpensOnLiveAndMovesBetweenTabsByKeys)
{
    HiddenCategoriesScreenState state;
    EXPECT_EQ(state.tabIndex(), 0);
    struct Case
    {
        int key;
        bool mirrored;
        bool moved;
        int tab;
    };
    // The cases share one state and run in order, each starting on the tab the previous one left.
    // Right goes 0, 1, 2 and is then refused at the end; Down is not handled; mirrored, Right goes
    // back to 1 and Left forward to 2.
    const Case cases[] = {
        {Qt::Key_Left, false, false, 0}, {Qt::Key_Right, false, true, 1}, {Qt::Key_Right, false, true, 2},
        {Qt::Key_Right, false, false, 2}, {Qt::Key_Down, false, false, 2}, {Qt::Key_Right, true, true, 1},
        {Qt::Key_Left, true, true, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(state.keyOnTabs(c.key, c.mirrored), c.moved) << c.key << " " << c.mirrored;
        EXPECT_EQ(state.tabIndex(), c.tab);
    }
    state.setTabIndex(5);
    EXPECT_EQ(state.tabIndex(), 2);
}

TEST_F(HiddenCategoriesScreenTest, AResultArrivingAfterTheListWentChangesNothing)
{
    catalogue(true);
    auto gone = list(Kind::Live);
    // A QCoro task starts running when it is called, so both are under way before the list is
    // destroyed. Awaiting them here instead would leave nothing to outlive it.
    QCoro::Task<> load = gone->_load();
    QCoro::Task<> toggle = gone->_toggle(QStringLiteral("1"));
    gone.reset();
    test::await(std::move(load));
    test::await(std::move(toggle));
    // The toggle still reaches the service: only the list is gone, not the user's choice.
    EXPECT_EQ(test::await(HiddenCategoriesService::getLiveHidden()), (QSet<QString>{"1"}));
}

/*
 * Checks the state that lists the categories of three catalogue kinds and lets the user hide or
 * show each one. Categories come from the disk cache and the hidden ids from
 * HiddenCategoriesService; _loadAll() brings the two together, and _toggle() stores a change in
 * the service and mirrors it in the rows and counts. The tab index selects which kind the rows
 * show, while the counts cover the three kinds at once. Tests that need categories call
 * catalogue() before loading.
 */
#include "screens/tv/tv_hidden_categories_screen.h"

#include "frame/app_theme.h"

#include "fresh_services.h"
#include "log_capture.h"
#include "test_support.h"
#include "model_column.h"
#include "records.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const XtreamCredentials kHiddenLogin{QStringLiteral("Salon"), QStringLiteral("jean"), QStringLiteral("http://127.0.0.1:9"),
                               QStringLiteral("pw")};

class TvHiddenCategoriesScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        // A failed ASSERT in SetUp() makes GoogleTest skip the test body, so no test runs on an
        // unfinished device check.
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    }

    // The account's catalogue in its disk cache; the provider is unreachable.
    void catalogue()
    {
        // The number passed to categories() is the first id and the rest follow on: News is 1 and
        // Sport 2, Action 10, Drame 11 and Horreur 12.
        test::await(CatalogCache::ecrire(7, CatalogKind::liveCategories, test::categories({"News", "Sport"}, 1), QString()));
        test::await(
            CatalogCache::ecrire(7, CatalogKind::movieCategories, test::categories({"Action", "Drame", "Horreur"}, 10), QString()));
        test::await(CatalogCache::ecrire(7, CatalogKind::seriesCategories, test::categories({"Docs"}, 20), QString()));
        // Must be the account the lists above were written for, otherwise the cache has nothing to
        // offer.
        ContentProvider::instance()->setActiveAccount(7);
        ContentProvider::instance()->setCredentials(kHiddenLogin);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TvHiddenCategoriesScreenTest, LoadsTheThreeKindsWithTheStoredHiddenSets)
{
    catalogue();
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("11")));
    // An id the catalogue no longer has still counts.
    test::await(HiddenCategoriesService::toggleMovies(QStringLiteral("99")));
    TvHiddenCategoriesScreenState state;
    QAbstractItemModelTester tester(state.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(state.loading());

    test::await(state._loadAll());
    EXPECT_FALSE(state.loading());
    // The films count 2, for Drame with id 11 and for 99, which has no row. The count is therefore
    // the size of the stored set and not the number of hidden rows.
    EXPECT_EQ(state.counts(), (QVariantList{0, 2, 0}));
    EXPECT_EQ(test::column(*state.rows(), HiddenCategoryRowsModel::NameRole), (QStringList{"News", "Sport"}));
    EXPECT_EQ(state.accent(), AppTheme::kindLive());
    EXPECT_EQ(state.listKey(), QStringLiteral("tab_0"));

    state.setTabIndex(1);
    EXPECT_EQ(test::column(*state.rows(), HiddenCategoryRowsModel::NameRole), (QStringList{"Action", "Drame", "Horreur"}));
    // Only Drame, id 11, is hidden; 99 leaves no trace in the rows.
    EXPECT_EQ(test::column(*state.rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "false", "true"}));
    EXPECT_EQ(state.accent(), AppTheme::kindMovies());

    state.setTabIndex(2);
    EXPECT_EQ(test::column(*state.rows(), HiddenCategoryRowsModel::NameRole), QStringList{"Docs"});
    EXPECT_EQ(state.accent(), AppTheme::kindSeries());
    // An index past the last tab gives the last one, 2.
    EXPECT_EQ(TvHiddenCategoriesScreenState::bundle(7), 2);
}

TEST_F(TvHiddenCategoriesScreenTest, ToggleStoresAndMirrorsWithoutReading)
{
    catalogue();
    TvHiddenCategoriesScreenState state;
    test::await(state._loadAll());
    state.setTabIndex(1);
    QSignalSpy rowChanged(state.rows(), &QAbstractItemModel::dataChanged);
    // Compared as a difference, so the test does not depend on where the counter stands.
    const int revision = HiddenCategoriesService::revision();

    test::await(state._toggle(1, QStringLiteral("10")));
    EXPECT_EQ(test::await(HiddenCategoriesService::getMoviesHidden()), QSet<QString>{QStringLiteral("10")});
    EXPECT_EQ(HiddenCategoriesService::revision(), revision + 1);
    EXPECT_EQ(state.counts(), (QVariantList{0, 1, 0}));
    // One changed row gives one signal, so the view can update in place.
    EXPECT_EQ(rowChanged.size(), 1);
    EXPECT_FALSE(state.rows()->index(0).data(HiddenCategoryRowsModel::ShownRole).toBool());

    // The same call again undoes the first, in the stored set as well as in the row.
    test::await(state._toggle(1, QStringLiteral("10")));
    EXPECT_TRUE(state.rows()->index(0).data(HiddenCategoryRowsModel::ShownRole).toBool());
    EXPECT_EQ(state.counts(), (QVariantList{0, 0, 0}));
    EXPECT_TRUE(test::await(HiddenCategoriesService::getMoviesHidden()).isEmpty());

    // A toggle of another tab's kind changes that kind's set only.
    test::await(state._toggle(0, QStringLiteral("2")));
    EXPECT_EQ(state.counts(), (QVariantList{1, 0, 0}));
    // The films tab is still on show, so its three rows stay as they were although a live category
    // was hidden.
    EXPECT_EQ(test::column(*state.rows(), HiddenCategoryRowsModel::ShownRole), (QStringList{"true", "true", "true"}));
}

TEST_F(TvHiddenCategoriesScreenTest, FailedLoadEndsEmptyAndLateResultsAreDropped)
{
    // No client: the catalogue loads fail.
    TvHiddenCategoriesScreenState state;
    test::LogCapture log;
    // Neither account nor credentials are set at this point, and the load must still end instead
    // of leaving the screen waiting.
    test::await(state._loadAll());
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.rows()->rowCount(), 0);
    EXPECT_EQ(state.counts(), (QVariantList{0, 0, 0}));

    catalogue();
    auto gone = std::make_unique<TvHiddenCategoriesScreenState>();
    // Started but not awaited, so that the state can be destroyed while the toggle is under way.
    // The task must not touch the state once it resumes.
    QCoro::Task<> toggle = gone->_toggle(0, QStringLiteral("1"));
    gone.reset();
    test::await(std::move(toggle));
    // The service stored it; nobody was left to mirror it.
    EXPECT_EQ(test::await(HiddenCategoriesService::getLiveHidden()), QSet<QString>{QStringLiteral("1")});
}

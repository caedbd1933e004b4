/*
 * Exercises the television's live screen on a catalogue served from the disk cache, without a
 * provider connection. seed() writes the cache, start() waits for the category grid and the
 * search, and open() enters a category; the tests then act on the state and read its models. The
 * screen shows the grid, the search results or the channels of one category, and the last two
 * share one channel model. Favourites, hiding and sorting take effect after a turn of the event
 * loop, so most checks on them wait first.
 */
#include "screens/tv/tv_live_screen.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "player_capture.h"
#include "records.h"
#include "services/catalog_sort.h"
#include "services/epg_service.h"
#include "test_support.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The cache is written under this id and the provider is set to it, so the two must be the same
// for the lists to be found.
constexpr qint64 kAccount = 9;

// Spins the event loop until `done` holds or two seconds have passed.
QList<qint64> shownIds(const LiveChannelsModel &model)
{
    // Ids in row order, so that a comparison checks the order as well as the content.
    QList<qint64> out;
    for (const LiveChannel &c : *model.channels())
        out.append(c.streamId);
    return out;
}

class TvLiveScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        // The sort order and the guide are static: an order changed by next() or a loader set in
        // one test would otherwise reach the following ones.
        CatalogSortService::resetForTests();
        EpgService::resetForTests();
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
    }

    // The account's disk cache holds the catalogue: served without a
    // provider connection.
    void seed(const QList<XtCategory> &categories, const QList<LiveChannel> &all)
    {
        test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveCategories, categories, QString()));
        // The complete list has a key of its own beside the lists by category: search and previews
        // read it, while an open category reads its own list.
        test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, all, ContentProvider::kAllId));
        for (const XtCategory &category : categories) {
            QList<LiveChannel> own;
            for (const LiveChannel &c : all)
                if (c.categoryId == category.categoryId)
                    own.append(c);
            // Also written when the category has no channels, so an empty category is a cached
            // empty list and not an absent one.
            test::await(CatalogCache::ecrire(kAccount, CatalogKind::liveChannels, own, category.categoryId));
        }
        ContentProvider::instance()->setActiveAccount(kAccount);
    }

    void seedSmall()
    {
        // Three categories and five channels. The first two names carry a country tag in two
        // spellings, and only channel 11 has a logo.
        seed({{"1", "Infos", 0}, {"2", "Sport", 0}, {"3", "Cinéma", 0}},
             {test::channel(11, "FR: Info 1", "1", "http://logos/11.png"), test::channel(12, "FR| Info 2", "1"),
              test::channel(21, "Sport A", "2"), test::channel(22, "Sport B", "2"), test::channel(31, "Ciné", "3")});
    }

    // A started state whose category grid is there.
    void start(TvLiveScreenState &state)
    {
        state.start();
        // The grid and the search become ready separately, and both are needed. A failed ASSERT
        // leaves this helper only; the calling test goes on.
        ASSERT_TRUE(test::waitUntil([&] { return !state.categoriesLoading() && state.searchReady(); }, 2000));
        // Delivers what was queued during the wait, so the models are settled before the first
        // check.
        QCoreApplication::processEvents();
    }

    void open(TvLiveScreenState &state, const QString &categoryId)
    {
        // The row is looked up by id at each call, since hiding a category shifts the rows below
        // it.
        state.selectCategory(state.categoriesModel().rowOf(categoryId));
        ASSERT_TRUE(test::waitUntil([&] { return !state.channelsLoading(); }, 2000));
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
};

} // namespace

TEST_F(TvLiveScreenTest, TheThreeViewsFollowTheOpenCategoryAndTheSearchText)
{
    seedSmall();
    TvLiveScreenState state;
    // The testers check every model change against Qt's rules and abort on a wrong one, such as
    // rows inserted without their signals.
    QAbstractItemModelTester categoriesTester(state.categories(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester channelsTester(state.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    start(state);

    // The three categories and the favourites folder, which holds row 0.
    ASSERT_EQ(state.categoriesModel().rowCount(), 4);
    EXPECT_TRUE(state.categoriesModel().data(state.categoriesModel().index(0), LiveCategoriesModel::IsFavoritesRole).toBool());
    EXPECT_EQ(state.categoriesModel().data(state.categoriesModel().index(0), LiveCategoriesModel::NameRole).toString(), "Favoris");
    // Previews come from the complete list (web images only), which may
    // reach the grid a turn after the search became ready.
    const auto previews = [&] {
        return state.categoriesModel().data(state.categoriesModel().index(1), LiveCategoriesModel::PreviewsRole).toStringList();
    };
    EXPECT_TRUE(test::waitUntil([&] { return !previews().isEmpty(); }, 2000));
    // Row 1 is "Infos". Of its channels 11 and 12 only the first has an image, hence a single
    // preview.
    EXPECT_EQ(previews(), QStringList{"http://logos/11.png"});
    EXPECT_EQ(state.view(), "categories");
    EXPECT_EQ(state.focusCategoryRow(), 0);

    // Spaces alone are not a search, so the grid stays.
    state.setSearchText("   ");
    EXPECT_EQ(state.view(), "categories");
    state.setSearchText("sport");
    EXPECT_EQ(state.view(), "results");
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{21, 22}));

    // An open category takes precedence over the search text, which stays in place underneath.
    open(state, "1");
    EXPECT_EQ(state.view(), "channels");
    EXPECT_EQ(state.categoryName(), "Infos");
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{11, 12}));
    // The shown name loses its country tag.
    EXPECT_EQ(state.channelsModel().data(state.channelsModel().index(0), LiveChannelsModel::NameRole).toString(), "Info 1");
    // "2" is found in "Info 2" and not in "Info 1", so only channel 12 remains.
    state.setFilterText("2");
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{12}));
    state.setFilterText("nothing like it");
    EXPECT_EQ(state.emptyText(), "Aucun résultat");

    // Back: the search text survives, the filter does not, and the card of
    // the category opened last takes the focus.
    state._backToCategories();
    EXPECT_EQ(state.view(), "results");
    EXPECT_EQ(state.filterText(), QString());
    state.setSearchText("");
    EXPECT_EQ(state.focusCategoryRow(), state.categoriesModel().rowOf("1"));
}

TEST_F(TvLiveScreenTest, HidingACategoryRemovesItsCardAndItsChannelsFromTheResults)
{
    seedSmall();
    TvLiveScreenState state;
    start(state);
    open(state, "2");
    state._backToCategories();
    // Noted before the category is hidden, as rowOf() gives a negative number afterwards.
    const int sport = state.categoriesModel().rowOf("2");
    ASSERT_EQ(state.focusCategoryRow(), sport);

    state.hideCategory(0); // the favourites folder cannot be hidden
    state.hideCategory(sport);
    ASSERT_TRUE(test::waitUntil([&] { return state.categoriesModel().rowOf("2") < 0; }, 2000));
    // Four rows less one: the attempt on row 0 removed nothing.
    EXPECT_EQ(state.categoriesModel().rowCount(), 3);
    // Its card gone, the focus goes back to the favourites folder.
    EXPECT_EQ(state.focusCategoryRow(), 0);
    // Channels 21 and 22 match the text but belong to the hidden category, so neither the results
    // nor the suggestions may offer them.
    state.setSearchText("sport");
    ASSERT_TRUE(test::waitUntil([&] { return state.channelsModel().rowCount() == 0; }, 2000));
    EXPECT_EQ(state.emptyText(), "Aucun résultat");
    EXPECT_TRUE(state.searchSuggestions("sport").isEmpty());
}

TEST_F(TvLiveScreenTest, GlobalResultsStopAtThreeHundredAndSortTheBestMatches)
{
    QList<LiveChannel> all;
    // Names count down while ids count up: 1000 is "Chaine 399" and 1399 is "Chaine 000".
    // Catalogue order and alphabetical order are therefore exact opposites.
    for (int i = 0; i < 400; ++i)
        all.append(test::channel(1000 + i, QStringLiteral("Chaine %1").arg(399 - i, 3, 10, QLatin1Char('0')), "1"));
    seed({{"1", "Tout", 0}}, all);
    TvLiveScreenState state;
    start(state);

    state.setSearchText("chaine");
    EXPECT_EQ(state.channelsModel().rowCount(), TvLiveScreenState::kMaxResults);
    EXPECT_EQ(state.channelsModel().channels()->first().streamId, 1000); // catalogue order within one rank

    test::await(CatalogSortService::next()); // A→Z
    // The cut comes before the sort. The kept ids 1000 to 1299 bear the names 399 down to 100, so
    // "Chaine 100", id 1299, comes first. Sorting all 400 before the cut would put 1399 there.
    ASSERT_TRUE(test::waitUntil([&] { return state.channelsModel().channels()->first().streamId == 1299; }, 2000));
    // The 300 kept matches, sorted: the names of the other 100 never come in.
    EXPECT_EQ(state.channelsModel().rowCount(), TvLiveScreenState::kMaxResults);
    EXPECT_EQ(state.channelsModel().channels()->last().streamId, 1000);
}

TEST_F(TvLiveScreenTest, TheFavouritesFolderReloadsOnEveryStarAndMovesItsRows)
{
    seedSmall();
    TvLiveScreenState state;
    start(state);
    open(state, XtCategory::favoritesId);
    EXPECT_TRUE(state.favoritesOpen());
    EXPECT_EQ(state.emptyText(), "Aucun favori pour le moment");
    // With no favourite there is nothing to arrange, so the hint stays empty.
    EXPECT_EQ(state.arrangeHint(), "");

    // Starred in an order that is neither that of the ids nor that of the catalogue, so the check
    // on 21, 11, 31 proves that the folder keeps the order of the stars.
    test::await(state._toggleFavorite(test::channel(21, "Sport A", "2")));
    test::await(state._toggleFavorite(test::channel(11, "FR: Info 1", "1")));
    test::await(state._toggleFavorite(test::channel(31, "Ciné", "3")));
    ASSERT_TRUE(test::waitUntil([&] { return state.channelsModel().rowCount() == 3; }, 2000));
    EXPECT_EQ(state.arrangeHint(), "Clic droit sur une chaîne pour la ranger");
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{21, 11, 31}));
    EXPECT_TRUE(state.channelsModel().data(state.channelsModel().index(0), LiveChannelsModel::FavoriteRole).toBool());

    // The first row cannot move up and the last cannot move down; the menu reads this from the
    // row's position.
    const QVariantMap first = state.menuRangement(0);
    EXPECT_FALSE(first.value("mayMoveUp").toBool());
    EXPECT_TRUE(first.value("mayMoveDown").toBool());
    EXPECT_EQ(first.value("title").toString(), "Sport A");
    EXPECT_FALSE(state.menuRangement(2).value("mayMoveDown").toBool());

    // Moving a row moves it in the model (its delegate and focus stay) and
    // asks the focus for it once the folder has reloaded.
    QSignalSpy moved(state.channels(), &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(state.channels(), &QAbstractItemModel::modelReset);
    QSignalSpy focus(&state, &TvLiveScreenState::focusChannelRequested);
    // Row 2 holds channel 31. Moved up one place it gives 21, 31, 11, and the focus is asked for
    // row 1, where it now stands.
    state.applyArrangement(2, "monter");
    ASSERT_TRUE(test::waitUntil([&] { return !focus.isEmpty(); }, 2000));
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{21, 31, 11}));
    EXPECT_EQ(focus.first().first().toInt(), 1);
    EXPECT_FALSE(moved.isEmpty());
    // A reset would rebuild every delegate and lose the focus, even if the final order were right.
    EXPECT_TRUE(reset.isEmpty());

    // No choice gives the focus back to the same channel.
    focus.clear();
    state.applyArrangement(0, "");
    ASSERT_TRUE(test::waitUntil([&] { return !focus.isEmpty(); }, 2000));
    EXPECT_EQ(focus.first().first().toInt(), 0);

    // Takes channel 21 out of the favourites; the other two keep their order.
    state.applyArrangement(0, "retirer");
    ASSERT_TRUE(test::waitUntil([&] { return state.channelsModel().rowCount() == 2; }, 2000));
    EXPECT_EQ(shownIds(state.channelsModel()), (QList<qint64>{31, 11}));

    // Sorted, the menu offers no move and the hint says why.
    test::await(CatalogSortService::next());
    EXPECT_TRUE(state.menuRangement(0).value("sorted").toBool());
    EXPECT_EQ(state.arrangeHint(), "Pour ranger tes favoris, choisis l'ordre d'origine");
}

TEST_F(TvLiveScreenTest, AnArrangeThatCannotBeSavedFlipsBackAndSaysSo)
{
    seedSmall();
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    // With an identity set, unlike in the test above, saving an arrangement depends on the
    // service, and both favourites routes fail.
    test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    m_service.route("/api/favorites-get.php", test::HttpResponse::json("{}", 500));
    m_service.route("/api/favorites-set.php", test::HttpResponse::json("{}", 500));
    // Written straight to the preferences, past FavoritesService, so the revision is bumped by
    // hand to make readers load the list again.
    Preferences::instance().setStringList("fav_live", {"21", "11"});
    FavoritesService::bumpRevision();

    TvLiveScreenState state;
    start(state);
    open(state, XtCategory::favoritesId);
    ASSERT_EQ(shownIds(state.channelsModel()), (QList<qint64>{21, 11}));

    QSignalSpy messages(&state, &TvLiveScreenState::messageRequested);
    // Moving row 1 up would give 11, 21. The refusal must bring back 21, 11, which the last wait
    // checks apart from the message.
    state.applyArrangement(1, "monter");
    ASSERT_TRUE(test::waitUntil([&] { return !messages.isEmpty(); }, 2000));
    EXPECT_EQ(messages.first().first().toString(), "Rangement non enregistré, vérifie ta connexion");
    ASSERT_TRUE(test::waitUntil([&] { return shownIds(state.channelsModel()) == QList<qint64>{21, 11}; }, 2000));
}

TEST_F(TvLiveScreenTest, BackClosesTheOpenCategoryOnlyWhileTheSectionIsShown)
{
    seedSmall();
    TvLiveScreenState state;
    start(state);
    TabBackGuard guard;
    guard.setSection(&state);
    // The guard does not close anything itself: it emits closeCategory, and the screen does the
    // closing.
    QObject::connect(&guard, &TabBackGuard::closeCategory, &state, &TvLiveScreenState::_backToCategories);
    open(state, "1");
    guard.setCategoryOpen(state.categoryOpen());

    // While the section is not the one shown, its open category must not hold back a press meant
    // for another.
    guard.setActive(false);
    EXPECT_TRUE(guard.canPop());
    guard.setActive(true);
    EXPECT_FALSE(guard.canPop());
    // False says that the pop did not take place, which is the guard's cue to close the category.
    guard.popInvoked(false);
    EXPECT_FALSE(state.categoryOpen());
    // The home sees the flag once, stays on the tab and clears it.
    EXPECT_EQ(tabBackOutcome(true, 1, &state), TabBackOutcome::StayOnTab);
    // The same call gives another outcome because the one before it used up the flag: a second
    // back press leaves the tab.
    EXPECT_EQ(tabBackOutcome(true, 1, &state), TabBackOutcome::ToWelcome);
}

TEST_F(TvLiveScreenTest, PlayingAChannelQueuesTheShownListUnderTheCategoryName)
{
    seedSmall();
    // Receives the queue, the start index and the title, so the test can read what would have been
    // played.
    test::PlayerCapture played;
    ContentProvider::instance()->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"),
                                                 QStringLiteral("http://127.0.0.1:1"), QStringLiteral("p")});
    ContentProvider::instance()->setActiveAccount(kAccount);
    TvLiveScreenState state;
    start(state);
    open(state, "2");
    QSignalSpy focus(&state, &TvLiveScreenState::focusChannelRequested);
    // Row 1 is channel 22. The whole list "Sport" is queued, two channels, and playback starts at
    // index 1 instead of queuing the chosen channel alone.
    state.openChannel(1);
    EXPECT_EQ(played.queue.size(), 2);
    EXPECT_EQ(played.start, 1);
    EXPECT_EQ(played.title, "Sport");
    // The player closed: the played tile takes the focus back.
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus.at(0).at(0).toInt(), 1);

    state._backToCategories();
    // "info" finds channels 11 and 12, so the queue again holds two.
    state.setSearchText("info");
    state.openChannel(0);
    EXPECT_EQ(played.queue.size(), 2);
    EXPECT_EQ(played.title, QString()); // never a title from the global results
}

TEST_F(TvLiveScreenTest, TheProgrammeLineNeedsAConnectionAndAFreshGuide)
{
    seedSmall();
    // The channel rows of every live screen read their programme line from
    // the guide.
    LiveChannelsModel model;
    model.followGuide();
    LiveChannel channel;
    channel.streamId = 11;
    channel.name = QStringLiteral("Une");
    model.setChannels(std::make_shared<const QList<LiveChannel>>(QList<LiveChannel>{channel}));
    // Reading the role is also what asks the guide, so each call of this helper may start a
    // request.
    const auto programme = [&] { return model.data(model.index(0), LiveChannelsModel::ProgrammeRole).toString(); };
    // Without a provider connection nothing is asked.
    EXPECT_EQ(programme(), QString());
    // The first read left no entry behind for the channel, so the guide can still be asked once a
    // connection exists.
    EXPECT_FALSE(EpgService::connu(11));

    int asked = 0;
    EpgService::setLoaderForTests([&](const XtreamApi &, qint64) -> QCoro::Task<QList<EpgEntry>> {
        ++asked;
        EpgEntry now;
        now.title = QStringLiteral("Journal");
        // The entry runs from a minute ago to ten minutes ahead, so it is the current programme
        // for the whole test.
        now.start = QDateTime::currentDateTime().addSecs(-60);
        now.stop = QDateTime::currentDateTime().addSecs(600);
        co_return QList<EpgEntry>{now};
    });
    ContentProvider::instance()->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"),
                                                 QStringLiteral("http://127.0.0.1:1"), QStringLiteral("p")});
    EXPECT_EQ(programme(), QString()); // asked, nothing yet
    ASSERT_TRUE(test::waitUntil([&] { return !programme().isEmpty(); }, 2000));
    EXPECT_EQ(programme(), "Journal");
    // The wait reads the role again and again, yet the loader ran once: reads made while a request
    // is pending, or after its answer, do not start another.
    EXPECT_EQ(asked, 1);
}

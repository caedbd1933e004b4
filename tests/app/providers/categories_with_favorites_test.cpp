/*
 * Checks the list of category cards: a favourites folder in front, then the provider's categories
 * without the hidden ones, in the current sort mode. The mode is static state in
 * CatalogSortService, so the fixture resets it around each test. The tests reach a mode by
 * stepping through the cycle, as presses of the sort button would, then compare the ids of the
 * resulting cards.
 */
#include "providers/categories_with_favorites.h"

#include "core/preferences.h"
#include "providers/content_provider.h"
#include "services/catalog_sort.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

XtCategory category(const QString &id, const QString &name)
{
    XtCategory c;
    c.categoryId = id;
    c.categoryName = name;
    return c;
}

QStringList ids(const QList<XtCategory> &cards)
{
    QStringList out;
    for (const XtCategory &c : cards)
        out.append(c.categoryId);
    return out;
}

class CategoriesWithFavoritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest builds a new fixture per test, so the directory is new and no earlier sort
        // choice can be read back.
        Preferences::reloadForTests(dir.filePath(QStringLiteral("preferences.json")));
        CatalogSortService::resetForTests();
    }
    void TearDown() override { CatalogSortService::resetForTests(); }

    static void sortMode(CatalogSort wanted)
    {
        // Steps until the wanted mode comes up. This ends because next() runs through all three
        // modes in a circle.
        while (CatalogSortService::mode() != wanted)
            test::await(CatalogSortService::next());
    }

    QTemporaryDir dir;
    // Neither alphabetical nor reversed, so a list left unsorted cannot pass for a sorted one.
    const QList<XtCategory> provider = {category("7", "Sport"), category("3", "FR | Cinéma"),
                                        category("9", "Actualités"), category("1", "Zapping")};
};

} // namespace

TEST_F(CategoriesWithFavoritesTest, AnEmptyListGivesTheFavouritesFolderAlone)
{
    // The hidden id has no category to remove here, and the folder is still added.
    const QList<XtCategory> cards = categoriesWithFavorites({}, {"7"}, QStringLiteral("Favoris"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first(), favoritesCategory(QStringLiteral("Favoris")));
    EXPECT_EQ(cards.first().parentId, 0);
}

TEST_F(CategoriesWithFavoritesTest, FolderFirstHiddenLeftOutInEveryMode)
{
    // "9" is a real category and "404" is not, so one id removes a card and the other is ignored.
    // The folder keeps its first place even in descending order: it is not sorted by its own name.
    const QSet<QString> hidden = {"9", "404"};
    const struct
    {
        CatalogSort mode;
        QStringList expected;
    } cases[] = {
        {CatalogSort::original, {"__favoris__", "7", "3", "1"}},
        // "FR | Cinéma" sorts as "cinema".
        {CatalogSort::az, {"__favoris__", "3", "7", "1"}},
        {CatalogSort::za, {"__favoris__", "1", "7", "3"}},
    };
    for (const auto &c : cases) {
        sortMode(c.mode);
        const QList<XtCategory> before = provider;
        EXPECT_EQ(ids(categoriesWithFavorites(provider, hidden, QStringLiteral("Favoris"))), c.expected)
            << int(c.mode);
        EXPECT_EQ(provider, before);
    }
}

TEST_F(CategoriesWithFavoritesTest, HiddenIdsThatMatchNothingChangeNothing)
{
    // Hiding the folder's own id does not remove it, since the filter applies to the provider's
    // categories.
    EXPECT_EQ(ids(categoriesWithFavorites(provider, {"404", "__favoris__"}, QStringLiteral("Favourites"))),
              QStringList({"__favoris__", "7", "3", "9", "1"}));
}

TEST_F(CategoriesWithFavoritesTest, ThreePressesGiveBackTheProviderOrder)
{
    for (int i = 0; i < 3; ++i)
        test::await(CatalogSortService::next());
    EXPECT_EQ(CatalogSortService::mode(), CatalogSort::original);
    EXPECT_EQ(ids(categoriesWithFavorites(provider, {}, QStringLiteral("Favoris"))),
              QStringList({"__favoris__", "7", "3", "9", "1"}));
}

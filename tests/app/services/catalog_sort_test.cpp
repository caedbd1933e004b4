/*
 * Checks how a name becomes a sort key, how a list is ordered in each mode, and how the mode is
 * saved and loaded. The mode is shared by the whole process and moves one step at a time through
 * next(), from original to az to za and back. The fixture therefore resets the service around each
 * test and gives Preferences a file in a new temporary folder.
 */
#include "services/catalog_sort.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The lists here hold plain strings, so each item is its own name for apply.
QString self(const QString &name)
{
    return name;
}

class CatalogSortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(dir.filePath(QStringLiteral("preferences.json")));
        CatalogSortService::resetForTests();
    }
    void TearDown() override { CatalogSortService::resetForTests(); }

    // Walks the cycle, two steps at most. Each step also stores the mode, so a test that needs a
    // given stored value must set it afterwards.
    static void pressUntil(CatalogSort wanted)
    {
        while (CatalogSortService::mode() != wanted)
            test::await(CatalogSortService::next());
    }

    QTemporaryDir dir;
};

} // namespace

TEST(CatalogSortKey, DropsOneLeadingCountryOrLanguageWord)
{
    // The leading code goes when something separates it from a remaining name: "FR | Canal+" gives
    // "canal". "US" and "fra" stand alone and stay, "FRANCE" and "ar2" are other words, and "FR:
    // FR Film" loses just the first code. Case, accents and the plus sign go too.
    const std::pair<QString, QString> cases[] = {
        {"FR | Canal+", "canal"},   {"FRANCE 2", "france 2"}, {"VIP: Sport", "sport"},
        {"Le Monde", "le monde"},   {"US", "us"},             {"Été", "ete"},
        {"|UK| BBC One", "bbc one"}, {"FR: FR Film", "fr film"}, {"ESP-Noticias", "noticias"},
        {"ar2 Film", "ar2 film"},   {"fra", "fra"},           {"  ", ""},
    };
    for (const auto &[name, key] : cases)
        EXPECT_EQ(CatalogSortService::sortKey(name), key) << name.toStdString();
}

TEST_F(CatalogSortTest, SortsByKeyAndReversesExactly)
{
    // Two pairs share a key, "canal" and "ete", to show what happens to ties.
    const auto list = std::make_shared<const QList<QString>>(
        QList<QString>{"Etz", "FR | Canal+", "Été", "Arte", "24 Heures", "Eta", "Canal+", "ÉTÉ"});
    // Compares pointers: in original mode the same list comes back, not a copy. The one-item list
    // below does the same in az mode.
    EXPECT_EQ(CatalogSortService::apply(list, self), list);

    pressUntil(CatalogSort::az);
    const QList<QString> az = *CatalogSortService::apply(list, self);
    // Ties keep their input order, so "FR | Canal+" stays ahead of "Canal+".
    EXPECT_EQ(az, QList<QString>({"24 Heures", "Arte", "FR | Canal+", "Canal+", "Eta", "Été", "ÉTÉ", "Etz"}));
    const auto one = std::make_shared<const QList<QString>>(QList<QString>{"Z"});
    EXPECT_EQ(CatalogSortService::apply(one, self), one);

    pressUntil(CatalogSort::za);
    QList<QString> reversed = az;
    std::reverse(reversed.begin(), reversed.end());
    // The exact mirror of az, ties included: "ÉTÉ" now precedes "Été", which a stable descending
    // sort would not give.
    EXPECT_EQ(CatalogSortService::apply(*list, self), reversed);
}

TEST_F(CatalogSortTest, StepsNotifiesAndStoresTheMode)
{
    QSignalSpy changed(CatalogSortService::instance(), &CatalogSortService::modeChanged);
    // Begins with az because the reset leaves the mode at original; the third step closes the
    // cycle.
    const QString stored[] = {"az", "za", "original"};
    for (const QString &name : stored) {
        test::await(CatalogSortService::next());
        EXPECT_EQ(CatalogSortService::modeName(), name);
        EXPECT_EQ(Preferences::instance().getString("tri_catalogue"), name);
    }
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(CatalogSortService::mode(), CatalogSort::original);
}

TEST_F(CatalogSortTest, LoadReadsTheStoredModeOrFallsBackToOriginal)
{
    // Names are matched with their case, so "AZ" counts as unknown.
    const std::pair<std::optional<QString>, CatalogSort> cases[] = {
        {"za", CatalogSort::za}, {"az", CatalogSort::az}, {"AZ", CatalogSort::original},
        {"bogus", CatalogSort::original}, {std::nullopt, CatalogSort::original},
    };
    for (const auto &[stored, mode] : cases) {
        // From another mode than the expected one, so each case shows that
        // load set it.
        pressUntil(mode == CatalogSort::az ? CatalogSort::za : CatalogSort::az);
        if (stored)
            Preferences::instance().setString("tri_catalogue", *stored);
        else
            Preferences::instance().remove("tri_catalogue");
        test::await(CatalogSortService::load());
        EXPECT_EQ(CatalogSortService::mode(), mode) << stored.value_or("(absent)").toStdString();
    }
    // A store failure reaches the caller.
    Preferences::instance().setInt("tri_catalogue", 1);
    // An unknown name falls back to original, but a value of the wrong type is an error and is not
    // hidden.
    EXPECT_THROW(test::await(CatalogSortService::load()), TypeException);
}

#include "utils/posters_and_sheets.h"

#include "records.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PostersAndSheets, GridColumnsFollowTheWidth)
{
    struct Case
    {
        double width;
        int columns;
    };
    const Case cases[] = {{500, 4}, {674, 4}, {873, 5}, {1034, 5}, {2457, 12}, {3000, 12}};
    for (const Case &c : cases) {
        const PosterGridLayout layout = grilleAffiches(c.width);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_EQ(layout.spacing, 18);
        EXPECT_DOUBLE_EQ(layout.childAspectRatio, layout.tileWidth / (1.5 * layout.tileWidth + 45)) << c.width;
    }
    EXPECT_NEAR(grilleAffiches(1034).tileWidth, 192.4, 1e-9);
    EXPECT_NEAR(grilleAffiches(3000).tileWidth, 233.5, 1e-9);
}

// The grid is the width plus one spacing and counts its columns by dividing
// that by the cell's width: at no width may rounding make it one fewer.
TEST(PostersAndSheets, TheGridCountsEveryColumnOfItsLayout)
{
    for (double width = 400; width <= 4000; width += 0.25) {
        const PosterGridLayout layout = grilleAffiches(width);
        ASSERT_EQ(int(std::floor((width + layout.spacing) / layout.cellWidth)), layout.columns) << width;
        for (int columns = 3; columns <= 12; ++columns)
            ASSERT_EQ(int(std::floor(width / gridCellWidth(width, columns))), columns) << width << " " << columns;
    }
}

TEST(PostersAndSheets, SearchResultColumnsFollowTheWindowWidth)
{
    const std::pair<double, int> cases[] = {{320, 3}, {599, 3}, {600, 4}, {899, 4}, {900, 5}, {1199, 5}, {1200, 6}, {3840, 6}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(searchGridColumns(width), columns) << width;
}

TEST(PostersAndSheets, ProgressBarShowsAtLeastItsMinimumAndAtMostAll)
{
    const std::pair<double, double> cases[] = {{0, 0}, {-0.5, 0}, {0.01, 0.03}, {0.5, 0.5}, {1, 1}, {1.7, 1}};
    for (const auto &[progress, fill] : cases)
        EXPECT_DOUBLE_EQ(progressFill(progress), fill) << progress;
}

TEST(PostersAndSheets, DurationsInHoursAndPaddedMinutes)
{
    const std::pair<std::optional<qint64>, QString> cases[] = {
        {5400, QStringLiteral("1h 30min")}, {3660, QStringLiteral("1h 01min")}, {3900, QStringLiteral("1h 05min")},
        {2700, QStringLiteral("45min")},    {59, QStringLiteral("0min")},       {0, QString()},
        {-5, QString()},                    {std::nullopt, QString()},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(fmtDuration(seconds), text) << seconds.value_or(-1);
}

TEST(PostersAndSheets, InitialsOfTheFirstTwoWords)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("tom hanks"), QStringLiteral("TH")},
        {QStringLiteral("  Jean-Paul   Belmondo Junior "), QStringLiteral("JB")},
        {QStringLiteral("Zendaya"), QStringLiteral("Z")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto &[name, letters] : cases)
        EXPECT_EQ(initials(name), letters) << name.toStdString();
}

TEST(PostersAndSheets, YearIsTheFirstPlausibleYearOfTheDate)
{
    EXPECT_EQ(releaseYear(QStringLiteral("2019-05-01")), 2019);
    EXPECT_EQ(releaseYear(QStringLiteral("sorti en 1987, repris en 2004")), 1987);
    EXPECT_EQ(releaseYear(QStringLiteral("1850")), std::nullopt);
    EXPECT_EQ(releaseYear(std::nullopt), std::nullopt);
}

TEST(PostersAndSheets, ChipsInOrderWithTheirColours)
{
    const QList<Pastille> chips = pastillesFiche(2019, QStringLiteral("Action, Drame / Comédie | Policier"), 7.46);
    ASSERT_EQ(chips.size(), 5);
    const QStringList labels{chips[0].label, chips[1].label, chips[2].label, chips[3].label, chips[4].label};
    EXPECT_EQ(labels, (QStringList{"7.5", "2019", "Action", "Drame", "Comédie"}));
    EXPECT_EQ(chips[0].icon, QStringLiteral("star"));
    EXPECT_EQ(chips[2].colors, paletteFiche(1));
    EXPECT_EQ(chips[3].colors, paletteFiche(4));
    EXPECT_EQ(chips[4].colors, paletteFiche(7));
    EXPECT_EQ(chips[2].icon, QString());

    EXPECT_EQ(pastillesFiche(0, QString(), 0.0, QString()).size(), 0);
    EXPECT_EQ(pastillesFiche(std::nullopt, std::nullopt, 8.0).at(0).label, QStringLiteral("8.0"));
    const QList<Pastille> one = pastillesFiche(std::nullopt, QStringLiteral(" , Western"), std::nullopt, "1h 01min");
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[0].label, QStringLiteral("1h 01min"));
    EXPECT_EQ(one[1].label, QStringLiteral("Western"));
    EXPECT_EQ(paletteFiche(8), paletteFiche(0));
}

TEST(PostersAndSheets, PlayQueueIsTheListWhenItHoldsTheFilmElseTheFilmAlone)
{
    const auto film = [](qint64 id) { return test::film(id, QString::number(id)); };
    const QList<Movie> list{film(1), film(2), film(3)};
    const FilmQueue inList = filmQueueFor(list, film(3));
    EXPECT_EQ(inList.films.size(), 3);
    EXPECT_EQ(inList.index, 2);
    const FilmQueue alone = filmQueueFor(list, film(9));
    ASSERT_EQ(alone.films.size(), 1);
    EXPECT_EQ(alone.films[0].streamId, 9);
    EXPECT_EQ(alone.index, 0);
}

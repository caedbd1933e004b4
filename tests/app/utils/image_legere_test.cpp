#include "utils/image_legere.h"

#include <gtest/gtest.h>

TEST(ImageLegere, AsksTheTmdbHostForASmallerPicture)
{
    const QString tmdb = QStringLiteral("https://image.tmdb.org/t/p/");
    struct Case
    {
        QString address;
        QString size;
        QString expected;
    };
    const Case cases[] = {
        {tmdb + "original/abc.jpg", "w342", tmdb + "w342/abc.jpg"},
        {tmdb + "w500/abc.jpg", "w185", tmdb + "w185/abc.jpg"},
        // Only the first size segment changes.
        {tmdb + "w780/x/t/p/w500/y.jpg?image.tmdb.org/t/p/original/", "w342",
         tmdb + "w342/x/t/p/w500/y.jpg?image.tmdb.org/t/p/original/"},
        {tmdb + "w/abc.jpg", "w342", tmdb + "w/abc.jpg"},
        {tmdb + "W500/abc.jpg", "w342", tmdb + "W500/abc.jpg"},
        {"https://img.example.test/t/p/w500/abc.jpg", "w342", "https://img.example.test/t/p/w500/abc.jpg"},
        {"", "w342", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(imageLegere(c.address, c.size), c.expected) << c.address.toStdString();
    EXPECT_EQ(imageLegere(tmdb + "original/a.jpg"), tmdb + "w342/a.jpg");
}

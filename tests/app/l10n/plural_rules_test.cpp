#include "l10n/plural_rules.h"

#include <gtest/gtest.h>

#include <QString>

#include <limits>

TEST(PluralRules, CardinalCategoriesOfWholeNumbers)
{
    using C = PluralRules::Category;
    struct Case
    {
        const char16_t *language;
        qint64 n;
        C expected;
    };
    const Case cases[] = {
        {u"ar", 0, C::Zero},      {u"ar", 1, C::One},       {u"ar", 2, C::Two},         {u"ar", 3, C::Few},
        {u"ar", 10, C::Few},      {u"ar", 11, C::Many},     {u"ar", 99, C::Many},       {u"ar", 100, C::Other},
        {u"ar", 102, C::Other},   {u"ar", 103, C::Few},     {u"ar", 111, C::Many},      {u"ar", -2, C::Two},
        {u"fr", 0, C::One},       {u"fr", 1, C::One},       {u"fr", 2, C::Other},       {u"fr", 1000000, C::Many},
        {u"en", 0, C::Other},     {u"en", 1, C::One},       {u"en", 1000000, C::Other}, {u"de", 1, C::One},
        {u"de", 2, C::Other},     {u"es", 1, C::One},       {u"es", 2000000, C::Many},  {u"it", 1, C::One},
        {u"it", 1000000, C::Many}, {u"it", 7, C::Other},    {u"pt", 1, C::One},         {u"pt", 0, C::Other},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PluralRules::cardinal(c.language, c.n), c.expected)
            << QStringView(c.language).toString().toStdString() << ' ' << c.n;
    }
    // ...808 ends in 08: the absolute value is taken without overflow.
    EXPECT_EQ(PluralRules::cardinal(u"ar", std::numeric_limits<qint64>::min()), C::Few);
}

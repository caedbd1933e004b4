#include "l10n/plural_rules.h"

// The rules are CLDR's for integers (no visible fraction digits, no compact
// exponent), where the operands n and i are both the absolute value.
PluralRules::Category PluralRules::cardinal(QStringView language, qint64 n)
{
    const quint64 i = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const bool millions = i != 0 && i % 1000000 == 0;

    if (language == u"ar") {
        const quint64 mod100 = i % 100;
        if (i == 0)
            return Category::Zero;
        if (i == 1)
            return Category::One;
        if (i == 2)
            return Category::Two;
        if (mod100 >= 3 && mod100 <= 10)
            return Category::Few;
        if (mod100 >= 11)
            return Category::Many;
        return Category::Other;
    }
    if (language == u"fr") {
        if (i == 0 || i == 1)
            return Category::One;
        return millions ? Category::Many : Category::Other;
    }
    if (language == u"es" || language == u"it") {
        if (i == 1)
            return Category::One;
        return millions ? Category::Many : Category::Other;
    }
    return i == 1 ? Category::One : Category::Other;
}

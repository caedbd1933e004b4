#pragma once

#include <QStringView>

// CLDR cardinal plural categories of whole numbers in the interface's
// languages ("fr", "en", "ar", "de", "es", "it"). Any other language has only
// "other" apart from 1, which is "one".
class PluralRules
{
public:
    enum class Category { Zero, One, Two, Few, Many, Other };

    static Category cardinal(QStringView language, qint64 n);
};

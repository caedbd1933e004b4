#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// Locales as the interface compares them: only the language subtag counts,
// after a deprecated subtag is replaced by its preferred value ("iw" is "he").
// Locale names may separate their subtags with "_" or "-" ("fr_CA", "fr-CA").
class LocaleCode
{
public:
    // The canonical language code of a locale: "fr_CA" gives "fr", "iw" gives
    // "he". Any code that is not deprecated comes back unchanged.
    static QString canonicalLanguage(QStringView localeName);
    static QString canonicalLanguage(const QLocale &locale);

    // The locale's text form with its canonical language, subtags joined by
    // "_": "iw-IL" gives "he_IL".
    static QString canonicalName(QStringView localeName);
    static QString canonicalName(const QLocale &locale);
};

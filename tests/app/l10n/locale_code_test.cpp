#include "l10n/locale_code.h"

#include <gtest/gtest.h>

TEST(LocaleCode, ReplacesDeprecatedLanguageSubtags)
{
    struct Case
    {
        const char16_t *locale;
        const char16_t *language;
        const char16_t *name;
    };
    const Case cases[] = {
        {u"iw", u"he", u"he"},       {u"iw_IL", u"he", u"he_IL"}, {u"in-ID", u"id", u"id_ID"},
        {u"ji", u"yi", u"yi"},       {u"jw", u"jv", u"jv"},       {u"mo_MD", u"ro", u"ro_MD"},
        {u"aam", u"aas", u"aas"},    {u"tie", u"ras", u"ras"},    {u"fr_CA", u"fr", u"fr_CA"},
        {u"zh-Hans-CN", u"zh", u"zh_Hans_CN"}, {u"he", u"he", u"he"}, {u"xx", u"xx", u"xx"},
        {u"IW", u"IW", u"IW"},       {u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringView(c.locale).toString().toStdString());
        EXPECT_EQ(LocaleCode::canonicalLanguage(QStringView(c.locale)), QStringView(c.language));
        EXPECT_EQ(LocaleCode::canonicalName(QStringView(c.locale)), QStringView(c.name));
    }
    EXPECT_EQ(LocaleCode::canonicalLanguage(QLocale(QLocale::Arabic, QLocale::Morocco)), u"ar");
    EXPECT_EQ(LocaleCode::canonicalName(QLocale(QLocale::French, QLocale::Canada)), u"fr_CA");
}

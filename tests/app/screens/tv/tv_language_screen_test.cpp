/*
 * Checks the television language screen with a real LocaleProvider over a temporary preference
 * file. The state reads the current code from the provider and turns it into the row that takes
 * the focus; a choice goes through the provider, which stores it, and then asks the screen to
 * close.
 */
#include "screens/tv/tv_language_screen.h"

#include "core/preferences.h"
#include "frame/locale_provider.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class TvLanguageScreenTest : public ::testing::Test
{
protected:
    // Each test reads a file that does not exist yet, so no language is stored at the start.
    void SetUp() override { Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json"))); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TvLanguageScreenTest, SixLanguagesInOrderAndTheCurrentOneAsksForFocus)
{
    LocaleProvider locale;
    TvLanguageScreenState state;
    state.setLocaleProvider(&locale);

    QStringList codes, names;
    for (const QVariant &row : TvLanguageScreenState::languages()) {
        codes << row.toMap().value(QStringLiteral("code")).toString();
        names << row.toMap().value(QStringLiteral("name")).toString();
    }
    EXPECT_EQ(codes, (QStringList{"fr", "en", "ar", "de", "es", "it"}));
    EXPECT_EQ(names.at(2), QStringLiteral("العربية"));
    EXPECT_EQ(state.currentCode(), QStringLiteral("fr"));
    EXPECT_EQ(state.focusRow(), 0);

    test::await(locale.setLocale(QStringLiteral("es")));
    // "es" is the fifth code of the list, hence row 4.
    EXPECT_EQ(state.focusRow(), 4);

    // No holder: no current code, the first row asks.
    TvLanguageScreenState alone;
    EXPECT_EQ(alone.focusRow(), 0);
}

TEST_F(TvLanguageScreenTest, ChoiceStoresThenClosesAndTheCurrentOneOnlyCloses)
{
    LocaleProvider locale;
    TvLanguageScreenState state;
    state.setLocaleProvider(&locale);
    QSignalSpy closed(&state, &TvLanguageScreenState::closeRequested);
    QSignalSpy changed(&locale, &LocaleProvider::localeChanged);

    test::await(state._choose(QStringLiteral("de")));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(locale.code(), QStringLiteral("de"));
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("lang")), QStringLiteral("de"));

    // With the key removed, a second choice of "de" would show if it wrote anything: the key stays
    // absent, and only the close request is repeated.
    Preferences::instance().remove(QStringLiteral("lang"));
    test::await(state._choose(QStringLiteral("de")));
    EXPECT_EQ(closed.size(), 2);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("lang")));
}

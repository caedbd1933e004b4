/*
 * Loads the live section's state object with no provider client set up and checks what it can
 * still show. Without a cache _load() ends in an error text in the current language; with an
 * active account it serves that account's lists from disk.
 */
#include "screens/tv/tv_section_placeholder.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

#include "fresh_services.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QList<XtCategory> kCategories{{QStringLiteral("1"), QStringLiteral("Infos"), 0},
                                    {QStringLiteral("2"), QStringLiteral("Sport"), 0}};

class TvSectionPlaceholderTest : public ::testing::Test
{
protected:
    void SetUp() override { test::resetServices(m_dir.filePath(QStringLiteral("preferences.json"))); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TvSectionPlaceholderTest, WithoutAProviderClientTheLoadFailsWithItsMessage)
{
    TvSectionPlaceholderState state;
    state.setKind(TvSectionPlaceholderState::Kind::Live);
    test::await(state._load());
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.errorText(), QStringLiteral("Erreur : Aucun fournisseur configuré"));

    // In the reader's language.
    L10n::instance()->setCatalogue(lookupAppLocalizations(u"en"));
    // Made after the catalogue is switched, so its whole load runs in English.
    TvSectionPlaceholderState english;
    english.setKind(TvSectionPlaceholderState::Kind::Live);
    test::await(english._load());
    // The text checked next is still English after this reset, as it was put together during
    // _load().
    L10n::resetForTests();
    EXPECT_EQ(english.errorText(), QStringLiteral("Error : No provider set up"));
}

TEST_F(TvSectionPlaceholderTest, TheAccountsDiskCacheServesWithoutAClient)
{
    LiveChannel channel;
    channel.streamId = 5;
    channel.name = QStringLiteral("Info");
    channel.categoryId = QStringLiteral("1");
    // Categories and channels are stored apart, both under account 9. The full channel list goes
    // under kToutId.
    test::await(CatalogCache::ecrire(9, CatalogKind::liveCategories, kCategories, QString()));
    test::await(CatalogCache::ecrire(9, CatalogKind::liveChannels, QList<LiveChannel>{channel}, ContentProvider::kToutId));
    // Only the account is set, with no login, so the disk is the one source left.
    ContentProvider::instance()->setCompteActif(9);

    TvSectionPlaceholderState state;
    state.setKind(TvSectionPlaceholderState::Kind::Live);
    test::await(state._load());
    EXPECT_EQ(state.errorText(), QString());
    EXPECT_EQ(state.categoryCount(), 2);
    EXPECT_EQ(state.itemCount(), 1);
}

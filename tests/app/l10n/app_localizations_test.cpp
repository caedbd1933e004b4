#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include <functional>

namespace {

std::unique_ptr<AppLocalizations> catalogue(const QString &language)
{
    return lookupAppLocalizations(language);
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)\\}"));
    QStringList names;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        names.append(match.captured(1));
    names.removeDuplicates();
    names.sort();
    return names;
}

bool hasNonLatinDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && (c < u'0' || c > u'9'); });
}

const QString kUnsupportedPrefix = QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"");

} // namespace

TEST(AppLocalizationsCatalogue, EveryKeyAnswersInEveryLanguageWithTheFrenchPlaceholders)
{
    const QStringList keys = AppLocalizations::keys();
    ASSERT_EQ(keys.size(), 189);
    EXPECT_EQ(AppLocalizations::supportedLanguages(),
              QStringList({u"ar"_qs, u"de"_qs, u"en"_qs, u"es"_qs, u"fr"_qs, u"it"_qs}));

    int parameterised = 0;
    int plural = 0;
    for (const QString &key : keys) {
        if (!AppLocalizations::parameterNames(key).isEmpty())
            ++parameterised;
    }
    EXPECT_EQ(parameterised, 11);

    const auto fr = catalogue(u"fr"_qs);
    for (const QString &language : AppLocalizations::supportedLanguages()) {
        const auto texts = catalogue(language);
        ASSERT_EQ(texts->localeName(), language);
        for (const QString &key : keys) {
            SCOPED_TRACE((language + u' ' + key).toStdString());
            const QStringList forms = texts->forms(key);
            const QStringList reference = fr->forms(key);
            ASSERT_EQ(forms.size(), reference.size());
            if (language == u"fr" && forms.size() == 2)
                ++plural;
            for (qsizetype i = 0; i < forms.size(); ++i) {
                EXPECT_FALSE(forms[i].trimmed().isEmpty());
                EXPECT_EQ(placeholders(forms[i]), placeholders(reference[i]));
                // Ordinary spaces only, the straight apostrophe except in one
                // French text, digits 0-9 in every script.
                for (QChar space : {QChar(0x00A0), QChar(0x202F), QChar(0x2007), QChar(0x2009)})
                    EXPECT_FALSE(forms[i].contains(space));
                if (!(language == u"fr" && key == u"exitMessage")) {
                    EXPECT_FALSE(forms[i].contains(QChar(0x2019)));
                }
                EXPECT_FALSE(hasNonLatinDigit(forms[i]));
            }
            if (AppLocalizations::parameterNames(key).isEmpty()) {
                EXPECT_EQ(texts->message(key), forms.constFirst());
            }
        }
    }
    EXPECT_EQ(plural, 1);
    EXPECT_EQ(AppLocalizations::parameterNames(u"streamRetryAttempt"), QStringList({u"attempt"_qs, u"max"_qs}));
    EXPECT_FALSE(fr->hasMessage(u"noSuchKey"));
    EXPECT_TRUE(fr->message(u"noSuchKey").isEmpty());
}

// Spots where an encoding or escaping fault would show: typographic marks,
// quotes, arrows, emoji, line feeds.
TEST(AppLocalizationsCatalogue, FrenchAndEnglishTextsAreExact)
{
    using Accessor = const QString &(AppLocalizations::*)() const;
    struct Case
    {
        Accessor accessor;
        QString fr;
        QString en;
    };
    const Case cases[] = {
        {&AppLocalizations::exitMessage, u"Voulez-vous vraiment quitter l\u2019application ?"_qs,
         u"Do you really want to exit the app?"_qs},
        {&AppLocalizations::exitTitle, u"Quitter ZUVEX IPTV ?"_qs, u"Exit ZUVEX IPTV?"_qs},
        {&AppLocalizations::searchChannel, u"Rechercher une cha\u00eene..."_qs, u"Search a channel..."_qs},
        {&AppLocalizations::searchInCategory, u"Rechercher dans cette cat\u00e9gorie..."_qs,
         u"Search in this category..."_qs},
        {&AppLocalizations::loadingCatalog, u"Chargement du catalogue\u2026"_qs, u"Loading catalog\u2026"_qs},
        {&AppLocalizations::searchMovie, u"Rechercher par titre, acteur, actrice\u2026"_qs,
         u"Search by title, actor, actress\u2026"_qs},
        {&AppLocalizations::waitingForPairing, u"En attente de pairing\u2026"_qs, u"Waiting for pairing\u2026"_qs},
        {&AppLocalizations::m3uStaticUnsupported,
         u"Cette playlist M3U n'est pas compatible. ZUVEX a besoin d'un lien Xtream Codes, de la forme "
         u"get.php?username=\u2026&password=\u2026 Demandez-le \u00e0 votre fournisseur."_qs,
         u"This M3U playlist isn't supported. ZUVEX needs an Xtream Codes link, in the form "
         u"get.php?username=\u2026&password=\u2026 Ask your provider for it."_qs},
        {&AppLocalizations::hwDecodingOff, u"D\u00e9sactiv\u00e9 \u2014 \u00e0 essayer si l'image reste noire ou saccade"_qs,
         u"Off \u2014 try it if the picture stays black or stutters"_qs},
        {&AppLocalizations::tvHideCategoryConfirmBody,
         u"Cette cat\u00e9gorie n'appara\u00eetra plus dans la liste, mais reste accessible depuis "
         u"Param\u00e8tres \u2192 Cat\u00e9gories masqu\u00e9es."_qs,
         u"This category will no longer appear in the list, but remains accessible from Settings \u2192 Hidden "
         u"categories."_qs},
        {&AppLocalizations::developedWithPassion, u"D\u00e9velopp\u00e9 avec passion \U0001F1F2\U0001F1E6"_qs,
         u"Made with passion \U0001F1F2\U0001F1E6"_qs},
        {&AppLocalizations::sortZa, u"Z \u2192 A"_qs, u"Z \u2192 A"_qs},
        {&AppLocalizations::undo, u"Annuler"_qs, u"Undo"_qs},
        {&AppLocalizations::tvCancel, u"Annuler"_qs, u"Cancel"_qs},
        {&AppLocalizations::direct, u"Direct"_qs, u"Live"_qs},
        {&AppLocalizations::tvCardLiveSub, u"En direct"_qs, u"Live"_qs},
        {&AppLocalizations::tvCardLiveDesc, u"Toutes vos cha\u00eenes pr\u00e9f\u00e9r\u00e9es en un seul endroit"_qs,
         u"All your favourite channels in one place"_qs},
        {&AppLocalizations::tvDisconnectConfirmBody,
         u"Vous devrez scanner un nouveau code pour reconnecter cette TV."_qs,
         u"You'll need to scan a new code to reconnect this TV."_qs},
        {&AppLocalizations::shareAppMessage,
         u"\U0001F4FA ZUVEX IPTV\n\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\n"
         u"\U0001F3AC Lecteur IPTV moderne et \u00e9l\u00e9gant\n"
         u"\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\n\n"
         u"Bonjour, je te conseille l'application ZUVEX IPTV pour profiter de ton abonnement IPTV (Xtream Codes ou "
         u"M3U) sur tous tes \u00e9crans.\n\n"
         u"\u2728 Live TV avec EPG int\u00e9gr\u00e9\n\u2728 Films et S\u00e9ries en HD\n"
         u"\u2728 Favoris et recherche globale\n\u2728 Disponible en 6 langues (FR / EN / AR / DE / ES / IT)\n"
         u"\u2728 Compatible iOS, Android, Android TV, Fire TV et Samsung Smart TV\n\n"
         u"\U0001F4F2 T\u00e9l\u00e9charge ici :\nhttps://zuvex.tv/download"_qs,
         u"\U0001F4FA ZUVEX IPTV\n\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\n"
         u"\U0001F3AC Modern and elegant IPTV player\n"
         u"\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2501\n\n"
         u"Hi, I recommend the ZUVEX IPTV app so you can enjoy your IPTV subscription (Xtream Codes or M3U) on all "
         u"your screens.\n\n"
         u"\u2728 Live TV with built-in EPG\n\u2728 Movies and Series in HD\n\u2728 Favorites and global search\n"
         u"\u2728 Available in 6 languages (FR / EN / AR / DE / ES / IT)\n"
         u"\u2728 Works on iOS, Android, Android TV, Fire TV and Samsung Smart TV\n\n"
         u"\U0001F4F2 Download here:\nhttps://zuvex.tv/download"_qs},
    };
    const auto fr = catalogue(u"fr"_qs);
    const auto en = catalogue(u"en"_qs);
    for (const Case &c : cases) {
        EXPECT_EQ(((*fr).*c.accessor)(), c.fr);
        EXPECT_EQ(((*en).*c.accessor)(), c.en);
    }
    const QRegularExpression hint(QStringLiteral("^http://[a-z0-9.-]+:port$"));
    EXPECT_TRUE(hint.match(fr->serverUrlHint()).hasMatch()) << fr->serverUrlHint().toStdString();
    EXPECT_TRUE(hint.match(en->serverUrlHint()).hasMatch()) << en->serverUrlHint().toStdString();
    EXPECT_NE(fr->serverUrlHint(), en->serverUrlHint());
}

TEST(AppLocalizationsCatalogue, TextsSharedAcrossLanguagesAndKeys)
{
    const auto fr = catalogue(u"fr"_qs);
    const QStringList frShare = fr->shareAppMessage().split(u'\n');
    ASSERT_EQ(frShare.size(), 15);
    const QStringList backs = {u"\u0631\u062c\u0648\u0639"_qs, u"Zur\u00fcck"_qs, u"Atr\u00e1s"_qs, u"Indietro"_qs};
    const QStringList others = {u"ar"_qs, u"de"_qs, u"es"_qs, u"it"_qs};

    for (const QString &language : AppLocalizations::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const auto texts = catalogue(language);
        const std::pair<QString, QString> sameText[] = {
            {texts->movies(), texts->tvCardMoviesTitle()},     {texts->series(), texts->tvCardSeriesTitle()},
            {texts->searchSeries(), texts->searchMovie()},     {texts->tvAddToFavorites(), texts->addFavorite()},
            {texts->nextEpisodeCancel(), texts->tvCancel()},   {texts->tvCardLiveCta(), texts->tvCardLiveTitle()},
            {texts->aspect169(), u"16:9"_qs},                  {texts->aspect43(), u"4:3"_qs},
            {texts->xtreamLogin(), u"Xtream Codes"_qs},
        };
        for (const auto &[a, b] : sameText)
            EXPECT_EQ(a, b);
        EXPECT_TRUE(texts->developedWithPassion().endsWith(u" \U0001F1F2\U0001F1E6"));
        for (const QString &dots : {texts->searchChannel(), texts->searchInCategory()})
            EXPECT_TRUE(dots.endsWith(u"...")) << dots.toStdString();
        for (const QString &ellipsis : {texts->loadingCatalog(), texts->searchMovie(), texts->waitingForPairing()})
            EXPECT_TRUE(ellipsis.endsWith(u'\u2026')) << ellipsis.toStdString();
        if (others.contains(language)) {
            EXPECT_EQ(texts->back(), backs[others.indexOf(language)]);
        }

        // Same shape as the French share text: product line, rules, empty
        // lines, leading symbols and download address.
        const QStringList share = texts->shareAppMessage().split(u'\n');
        ASSERT_EQ(share.size(), 15);
        for (int line : {0, 1, 3, 4, 6, 12, 14})
            EXPECT_EQ(share[line], frShare[line]) << "line " << line + 1;
        for (int line : {2, 7, 8, 9, 10, 11, 13})
            EXPECT_EQ(share[line].left(2), frShare[line].left(2)) << "line " << line + 1;
        EXPECT_FALSE(share[5].isEmpty());
    }
}

TEST(AppLocalizationsCatalogue, ParameterisedMessages)
{
    using Build = std::function<QString(const AppLocalizations &)>;
    struct Case
    {
        QString language;
        Build build;
        QString expected;
    };
    const Case cases[] = {
        {u"fr"_qs, [](auto &t) { return t.nextEpisodeIn(10); }, u"\u00c9pisode suivant dans 10 s"_qs},
        {u"ar"_qs, [](auto &t) { return t.nextEpisodeIn(10); },
         u"\u0627\u0644\u062d\u0644\u0642\u0629 \u0627\u0644\u062a\u0627\u0644\u064a\u0629 \u062e\u0644\u0627\u0644 10 "
         u"\u062b"_qs},
        {u"fr"_qs, [](auto &t) { return t.streamRetryAttempt(2, 3); }, u"Tentative 2/3"_qs},
        {u"en"_qs, [](auto &t) { return t.streamRetryAttempt(2, 3); }, u"Attempt 2/3"_qs},
        {u"fr"_qs, [](auto &t) { return t.subscriptionDaysLeft(12); }, u"12 jours restants"_qs},
        {u"en"_qs, [](auto &t) { return t.subscriptionDaysLeft(12); }, u"12 days left"_qs},
        {u"it"_qs, [](auto &t) { return t.subscriptionDaysLeft(12); }, u"12 giorni rimanenti"_qs},
        {u"de"_qs, [](auto &t) { return t.subscriptionDaysLeft(12); }, u"Noch 12 Tage"_qs},
        {u"es"_qs, [](auto &t) { return t.subscriptionDaysLeft(12); }, u"Quedan 12 d\u00edas"_qs},
        {u"en"_qs, [](auto &t) { return t.subscriptionDaysLeft(1234567); }, u"1234567 days left"_qs},
        {u"en"_qs, [](auto &t) { return t.trackNumber(-3); }, u"Track -3"_qs},
        {u"fr"_qs, [](auto &t) { return t.categoryHidden(u"Sport"_qs); }, u"\u00ab Sport \u00bb masqu\u00e9e"_qs},
        {u"en"_qs, [](auto &t) { return t.categoryHidden(u"Sport"_qs); }, u"\"Sport\" hidden"_qs},
        // The argument goes in unchanged, even when it looks like a placeholder.
        {u"en"_qs, [](auto &t) { return t.categoryHidden(u"{name} \u0631\u064a\u0627\u0636\u0629"_qs); },
         u"\"{name} \u0631\u064a\u0627\u0636\u0629\" hidden"_qs},
        {u"fr"_qs, [](auto &t) { return t.pairingStep2(u"AB12CD"_qs); }, u"Saisissez le code : AB12CD"_qs},
        {u"fr"_qs, [](auto &t) { return t.resumeBody(u"1:02:03"_qs); },
         u"Vous vous \u00e9tiez arr\u00eat\u00e9 \u00e0 1:02:03."_qs},
        {u"en"_qs, [](auto &t) { return t.expiresIn(u"4:59"_qs); }, u"Expires in 4:59"_qs},
        {u"en"_qs, [](auto &t) { return t.subscriptionExpiringBody(5); },
         u"5 days left. Renew it to keep your access."_qs},
        {u"fr"_qs, [](auto &t) { return t.subscriptionExpiringBody(u"5"_qs); },
         u"Il reste 5 jours. Pensez \u00e0 le renouveler pour ne pas perdre l'acc\u00e8s."_qs},
        {u"en"_qs, [](auto &t) { return t.message(u"streamRetryAttempt", {2, 3}); }, u"Attempt 2/3"_qs},
        {u"fr"_qs, [](auto &t) { return t.message(u"categoryHidden", {u"Sport"_qs}); },
         u"\u00ab Sport \u00bb masqu\u00e9e"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.build(*catalogue(c.language)), c.expected) << c.language.toStdString();

    for (const QString &language : AppLocalizations::supportedLanguages()) {
        const QString body = catalogue(language)->updateAvailableBody(u"2.4.0"_qs);
        EXPECT_TRUE(body.contains(u"2.4.0")) << body.toStdString();
        EXPECT_FALSE(body.contains(u'{'));
    }
}

TEST(AppLocalizationsCatalogue, HiddenCategoriesCountFollowsThePluralRules)
{
    struct Case
    {
        QString language;
        int count;
        QString expected;
    };
    const QString arOne = u"\u0641\u0626\u0629 \u0648\u0627\u062d\u062f\u0629 \u0645\u062e\u0641\u064a\u0629"_qs;
    const QString arOther = u" \u0641\u0626\u0627\u062a \u0645\u062e\u0641\u064a\u0629"_qs;
    const Case cases[] = {
        {u"fr"_qs, 1, u"1 cat\u00e9gorie masqu\u00e9e"_qs},
        {u"fr"_qs, 0, u"1 cat\u00e9gorie masqu\u00e9e"_qs}, // French counts 0 as "one"
        {u"fr"_qs, 7, u"7 cat\u00e9gories masqu\u00e9es"_qs},
        {u"en"_qs, 1, u"1 hidden category"_qs},
        {u"en"_qs, 0, u"0 hidden categories"_qs},
        {u"en"_qs, 7, u"7 hidden categories"_qs},
        {u"ar"_qs, 1, arOne},
        {u"ar"_qs, 2, u"2"_qs + arOther}, // "two" has no form of its own
        {u"ar"_qs, 11, u"11"_qs + arOther},
        {u"de"_qs, 1, u"1 ausgeblendete Kategorie"_qs},
        {u"es"_qs, 1000000, u"1000000 categor\u00edas ocultas"_qs},
        {u"it"_qs, 1, u"1 categoria nascosta"_qs},
    };
    for (const Case &c : cases) {
        const auto texts = catalogue(c.language);
        EXPECT_EQ(texts->hiddenCategoriesCount(c.count), c.expected) << c.language.toStdString() << ' ' << c.count;
        EXPECT_EQ(texts->message(u"hiddenCategoriesCount", {c.count}), c.expected);
    }
    EXPECT_FALSE(std::any_of(arOne.begin(), arOne.end(), [](QChar c) { return c.isDigit(); }));
}

TEST(AppLocalizationsLookup, ServesALocaleByItsCanonicalLanguageOnly)
{
    struct Case
    {
        QString locale;
        QString served; // empty: not served
        QString text;   // the locale as the failure names it
    };
    const Case cases[] = {
        {u"fr_CA"_qs, u"fr"_qs, {}},
        {u"fr-CA"_qs, u"fr"_qs, {}},
        {u"ar_MA"_qs, u"ar"_qs, {}},
        {u"en_GB"_qs, u"en"_qs, {}},
        {u"de"_qs, u"de"_qs, {}},
        {u"es_419"_qs, u"es"_qs, {}},
        {u"it_CH"_qs, u"it"_qs, {}},
        {u"iw"_qs, {}, u"he"_qs},
        {u"iw-IL"_qs, {}, u"he_IL"_qs},
        {u"pt_BR"_qs, {}, u"pt_BR"_qs},
        {u"zh_Hans_CN"_qs, {}, u"zh_Hans_CN"_qs},
        {u"FR"_qs, {}, u"FR"_qs},
        {u""_qs, {}, u""_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.toStdString());
        EXPECT_EQ(AppLocalizations::delegate.isSupported(c.locale), !c.served.isEmpty());
        if (!c.served.isEmpty()) {
            EXPECT_EQ(lookupAppLocalizations(c.locale)->localeName(), c.served);
            continue;
        }
        try {
            lookupAppLocalizations(c.locale);
            ADD_FAILURE() << "served";
        } catch (const UnsupportedLocaleError &error) {
            EXPECT_TRUE(error.message().startsWith(kUnsupportedPrefix + c.text + u"\". "_qs))
                << error.message().toStdString();
        }
    }

    try {
        lookupAppLocalizations(u"iw");
        ADD_FAILURE() << "served";
    } catch (const UnsupportedLocaleError &error) {
        EXPECT_EQ(error.message(),
                  u"AppLocalizations.delegate failed to load unsupported locale \"he\". This is likely an issue with "
                  u"the message catalogue generator. Please report it with a reproducible sample and the generator "
                  u"configuration that was used."_qs);
    }

    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::French, QLocale::Canada))->localeName(), u"fr");
    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Arabic, QLocale::Morocco))->localeName(), u"ar");
    EXPECT_FALSE(AppLocalizations::delegate.isSupported(QLocale(QLocale::Hebrew)));
    EXPECT_FALSE(AppLocalizations::delegate.isSupported(QLocale(QLocale::Portuguese, QLocale::Brazil)));
    EXPECT_THROW(lookupAppLocalizations(QLocale(QLocale::Hebrew)), UnsupportedLocaleError);
}

TEST(AppLocalizationsLookup, DelegateLoadsAtOnceAndNeverReloads)
{
    auto loading = AppLocalizations::delegate.load(QLocale(QLocale::German, QLocale::Austria));
    EXPECT_TRUE(loading.isReady());
    EXPECT_EQ(test::await(std::move(loading))->localeName(), u"de");

    auto failing = AppLocalizations::delegate.load(u"iw"_qs);
    EXPECT_TRUE(failing.isReady());
    EXPECT_THROW(test::await(std::move(failing)), UnsupportedLocaleError);

    EXPECT_FALSE(AppLocalizations::delegate.shouldReload(AppLocalizationsDelegate()));
}

TEST(AppLocalizationsInForce, OfGivesTheInstalledCatalogue)
{
    L10n::resetForTests();
    ASSERT_NE(AppLocalizations::of(nullptr), nullptr);
    EXPECT_EQ(AppLocalizations::of(nullptr)->localeName(), u"fr");

    QSignalSpy changed(L10n::instance(), &L10n::catalogueChanged);
    std::shared_ptr<const AppLocalizations> arabic = lookupAppLocalizations(u"ar");
    L10n::instance()->setCatalogue(arabic);
    EXPECT_EQ(AppLocalizations::of(L10n::instance()), arabic);
    EXPECT_EQ(changed.count(), 1);

    // A new catalogue of the same language replaces the old one silently;
    // a missing one changes nothing.
    std::shared_ptr<const AppLocalizations> again = lookupAppLocalizations(u"ar_EG");
    L10n::instance()->setCatalogue(again);
    L10n::instance()->setCatalogue(nullptr);
    EXPECT_EQ(AppLocalizations::of(nullptr), again);
    EXPECT_EQ(changed.count(), 1);

    // Plain texts are constants: every catalogue of a language hands out the
    // same string object.
    EXPECT_EQ(&arabic->tvCancel(), &again->tvCancel());
    EXPECT_EQ(&arabic->tvCancel(), &arabic->tvCancel());

    L10n::resetForTests();
    EXPECT_EQ(changed.count(), 2);
}

#include "utils/search_utils.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <thread>

namespace {

struct Item
{
    QString name;
    QString cast;
};

QString nameOf(const Item &i)
{
    return i.name;
}

SharedList<Item> items(const QStringList &names)
{
    QList<Item> out;
    for (const QString &n : names)
        out.append({n, {}});
    return std::make_shared<const QList<Item>>(out);
}

QStringList names(const QList<Item> &list)
{
    QStringList out;
    for (const Item &i : list)
        out.append(i.name);
    return out;
}

QStringList names(const SharedList<Item> &list)
{
    return names(*list);
}

QStringList search(const QStringList &titles, const QString &query, qsizetype limit = 300)
{
    return names(rechercheClassee(items(titles), query, nameOf, limit));
}

} // namespace

TEST(SearchUtilsText, NormalizeFoldsCaseAccentsAndPunctuation)
{
    const std::pair<QString, QString> cases[] = {
        {"  Amélie (2001) [FR] ", "amelie 2001 fr"},
        {"Spider-Man", "spider man"},
        {"ÆON Flux", "aeon flux"},
        {"Straße der Œuvre Þór", "strasse der oeuvre thor"},
        {"L’Été «Noël» “x” ‘y’", "l ete noel x y"},
        {"a\u00A0\t\n b\u3000c", "a b c"},
        {"|FR| Canal+ #1 @home 50% a&b=c", "fr canal 1 home 50 a b c"},
        {"ΑΘΗΝΑ Москва القاهرة", "αθηνα москва القاهرة"},
        {"Ça ÇA İ", "ca ca i\u0307"},
        {"Film 🎬 ½", "film 🎬 ½"},
        {" - ", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(normalize(in), out) << in.toStdString();
}

TEST(SearchUtilsText, NormalizeLowerCasesEveryCodePointAsQtDoes)
{
    QString all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        all += QString::fromUcs4(&c, 1);
        all += u' ';
    }
    const QString mine = normalize(all);
    const QString reference = normalize(all.toLower());
    ASSERT_EQ(mine.size(), reference.size());
    for (qsizetype i = 0; i < mine.size(); ++i)
        ASSERT_EQ(mine[i], reference[i]) << "at " << i << ": " << QString(mine.mid(i - 4, 8)).toStdString();
}

TEST(SearchUtilsText, CleTitreDropsNoiseWordsAndYears)
{
    const std::pair<QString, QString> cases[] = {
        {"  Amélie (2001) [FR] ", "amelie"},
        {"The Batman 2022 MULTI 1080p x265 TrueFrench", "the batman"},
        {"1899 Film 2100", "1899 film 2100"},
        {"HD", ""},
        {"Le Dernier des Mohicans VOSTFR", "le dernier des mohicans"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(cleTitre(in), out) << in.toStdString();
}

TEST(SearchUtilsRanking, BatmanFallsIntoTheFiveRanks)
{
    const QStringList titles = {"Batman Begins", "The Batman",  "Batman",     "LEGO Batman: Le Film",
                                "Batmania",      "Superbatman", "Spider-Man", "Catwoman"};
    EXPECT_EQ(search(titles, "batman"),
              QStringList({"Batman", "Batman Begins", "Batmania", "The Batman", "LEGO Batman: Le Film", "Superbatman"}));
    // Typed without its space: only the compact rank finds it.
    EXPECT_EQ(search(titles, "spiderman"), QStringList({"Spider-Man"}));
    EXPECT_EQ(search(titles, "BÂTMAN   begins"), QStringList({"Batman Begins"}));
}

TEST(SearchUtilsRanking, QueryEdgeCases)
{
    // Two letters never reach the compact rank; three do.
    EXPECT_EQ(search({"Les Pirates"}, "sp"), QStringList());
    EXPECT_EQ(search({"Les Pirates"}, "spi"), QStringList({"Les Pirates"}));
    // Characters count, not the bytes of their encoding.
    EXPECT_EQ(search({"Клуб о коте"}, "ок"), QStringList());
    EXPECT_EQ(search({"Клуб о коте"}, "око"), QStringList({"Клуб о коте"}));
    EXPECT_EQ(search({"東 京"}, "東京"), QStringList());
    EXPECT_EQ(search({"東 京 タワー"}, "東京タ"), QStringList({"東 京 タワー"}));
    // Every typed word, noise included, must be in the title.
    EXPECT_EQ(search({"The Batman (2022)"}, "batman 2022 hd"), QStringList());
    EXPECT_EQ(search({"The Batman (2022)"}, "batman 2022"), QStringList({"The Batman (2022)"}));
    // A query of noise words only ranks against itself.
    EXPECT_EQ(search({"Film HD", "Autre", "HD"}, "hd"), QStringList({"Film HD", "HD"}));
    for (const QString &blank : {QString(), QString("   "), QString("(-)")})
        EXPECT_EQ(search({"Batman"}, blank), QStringList());
}

TEST(SearchUtilsRanking, LimitKeepsTheFirstMatchesOfTheBestRanks)
{
    QStringList titles;
    for (int i = 0; i < 1000; ++i)
        titles << QStringLiteral("Batman") << QStringLiteral("Batman %1").arg(i);
    const QStringList found = search(titles, "batman");
    ASSERT_EQ(found.size(), 300);
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](const QString &t) { return t == "Batman"; }));
    EXPECT_EQ(search(titles, "batman 99", 3), QStringList({"Batman 99", "Batman 990", "Batman 991"}));
    EXPECT_EQ(names(filterByName(items(titles), u"batman 1", nameOf)).size(), 271);
}

TEST(SearchUtilsRanking, BlankQueriesGiveTheListItselfOnlyWhereAsked)
{
    const auto list = items({"B", "A"});
    EXPECT_EQ(filterOrAll(list, u"  ", nameOf), list);
    EXPECT_EQ(names(filterOrAll(list, u"a", nameOf)), QStringList({"A"}));
    EXPECT_EQ(rechercheCatalogue(list, u"", nameOf, {}, {.toutSiVide = true}), list);
    EXPECT_TRUE(rechercheCatalogue(list, u"", nameOf)->isEmpty());
    const QList<Item> plain = *list;
    EXPECT_TRUE(filterOrAll(plain, u"", nameOf).isSharedWith(plain));
    EXPECT_EQ(names(rechercheClassee(plain, u"b", nameOf, 10)), QStringList({"B"}));
}

TEST(SearchUtilsIndex, IndexIsKeptPerListObjectAndDiesWithIt)
{
    int calls = 0;
    auto counted = [&calls](const Item &i) {
        ++calls;
        return i.name;
    };
    // Searches `list` and tells whether that read the names again.
    auto rebuilt = [&](const SharedList<Item> &list, const QString &query, QStringList expected) {
        const int before = calls;
        EXPECT_EQ(names(rechercheClassee(list, query, counted, 10)), expected);
        return calls > before;
    };
    auto growing = std::make_shared<QList<Item>>(QList<Item>{{"Batman", {}}, {"Robin", {}}});
    SharedList<Item> list = growing;
    const qsizetype before = search_detail::cachedEntries();

    EXPECT_TRUE(rebuilt(list, "bat", {"Batman"}));
    EXPECT_FALSE(rebuilt(list, "rob", {"Robin"}));
    // Keyed by the list alone: another name function reuses the index.
    EXPECT_EQ(names(rechercheClassee(list, u"rob", [](const Item &) { return QString("x"); }, 10)),
              QStringList({"Robin"}));

    growing->append(Item{"Batgirl", {}});
    EXPECT_TRUE(rebuilt(list, "bat", {"Batman", "Batgirl"}));
    EXPECT_FALSE(rebuilt(list, "girl", {"Batgirl"}));

    const auto twin = std::make_shared<const QList<Item>>(*list);
    EXPECT_TRUE(rebuilt(twin, "bat", {"Batman", "Batgirl"}));
    EXPECT_EQ(search_detail::cachedEntries(), before + 2);

    list.reset();
    growing.reset();
    EXPECT_EQ(search_detail::cachedEntries(), before + 1);
}

TEST(SearchUtilsIndex, APreparedIndexIsBuiltElsewhereAndServesTheFirstSearch)
{
    std::atomic<int> calls = 0;
    std::atomic<bool> elsewhere = true;
    const std::thread::id caller = std::this_thread::get_id();
    auto counted = [&](const Item &i) {
        ++calls;
        if (std::this_thread::get_id() == caller)
            elsewhere = false;
        return i.name;
    };
    auto list = std::make_shared<const QList<Item>>(QList<Item>{{"Batman", {}}, {"Robin", {}}});
    prepareNameIndex(SharedList<Item>(list), counted);
    QThreadPool::globalInstance()->waitForDone();
    const int built = calls;
    EXPECT_GT(built, 0);
    EXPECT_TRUE(elsewhere);

    // The search finds the index ready: it reads no name again.
    EXPECT_EQ(names(rechercheClassee(SharedList<Item>(list), u"rob", counted, 10)), QStringList({"Robin"}));
    EXPECT_EQ(calls, built);
    // No list, or an empty one: nothing to build.
    prepareNameIndex(SharedList<Item>(), counted);
    prepareNameIndex(SharedList<Item>(std::make_shared<const QList<Item>>()), counted);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(calls, built);
}

TEST(SearchUtilsCatalogue, CastAndActorTitlesFollowTheTitleMatches)
{
    const auto series = std::make_shared<const QList<Item>>(QList<Item>{
        {"Sherlock", "Benedict Cumberbatch, Martin Freeman"},
        {"Fargo", "Martin Freeman, Billy Bob Thornton"},
        {"Martin (1977)", ""},
        {"The Office UK", "Ricky Gervais, Martin Freeman"},
        {"FR| Le Hobbit (2012) HD", ""},
        {"Doctor Who", "David Tennant"},
    });
    CatalogueSearchOptions<Item> withCast{.castOf = [](const Item &i) { return i.cast; }};
    EXPECT_EQ(names(rechercheCatalogue(series, u"martin", nameOf, {}, withCast)),
              QStringList({"Martin (1977)", "Sherlock", "Fargo", "The Office UK"}));
    EXPECT_EQ(names(rechercheCatalogue(series, u"martin freeman", nameOf, {"le hobbit"}, withCast)),
              QStringList({"Sherlock", "Fargo", "The Office UK", "FR| Le Hobbit (2012) HD"}));
    // Without cast, the actor titles alone.
    EXPECT_EQ(names(rechercheCatalogue(series, u"freeman", nameOf, {"le hobbit", "sherlock"})),
              QStringList({"Sherlock", "FR| Le Hobbit (2012) HD"}));
    withCast.limit = 2;
    EXPECT_EQ(names(rechercheCatalogue(series, u"martin", nameOf, {}, withCast)),
              QStringList({"Martin (1977)", "Sherlock"}));

    EXPECT_EQ(oeuvresActeur(series, u"Martin Freeman", nameOf, {"le hobbit"}, withCast).size(), 4);
    EXPECT_EQ(names(oeuvresActeur(*series, u"david tennant", nameOf, {}, withCast)), QStringList({"Doctor Who"}));
    EXPECT_TRUE(oeuvresActeur(series, u" ", nameOf, {"sherlock"}, withCast).isEmpty());
}

TEST(SearchUtilsSuggestions, TitlesAreCleanedAndNeverRepeatTheQuery)
{
    const std::pair<QString, QString> display[] = {
        {"FR: Amélie (2001) HD", "Amélie"},
        {"|FR| Le Parrain [VOSTFR] 4K", "Le Parrain"},
        {"FR-EN: Dune -", "Dune"},
        {"UK - The Crown 2016", "The Crown"},
        {"Film ᶠᴴᴰ", "Film"},
        {"FR: (2001)", "FR: (2001)"},
        {"  Spaced   Out  ", "Spaced Out"},
    };
    for (const auto &[in, out] : display)
        EXPECT_EQ(titreSuggestion(in), out) << in.toStdString();

    const auto list = items({"Amélie", "FR: Amélie (2001) HD", "Amélie Poulain", "AMELIE POULAIN HD", "Amélie 2",
                             "Amélie 3", "Amélie 4", "Amélie 5", "Amélie 6", "Amélie 7", "Amélie 8", "Amélie 9"});
    EXPECT_EQ(suggestionsTitres(list, u"amelie", nameOf),
              QStringList({"Amélie Poulain", "Amélie 2", "Amélie 3", "Amélie 4", "Amélie 5", "Amélie 6", "Amélie 7",
                           "Amélie 8"}));
    EXPECT_TRUE(suggestionsTitres(list, u" ", nameOf).isEmpty());
}

namespace {

// Notes the thread it is destroyed on.
struct Traced
{
    std::shared_ptr<std::atomic<QThread *>> freedOn;
    ~Traced()
    {
        if (freedOn)
            freedOn->store(QThread::currentThread());
    }
};

} // namespace

TEST(SharedCatalogueList, ALongListLetGoOnTheInterfaceThreadIsFreedElsewhere)
{
    for (const auto &[size, elsewhere] : {std::pair{qsizetype(100), false}, std::pair{qsizetype(100000), true}}) {
        const auto freedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
        QList<Traced> list(size);
        list.last().freedOn = freedOn;
        SharedList<Traced> shared = shareList(std::move(list));
        EXPECT_EQ(shared->size(), size);
        EXPECT_EQ(freedOn->load(), nullptr);
        shared.reset();
        QThreadPool::globalInstance()->waitForDone();
        ASSERT_NE(freedOn->load(), nullptr) << size;
        EXPECT_EQ(freedOn->load() != QThread::currentThread(), elsewhere) << size;
    }

    // Let go on another thread: freed there, at once.
    const auto freedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    QList<Traced> list(100000);
    list.last().freedOn = freedOn;
    SharedList<Traced> shared = shareList(std::move(list));
    QThread *worker = nullptr;
    std::thread([&] {
        worker = QThread::currentThread();
        shared.reset();
        EXPECT_EQ(freedOn->load(), worker);
    }).join();
}

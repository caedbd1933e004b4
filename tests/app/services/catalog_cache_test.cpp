/*
 * Exercises the catalogue cache against a real SQLite file: lists go in through ecrire or as
 * hand-made rows, and come back through lire and age. Apart from the last test, each begins with
 * freshCache, which resets the process-wide services and empties their folder, because both keep
 * their state between tests. Calls are coroutines run to their end by test::await, while direct
 * SQL goes through onCacheConnection to share the cache's own connection. An absent list is
 * nullopt, which differs from a stored empty list, and captured log lines show which failures are
 * reported and how often.
 */
#include "core/sql_statement.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

const QString kAll = QStringLiteral("__tout__");

// freshCache deletes all that lies under this path, so the tests need an application data location
// that holds nothing worth keeping.
QString databasesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("databases");
}

// The services are reset before their files go and initialized after, so that no state from an
// earlier test meets the new folder.
void freshCache()
{
    AppDatabase::resetForTests();
    CatalogCache::resetForTests();
    QDir(databasesFolder()).removeRecursively();
    // removeRecursively does nothing to a plain file, and
    // UnwritableFolderDisablesTheCacheForTheRun puts one at this path. If that test stops early,
    // the file would block the tests after it.
    QFile::remove(databasesFolder());
    AppDatabase::ensureInitialized();
}

// The same arguments give equal lists, so tests compare what they read with a second call instead
// of keeping a copy. The seed shifts ids and names, nothing else: cachedFilms(3, 900) has ids 1900
// to 1902.
QList<Movie> cachedFilms(int count, int seed = 0)
{
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = 1000 + i + seed;
        m.name = QStringLiteral("Amélie %1 – القاهرة").arg(i + seed);
        // The optional fields are left out at different steps, so a list mixes full and sparse
        // records. Film 0 has no icon, extension, rating or year; film 1 has them all, with
        // category "1" and year 2001.
        if (i % 2)
            m.streamIcon = QStringLiteral("https://img.example/p%1.jpg").arg(i).toUtf8();
        m.containerExtension = i % 3 ? QStringLiteral("mkv") : QString();
        m.categoryId = QString::number(i % 7);
        if (i % 4)
            m.rating = 7.5;
        if (i % 5)
            m.year = 2000 + i;
        out.append(m);
    }
    return out;
}

// Runs SQL on the cache's own connection, on the worker.
void onCacheConnection(std::function<void(sqlite3 *)> job)
{
    const DatabaseHandle db = test::await(CatalogCache::_ouvrir());
    // A failed ASSERT leaves this helper but not the test that called it: the job is then skipped
    // and the caller goes on.
    ASSERT_TRUE(db.isValid());
    test::await(AppDatabase::run(db, std::move(job)));
}

// Plants a row without going through ecrire, so its payload can be something the cache would not
// write. bindPayload must fill parameter 4; the update time is 0. Storing again under the same key
// replaces the row.
void storeRaw(qint64 account, const QString &kind, const QString &category, const std::function<void(SqlStatement &)> &bindPayload)
{
    // Captures by copy, so the job owns its key and bindPayload while it runs on the worker.
    onCacheConnection([=](sqlite3 *c) {
        SqlStatement insert(c, "INSERT OR REPLACE INTO catalogue VALUES (?, ?, ?, ?, 0)");
        insert.bindAll(account, kind, category);
        bindPayload(insert);
        insert.run();
    });
}

qint64 rowCount()
{
    // Stays -1 if the connection could not be opened, which no test can mistake for an empty
    // table.
    qint64 n = -1;
    onCacheConnection([&n](sqlite3 *c) {
        SqlStatement q(c, "SELECT count(*) FROM catalogue");
        q.step();
        n = q.columnInt64(0);
    });
    return n;
}

} // namespace

// A list is identified by account, kind and category together; changing one of the three must
// reach another row.
TEST(CatalogCache, WritesReadsAndAgesOneListPerKey)
{
    freshCache();
    qint64 now = 1'700'000'000'000;
    // The clock reads the variable by reference, so moving it ages the entries without waiting.
    CatalogCache::setClockForTests([&now] { return now; });
    test::LogCapture log;

    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(7, CatalogKind::movies, kAll)), std::nullopt);
    EXPECT_EQ(test::await(CatalogCache::age(7, CatalogKind::movies, kAll)), std::nullopt);

    test::await(CatalogCache::ecrire(7, CatalogKind::movies, cachedFilms(50), kAll));
    now += 1500;
    test::await(CatalogCache::ecrire(7, CatalogKind::movies, cachedFilms(3, 900), kAll)); // replaces
    test::await(CatalogCache::ecrire(8, CatalogKind::movies, cachedFilms(2), kAll));      // another account
    test::await(CatalogCache::ecrire(7, CatalogKind::movies, cachedFilms(4), QStringLiteral("12")));
    const QList<XtCategory> categories{{QStringLiteral("12"), QStringLiteral("Films d'été"), 0},
                                       {QStringLiteral("13"), QString(), 4}};
    test::await(CatalogCache::ecrire(7, CatalogKind::movieCategories, categories, QString()));
    test::await(CatalogCache::ecrire(7, CatalogKind::seriesCategories, QList<XtCategory>{}, QString()));
    // Six writes leave five rows, because the second list for account 7, movies and kAll took the
    // place of the first.
    EXPECT_EQ(rowCount(), 5);

    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(7, CatalogKind::movies, kAll)), cachedFilms(3, 900));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(8, CatalogKind::movies, kAll)), cachedFilms(2));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(7, CatalogKind::movies, QStringLiteral("12"))), cachedFilms(4));
    EXPECT_EQ(test::await(CatalogCache::lire<XtCategory>(7, CatalogKind::movieCategories, QString())), categories);
    // An empty list that was stored comes back as a list, not as nullopt, so a caller can tell
    // "nothing there" from "never fetched".
    EXPECT_EQ(test::await(CatalogCache::lire<XtCategory>(7, CatalogKind::seriesCategories, QString())),
              QList<XtCategory>{});
    // The same category id under another kind is another list.
    EXPECT_EQ(test::await(CatalogCache::lire<LiveChannel>(7, CatalogKind::liveChannels, QStringLiteral("12"))),
              std::nullopt);

    now += 2500;
    // Counted from the replacing write, which came 1500 ms after the first: an age kept from the
    // first write would be 4000 ms.
    EXPECT_EQ(test::await(CatalogCache::age(7, CatalogKind::movies, kAll)), 2500ms);
    EXPECT_EQ(test::await(CatalogCache::age(7, CatalogKind::movies, QStringLiteral("12"))), 2500ms);
    now -= 60'000; // the clock set back
    // 2500 - 60000 = -57500: the age goes negative and is not clamped to zero, so callers must
    // expect that.
    EXPECT_EQ(test::await(CatalogCache::age(7, CatalogKind::movies, kAll)), -57'500ms);
    // Misses are normal and leave no trace in the log.
    EXPECT_TRUE(log.linesStartingWith("CatalogCache:").isEmpty());
}

TEST(CatalogCache, RatingsOfEveryMagnitudeComeBack)
{
    // From 1e17 to 1e21 the stored form is a long plain decimal
    // ("150000000000000000.0"), which the fast reader once read as 0.
    freshCache();
    QList<Movie> movies = cachedFilms(8);
    QList<Series> series;
    // One rating for each of the eight films above; the loop indexes this array by the film count,
    // so the two must stay the same length. 1e22, 7.5 and 1e-7 lie outside the range that needs
    // care.
    const double ratings[] = {1e17, 1.5e17, 1.2345678901234567e18, 9.87654321e20, 1e21, 1e22, 7.5, 1e-7};
    for (qsizetype i = 0; i < movies.size(); ++i) {
        movies[i].rating = ratings[i];
        series.append({i, QStringLiteral("S"), {}, QStringLiteral("1"), {}, {}, {}, {}, {}, ratings[i], {}});
    }
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, movies, kAll));
    test::await(CatalogCache::ecrire(1, CatalogKind::series, series, kAll));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), movies);
    EXPECT_EQ(test::await(CatalogCache::lire<Series>(1, CatalogKind::series, kAll)), series);
}

TEST(CatalogCache, PiecesAreCountedInCharacters)
{
    freshCache();
    // Two-byte and four-byte characters: a piece counted in bytes would end
    // too early.
    const auto listOfLength = [](qint64 characters) {
        // The first pass, with an empty name, measures the JSON around the name. One emoji and
        // characters - frame - 1 accented letters then fill it to the wanted length exactly: frame
        // + 1 + (characters - frame - 1).
        XtCategory c{QStringLiteral("1"), QString(), 0};
        // Counted in code points, as SQLite's length() counts text. QString::size() would count
        // the emoji as two.
        const qint64 frame = QString::fromUtf8(XtCategory::listToJson({c})).toUcs4().size();
        c.categoryName = QStringLiteral("😀") + QString(characters - frame - 1, QChar(u'é'));
        return QList<XtCategory>{c};
    };
    // The boundary from both sides: a text that just fills one piece, and one a single character
    // longer.
    for (const qint64 characters : {CatalogCache::kPieceChars, CatalogCache::kPieceChars + 1}) {
        const QList<XtCategory> list = listOfLength(characters);
        test::await(CatalogCache::ecrire(1, CatalogKind::liveCategories, list, QString()));
        qint64 length = 0;
        onCacheConnection([&length](sqlite3 *c) {
            // length() gives characters for text and bytes for a blob, hence the cast. No WHERE is
            // needed, as both rounds write the same key and the table holds one row.
            SqlStatement q(c, "SELECT length(payload), length(CAST(payload AS BLOB)) FROM catalogue");
            q.step();
            length = q.columnInt64(0);
            // Each accented letter takes two bytes in UTF-8, so a large gap proves that the
            // characters were stored as such and not as ASCII escapes.
            EXPECT_GT(q.columnInt64(1), length + 300000);
        });
        ASSERT_EQ(length, characters);

        // The counter runs on from read to read, so the difference is what counts. A text of
        // exactly kPieceChars must not cost a second, empty piece.
        const qint64 before = CatalogCache::piecesReadForTests();
        EXPECT_EQ(test::await(CatalogCache::lire<XtCategory>(1, CatalogKind::liveCategories, QString())), list);
        EXPECT_EQ(CatalogCache::piecesReadForTests() - before, characters == CatalogCache::kPieceChars ? 1 : 2);
    }
}

TEST(CatalogCache, UnusableStoredTextsReadAsAbsent)
{
    freshCache();
    storeRaw(1, "movies", "object", [](SqlStatement &s) { s.bind(4, "{\"stream_id\": 1}"); });
    storeRaw(1, "movies", "broken", [](SqlStatement &s) { s.bind(4, "[{\"stream_id\": 1"); });
    storeRaw(1, "movies", "empty", [](SqlStatement &s) { s.bind(4, ""); });
    storeRaw(1, "movies", "numbers", [](SqlStatement &s) { s.bind(4, "[1, 2]"); });
    // The bytes are a valid empty list, but stored as a blob where text is expected. SQLITE_STATIC
    // fits because a string literal outlives the statement.
    storeRaw(1, "movies", "blob", [](SqlStatement &s) {
        sqlite3_bind_blob(s.handle(), 4, "[]", 2, SQLITE_STATIC);
    });
    storeRaw(1, "movies", "text-time", [](SqlStatement &s) { s.bind(4, "[]"); });

    // An object instead of an array is taken as absent without a word; the other four log a line
    // each, even "numbers", which is valid JSON with the wrong elements.
    const struct
    {
        const char *category;
        bool logged;
    } cases[] = {{"object", false}, {"broken", true}, {"empty", true}, {"numbers", true}, {"blob", true}};
    for (const auto &c : cases) {
        // A new capture for each case, so that the line count below belongs to one read.
        test::LogCapture log;
        EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, c.category)), std::nullopt)
            << c.category;
        const QStringList lines = log.linesStartingWith("CatalogCache:");
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1) << c.category;
            EXPECT_TRUE(lines[0].startsWith("CatalogCache: lecture impossible (")) << lines[0].toStdString();
        } else {
            EXPECT_TRUE(lines.isEmpty()) << c.category;
        }
    }

    // An update time that is not an integer gives no age, silently.
    onCacheConnection([](sqlite3 *c) {
        // SQLite keeps the word as text, since it cannot be converted to a number.
        SqlStatement::exec(c, "UPDATE catalogue SET updated_at = 'hier' WHERE category_id = 'text-time'");
    });
    test::LogCapture log;
    EXPECT_EQ(test::await(CatalogCache::age(1, CatalogKind::movies, "text-time")), std::nullopt);
    // The bad time spoils the age alone; the list of the same row is still read.
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, "text-time")), QList<Movie>{});
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(CatalogCache, LongListsComeBackWholeWhereverTheirPiecesAreCut)
{
    freshCache();
    // Over a megabyte of text: read in pieces at once.
    QList<Movie> list = cachedFilms(12000);
    // Guards the test itself: if records became shorter, the text could drop below 1048576 bytes
    // and no longer be read in pieces.
    ASSERT_GT(Movie::listToJson(list).size(), 1 << 20);
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, list, kAll));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), list);

    // Every name ends with the bytes the pieces are cut at, so a cut lands
    // inside a text: read in one piece instead.
    for (Movie &m : list)
        m.name += QStringLiteral("},{");
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, list, kAll));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), list);

    // Stored by another hand: a piece with a member the records do not keep
    // (wherever it falls) reads as the tree reader reads it; a text cut short
    // is absent.
    test::LogCapture log;
    QByteArray text;
    // Places the extra member in a record about a third of the way in, past the middle, and in the
    // last record.
    for (const double at : {0.3, 0.6, 1.0}) {
        text = Movie::listToJson(cachedFilms(12000));
        // Searches backwards from that offset for the start of a record. Inserting one byte
        // further on, after the brace, gives {"num":1,"stream_id"..., which is still valid JSON.
        const qsizetype where = text.lastIndexOf("{\"stream_id\"", qsizetype(double(text.size() - 1) * at));
        text.insert(where + 1, "\"num\":1,");
        // The lambda shares ownership of the bytes, so the view it binds stays valid while the
        // statement runs.
        storeRaw(1, "movies", "foreign", [text](SqlStatement &s) {
            s.bind(4, std::string_view(text.constData(), size_t(text.size())));
        });
        EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, "foreign")), Movie::listFromJson(text))
            << at;
    }
    // Drops the closing bracket, leaving every record complete. A reader that checked records and
    // not the end of the array would accept this text.
    const QByteArray cutShort = text.left(text.size() - 1);
    storeRaw(1, "movies", "cut-short", [cutShort](SqlStatement &s) {
        s.bind(4, std::string_view(cutShort.constData(), size_t(cutShort.size())));
    });
    // Checked before the failing read, to show that the foreign texts above were read without
    // complaint. The same capture then has to hold one line.
    EXPECT_TRUE(log.linesStartingWith("CatalogCache:").isEmpty());
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, "cut-short")), std::nullopt);
    const QStringList lines = log.linesStartingWith("CatalogCache:");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("CatalogCache: lecture impossible (JSON invalide")) << lines[0].toStdString();
}

// A read takes several statements, and they must all see the list as it was at the first. SQLite
// lets another connection commit during an open read in WAL mode; with a rollback journal the
// update would be refused as busy.
TEST(CatalogCache, AWriteDuringAReadNeverTearsIt)
{
    freshCache();
    const QList<Movie> before = cachedFilms(3000);
    const QList<Movie> after = cachedFilms(10, 5000);
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, before, kAll));
    ASSERT_GT(before.size(), 0);

    // Once the reader has found the row, another connection replaces the
    // list and commits before the reader takes its pieces.
    struct Writer
    {
        QString path;
        QByteArray payload;
        bool done = false;
    };
    // Static, because SQLite takes a plain function pointer: the callback cannot capture, but it
    // can name a static variable.
    static Writer writer;
    writer.path = test::await(AppDatabase::chemin(QStringLiteral("zuvex_catalogue.db")));
    writer.payload = Movie::listToJson(after);
    // SQLite calls this on the reader's thread for each row, before the step that produced the row
    // returns. The write therefore falls between finding the row and reading its text, with no
    // timing involved.
    const auto onRow = [](unsigned, void *, void *statement, void *) -> int {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        // Fires once, and recognises the reader's first statement by its opening words. If that
        // query is reworded, this must follow, or the write never happens and the check of done
        // fails.
        if (writer.done || !QByteArray(sql).startsWith("SELECT rowid"))
            return 0;
        writer.done = true;
        sqlite3 *other = nullptr;
        // A separate connection is needed: a change made on the reader's own connection would be
        // visible to it at once, even within its read.
        sqlite3_open(writer.path.toUtf8().constData(), &other);
        SqlStatement update(other, "UPDATE catalogue SET payload = ?");
        update.bind(1, std::string_view(writer.payload.constData(), size_t(writer.payload.size())));
        update.run();
        sqlite3_close(other);
        return 0;
    };
    // The trace stays installed for the second read too, where done keeps it idle.
    onCacheConnection([onRow](sqlite3 *c) { sqlite3_trace_v2(c, SQLITE_TRACE_ROW, onRow, nullptr); });

    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), before);
    // Without this, a callback that never fired would let the check above pass for nothing.
    EXPECT_TRUE(writer.done);
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), after);
}

TEST(CatalogCache, ViderCompteDeletesOneAccountAndLogsTheCount)
{
    freshCache();
    test::await(CatalogCache::ecrire(3, CatalogKind::movies, cachedFilms(2), kAll));
    test::await(CatalogCache::ecrire(3, CatalogKind::liveCategories, QList<XtCategory>{}, QString()));
    test::await(CatalogCache::ecrire(4, CatalogKind::movies, cachedFilms(1), kAll));

    test::LogCapture log;
    // Both rows of account 3 go, whatever their kind, and account 4 keeps its own. An account
    // without rows is still logged, with a count of 0.
    test::await(CatalogCache::viderCompte(3));
    test::await(CatalogCache::viderCompte(99));
    EXPECT_EQ(log.linesStartingWith("CatalogCache:"),
              QStringList({"CatalogCache: 2 entrée(s) purgée(s) pour le compte 3",
                           "CatalogCache: 0 entrée(s) purgée(s) pour le compte 99"}));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(3, CatalogKind::movies, kAll)), std::nullopt);
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(4, CatalogKind::movies, kAll)), cachedFilms(1));
}

TEST(CatalogCache, UnwritableFolderDisablesTheCacheForTheRun)
{
    freshCache();
    // The parent may not exist yet, and the blocking file could not be created without it.
    QDir().mkpath(QFileInfo(databasesFolder()).absolutePath());
    QFile blocker(databasesFolder()); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    test::LogCapture log;
    // Two first callers at once share one failed opening.
    auto first = CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll);
    // Started before the first call is awaited, so that both are waiting on the same opening. One
    // log line for the two shows that it was shared.
    auto second = CatalogCache::age(1, CatalogKind::movies, kAll);
    EXPECT_EQ(test::await(std::move(first)), std::nullopt);
    EXPECT_EQ(test::await(std::move(second)), std::nullopt);
    const QStringList lines = log.linesStartingWith("CatalogCache:");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("CatalogCache: base indisponible, cache désactivé (")) << lines[0].toStdString();

    // Even once the folder could be made, nothing is tried again.
    ASSERT_TRUE(QFile::remove(databasesFolder()));
    // Starts the count afresh, so that the silence checked below covers just the calls made after
    // the failure.
    log.clear();
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, cachedFilms(1), kAll));
    test::await(CatalogCache::viderCompte(1));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), std::nullopt);
    EXPECT_EQ(test::await(CatalogCache::age(1, CatalogKind::movies, kAll)), std::nullopt);
    EXPECT_FALSE(test::await(CatalogCache::_ouvrir()).isValid());
    EXPECT_TRUE(log.lines().isEmpty());
    // No call tried to create the folder again, even though it now could.
    EXPECT_FALSE(QFileInfo::exists(databasesFolder()));
}

TEST(CatalogCache, WithoutTheEngineTheCacheDisablesItself)
{
    // The function passed in takes the place of loading the SQLite library. freshCache is not used
    // here, as its own reset would drop this replacement.
    AppDatabase::resetForTests([] { throw StorageException(QStringLiteral("no library")); });
    CatalogCache::resetForTests();
    // The failure must not escape from here; it shows when the cache first needs its database.
    AppDatabase::ensureInitialized();
    test::LogCapture log;
    test::await(CatalogCache::ecrire(1, CatalogKind::movies, cachedFilms(1), kAll));
    EXPECT_EQ(test::await(CatalogCache::lire<Movie>(1, CatalogKind::movies, kAll)), std::nullopt);
    // The write reports the failure and the read after it stays silent. The text is the one for a
    // missing engine, not the "no library" thrown above.
    EXPECT_EQ(log.linesStartingWith("CatalogCache:"),
              QStringList{"CatalogCache: base indisponible, cache désactivé (SQLite engine not available)"});
}

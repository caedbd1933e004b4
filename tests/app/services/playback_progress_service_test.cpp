/*
 * Runs the playback progress service against a real SQLite file and a local HTTP server, and
 * checks what it stores, sends and takes back. A synchronisation pushes the rows not yet sent,
 * marks them through their envoye flag, then pulls the service's positions and writes the newer
 * ones. Before each test the fixture resets the shared state, removes the database file and routes
 * both addresses to a plain success, which a test may replace. The row and insert helpers use SQL
 * directly, so a test can set up or inspect states that the service's own calls would change. The
 * last tests start from a file with the older table and check its upgrade.
 */
#include "services/playback_progress_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "core/sql_statement.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/sync_identity.h"
#include "utils/device_type.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Has to be the file the service opens; otherwise the fixture would remove, and the upgrade tests
// would prepare, a file that nobody reads.
const QString kFile = QStringLiteral("zuvex_progression.db");

// The columns of a progression row after its key of account, type and stream id. Tests fill it by
// position, so the order of the fields matters. A default Row also stands for "nothing stored" in
// the pull test.
struct Row
{
    qint64 parentId = 0;
    qint64 positionSec = 0;
    qint64 durationSec = 0;
    QString title;
    QString icon;
    qint64 updatedAt = 0;
    // True when the row needs no further push. That includes rows the service cannot take, which
    // are marked without having been sent.
    bool envoye = false;
};

// Opens through the service's own function, so that the table exists before a helper queries it. A
// database that cannot be opened becomes an exception, which a test cannot mistake for a missing
// row.
DatabaseHandle database()
{
    const std::optional<DatabaseHandle> db = test::await(PlaybackProgressService::_ouvrir());
    if (!db)
        throw StorageException(QStringLiteral("no database"));
    return *db;
}

std::optional<Row> row(qint64 account, const QString &type, qint64 streamId)
{
    return test::await(AppDatabase::run(database(), [=](sqlite3 *c) -> std::optional<Row> {
        // The columns are selected in the order of Row's fields, so index 0 to 6 fills them from
        // parentId to envoye.
        SqlStatement q(c, "SELECT parent_id, position_sec, duration_sec, title, icon, updated_at, envoye "
                          "FROM progression WHERE account_id = ? AND type = ? AND stream_id = ?");
        q.bindAll(account, type, streamId);
        if (!q.step())
            return std::nullopt;
        return Row{q.columnInt64(0), q.columnInt64(1), q.columnInt64(2), q.columnText(3),
                   q.columnText(4),  q.columnInt64(5), q.columnInt64(6) != 0};
    }));
}

void insert(qint64 account, const QString &type, qint64 streamId, const Row &r)
{
    test::await(AppDatabase::run(database(), [=](sqlite3 *c) {
        // No column names are given, so the ten values must follow the table's own order: the
        // three key columns, then the fields of Row. An existing row with the same key is
        // replaced, including its time and sent flag, with none of the merging that a save through
        // the service does.
        SqlStatement q(c, "INSERT OR REPLACE INTO progression VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.bindAll(account, type, streamId, r.parentId, r.positionSec, r.durationSec, r.title, r.icon, r.updatedAt,
                  qint64(r.envoye));
        q.run();
    }));
}

// The text needs its Z or an offset; without one it would be read as local time, and the value
// would change with the machine's time zone.
qint64 ms(const char *isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

class PlaybackProgressServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath("preferences.json"));
        AccountsService::resetForTests();
        SyncIdentity::resetForTests();
        PlaybackProgressService::resetForTests();
        // Must come before the files are removed, because it closes the connection;
        // ensureInitialized comes after, so that the next opening creates a new file.
        AppDatabase::resetForTests();
        const QString path = test::await(AppDatabase::chemin(kFile));
        // SQLite finds the write-ahead log and its shared memory file by name, so leftovers of an
        // earlier test could be taken for part of the new database.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        AppDatabase::ensureInitialized();
        // GoogleTest builds a new fixture for each test, and the server with it, so the address
        // has to be set again every time.
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        // With these two answers a synchronisation runs to its end: the push is accepted and the
        // pull brings nothing.
        m_server.route("/api/progress-set.php", test::HttpResponse::json(R"({"success":true})"));
        m_server.route("/api/progress-get.php", test::HttpResponse::json(R"({"success":true,"progress":[]})"));
    }

    // Looks at the last push only. The array is empty when nothing was pushed, but also when the
    // body has no readable items.
    QJsonArray pushedItems() const
    {
        const auto sets = m_server.requestsTo("/api/progress-set.php");
        return sets.isEmpty() ? QJsonArray() : QJsonDocument::fromJson(sets.last().body).object().value("items").toArray();
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
};

} // namespace

// A position is worth resuming from 30 seconds on, and below 95% when the duration is known: 949
// of 1000 passes, 95 of 100 does not. A duration of zero or less is unknown, so only the 30
// seconds count and the fraction is 0. The fraction stays between 0 and 1: 150 of 100 gives 1, and
// -3 gives 0.
TEST(PlaybackProgressRule, WorthResumingFromThirtySecondsAndBelowNinetyFivePercent)
{
    const struct
    {
        qint64 position, duration;
        bool worthResuming;
        double fraction;
    } cases[] = {
        {30, 0, true, 0.0},      {29, 0, false, 0.0},     {30, -5, true, 0.0},   {95, 100, false, 0.95},
        {949, 1000, true, 0.949}, {29, 1000, false, 0.029}, {150, 100, false, 1.0}, {-3, 100, false, 0.0},
    };
    for (const auto &c : cases) {
        const PlaybackProgress p("movie", 1, 0, c.position, c.duration, {}, {}, QDateTime::currentDateTime());
        EXPECT_EQ(p.reprisePertinente(), c.worthResuming) << c.position << "/" << c.duration;
        EXPECT_DOUBLE_EQ(p.fraction(), c.fraction) << c.position << "/" << c.duration;
    }
}

TEST_F(PlaybackProgressServiceTest, SaveKeepsStoredTitleIconAndParent)
{
    test::await(PlaybackProgressService::enregistrer(1, "episode", 500, 77, 100, 1000, "Ep 1", "e.png"));
    // A parent of 0 and empty texts mean "not known" and leave 77, "Ep 1" and "e.png" in place,
    // while position and duration are replaced.
    test::await(PlaybackProgressService::enregistrer(1, "episode", 500, 0, 200, 1200, "", ""));

    // This call takes the stream id before the type, the reverse of the row helper and of
    // enregistrer.
    const std::optional<PlaybackProgress> p = test::await(PlaybackProgressService::lire(1, 500, "episode"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->parentId(), 77);
    EXPECT_EQ(p->positionSec(), 200);
    EXPECT_EQ(p->durationSec(), 1200);
    EXPECT_EQ(p->title(), "Ep 1");
    EXPECT_EQ(p->icon(), "e.png");
    EXPECT_EQ(p->position(), std::chrono::seconds(200));
    EXPECT_FALSE(row(1, "episode", 500)->envoye);
    // Account and type belong to the key, so the same stream id under another account or type
    // finds nothing.
    EXPECT_FALSE(test::await(PlaybackProgressService::lire(2, 500, "episode")).has_value());
    EXPECT_FALSE(test::await(PlaybackProgressService::lire(1, 500, "movie")).has_value());
}

TEST_F(PlaybackProgressServiceTest, ResumeListAndWatchedFractions)
{
    // The offsets added to t set how recent each row is, and they do not follow the order of
    // insertion: episode 21 is newer than episode 22.
    const qint64 t = ms("2024-05-01T10:00:00Z");
    insert(1, "movie", 10, {0, 600, 1000, "Old film", "", t, true});
    insert(1, "movie", 11, {0, 990, 1000, "Finished", "", t + 1, true});
    insert(1, "movie", 12, {0, 40, 0, "No duration", "", t + 2, true});
    insert(1, "episode", 20, {7, 300, 600, "S1E1", "", t + 3, true});
    insert(1, "episode", 21, {7, 100, 0, "S1E2 no duration", "", t + 5, true});
    insert(1, "episode", 22, {7, 50, 1000, "S1E3", "", t + 4, true});
    insert(1, "episode", 23, {0, 50, 1000, "No series", "", t + 6, true});
    insert(2, "movie", 10, {0, 500, 1000, "Other account", "", t + 7, true});

    QStringList titles;
    for (const PlaybackProgress &p : test::await(PlaybackProgressService::reprises(1)))
        titles << p.title();
    // Newest first, from t + 6 down to t. The film at 99% and the other account's row are left
    // out, while the three episodes of series 7 each keep their own place.
    EXPECT_EQ(titles, (QStringList{"No series", "S1E2 no duration", "S1E3", "S1E1", "No duration", "Old film"}));

    const QHash<qint64, double> films = test::await(PlaybackProgressService::fractionsFilms(1));
    // Films keep their bar once finished (990 of 1000 gives 0.99), but film 12 has no duration and
    // so no fraction. For series 7 the newest episode, 21, has no duration either, so episode 22
    // decides with 50 of 1000. Episode 23 has no parent and adds no series.
    EXPECT_EQ(films, (QHash<qint64, double>{{10, 0.6}, {11, 0.99}}));
    // The most recent episode of the series that has a duration.
    EXPECT_EQ(test::await(PlaybackProgressService::fractionsSeries(1)), (QHash<qint64, double>{{7, 0.05}}));

    // Only the twelve most recent rows are looked at.
    for (int i = 0; i < 12; ++i)
        insert(1, "movie", 100 + i, {0, 5, 1000, "Barely started", "", t + 100 + i, true});
    // The twelve new rows stand at 5 seconds and fail the 30 second rule, yet they use up all the
    // places. The limit applies before the filter, so the older rows worth resuming are not
    // reached.
    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(1)).isEmpty());
}

TEST_F(PlaybackProgressServiceTest, PushMarksRowsSentOnlyForStatus200Or400)
{
    // synchroniserMaintenant takes no arguments, so the account and the uid must be in place
    // beforehand. Both appear again in the request bodies checked below.
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    // A 400 settles the matter: its rows are marked and not offered again. A 500 leaves them for a
    // later run. Both refusals are logged.
    const struct
    {
        int status;
        bool marked;
        QStringList log;
    } cases[] = {
        {200, true, {}},
        {400, true, {"Progression: envoi refusé (HTTP 400)"}},
        {500, false, {"Progression: envoi refusé (HTTP 500)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        // Rows and requests of the previous case must go, because the checks below expect exactly
        // one item and read the first request.
        test::await(PlaybackProgressService::toutOublier());
        m_server.clearRequests();
        m_server.route("/api/progress-set.php", test::HttpResponse::json(R"({"success":true})", c.status));
        // The parent of 0 goes out as null and the duration of 100000 seconds as 0, while the
        // position of 60 is sent unchanged. An implausible duration does not hold the row back,
        // unlike a position that is too large.
        test::await(PlaybackProgressService::enregistrer(7, "episode", 501, 0, 60, 100000, "Ep", "e.png"));
        // Never sent: another kind, a position past one day.
        test::await(PlaybackProgressService::enregistrer(7, "live", 9, 0, 60, 0, "Live", ""));
        test::await(PlaybackProgressService::enregistrer(7, "movie", 10, 0, 90000, 0, "Long", ""));
        test::LogCapture log;

        test::await(PlaybackProgressService::synchroniserMaintenant());

        EXPECT_EQ(log.linesStartingWith("Progression:"), c.log);
        const QJsonArray expected{QJsonObject{{"type", "episode"},
                                              {"stream_id", 501},
                                              {"parent_id", QJsonValue::Null},
                                              {"position_sec", 60},
                                              {"duration_sec", 0},
                                              {"title", "Ep"},
                                              {"icon", "e.png"}}};
        EXPECT_EQ(pushedItems(), expected);
        const QJsonObject body = QJsonDocument::fromJson(m_server.requestsTo("/api/progress-set.php")[0].body).object();
        EXPECT_EQ(body.value("firebase_uid"), "uid-1");
        EXPECT_EQ(body.value("account_id"), 7);
        EXPECT_EQ(body.value("action"), "set");
        EXPECT_EQ(row(7, "episode", 501)->envoye, c.marked);
        // The two rows left out of the request share the outcome of the push: they are marked with
        // a 200 or a 400 and stay unsent with a 500.
        EXPECT_EQ(row(7, "live", 9)->envoye, c.marked);
        EXPECT_EQ(row(7, "movie", 10)->envoye, c.marked);
        // The pull follows even a refused push. Only an exception, as in the tests further down,
        // ends the run before it.
        ASSERT_EQ(m_server.requestCount("/api/progress-get.php"), 1);
        // The members go out in the service's order, not sorted by name.
        EXPECT_EQ(m_server.requestsTo("/api/progress-set.php")[0].body,
                  R"({"firebase_uid":"uid-1","account_id":7,"action":"set","items":[{"type":"episode",)"
                  R"("stream_id":501,"parent_id":null,"position_sec":60,"duration_sec":0,"title":"Ep","icon":"e.png"}]})");
        EXPECT_EQ(m_server.requestsTo("/api/progress-get.php")[0].body,
                  R"({"firebase_uid":"uid-1","account_id":7,"limit":200})");
    }
}

// HTTP 200 alone does not say the service took the positions: a proxy's
// page, an empty or cut body or a bare null are not its answer.
TEST_F(PlaybackProgressServiceTest, PushAnsweredByAnythingButTheServiceStaysUnsent)
{
    const struct
    {
        const char *name;
        test::HttpResponse answer;
        // Bodies that do not parse are reported as FormatException. A bare null is valid JSON but
        // not an object, hence the other name.
        QString error;
    } cases[] = {
        {"proxy page", test::HttpResponse::text("<html><body>Gateway</body></html>"), "FormatException"},
        {"empty", test::HttpResponse::json(""), "FormatException"},
        {"cut", test::HttpResponse::json(R"({"success":tr)"), "FormatException"},
        {"null", test::HttpResponse::json("null"), "TypeException"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::await(PlaybackProgressService::toutOublier());
        m_server.clearRequests();
        m_server.route("/api/progress-set.php", c.answer);
        test::await(PlaybackProgressService::enregistrer(3, "movie", 1, 0, 60, 100, "", ""));
        test::LogCapture log;

        test::await(PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch()));

        EXPECT_EQ(log.linesStartingWith("Progression:"),
                  QStringList{"Progression: synchronisation ignorée (" + c.error + ")"});
        // The row stays unsent and the run ends before the pull, although the status was 200 in
        // every case.
        EXPECT_FALSE(row(3, "movie", 1)->envoye);
        EXPECT_EQ(m_server.requestCount("/api/progress-get.php"), 0);
    }
    // The service's own answer marks them.
    m_server.route("/api/progress-set.php", test::HttpResponse::json(R"({"success":true})"));
    // The row of the last case is still there and is pushed without a new save, which shows that a
    // failed run loses nothing.
    test::await(PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch()));
    EXPECT_TRUE(row(3, "movie", 1)->envoye);
}

// Positions of the service that arrive after every position was forgotten
// (sign-out, another playlist) belong to the previous owner.
TEST_F(PlaybackProgressServiceTest, PullArrivingAfterEverythingIsForgottenWritesNothing)
{
    test::HttpResponse slow = test::HttpResponse::json(
        R"({"success":true,"progress":[{"type":"movie","stream_id":8,"position_sec":600,"duration_sec":5400,)"
        R"("updated_at":"2024-05-01T10:00:00Z"}]})");
    // The delay keeps the reply back long enough for the positions to be forgotten while the
    // request is open.
    slow.delayMs = 400;
    m_server.route("/api/progress-get.php", slow);

    QCoro::Task<> run = PlaybackProgressService::synchroniser(4, "uid", SyncIdentity::signOutEpoch());
    // Waiting until the server has the request puts the forgetting between request and reply. Any
    // earlier, the run might not have begun its pull, and the test would prove nothing about a
    // late answer.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server.requestCount("/api/progress-get.php") == 1; }));
    test::await(PlaybackProgressService::toutOublier());
    test::await(std::move(run));

    EXPECT_FALSE(row(4, "movie", 8).has_value());
    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(4)).isEmpty());
}

TEST_F(PlaybackProgressServiceTest, RowsTheServiceCannotTakeAreMarkedWithoutARequest)
{
    test::await(PlaybackProgressService::enregistrer(3, "live", 9, 0, 60, 0, "Live", ""));

    test::await(PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch()));

    // The only unsent row is of a kind the service does not take, so there is nothing to push. It
    // is marked all the same, or every later run would pick it up again, and the pull still takes
    // place.
    EXPECT_EQ(m_server.requestCount("/api/progress-set.php"), 0);
    EXPECT_TRUE(row(3, "live", 9)->envoye);
    EXPECT_EQ(m_server.requestCount("/api/progress-get.php"), 1);
}

TEST_F(PlaybackProgressServiceTest, PushThatCannotConnectEndsTheRunWithoutPull)
{
    test::HttpResponse drop;
    // The server closes the connection without an answer, so the push fails with an exception and
    // not with a status.
    drop.closeAbruptly = true;
    m_server.route("/api/progress-set.php", drop);
    test::await(PlaybackProgressService::enregistrer(3, "movie", 1, 0, 60, 100, "", ""));
    test::LogCapture log;

    // The failure does not reach the caller: the run logs it and ends. The row keeps its unsent
    // flag for the next run.
    test::await(PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch()));

    EXPECT_EQ(log.linesStartingWith("Progression:"),
              QStringList{"Progression: synchronisation ignorée (NetworkException)"});
    EXPECT_EQ(m_server.requestCount("/api/progress-get.php"), 0);
    EXPECT_FALSE(row(3, "movie", 1)->envoye);
}

TEST_F(PlaybackProgressServiceTest, PullWritesNewerPositionsOfTheService)
{
    // The first case below gives 12:00:00.250 at +02:00, the same instant as t. Offsets must be
    // applied before comparing, and an equal time is not a newer one.
    const qint64 t = ms("2024-05-01T10:00:00.250Z");
    // Unsent rows stay unsent: the push is refused.
    m_server.route("/api/progress-set.php", test::HttpResponse::json("{}", 500));
    const struct
    {
        const char *name;
        Row local;
        bool hasLocal;
        QByteArray updatedAt; // JSON value, or empty for none
        bool overwritten;
    } cases[] = {
        {"same time: the local position wins", {5, 100, 1000, "Local", "l.png", t, true}, true, R"("2024-05-01T12:00:00.250+02:00")", false},
        {"older on the service", {5, 100, 1000, "Local", "l.png", t, true}, true, R"("2024-05-01T09:59:59Z")", false},
        {"newer on the service", {5, 100, 1000, "Local", "l.png", t, true}, true, R"("2024-05-01 10:00:01Z")", true},
        {"no time over a sent row", {5, 100, 1000, "Local", "l.png", t, true}, true, "", true},
        {"unreadable time over a sent row", {5, 100, 1000, "Local", "l.png", t, true}, true, R"("yesterday")", true},
        // A position saved here and not sent yet cannot be said to be older.
        {"no time over an unsent row", {5, 100, 1000, "Local", "l.png", t, false}, true, "", false},
        {"unreadable time over an unsent row", {5, 100, 1000, "Local", "l.png", t, false}, true, "17", false},
        {"no local row", {}, false, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::await(PlaybackProgressService::toutOublier());
        if (c.hasLocal)
            insert(4, "episode", 501, c.local);
        // Numbers sent as text are accepted, so "501" and "700" are read as 501 and 700. The empty
        // title, the null icon and the parent "x" count as missing.
        QByteArray element = R"({"type":"episode","stream_id":"501","position_sec":"700","duration_sec":1000,"title":"",)"
                             R"("icon":null,"parent_id":"x")";
        if (!c.updatedAt.isEmpty())
            element += R"(,"updated_at":)" + c.updatedAt;
        element += "}";
        // The number 42 and the film with stream id 0 come first, so that skipping an unusable
        // element is shown not to stop the reading of those after it.
        m_server.route("/api/progress-get.php",
                       test::HttpResponse::json(R"({"success":true,"progress":[42,{"type":"movie","stream_id":0},)"
                                                + element + "]}"));
        // A lower bound for the time given to a row when the service sends no readable date: such
        // a row is stamped with the present.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // Created after the old rows were forgotten and the local one inserted, so that only
        // signals of the run itself are counted.
        QSignalSpy heard(PlaybackProgressNotifier::instance(), &PlaybackProgressNotifier::changed);

        test::await(PlaybackProgressService::synchroniser(4, "uid", SyncIdentity::signOutEpoch()));
        // The views re-read their bars only when a position was written.
        EXPECT_EQ(heard.count(), c.overwritten ? 1 : 0);

        const std::optional<Row> stored = row(4, "episode", 501);
        ASSERT_TRUE(stored.has_value());
        EXPECT_FALSE(row(4, "movie", 0).has_value());
        if (!c.overwritten) {
            EXPECT_EQ(stored->positionSec, 100);
            // A local row that was unsent is still unsent, since the push was refused and the pull
            // did not touch it.
            EXPECT_EQ(stored->envoye, c.local.envoye);
            continue;
        }
        EXPECT_EQ(stored->positionSec, 700);
        EXPECT_EQ(stored->durationSec, 1000);
        // A position that comes from the service is stored as sent; otherwise the next run would
        // push it straight back.
        EXPECT_TRUE(stored->envoye);
        // Empty or missing values of the service keep the local ones.
        EXPECT_EQ(stored->parentId, c.local.parentId);
        EXPECT_EQ(stored->title, c.local.title);
        EXPECT_EQ(stored->icon, c.local.icon);
        if (c.updatedAt.startsWith("\"2024")) {
            EXPECT_EQ(stored->updatedAt, ms("2024-05-01T10:00:01Z"));
        } else {
            EXPECT_GE(stored->updatedAt, before);
        }
    }
}

TEST_F(PlaybackProgressServiceTest, ReadsServiceDatesLikeAStandardParser)
{
    const QDateTime utc(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
    // The date and time may be joined by a T or a space, or written without separators, and an
    // offset needs no colon: 05:30 at -0430 is 10:00 UTC. Digits past the milliseconds are cut, so
    // .123456 becomes 123 ms. Without an offset the text is local time, and a date alone is local
    // midnight. A thirteenth month is refused, not carried into the next year.
    const struct
    {
        QString text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2024-05-01T10:00:00Z", utc},
        {"2024-05-01T10:00:00.123456Z", utc.addMSecs(123)},
        {"2024-05-01 12:00:00+02:00", utc},
        {"2024-05-01T05:30-0430", utc},
        {"20240501T100000Z", utc},
        {"2024-05-01T10:00:00", QDateTime(QDate(2024, 5, 1), QTime(10, 0))},
        {"2024-05-01", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"2024-13-01T10:00:00Z", std::nullopt},
        {"01/05/2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> parsed = PlaybackProgressService::_readDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text.toStdString();
        if (parsed) {
            // Compared as instants, since the parsed value may be held in another time zone than
            // the expected one.
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.text.toStdString();
        }
    }
}

TEST_F(PlaybackProgressServiceTest, SaveDuringAPushStaysUnsent)
{
    test::HttpResponse slow = test::HttpResponse::json(R"({"success":true})");
    slow.delayMs = 300;
    m_server.route("/api/progress-set.php", slow);
    test::await(PlaybackProgressService::enregistrer(3, "movie", 1, 0, 60, 100, "", ""));

    QCoro::Task<> run = PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch());
    // The save below has to fall between the sending of position 60 and its answer, so the test
    // waits until the server holds the request.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server.requestCount("/api/progress-set.php") == 1; }));
    test::await(PlaybackProgressService::enregistrer(3, "movie", 1, 0, 75, 100, "", ""));
    test::await(std::move(run));

    // The push took 60 and the table now holds 75. Marking the row when the answer arrives would
    // leave 75 unsent for good, so the mark must apply only to a row unchanged since it was read.
    EXPECT_EQ(pushedItems().at(0).toObject().value("position_sec"), 60);
    const std::optional<Row> stored = row(3, "movie", 1);
    EXPECT_EQ(stored->positionSec, 75);
    EXPECT_FALSE(stored->envoye);
}

// The last position saved when the player closes must reach the service in
// the run that the close starts, even when that save is still under way.
TEST_F(PlaybackProgressServiceTest, SaveStartedBeforeASynchronisationIsPushedByIt)
{
    ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
    test::await(SyncIdentity::poserTv(7, QStringLiteral("uid-1"), SyncIdentity::signOutEpoch()));
    for (qint64 position : {120, 130}) {
        // The first round opens the database, the second finds it open.
        QCoro::Task<> save = PlaybackProgressService::enregistrer(7, "movie", 5, 0, position, 1000, "Film", "");
        // The save has been started but not awaited, so the run itself must wait for it before it
        // reads the unsent rows. Without that, the first round would push nothing and the second
        // would leave 130 behind.
        test::await(PlaybackProgressService::synchroniserMaintenant());
        test::await(std::move(save));

        ASSERT_EQ(pushedItems().size(), 1);
        EXPECT_EQ(pushedItems().at(0).toObject().value("position_sec"), position);
        EXPECT_TRUE(row(7, "movie", 5)->envoye);
    }
}

TEST_F(PlaybackProgressServiceTest, CallDuringARunIsDropped)
{
    test::await(PlaybackProgressService::enregistrer(3, "movie", 1, 0, 60, 100, "", ""));

    QCoro::Task<> first = PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch());
    QCoro::Task<> second = PlaybackProgressService::synchroniser(3, "uid", SyncIdentity::signOutEpoch());
    // The second call finds a run under way and finishes at once, without waiting or queueing
    // another. The counts below confirm that one push and one pull were made in all.
    EXPECT_TRUE(second.isReady());
    test::await(std::move(first));

    EXPECT_EQ(m_server.requestCount("/api/progress-set.php"), 1);
    EXPECT_EQ(m_server.requestCount("/api/progress-get.php"), 1);
}

TEST_F(PlaybackProgressServiceTest, UnavailableDatabaseIsTriedOnce)
{
    // The replacement initialiser throws, as on a machine where the SQLite library cannot be
    // loaded.
    AppDatabase::resetForTests([] { throw StorageException(QStringLiteral("libsqlite3 introuvable")); });
    AppDatabase::ensureInitialized();
    test::LogCapture log;

    EXPECT_TRUE(test::await(PlaybackProgressService::reprises(1)).isEmpty());
    test::await(PlaybackProgressService::enregistrer(1, "movie", 1, 0, 60, 100, "", ""));
    EXPECT_FALSE(test::await(PlaybackProgressService::lire(1, 1, "movie")).has_value());
    EXPECT_TRUE(test::await(PlaybackProgressService::fractionsSeries(1)).isEmpty());
    test::await(PlaybackProgressService::synchroniser(1, "uid", SyncIdentity::signOutEpoch()));

    // Five calls need the database but just one line is logged, so the failure is remembered after
    // the first attempt. Reads give empty results and the save returns without throwing.
    EXPECT_EQ(log.linesStartingWith("Progression:"),
              QStringList{"Progression: base indisponible (SQLite engine not available)"});
    // Without a database a synchronisation does not contact the service at all, not even for the
    // pull.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

namespace {

// A database file as the first version of the program left it.
void writeVersionOne(const QString &path, const char *extraColumn = nullptr)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // This table has no parent_id, title or icon, the columns that version 2 adds. The optional
    // extra column lets a test prepare a file on which the upgrade fails.
    const QByteArray create = QByteArray("CREATE TABLE progression (account_id INTEGER NOT NULL, type TEXT NOT NULL, "
                                         "stream_id INTEGER NOT NULL, position_sec INTEGER NOT NULL, "
                                         "duration_sec INTEGER NOT NULL, updated_at INTEGER NOT NULL, ")
                              + (extraColumn ? QByteArray(extraColumn) + ", " : QByteArray())
                              + "envoye INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (account_id, type, stream_id))";
    // The inserts name their columns, so they still work when an extra column is present. The
    // user_version written last is the number that tells the service which upgrade the file needs.
    const QByteArray script = create + ";"
                                       "INSERT INTO progression (account_id, type, stream_id, position_sec, "
                                       "duration_sec, updated_at, envoye) VALUES "
                                       "(1, 'movie', 10, 600, 1000, 1714557600000, 1),"
                                       "(1, 'episode', 20, 45, 0, 1714557601000, 0),"
                                       "(2, 'movie', 10, 70, 100, 1714557602000, 0);"
                                       "PRAGMA user_version = 1;";
    char *error = nullptr;
    // The message is printed before sqlite3_free releases it. It stays null on success, which
    // sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int fileVersionAndRows(const QString &path, int *rows)
{
    // Uses a connection of its own, because opening through the service could upgrade the file and
    // change the very version to be read.
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // Stays -1 if the query brings no row, a value that matches none of the expected versions.
    int version = -1;
    // SQLite hands each value over as text, hence atoi; returning 0 lets the query go on.
    sqlite3_exec(db, "PRAGMA user_version", [](void *v, int, char **values, char **) {
        *static_cast<int *>(v) = atoi(values[0]);
        return 0;
    }, &version, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM progression", [](void *v, int, char **values, char **) {
        *static_cast<int *>(v) = atoi(values[0]);
        return 0;
    }, rows, nullptr);
    sqlite3_close(db);
    return version;
}

} // namespace

TEST_F(PlaybackProgressServiceTest, UpgradeFromVersionOneKeepsEveryRow)
{
    const QString path = test::await(AppDatabase::chemin(kFile));
    // The file has to be written before the first call to the service, because that call is what
    // opens and upgrades it.
    writeVersionOne(path);

    const std::optional<PlaybackProgress> film = test::await(PlaybackProgressService::lire(1, 10, "movie"));
    ASSERT_TRUE(film.has_value());
    EXPECT_EQ(film->positionSec(), 600);
    // Columns that the old file lacked read as 0 and empty text, the same values that mean "not
    // known" in a save.
    EXPECT_EQ(film->parentId(), 0);
    EXPECT_EQ(film->title(), "");
    EXPECT_EQ(film->updatedAt().toMSecsSinceEpoch(), 1714557600000);
    // Both rows of account 1 qualify: the film at 600 of 1000, and the episode at 45 seconds with
    // no known duration.
    EXPECT_EQ(test::await(PlaybackProgressService::reprises(1)).size(), 2);
    EXPECT_EQ(row(2, "movie", 10)->positionSec, 70);
    // The sent flags survive the upgrade. If they were reset to 0, every old position would be
    // pushed again; if they were set to 1, the unsent ones would never go out.
    EXPECT_TRUE(row(1, "movie", 10)->envoye);
    EXPECT_FALSE(row(1, "episode", 20)->envoye);

    // A save after the upgrade shows that the added columns can be written as well as read.
    test::await(PlaybackProgressService::enregistrer(1, "episode", 20, 3, 50, 0, "S1E1", "e.png"));
    EXPECT_EQ(row(1, "episode", 20)->title, "S1E1");

    AppDatabase::resetForTests(); // closes the connection
    int rows = 0;
    EXPECT_EQ(fileVersionAndRows(path, &rows), 2);
    // Still three rows, because the save above replaced episode 20 and did not add one.
    EXPECT_EQ(rows, 3);
}

// An upgrade that fails half-way leaves the file as it was: still version 1,
// every row in place, ready for a later program to try again.
TEST_F(PlaybackProgressServiceTest, FailedUpgradeChangesNothing)
{
    const QString path = test::await(AppDatabase::chemin(kFile));
    // The title column already exists in this file, so an upgrade that adds it is refused by
    // SQLite as a duplicate column.
    writeVersionOne(path, "title TEXT");
    test::LogCapture log;

    // A failed upgrade makes the database unavailable: the read gives nothing and does not throw.
    EXPECT_FALSE(test::await(PlaybackProgressService::lire(1, 10, "movie")).has_value());

    // Only the start of the line is compared, and it must appear once; the text in the brackets is
    // not checked.
    ASSERT_EQ(log.linesStartingWith("Progression: base indisponible (").size(), 1);
    AppDatabase::resetForTests();
    int rows = 0;
    EXPECT_EQ(fileVersionAndRows(path, &rows), 1);
    EXPECT_EQ(rows, 3);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The query has to fail, which shows that parent_id is not in the table. A column left behind
    // by the failed attempt would make a later upgrade stumble over it in the same way as over
    // title.
    EXPECT_NE(sqlite3_exec(db, "SELECT parent_id FROM progression", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

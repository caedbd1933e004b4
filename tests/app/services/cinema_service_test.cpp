/*
 * Checks the cinema client against a local HTTP server: what it asks, how it reads the answers,
 * and what it keeps. distribution is a coroutine that gives the cast of a work. The actor look-up
 * is polled instead: titresPour answers at once, with nullopt while the titles are unknown, and
 * the changed signal says when to ask again. Both services keep answers for the whole process, so
 * the fixture resets them around each test and points them to its own server.
 */
#include "services/cinema_service.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Readable texts in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// The query as a form-handling server reads it: "+" is a space, "%XX" a
// byte of UTF-8 text, "&" separates the parameters.
Pairs formQuery(const test::HttpRequest &request)
{
    // Pairs in a list, not a map, so that the order of the parameters and any duplicate remain
    // visible to the tests.
    Pairs out;
    const qsizetype mark = request.rawTarget.indexOf('?');
    if (mark < 0)
        return out;
    for (const QByteArray &part : request.rawTarget.mid(mark + 1).split('&')) {
        const qsizetype eq = part.indexOf('=');
        auto decode = [](QByteArray text) {
            // The plus signs are replaced first, so that "%2B" still ends as a plus; the other way
            // round it would become a space. "Tom+%26+Jerry" gives "Tom & Jerry".
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        out.append({decode(part.left(eq)), eq < 0 ? QString() : decode(part.mid(eq + 1))});
    }
    return out;
}

class CinemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        CinemaService::resetForTests();
        // No quiet time, so look-ups leave without the usual wait. Tests about the wait itself
        // reset again with the real one.
        RechercheActeurs::resetForTests(0ms);
    }
    // Resetting without an argument also puts the real quiet time back for whatever runs next in
    // the process.
    void TearDown() override
    {
        CinemaService::resetForTests();
        RechercheActeurs::resetForTests();
    }

    QList<Acteur> distribution(std::optional<QString> names, bool isSeries, const QString &title,
                               std::optional<QString> tmdb)
    {
        return test::await(CinemaService::distribution(std::move(names), isSeries, title, std::move(tmdb)));
    }
    int distributionRequests() const { return m_server.requestCount("/api/distribution.php"); }
    // The value of the first parameter of each request, in order of arrival. A request without a
    // query gives an empty string.
    QStringList actorQueries() const
    {
        QStringList out;
        for (const test::HttpRequest &r : m_server.requestsTo("/api/acteur.php"))
            out << formQuery(r).value(0).second;
        return out;
    }

    // One server for each test, so routes and recorded requests do not carry over.
    test::HttpTestServer m_server;
};

const QByteArray kOneActor = R"({"acteurs":[{"nom":"Audrey Tautou","photo":"https://img/a.jpg"}]})";

} // namespace

// Each value reaches the service exactly as meant: no text can add a
// parameter, cut the query or turn into another value.
TEST_F(CinemaTest, DistributionSendsTheKnownFieldsFormEncodedInOrder)
{
    m_server.route("/api/distribution.php", test::HttpResponse::json(kOneActor));
    // Names are trimmed and otherwise kept, while the title is reduced: "Amélie (2001) HD" is sent
    // as "amelie". An id of "0", even with spaces around it, counts as none, and blank fields are
    // left out. An id that is no number is still sent, encoded as one value.
    const struct
    {
        std::optional<QString> names;
        bool isSeries;
        QString title;
        std::optional<QString> tmdb;
        Pairs expected;
    } cases[] = {
        {QString::fromUtf8(" Tom & Jerry #2, A+B = C, 100% é "), false, QString::fromUtf8("Amélie (2001) HD"), " 0 ",
         {{"noms", QString::fromUtf8("Tom & Jerry #2, A+B = C, 100% é")}, {"titre", "amelie"}, {"type", "movie"}}},
        {std::nullopt, true, "Breaking Bad", " 1396 ", {{"tmdb", "1396"}, {"titre", "breaking bad"}, {"type", "series"}}},
        {"  ", false, "  ", "&type=series#x", {{"tmdb", "&type=series#x"}, {"type", "movie"}}},
        {"Jean Reno", true, "", "0", {{"noms", "Jean Reno"}, {"type", "series"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.first().second.toStdString());
        // The service is not reset between cases. This works because each case is a different
        // query, so a cast kept from one cannot answer the next.
        m_server.clearRequests();
        EXPECT_EQ(distribution(c.names, c.isSeries, c.title, c.tmdb),
                  QList<Acteur>({{"Audrey Tautou", QStringLiteral("https://img/a.jpg")}}));
        const auto requests = m_server.requestsTo("/api/distribution.php");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(formQuery(requests[0]), c.expected);
    }
}

TEST_F(CinemaTest, DistributionWithoutCastIdOrTitleAsksNothing)
{
    // Blank text and an id of "0" count as missing, for names, title and id alike.
    const struct
    {
        std::optional<QString> names;
        QString title;
        std::optional<QString> tmdb;
    } cases[] = {{std::nullopt, "", std::nullopt}, {" ", "  ", " 0 "}, {"", "\t", "0"}};
    for (const auto &c : cases) {
        EXPECT_TRUE(distribution(c.names, false, c.title, c.tmdb).isEmpty());
        EXPECT_TRUE(distribution(c.names, true, c.title, c.tmdb).isEmpty());
    }
    // Looks at requests to any path, not just to the cast service.
    EXPECT_EQ(m_server.requests().size(), 0);
}

// A cast is kept for the process and shared by concurrent callers; an empty
// answer is asked again by the next sheet.
TEST_F(CinemaTest, DistributionKeepsOnlyNonEmptyAnswers)
{
    test::HttpResponse slow = test::HttpResponse::json(kOneActor);
    // Keeps the first request open long enough for the second call to find it in flight.
    slow.delayMs = 50;
    m_server.route("/api/distribution.php", slow);
    QCoro::Task<QList<Acteur>> a = CinemaService::distribution("Audrey Tautou", false, "Amelie", std::nullopt);
    // Differs from the first call by spaces and an accent, which vanish when the query is built,
    // so both are the same query.
    QCoro::Task<QList<Acteur>> b = CinemaService::distribution(" Audrey Tautou ", false, "Amélie", std::nullopt);
    EXPECT_EQ(test::await(std::move(a)).size(), 1);
    EXPECT_EQ(test::await(std::move(b)).size(), 1);
    EXPECT_EQ(distribution("Audrey Tautou", false, "Amelie", std::nullopt).size(), 1);
    EXPECT_EQ(distributionRequests(), 1);
    // Another kind of work is another query.
    EXPECT_EQ(distribution("Audrey Tautou", true, "Amelie", std::nullopt).size(), 1);
    EXPECT_EQ(distributionRequests(), 2);

    // The second answer carries an actor, but its status 500 makes it count as empty. Two requests
    // for two calls show that neither answer was kept.
    for (const test::HttpResponse &empty :
         {test::HttpResponse::json(R"({"acteurs":[]})"), test::HttpResponse::json(kOneActor, 500)}) {
        m_server.clearRequests();
        m_server.route("/api/distribution.php", empty);
        EXPECT_TRUE(distribution("X", false, "Inconnu", "77").isEmpty());
        EXPECT_TRUE(distribution("X", false, "Inconnu", "77").isEmpty());
        EXPECT_EQ(distributionRequests(), 2);
    }
}

TEST_F(CinemaTest, DistributionReadsNamedObjectsAndIgnoresTheRest)
{
    // An entry counts if it is an object with a "nom" that is not empty. Numbers are turned into
    // text, for the name (7) and the photo (3) alike, and a null photo is no photo.
    m_server.route("/api/distribution.php", test::HttpResponse::json(R"({"ok":1,"acteurs":[
        {"nom":"A","photo":"http://img/a.jpg"}, {"nom":""}, {"photo":"p.jpg"}, "B", 5, null, [],
        {"nom":7,"photo":null}, {"nom":"C","photo":3}]})"));
    test::LogCapture log;
    EXPECT_EQ(distribution("A, C", false, "", std::nullopt),
              QList<Acteur>({{"A", QStringLiteral("http://img/a.jpg")}, {"7", std::nullopt}, {"C", "3"}}));
    // Skipped entries are not reported.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CinemaTest, DistributionBadAnswersGiveAnEmptyCastAndOneLogLine)
{
    test::HttpResponse drop;
    drop.closeAbruptly = true;
    // A status other than success gives an empty cast in silence, even with a good body. A body or
    // a connection that fails is logged once, with the kind of error.
    const struct
    {
        const char *name;
        test::HttpResponse response;
        QString log; // its beginning; empty: no line
    } cases[] = {
        {"not found", test::HttpResponse::json(kOneActor, 404), {}},
        {"not json", test::HttpResponse::text("<html>oops</html>"), "[cinema] distribution: FormatException"},
        {"invalid utf-8", test::HttpResponse::json("{\"acteurs\":[{\"nom\":\"\xff\"}]}"),
         "[cinema] distribution: FormatException"},
        {"array", test::HttpResponse::json(R"([{"nom":"A"}])"), "[cinema] distribution: TypeException"},
        {"acteurs not an array", test::HttpResponse::json(R"({"acteurs":{"nom":"A"}})"),
         "[cinema] distribution: TypeException"},
        {"no acteurs", test::HttpResponse::json(R"({"cast":[]})"), "[cinema] distribution: TypeException"},
        {"dropped", drop, "[cinema] distribution: NetworkException"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case asks the same query. That works because an empty cast is not kept; otherwise
        // the cases after the first would never reach the server.
        m_server.route("/api/distribution.php", c.response);
        test::LogCapture log;
        EXPECT_TRUE(distribution("A", false, "Titre", std::nullopt).isEmpty());
        if (c.log.isEmpty()) {
            EXPECT_TRUE(log.lines().isEmpty());
        } else {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().first().startsWith(c.log)) << log.lines().first().toStdString();
        }
    }
}

// Typing a name asks only for what stands 450 ms after the last change.
TEST_F(CinemaTest, ActorLookUpAsksOnlyForTheLastNameTyped)
{
    RechercheActeurs::resetForTests(); // the real quiet time
    m_server.route("/api/acteur.php", test::HttpResponse::json(
                                          R"j({"titres":["Fight Club (1999)","Troy","X","Se7en",12,null,"  "]})j"));
    RechercheActeurs *lookUp = RechercheActeurs::instance();
    QSignalSpy changed(lookUp, &RechercheActeurs::changed);

    // Each call replaces the name that was waiting, so the first four never leave.
    for (const char *typed : {"b", "br", "bra", "brad", "brad p"})
        EXPECT_EQ(lookUp->titresPour(typed), std::nullopt) << typed;
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(actorQueries(), QStringList{"brad p"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(lookUp->revision(), 1);
    // Spaces, case and punctuation are evened out, so this is the same name as "brad p". Titles
    // are reduced in the same way and lose their year; 12 becomes text, while "X", null and the
    // blank one are dropped.
    EXPECT_EQ(lookUp->titresPour(" Brad  P! "), QSet<QString>({"fight club", "troy", "se7en", "12"}));
    // Replaced before it was asked, so it is still unknown. The count is taken at once, before a
    // new wait could end.
    EXPECT_EQ(lookUp->titresPour("bra"), std::nullopt);
    EXPECT_EQ(actorQueries().size(), 1);
}

// The look-up waits 450 ms of quiet after the last change (a timer may end
// 5 % early): a change within that time starts the wait again, and the name
// that was replaced is never asked.
TEST_F(CinemaTest, ActorLookUpWaitsFourHundredFiftyMillisecondsOfQuiet)
{
    RechercheActeurs::resetForTests(); // the real quiet time
    m_server.route("/api/acteur.php", test::HttpResponse::json(R"({"titres":["Troy"]})"));
    RechercheActeurs *lookUp = RechercheActeurs::instance();
    QElapsedTimer clock;
    QList<qint64> asked;
    // Notes when each request reaches the server, on the same clock as the change of name below.
    QObject::connect(&m_server, &test::HttpTestServer::requestReceived, &m_server,
                     [&] { asked << clock.elapsed(); });

    clock.start();
    EXPECT_EQ(lookUp->titresPour("Brad"), std::nullopt);
    // Less than 450 ms, so the first name is still waiting when it is replaced.
    QTest::qWait(300);
    const qint64 changed = clock.elapsed();
    EXPECT_EQ(lookUp->titresPour("Brad Pitt"), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
    // Leaves time for a late request, for the old name or a repeat, to show up before counting.
    QTest::qWait(600);

    EXPECT_EQ(actorQueries(), QStringList{"brad pitt"});
    ASSERT_EQ(asked.size(), 1);
    // 5 % off 450 ms is 427.5, and 420 leaves a little more room. A wait that had not started
    // again would end about 150 ms after the change, well below this limit.
    EXPECT_GE(asked[0] - changed, 420);
    // The upper limit is loose, to allow for a slow machine.
    EXPECT_LT(asked[0] - changed, 900);
}

// A failed look-up counts as an actor without titles: notified, kept, never
// asked again in this process.
TEST_F(CinemaTest, ActorLookUpFailuresAreKeptAsEmpty)
{
    test::HttpResponse drop;
    drop.closeAbruptly = true;
    // As with casts, a bad status is silent, and the other failures log one line that names the
    // error.
    const struct
    {
        const char *name;
        test::HttpResponse response;
        QString log;
    } cases[] = {
        {"dropped", drop, "[cinema] acteur: NetworkException"},
        {"status 500", test::HttpResponse::json(R"({"titres":["Troy"]})", 500), {}},
        {"not json", test::HttpResponse::text("nope"), "[cinema] acteur: FormatException"},
        {"titres not an array", test::HttpResponse::json(R"({"titres":"Troy"})"), "[cinema] acteur: TypeException"},
        {"no titres", test::HttpResponse::json(R"({})"), "[cinema] acteur: TypeException"},
    };
    // Taken once for all cases, so the test relies on resetForTests keeping the same object.
    RechercheActeurs *lookUp = RechercheActeurs::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Failures are kept, so without a reset the second case would be answered by the first.
        RechercheActeurs::resetForTests(0ms);
        m_server.clearRequests();
        m_server.route("/api/acteur.php", c.response);
        QSignalSpy changed(lookUp, &RechercheActeurs::changed);
        test::LogCapture log;

        EXPECT_EQ(lookUp->titresPour("Jean Reno"), std::nullopt);
        ASSERT_TRUE(changed.wait(5000));
        // An empty set says the actor is known to have no titles; nullopt would mean the answer is
        // still to come.
        EXPECT_EQ(lookUp->titresPour("jean reno"), QSet<QString>());
        // (Qt itself sends a GET again once when the connection drops.)
        const qsizetype asked = actorQueries().count("jean reno");
        if (c.log.isEmpty()) {
            EXPECT_TRUE(log.lines().isEmpty());
        } else {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().first().startsWith(c.log)) << log.lines().first().toStdString();
        }
        // Typing something else and coming back asks nothing more for it.
        m_server.route("/api/acteur.php", test::HttpResponse::json(R"({"titres":["Leon"]})"));
        // The server now gives a good answer, so asking again for the first name would turn its
        // empty set into "leon".
        EXPECT_EQ(lookUp->titresPour("Luc Besson"), std::nullopt);
        ASSERT_TRUE(changed.wait(5000));
        EXPECT_EQ(lookUp->titresPour("Jean Reno"), QSet<QString>());
        EXPECT_EQ(actorQueries().count("jean reno"), asked);
        EXPECT_EQ(actorQueries().count("luc besson"), 1);
        // One signal for each of the two look-ups; reading a kept answer sends none.
        EXPECT_EQ(changed.count(), 2);
    }
}

TEST_F(CinemaTest, ActorLookUpInFlightIsNotAskedTwice)
{
    test::HttpResponse slow = test::HttpResponse::json(R"({"titres":["Leon"]})");
    // Long enough for the second name to be typed and sent while the first answer is pending.
    slow.delayMs = 400;
    m_server.route("/api/acteur.php", slow);
    RechercheActeurs *lookUp = RechercheActeurs::instance();
    QSignalSpy changed(lookUp, &RechercheActeurs::changed);
    QSignalSpy received(&m_server, &test::HttpTestServer::requestReceived);

    EXPECT_EQ(lookUp->titresPour("Jean Reno"), std::nullopt);
    // Waits for the request to arrive, so that the next call meets a look-up in flight and not one
    // still in its quiet time.
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(lookUp->titresPour("Jean Reno"), std::nullopt);
    EXPECT_EQ(lookUp->titresPour("Luc Besson"), std::nullopt);
    // A new name is asked without waiting for the earlier answer.
    ASSERT_TRUE(received.wait(5000));
    // Back to the name whose answer is still on its way.
    EXPECT_EQ(lookUp->titresPour("Jean Reno"), std::nullopt);
    // wait looks for a new signal and ignores those already received, so the count is tested
    // before each wait.
    while (changed.count() < 2)
        ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(actorQueries(), QStringList({"jean reno", "luc besson"}));
    // The first answer was stored under its own name, even though another name was typed before it
    // came.
    EXPECT_EQ(lookUp->titresPour("Jean Reno"), QSet<QString>({"leon"}));
}

/*
 * Checks how the guide service queues, caches and announces programme loads. Most tests replace
 * its loader with FakeGuide, whose loads stay open until the test ends them, and some also fix the
 * time with Clock. A request goes in through demander; the test then ends the load and calls
 * settle, which runs the event loop until the service has taken the result, and looks at the
 * cache, the queue or the revision. The service is shared by the whole process, so each test
 * resets it before installing its fakes. The last test uses the real loader against a local HTTP
 * server.
 */
#include "core/errors.h"
#include "services/epg_service.h"
#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QCoroFuture>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The fake loader reads only the user name from this client, so the default address is not
// contacted.
XtreamApi client(const QString &user, const QString &host = QStringLiteral("http://127.0.0.1:1"))
{
    return XtreamApi(XtreamCredentials{QStringLiteral("Salon"), user, host, QStringLiteral("pw")});
}

// The end is the start plus the length. With the default 30 minutes, a programme that started 1800
// s ago ends exactly now.
EpgEntry programme(const QString &title, const QDateTime &start, std::chrono::minutes length = 30min)
{
    return EpgEntry{title, QString(), start, start.addSecs(std::chrono::seconds(length).count())};
}

// Guide loads that end when the test says so, in the order they started.
class FakeGuide
{
public:
    // The user name records which client the service passed for this load. The promise is shared
    // between this entry and the function that creates it, and stays open until the test ends it.
    struct Load
    {
        qint64 id;
        QString user;
        std::shared_ptr<QPromise<QList<EpgEntry>>> promise;
    };

    FakeGuide()
    {
        EpgService::setLoaderForTests([this](const XtreamApi &api, qint64 id) {
            auto promise = std::make_shared<QPromise<QList<EpgEntry>>>();
            promise->start();
            m_loads.append({id, api.credentials().username, promise});
            return waitLoaded(promise->future());
        });
    }

    // Loads still open fail, so that nothing outlives the test half-done.
    ~FakeGuide()
    {
        for (const Load &l : m_loads) {
            if (!l.promise->future().isFinished()) {
                l.promise->setException(std::make_exception_ptr(NetworkException(QStringLiteral("fin"))));
                l.promise->finish();
            }
        }
        // The awaiting coroutines resume from the event loop, so the failures set above are
        // delivered here, while the guide that the loader refers to still exists.
        QCoreApplication::processEvents();
    }

    // Ids appear in starting order and once per load, so an id loaded again after expiry shows up
    // twice.
    QList<qint64> startedIds() const
    {
        QList<qint64> ids;
        for (const Load &l : m_loads)
            ids << l.id;
        return ids;
    }
    const Load &load(qint64 id) const
    {
        // The first load with this id is the one found. Once an id has been started again, this
        // still gives its earlier load, so a test can only end the first one.
        for (const Load &l : m_loads)
            if (l.id == id)
                return l;
        throw std::logic_error("not started");
    }
    // Ends the load of `id`; settle() lets the service see it.
    void resolve(qint64 id, const QList<EpgEntry> &entries)
    {
        const Load &l = load(id);
        l.promise->addResult(entries);
        l.promise->finish();
    }
    void reject(qint64 id)
    {
        const Load &l = load(id);
        l.promise->setException(std::make_exception_ptr(NetworkException(QStringLiteral("down"))));
        l.promise->finish();
    }
    // Waits until `count` more loads have been handed back to the service.
    void settle(int count = 1)
    {
        // The target is relative to the current count. Calling this after resolve or reject is not
        // too late, because the count only moves once the event loop runs.
        const int target = s_ended + count;
        ASSERT_TRUE(QTest::qWaitFor([target] { return s_ended >= target; }, 10000));
    }
    void answer(qint64 id, const QList<EpgEntry> &entries)
    {
        resolve(id, entries);
        settle();
    }
    void fail(qint64 id)
    {
        reject(id);
        settle();
    }

private:
    // The service goes on synchronously from here when this returns.
    static QCoro::Task<QList<EpgEntry>> waitLoaded(QFuture<QList<EpgEntry>> future)
    {
        try {
            QList<EpgEntry> entries = co_await future;
            // Counted just before the result is handed over. The service then goes on without
            // returning to the event loop, so by the time settle sees the new count the result is
            // stored and the next load has started.
            ++s_ended;
            co_return entries;
        } catch (...) {
            ++s_ended;
            throw;
        }
    }
    // Runs on across all tests of the process and is never reset, which is why settle works from a
    // difference.
    static inline int s_ended = 0;

    QList<Load> m_loads;
};

struct Clock
{
    // A fixed instant that moves only when a test assigns it. The service reads it through `this`,
    // so the object must stay alive and in place while the service is used.
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(20, 0));
    Clock()
    {
        EpgService::setClockForTests([this] { return now; });
    }
};

} // namespace

TEST(EpgService, TenIdsStartFourLoadsThenFollowTheQueue)
{
    EpgService::resetForTests();
    FakeGuide guide;
    const XtreamApi api = client("u");
    // Ids of zero or below are ignored: neither appears among the started loads or takes up a
    // slot.
    EpgService::demander(api, 0);
    EpgService::demander(api, -3);
    for (qint64 id = 1; id <= 10; ++id)
        EpgService::demander(api, id);
    EpgService::demander(api, 2); // loading
    EpgService::demander(api, 7); // queued
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(EpgService::inFlightForTests(), 4);

    guide.answer(3, {});
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4, 5}));
    // A failure frees its slot just as an answer does.
    guide.fail(1);
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4, 5, 6}));
    // This order only ends loads that have begun. After 3 and 1, the loads running are 2, 4, 5 and
    // 6; ending them starts 7, 8, 9 and 10 in turn, and the last four then empty the queue.
    for (qint64 id : {2, 4, 5, 6, 7, 8, 9, 10}) {
        guide.answer(id, {});
        EXPECT_LE(EpgService::inFlightForTests(), EpgService::kMaxInFlight);
    }
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(EpgService::inFlightForTests(), 0);
    // Id 1 failed, yet it counts as known like the others.
    for (qint64 id = 1; id <= 10; ++id)
        EXPECT_TRUE(EpgService::connu(id)) << id;
}

TEST(EpgService, AnswersAndFailuresStayFifteenMinutes)
{
    EpgService::resetForTests();
    FakeGuide guide;
    Clock clock;
    const XtreamApi api = client("u");
    const QDateTime t0 = clock.now;
    const EpgEntry onAir = programme("Journal", t0.addSecs(-600));
    EpgService::demander(api, 5);
    EpgService::demander(api, 6);
    // With the clock at 20:00, these run from 19:00 to 19:30, from 19:50 to 20:20 and from 20:20
    // on. Only the second covers the present, and it still does at 20:16, when the last checks are
    // made.
    guide.answer(5, {programme("Avant", t0.addSecs(-3600)), onAir, programme("Après", t0.addSecs(1200))});
    guide.fail(6);
    EXPECT_EQ(EpgService::enCache(5), onAir);
    EXPECT_EQ(EpgService::enCache(6), std::nullopt);
    EXPECT_TRUE(EpgService::connu(6));

    // Fifteen minutes exactly is still within the limit: the entries are given and asking again
    // starts nothing.
    for (const auto later : {14min, 15min}) {
        clock.now = t0.addSecs(std::chrono::seconds(later).count());
        EpgService::demander(api, 5);
        EpgService::demander(api, 6);
        EXPECT_EQ(guide.startedIds(), QList<qint64>({5, 6}));
        EXPECT_EQ(EpgService::enCache(5), onAir);
        EXPECT_TRUE(EpgService::connu(6));
    }

    // "Journal" is on air until 20:20, so at 20:16 it is the age of the answer that hides it, not
    // the end of the programme.
    clock.now = t0.addSecs(16 * 60);
    EXPECT_FALSE(EpgService::connu(5));
    EXPECT_EQ(EpgService::enCache(5), std::nullopt); // kept, but no longer given
    EpgService::demander(api, 5);
    EpgService::demander(api, 6);
    EXPECT_EQ(guide.startedIds(), QList<qint64>({5, 6, 5, 6}));
}

TEST(EpgService, TheProgrammeOnAirIsTheFirstCoveringNow)
{
    EpgService::resetForTests();
    Clock clock;
    const QDateTime t = clock.now;
    const EpgEntry past = programme("passé", t.addSecs(-3600));
    // Ends exactly at t and must not count as on air, while the next one starts exactly at t and
    // must: the start belongs to a programme, the end does not.
    const EpgEntry endsNow = programme("fini", t.addSecs(-1800));
    const EpgEntry startsNow = programme("début", t);
    const EpgEntry overlap = programme("chevauche", t.addSecs(-60), 120min);
    const EpgEntry soon = programme("bientôt", t.addSecs(600));
    const EpgEntry later = programme("plus tard", t.addSecs(3600));
    // When several cover the present, the first in the list wins. When none does, the first that
    // has not ended is taken, so {later, past} gives `later` and an empty list gives nothing.
    const struct
    {
        QList<EpgEntry> entries;
        std::optional<EpgEntry> expected;
    } cases[] = {
        {{}, std::nullopt},
        {{soon, later}, soon},
        {{past, endsNow, startsNow}, startsNow},
        {{endsNow, overlap, startsNow}, overlap},
        {{later, past}, later},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EpgService::_programmeCourant(c.entries), c.expected) << c.entries.size();
}

TEST(EpgService, AnswersOfOneWindowRaiseRevisionOnce)
{
    EpgService::resetForTests();
    FakeGuide guide;
    const XtreamApi api = client("u");
    QSignalSpy spy(EpgService::instance(), &EpgService::revisionChanged);
    for (qint64 id : {1, 2, 3})
        EpgService::demander(api, id);
    guide.resolve(1, {});
    guide.reject(2);
    // Both ends are waited for together, so an answer and a failure fall into the same window.
    guide.settle(2);
    EXPECT_EQ(EpgService::revision(), 0); // not yet: one raise for the window
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(EpgService::revision(), 1);

    // The first window has closed by now, so this answer opens another and raises the revision by
    // itself.
    guide.answer(3, {});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(EpgService::revision(), 2);
    EXPECT_EQ(spy.count(), 2);

    EpgService::vider(); // at once, with nothing cached too
    EXPECT_EQ(EpgService::revision(), 3);
    EpgService::vider();
    EXPECT_EQ(EpgService::revision(), 4);
}

// The window opens with the first answer and lasts 300 ms: answers within it
// share one raise, which neither comes before the 300 ms are over (a timer
// may end 5 % early) nor waits 300 ms more for a later answer.
TEST(EpgService, TheWindowRunsThreeHundredMillisecondsFromTheFirstAnswer)
{
    EpgService::resetForTests();
    FakeGuide guide;
    const XtreamApi api = client("u");
    for (qint64 id : {1, 2})
        EpgService::demander(api, id);
    QElapsedTimer clock;
    QList<qint64> raises;
    // Declared after the timer and the list, so it is destroyed before them. Its end cuts the
    // connection, and the lambda cannot run on locals that are gone.
    QObject context;
    QObject::connect(EpgService::instance(), &EpgService::revisionChanged, &context,
                     [&] { raises << clock.elapsed(); });

    clock.start();
    guide.answer(1, {});
    QTest::qWait(150);
    const qint64 second = clock.elapsed();
    guide.answer(2, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !raises.isEmpty(); }, 5000));
    // Long enough for a second window, had the later answer opened one, to end and add another
    // raise.
    QTest::qWait(400);

    ASSERT_EQ(raises.size(), 1);
    // A timer 5 % early fires after 285 ms, hence a bound of 280. With the second answer at about
    // 150 ms, a raise at 300 comes 150 ms after it; a window restarted by that answer would end at
    // about 450, some 300 ms after it, and fail the next check.
    EXPECT_GE(raises[0], 280);
    EXPECT_LT(raises[0] - second, 280);
}

TEST(EpgService, ViderKeepsTheLimitAndLetsNoEarlierAnswerIn)
{
    EpgService::resetForTests();
    FakeGuide guide;
    // Four of these start and the fifth waits in the queue, so the emptying meets both running and
    // queued requests.
    for (qint64 id = 1; id <= 5; ++id)
        EpgService::demander(client("ancien"), id);
    EpgService::vider();
    EXPECT_FALSE(EpgService::connu(1));

    // The four earlier requests still run: nothing new may start.
    const XtreamApi fresh = client("nouveau");
    for (qint64 id : {1, 11, 12})
        EpgService::demander(fresh, id);
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(EpgService::inFlightForTests(), 4);

    // The answer belongs to a request made before the emptying, so it is dropped. Its slot is
    // still freed, and the new request for the same id 1 takes it.
    guide.answer(1, {programme("ancien", QDateTime::currentDateTime())});
    EXPECT_FALSE(EpgService::connu(1));
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4, 1}));
    guide.fail(2);
    guide.answer(3, {});
    // The failure of 2 and the answer of 3 free two slots, which go to 11 and 12.
    EXPECT_EQ(guide.startedIds(), QList<qint64>({1, 2, 3, 4, 1, 11, 12}));
    EXPECT_EQ(EpgService::inFlightForTests(), 4);
    EXPECT_FALSE(EpgService::connu(2));
    EXPECT_FALSE(EpgService::connu(3));
    EXPECT_EQ(guide.startedIds().count(5), 0); // emptied from the queue

    // Later loads use the client of the requests made after the emptying.
    EXPECT_EQ(guide.load(11).user, "nouveau");
    const EpgEntry news = programme("nouveau", QDateTime::currentDateTime().addSecs(-60));
    guide.answer(11, {news});
    EXPECT_EQ(EpgService::enCache(11), news);
}

TEST(EpgService, LoadsTheProviderShortGuide)
{
    EpgService::resetForTests();
    test::HttpTestServer server;
    // Started ten minutes ago and lasting 1800 s, the programme is on air for another twenty
    // minutes by the real clock, as no Clock is installed here.
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 600;
    server.route("/player_api.php", [start](const test::HttpRequest &request) {
        // Id 43 gets a server error, so one load succeeds and one fails. The wait below needs both
        // to be known, which a failure also achieves.
        if (request.query.queryItemValue("stream_id") == "43")
            return test::HttpResponse::json("oops", 500);
        // The title and description are sent in base64 and the times as strings of seconds; the
        // checks below expect the decoded texts.
        return test::HttpResponse::json(QStringLiteral(R"({"epg_listings":[{"title":"%1","description":"%2",)"
                                                       R"("start_timestamp":"%3","stop_timestamp":"%4"}]})")
                                            .arg(QString::fromLatin1(QByteArray("Journal de 20h").toBase64()),
                                                 QString::fromLatin1(QStringLiteral("Édition spéciale").toUtf8().toBase64()))
                                            .arg(start)
                                            .arg(start + 1800)
                                            .toUtf8());
    });
    const XtreamApi api = client("u", server.baseUrl());
    EpgService::demander(api, 42);
    EpgService::demander(api, 43);
    ASSERT_TRUE(QTest::qWaitFor([] { return EpgService::connu(42) && EpgService::connu(43); }, 10000));
    const std::optional<EpgEntry> onAir = EpgService::enCache(42);
    ASSERT_TRUE(onAir);
    EXPECT_EQ(onAir->title, "Journal de 20h");
    EXPECT_EQ(onAir->description, "Édition spéciale");
    EXPECT_EQ(EpgService::enCache(43), std::nullopt);

    // Either request may come first; the two values checked here are the same for both ids.
    const test::HttpRequest request = server.requestsTo("/player_api.php").first();
    EXPECT_EQ(request.query.queryItemValue("action"), "get_short_epg");
    EXPECT_EQ(request.query.queryItemValue("limit"), "2");
    // One request per id, so the failed load was not tried again.
    EXPECT_EQ(server.requestCount("/player_api.php"), 2);
}

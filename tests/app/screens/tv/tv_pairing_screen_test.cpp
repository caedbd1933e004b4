/*
 * Runs the TV pairing screen's state object against a local HTTP server whose code and polling
 * answers each test picks. A pass starts with _generate(), which fetches a code; polling then goes
 * on until an answer pairs the TV, refuses the playlist or the code runs out. The view, the error
 * text, the two timers and the replaceWith signal show where the state ended up. Stores,
 * preferences and service address are shared by the whole process, so the fixture sets them before
 * each test and must do so before a state is made.
 */
#include "screens/tv/tv_pairing_screen.h"

#include "core/preferences.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "providers/content_provider.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/playlist_identity.h"
#include "services/tv_device_service.h"
#include "utils/device_type.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "memory_secure_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using View = TVPairingScreenState::View;

namespace {

const QByteArray kPairedXtream =
    R"({"status":"paired","account_id":"42","credentials":{"playlistName":"Salon","serverUrl":"http://prov.example:8080",)"
    R"("username":"jean","password":"s3cret"}})";

// Gives each test a fresh server, secure store and poll counter. Member values set before
// showCode() decide what the polls will get.
class TVPairingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device check comes after the reset and must say TV here: the kind of device decides
        // which home opens once paired.
        test::resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(test::await(DeviceType::ensureInitialized()));
        CredentialsStore::setStorage(m_store);
        qputenv("ZUVEX_SERVICE_URL", m_service.baseUrl().toUtf8());
        // The first delay is the countdown tick and the second the poll interval. Tests that need
        // another pace set all four again before they make their state.
        TVPairingScreenState::setDelaysForTests({20ms, 60ms, 400ms, 400ms});
        // The far-off expiry keeps the countdown from ending a test that is about something else.
        codeAnswer(R"({"code":"ab12cd","expires_at":"2999-01-01T00:00:00Z"})");
        // The handler reads the replies when a poll comes in, so a test can change m_reply while
        // polling runs. Queued m_replies are used up first, one per poll, then m_reply answers
        // every further one.
        m_service.route(QStringLiteral("/api/check-pairing.php"), [this](const test::HttpRequest &) {
            ++m_polls;
            return m_replies.isEmpty() ? m_reply : m_replies.takeFirst();
        });
    }
    void TearDown() override
    {
        // Delays, store and device kind are static and would otherwise leak into the next test of
        // the process.
        TVPairingScreenState::setDelaysForTests({});
        CredentialsStore::resetForTests();
        DeviceType::resetForTests();
    }

    void codeAnswer(const QByteArray &body, int status = 200)
    {
        m_service.route(QStringLiteral("/api/generate-code.php"), test::HttpResponse::json(body, status));
    }
    // Generates a code and waits for the code view.
    void showCode(TVPairingScreenState &state)
    {
        state._generate();
        // Checked before the event loop turns again: the spinner has to be up as soon as
        // _generate() returns, not when the request gets its answer.
        EXPECT_EQ(state.view(), View::Spinner);
        // Waits for the end of loading only, so it also serves answers that lead to the error
        // view. Callers check the view themselves.
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 5000);
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_service;
    std::shared_ptr<test::MemorySecureStore> m_store = std::make_shared<test::MemorySecureStore>();
    test::HttpResponse m_reply = test::HttpResponse::json(R"({"status":"pending"})");
    QList<test::HttpResponse> m_replies;
    int m_polls = 0;
};

} // namespace

TEST_F(TVPairingScreenTest, CodeIsPolledUntilPairedThenTheLoginIsStoredAndTheHomeOpens)
{
    // An M3U login left from earlier, which a successful Xtream pairing has to remove.
    Preferences::instance().setString(QStringLiteral("m3u_creds"), QStringLiteral("old"));
    // The second answer is valid JSON but not an object. It must neither pair nor stop the
    // polling, so the paired answer comes with the third poll: pending, [1], paired.
    m_replies = {test::HttpResponse::json(R"({"status":"pending"})"), test::HttpResponse::json("[1]")};
    m_reply = test::HttpResponse::json(kPairedXtream);
    // A plain QObject is enough, as only its pointer is compared once the home opens.
    QObject locale;
    TVPairingScreenState state;
    state.setLocaleProvider(&locale);
    // The spy must exist before showCode(), which runs the event loop and could let the signal
    // pass unseen.
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);

    showCode(state);
    EXPECT_EQ(state.view(), View::Code);
    // The server sent ab12cd. The upper-case form is the one shown, put in the QR address and sent
    // back with each poll.
    EXPECT_EQ(state.code(), QStringLiteral("AB12CD"));
    EXPECT_EQ(state.qrPayload(), m_service.baseUrl() + QStringLiteral("/configurer-tv.php?code=AB12CD"));
    EXPECT_TRUE(state.tickerActive());
    EXPECT_TRUE(state.pollingActive());

    ASSERT_TRUE(entering.wait(5000));
    EXPECT_EQ(m_polls, 3);
    const QList<test::HttpRequest> polls = m_service.requestsTo(QStringLiteral("/api/check-pairing.php"));
    EXPECT_EQ(polls.first().query.queryItemValue(QStringLiteral("code")), QStringLiteral("AB12CD"));
    // The fallback "?" makes the check fail when no device id was stored, since a missing query
    // item reads as an empty string.
    EXPECT_EQ(polls.first().query.queryItemValue(QStringLiteral("device_id")),
              Preferences::instance().getString(QStringLiteral("tv_device_id")).value_or(QStringLiteral("?")));
    const QList<test::HttpRequest> codes = m_service.requestsTo(QStringLiteral("/api/generate-code.php"));
    // Three polls, but a single code request: polling never asks for a new code.
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().method, QByteArray("POST"));
    EXPECT_TRUE(codes.first().body.isEmpty());

    EXPECT_EQ(entering.first().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/frame/TVRouter.qml")));
    EXPECT_EQ(entering.first().at(1).toMap().value(QStringLiteral("localeProvider")).value<QObject *>(), &locale);
    // The fields go playlist name, user, server, password, which is not the order of the JSON
    // answer.
    const XtreamCredentials expected{QStringLiteral("Salon"), QStringLiteral("jean"),
                                     QStringLiteral("http://prov.example:8080"), QStringLiteral("s3cret")};
    EXPECT_EQ(test::await(CredentialsStore::lireXtream()), expected);
    Preferences &prefs = Preferences::instance();
    EXPECT_EQ(prefs.getString(QStringLiteral("login_mode")), QStringLiteral("xtream"));
    // The answer carries the account id as the text "42"; it is stored as a number.
    EXPECT_EQ(prefs.getInt(QStringLiteral("tv_account_id")), 42);
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("m3u_creds")));
    // The stored signature has to match the login just received, so that both describe the same
    // playlist.
    EXPECT_EQ(prefs.getString(QStringLiteral("playlist_signature")), PlaylistIdentity::empreinte(expected));
    ASSERT_TRUE(ContentProvider::instance()->api().has_value());
    EXPECT_EQ(ContentProvider::instance()->api()->credentials(), expected);
    // Once paired, both timers must be at rest, or a further poll could start the storing again.
    EXPECT_TRUE(state.done());
    EXPECT_FALSE(state.tickerActive());
    EXPECT_FALSE(state.pollingActive());
}

TEST_F(TVPairingScreenTest, FailedCodeRequestShowsTheErrorWithNoTimerRunning)
{
    struct Case
    {
        const char *name;
        test::HttpResponse answer;
    };
    test::HttpResponse hanging;
    hanging.hang = true;
    // The 503 answer carries a usable code on purpose: the status alone must rule it out. In the
    // last case no answer comes, so the screen's own time limit has to end the loading within the
    // 5 s that showCode() allows.
    const Case cases[] = {
        {"status", test::HttpResponse::json(R"({"code":"AB"})", 503)},
        {"HTML", test::HttpResponse::text("<html>maintenance</html>")},
        {"empty code", test::HttpResponse::json(R"({"code":""})")},
        {"time-out", hanging},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_service.route(QStringLiteral("/api/generate-code.php"), c.answer);
        TVPairingScreenState state;
        showCode(state);
        EXPECT_EQ(state.view(), View::Error);
        EXPECT_EQ(state.errorText(), QStringLiteral("Impossible de générer le code. Vérifiez votre connexion."));
        // Without a code there is nothing to count down or to poll for, so neither timer may have
        // been started.
        EXPECT_FALSE(state.tickerActive());
        EXPECT_FALSE(state.pollingActive());
    }
    // Nothing listens: a network failure.
    qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
    // The address is not put back here because SetUp sets it again before each test.
    TVPairingScreenState state;
    showCode(state);
    EXPECT_EQ(state.view(), View::Error);
}

TEST_F(TVPairingScreenTest, ThirdFailedPollInARowShowsTheServerUnreachableAndPollingGoesOn)
{
    // Polls far enough apart to regenerate between two of them.
    TVPairingScreenState::setDelaysForTests({20ms, 250ms, 400ms, 400ms});
    // The body is valid JSON, so it is the 502 status that makes the poll count as failed.
    m_reply = test::HttpResponse::json("{}", 502);
    TVPairingScreenState state;
    showCode(state);
    // The count goes 1, 2 with the code still on view. At 60 ms between polls it could pass from 2
    // to 3 between two looks of this wait.
    QTRY_COMPARE_WITH_TIMEOUT(state.failureCount(), 2, 5000);
    EXPECT_EQ(state.view(), View::Code);

    // A new code keeps the count: one more failure is the third.
    showCode(state);
    // The code request itself succeeds, so this error can only come from the third failed poll: 2
    // kept from before, plus 1.
    QTRY_COMPARE_WITH_TIMEOUT(state.view(), View::Error, 5000);
    EXPECT_EQ(state.failureCount(), 3);
    EXPECT_EQ(state.errorText(), QStringLiteral("Serveur d'appairage injoignable. Vérifiez la connexion de la TV."));
    // A later answer resets the count, the message stays, polling goes on;
    // a paired answer still completes the pairing.
    m_reply = test::HttpResponse::json(R"({"status":"pending"})");
    QTRY_COMPARE_WITH_TIMEOUT(state.failureCount(), 0, 5000);
    EXPECT_EQ(state.view(), View::Error);
    EXPECT_TRUE(state.pollingActive());
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
    m_reply = test::HttpResponse::json(kPairedXtream);
    EXPECT_TRUE(entering.wait(5000));
}

TEST_F(TVPairingScreenTest, UnusablePlaylistsStopThePairingWithTheirMessage)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        QString message;
    };
    const QString unsupported =
        QStringLiteral("Playlist M3U non compatible sur TV. Saisissez vos identifiants Xtream depuis votre téléphone.");
    const QString incomplete = QStringLiteral("Identifiants incomplets reçus. Vérifiez votre playlist depuis votre "
                                              "téléphone, puis générez un nouveau code.");
    // The mode is accepted in either case of letters. The third case has host, user and password,
    // yet is still refused as M3U because its mode says so and it has no link. Only the last, with
    // no M3U mode, is judged by its login fields.
    const Case cases[] = {
        {"status m3u_unsupported", R"({"status":"m3u_unsupported"})", unsupported},
        {"M3U link that is no get.php", R"({"paired":true,"mode":"M3U","url":"http://h/list.m3u"})", unsupported},
        {"M3U without a link", R"({"paired":true,"mode":"m3u","host":"h","username":"u","password":"p"})",
         unsupported},
        {"empty password", R"({"paired":true,"account_id":0,"host":"h","username":"u","password":""})", incomplete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_reply = test::HttpResponse::json(c.reply);
        TVPairingScreenState state;
        QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
        showCode(state);
        QTRY_COMPARE_WITH_TIMEOUT(state.view(), View::Error, 5000);
        EXPECT_EQ(state.errorText(), c.message);
        EXPECT_FALSE(state.done());
        EXPECT_FALSE(state.tickerActive());
        // Unlike a failed poll, a refusal is final for this code: both timers stop at the first
        // such answer.
        EXPECT_FALSE(state.pollingActive());
        EXPECT_TRUE(entering.isEmpty());
        EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("tv_account_id")));
    }
    // Checked once after the loop, as all the cases share one store: no refused answer may have
    // reached it.
    EXPECT_EQ(m_store->writes, 0);

    // A new code after a refusal is polled again and may pair.
    TVPairingScreenState state;
    // The refusal leaves this state object in the error view. The same object is then used for the
    // second code, to show that nothing of the refusal blocks it.
    m_reply = test::HttpResponse::json(R"({"paired":true,"host":"h","username":"u","password":""})");
    showCode(state);
    QTRY_COMPARE_WITH_TIMEOUT(state.view(), View::Error, 5000);
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
    m_reply = test::HttpResponse::json(kPairedXtream);
    showCode(state);
    EXPECT_TRUE(entering.wait(5000));
}

TEST_F(TVPairingScreenTest, OverlappingPairedAnswersStoreTheLoginOnce)
{
    // Each answer takes longer than the poll interval, so polls overlap.
    m_reply = test::HttpResponse::json(kPairedXtream);
    // With 200 ms per answer and a poll every 60 ms, about three more polls leave before the first
    // answer is back, and each of them will also say paired.
    m_reply.delayMs = 200;
    m_store->deferred = true;
    TVPairingScreenState state;
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
    showCode(state);
    ASSERT_TRUE(entering.wait(5000));
    // Longer than one answer takes, so that polls still on their way at the signal can come in
    // before the signal and the writes are counted.
    QTest::qWait(400);
    // With fewer than two polls there was no overlap and the counts below would prove nothing.
    EXPECT_GE(m_polls, 2);
    EXPECT_EQ(entering.size(), 1);
    EXPECT_EQ(m_store->writes, 1);
}

TEST_F(TVPairingScreenTest, AFailedLoginWriteIsShownAndANewCodeCanPairAgain)
{
    m_reply = test::HttpResponse::json(kPairedXtream);
    // The answer is good but the store refuses to write it, so the failure comes after the
    // server's part is over.
    m_store->failing = true;
    TVPairingScreenState state;
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
    showCode(state);
    QTRY_COMPARE_WITH_TIMEOUT(state.view(), View::Error, 5000);
    EXPECT_EQ(state.errorText(), L10n::instance()->catalogue()->errorLabel() + QStringLiteral(" : ")
                                     + L10n::instance()->catalogue()->credentialsNotSaved());
    // The check above builds its text from the current catalogue, so this one pins the actual
    // English wording.
    EXPECT_EQ(lookupAppLocalizations(u"en")->credentialsNotSaved(), QStringLiteral("Credentials not saved"));
    EXPECT_FALSE(state.done());
    EXPECT_FALSE(state.pollingActive());
    EXPECT_TRUE(entering.isEmpty());
    // A login that could not be stored must not reach the provider either, or it would work now
    // and be gone at the next start.
    EXPECT_FALSE(ContentProvider::instance()->hasCredentials());

    m_store->failing = false;
    // The failed write left done() false, so the same state can ask for a code, poll and store
    // again.
    showCode(state); // Retry
    EXPECT_EQ(state.view(), View::Code);
    EXPECT_TRUE(entering.wait(5000));
}

TEST_F(TVPairingScreenTest, CodeRunsOutOnTheTickWithLessThanASecondLeft)
{
    // Here the expiry is a number of milliseconds since the epoch, while the fixture sends it as
    // date text. Both forms are understood.
    const qint64 soon = QDateTime::currentMSecsSinceEpoch() + 1500;
    codeAnswer(R"({"code":"x9","expires_at":)" + QByteArray::number(soon) + "}");
    // The 700 ms tick sets the timing of this test, and the 60 s interval keeps polls out of it.
    TVPairingScreenState::setDelaysForTests({700ms, 60s, 400ms, 400ms});
    TVPairingScreenState state;
    showCode(state);
    // Up to 1.5 s are left and whole seconds are shown, rounded down: 00:01. After one tick less
    // than a second is left, which rounds to 0 and counts as expired.
    EXPECT_EQ(state.remainingText(), QStringLiteral("00:01"));
    // First tick at about 0.8 s left: expired.
    QTRY_VERIFY_WITH_TIMEOUT(state.expired(), 3000);
    EXPECT_EQ(state.view(), View::Expired);
    EXPECT_EQ(state.remainingText(), QStringLiteral("00:00"));
    EXPECT_FALSE(state.tickerActive());
    EXPECT_FALSE(state.pollingActive());

    // Regenerating clears the expired view.
    codeAnswer(R"({"code":"y8"})");
    // This answer has no expires_at, so the countdown falls back to its ten minutes.
    showCode(state);
    EXPECT_EQ(state.view(), View::Code);
    // Ten minutes again; a tick of the test's short clock may already have
    // taken a second off on a loaded machine.
    const QString remaining = state.remainingText();
    EXPECT_TRUE(remaining == QStringLiteral("10:00") || remaining.startsWith(QStringLiteral("09:5"))) << qPrintable(remaining);
}

TEST_F(TVPairingScreenTest, OnATouchDeviceThePairingOpensTheTouchHome)
{
    // SetUp has already settled on a TV, so the result is dropped and a detector that answers "not
    // a TV" takes its place before the state is made.
    DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return false; });
    ASSERT_FALSE(test::await(DeviceType::ensureInitialized()));
    m_reply = test::HttpResponse::json(kPairedXtream);
    TVPairingScreenState state;
    QSignalSpy entering(&state, &TVPairingScreenState::replaceWith);
    showCode(state);
    ASSERT_TRUE(entering.wait(5000));
    // The same paired answer as on a TV, but it leads to the touch shell, opened on its first tab,
    // instead of the TV router.
    EXPECT_EQ(entering.first().at(0).toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/screens/home/HomeShell.qml")));
    EXPECT_EQ(entering.first().at(1).toMap().value(QStringLiteral("firstTab")), 0);
}

TEST_F(TVPairingScreenTest, AViewGoneMidRequestChangesNothing)
{
    // The 100 ms delay keeps the code answer on its way while the view is deleted.
    m_service.route(QStringLiteral("/api/generate-code.php"), [](const test::HttpRequest &) {
        test::HttpResponse r = test::HttpResponse::json(R"({"code":"zz"})");
        r.delayMs = 100;
        return r;
    });
    // The same late code starts the polling of a view that is still there,
    // within the time the gone view was given: the contrast shows that the
    // wait was long enough to see a poll. The gone view goes first, so that
    // no poll of the kept one can still be on its way.
    constexpr qint64 kGoneWaitMs = 1500;
    for (const bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "view gone" : "view kept");
        // Polls and requests are counted anew for each pass, so the two passes can be compared.
        m_polls = 0;
        m_service.clearRequests();
        QElapsedTimer clock;
        clock.start();
        // Made on the heap so that it can be deleted in the middle of its own request.
        auto *state = new TVPairingScreenState;
        state->_generate();
        if (gone) {
            delete state;
            QTest::qWait(int(kGoneWaitMs));
            EXPECT_EQ(m_polls, 0);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_polls > 0; }, 10000));
            EXPECT_LE(clock.elapsed(), kGoneWaitMs) << "the gone view's wait was too short to tell";
            delete state;
        }
        // The request must have gone out in both passes. Otherwise the gone view would show no
        // polls simply because it never asked for a code.
        EXPECT_EQ(m_service.requestCount(QStringLiteral("/api/generate-code.php")), 1);
    }
}

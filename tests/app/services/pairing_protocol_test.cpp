/*
 * Checks the functions that turn the pairing service's replies into codes, expiries, statuses and
 * login credentials, mostly through tables of cases. The tests follow a pairing from start to end:
 * a code and its expiry, the address to poll, the poll reply, then the login it carries and the
 * credentials made from it. Replies are built in memory and the current time is passed in, so
 * results depend on neither a server nor the clock. Only the address test needs ZUVEX_SERVICE_URL,
 * which it sets itself.
 */
#include "services/pairing_protocol.h"

#include "core/http_client.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

// The content type says JSON even when a case passes HTML, so the "not JSON" case is decided by
// the body and not by the header.
HttpResponse answer(const QByteArray &body, int status = 200)
{
    HttpResponse r;
    r.status = status;
    r.body = body;
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

// Text that does not parse, or whose top level is not an object, gives an empty object. A typing
// error in a literal below would therefore be tested as {} instead of being reported.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Noon UTC held as local time. QDateTime compares instants, so the expectations hold in any time
// zone.
const QDateTime kNow = QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc()).toLocalTime();

} // namespace

TEST(PairingProtocol, CodeAnswerGivesTheCodeAndItsExpiry)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
        std::optional<QString> code;
    };
    // A null or absent code falls through to pairing_code, but an empty one counts as present and
    // ends the search: X3 is not used. A status of 500 is refused even though its body holds a
    // usable code.
    const Case cases[] = {
        {"code", R"({"code":"ab12cd"})", 200, QStringLiteral("ab12cd")},
        {"number as text", R"({"code":123456})", 200, QStringLiteral("123456")},
        {"pairing_code when code is null", R"({"code":null,"pairing_code":"X1"})", 200, QStringLiteral("X1")},
        {"pairing_code when code is absent", R"({"pairing_code":"X2"})", 200, QStringLiteral("X2")},
        {"empty code is no code", R"({"code":"","pairing_code":"X3"})", 200, std::nullopt},
        {"no code", R"({"expires_at":5})", 200, std::nullopt},
        {"not an object", R"(["ab"])", 200, std::nullopt},
        {"not JSON", "<html>busy</html>", 200, std::nullopt},
        {"status", R"({"code":"ab"})", 500, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto code = PairingProtocol::readCode(answer(c.body, c.status), kNow);
        // ASSERT stops here on a mismatch, because the next step dereferences the expected code
        // and that needs both sides to hold one.
        ASSERT_EQ(code.has_value(), c.code.has_value());
        if (code) {
            EXPECT_EQ(code->code, *c.code);
        }
    }
}

TEST(PairingProtocol, ExpiryIsReadAsMillisecondsSecondsOrADate)
{
    struct Case
    {
        const char *name;
        // An undefined value is what QJsonObject gives for a key that is not there, so the
        // "missing" case stands for a reply without an expiry.
        QJsonValue value;
        QDateTime expected;
    };
    // A number above 1e12 is milliseconds and one up to and including 1e12 is seconds, so
    // 1700000000 and 1700000000000 name the same instant. Text without an offset is local time.
    // Whatever cannot be read gives ten minutes from now, the 600 seconds added to kNow.
    const Case cases[] = {
        {"seconds", QJsonValue(1700000000.0), QDateTime::fromSecsSinceEpoch(1700000000)},
        {"milliseconds", QJsonValue(1700000000000.0), QDateTime::fromMSecsSinceEpoch(1700000000000)},
        {"exactly 1e12 is seconds", QJsonValue(1000000000000.0), QDateTime::fromSecsSinceEpoch(1000000000000)},
        {"ISO 8601 with offset", QJsonValue(QStringLiteral("2025-03-01T12:10:00Z")), kNow.addSecs(600)},
        {"ISO 8601 with a space", QJsonValue(QStringLiteral("2025-03-01 12:05:00")),
         QDateTime(QDate(2025, 3, 1), QTime(12, 5))},
        {"text that is no date", QJsonValue(QStringLiteral("bientôt")), kNow.addSecs(600)},
        {"missing", QJsonValue(QJsonValue::Undefined), kNow.addSecs(600)},
        {"boolean", QJsonValue(true), kNow.addSecs(600)},
        {"beyond any calendar", QJsonValue(1e300), kNow.addSecs(600)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PairingProtocol::expiry(c.value, kNow), c.expected);
    }
}

TEST(PairingProtocol, PollAddressCarriesCodeAndDeviceAsQueryComponents)
{
    // The base ends with a slash while the expected addresses have just one before their path, so
    // joining the two must not double it.
    qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9/");
    const QUrl url = PairingProtocol::pollUrl(QStringLiteral("AB&C=D+E F"), QStringLiteral("0f/1?x"));
    EXPECT_EQ(url.path(), QStringLiteral("/api/check-pairing.php"));
    const QUrlQuery query(url);
    // The code holds characters that separate query items. Left unescaped, its & would end the
    // value at "AB" and make "C" an item of its own, giving three items where two are expected
    // below.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("AB&C=D+E F"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("device_id"), QUrl::FullyDecoded), QStringLiteral("0f/1?x"));
    EXPECT_EQ(query.queryItems().size(), 2);

    EXPECT_EQ(PairingProtocol::qrPayload(QStringLiteral("AB12")),
              QStringLiteral("http://127.0.0.1:9/configurer-tv.php?code=AB12"));
    // Without a code the payload keeps its shape, with six dashes in the place of the code.
    EXPECT_EQ(PairingProtocol::qrPayload(QString()), QStringLiteral("http://127.0.0.1:9/configurer-tv.php?code=------"));
    EXPECT_EQ(PairingProtocol::codeRequestUrl().toString(), QStringLiteral("http://127.0.0.1:9/api/generate-code.php"));
}

TEST(PairingProtocol, StatusAndAccountOfAPollReply)
{
    using S = PairingProtocol::Status;
    // Only a real JSON true counts as paired; the text "true" and the number 1 leave the status
    // pending, as does an empty reply. The m3u_unsupported status wins over a paired flag in the
    // same reply.
    const std::pair<const char *, S> statuses[] = {
        {R"({"status":"pending"})", S::Pending},
        {R"({})", S::Pending},
        {R"({"paired":"true"})", S::Pending},
        {R"({"paired":1})", S::Pending},
        {R"({"paired":true})", S::Paired},
        {R"({"success":true})", S::Paired},
        {R"({"is_paired":true})", S::Paired},
        {R"({"status":"paired"})", S::Paired},
        {R"({"status":"m3u_unsupported","paired":true})", S::M3uUnsupported},
    };
    for (const auto &[json, expected] : statuses)
        EXPECT_EQ(PairingProtocol::status(object(json)), expected) << json;

    // Ids may be numbers or decimal text but must be above zero, so 0 and -3 give no account, just
    // like text that is no number.
    const std::pair<const char *, std::optional<qint64>> accounts[] = {
        {R"({"account_id":42})", 42}, {R"({"account_id":"17"})", 17}, {R"({"account_id":0})", std::nullopt},
        {R"({"account_id":"douze"})", std::nullopt}, {R"({})", std::nullopt}, {R"({"account_id":-3})", std::nullopt},
    };
    for (const auto &[json, expected] : accounts)
        EXPECT_EQ(PairingProtocol::accountId(object(json)), expected) << json;
}

TEST(PairingProtocol, LoginItemsComeFromTheirFirstPresentKey)
{
    const auto nested = PairingProtocol::readLogin(object(
        R"({"credentials":{"type":"XTREAM","name":"Salon","server":"h","host":null,"user":"u","pass":"p"},
            "username":"ignored"})"));
    // The type is lowered from "XTREAM". Once credentials is an object the login is read from it:
    // the outer username does not replace "u", and the null host does not hide server.
    EXPECT_EQ(nested.mode, QStringLiteral("xtream"));
    EXPECT_EQ(nested.playlistName, QStringLiteral("Salon"));
    EXPECT_EQ(nested.server, QStringLiteral("h"));
    EXPECT_EQ(nested.user, QStringLiteral("u"));
    EXPECT_EQ(nested.password, QStringLiteral("p"));

    // "credentials" that is not an object: the reply itself; defaults; no trimming.
    const auto flat = PairingProtocol::readLogin(
        object(R"({"credentials":"x","serverUrl":" h ","server":"other","xtream_username":"u","password":"p"})"));
    EXPECT_EQ(flat.mode, QStringLiteral("xtream"));
    EXPECT_EQ(flat.playlistName, QStringLiteral("Ma playlist"));
    // Both serverUrl and server are present here, and serverUrl is the one taken.
    EXPECT_EQ(flat.server, QStringLiteral(" h "));
    EXPECT_EQ(flat.user, QStringLiteral("u"));
    EXPECT_EQ(flat.m3uUrl, QString());
}

TEST(PairingProtocol, CredentialsOrTheReasonTheyAreRefused)
{
    using R = PairingProtocol::LoginRefusal;
    struct Case
    {
        const char *name;
        PairingProtocol::PairedLogin login;
        std::variant<XtreamCredentials, R> expected;
    };
    // The two structs list their fields in different orders: the login has server before user, the
    // credentials have user before server. For m3u, user and password come from the query of the
    // link and the server from its scheme, host and port. The login's own server, user and
    // password do not stand in for a missing link.
    const Case cases[] = {
        {"xtream", {"xtream", "Salon", "h:8080", "u", "p", ""}, XtreamCredentials{"Salon", "u", "h:8080", "p"}},
        {"any other mode is xtream", {"stalker", "S", "h", "u", "p", ""}, XtreamCredentials{"S", "u", "h", "p"}},
        {"empty server", {"xtream", "S", "", "u", "p", ""}, R::Incomplete},
        {"empty user", {"xtream", "S", "h", "", "p", ""}, R::Incomplete},
        {"empty password", {"xtream", "S", "h", "u", "", ""}, R::Incomplete},
        {"m3u get.php link on port 8080",
         {"m3u", "S", "", "", "", "http://prov.example:8080/get.php?username=jo&password=pw&type=m3u"},
         XtreamCredentials{"S", "jo", "http://prov.example:8080", "pw"}},
        {"m3u without a link", {"m3u", "S", "h", "u", "p", ""}, R::M3uUnsupported},
        {"m3u link without get.php", {"m3u", "S", "", "", "", "http://h/list.m3u?username=a&password=b"},
         R::M3uUnsupported},
        {"m3u link with an empty password", {"m3u", "S", "", "", "", "http://h/get.php?username=a&password="},
         R::M3uUnsupported},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PairingProtocol::credentials(c.login), c.expected);
    }
}

TEST(PairingProtocol, RemainingTimeAsMinutesAndSeconds)
{
    // 545999 ms is 545 whole seconds, shown as 09:05: the last 999 ms are dropped, not rounded up.
    // 75 minutes is capped at 15:00, and a time already past shows as zero.
    EXPECT_EQ(PairingProtocol::formatRemaining((9 * 60 + 5) * 1000 + 999), QStringLiteral("09:05"));
    EXPECT_EQ(PairingProtocol::formatRemaining(75 * 60 * 1000), QStringLiteral("15:00"));
    EXPECT_EQ(PairingProtocol::formatRemaining(0), QStringLiteral("00:00"));
    EXPECT_EQ(PairingProtocol::formatRemaining(-5000), QStringLiteral("00:00"));
}

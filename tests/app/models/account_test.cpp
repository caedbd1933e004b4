#include "core/errors.h"
#include "models/account.h"

#include <gtest/gtest.h>

TEST(Account, ModeAndActiveFlagAreStrict)
{
    const struct
    {
        QByteArray json;
        LoginMode mode;
        bool active;
    } cases[] = {
        {R"({"mode":"m3u","is_active":true})", LoginMode::m3u, true},
        {R"({"mode":"M3U","is_active":1})", LoginMode::xtream, false},
        {R"({"mode":"xtream","is_active":"true"})", LoginMode::xtream, false},
        {R"({"is_active":"1"})", LoginMode::xtream, false},
        {R"({"mode":null,"is_active":false})", LoginMode::xtream, false},
    };
    for (const auto &c : cases) {
        const Account account = Account::fromApi(QByteArrayView(c.json));
        EXPECT_EQ(account.mode, c.mode) << c.json.constData();
        EXPECT_EQ(account.isActive, c.active) << c.json.constData();
    }
    EXPECT_EQ(loginModeName(LoginMode::m3u), QStringLiteral("m3u"));
    EXPECT_EQ(loginModeName(LoginMode::xtream), QStringLiteral("xtream"));
}

TEST(Account, ReadsTextsAndSurvivesItsStoredForm)
{
    const Account read = Account::fromApi(QByteArrayView(
        R"({"account_id":"17","playlist_name":"Salon","host":"h:80","username":"u","password":"p&q","m3u_url":null})"));
    EXPECT_EQ(read, (Account {17, "Salon", LoginMode::xtream, "h:80", "u", "p&q", "", false}));
    EXPECT_EQ(Account::fromApi(QByteArrayView("{}")), Account());

    const QList<Account> accounts = {read, {3, "M3U", LoginMode::m3u, "", "", "", "http://h/get.php?a=1", true}};
    const QByteArray stored = Account::listToJson(accounts);
    EXPECT_EQ(Account::listFromApi(stored), accounts);
    EXPECT_EQ(accounts[1].toJson(), R"({"account_id":3,"playlist_name":"M3U","mode":"m3u","host":"","username":"",)"
                                    R"("password":"","m3u_url":"http://h/get.php?a=1","is_active":true})");
    EXPECT_THROW(Account::listFromApi(QByteArrayView("[1]")), TypeException);
}

#include "utils/m3u_xtream.h"

#include <gtest/gtest.h>

TEST(M3uXtream, ExtractsTheProviderAndLoginOfAGetPhpLink)
{
    struct Case
    {
        QString link;
        QString host;
        QString username;
        QString password;
    };
    const Case cases[] = {
        {"http://Provider.Example:8080/get.php?username=u1&password=p1&type=m3u_plus&output=ts",
         "http://provider.example:8080", "u1", "p1"},
        {"http://h.example:80/get.php?username=u&password=p", "http://h.example", "u", "p"},
        {"https://h.example:443/get.php?password=p&username=u", "https://h.example", "u", "p"},
        {"https://h.example:80/get.php?username=u&password=p", "https://h.example:80", "u", "p"},
        {"HTTP://H.EXAMPLE/sub/get.php?username=a+b&password=p%26q%3D", "http://h.example", "a b", "p&q="},
        {"http://[::1]:8000/get.php?username=u&password=p", "http://[::1]:8000", "u", "p"},
        {"http://h.example/get.php?username=old&username=new&password=p", "http://h.example", "new", "p"},
    };
    for (const Case &c : cases) {
        const auto login = parseXtreamFromM3u(c.link);
        ASSERT_TRUE(login.has_value()) << c.link.toStdString();
        EXPECT_EQ(login->host, c.host);
        EXPECT_EQ(login->username, c.username);
        EXPECT_EQ(login->password, c.password);
    }
}

TEST(M3uXtream, AnythingElseIsUnsupported)
{
    const QString unsupported[] = {
        "http://h.example/playlist.m3u?username=u&password=p",
        "http://h.example/get.php?username=u",
        "http://h.example/get.php",
        // No usable login: no http(s) scheme, no host, an empty user or password.
        "h.example/get.php?username=u&password=p",
        "ftp://h.example/get.php?username=u&password=p",
        "http:///get.php?username=u&password=p",
        "http://h.example/get.php?username=&password=p",
        "http://h.example/get.php?username=u&password",
        "http://h.example:99999/get.php?username=u&password=p",
        "",
    };
    for (const QString &link : unsupported)
        EXPECT_FALSE(parseXtreamFromM3u(link).has_value()) << link.toStdString();
}

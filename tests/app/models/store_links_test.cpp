#include "models/store_links.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

TEST(StoreLinks, SuiteHoldsEightOtherApplicationsWithTwelveCharacterProductIds)
{
    const QList<ZuvexApp> &apps = StoreLinks::suite();
    ASSERT_EQ(apps.size(), 8);
    QSet<QString> ids;
    for (const ZuvexApp &app : apps) {
        EXPECT_NE(app.id, QStringLiteral("iptv"));
        EXPECT_EQ(app.storeProductId.size(), 12) << app.id.toStdString();
        EXPECT_FALSE(app.nameFr.isEmpty() || app.nameEn.isEmpty() || app.descFr.isEmpty() || app.descEn.isEmpty());
        ids.insert(app.id);
    }
    EXPECT_EQ(ids.size(), 8);
}

TEST(StoreLinks, StorePageIsAnHttpsPageOfExactlyThatProduct)
{
    const QUrl page = StoreLinks::microsoftStorePage(QStringLiteral("9NZUVEXRADIO"));
    EXPECT_TRUE(StoreLinks::isOpenable(page));
    EXPECT_TRUE(page.toString().endsWith(QStringLiteral("/9NZUVEXRADIO"))) << page.toString().toStdString();

    // Nothing but letters and digits reaches the address.
    for (const char *bad : {"", "9N/../x", "9N?x=1", "9N ZUVEX", "9N#frag", "9N%2F"})
        EXPECT_FALSE(StoreLinks::microsoftStorePage(QString::fromUtf8(bad)).isValid()) << bad;
}

TEST(StoreLinks, OnlyHttpsAddressesWithAHostAreOpenable)
{
    const struct
    {
        const char *url;
        bool openable;
    } cases[] = {
        {"https://apps.apple.com/app/x", true},
        {"http://apps.apple.com/app/x", false},
        {"ms-windows-store://pdp/?productid=9NZUVEXRADIO", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoreLinks::isOpenable(QUrl(QString::fromUtf8(c.url))), c.openable) << c.url;
    for (const QUrl &url : {StoreLinks::appStore(), StoreLinks::playStore(), StoreLinks::downloadPage()})
        EXPECT_TRUE(StoreLinks::isOpenable(url)) << url.toString().toStdString();
}

// Every interface language but French shows the English page.
TEST(StoreLinks, EnglishUnlessTheLanguageIsFrench)
{
    EXPECT_FALSE(StoreLinks::englishFor(QStringLiteral("fr")));
    EXPECT_FALSE(StoreLinks::englishFor(QStringLiteral("fr_CA")));
    for (const char *code : {"en", "ar", "de", "es", "it", ""})
        EXPECT_TRUE(StoreLinks::englishFor(QString::fromUtf8(code))) << code;
}

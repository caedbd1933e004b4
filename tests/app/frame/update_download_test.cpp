#include "frame/update_download.h"

#include <gtest/gtest.h>

#include <QList>

// Only an https link goes to the system's browser.
TEST(OffreMiseAJour, OnlyHttpsLinksAreOpened)
{
    QList<QUrl> ouverts;
    OffreMiseAJour::setOuvreurPourTests([&](const QUrl &lien) {
        ouverts << lien;
        return true;
    });
    EXPECT_TRUE(OffreMiseAJour::telecharger(QUrl(QStringLiteral("HTTPS://zuvex.example/setup.exe"))));
    EXPECT_FALSE(OffreMiseAJour::telecharger(QUrl(QStringLiteral("http://zuvex.example/setup.exe"))));
    EXPECT_FALSE(OffreMiseAJour::telecharger(QUrl(QStringLiteral("file:///C:/setup.exe"))));
    EXPECT_FALSE(OffreMiseAJour::telecharger(QUrl()));
    EXPECT_EQ(ouverts, QList<QUrl>{QUrl(QStringLiteral("https://zuvex.example/setup.exe"))});
    OffreMiseAJour::setOuvreurPourTests({});
}

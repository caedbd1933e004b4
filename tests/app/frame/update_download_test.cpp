#include "frame/update_download.h"

#include <gtest/gtest.h>

#include <QList>

// Only an https link goes to the system's browser.
TEST(UpdateDownload, OnlyHttpsLinksAreOpened)
{
    QList<QUrl> opened;
    UpdateDownload::setOpenerForTests([&](const QUrl &link) {
        opened << link;
        return true;
    });
    EXPECT_TRUE(UpdateDownload::download(QUrl(QStringLiteral("HTTPS://zuvex.example/setup.exe"))));
    EXPECT_FALSE(UpdateDownload::download(QUrl(QStringLiteral("http://zuvex.example/setup.exe"))));
    EXPECT_FALSE(UpdateDownload::download(QUrl(QStringLiteral("file:///C:/setup.exe"))));
    EXPECT_FALSE(UpdateDownload::download(QUrl()));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://zuvex.example/setup.exe"))});
    UpdateDownload::setOpenerForTests({});
}

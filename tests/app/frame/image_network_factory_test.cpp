// Pictures of the views go through one disk cache: a picture seen once is
// not asked of the network again, even by a new engine.
#include "frame/image_network_factory.h"

#include "http_test_server.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Encodes a small red square in memory, so the server has a body that really decodes. Bytes that
// are no picture would end the Image in Error, and the cache check would have nothing to work on.
QByteArray png()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Loads one picture in a fresh engine and window; gives the Image's status.
int loadPicture(const QUrl &url)
{
    QQmlEngine engine;
    // The factory has to be in place before the engine makes its first network manager, so it is
    // installed ahead of the component that loads the picture.
    ImageNetworkFactory::installOn(&engine);
    QQuickWindow window;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
    std::unique_ptr<QQuickItem> image(qobject_cast<QQuickItem *>(component.create()));
    if (!image)
        return -1;
    image->setParentItem(window.contentItem());
    image->setProperty("source", url);
    (void)QTest::qWaitFor([&] {
        const int status = image->property("status").toInt();
        return status == 1 || status == 3; // Ready or Error
    }, 10000);
    // A wait that runs out is not reported here. The status is returned as it stands, for example
    // 2 while still loading, and the caller's comparison with 1 or 3 then fails.
    return image->property("status").toInt();
}

} // namespace

TEST(ImageNetworkFactory, PicturesAreCachedOnDiskAcrossEngines)
{
    test::HttpTestServer server;
    test::HttpResponse picture;
    picture.body = png();
    picture.contentType = "image/png";
    picture.headers = {{"Cache-Control", "max-age=3600"}};
    server.route(QStringLiteral("/t/p/w185/poster.png"), picture);
    server.route(QStringLiteral("/broken.png"), test::HttpResponse::text("not found", 404));
    const QUrl url = server.url(QStringLiteral("/t/p/w185/poster.png"));

    EXPECT_EQ(loadPicture(url), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/t/p/w185/poster.png")), 1);

    QNetworkDiskCache cache;
    cache.setCacheDirectory(ImageNetworkFactory::cacheDirectory());
    // A second cache object on the same directory shows when the entry has reached the disk.
    // Without this wait the next load could start before the picture is stored and ask the server
    // again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.metaData(url).isValid(); }, 5000));

    EXPECT_EQ(loadPicture(url), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/t/p/w185/poster.png")), 1);

    EXPECT_EQ(loadPicture(server.url(QStringLiteral("/broken.png"))), 3);
}

TEST(ImageNetworkFactory, ManagersFollowOnlyEquallySafeRedirects)
{
    ImageNetworkFactory factory;
    std::unique_ptr<QNetworkAccessManager> nam(factory.create(nullptr));
    EXPECT_EQ(nam->redirectPolicy(), QNetworkRequest::NoLessSafeRedirectPolicy);
    auto *cache = qobject_cast<QNetworkDiskCache *>(nam->cache());
    ASSERT_TRUE(cache);
    // QNetworkDiskCache ends its directory with a slash, hence the one added to the expected path.
    EXPECT_EQ(cache->cacheDirectory(), ImageNetworkFactory::cacheDirectory() + u'/');
    EXPECT_EQ(cache->maximumCacheSize(), ImageNetworkFactory::kCacheBytes);
}

/*
 * Supplies QML engines with network access managers that share HttpClient's setup and one picture
 * cache folder.
 */
#include "frame/image_network_factory.h"

#include "core/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

QNetworkAccessManager *ImageNetworkFactory::create(QObject *parent)
{
    auto *nam = new QNetworkAccessManager(parent);
    HttpClient::configure(nam);
    // Parented to the manager, so the cache is deleted with it.
    auto *cache = new QNetworkDiskCache(nam);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(kCacheBytes);
    nam->setCache(cache);
    return nam;
}

QString ImageNetworkFactory::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

void ImageNetworkFactory::installOn(QQmlEngine *engine)
{
    // The engine does not own its factory; a static keeps it alive after this call.
    static ImageNetworkFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}

#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

// The access managers of the pictures that the views load (posters, logos,
// previews): every one stores its answers in one disk cache under the
// application's cache folder, so a picture seen once is not downloaded again
// on the next run. The QML engine asks for one manager per thread that
// loads (its picture loader has its own).
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;

    QNetworkAccessManager *create(QObject *parent) override;

    // The cache folder ("images" in the application's cache location).
    static QString cacheDirectory();
    // Gives `engine` the process's one factory, before it loads anything.
    static void installOn(QQmlEngine *engine);
};

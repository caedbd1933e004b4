#include "qml/touch_view_kit.h"

#include "core/preferences.h"
#include "providers/content_provider.h"
#include "services/app_database.h"
#include "services/epg_service.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "utils/run_detached.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

void TouchViewKit::seedChannels(int count)
{
    QList<LiveChannel> all;
    all.reserve(count);
    for (int i = 1; i <= count; ++i) {
        LiveChannel c;
        c.streamId = i;
        c.name = QStringLiteral("Chaine %1").arg(i);
        c.categoryId = QStringLiteral("1");
        all.append(c);
    }
    runDetached(seed(std::move(all)));
}

void TouchViewKit::seedFilms(const QVariantList &films)
{
    QList<Movie> all;
    for (const QVariant &f : films) {
        Movie m;
        m.streamId = f.toList().value(0).toLongLong();
        m.name = f.toList().value(1).toString();
        m.categoryId = QStringLiteral("1");
        all.append(m);
    }
    runDetached(seedMovies(std::move(all)));
}

void TouchViewKit::seedKind(const QString &kind, const QVariantList &categories, const QVariantList &items)
{
    QList<XtCategory> cats;
    for (const QVariant &c : categories)
        cats.append({c.toList().value(0).toString(), c.toList().value(1).toString(), 0});
    QList<LiveChannel> live;
    QList<Movie> movies;
    QList<Series> shows;
    for (const QVariant &v : items) {
        const QVariantList f = v.toList();
        const QString picture = f.value(3).toString();
        const std::optional<QString> image = picture.isEmpty() ? std::nullopt : std::optional<QString>(picture);
        if (kind == QLatin1String("live")) {
            LiveChannel c;
            c.streamId = f.value(0).toLongLong();
            c.name = f.value(1).toString();
            c.categoryId = f.value(2).toString();
            c.streamIcon = image;
            live.append(c);
        } else if (kind == QLatin1String("movie")) {
            Movie m;
            m.streamId = f.value(0).toLongLong();
            m.name = f.value(1).toString();
            m.categoryId = f.value(2).toString();
            if (image)
                m.streamIcon = image->toUtf8();
            if (const qint64 year = f.value(4).toLongLong(); year > 0)
                m.year = year;
            movies.append(m);
        } else {
            Series s;
            s.seriesId = f.value(0).toLongLong();
            s.name = f.value(1).toString();
            s.categoryId = f.value(2).toString();
            s.cover = image;
            shows.append(s);
        }
    }
    if (kind == QLatin1String("live"))
        runDetached(seedWhole(CatalogKind::liveCategories, CatalogKind::liveChannels, cats, live));
    else if (kind == QLatin1String("movie"))
        runDetached(seedWhole(CatalogKind::movieCategories, CatalogKind::movies, cats, movies));
    else
        runDetached(seedWhole(CatalogKind::seriesCategories, CatalogKind::series, cats, shows));
}

void TouchViewKit::serveProgrammes(const QString &title)
{
    EpgService::resetForTests();
    if (title.isEmpty()) {
        EpgService::setLoaderForTests({});
        return;
    }
    EpgService::setLoaderForTests([title](const XtreamApi &, qint64) -> QCoro::Task<QList<EpgEntry>> {
        const QDateTime now = QDateTime::currentDateTime();
        co_return QList<EpgEntry>{{title, {}, now.addSecs(-600), now.addSecs(1200)}};
    });
}

void TouchViewKit::showAllCategories()
{
    runDetached(unhideAll());
}

void TouchViewKit::setLiveFavourites(const QStringList &ids)
{
    Preferences::instance().setStringList(QStringLiteral("fav_live"), ids);
    FavoritesService::bumpRevision();
}

void TouchViewKit::sendKey(QQuickItem *item, bool press, int key, bool autoRepeat, double timestamp)
{
    if (!item || !item->window())
        return;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(quint64(timestamp));
    QCoreApplication::sendEvent(item->window(), &event);
}

void TouchViewKit::typeText(QQuickItem *item, const QString &text)
{
    if (!item || !item->window())
        return;
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(item->window(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(item->window(), &release);
    }
}

void TouchViewKit::capturePlayers(bool on)
{
    m_opened.clear();
    emit openedChanged();
    m_capture.reset();
    if (!on)
        return;
    m_capture = std::make_unique<test::PlayerCapture>();
    m_capture->onOpened = [this] {
        m_opened = QStringLiteral("%1/%2/%3").arg(m_capture->queue.size()).arg(m_capture->start).arg(m_capture->title);
        emit openedChanged();
    };
}

QCoro::Task<> TouchViewKit::seed(QList<LiveChannel> all)
{
    setSeeded(false);
    AppDatabase::ensureInitialized();
    const QList<XtCategory> categories{{QStringLiteral("1"), QStringLiteral("Infos"), 0}};
    co_await CatalogCache::ecrire(1, CatalogKind::liveCategories, categories, QString());
    co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, ContentProvider::kAllId);
    co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, QStringLiteral("1"));
    useAccount();
    setSeeded(true);
}

QCoro::Task<> TouchViewKit::seedMovies(QList<Movie> all)
{
    setSeeded(false);
    AppDatabase::ensureInitialized();
    co_await CatalogCache::ecrire(1, CatalogKind::movies, all, ContentProvider::kAllId);
    useAccount();
    setSeeded(true);
}

QCoro::Task<> TouchViewKit::unhideAll()
{
    setSeeded(false);
    for (const QString &id : co_await HiddenCategoriesService::getLiveHidden())
        co_await HiddenCategoriesService::toggleLive(id);
    for (const QString &id : co_await HiddenCategoriesService::getMoviesHidden())
        co_await HiddenCategoriesService::toggleMovies(id);
    for (const QString &id : co_await HiddenCategoriesService::getSeriesHidden())
        co_await HiddenCategoriesService::toggleSeries(id);
    setSeeded(true);
}

template<typename T>
QCoro::Task<> TouchViewKit::seedWhole(CatalogKind categoriesKind, CatalogKind itemsKind,
                                      QList<XtCategory> categories, QList<T> all)
{
    setSeeded(false);
    AppDatabase::ensureInitialized();
    co_await CatalogCache::ecrire(1, categoriesKind, categories, QString());
    co_await CatalogCache::ecrire(1, itemsKind, all, ContentProvider::kAllId);
    for (const XtCategory &category : categories) {
        QList<T> own;
        for (const T &item : all)
            if (item.categoryId == category.categoryId)
                own.append(item);
        co_await CatalogCache::ecrire(1, itemsKind, own, category.categoryId);
    }
    useAccount();
    setSeeded(true);
}

void TouchViewKit::useAccount()
{
    ContentProvider *catalogue = ContentProvider::instance();
    catalogue->clear();
    catalogue->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("http://127.0.0.1:1"),
                               QStringLiteral("p")});
    catalogue->setActiveAccount(1);
}

void TouchViewKit::setSeeded(bool seeded)
{
    m_seeded = seeded;
    emit seededChanged();
}

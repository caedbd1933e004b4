#include "qml/view_test_kit.h"

#include "core/preferences.h"
#include "frame/lecteurs_ouverts.h"
#include "memory_secure_store.h"
#include "player/track_choices.h"
#include "providers/content_provider.h"
#include "screens/player/channel_guide_state.h"
#include "screens/tv/connect_tv_screen.h"
#include "screens/tv/poster_list_model.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "services/playback_progress_service.h"
#include "services/subscription_service.h"
#include "services/windows_update_service.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"

#include <QDir>
#include <QPropertyAnimation>

#include <algorithm>
#include <memory>

namespace {

QList<MediaTrack> tracksFrom(const QVariantList &list)
{
    QList<MediaTrack> tracks{MediaTrack::automatic(), MediaTrack::none()};
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        tracks << MediaTrack{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("title")).toString(),
                             map.value(QStringLiteral("language")).toString()};
    }
    return tracks;
}

} // namespace

int ViewTestKit::openPlayers() const
{
    return LecteursOuverts::nombre();
}

void ViewTestKit::setTracks(QObject *choices, const QVariantList &audio, const QVariantList &subtitles,
                            const QString &currentAudio, const QString &currentSubtitle)
{
    auto *target = qobject_cast<TrackChoices *>(choices);
    if (!target)
        return;
    target->setSwitcher(&m_player);
    target->setTracks({tracksFrom(audio), tracksFrom(subtitles), {}}, MediaTrack{currentAudio, {}, {}},
                      MediaTrack{currentSubtitle, {}, {}});
}

QString ViewTestKit::storedText(const QString &key) const
{
    return Preferences::instance().getString(key).value_or(QString());
}

QStringList ViewTestKit::storedList(const QString &key) const
{
    return Preferences::instance().getStringList(key).value_or(QStringList());
}

void ViewTestKit::seedLiveCatalogue(const QVariantList &categories, const QVariantList &channels)
{
    QList<XtCategory> cats;
    for (const QVariant &c : categories)
        cats.append({c.toList().value(0).toString(), c.toList().value(1).toString(), 0});
    QList<LiveChannel> all;
    for (const QVariant &c : channels) {
        LiveChannel channel;
        channel.streamId = c.toList().value(0).toLongLong();
        channel.name = c.toList().value(1).toString();
        channel.categoryId = c.toList().value(2).toString();
        all.append(channel);
    }
    runDetached(seed(cats, all));
}

void ViewTestKit::forgetCatalogue()
{
    ContentProvider::instance()->setActiveAccount(0);
    ContentProvider::instance()->clear();
    runDetached(CatalogCache::viderCompte(1));
    m_seeded = false;
}

void ViewTestKit::seedMovieCategories(const QVariantList &categories, const QVariantList &films)
{
    QList<XtCategory> cats;
    for (const QVariant &c : categories)
        cats.append({c.toList().value(0).toString(), c.toList().value(1).toString(), 0});
    QList<Movie> movies;
    for (const QVariant &f : films) {
        Movie movie;
        movie.streamId = f.toList().value(0).toLongLong();
        movie.name = f.toList().value(1).toString();
        movie.categoryId = f.toList().value(2).toString();
        movies.append(movie);
    }
    runDetached(seedMovies(cats, movies));
}

void ViewTestKit::seedFavoriteCatalogue(const QVariantList &channels, const QVariantList &films,
                                        const QVariantList &series, const QVariantList &starred)
{
    QList<LiveChannel> live;
    for (const QVariant &c : channels) {
        LiveChannel channel;
        channel.streamId = c.toList().value(0).toLongLong();
        channel.name = c.toList().value(1).toString();
        channel.categoryId = QStringLiteral("1");
        if (!c.toList().value(2).toString().isEmpty())
            channel.streamIcon = c.toList().value(2).toString();
        live.append(channel);
    }
    QList<Movie> movies;
    for (const QVariant &f : films) {
        Movie m;
        m.streamId = f.toList().value(0).toLongLong();
        m.name = f.toList().value(1).toString();
        m.categoryId = QStringLiteral("10");
        if (!f.toList().value(2).toString().isEmpty())
            m.streamIcon = f.toList().value(2).toString().toUtf8();
        movies.append(m);
    }
    QList<Series> shows;
    for (const QVariant &v : series) {
        Series s;
        s.seriesId = v.toList().value(0).toLongLong();
        s.name = v.toList().value(1).toString();
        s.categoryId = QStringLiteral("20");
        if (!v.toList().value(2).toString().isEmpty())
            s.cover = v.toList().value(2).toString();
        shows.append(s);
    }
    runDetached(seedFavorites(live, movies, shows, starred));
}

void ViewTestKit::toggleFilm(qint64 id)
{
    runDetached(FavoritesService::toggleMovie(id));
}

QString ViewTestKit::artefactFile(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ZUVEX_ARTEFACT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

void ViewTestKit::useMemorySecretStore(bool memory)
{
    m_secretStore = memory ? std::make_shared<test::MemorySecureStore>() : nullptr;
    CredentialsStore::setStorage(m_secretStore);
}

void ViewTestKit::setSecretStoreFailing(bool failing)
{
    if (m_secretStore)
        m_secretStore->failing = failing;
}

void ViewTestKit::setTvDevice(bool tv)
{
    if (tv)
        DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return true; });
    else
        DeviceType::resetForTests();
    runDetached(DeviceType::ensureInitialized());
}

void ViewTestKit::setTouchDevice()
{
    DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return false; });
    runDetached(DeviceType::ensureInitialized());
}

void ViewTestKit::setCameraPresent(bool present)
{
    ConnectTVScreenState::setCameraPresentForTests(present);
}

void ViewTestKit::resetCamera()
{
    ConnectTVScreenState::setCameraPresentForTests(std::nullopt);
}

void ViewTestKit::seedResume(qint64 streamId, const QString &title, int positionSec, int durationSec)
{
    m_resumeSeeded = false;
    runDetached([](ViewTestKit *self, qint64 id, QString name, int at, int duration) -> QCoro::Task<> {
        co_await PlaybackProgressService::enregistrer(1, QStringLiteral("movie"), id, 0, at, duration, name,
                                                      QString());
        self->m_resumeSeeded = true;
    }(this, streamId, title, positionSec, durationSec));
}

double ViewTestKit::storedNumber(const QString &key) const
{
    return Preferences::instance().getDouble(key).value_or(qQNaN());
}

void ViewTestKit::forgetSubscription()
{
    SubscriptionService::resetForTests();
    Preferences::instance().remove(AccountsService::cle(QStringLiteral("abonnement_v1")));
}

void ViewTestKit::useProvider(const QString &baseUrl)
{
    // As at start-up: the catalogue cache finds its database open.
    AppDatabase::ensureInitialized();
    ContentProvider::instance()->setCredentials({QStringLiteral("Salon"), QStringLiteral("u"), baseUrl,
                                                 QStringLiteral("p")});
}

void ViewTestKit::catchPlayer()
{
    m_played.reset(); // the last capture goes before the next one comes
    m_played = std::make_unique<test::PlayerCapture>();
}

QVariantMap ViewTestKit::played() const
{
    if (!m_played)
        return {};
    QVariantMap played{{QStringLiteral("count"), m_played->count}};
    if (m_played->count > 0) {
        played.insert(QStringLiteral("size"), int(m_played->queue.size()));
        played.insert(QStringLiteral("start"), m_played->start);
        played.insert(QStringLiteral("title"), m_played->title);
    }
    return played;
}

void ViewTestKit::stopGuideClock(QObject *state, const QDateTime &now)
{
    if (auto *guide = qobject_cast<ChannelGuideState *>(state))
        guide->setClock([now] { return now; });
}

void ViewTestKit::releasePlayer()
{
    m_played.reset();
}

bool ViewTestKit::scrolling(QObject *flickable) const
{
    if (!flickable)
        return false;
    const auto animations = flickable->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly);
    return std::any_of(animations.cbegin(), animations.cend(), [](const QPropertyAnimation *a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

QObject *ViewTestKit::popupOf(QQuickItem *item) const
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem")) {
            QObject *popup = item->parent();
            return popup && popup->inherits("QQuickPopup") ? popup : nullptr;
        }
    }
    return nullptr;
}

QObject *ViewTestKit::posterList(const QVariantList &items, bool series, const QString &listTitle)
{
    auto *model = new PosterListModel(this);
    QList<Movie> movies;
    QList<Series> shows;
    for (const QVariant &item : items) {
        const QVariantMap fields = item.toMap();
        const QString image = fields.value(QStringLiteral("image")).toString();
        if (series) {
            Series s;
            s.seriesId = fields.value(QStringLiteral("id")).toLongLong();
            s.name = fields.value(QStringLiteral("name")).toString();
            if (!image.isEmpty())
                s.cover = image;
            shows.append(s);
        } else {
            Movie m;
            m.streamId = fields.value(QStringLiteral("id")).toLongLong();
            m.name = fields.value(QStringLiteral("name")).toString();
            if (!image.isEmpty())
                m.streamIcon = image.toUtf8();
            movies.append(m);
        }
    }
    if (series)
        model->setSeries(std::make_shared<const QList<Series>>(shows), listTitle);
    else
        model->setMovies(std::make_shared<const QList<Movie>>(movies), listTitle);
    return model;
}

QCoro::Task<> ViewTestKit::seed(QList<XtCategory> categories, QList<LiveChannel> all)
{
    m_seeded = false;
    AppDatabase::ensureInitialized();
    co_await CatalogCache::ecrire(1, CatalogKind::liveCategories, categories, QString());
    co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, ContentProvider::kAllId);
    for (const XtCategory &category : categories) {
        QList<LiveChannel> own;
        for (const LiveChannel &c : all)
            if (c.categoryId == category.categoryId)
                own.append(c);
        co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, own, category.categoryId);
    }
    ContentProvider::instance()->setActiveAccount(1);
    m_seeded = true;
}

QCoro::Task<> ViewTestKit::seedFavorites(QList<LiveChannel> live, QList<Movie> movies, QList<Series> shows,
                                         QVariantList starred)
{
    m_seeded = false;
    AppDatabase::ensureInitialized();
    co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, live, ContentProvider::kAllId);
    co_await CatalogCache::ecrire(1, CatalogKind::movies, movies, ContentProvider::kAllId);
    co_await CatalogCache::ecrire(1, CatalogKind::series, shows, ContentProvider::kAllId);
    const QList<qint64> oldLive = co_await FavoritesService::getLiveIds();
    for (qint64 id : oldLive)
        co_await FavoritesService::toggleLive(id);
    const QList<qint64> oldFilms = co_await FavoritesService::getMoviesIds();
    for (qint64 id : oldFilms)
        co_await FavoritesService::toggleMovie(id);
    const QList<qint64> oldSeries = co_await FavoritesService::getSeriesIds();
    for (qint64 id : oldSeries)
        co_await FavoritesService::toggleSeries(id);
    for (const QVariant &id : starred.value(0).toList())
        co_await FavoritesService::toggleLive(id.toLongLong());
    for (const QVariant &id : starred.value(1).toList())
        co_await FavoritesService::toggleMovie(id.toLongLong());
    for (const QVariant &id : starred.value(2).toList())
        co_await FavoritesService::toggleSeries(id.toLongLong());
    ContentProvider::instance()->setActiveAccount(1);
    m_seeded = true;
}

QCoro::Task<> ViewTestKit::seedMovies(QList<XtCategory> categories, QList<Movie> movies)
{
    m_seeded = false;
    AppDatabase::ensureInitialized();
    co_await CatalogCache::ecrire(1, CatalogKind::movieCategories, categories, QString());
    for (const XtCategory &category : categories) {
        QList<Movie> inCategory;
        for (const Movie &movie : movies)
            if (movie.categoryId == category.categoryId)
                inCategory.append(movie);
        if (!inCategory.isEmpty())
            co_await CatalogCache::ecrire(1, CatalogKind::movies, inCategory, category.categoryId);
    }
    ContentProvider::instance()->setActiveAccount(1);
    m_seeded = true;
}

void ViewTestKit::checkForUpdate(QObject *navigator)
{
    WindowsUpdateService::resetForTests();
    runDetached(WindowsUpdateService::verifier(navigator));
}

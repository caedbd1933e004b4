#include "core/method_channel.h"
#include "core/preferences.h"
#include "frame/image_network_factory.h"
#include "frame/lecteurs_ouverts.h"
#include "frame/pointer_motion.h"
#include "http_test_server.h"
#include "memory_secure_store.h"
#include "own_warnings.h"
#include "player/player_engine.h"
#include "player/player_queue.h"
#include "player/track_choices.h"
#include "providers/content_provider.h"
#include "screens/player/channel_guide_state.h"
#include "screens/player/player_opening.h"
#include "screens/player/tv_player_screen_state.h"
#include "screens/tv/connect_tv_screen.h"
#include "screens/tv/poster_list_model.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/epg_service.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/subscription_service.h"
#include "services/xtream_api.h"
#include "utils/device_type.h"
#include "utils/run_detached.h"
#include "view_layout.h"

#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QtQuickTest>

#include <algorithm>
#include <memory>

// The maker's service as the views' tests fake it (QML: `FakeService` from
// "ZuvexTest"): fixed answers per path on a loopback port, which `use()`
// makes the program's service address until `restore()`.
class FakeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)

public:
    QString baseUrl() const { return m_server.baseUrl(); }

    Q_INVOKABLE void route(const QString &path, const QString &body, int status = 200, int delayMs = 0)
    {
        test::HttpResponse response = test::HttpResponse::json(body.toUtf8(), status);
        response.delayMs = delayMs;
        m_server.route(path, response);
    }
    Q_INVOKABLE int requestCount(const QString &path) const { return m_server.requestCount(path); }
    Q_INVOKABLE void use() { qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8()); }
    Q_INVOKABLE void restore()
    {
        m_server.clearRequests();
        qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
    }

private:
    test::HttpTestServer m_server;
};

namespace {

// Stands in for the media engine where a view needs tracks: records the
// selections it is asked for.
class FakeTrackPlayer : public TrackSwitcher
{
public:
    QStringList calls;

    MediaTrack currentAudioTrack() const override { return MediaTrack::none(); }
    QCoro::Task<> setAudioTrack(MediaTrack track) override { return record(QStringLiteral("aid=") + track.id); }
    QCoro::Task<> setSubtitleTrack(MediaTrack track) override { return record(QStringLiteral("sid=") + track.id); }

private:
    QCoro::Task<> record(QString call)
    {
        calls << call;
        co_return;
    }
};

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

// Stands in for the media engine under the player view: records what the
// view asks of it; a stop reports position 0, and play/pause the new
// playing state, as the engine does.
class FakeViewEngine final : public PlayerEngine
{
public:
    using PlayerEngine::PlayerEngine;

    void openUrl(const QString &url) override { calls << QStringLiteral("open ") + url; }
    bool isPlaying() const override { return playing; }
    double position() const override { return pos; }
    double duration() const override { return dur; }
    MediaTracks tracks() const override { return {}; }
    void togglePlay() override
    {
        calls << QStringLiteral("toggle");
        playing = !playing;
        emit playingReported(playing);
    }
    void seek(double seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }
    void setVolume(double) override {}
    QCoro::Task<> stop() override
    {
        calls << QStringLiteral("stop");
        pos = 0;
        emit positionReported(0);
        co_return;
    }
    TrackSwitcher *trackSwitcher() override { return nullptr; }

    QStringList calls;
    bool playing = true;
    double pos = 0;
    double dur = 0;
};

} // namespace

// The player view on a stand-in engine and stand-in services (QML:
// `PlayerViewKit` from "ZuvexTest"): queues to open, the engine's calls, the
// stored resume position, the saves and the syncs.
class PlayerViewKit : public QObject
{
    Q_OBJECT
public:
    PlayerViewKit()
    {
        TvPlayerScreenState::setStandInForTests({[this](QObject *parent) {
                                                     m_engine = new FakeViewEngine(parent);
                                                     return m_engine.data();
                                                 },
                                                 [this] { return services(); }});
    }
    ~PlayerViewKit() override { TvPlayerScreenState::setStandInForTests({}); }

    Q_INVOKABLE QObject *liveQueue(int count)
    {
        QList<LiveChannel> channels;
        for (int i = 0; i < count; ++i) {
            LiveChannel channel;
            channel.streamId = 100 + i;
            channel.name = QStringLiteral("|FR| Chaine <b>%1</b>").arg(i);
            channels << channel;
        }
        return new PlayerQueueHolder(PlayerQueue::live(api(), channels));
    }
    Q_INVOKABLE QObject *movieQueue(int count)
    {
        QList<Movie> movies;
        for (int i = 0; i < count; ++i) {
            Movie movie;
            movie.streamId = 500 + i;
            movie.name = QStringLiteral("Film %1").arg(i);
            movie.containerExtension = QStringLiteral("mp4");
            movies << movie;
        }
        return new PlayerQueueHolder(PlayerQueue::movies(api(), movies));
    }
    // The engine's calls since the last reset; stream addresses shortened
    // to their last path part ("open 101.ts").
    Q_INVOKABLE QStringList calls() const
    {
        QStringList out;
        if (!m_engine)
            return out;
        for (const QString &call : std::as_const(m_engine->calls))
            out << (call.startsWith(QStringLiteral("open ")) ? QStringLiteral("open ") + call.section(QLatin1Char('/'), -1)
                                                              : call);
        return out;
    }
    Q_INVOKABLE void resetCalls()
    {
        if (m_engine)
            m_engine->calls.clear();
    }
    Q_INVOKABLE void report(double position, double duration)
    {
        if (!m_engine)
            return;
        m_engine->pos = position;
        m_engine->dur = duration;
        emit m_engine->durationReported(duration);
        emit m_engine->positionReported(position);
    }
    // The resume position stored for every entry; a negative one: none.
    Q_INVOKABLE void setStored(int positionSec, int durationSec)
    {
        m_stored = positionSec;
        m_storedDuration = durationSec;
    }
    // The programme on air of every live entry (empty: none).
    Q_INVOKABLE void setProgramme(const QString &title) { m_programme = title; }
    // "<type> <id> <position>" per save.
    Q_INVOKABLE QStringList saves() const { return m_saves; }
    Q_INVOKABLE int syncs() const { return m_syncs; }
    Q_INVOKABLE void clear()
    {
        m_saves.clear();
        m_syncs = 0;
        m_stored = -1;
        m_programme.clear();
        resetCalls();
    }

private:
    static XtreamApi api()
    {
        return XtreamApi({QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("h:1"), QStringLiteral("p")});
    }

    PlayerScreenServices services()
    {
        PlayerScreenServices s;
        s.activeAccount = [] { return std::optional<qint64>(7); };
        s.lire = [this](qint64, qint64 id, QString type) -> QCoro::Task<std::optional<PlaybackProgress>> {
            if (m_stored < 0)
                co_return std::nullopt;
            co_return PlaybackProgress(type, id, 0, m_stored, m_storedDuration, {}, {}, {});
        };
        s.enregistrer = [this](qint64, QString type, qint64 id, qint64, qint64 position, qint64, QString,
                               QString) -> QCoro::Task<> {
            m_saves << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(position);
            co_return;
        };
        s.synchroniser = [this]() -> QCoro::Task<> {
            ++m_syncs;
            co_return;
        };
        s.basculerPleinEcran = []() -> QCoro::Task<bool> { co_return false; };
        s.quitterPleinEcran = []() -> QCoro::Task<bool> { co_return false; };
        s.currentTime = [] { return QDateTime::currentDateTime(); };
        s.shortEpg = [this](qint64) -> QCoro::Task<QList<EpgEntry>> {
            if (m_programme.isEmpty())
                co_return QList<EpgEntry>{};
            const QDateTime now = QDateTime::currentDateTime();
            co_return QList<EpgEntry>{{m_programme, {}, now.addSecs(-600), now.addSecs(1200)}};
        };
        return s;
    }

    QPointer<FakeViewEngine> m_engine;
    QStringList m_saves;
    int m_syncs = 0;
    int m_stored = -1;
    int m_storedDuration = 0;
    QString m_programme;
};

// What the view tests need beyond the module: tracks for the track views,
// and a look at the stored preferences.
class ViewTestKit : public QObject
{
    Q_OBJECT
public:
    // How many player views the window's close handling counts open.
    Q_INVOKABLE int openPlayers() const { return LecteursOuverts::nombre(); }
    // Feeds `choices` (a TrackChoices) as the engine would: track lists of
    // {id, title, language} and the current audio and subtitle ids; its
    // choices are recorded in `trackCalls`.
    Q_INVOKABLE void setTracks(QObject *choices, const QVariantList &audio, const QVariantList &subtitles,
                               const QString &currentAudio, const QString &currentSubtitle)
    {
        auto *target = qobject_cast<TrackChoices *>(choices);
        if (!target)
            return;
        target->setSwitcher(&m_player);
        target->setTracks({tracksFrom(audio), tracksFrom(subtitles), {}}, MediaTrack{currentAudio, {}, {}},
                          MediaTrack{currentSubtitle, {}, {}});
    }
    Q_INVOKABLE QStringList trackCalls() const { return m_player.calls; }
    Q_INVOKABLE QString storedText(const QString &key) const
    {
        return Preferences::instance().getString(key).value_or(QString());
    }
    Q_INVOKABLE QStringList storedList(const QString &key) const
    {
        return Preferences::instance().getStringList(key).value_or(QStringList());
    }
    // Puts a live catalogue in the disk cache of account 1 and makes it the
    // catalogue holder's account: categories are [id, name] pairs, channels
    // [stream id, name, category id]. `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedLiveCatalogue(const QVariantList &categories, const QVariantList &channels)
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
    Q_INVOKABLE bool liveCatalogueSeeded() const { return m_seeded; }
    // Leaves the holder without an account or a client again, and account
    // 1's disk cache empty, as the views' other tests expect it: a list one
    // test seeded would otherwise be served to the next from the cache.
    Q_INVOKABLE void forgetCatalogue()
    {
        ContentProvider::instance()->setCompteActif(0);
        ContentProvider::instance()->clear();
        runDetached(CatalogCache::viderCompte(1));
        m_seeded = false;
    }
    // Puts film categories ([id, name] pairs) and their films ([stream id,
    // name, category id], optional) in the disk cache of account 1 and makes
    // it the holder's account; `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedMovieCategories(const QVariantList &categories, const QVariantList &films = {})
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
    // Puts complete lists of channels, films and series ([id, name, picture]
    // each) in the disk cache of account 1, makes it the holder's account and
    // stars the given ids of each kind, in the given order; favourites of
    // earlier seeds are dropped. `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedFavoriteCatalogue(const QVariantList &channels, const QVariantList &films,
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
    // Stars or unstars a film, as a press elsewhere in the interface would.
    Q_INVOKABLE void toggleFilm(qint64 id) { runDetached(FavoritesService::toggleMovie(id)); }

    // Where a view test keeps a screenshot: the run's artefact folder
    // (ZUVEX_ARTEFACT_DIR), else the temporary folder.
    Q_INVOKABLE QString artefactFile(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ZUVEX_ARTEFACT_DIR", QDir::tempPath());
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }
    // A protected store in memory in place of the platform's (true), or the
    // platform's again (false), for views that store a login.
    Q_INVOKABLE void useMemorySecretStore(bool memory)
    {
        CredentialsStore::setStockage(memory ? std::make_shared<test::MemorySecureStore>() : nullptr);
    }
    // The device counts as a TV (true) or as this machine says (false);
    // `DeviceType.isTv` tells when the answer is in.
    Q_INVOKABLE void setTvDevice(bool tv)
    {
        if (tv)
            DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return true; });
        else
            DeviceType::resetForTests();
        runDetached(DeviceType::ensureInitialized());
    }
    // The device counts as a touch device (no TV), whatever this machine
    // says; `DeviceType.isTv` tells when the answer is in.
    Q_INVOKABLE void setTouchDevice()
    {
        DeviceType::resetForTests([]() -> QCoro::Task<bool> { co_return false; });
        runDetached(DeviceType::ensureInitialized());
    }
    // A camera is there (true) or not (false) for the pairing page's
    // scanner; resetCamera() asks the devices again.
    Q_INVOKABLE void setCameraPresent(bool present) { ConnectTVScreenState::setCameraPresentForTests(present); }
    Q_INVOKABLE void resetCamera() { ConnectTVScreenState::setCameraPresentForTests(std::nullopt); }
    // A film's resume position in account 1 (the seeded catalogue's);
    // `resumeSeeded` tells when it is stored.
    Q_INVOKABLE void seedResume(qint64 streamId, const QString &title, int positionSec, int durationSec)
    {
        m_resumeSeeded = false;
        runDetached([](ViewTestKit *self, qint64 id, QString name, int at, int duration) -> QCoro::Task<> {
            co_await PlaybackProgressService::enregistrer(1, QStringLiteral("movie"), id, 0, at, duration, name,
                                                          QString());
            self->m_resumeSeeded = true;
        }(this, streamId, title, positionSec, durationSec));
    }
    Q_INVOKABLE bool resumeSeeded() const { return m_resumeSeeded; }
    // NaN when nothing is stored.
    Q_INVOKABLE double storedNumber(const QString &key) const
    {
        return Preferences::instance().getDouble(key).value_or(qQNaN());
    }

    // Forgets the subscription status read or stored, as on a fresh profile.
    Q_INVOKABLE void forgetSubscription()
    {
        SubscriptionService::resetForTests();
        Preferences::instance().remove(AccountsService::cle(QStringLiteral("abonnement_v1")));
    }
    // Gives the catalogue holder a provider client at `baseUrl` (a
    // FakeService's), so that sheets load from that server's routes;
    // forgetCatalogue takes it away again.
    Q_INVOKABLE void useProvider(const QString &baseUrl)
    {
        // As at start-up: the catalogue cache finds its database open.
        AppDatabase::ensureInitialized();
        ContentProvider::instance()->setCredentials({QStringLiteral("Salon"), QStringLiteral("u"), baseUrl,
                                                     QStringLiteral("p")});
    }
    // Player openings are recorded ({count, size, start, title} in
    // `played()`) instead of shown, until releasePlayer().
    Q_INVOKABLE void catchPlayer()
    {
        m_played = {{QStringLiteral("count"), 0}};
        PlayerOpening::setRoutePusherForTests([this](QList<PlayerItem> queue, int start, QString title) -> QCoro::Task<> {
            m_played = {{QStringLiteral("count"), m_played.value(QStringLiteral("count")).toInt() + 1},
                        {QStringLiteral("size"), int(queue.size())},
                        {QStringLiteral("start"), start},
                        {QStringLiteral("title"), title}};
            co_return;
        });
    }
    Q_INVOKABLE QVariantMap played() const { return m_played; }
    // The guide `state` (a ChannelGuideState) reads the time from a clock
    // stopped at `now`.
    Q_INVOKABLE void stopGuideClock(QObject *state, const QDateTime &now)
    {
        if (auto *guide = qobject_cast<ChannelGuideState *>(state))
            guide->setClock([now] { return now; });
    }
    Q_INVOKABLE void releasePlayer() { PlayerOpening::setRoutePusherForTests({}); }
    // Whether the focus kit is still scrolling `flickable` towards the
    // focused element (its animations are the flickable's children).
    Q_INVOKABLE bool scrolling(QObject *flickable) const
    {
        if (!flickable)
            return false;
        const auto animations = flickable->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly);
        return std::any_of(animations.cbegin(), animations.cend(), [](const QPropertyAnimation *a) {
            return a->state() == QAbstractAnimation::Running;
        });
    }

    // A poster list of films (or series) made of {id, name, image}, for
    // the views that open from one; it lives as long as the kit.
    Q_INVOKABLE QObject *posterList(const QVariantList &items, bool series, const QString &listTitle = {})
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

private:
    QCoro::Task<> seed(QList<XtCategory> categories, QList<LiveChannel> all)
    {
        m_seeded = false;
        AppDatabase::ensureInitialized();
        co_await CatalogCache::ecrire(1, CatalogKind::liveCategories, categories, QString());
        co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, ContentProvider::kToutId);
        for (const XtCategory &category : categories) {
            QList<LiveChannel> own;
            for (const LiveChannel &c : all)
                if (c.categoryId == category.categoryId)
                    own.append(c);
            co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, own, category.categoryId);
        }
        ContentProvider::instance()->setCompteActif(1);
        m_seeded = true;
    }

    // `starred` holds three lists of ids: channels, films, series.
    QCoro::Task<> seedFavorites(QList<LiveChannel> live, QList<Movie> movies, QList<Series> shows,
                                QVariantList starred)
    {
        m_seeded = false;
        AppDatabase::ensureInitialized();
        co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, live, ContentProvider::kToutId);
        co_await CatalogCache::ecrire(1, CatalogKind::movies, movies, ContentProvider::kToutId);
        co_await CatalogCache::ecrire(1, CatalogKind::series, shows, ContentProvider::kToutId);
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
        ContentProvider::instance()->setCompteActif(1);
        m_seeded = true;
    }

    QCoro::Task<> seedMovies(QList<XtCategory> categories, QList<Movie> movies)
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
        ContentProvider::instance()->setCompteActif(1);
        m_seeded = true;
    }

    FakeTrackPlayer m_player;
    bool m_seeded = false;
    bool m_resumeSeeded = false;
    QVariantMap m_played;
};

// What the touch search and channel views need: catalogues of any size in
// the disk cache, the stored favourites, and the players they would open.
class TouchViewKit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool seeded READ seeded NOTIFY seededChanged)
    Q_PROPERTY(QString opened READ opened NOTIFY openedChanged)

public:
    ~TouchViewKit() override { capturePlayers(false); }

    bool seeded() const { return m_seeded; }
    // "queue size/start index/list title" of the last player opened.
    QString opened() const { return m_opened; }

    // `count` channels "Chaine 1".. in category "1" ("Infos"), account 1,
    // with a provider client so that the player opens.
    Q_INVOKABLE void seedChannels(int count)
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
    // Films [id, name] of category "1", account 1.
    Q_INVOKABLE void seedFilms(const QVariantList &films)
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
    // A catalogue of one kind ("live", "movie" or "series") for account 1:
    // categories [id, name] and items [id, name, category id, picture],
    // written as the complete list and per category.
    Q_INVOKABLE void seedKind(const QString &kind, const QVariantList &categories, const QVariantList &items)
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
    // Every channel's programme on air is `title` (empty: the provider's
    // own guide again, nothing remembered).
    Q_INVOKABLE void serveProgrammes(const QString &title)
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
    // Every hidden category of every kind shown again; `seeded` tells when done.
    Q_INVOKABLE void showAllCategories() { runDetached(unhideAll()); }
    Q_INVOKABLE void setLiveFavourites(const QStringList &ids)
    {
        Preferences::instance().setStringList(QStringLiteral("fav_live"), ids);
        FavoritesService::incrementerRevision();
    }
    // One key event into the window of `item` as the window system hands it
    // over, with its auto-repeat flag and its moment (ms): a held key arrives
    // as a press, then release and press pairs of one moment (marked as
    // repeats, or not when the toolkit missed them), then a plain release.
    Q_INVOKABLE void sendKey(QQuickItem *item, bool press, int key, bool autoRepeat, double timestamp)
    {
        if (!item || !item->window())
            return;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(quint64(timestamp));
        QCoreApplication::sendEvent(item->window(), &event);
    }
    // `text` typed into the window of `item` a character at a time, as a
    // keyboard of any script hands it over: a press carrying the character,
    // then a release (the test's own key clicks carry Latin-1 only).
    Q_INVOKABLE void typeText(QQuickItem *item, const QString &text)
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
    // On: a player that would open is only written down in `opened`.
    Q_INVOKABLE void capturePlayers(bool on)
    {
        m_opened.clear();
        emit openedChanged();
        if (!on) {
            PlayerOpening::setRoutePusherForTests({});
            return;
        }
        PlayerOpening::setRoutePusherForTests([this](QList<PlayerItem> queue, int start, QString title) -> QCoro::Task<> {
            m_opened = QStringLiteral("%1/%2/%3").arg(queue.size()).arg(start).arg(title);
            emit openedChanged();
            co_return;
        });
    }

signals:
    void seededChanged();
    void openedChanged();

private:
    QCoro::Task<> seed(QList<LiveChannel> all)
    {
        setSeeded(false);
        AppDatabase::ensureInitialized();
        const QList<XtCategory> categories{{QStringLiteral("1"), QStringLiteral("Infos"), 0}};
        co_await CatalogCache::ecrire(1, CatalogKind::liveCategories, categories, QString());
        co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, ContentProvider::kToutId);
        co_await CatalogCache::ecrire(1, CatalogKind::liveChannels, all, QStringLiteral("1"));
        useAccount();
        setSeeded(true);
    }
    QCoro::Task<> seedMovies(QList<Movie> all)
    {
        setSeeded(false);
        AppDatabase::ensureInitialized();
        co_await CatalogCache::ecrire(1, CatalogKind::movies, all, ContentProvider::kToutId);
        useAccount();
        setSeeded(true);
    }
    QCoro::Task<> unhideAll()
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
    QCoro::Task<> seedWhole(CatalogKind categoriesKind, CatalogKind itemsKind, QList<XtCategory> categories,
                            QList<T> all)
    {
        setSeeded(false);
        AppDatabase::ensureInitialized();
        co_await CatalogCache::ecrire(1, categoriesKind, categories, QString());
        co_await CatalogCache::ecrire(1, itemsKind, all, ContentProvider::kToutId);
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
    static void useAccount()
    {
        ContentProvider *catalogue = ContentProvider::instance();
        catalogue->clear();
        catalogue->setCredentials({QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("http://127.0.0.1:1"),
                                   QStringLiteral("p")});
        catalogue->setCompteActif(1);
    }
    void setSeeded(bool seeded)
    {
        m_seeded = seeded;
        emit seededChanged();
    }

    bool m_seeded = false;
    QString m_opened;
};

// The links the views hand to the desktop (QML: `OpenedLinks` from
// "ZuvexTest"): taken here, so that no browser or store starts during tests.
class OpenedLinks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList urls READ urls NOTIFY urlsChanged)

public:
    OpenedLinks()
    {
        for (const char *scheme : {"http", "https", "ms-windows-store", "market", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char *scheme : {"http", "https", "ms-windows-store", "market", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls() const { return m_urls; }
    Q_INVOKABLE void clear()
    {
        m_urls.clear();
        emit urlsChanged();
    }

public slots:
    void open(const QUrl &url)
    {
        m_urls.append(url.toString());
        emit urlsChanged();
    }

signals:
    void urlsChanged();

private:
    QStringList m_urls;
};

// The views' types and files come from the three layers' static QML
// plug-ins linked into this program; their resources are found under qrc:/.
class ViewTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // The views' preferences, databases and caches live in a folder of this
    // run, never in the user's.
    void applicationAvailable()
    {
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = m_home.path() + QLatin1Char('/') + QLatin1String(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toUtf8());
        }
        // As the program does at start: a screen that reaches the catalogue
        // cache before any seeding must find the database, or the cache
        // turns itself off for every later test of the run.
        AppDatabase::ensureInitialized();
        PointerMotion::instance();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        test::failOnOwnWarnings(QStringLiteral(ZUVEX_ALLOWED_WARNINGS));
        MethodChannel::setHost(nullptr);
        ImageNetworkFactory::installOn(engine);
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Made once the application exists: its server needs the event loop.
        if (!m_service)
            m_service = std::make_unique<FakeService>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "FakeService", m_service.get());
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "ViewTestKit", &m_kit);
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "TouchViewKit", &m_touchKit);
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "PlayerViewKit", &m_playerKit);
        if (!m_links)
            m_links = std::make_unique<OpenedLinks>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "OpenedLinks", m_links.get());
        ViewLayout::install(engine);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<FakeService> m_service;
    ViewTestKit m_kit;
    TouchViewKit m_touchKit;
    PlayerViewKit m_playerKit;
    std::unique_ptr<OpenedLinks> m_links;
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"

#include "core/image_network_factory.h"
#include "core/method_channel.h"
#include "core/preferences.h"
#include "http_test_server.h"
#include "screens/player/track_choices.h"
#include "screens/tv/poster_list_model.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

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

} // namespace

// What the view tests need beyond the module: tracks for the track views,
// and a look at the stored preferences.
class ViewTestKit : public QObject
{
    Q_OBJECT
public:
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
    // NaN when nothing is stored.
    Q_INVOKABLE double storedNumber(const QString &key) const
    {
        return Preferences::instance().getDouble(key).value_or(qQNaN());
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
                    m.streamIcon = image;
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
    FakeTrackPlayer m_player;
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
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        MethodChannel::setHost(nullptr);
        ImageNetworkFactory::installOn(engine);
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Made once the application exists: its server needs the event loop.
        if (!m_service)
            m_service = std::make_unique<FakeService>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "FakeService", m_service.get());
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "ViewTestKit", &m_kit);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<FakeService> m_service;
    ViewTestKit m_kit;
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"

// Every request to the provider and to the maker's service goes out with its
// own time-out: one table of them all, read from the requests themselves.
#include "core/http_client.h"
#include "core/preferences.h"
#include "services/accounts_api.h"
#include "services/app_database.h"
#include "services/cinema_service.h"
#include "services/playback_progress_service.h"
#include "services/sync_api.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"
#include "services/windows_update_service.h"
#include "services/xtream_api.h"

#include "http_test_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// The request a URL stands for: the provider's action ("player_api.php" for
// the account answer, which has none), or the service's endpoint file.
QString requestName(const QUrl &url)
{
    if (url.path().endsWith(QLatin1String("/player_api.php"))) {
        const QString action = QUrlQuery(url).queryItemValue(QStringLiteral("action"));
        return action.isEmpty() ? QStringLiteral("player_api.php") : action;
    }
    return url.path().mid(url.path().lastIndexOf(u'/') + 1);
}

// Runs `task` to its end; its outcome does not matter here.
template<typename T>
void send(QCoro::Task<T> task)
{
    try {
        test::await(std::move(task));
    } catch (...) {
    }
}

class RequestTimeoutsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::reloadForTests(m_dir.filePath(QStringLiteral("preferences.json")));
        TvDeviceService::resetForTests();
        WindowsUpdateService::resetForTests();
        CinemaService::resetForTests();
        RechercheActeurs::resetForTests(0ms);
        PlaybackProgressService::resetForTests();
        AppDatabase::resetForTests();
        const QString path = test::await(AppDatabase::chemin(QStringLiteral("zuvex_progression.db")));
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        AppDatabase::ensureInitialized();

        qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8());
        // Answers good enough for each operation to go its whole way.
        m_server.setFallback([](const test::HttpRequest &request) {
            if (request.path != QLatin1String("/player_api.php"))
                return test::HttpResponse::json(R"({"success":true})");
            const QString action = request.query.queryItemValue(QStringLiteral("action"));
            const bool list = action.endsWith(QLatin1String("_categories")) || action == QLatin1String("get_live_streams")
                || action == QLatin1String("get_vod_streams") || action == QLatin1String("get_series");
            return test::HttpResponse::json(list ? "[]" : "{}");
        });
        HttpClient::setRequestObserverForTests([this](const QUrl &url, std::chrono::milliseconds timeout) {
            m_timeouts[requestName(url)].append(timeout);
        });
    }
    void TearDown() override
    {
        HttpClient::setRequestObserverForTests({});
        RechercheActeurs::resetForTests();
        CinemaService::resetForTests();
    }

    QTemporaryDir m_dir;
    test::HttpTestServer m_server;
    QMap<QString, QList<std::chrono::milliseconds>> m_timeouts;
};

} // namespace

TEST_F(RequestTimeoutsTest, EachRequestHasItsOwnTimeOut)
{
    const XtreamApi api({QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")});
    send(api.getAccountInfo());
    send(api.getLiveCategories());
    send(api.getMoviesCategories());
    send(api.getSeriesCategories());
    send(api.getLiveChannels());
    send(api.getMovies());
    send(api.getSeries());
    send(api.getShortEpg(1));
    send(api.getFullEpg(1));
    send(api.getMovieDetail(Movie{42, QStringLiteral("F"), {}, QStringLiteral("mp4"), QString(), {}, {}}));
    send(api.getSeriesInfo(7));

    send(TvDeviceService::synchroniser());
    for (const char *file : {"favorites-get.php", "favorites-set.php", "hidden-get.php", "hidden-set.php"})
        send(SyncApi::poster(QString::fromLatin1(file), {}));
    send(PlaybackProgressService::enregistrer(3, QStringLiteral("movie"), 10, 0, 60, 1000, QStringLiteral("T"), {}));
    send(PlaybackProgressService::synchroniser(3, QStringLiteral("uid"), SyncIdentity::signOutEpoch()));
    send(AccountsApi::_post({}));
    send(WindowsUpdateService::verifier({}));
    send(CinemaService::distribution(QStringLiteral("Brad Pitt"), false, QStringLiteral("Fight Club"), std::nullopt));
    QSignalSpy titles(RechercheActeurs::instance(), &RechercheActeurs::changed);
    EXPECT_EQ(RechercheActeurs::instance()->titresPour(QStringLiteral("Brad Pitt")), std::nullopt);
    ASSERT_TRUE(titles.wait(5000));

    using std::chrono::milliseconds;
    const QMap<QString, milliseconds> expected = {
        {"player_api.php", 15s},
        {"get_live_categories", 30s},
        {"get_vod_categories", 30s},
        {"get_series_categories", 30s},
        {"get_live_streams", 60s},
        {"get_vod_streams", 60s},
        {"get_series", 60s},
        {"get_short_epg", 15s},
        {"get_simple_data_table", 30s},
        {"get_vod_info", 15s},
        {"get_series_info", 30s},
        {"tv-sync.php", 12s},
        {"favorites-get.php", 15s},
        {"favorites-set.php", 15s},
        {"hidden-get.php", 15s},
        {"hidden-set.php", 15s},
        {"progress-set.php", 15s},
        {"progress-get.php", 15s},
        {"accounts-list.php", 15s},
        {"windows-version.php", 10s},
        {"distribution.php", 25s},
        {"acteur.php", 25s},
    };
    EXPECT_EQ(m_timeouts.keys().join(u' ').toStdString(), QStringList(expected.keys()).join(u' ').toStdString());
    for (auto it = m_timeouts.cbegin(); it != m_timeouts.cend(); ++it)
        for (const milliseconds timeout : it.value())
            EXPECT_EQ(timeout.count(), expected.value(it.key()).count()) << it.key().toStdString();
}

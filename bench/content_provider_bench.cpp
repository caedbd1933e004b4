// What a cold start costs the catalogue holder that finds the complete film
// list (100,000 films) fresh in the account's disk cache: a new holder, the
// cache database opened, the list read, decoded and handed out.
#include "await_task.h"
#include "catalogue_generator.h"
#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr int kFilms = 100000;
constexpr qint64 kAccount = 1;

using test::await;

// A Qt application in a scratch data folder, with the film list written to
// the disk cache once.
struct Environment
{
    Environment()
    {
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.path() + u'/' + QLatin1String(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toUtf8());
        }
        app = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zuvex-bench"));
        AppDatabase::ensureInitialized();
        bench::CatalogueGenerator generator(42);
        const std::string payload = generator.vodStreams(kFilms, 60);
        const QList<Movie> films = Movie::listFromJson(QByteArrayView(payload.data(), qsizetype(payload.size())));
        auto writeAll = [&films]() -> QCoro::Task<bool> {
            QCoro::Task<> write = CatalogCache::ecrire(kAccount, CatalogKind::movies, films, ContentProvider::kAllId);
            co_await std::move(write);
            co_return true;
        };
        await(writeAll());
    }

    QTemporaryDir home;
    int argc = 1;
    char name[8] = "bench";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
};

Environment &environment()
{
    static Environment env;
    return env;
}

void BM_ColdStartFromDiskCache(benchmark::State &state)
{
    environment();
    qsizetype served = 0;
    for (auto _ : state) {
        // A new process's state: no holder, the cache database closed.
        ContentProvider::resetForTests();
        CatalogCache::resetForTests();
        ContentProvider *provider = ContentProvider::instance();
        provider->setActiveAccount(kAccount);
        provider->setCredentials({QStringLiteral("bench"), QStringLiteral("u"), QStringLiteral("127.0.0.1:9"),
                                  QStringLiteral("p")});
        const SharedList<Movie> films = await(provider->loadAllMovies());
        served = films->size();
        benchmark::DoNotOptimize(films.get());
    }
    if (served != kFilms)
        state.SkipWithError("the list was not served from the disk cache");
    state.counters["films"] = double(served);
    ContentProvider::resetForTests();
}
BENCHMARK(BM_ColdStartFromDiskCache)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

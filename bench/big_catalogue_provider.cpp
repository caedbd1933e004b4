// A provider on a loopback port with a big catalogue, for
// open_category_bench.sh: FILMS films, all in the first of five film
// categories (the complete list and that category's list are the same
// answer), LIVE live channels in 40 categories and SERIES series in 60, in
// the generator's shapes. Any user name and password are accepted. Every
// picture address of the answers (posters, covers, logos) points back here,
// and each is answered with a real picture (a drawn poster, JPEG, one of 48
// by the address), so that a tile pays for its picture as with a real
// provider.
//   big_catalogue_provider FILE FILMS LIVE SERIES [unreachable-covers]
// With "unreachable-covers" the series' covers keep the generator's hosts,
// which do not resolve: a provider whose picture host is gone, as many are.
// writes "provider=URL" and "bare_parse_ms=BEST" (the best of 7 bare
// simdjson parses of the films' answer, warm parser, padded buffer, taken
// before the server listens) to FILE. Every list request is written on
// standard output as it arrives: "request ACTION CATEGORY EPOCH_MS", and
// every picture request as "picture - - EPOCH_MS".
#include "catalogue_generator.h"
#include "drawn_pictures.h"
#include "http_test_server.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <simdjson.h>

namespace {

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

double bestBareParseMs(const QByteArray &answer)
{
    const simdjson::padded_string padded(answer.constData(), size_t(answer.size()));
    simdjson::dom::parser parser;
    double best = 1e9;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            return -1;
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The generator's picture hosts, as they appear in the answer (PHP escapes
// "/", so both spellings), all pointed at `base`.
QByteArray pointedAt(QByteArray answer, const QString &base)
{
    static constexpr std::array kHosts = {"http://images.example-panel.net:2052", "https://image.tmdb.org",
                                          "https://images-na.ssl-images-amazon.example",
                                          "http://logos.example-panel.net:8080", "https://i.imgur.example"};
    for (const char *host : kHosts) {
        const QByteArray plain(host);
        QByteArray escaped = plain;
        escaped.replace("/", "\\/");
        QByteArray ours = base.toUtf8();
        answer.replace(plain, ours);
        answer.replace(escaped, ours.replace("/", "\\/"));
    }
    return answer;
}

} // namespace

int main(int argc, char **argv)
{
    // The posters' text is drawn with fonts, on no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5 && !(argc == 6 && qstrcmp(argv[5], "unreachable-covers") == 0)) {
        std::fprintf(stderr, "usage: big_catalogue_provider FILE FILMS LIVE SERIES [unreachable-covers]\n");
        return 2;
    }
    test::HttpTestServer server;
    bench::CatalogueGenerator generator(42);
    const QByteArray films = pointedAt(bytes(generator.vodStreams(std::atoi(argv[2]), 1)), server.baseUrl());
    const QByteArray filmCategories = bytes(generator.categories(5, 1));
    const QByteArray live = pointedAt(bytes(generator.liveStreams(std::atoi(argv[3]), 40)), server.baseUrl());
    const QByteArray liveCategories = bytes(generator.categories(40, 1));
    const QByteArray allSeries = bytes(generator.series(std::atoi(argv[4]), 60));
    const QByteArray series = argc == 6 ? allSeries : pointedAt(allSeries, server.baseUrl());
    const QByteArray seriesCategories = bytes(generator.categories(60, 100));
    const double bare = bestBareParseMs(films);
    std::array<QByteArray, 48> posters;
    for (size_t i = 0; i < posters.size(); ++i)
        posters[i] = drawn::poster(int(i), QStringLiteral("Film %1").arg(i + 1), drawn::Format::jpeg);

    server.setFallback([&](const test::HttpRequest &r) {
        std::printf("picture - - %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        test::HttpResponse picture = test::HttpResponse::json(posters[qHash(r.path) % posters.size()]);
        picture.contentType = "image/jpeg";
        return picture;
    });
    server.route(QStringLiteral("/player_api.php"), [&](const test::HttpRequest &r) {
        const QString action = r.query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
        const QString category = r.query.queryItemValue(QStringLiteral("category_id"), QUrl::FullyDecoded);
        std::printf("request %s %s %lld\n", qPrintable(action.isEmpty() ? QStringLiteral("-") : action),
                    qPrintable(category.isEmpty() ? QStringLiteral("-") : category),
                    QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        if (action.isEmpty())
            return test::HttpResponse::json(R"({"user_info":{"auth":1,"status":"Active","exp_date":"4102444800",)"
                                            R"("max_connections":"1"},"server_info":{"url":"127.0.0.1"}})");
        // Only the first film category holds films; a whole list and a
        // category's list are answered alike.
        const bool first = category.isEmpty() || category == QLatin1String("1");
        if (action == QLatin1String("get_vod_categories"))
            return test::HttpResponse::json(filmCategories);
        if (action == QLatin1String("get_vod_streams"))
            return test::HttpResponse::json(first ? films : QByteArray("[]"));
        if (action == QLatin1String("get_live_categories"))
            return test::HttpResponse::json(liveCategories);
        if (action == QLatin1String("get_live_streams"))
            return test::HttpResponse::json(category.isEmpty() ? live : QByteArray("[]"));
        if (action == QLatin1String("get_series_categories"))
            return test::HttpResponse::json(seriesCategories);
        if (action == QLatin1String("get_series"))
            return test::HttpResponse::json(category.isEmpty() ? series : QByteArray("[]"));
        return test::HttpResponse::json("[]");
    });

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    out.write("provider=" + server.baseUrl().toUtf8() + "\nbare_parse_ms=" + QByteArray::number(bare, 'f', 1)
              + "\nfilms_bytes=" + QByteArray::number(films.size()) + "\n");
    out.close();
    return app.exec();
}

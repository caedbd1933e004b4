// The outside peers of an end-to-end run on loopback ports: the maker's
// service and a provider with two playlists ("alpha" of account 101, "beta"
// of account 102), steered by the script through a control port.
//   e2e_fake_peers FILE [LIVE_TS LIVE_BYTES_PER_SECOND FILM_TS]
// (with the streams: the provider serves them at its channels' and films'
// addresses) writes "service=URL", "provider=URL" and "control=URL" lines to FILE once
// listening. Control paths: /pair (the phone pairs the code with alpha),
// /switch (the account moves to beta), /mode?m=normal|down|slow|html,
// /favorites?account=N (the items stored), /seed-favorite?account=N&id=X,
// /live-channels?n=N (every playlist lists N live channels from then on),
// /logo-host?host=H (the channels' logos on hosts under H from then on),
// /provider-requests?user=U (list requests made), /service-requests (paths,
// one a line), /stream-requests (stream paths asked, one a line), /quit.
#include "fake_maker_service.h"
#include "fake_provider.h"
#include "http_test_server.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: e2e_fake_peers FILE [LIVE_TS LIVE_BYTES_PER_SECOND FILM_TS]\n");
        return 2;
    }
    test::FakeProvider provider;
    if (argc == 5) {
        QFile live(QString::fromLocal8Bit(argv[2]));
        QFile film(QString::fromLocal8Bit(argv[4]));
        if (!live.open(QIODevice::ReadOnly) || !film.open(QIODevice::ReadOnly))
            return 1;
        provider.serveStreams(live.readAll(), QByteArray(argv[3]).toInt(), film.readAll());
    }
    provider.addPlaylist(QStringLiteral("alpha"), {QStringLiteral("alpha-pw"), 100, QStringLiteral("Alpha")});
    provider.addPlaylist(QStringLiteral("beta"), {QStringLiteral("beta-pw"), 200, QStringLiteral("Beta")});
    test::FakeMakerService service;
    const test::FakeMakerService::Account alpha{101, QStringLiteral("uid-alpha"), QStringLiteral("Salon Alpha"),
                                                provider.baseUrl(), QStringLiteral("alpha"), QStringLiteral("alpha-pw")};
    const test::FakeMakerService::Account beta{102, QStringLiteral("uid-beta"), QStringLiteral("Chambre Beta"),
                                               provider.baseUrl(), QStringLiteral("beta"), QStringLiteral("beta-pw")};

    test::HttpTestServer control;
    const auto ok = [] { return test::HttpResponse::text("ok"); };
    const auto param = [](const test::HttpRequest &r, const char *name) {
        return r.query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    control.route(QStringLiteral("/pair"), [&](const test::HttpRequest &) {
        service.pair(alpha);
        return ok();
    });
    control.route(QStringLiteral("/switch"), [&](const test::HttpRequest &) {
        service.setAccount(beta);
        return ok();
    });
    control.route(QStringLiteral("/mode"), [&](const test::HttpRequest &r) {
        const QString m = param(r, "m");
        using Mode = test::FakeMakerService::Mode;
        service.setMode(m == QLatin1String("down")   ? Mode::Down
                        : m == QLatin1String("slow") ? Mode::Slow
                        : m == QLatin1String("html") ? Mode::Html
                                                     : Mode::Normal);
        return ok();
    });
    control.route(QStringLiteral("/favorites"), [&](const test::HttpRequest &r) {
        return test::HttpResponse::json(
            QJsonDocument(service.favorites(param(r, "account").toLongLong())).toJson(QJsonDocument::Compact));
    });
    control.route(QStringLiteral("/seed-favorite"), [&](const test::HttpRequest &r) {
        service.setFavorites(param(r, "account").toLongLong(),
                             QJsonArray{QJsonObject{{"type", "live"},
                                                    {"stream_id", param(r, "id").toLongLong()},
                                                    {"name", "Favori"},
                                                    {"icon", ""}}});
        return ok();
    });
    control.route(QStringLiteral("/live-channels"), [&](const test::HttpRequest &r) {
        provider.setLiveChannels(param(r, "n").toInt());
        return ok();
    });
    control.route(QStringLiteral("/logo-host"), [&](const test::HttpRequest &r) {
        provider.setLogoHost(param(r, "host"));
        return ok();
    });
    control.route(QStringLiteral("/provider-requests"), [&](const test::HttpRequest &r) {
        return test::HttpResponse::text(QByteArray::number(provider.listRequests(param(r, "user"))));
    });
    control.route(QStringLiteral("/service-requests"), [&](const test::HttpRequest &) {
        return test::HttpResponse::text(service.requestPaths().join(QLatin1Char('\n')).toUtf8());
    });
    control.route(QStringLiteral("/stream-requests"), [&](const test::HttpRequest &) {
        return test::HttpResponse::text(provider.streamRequests().join(QLatin1Char('\n')).toUtf8());
    });
    control.route(QStringLiteral("/quit"), [&](const test::HttpRequest &) {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        return ok();
    });

    if (!test::writePeerAddresses(QString::fromLocal8Bit(argv[1]), service.baseUrl(), provider.baseUrl(),
                                  control.baseUrl()))
        return 1;
    return app.exec();
}

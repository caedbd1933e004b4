// The demo's outside peers on free loopback ports: the maker's service (the
// test fake) and a provider with a demo catalogue of a few hundred live
// channels, films and series in twelve categories per kind, named in Latin,
// Arabic and Cyrillic scripts, with posters and channel logos drawn here, a
// programme guide for every channel, and one clip served for every stream.
//   zuvex_demo_peers FILE CLIP
// writes "service=URL", "provider=URL" and "control=URL" lines to FILE once
// listening. Control paths: /pair (the phone attaches the demo playlist to
// the code shown), /code-asked ("1" once the program has asked for a code),
// /quit.
#include "drawn_pictures.h"
#include "fake_maker_service.h"
#include "http_test_server.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>

namespace {

constexpr int kCategories = 12;
// Items sit in blocks of a hundred ids per category, so this count and its two siblings must not
// go above 100, or neighbouring categories would share ids.
constexpr int kLivePerCategory = 25;
constexpr int kFilmsPerCategory = 25;
constexpr int kSeriesPerCategory = 20;
// Each base starts both the category ids and the item ids of its kind. With twelve blocks of a
// hundred, live items span 1000 to 2124, films 5000 to 6124 and series 9000 to 10119; the ranges
// must stay apart and in this rising order because nameOf() tells the kind from the id alone.
constexpr int kLiveBase = 1000;
constexpr int kFilmBase = 5000;
constexpr int kSeriesBase = 9000;
// Shared by the login check in answer() and the account built in main(), so that the program pairs
// with credentials this provider accepts.
const QString kUser = QStringLiteral("demo");
const QString kPassword = QStringLiteral("demo");

// One row of a catalogue table. The row's position, not its text, is what ids are derived from.
struct Category
{
    QString name;
    QString itemWord; // the first word of each item's name
};

// Twelve categories a kind, in three scripts.
const std::array<Category, kCategories> kLiveCategories{{
    {QStringLiteral("Actualités"), QStringLiteral("Info")},
    {QStringLiteral("Sport"), QStringLiteral("Sport")},
    {QStringLiteral("Cinéma"), QStringLiteral("Ciné")},
    {QStringLiteral("Jeunesse"), QStringLiteral("Kids")},
    {QStringLiteral("Documentaires"), QStringLiteral("Découverte")},
    {QStringLiteral("Musique"), QStringLiteral("Music")},
    {QStringLiteral("الأخبار"), QStringLiteral("أخبار")},
    {QStringLiteral("رياضة"), QStringLiteral("رياضة")},
    {QStringLiteral("أطفال"), QStringLiteral("أطفال")},
    {QStringLiteral("Новости"), QStringLiteral("Новости")},
    {QStringLiteral("Спорт"), QStringLiteral("Спорт")},
    {QStringLiteral("Кино"), QStringLiteral("Кино")},
}};
// The order matters: row 3 is category 5003 and owns the item ids from 5300 on. Moving a row
// renames the items behind existing ids.
const std::array<Category, kCategories> kFilmCategories{{
    {QStringLiteral("Action"), QStringLiteral("Mission")},
    {QStringLiteral("Comédie"), QStringLiteral("Les Joyeux")},
    {QStringLiteral("Drame"), QStringLiteral("Le Silence")},
    {QStringLiteral("Science-fiction"), QStringLiteral("Orbite")},
    {QStringLiteral("Animation"), QStringLiteral("Petit Nuage")},
    {QStringLiteral("Policier"), QStringLiteral("L'Enquête")},
    {QStringLiteral("أفلام عربية"), QStringLiteral("الطريق")},
    {QStringLiteral("كوميديا"), QStringLiteral("ضحكة")},
    {QStringLiteral("دراما"), QStringLiteral("الرحلة")},
    {QStringLiteral("Боевики"), QStringLiteral("Рубеж")},
    {QStringLiteral("Комедии"), QStringLiteral("Весёлые")},
    {QStringLiteral("Драмы"), QStringLiteral("Тишина")},
}};
// Some names also occur among the live categories; the base keeps them apart, "Jeunesse" being
// 1003 there and 9004 here.
const std::array<Category, kCategories> kSeriesCategories{{
    {QStringLiteral("Séries françaises"), QStringLiteral("Les Voisins")},
    {QStringLiteral("Thrillers"), QStringLiteral("Suspect")},
    {QStringLiteral("Fantastique"), QStringLiteral("Le Portail")},
    {QStringLiteral("Comédies"), QStringLiteral("Colocs")},
    {QStringLiteral("Jeunesse"), QStringLiteral("Aventuriers")},
    {QStringLiteral("Documentaires"), QStringLiteral("Planète")},
    {QStringLiteral("مسلسلات"), QStringLiteral("الحارة")},
    {QStringLiteral("تاريخية"), QStringLiteral("الممالك")},
    {QStringLiteral("عائلية"), QStringLiteral("البيت")},
    {QStringLiteral("Сериалы"), QStringLiteral("Город")},
    {QStringLiteral("Детективы"), QStringLiteral("Следствие")},
    {QStringLiteral("Фантастика"), QStringLiteral("Портал")},
}};

// QJsonDocument takes only an array or an object as its root, hence the two branches. A value that
// is neither would come out as an empty object.
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}


// The provider's HTTP side. Apart from the clip and the picture cache it holds no catalogue state,
// so two requests for the same item agree without any bookkeeping.
class DemoProvider
{
public:
    // Both handlers capture this, so the object has to stay at its address for as long as the
    // server may call them.
    DemoProvider()
    {
        m_server.route(QStringLiteral("/player_api.php"), [this](const test::HttpRequest &r) { return answer(r); });
        m_server.setFallback([this](const test::HttpRequest &r) { return other(r); });
    }

    QString baseUrl() const { return m_server.baseUrl(); }
    // Needed before streams are requested: until then the clip is empty, and a film would be
    // answered with an empty body.
    void setClip(QByteArray clip) { m_clip = std::move(clip); }

private:
    // The kind becomes the third path segment, which other() compares with "logo" to choose the
    // drawing. For example, poster 5203 is asked for as /img/poster/5203.png.
    QString image(const char *kind, int id) const
    {
        return m_server.baseUrl() + QStringLiteral("/img/%1/%2.png").arg(QLatin1String(kind)).arg(id);
    }

    // Ids are the base plus the row, sent as strings: row 2 of the series is "9002". The list
    // methods compare the category_id of a request with this same string, so both sides must build
    // it alike. Parent 0 leaves the list flat.
    static QJsonArray categories(const std::array<Category, kCategories> &list, int base)
    {
        QJsonArray out;
        for (int i = 0; i < kCategories; ++i)
            out.append(QJsonObject{{"category_id", QString::number(base + i)},
                                   {"category_name", list[size_t(i)].name},
                                   {"parent_id", 0}});
        return out;
    }

    // Positions count from zero but names from one: film category 2, position 3 gives "Le Silence
    // 4".
    static QString itemName(const std::array<Category, kCategories> &list, int category, int number)
    {
        return list[size_t(category)].itemWord + u' ' + QString::number(number + 1);
    }

    // An empty category selects all twelve, 300 channels; an id that matches none gives an empty
    // array. Category "1003" at position 7 yields stream 1307, named "Kids 8", with guide id
    // "demo1307".
    QJsonArray live(const QString &category) const
    {
        QJsonArray out;
        for (int c = 0; c < kCategories; ++c) {
            if (!category.isEmpty() && category != QString::number(kLiveBase + c))
                continue;
            for (int n = 0; n < kLivePerCategory; ++n) {
                const int id = kLiveBase + c * 100 + n;
                // The size is read before the append, so numbering starts at 1 and restarts in
                // each answer: the same channel has another number in a filtered list than in the
                // full one.
                out.append(QJsonObject{{"num", out.size() + 1},
                                       {"name", itemName(kLiveCategories, c, n)},
                                       {"stream_type", "live"},
                                       {"stream_id", id},
                                       {"stream_icon", image("logo", id)},
                                       {"epg_channel_id", QStringLiteral("demo%1").arg(id)},
                                       {"category_id", QString::number(kLiveBase + c)},
                                       {"tv_archive", 0}});
            }
        }
        return out;
    }

    // Filters as live() does, over its own base and table.
    QJsonArray films(const QString &category) const
    {
        QJsonArray out;
        for (int c = 0; c < kCategories; ++c) {
            if (!category.isEmpty() && category != QString::number(kFilmBase + c))
                continue;
            for (int n = 0; n < kFilmsPerCategory; ++n) {
                const int id = kFilmBase + c * 100 + n;
                // Rating and date are derived from the id, so they differ between films yet stay
                // the same from run to run. The remainder by 45 gives ratings from 5.0 to 9.4,
                // film 5000 getting 5.5. The added time grows by an hour per id, which makes films
                // with higher ids the more recent ones.
                out.append(QJsonObject{{"num", out.size() + 1},
                                       {"name", itemName(kFilmCategories, c, n)},
                                       {"stream_type", "movie"},
                                       {"stream_id", id},
                                       {"stream_icon", image("poster", id)},
                                       {"rating", QString::number(5 + (id % 45) / 10.0, 'f', 1)},
                                       {"added", QString::number(1700000000 + id * 3600)},
                                       {"container_extension", "mp4"},
                                       {"category_id", QString::number(kFilmBase + c)}});
            }
        }
        return out;
    }

    // Lists series under series_id and cover, where live() and films() use stream_id and
    // stream_icon. Episodes are left to seriesInfo().
    QJsonArray series(const QString &category) const
    {
        QJsonArray out;
        for (int c = 0; c < kCategories; ++c) {
            if (!category.isEmpty() && category != QString::number(kSeriesBase + c))
                continue;
            for (int n = 0; n < kSeriesPerCategory; ++n) {
                const int id = kSeriesBase + c * 100 + n;
                // The remainder by 35 gives ratings from 6.0 to 9.4. The remainder by 15 plus 10
                // has two digits, so the year runs from 2010 to 2024; series 9000 gets 6.5 and
                // 2010.
                out.append(QJsonObject{{"num", out.size() + 1},
                                       {"name", itemName(kSeriesCategories, c, n)},
                                       {"series_id", id},
                                       {"cover", image("poster", id)},
                                       {"plot", QStringLiteral("Une série de démonstration.")},
                                       {"rating", QString::number(6 + (id % 35) / 10.0, 'f', 1)},
                                       {"releaseDate", QStringLiteral("20%1-01-01").arg(10 + id % 15)},
                                       {"category_id", QString::number(kSeriesBase + c)}});
            }
        }
        return out;
    }

    // Reverses the id arithmetic of the three list methods, and expects an id that one of them
    // handed out. For 5203, subtracting 5000 leaves 203: category 2, position 3.
    QString nameOf(int id) const
    {
        // The highest base is tested first, since a series id would pass the film test too.
        if (id >= kSeriesBase)
            return itemName(kSeriesCategories, (id - kSeriesBase) / 100, (id - kSeriesBase) % 100);
        if (id >= kFilmBase)
            return itemName(kFilmCategories, (id - kFilmBase) / 100, (id - kFilmBase) % 100);
        return itemName(kLiveCategories, (id - kLiveBase) / 100, (id - kLiveBase) % 100);
    }

    // A day of half-hour programmes around now, titles in base64 as the
    // usual panels send them.
    static QJsonObject guide(int channel, int limit)
    {
        // Mixed scripts are the reason for the UTF-8 step before base64 below; the encoded text
        // itself is plain ASCII, so fromLatin1 loses nothing.
        static const QStringList titles{QStringLiteral("Le Journal"),  QStringLiteral("Météo"),
                                        QStringLiteral("Magazine"),    QStringLiteral("Le Grand Match"),
                                        QStringLiteral("نشرة الأخبار"), QStringLiteral("Новости дня"),
                                        QStringLiteral("Documentaire"), QStringLiteral("Le Film du soir")};
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Rounds down to the running half hour, then goes back twelve hours. With now at
        // 1700000000 the remainder is 800, the running slot starts at 1699999200 and the first one
        // at 1699956000. Slot 24 is therefore the one on air.
        const qint64 first = now - now % 1800 - 12 * 3600;
        QJsonArray listings;
        for (int i = 0; i < 48; ++i) {
            const qint64 start = first + i * 1800;
            // A positive limit means "from now on": slots 0 to 23 have ended and are skipped, so a
            // limit of 4 returns slots 24 to 27. A limit of 0 switches off both this test and the
            // next and returns the whole day.
            if (limit > 0 && start + 1800 <= now)
                continue;
            if (limit > 0 && listings.size() >= limit)
                break;
            // Indexed by the slot, not by the listings kept, so the short and the full guide name
            // a slot alike. Channel 1003 has (1003 + 24) % 8 = 3 on air, "Le Grand Match".
            const QString title = titles[(channel + i) % titles.size()];
            listings.append(QJsonObject{
                {"title", QString::fromLatin1(title.toUtf8().toBase64())},
                {"description", QString::fromLatin1(QStringLiteral("%1, en direct.").arg(title).toUtf8().toBase64())},
                {"start_timestamp", QString::number(start)},
                {"stop_timestamp", QString::number(start + 1800)}});
        }
        return QJsonObject{{"epg_listings", listings}};
    }

    // Only the name, the id and the poster depend on the film; the remaining details are the same
    // for the whole catalogue.
    QJsonObject filmInfo(int id) const
    {
        return QJsonObject{
            {"info", QJsonObject{{"name", nameOf(id)},
                                 {"plot", QStringLiteral("Un film de démonstration, servi par le fournisseur local.")},
                                 {"genre", QStringLiteral("Démo")},
                                 {"cast", QStringLiteral("Ana Lima, Omar Haddad, Irina Petrova")},
                                 {"director", QStringLiteral("Jean Demo")},
                                 {"releasedate", QStringLiteral("2021-06-01")},
                                 {"rating", "7.2"},
                                 {"duration_secs", 600},
                                 {"cover_big", image("poster", id)}}},
            {"movie_data", QJsonObject{{"stream_id", id}, {"name", nameOf(id)}, {"container_extension", "mp4"}}}};
    }

    // Gives two seasons of four episodes for whichever series is asked for.
    QJsonObject seriesInfo(int id) const
    {
        QJsonObject episodes;
        QJsonArray seasons;
        for (int season = 1; season <= 2; ++season) {
            QJsonArray list;
            // An episode id appends the season and the number as one digit each: series 9203,
            // season 2, episode 3 is 920323. Either count going past 9 would make ids collide.
            for (int number = 1; number <= 4; ++number)
                list.append(QJsonObject{{"id", QString::number(id * 100 + season * 10 + number)},
                                        {"episode_num", number},
                                        {"season", season},
                                        {"title", QStringLiteral("Épisode %1").arg(number)},
                                        {"container_extension", "mp4"},
                                        {"info", QJsonObject{{"duration_secs", 600},
                                                             {"movie_image", image("poster", id)}}}});
            // Episodes go into an object keyed by the season number as text, while the seasons
            // themselves form an array; the key has to match season_number for the two to be
            // joined.
            episodes.insert(QString::number(season), list);
            seasons.append(QJsonObject{{"season_number", season}, {"name", QStringLiteral("Saison %1").arg(season)}});
        }
        return QJsonObject{{"seasons", seasons},
                           {"info", QJsonObject{{"name", nameOf(id)},
                                                {"cover", image("poster", id)},
                                                {"plot", QStringLiteral("Une série de démonstration.")},
                                                {"cast", QStringLiteral("Ana Lima, Omar Haddad")}}},
                           {"episodes", episodes}};
    }

    // Handles the API calls, told apart by the action parameter. An action not listed here gets an
    // empty array, as do the listed ones when the login is wrong.
    test::HttpResponse answer(const test::HttpRequest &request) const
    {
        const auto query = [&](const char *name) {
            return request.query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
        };
        const bool known = query("username") == kUser && query("password") == kPassword;
        const QString action = query("action");
        // A request without an action is the login itself. It comes before the credentials check
        // because a wrong login still needs a full reply, with auth set to 0.
        if (action.isEmpty())
            return test::HttpResponse::json(json(QJsonObject{
                {"user_info", QJsonObject{{"auth", known ? 1 : 0}, {"username", query("username")},
                                          {"status", "Active"}, {"exp_date", "4102444800"},
                                          {"max_connections", "2"}, {"active_cons", "0"}}},
                {"server_info", QJsonObject{{"url", "127.0.0.1"}, {"timezone", "Europe/Paris"}}}}));
        if (!known)
            return test::HttpResponse::json("[]");
        // Absent from the request, this is empty, which the list methods read as no filter.
        const QString category = query("category_id");
        if (action == QLatin1String("get_live_categories"))
            return test::HttpResponse::json(json(categories(kLiveCategories, kLiveBase)));
        if (action == QLatin1String("get_vod_categories"))
            return test::HttpResponse::json(json(categories(kFilmCategories, kFilmBase)));
        if (action == QLatin1String("get_series_categories"))
            return test::HttpResponse::json(json(categories(kSeriesCategories, kSeriesBase)));
        if (action == QLatin1String("get_live_streams"))
            return test::HttpResponse::json(json(live(category)));
        if (action == QLatin1String("get_vod_streams"))
            return test::HttpResponse::json(json(films(category)));
        if (action == QLatin1String("get_series"))
            return test::HttpResponse::json(json(series(category)));
        if (action == QLatin1String("get_vod_info"))
            return test::HttpResponse::json(json(filmInfo(query("vod_id").toInt())));
        if (action == QLatin1String("get_series_info"))
            return test::HttpResponse::json(json(seriesInfo(query("series_id").toInt())));
        // The lower bound of 1 matters: a missing or unreadable limit converts to 0, which guide()
        // would take as a request for the whole day.
        if (action == QLatin1String("get_short_epg"))
            return test::HttpResponse::json(json(guide(query("stream_id").toInt(), qMax(1, query("limit").toInt()))));
        if (action == QLatin1String("get_simple_data_table"))
            return test::HttpResponse::json(json(guide(query("stream_id").toInt(), 0)));
        return test::HttpResponse::json("[]");
    }

    // Pictures and streams.
    test::HttpResponse other(const test::HttpRequest &request)
    {
        const QString path = request.path;
        if (path.startsWith(QLatin1String("/img/"))) {
            const QStringList parts = path.split(u'/'); // "", "img", kind, "id.png"
            if (parts.size() != 4)
                return test::HttpResponse::text("not found", 404);
            const int id = parts[3].section(u'.', 0, 0).toInt();
            const QString key = parts[2] + u'/' + QString::number(id);
            // Draws on the first request and reuses the bytes afterwards. A kind other than "logo"
            // is drawn as a poster.
            if (!m_pictures.contains(key))
                m_pictures.insert(key, parts[2] == QLatin1String("logo") ? drawn::logo(id, nameOf(id))
                                                                         : drawn::poster(id, nameOf(id)));
            // The json() helper serves only to carry the bytes, so the content type has to be
            // replaced; the same is done for streams below.
            test::HttpResponse picture = test::HttpResponse::json(m_pictures.value(key));
            picture.contentType = "image/png";
            return picture;
        }
        const bool isLive = path.startsWith(QLatin1String("/live/"));
        if (!isLive && !path.startsWith(QLatin1String("/movie/")) && !path.startsWith(QLatin1String("/series/")))
            return test::HttpResponse::text("not found", 404);
        // Whatever follows the prefix is not looked at, so each film, episode and channel plays
        // the same clip. A live answer has no body here, as its bytes come from the stream set
        // below.
        test::HttpResponse stream = test::HttpResponse::json(isLive ? QByteArray() : m_clip);
        stream.contentType = "video/mp2t";
        if (isLive) {
            // Looped in real time after a burst of a second, as a live
            // channel arrives.
            const int rate = int(m_clip.size() / kClipSeconds);
            stream.stream = test::HttpStream{m_clip, rate, rate};
        }
        return stream;
    }

public:
    // A requirement on the clip given on the command line, not a measurement of it. A clip of
    // twenty seconds would be sent at twice its real pace.
    static constexpr int kClipSeconds = 10;

private:
    test::HttpTestServer m_server;
    QByteArray m_clip;
    // Keyed by kind and id, such as "poster/5203", because one id may be drawn both ways. Entries
    // stay until the process ends.
    QHash<QString, QByteArray> m_pictures;
};

} // namespace

// Returns 2 for wrong usage, 1 when the clip cannot be read or the addresses cannot be written,
// and otherwise the event loop's exit code.
int main(int argc, char **argv)
{
    // Pictures are drawn off screen: the peers need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Picks its platform plugin while being constructed, so the variable has to be set before this
    // line.
    QGuiApplication app(argc, argv);
    // Checked after the application exists, since Qt removes the options it recognises from argc
    // and argv; what is left must be the two file names.
    if (argc != 3) {
        std::fprintf(stderr, "usage: zuvex_demo_peers FILE CLIP\n");
        return 2;
    }
    QFile clip(QString::fromLocal8Bit(argv[2]));
    if (!clip.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zuvex_demo_peers: cannot read the clip %s\n", argv[2]);
        return 1;
    }
    DemoProvider provider;
    provider.setClip(clip.readAll());

    test::FakeMakerService service;
    // Needs the provider's address, so the provider is created first.
    const test::FakeMakerService::Account demo{501, QStringLiteral("uid-demo"), QStringLiteral("Démo"),
                                               provider.baseUrl(), kUser, kPassword};
    service.setAccount(demo);

    // Declared after the service and the account that its handlers capture by reference, so it is
    // destroyed before them.
    test::HttpTestServer control;
    control.route(QStringLiteral("/pair"), [&](const test::HttpRequest &) {
        service.pair(demo);
        return test::HttpResponse::text("ok");
    });
    control.route(QStringLiteral("/code-asked"), [&](const test::HttpRequest &) {
        // Matches any recorded path containing this text, and stays "1" for as long as such a path
        // is in the record.
        const bool asked = service.requestPaths().filter(QStringLiteral("generate-code")).size() > 0;
        return test::HttpResponse::text(asked ? "1" : "0");
    });
    control.route(QStringLiteral("/quit"), [&](const test::HttpRequest &) {
        // Queued, so that the handler returns its reply before the event loop is told to stop.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        return test::HttpResponse::text("ok");
    });

    // Comes last because the file's appearance tells the caller that the peers can be used; by now
    // the account and the control routes are in place.
    if (!test::writePeerAddresses(QString::fromLocal8Bit(argv[1]), service.baseUrl(), provider.baseUrl(),
                                  control.baseUrl()))
        return 1;
    return app.exec();
}

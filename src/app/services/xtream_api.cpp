#include "services/xtream_api.h"

#include "models/json_value.h"
#include "utils/texte_reseau.h"

#include <simdjson.h>

#include <QHash>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>
#include <vector>

using simdjson::dom::element;
using simdjson::dom::element_type;
using namespace std::chrono_literals;

namespace {

double g_timeoutScale = 1.0;

std::chrono::milliseconds timeout(std::chrono::seconds base)
{
    const auto scaled = std::llround(double(std::chrono::milliseconds(base).count()) * g_timeoutScale);
    return std::chrono::milliseconds(std::max<long long>(1, scaled));
}

void requireType(const element &value, element_type type)
{
    if (value.type() != type)
        throw TypeException(type == element_type::ARRAY ? QStringLiteral("Type JSON inattendu (tableau attendu)")
                                                        : QStringLiteral("Type JSON inattendu (objet attendu)"));
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

void appendPercent(QString &out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.append(u'%');
    out.append(QLatin1Char(kHex[byte >> 4]));
    out.append(QLatin1Char(kHex[byte & 0xF]));
}

QUrl parseAddress(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        throw FormatException(QStringLiteral("Adresse du serveur invalide"));
    return url;
}

// A worker's result, or the error it raised, to rethrow on the calling
// thread (QtConcurrent only carries QException).
template<typename T>
struct Outcome
{
    T value {};
    std::exception_ptr error;
};

// Closures and futures are named rather than left as temporaries of the
// co_await expression: with g++ 12 such temporaries corrupted memory.
template<typename T, typename Work>
QCoro::Task<T> onWorker(Work work)
{
    auto guarded = [work = std::move(work)]() {
        Outcome<T> result;
        try {
            result.value = work();
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    };
    QFuture<Outcome<T>> future = QtConcurrent::run(std::move(guarded));
    Outcome<T> outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(outcome.value);
}

QCoro::Task<HttpResponse> send(QString address, std::chrono::milliseconds limit)
{
    const QUrl url = parseAddress(address);
    co_return co_await HttpClient::get(url, limit);
}

QCoro::Task<JsonDocument> fetchJson(QString address, std::chrono::milliseconds limit)
{
    const HttpResponse response = co_await send(std::move(address), limit);
    co_return XtreamApi::safeJson(response);
}

template<typename T>
QCoro::Task<QList<T>> fetchCategories(QString address)
{
    const JsonDocument document = co_await fetchJson(std::move(address), timeout(30s));
    co_return T::listFromJson(document.root());
}

// An answer checked, parsed and read on a worker: the large lists and the
// series details, whose size the provider decides.
template<typename T>
QCoro::Task<T> fetchDecodedOnWorker(QString address, std::chrono::milliseconds limit, T (*read)(const element &))
{
    const HttpResponse response = co_await send(std::move(address), limit);
    auto decode = [response, read] { return read(XtreamApi::safeJson(response).root()); };
    QCoro::Task<T> decoding = onWorker<T>(std::move(decode));
    co_return co_await std::move(decoding);
}

template<typename T>
QCoro::Task<QList<T>> fetchLargeList(QString address)
{
    QList<T> (*read)(const element &) = &T::listFromJson;
    return fetchDecodedOnWorker(std::move(address), timeout(60s), read);
}

QString categoryQuery(const std::optional<QString> &categoryId)
{
    return categoryId ? QStringLiteral("&category_id=") + XtreamApi::encodeQueryComponent(*categoryId) : QString();
}

QList<EpgEntry> readShortEpg(const element &root)
{
    QList<EpgEntry> entries;
    const auto listings = jsonvalue::member(root, "epg_listings");
    if (!listings || listings->type() != element_type::ARRAY)
        return entries;
    const simdjson::dom::array items = listings->get_array().value_unsafe();
    for (const element item : items)
        entries.append(EpgEntry::fromJsonUndecoded(item));
    EpgEntry::decodeTexts(entries);
    return entries;
}

// The full guide: any failure, even one bad entry, gives an empty list.
QList<EpgEntry> parseEpg(const QByteArray &utf8)
{
    try {
        const JsonDocument document = JsonDocument::parse(utf8);
        const auto listings = jsonvalue::member(document.root(), "epg_listings");
        if (!listings || listings->type() != element_type::ARRAY)
            return {};
        const simdjson::dom::array items = listings->get_array().value_unsafe();
        std::vector<std::pair<qint64, EpgEntry>> entries;
        for (const element item : items) {
            if (item.type() != element_type::OBJECT)
                continue;
            // Sorted by the instant itself: local times are ambiguous once a
            // year.
            const qint64 start = jsonvalue::integer(item, "start_timestamp").value_or(0);
            entries.emplace_back(start, EpgEntry::fromJsonUndecoded(item));
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<EpgEntry> list;
        list.reserve(qsizetype(entries.size()));
        for (auto &entry : entries)
            list.append(std::move(entry.second));
        EpgEntry::decodeTexts(list);
        return list;
    } catch (...) {
        return {};
    }
}

} // namespace

// The answer comes from outside: a hostile one must not hold a thread, so
// every look-up goes through a hash or a sorted map.
QList<Season> XtreamApi::seasonsFromJson(const element &root)
{
    requireType(root, element_type::OBJECT);
    auto episodes = jsonvalue::member(root, "episodes");
    // Panels send an empty list for a series without episodes.
    if (episodes && episodes->type() == element_type::ARRAY && episodes->get_array().value_unsafe().size() == 0)
        episodes.reset();
    if (episodes && episodes->type() != element_type::ARRAY)
        requireType(*episodes, element_type::OBJECT);

    // The first season entry of each "season_number" text names its season.
    const auto seasons = jsonvalue::member(root, "seasons");
    QHash<QString, element> seasonEntries;
    if (seasons) {
        requireType(*seasons, element_type::ARRAY);
        const simdjson::dom::array items = seasons->get_array().value_unsafe();
        for (const element item : items) {
            requireType(item, element_type::OBJECT);
            const auto number = jsonvalue::text(item, "season_number");
            if (number && !seasonEntries.contains(*number))
                seasonEntries.insert(*number, item);
        }
    }

    struct Source
    {
        QString key; // what names the season in "seasons"
        qint64 number;
        std::vector<element> items;
    };
    std::vector<Source> sources;
    if (episodes && episodes->type() == element_type::OBJECT) {
        const simdjson::dom::object members = episodes->get_object().value_unsafe();
        sources.reserve(members.size());
        // A repeated key keeps its first place and its last value.
        std::unordered_map<std::string_view, size_t> places;
        places.reserve(members.size());
        std::vector<element> values;
        values.reserve(members.size());
        for (const simdjson::dom::key_value_pair member : members) {
            const auto [place, added] = places.try_emplace(member.key, sources.size());
            if (added) {
                sources.push_back({QString::fromUtf8(member.key.data(), qsizetype(member.key.size())),
                                   jsonvalue::parseInteger(member.key).value_or(0), {}});
                values.push_back(member.value);
            } else {
                values[place->second] = member.value;
            }
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            if (values[i].type() == element_type::NULL_VALUE)
                continue;
            requireType(values[i], element_type::ARRAY);
            const simdjson::dom::array items = values[i].get_array().value_unsafe();
            sources[i].items.assign(items.begin(), items.end());
        }
        std::stable_sort(sources.begin(), sources.end(),
                         [](const Source &a, const Source &b) { return a.number < b.number; });
    } else if (episodes) {
        // Some panels number their seasons from zero on the server, which
        // turns the map into a list of lists. The keys are lost: an episode
        // says its own season, else its list's place counted from 1 does.
        std::map<qint64, std::vector<element>> bySeason;
        qint64 place = 0;
        const simdjson::dom::array lists = episodes->get_array().value_unsafe();
        for (const element list : lists) {
            ++place;
            if (list.type() == element_type::NULL_VALUE) {
                bySeason.try_emplace(place);
                continue;
            }
            requireType(list, element_type::ARRAY);
            const simdjson::dom::array items = list.get_array().value_unsafe();
            if (items.size() == 0)
                bySeason.try_emplace(place);
            for (const element item : items) {
                requireType(item, element_type::OBJECT);
                bySeason[jsonvalue::integer(item, "season").value_or(place)].push_back(item);
            }
        }
        sources.reserve(bySeason.size());
        for (auto &[number, items] : bySeason)
            sources.push_back({QString::number(number), number, std::move(items)});
    }

    QList<Season> result;
    result.reserve(qsizetype(sources.size()));
    for (const Source &source : sources) {
        Season season;
        season.episodes.reserve(qsizetype(source.items.size()));
        for (const element &item : source.items)
            season.episodes.append(Episode::fromJson(item, source.number));
        std::stable_sort(season.episodes.begin(), season.episodes.end(),
                         [](const Episode &a, const Episode &b) { return a.episodeNum < b.episodeNum; });
        const auto entry = seasonEntries.constFind(source.key);
        std::optional<QString> name;
        if (entry != seasonEntries.cend())
            name = jsonvalue::text(*entry, "name");
        season.name = name ? *std::move(name) : QStringLiteral("Saison ") + QString::number(source.number);
        result.append(std::move(season));
    }
    return result;
}

namespace {

QCoro::Task<bool> checkAuth(QCoro::Task<JsonDocument> accountInfo)
{
    try {
        const JsonDocument document = co_await std::move(accountInfo);
        const auto userInfo = jsonvalue::member(document.root(), "user_info");
        if (!userInfo || userInfo->type() != element_type::OBJECT)
            co_return false;
        const auto auth = jsonvalue::member(*userInfo, "auth");
        if (!auth)
            co_return false;
        switch (auth->type()) {
        case element_type::INT64: co_return auth->get_int64().value_unsafe() == 1;
        case element_type::DOUBLE: co_return auth->get_double().value_unsafe() == 1.0;
        default: co_return false;
        }
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<JsonDocument> fetchAccountInfo(QString address)
{
    const JsonDocument document = co_await fetchJson(std::move(address), timeout(15s));
    requireType(document.root(), element_type::OBJECT);
    co_return document;
}

QCoro::Task<QList<EpgEntry>> fetchShortEpg(QString address)
{
    const JsonDocument document = co_await fetchJson(std::move(address), timeout(15s));
    co_return readShortEpg(document.root());
}

QCoro::Task<QList<EpgEntry>> fetchFullEpg(QString address)
{
    const HttpResponse response = co_await send(std::move(address), timeout(30s));
    if (response.status != 200)
        co_return QList<EpgEntry>();
    // Decoded here, parsed on a worker: the guide is the largest answer.
    auto parse = [utf8 = networkTextUtf8(response.body)] { return parseEpg(utf8); };
    QCoro::Task<QList<EpgEntry>> parsing = onWorker<QList<EpgEntry>>(std::move(parse));
    co_return co_await std::move(parsing);
}

QCoro::Task<MovieDetail> fetchMovieDetail(QString address)
{
    const JsonDocument document = co_await fetchJson(std::move(address), timeout(15s));
    requireType(document.root(), element_type::OBJECT);
    co_return MovieDetail::fromJson(document.root());
}

QCoro::Task<QList<Season>> fetchSeriesInfo(QString address)
{
    return fetchDecodedOnWorker(std::move(address), timeout(30s), &XtreamApi::seasonsFromJson);
}

} // namespace

XtreamApi::XtreamApi(XtreamCredentials credentials)
    : m_credentials(std::move(credentials))
{
}

void XtreamApi::setTimeoutScale(double factor)
{
    g_timeoutScale = factor > 0 ? factor : 1.0;
}

QString XtreamApi::encodeQueryComponent(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (isUnreserved(c))
            out.append(QLatin1Char(c));
        else if (c == ' ')
            out.append(u'+');
        else
            appendPercent(out, static_cast<unsigned char>(c));
    }
    return out;
}

QString XtreamApi::encodePathSegment(const QString &text)
{
    // "." and ".." would move up the path: a segment made only of dots is
    // encoded whole.
    const QByteArray utf8 = text.toUtf8();
    const bool onlyDots = !utf8.isEmpty() && std::all_of(utf8.begin(), utf8.end(), [](char c) { return c == '.'; });
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (isUnreserved(c) && !onlyDots)
            out.append(QLatin1Char(c));
        else
            appendPercent(out, static_cast<unsigned char>(c));
    }
    return out;
}

QString XtreamApi::playerApi() const
{
    return m_credentials.baseUrl() + QStringLiteral("/player_api.php?username=")
        + encodeQueryComponent(m_credentials.username) + QStringLiteral("&password=")
        + encodeQueryComponent(m_credentials.password);
}

QString XtreamApi::texteDeLaReponse(const HttpResponse &response)
{
    return decoderTexteReseau(response.body);
}

JsonDocument XtreamApi::safeJson(const HttpResponse &response)
{
    if (response.status != 200)
        throw XtreamException(QStringLiteral("Serveur indisponible (HTTP %1)").arg(response.status));
    // Nearly every answer is valid UTF-8, and the JSON parser checks UTF-8
    // as it goes: the body is parsed as it came, without a pass of its own
    // to validate it. The white space trimmed off its ends is checked here
    // (trimming reads damaged bytes as some code point); a parse that fails
    // on a body that is not valid UTF-8 starts over from the tolerant text.
    const std::string_view body(response.body.constData(), size_t(response.body.size()));
    const std::string_view trimmed = trimSpacesUtf8(body);
    const size_t start = size_t(trimmed.data() - body.data());
    const size_t end = start + trimmed.size();
    if (!trimmed.empty() && trimmed.front() != '<' && isValidUtf8(QByteArrayView(body.data(), qsizetype(start)))
        && isValidUtf8(QByteArrayView(body.data() + end, qsizetype(body.size() - end)))) {
        // A body read with room to spare after it is parsed without a copy.
        // (capacity() also counts free room before the data.)
        QByteArray shared = response.body;
        const qsizetype spare = qsizetype(body.size() - end) + shared.data_ptr().freeSpaceAtEnd();
        try {
            return JsonDocument::parse(QByteArrayView(trimmed.data(), qsizetype(trimmed.size())), spare);
        } catch (const FormatException &) {
            if (isValidUtf8(response.body))
                throw XtreamException(QStringLiteral("Réponse invalide du serveur"));
        }
    }
    // Same text as texteDeLaReponse, kept as UTF-8 for the parser.
    const QByteArray utf8 = networkTextUtf8(response.body);
    const std::string_view text = trimSpacesUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (text.empty())
        throw XtreamException(QStringLiteral("Réponse vide du serveur"));
    if (text.front() == '<')
        throw XtreamException(QStringLiteral("Serveur indisponible"));
    try {
        return JsonDocument::parse(QByteArrayView(text.data(), qsizetype(text.size())));
    } catch (const FormatException &) {
        throw XtreamException(QStringLiteral("Réponse invalide du serveur"));
    }
}

QCoro::Task<JsonDocument> XtreamApi::getAccountInfo() const
{
    return fetchAccountInfo(playerApi());
}

QCoro::Task<QList<XtCategory>> XtreamApi::getLiveCategories() const
{
    return fetchCategories<XtCategory>(playerApi() + QStringLiteral("&action=get_live_categories"));
}

QCoro::Task<QList<XtCategory>> XtreamApi::getMoviesCategories() const
{
    return fetchCategories<XtCategory>(playerApi() + QStringLiteral("&action=get_vod_categories"));
}

QCoro::Task<QList<XtCategory>> XtreamApi::getSeriesCategories() const
{
    return fetchCategories<XtCategory>(playerApi() + QStringLiteral("&action=get_series_categories"));
}

QCoro::Task<QList<LiveChannel>> XtreamApi::getLiveChannels(std::optional<QString> categoryId) const
{
    return fetchLargeList<LiveChannel>(playerApi() + QStringLiteral("&action=get_live_streams")
                                       + categoryQuery(categoryId));
}

QCoro::Task<QList<Movie>> XtreamApi::getMovies(std::optional<QString> categoryId) const
{
    return fetchLargeList<Movie>(playerApi() + QStringLiteral("&action=get_vod_streams") + categoryQuery(categoryId));
}

QCoro::Task<QList<Series>> XtreamApi::getSeries(std::optional<QString> categoryId) const
{
    return fetchLargeList<Series>(playerApi() + QStringLiteral("&action=get_series") + categoryQuery(categoryId));
}

QCoro::Task<QList<EpgEntry>> XtreamApi::getShortEpg(qint64 streamId) const
{
    return fetchShortEpg(playerApi() + QStringLiteral("&action=get_short_epg&stream_id=") + QString::number(streamId)
                         + QStringLiteral("&limit=2"));
}

QCoro::Task<QList<EpgEntry>> XtreamApi::getFullEpg(qint64 streamId) const
{
    return fetchFullEpg(playerApi() + QStringLiteral("&action=get_simple_data_table&stream_id=")
                        + QString::number(streamId));
}

QCoro::Task<MovieDetail> XtreamApi::getMovieDetail(const Movie &movie) const
{
    return fetchMovieDetail(playerApi() + QStringLiteral("&action=get_vod_info&vod_id=")
                            + QString::number(movie.streamId));
}

QCoro::Task<QList<Season>> XtreamApi::getSeriesInfo(qint64 seriesId) const
{
    return fetchSeriesInfo(playerApi() + QStringLiteral("&action=get_series_info&series_id=")
                           + QString::number(seriesId));
}

QCoro::Task<bool> XtreamApi::testConnection() const
{
    return checkAuth(getAccountInfo());
}

QString XtreamApi::getEpisodeStreamUrl(const Episode &episode) const
{
    const QString extension = episode.containerExtension.isEmpty() ? QStringLiteral("mp4")
                                                                   : episode.containerExtension;
    return m_credentials.baseUrl() + QStringLiteral("/series/") + encodePathSegment(m_credentials.username)
        + u'/' + encodePathSegment(m_credentials.password) + u'/' + encodePathSegment(episode.id) + u'.'
        + encodePathSegment(extension);
}

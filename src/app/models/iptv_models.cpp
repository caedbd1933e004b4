#include "models/iptv_models.h"

#include "models/json_fields.h"
#include "models/record_texts.h"
#include "utils/guide_text.h"
#include "utils/json_writer.h"
#include "utils/texte_reseau.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <vector>

using namespace jsonfields;

OwnJsonParser::OwnJsonParser()
    : d(std::make_unique<Impl>())
{
}

OwnJsonParser::~OwnJsonParser() = default;

namespace {

const QString &sansNom()
{
    static const QString name = QStringLiteral("Sans nom");
    return name;
}

const QString &mp4()
{
    static const QString extension = QStringLiteral("mp4");
    return extension;
}

// Long lists are read and written in pieces on several threads at once:
// a provider's answer of 200,000 films takes a few hundred milliseconds
// on one. From this many items on; half the cores, two to four pieces.
constexpr qsizetype kPiecesFrom = 20000;

int piecesFor(qsizetype count)
{
    return count < kPiecesFrom ? 1 : std::clamp(QThread::idealThreadCount() / 2, 2, 4);
}

// Runs piece(k) for k in [0, count): the first on this thread, the others
// on the pool, and gives their results in order; the first exception a
// piece threw is rethrown once all of them are done.
template<typename Result, typename Piece>
std::vector<Result> inPieces(int count, Piece piece)
{
    struct Outcome
    {
        Result value {};
        std::exception_ptr error;
    };
    const auto guarded = [&piece](int k) {
        Outcome outcome;
        try {
            outcome.value = piece(k);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
    std::vector<QFuture<Outcome>> rest;
    for (int k = 1; k < count; ++k)
        rest.push_back(QtConcurrent::run(guarded, k));
    std::vector<Outcome> outcomes;
    outcomes.push_back(guarded(0));
    for (QFuture<Outcome> &future : rest)
        outcomes.push_back(future.takeResult());
    std::vector<Result> results;
    for (Outcome &outcome : outcomes) {
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        results.push_back(std::move(outcome.value));
    }
    return results;
}

// `makeRead()` gives the reader of one piece (each piece has its own
// interner: those are not shared between threads).
template<typename T, typename MakeRead>
QList<T> readList(const element &array, MakeRead makeRead)
{
    if (array.type() != element_type::ARRAY)
        throw TypeException(QStringLiteral("Type JSON inattendu (tableau attendu)"));
    const simdjson::dom::array elements = array.get_array().value_unsafe();
    qsizetype count = qsizetype(elements.size());
    if (count >= 0xFFFFFF) {
        // The tree gives this size for any longer array: counted one by one.
        count = 0;
        for ([[maybe_unused]] const element item : elements)
            ++count;
    }
    const int pieces = piecesFor(count);
    // Where each piece starts (the tree is read-only and shared).
    std::vector<simdjson::dom::array::iterator> starts{elements.begin()};
    if (pieces > 1) {
        qsizetype index = 0;
        for (auto it = elements.begin(); it != elements.end(); ++it, ++index) {
            if (index > 0 && index == count * qsizetype(starts.size()) / pieces)
                starts.push_back(it);
        }
    }
    while (qsizetype(starts.size()) <= pieces)
        starts.push_back(elements.end());
    // Each piece reads its records into their places in the final list.
    QList<T> list(count);
    T *const out = list.data();
    inPieces<char>(pieces, [&](int k) {
        auto read = makeRead();
        qsizetype at = count * k / pieces;
        for (auto it = starts[size_t(k)]; it != starts[size_t(k) + 1]; ++it)
            read(*it, out[at++]);
        return char(1);
    });
    return list;
}

template<typename T>
QByteArray writeList(const QList<T> &list, size_t bytesPerItem)
{
    const int pieces = piecesFor(list.size());
    const std::vector<QByteArray> parts = inPieces<QByteArray>(pieces, [&](int k) {
        const qsizetype begin = list.size() * k / pieces;
        const qsizetype end = list.size() * (k + 1) / pieces;
        JsonWriter writer(size_t(end - begin) * bytesPerItem);
        for (qsizetype i = begin; i < end; ++i)
            list.at(i).toJson(writer);
        return writer.take();
    });
    qsizetype size = 2 + qsizetype(parts.size());
    for (const QByteArray &part : parts)
        size += part.size();
    QByteArray out;
    out.reserve(size);
    out.append('[');
    for (const QByteArray &part : parts) {
        if (part.isEmpty())
            continue;
        if (out.size() > 1)
            out.append(',');
        out.append(part);
    }
    out.append(']');
    return out;
}

template<typename T>
QByteArray writeOne(const T &item)
{
    JsonWriter writer(256);
    item.toJson(writer);
    return writer.take();
}

// The members each list record reads. A record is filled in place (no copy
// of a finished one into the list) from its members, given as tree elements
// (collect) or as on-demand values (collectOwn): `f[i]` is the member named
// by keys[i], or nullptr.
constexpr std::array<std::string_view, 7> kLiveChannelKeys = {
    "stream_id", "name", "stream_icon", "category_id", "epg_channel_id", "tv_archive", "tv_archive_duration"};

template<typename Fields>
void fillLiveChannel(const Fields &f, Interner &interner, LiveChannel &c)
{
    RecordTexts texts;
    c.streamId = integer(f[0]).value_or(0);
    texts.add(f[1], c.name, sansNom());
    texts.add(f[2], c.streamIcon);
    c.categoryId = interner.text(f[3], QString());
    c.epgChannelId = integer(f[4]);
    c.tvArchive = interner.optionalText(f[5]);
    c.tvArchiveDuration = integer(f[6]);
    texts.build();
}

constexpr std::array<std::string_view, 7> kMovieKeys = {
    "stream_id", "name", "stream_icon", "container_extension", "category_id", "rating", "year"};

template<typename Fields>
void fillMovie(const Fields &f, Interner &interner, Movie &m)
{
    RecordTexts texts;
    m.streamId = integer(f[0]).value_or(0);
    texts.add(f[1], m.name, sansNom());
    m.streamIcon = utf8Text(f[2]);
    m.containerExtension = interner.text(f[3], mp4());
    m.categoryId = interner.text(f[4], QString());
    m.rating = real(f[5]);
    m.year = integer(f[6]);
    texts.build();
}

constexpr std::array<std::string_view, 13> kSeriesKeys = {
    "series_id", "name",        "cover",  "category_id", "plot", "cast",   "director",
    "genre",     "releaseDate", "rating", "tmdb",        "release_date", "tmdb_id"};

template<typename Fields>
void fillSeries(const Fields &f, Interner &interner, Series &s)
{
    RecordTexts texts;
    s.seriesId = integer(f[0]).value_or(0);
    texts.add(f[1], s.name, sansNom());
    texts.add(f[2], s.cover);
    s.categoryId = interner.text(f[3], QString());
    texts.add(f[4], s.plot);
    texts.add(f[5], s.cast);
    texts.add(f[6], s.director);
    s.genre = interner.optionalText(f[7]);
    texts.add(f[8] ? f[8] : f[11], s.releaseDate);
    s.rating = real(f[9]);
    texts.add(f[10] ? f[10] : f[12], s.tmdb);
    texts.build();
}

constexpr std::array<std::string_view, 3> kCategoryKeys = {"category_id", "category_name", "parent_id"};

template<typename Fields>
void fillCategory(const Fields &f, Interner &interner, XtCategory &c)
{
    RecordTexts texts;
    c.categoryId = interner.text(f[0], QString());
    texts.add(f[1], c.categoryName, sansNom());
    c.parentId = integer(f[2]).value_or(0);
    texts.build();
}

void readLiveChannel(const element &json, Interner &interner, LiveChannel &c)
{
    fillLiveChannel(collect(json, kLiveChannelKeys), interner, c);
}

void readMovie(const element &json, Interner &interner, Movie &m)
{
    fillMovie(collect(json, kMovieKeys), interner, m);
}

void readSeries(const element &json, Interner &interner, Series &s)
{
    fillSeries(collect(json, kSeriesKeys), interner, s);
}

void readCategory(const element &json, Interner &interner, XtCategory &c)
{
    fillCategory(collect(json, kCategoryKeys), interner, c);
}

// A list back from the text listToJson wrote, read on demand: absent as soon
// as the text is not such a list (see collectOwn); the list read so far is
// then dropped and the tree reader decides. Opened and counted first (one
// quick pass over the structure found by the parser's first stage), so that
// the records are made in place in a list of their final size.
bool openOwnList(OwnJsonParser::Impl &own, std::string_view text)
{
    return !own.parser.iterate(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING).get(own.document)
        && !own.document.get_array().get(own.items) && !own.items.count_elements().get(own.count);
}

template<typename T, size_t N, typename Fill>
bool fillOwnList(OwnJsonParser::Impl &own, const std::array<std::string_view, N> &keys, Fill fill, T *out)
{
    Interner interner;
    size_t read = 0;
    for (auto item : own.items) {
        OwnFields<N> fields;
        if (read == own.count || !collectOwn(item, keys, fields))
            return false;
        fill(fields, interner, out[read++]);
    }
    // Nothing may follow the list (the parser says "out of bounds" past the end).
    return read == own.count && own.document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

template<typename T, size_t N, typename Fill>
std::optional<QList<T>> readOwnList(OwnJsonParser &parser, const char *text, size_t size,
                                    const std::array<std::string_view, N> &keys, Fill fill)
{
    OwnJsonParser::Impl &own = parser.impl();
    if (!openOwnList(own, std::string_view(text, size)))
        return std::nullopt;
    QList<T> list(qsizetype(own.count));
    if (!fillOwnList(own, keys, fill, list.data()))
        return std::nullopt;
    return list;
}

// The pieces of one list, each on its own thread (the first on this one),
// twice: opened and counted, then read into their places in one list of
// the final size. Moving the records of separate lists into one after
// cost more than a tenth of the read.
template<typename T, size_t N, typename Fill>
std::optional<QList<T>> readOwnPieces(std::span<const OwnJsonPiece> pieces, const std::array<std::string_view, N> &keys,
                                      Fill fill)
{
    const int count = int(pieces.size());
    const std::vector<char> opened = inPieces<char>(count, [&](int k) {
        const OwnJsonPiece &piece = pieces[size_t(k)];
        return char(openOwnList(piece.parser->impl(), piece.text));
    });
    std::vector<qsizetype> starts;
    qsizetype total = 0;
    for (int k = 0; k < count; ++k) {
        if (!opened[size_t(k)])
            return std::nullopt;
        starts.push_back(total);
        total += qsizetype(pieces[size_t(k)].parser->impl().count);
    }
    QList<T> list(total);
    T *const out = list.data();
    const std::vector<char> filled = inPieces<char>(count, [&](int k) {
        return char(fillOwnList(pieces[size_t(k)].parser->impl(), keys, fill, out + starts[size_t(k)]));
    });
    if (std::find(filled.begin(), filled.end(), char(0)) != filled.end())
        return std::nullopt;
    return list;
}

QDateTime localTime(const element *value)
{
    const qint64 seconds = integer(value).value_or(0);
    constexpr qint64 kLimit = 8'640'000'000'000; // 8.64e15 ms
    if (seconds > kLimit || seconds < -kLimit)
        throw FormatException(QStringLiteral("Horodatage hors limites"));
    return QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

QString XtreamCredentials::baseUrl() const
{
    QString url = trimSpaces(host).toString();
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        url.prepend(QLatin1String("http://"));
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

XtreamCredentials XtreamCredentials::fromJson(const element &json)
{
    static constexpr std::array<std::string_view, 4> keys = {"playlistName", "username", "host", "password"};
    const auto f = collect(json, keys);
    const auto read = [&](size_t i) {
        if (!f[i])
            return QString();
        if (f[i]->type() != element_type::STRING)
            throw TypeException(QStringLiteral("Type JSON inattendu (texte attendu)"));
        return *jsonvalue::text(*f[i]);
    };
    return {read(0), read(1), read(2), read(3)};
}

XtreamCredentials XtreamCredentials::fromJson(QByteArrayView json)
{
    return fromJson(JsonDocument::parse(json).root());
}

QByteArray XtreamCredentials::toJson() const
{
    JsonWriter writer(128);
    writer.beginObject();
    writer.key("playlistName");
    writer.string(playlistName);
    writer.key("username");
    writer.string(username);
    writer.key("host");
    writer.string(host);
    writer.key("password");
    writer.string(password);
    writer.endObject();
    return writer.take();
}

LiveChannel LiveChannel::fromJson(const element &json)
{
    Interner interner;
    LiveChannel record;
    readLiveChannel(json, interner, record);
    return record;
}

QList<LiveChannel> LiveChannel::listFromJson(const element &array)
{
    return readList<LiveChannel>(array, [] {
        return [interner = Interner()](const element &item, LiveChannel &out) mutable { readLiveChannel(item, interner, out); };
    });
}

QList<LiveChannel> LiveChannel::listFromJson(QByteArrayView json)
{
    return listFromJson(JsonDocument::parse(json).root());
}

std::optional<QList<LiveChannel>> LiveChannel::listFromOwnJson(OwnJsonParser &parser, const char *text, size_t size)
{
    return readOwnList<LiveChannel>(parser, text, size, kLiveChannelKeys, fillLiveChannel<OwnFields<kLiveChannelKeys.size()>>);
}

std::optional<QList<LiveChannel>> LiveChannel::listFromOwnJsonPieces(std::span<const OwnJsonPiece> pieces)
{
    return readOwnPieces<LiveChannel>(pieces, kLiveChannelKeys, fillLiveChannel<OwnFields<kLiveChannelKeys.size()>>);
}

void LiveChannel::toJson(JsonWriter &writer) const
{
    writer.beginObject();
    writer.key("stream_id");
    writer.integer(streamId);
    writer.key("name");
    writer.string(name);
    writer.key("stream_icon");
    writer.string(streamIcon);
    writer.key("category_id");
    writer.string(categoryId);
    writer.key("epg_channel_id");
    writer.integer(epgChannelId);
    writer.key("tv_archive");
    writer.string(tvArchive);
    writer.key("tv_archive_duration");
    writer.integer(tvArchiveDuration);
    writer.endObject();
}

QByteArray LiveChannel::toJson() const
{
    return writeOne(*this);
}

QByteArray LiveChannel::listToJson(const QList<LiveChannel> &list)
{
    return writeList(list, 200);
}

std::optional<QString> Movie::streamIconText() const
{
    if (!streamIcon)
        return std::nullopt;
    return QString::fromUtf8(*streamIcon);
}

Movie Movie::fromJson(const element &json)
{
    Interner interner;
    Movie record;
    readMovie(json, interner, record);
    return record;
}

QList<Movie> Movie::listFromJson(const element &array)
{
    return readList<Movie>(array, [] {
        return [interner = Interner()](const element &item, Movie &out) mutable { readMovie(item, interner, out); };
    });
}

QList<Movie> Movie::listFromJson(QByteArrayView json)
{
    return listFromJson(JsonDocument::parse(json).root());
}

std::optional<QList<Movie>> Movie::listFromOwnJson(OwnJsonParser &parser, const char *text, size_t size)
{
    return readOwnList<Movie>(parser, text, size, kMovieKeys, fillMovie<OwnFields<kMovieKeys.size()>>);
}

std::optional<QList<Movie>> Movie::listFromOwnJsonPieces(std::span<const OwnJsonPiece> pieces)
{
    return readOwnPieces<Movie>(pieces, kMovieKeys, fillMovie<OwnFields<kMovieKeys.size()>>);
}

void Movie::toJson(JsonWriter &writer) const
{
    writer.beginObject();
    writer.key("stream_id");
    writer.integer(streamId);
    writer.key("name");
    writer.string(name);
    writer.key("stream_icon");
    writer.utf8String(streamIcon);
    writer.key("container_extension");
    writer.string(containerExtension);
    writer.key("category_id");
    writer.string(categoryId);
    writer.key("rating");
    writer.real(rating);
    writer.key("year");
    writer.integer(year);
    writer.endObject();
}

QByteArray Movie::toJson() const
{
    return writeOne(*this);
}

QByteArray Movie::listToJson(const QList<Movie> &list)
{
    return writeList(list, 220);
}

Series Series::fromJson(const element &json)
{
    Interner interner;
    Series record;
    readSeries(json, interner, record);
    return record;
}

QList<Series> Series::listFromJson(const element &array)
{
    return readList<Series>(array, [] {
        return [interner = Interner()](const element &item, Series &out) mutable { readSeries(item, interner, out); };
    });
}

QList<Series> Series::listFromJson(QByteArrayView json)
{
    return listFromJson(JsonDocument::parse(json).root());
}

std::optional<QList<Series>> Series::listFromOwnJson(OwnJsonParser &parser, const char *text, size_t size)
{
    return readOwnList<Series>(parser, text, size, kSeriesKeys, fillSeries<OwnFields<kSeriesKeys.size()>>);
}

std::optional<QList<Series>> Series::listFromOwnJsonPieces(std::span<const OwnJsonPiece> pieces)
{
    return readOwnPieces<Series>(pieces, kSeriesKeys, fillSeries<OwnFields<kSeriesKeys.size()>>);
}

void Series::toJson(JsonWriter &writer) const
{
    writer.beginObject();
    writer.key("series_id");
    writer.integer(seriesId);
    writer.key("name");
    writer.string(name);
    writer.key("cover");
    writer.string(cover);
    writer.key("category_id");
    writer.string(categoryId);
    writer.key("plot");
    writer.string(plot);
    writer.key("cast");
    writer.string(cast);
    writer.key("director");
    writer.string(director);
    writer.key("genre");
    writer.string(genre);
    writer.key("releaseDate");
    writer.string(releaseDate);
    writer.key("rating");
    writer.real(rating);
    writer.key("tmdb");
    writer.string(tmdb);
    writer.endObject();
}

QByteArray Series::toJson() const
{
    return writeOne(*this);
}

QByteArray Series::listToJson(const QList<Series> &list)
{
    return writeList(list, 500);
}

Episode Episode::fromJson(const element &json, qint64 season)
{
    static constexpr std::array<std::string_view, 5> keys = {"id", "episode_num", "title", "container_extension",
                                                             "info"};
    static constexpr std::array<std::string_view, 4> infoKeys = {"name", "duration_secs", "movie_image", "cover_big"};
    const auto f = collect(json, keys);
    const element *info = nestedObject(f[4]);
    const auto i = info ? collect(*info, infoKeys) : Fields<4>();

    Episode e;
    e.id = text(f[0], QString());
    e.episodeNum = integer(f[1]).value_or(0);
    e.season = season;
    static const QString episode = QStringLiteral("Episode");
    e.title = f[2] ? text(f[2], episode) : text(i[0], episode);
    e.containerExtension = text(f[3], mp4());
    e.durationSecs = integer(i[1]);
    e.image = i[2] ? text(i[2]) : text(i[3]);
    return e;
}

XtCategory XtCategory::fromJson(const element &json)
{
    Interner interner;
    XtCategory record;
    readCategory(json, interner, record);
    return record;
}

QList<XtCategory> XtCategory::listFromJson(const element &array)
{
    return readList<XtCategory>(array, [] {
        return [interner = Interner()](const element &item, XtCategory &out) mutable { readCategory(item, interner, out); };
    });
}

QList<XtCategory> XtCategory::listFromJson(QByteArrayView json)
{
    return listFromJson(JsonDocument::parse(json).root());
}

std::optional<QList<XtCategory>> XtCategory::listFromOwnJson(OwnJsonParser &parser, const char *text, size_t size)
{
    return readOwnList<XtCategory>(parser, text, size, kCategoryKeys, fillCategory<OwnFields<kCategoryKeys.size()>>);
}

std::optional<QList<XtCategory>> XtCategory::listFromOwnJsonPieces(std::span<const OwnJsonPiece> pieces)
{
    return readOwnPieces<XtCategory>(pieces, kCategoryKeys, fillCategory<OwnFields<kCategoryKeys.size()>>);
}

void XtCategory::toJson(JsonWriter &writer) const
{
    writer.beginObject();
    writer.key("category_id");
    writer.string(categoryId);
    writer.key("category_name");
    writer.string(categoryName);
    writer.key("parent_id");
    writer.integer(parentId);
    writer.endObject();
}

QByteArray XtCategory::toJson() const
{
    return writeOne(*this);
}

QByteArray XtCategory::listToJson(const QList<XtCategory> &list)
{
    return writeList(list, 80);
}

QString EpgEntry::decoderChamp(const QString &field)
{
    return decodeGuideField(field);
}

void EpgEntry::decoderTextes(QList<EpgEntry> &answer)
{
    QStringList fields;
    fields.reserve(answer.size() * 2);
    for (const EpgEntry &entry : std::as_const(answer))
        fields << entry.title << entry.description;
    const QStringList decoded = decodeGuideAnswer(fields);
    for (qsizetype i = 0; i < answer.size(); ++i) {
        answer[i].title = decoded[2 * i];
        answer[i].description = decoded[2 * i + 1];
    }
}

EpgEntry EpgEntry::fromJson(const element &json)
{
    QList<EpgEntry> answer{fromJsonUndecoded(json)};
    decoderTextes(answer);
    return answer.takeFirst();
}

EpgEntry EpgEntry::fromJsonUndecoded(const element &json)
{
    static constexpr std::array<std::string_view, 4> keys = {"title", "description", "start_timestamp",
                                                             "stop_timestamp"};
    const auto f = collect(json, keys);
    EpgEntry e;
    e.title = text(f[0], QString());
    e.description = text(f[1], QString());
    e.start = localTime(f[2]);
    e.stop = localTime(f[3]);
    return e;
}

MovieDetail MovieDetail::fromJson(const element &json)
{
    static constexpr std::array<std::string_view, 2> keys = {"info", "movie_data"};
    static constexpr std::array<std::string_view, 9> infoKeys = {
        "plot", "description", "director", "cast", "duration_secs", "backdrop_path", "genre", "tmdb_id", "tmdb"};
    const auto f = collect(json, keys);
    const element *info = nestedObjectOrEmptyList(f[0]);
    const auto i = info ? collect(*info, infoKeys) : Fields<9>();

    MovieDetail d;
    d.plot = i[0] ? text(i[0]) : text(i[1]);
    d.director = text(i[2]);
    d.cast = text(i[3]);
    d.durationSecs = integer(i[4]);
    if (const element *backdrops = i[5]) {
        if (backdrops->type() != element_type::ARRAY)
            throw TypeException(QStringLiteral("Type JSON inattendu (tableau attendu)"));
        const simdjson::dom::array list = backdrops->get_array().value_unsafe();
        if (list.begin() != list.end())
            d.backdrop = jsonvalue::text(*list.begin());
    }
    d.genre = text(i[6]);
    if (i[7]) {
        d.tmdbId = text(i[7]);
    } else if (i[8]) {
        d.tmdbId = text(i[8]);
    } else if (const element *movieData = nestedObject(f[1])) {
        d.tmdbId = jsonvalue::text(*movieData, "tmdb_id");
    }
    return d;
}

MovieDetail MovieDetail::fromJson(QByteArrayView json)
{
    return fromJson(JsonDocument::parse(json).root());
}

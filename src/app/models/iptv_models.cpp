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

CacheJsonParser::CacheJsonParser()
    : d(std::make_unique<Impl>())
{
}

CacheJsonParser::~CacheJsonParser() = default;

namespace {

const QString &noName()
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

// How each kind of list record is read: the members it reads (`keys`) and
// how a record is filled in place from them (no copy of a finished one into
// the list), given as tree elements (collect) or as the cache reader's
// on-demand values (collectCacheFields): `f[i]` is the member named by
// keys[i], or nullptr. The writer reserves `bytesPerItem` for each record of
// a list.
template<typename Record>
struct ListRecord;

template<>
struct ListRecord<LiveChannel>
{
    static constexpr std::array<std::string_view, 7> keys = {
        "stream_id", "name", "stream_icon", "category_id", "epg_channel_id", "tv_archive", "tv_archive_duration"};
    static constexpr size_t bytesPerItem = 200;

    template<typename Fields>
    static void fill(const Fields &f, Interner &interner, LiveChannel &c)
    {
        RecordTexts texts;
        c.streamId = integer(f[0]).value_or(0);
        texts.add(f[1], c.name, noName());
        texts.add(f[2], c.streamIcon);
        c.categoryId = interner.text(f[3], QString());
        c.epgChannelId = integer(f[4]);
        c.tvArchive = interner.optionalText(f[5]);
        c.tvArchiveDuration = integer(f[6]);
        texts.build();
    }
};

template<>
struct ListRecord<Movie>
{
    static constexpr std::array<std::string_view, 7> keys = {
        "stream_id", "name", "stream_icon", "container_extension", "category_id", "rating", "year"};
    static constexpr size_t bytesPerItem = 220;

    template<typename Fields>
    static void fill(const Fields &f, Interner &interner, Movie &m)
    {
        RecordTexts texts;
        m.streamId = integer(f[0]).value_or(0);
        texts.add(f[1], m.name, noName());
        m.streamIcon = utf8Text(f[2]);
        m.containerExtension = interner.text(f[3], mp4());
        m.categoryId = interner.text(f[4], QString());
        m.rating = real(f[5]);
        m.year = integer(f[6]);
        texts.build();
    }
};

template<>
struct ListRecord<Series>
{
    static constexpr std::array<std::string_view, 13> keys = {
        "series_id", "name",        "cover",  "category_id", "plot",         "cast",   "director",
        "genre",     "releaseDate", "rating", "tmdb",        "release_date", "tmdb_id"};
    static constexpr size_t bytesPerItem = 500;

    template<typename Fields>
    static void fill(const Fields &f, Interner &interner, Series &s)
    {
        RecordTexts texts;
        s.seriesId = integer(f[0]).value_or(0);
        texts.add(f[1], s.name, noName());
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
};

template<>
struct ListRecord<XtCategory>
{
    static constexpr std::array<std::string_view, 3> keys = {"category_id", "category_name", "parent_id"};
    static constexpr size_t bytesPerItem = 80;

    template<typename Fields>
    static void fill(const Fields &f, Interner &interner, XtCategory &c)
    {
        RecordTexts texts;
        c.categoryId = interner.text(f[0], QString());
        texts.add(f[1], c.categoryName, noName());
        c.parentId = integer(f[2]).value_or(0);
        texts.build();
    }
};

template<typename Record>
void readRecord(const element &json, Interner &interner, Record &out)
{
    ListRecord<Record>::fill(collect(json, ListRecord<Record>::keys), interner, out);
}

template<typename Record>
Record recordFromJson(const element &json)
{
    Interner interner;
    Record record;
    readRecord(json, interner, record);
    return record;
}

// A tree's array read in pieces, each into its place in the final list and
// with an interner of its own (interners are not shared between threads).
template<typename Record>
QList<Record> readList(const element &array)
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
    QList<Record> list(count);
    Record *const out = list.data();
    inPieces<char>(pieces, [&](int k) {
        Interner interner;
        qsizetype at = count * k / pieces;
        for (auto it = starts[size_t(k)]; it != starts[size_t(k) + 1]; ++it)
            readRecord(*it, interner, out[at++]);
        return char(1);
    });
    return list;
}

template<typename Record>
QByteArray writeList(const QList<Record> &list)
{
    const int pieces = piecesFor(list.size());
    const std::vector<QByteArray> parts = inPieces<QByteArray>(pieces, [&](int k) {
        const qsizetype begin = list.size() * k / pieces;
        const qsizetype end = list.size() * (k + 1) / pieces;
        JsonWriter writer(size_t(end - begin) * ListRecord<Record>::bytesPerItem);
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

// A list back from the text listToJson wrote (the catalogue cache's form),
// read on demand: absent as soon as the text is not such a list (see
// collectCacheFields); the list read so far is then dropped and the tree
// reader decides. Opened and counted first (one
// quick pass over the structure found by the parser's first stage), so that
// the records are made in place in a list of their final size.
bool openCacheList(CacheJsonParser::Impl &reader, std::string_view text)
{
    return !reader.parser.iterate(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING)
                .get(reader.document)
        && !reader.document.get_array().get(reader.items) && !reader.items.count_elements().get(reader.count);
}

template<typename Record>
bool fillCacheList(CacheJsonParser::Impl &reader, Record *out)
{
    using Format = ListRecord<Record>;
    Interner interner;
    size_t read = 0;
    for (auto item : reader.items) {
        CacheFields<Format::keys.size()> fields;
        if (read == reader.count || !collectCacheFields(item, Format::keys, fields))
            return false;
        Format::fill(fields, interner, out[read++]);
    }
    // Nothing may follow the list (the parser says "out of bounds" past the end).
    return read == reader.count && reader.document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

template<typename Record>
std::optional<QList<Record>> readCacheList(CacheJsonParser &parser, const char *text, size_t size)
{
    CacheJsonParser::Impl &reader = parser.impl();
    if (!openCacheList(reader, std::string_view(text, size)))
        return std::nullopt;
    QList<Record> list(qsizetype(reader.count));
    if (!fillCacheList(reader, list.data()))
        return std::nullopt;
    return list;
}

// The pieces of one list, each on its own thread (the first on this one),
// twice: opened and counted, then read into their places in one list of
// the final size. Moving the records of separate lists into one after
// cost more than a tenth of the read.
template<typename Record>
std::optional<QList<Record>> readCachePieces(std::span<const CacheJsonPiece> pieces)
{
    const int count = int(pieces.size());
    const std::vector<char> opened = inPieces<char>(count, [&](int k) {
        const CacheJsonPiece &piece = pieces[size_t(k)];
        return char(openCacheList(piece.parser->impl(), piece.text));
    });
    std::vector<qsizetype> starts;
    qsizetype total = 0;
    for (int k = 0; k < count; ++k) {
        if (!opened[size_t(k)])
            return std::nullopt;
        starts.push_back(total);
        total += qsizetype(pieces[size_t(k)].parser->impl().count);
    }
    QList<Record> list(total);
    Record *const out = list.data();
    const std::vector<char> filled = inPieces<char>(count, [&](int k) {
        return char(fillCacheList(pieces[size_t(k)].parser->impl(), out + starts[size_t(k)]));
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

// The members every kind of list record declares, defined once for all of
// them (the records stay plain aggregates, so they share no base class).
#define ZUVEX_LIST_RECORD_MEMBERS(Record)                                                                              \
    Record Record::fromJson(const element &json)                                                                       \
    {                                                                                                                  \
        return recordFromJson<Record>(json);                                                                           \
    }                                                                                                                  \
    QList<Record> Record::listFromJson(const element &array)                                                           \
    {                                                                                                                  \
        return readList<Record>(array);                                                                                \
    }                                                                                                                  \
    QList<Record> Record::listFromJson(QByteArrayView json)                                                            \
    {                                                                                                                  \
        return readList<Record>(JsonDocument::parse(json).root());                                                     \
    }                                                                                                                  \
    std::optional<QList<Record>> Record::listFromCacheJson(CacheJsonParser &parser, const char *text, size_t size)     \
    {                                                                                                                  \
        return readCacheList<Record>(parser, text, size);                                                              \
    }                                                                                                                  \
    std::optional<QList<Record>> Record::listFromCacheJsonPieces(std::span<const CacheJsonPiece> pieces)               \
    {                                                                                                                  \
        return readCachePieces<Record>(pieces);                                                                        \
    }                                                                                                                  \
    QByteArray Record::toJson() const                                                                                  \
    {                                                                                                                  \
        return writeOne(*this);                                                                                        \
    }                                                                                                                  \
    QByteArray Record::listToJson(const QList<Record> &list)                                                           \
    {                                                                                                                  \
        return writeList(list);                                                                                        \
    }

ZUVEX_LIST_RECORD_MEMBERS(LiveChannel)
ZUVEX_LIST_RECORD_MEMBERS(Movie)
ZUVEX_LIST_RECORD_MEMBERS(Series)
ZUVEX_LIST_RECORD_MEMBERS(XtCategory)

#undef ZUVEX_LIST_RECORD_MEMBERS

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

std::optional<QString> Movie::streamIconText() const
{
    if (!streamIcon)
        return std::nullopt;
    return QString::fromUtf8(*streamIcon);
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

QString EpgEntry::decodeField(const QString &field)
{
    return decodeGuideField(field);
}

void EpgEntry::decodeTexts(QList<EpgEntry> &answer)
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
    decodeTexts(answer);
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

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

namespace simdjson::dom {
class element;
}
class JsonWriter;
class CacheJsonParser;

// The catalogue records: plain values, set once when read and shared freely
// afterwards (their texts are implicitly shared, so copies are cheap).
//
// Reading: `fromJson(element)` takes one JSON object of a simdjson tree
// (models/json_document.h) and reads every value through its text form, so
// that 42 and "42" read alike. It throws TypeException when the element, or
// a nested value it needs, has the wrong JSON type. The byte overloads parse
// a whole document first and throw FormatException for text that is not
// JSON. `listFromJson` reads a JSON array whose elements must all be
// objects, in order.
//
// Writing: `toJson` writes the keys that `fromJson` reads back unchanged;
// `listToJson` writes a JSON array of them (the catalogue cache's form).
//
// Reading back that form: `listFromCacheJson(parser, text, size)` reads the
// list without building a tree, from `text` followed by at least
// SIMDJSON_PADDING readable bytes. It gives the same list as
// `listFromJson`, or nothing when the text is not a JSON array of objects
// holding only the record's own keys with plain values (then ask
// `listFromJson`, which also tells what is wrong with a bad text).
// `listFromCacheJsonPieces` reads the pieces of one such list at once (see
// CacheJsonPiece) straight into one list; nothing when a piece is not such a
// text.

// One piece of a long list that listToJson wrote, read at the same time as
// the others: a JSON array of some of the list's elements, in order,
// followed by at least SIMDJSON_PADDING readable bytes, with a parser of
// its own.
struct CacheJsonPiece
{
    CacheJsonParser *parser = nullptr;
    std::string_view text;
};

// The provider login. All four texts are always present (possibly empty).
struct XtreamCredentials
{
    QString playlistName;
    QString username;
    QString host; // as typed or received: with or without scheme, port, trailing "/"
    QString password;

    // The provider's base address: the host trimmed, "http://" in front
    // unless it already has an http or https scheme (in any case), and one
    // trailing "/" removed.
    QString baseUrl() const;

    // Missing or null keys give ""; a value of another type than text throws
    // TypeException.
    static XtreamCredentials fromJson(const simdjson::dom::element &json);
    static XtreamCredentials fromJson(QByteArrayView json);
    // {"playlistName","username","host","password"}
    QByteArray toJson() const;

    bool operator==(const XtreamCredentials &) const = default;
};

// One element of get_live_streams.
struct LiveChannel
{
    qint64 streamId = 0;
    QString name;
    std::optional<QString> streamIcon;
    QString categoryId;
    std::optional<qint64> epgChannelId; // absent when the guide id is not an integer
    std::optional<QString> tvArchive;
    std::optional<qint64> tvArchiveDuration;

    static LiveChannel fromJson(const simdjson::dom::element &json);
    static QList<LiveChannel> listFromJson(const simdjson::dom::element &array);
    static QList<LiveChannel> listFromJson(QByteArrayView json);
    static std::optional<QList<LiveChannel>> listFromCacheJson(CacheJsonParser &parser, const char *text, size_t size);
    static std::optional<QList<LiveChannel>> listFromCacheJsonPieces(std::span<const CacheJsonPiece> pieces);
    void toJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    static QByteArray listToJson(const QList<LiveChannel> &list);

    bool operator==(const LiveChannel &) const = default;
};

// One element of get_vod_streams.
struct Movie
{
    qint64 streamId = 0;
    QString name;
    // The poster's address as UTF-8 bytes: in a list of a hundred thousand
    // films it takes half the memory of a QString. Views ask streamIconText().
    std::optional<QByteArray> streamIcon;
    QString containerExtension; // "mp4" when not sent; an empty text stays empty
    QString categoryId;
    std::optional<double> rating;
    std::optional<qint64> year;

    std::optional<QString> streamIconText() const;

    static Movie fromJson(const simdjson::dom::element &json);
    static QList<Movie> listFromJson(const simdjson::dom::element &array);
    static QList<Movie> listFromJson(QByteArrayView json);
    static std::optional<QList<Movie>> listFromCacheJson(CacheJsonParser &parser, const char *text, size_t size);
    static std::optional<QList<Movie>> listFromCacheJsonPieces(std::span<const CacheJsonPiece> pieces);
    void toJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    static QByteArray listToJson(const QList<Movie> &list);

    bool operator==(const Movie &) const = default;
};

// One element of get_series.
struct Series
{
    qint64 seriesId = 0;
    QString name;
    std::optional<QString> cover;
    QString categoryId;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate; // "releaseDate", else "release_date"
    std::optional<double> rating;
    std::optional<QString> tmdb; // "tmdb", else "tmdb_id"

    static Series fromJson(const simdjson::dom::element &json);
    static QList<Series> listFromJson(const simdjson::dom::element &array);
    static QList<Series> listFromJson(QByteArrayView json);
    static std::optional<QList<Series>> listFromCacheJson(CacheJsonParser &parser, const char *text, size_t size);
    static std::optional<QList<Series>> listFromCacheJsonPieces(std::span<const CacheJsonPiece> pieces);
    void toJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    static QByteArray listToJson(const QList<Series> &list);

    bool operator==(const Series &) const = default;
};

// One episode of get_series_info, with the season number of its array.
struct Episode
{
    QString id;
    qint64 episodeNum = 0;
    qint64 season = 0;
    QString title; // "title", else info "name", else "Episode"
    QString containerExtension; // "mp4" when not sent; an empty text stays empty
    std::optional<qint64> durationSecs;
    std::optional<QString> image; // info "movie_image", else info "cover_big"

    // Throws TypeException when "info" is present and not an object.
    static Episode fromJson(const simdjson::dom::element &json, qint64 season);

    bool operator==(const Episode &) const = default;
};

struct Season
{
    QString name;
    QList<Episode> episodes; // by episode number

    bool operator==(const Season &) const = default;
};

// One element of the three category lists.
struct XtCategory
{
    // The id of the favourites pseudo-category made by the catalogue holder.
    static inline const QString favoritesId = QStringLiteral("__favoris__");

    QString categoryId;
    QString categoryName;
    qint64 parentId = 0;

    static XtCategory fromJson(const simdjson::dom::element &json);
    static QList<XtCategory> listFromJson(const simdjson::dom::element &array);
    static QList<XtCategory> listFromJson(QByteArrayView json);
    static std::optional<QList<XtCategory>> listFromCacheJson(CacheJsonParser &parser, const char *text, size_t size);
    static std::optional<QList<XtCategory>> listFromCacheJsonPieces(std::span<const CacheJsonPiece> pieces);
    void toJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    static QByteArray listToJson(const QList<XtCategory> &list);

    bool operator==(const XtCategory &) const = default;
};

// One programme of a channel's guide. Title and description arrive either
// plain or base64-encoded.
struct EpgEntry
{
    QString title;
    QString description;
    QDateTime start; // local time
    QDateTime stop;

    // An entry read alone, its texts decoded as an answer of one entry.
    // Throws FormatException when a timestamp lies more than 8.64e15 ms from
    // 1970.
    static EpgEntry fromJson(const simdjson::dom::element &json);
    // Title and description as they arrive (trimmed), for decodeTexts to
    // decode once the whole answer is read.
    static EpgEntry fromJsonUndecoded(const simdjson::dom::element &json);

    // Decodes the titles and descriptions of one guide answer, judged whole
    // (decodeGuideAnswer).
    static void decodeTexts(QList<EpgEntry> &answer);

    // The trimmed text, decoded when it is base64 (decodeGuideField).
    static QString decodeField(const QString &field);

    bool operator==(const EpgEntry &) const = default;
};

// The get_vod_info answer of one film.
struct MovieDetail
{
    std::optional<QString> plot;
    std::optional<QString> director;
    std::optional<QString> cast;
    std::optional<qint64> durationSecs;
    std::optional<QString> backdrop;
    std::optional<QString> genre;
    std::optional<QString> tmdbId;

    // Throws TypeException when "info" is neither an object nor an empty
    // list (what panels send for a film without details), "backdrop_path"
    // is not an array, or "movie_data" is consulted and not an object.
    static MovieDetail fromJson(const simdjson::dom::element &json);
    static MovieDetail fromJson(QByteArrayView json);

    bool operator==(const MovieDetail &) const = default;
};

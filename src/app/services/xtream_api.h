#pragma once

#include "core/errors.h"
#include "core/http_client.h"
#include "models/iptv_models.h"
#include "models/json_document.h"

#include <QCoroTask>
#include <chrono>
#include <optional>

// An unusable provider answer. Its text is the message alone.
class XtreamException : public AppException
{
public:
    using AppException::AppException;
    QString typeName() const override { return QStringLiteral("XtreamException"); }
};

// The client of the user's IPTV provider (Xtream Codes player_api.php): one
// GET per operation with its own time-out, no retries, no cache, no logs.
// Failures reach the caller: XtreamException for an unusable answer,
// TimeoutException, NetworkException, FormatException for an address that
// cannot be parsed, TypeException for an answer of the wrong JSON shape.
//
// A value type: operations copy what they need when called, so the object
// may go away while its requests are still running. Large answers are
// decoded on a worker thread.
class XtreamApi
{
public:
    explicit XtreamApi(XtreamCredentials credentials);

    const XtreamCredentials &credentials() const { return m_credentials; }

    // The answer without an action: a JSON object (its "user_info" holds
    // the account status).
    QCoro::Task<JsonDocument> getAccountInfo() const;
    QCoro::Task<QList<XtCategory>> getLiveCategories() const;
    QCoro::Task<QList<XtCategory>> getMoviesCategories() const;
    QCoro::Task<QList<XtCategory>> getSeriesCategories() const;
    // The whole list, or one category's.
    QCoro::Task<QList<LiveChannel>> getLiveChannels(std::optional<QString> categoryId = std::nullopt) const;
    QCoro::Task<QList<Movie>> getMovies(std::optional<QString> categoryId = std::nullopt) const;
    QCoro::Task<QList<Series>> getSeries(std::optional<QString> categoryId = std::nullopt) const;
    // The next two programmes; empty when the answer has no "epg_listings" array.
    QCoro::Task<QList<EpgEntry>> getShortEpg(qint64 streamId) const;
    // The whole guide sorted by start, parsed off the calling thread. A bad
    // status or an unusable body gives an empty list; only the time-out and
    // network failures are raised.
    QCoro::Task<QList<EpgEntry>> getFullEpg(qint64 streamId) const;
    QCoro::Task<MovieDetail> getMovieDetail(const Movie &movie) const;
    QCoro::Task<QList<Season>> getSeriesInfo(qint64 seriesId) const;

    // True when the account answers and its "user_info" "auth" is the number
    // 1 (the text "1" does not count). Never throws.
    QCoro::Task<bool> testConnection() const;

    // The stream address of an episode (no request). Each path segment is
    // percent-encoded, so a user name or password cannot change the target.
    QString getEpisodeStreamUrl(const Episode &episode) const;

    // The answer's body as text (tolerant decoding).
    static QString texteDeLaReponse(const HttpResponse &response);
    // The check every JSON answer passes: status 200, a body that is not
    // blank, not an HTML page and valid JSON; else an XtreamException.
    static JsonDocument safeJson(const HttpResponse &response);

    // The seasons of a get_series_info answer, in the order of their
    // numbers; TypeException for an answer of the wrong shape. Linear in
    // the answer's size, whatever its keys.
    static QList<Season> seasonsFromJson(const simdjson::dom::element &answer);

    // Multiplies every request's time-out (tests shorten them). 1 by default.
    static void setTimeoutScale(double factor);

    // A query component: letters, digits and "-._~" stay, a space becomes
    // "+", every other byte of the UTF-8 form is written "%XX".
    static QString encodeQueryComponent(const QString &text);
    // One path segment of a stream address: letters, digits and "-._~"
    // stay, every other byte of the UTF-8 form is written "%XX"; a segment
    // made only of dots is encoded whole.
    static QString encodePathSegment(const QString &text);

private:
    QString playerApi() const;

    XtreamCredentials m_credentials;
};

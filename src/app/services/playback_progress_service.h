#pragma once

#include "core/database_worker.h"
#include "services/playback_progress.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QCoroTask>
#include <optional>

// One row of the table `progression` as read for a push. Values that the
// table could hold as null are optional.
struct ProgressRow
{
    QString type;
    std::optional<qint64> streamId;
    std::optional<qint64> parentId;
    std::optional<qint64> positionSec;
    std::optional<qint64> durationSec;
    QString title;
    QString icon;
    qint64 updatedAt = 0; // milliseconds since the Unix epoch
};

// Tells the views that stored positions changed: one written here, newer
// ones pulled from the service, or all of them forgotten. Views re-read what
// they show (the watched bars) on it.
class PlaybackProgressNotifier : public QObject
{
    Q_OBJECT

public:
    static PlaybackProgressNotifier *instance();

signals:
    void changed();

private:
    PlaybackProgressNotifier() = default;
};

// How far the user got in each film and episode, per account, in the SQLite
// database "zuvex_progression.db", synchronised with the maker's service:
// unsent positions are pushed, newer positions of the service are pulled.
// All SQL runs on the database worker. Nothing here throws to its caller:
// without a database every read gives its neutral result and writes do
// nothing.
class PlaybackProgressService
{
public:
    PlaybackProgressService() = delete;

    static constexpr int kVersionSchema = 2;

    // Stores a position. A parent id below 1, an empty title or icon keep
    // what is stored for the same film or episode.
    static QCoro::Task<> enregistrer(qint64 accountId, QString type, qint64 streamId, qint64 parentId,
                                     qint64 positionSec, qint64 durationSec, QString title, QString icon);
    static QCoro::Task<std::optional<PlaybackProgress>> lire(qint64 accountId, qint64 streamId, QString type);
    // Positions worth resuming among the 12 most recent, newest first.
    static QCoro::Task<QList<PlaybackProgress>> reprises(qint64 accountId);
    // Film stream id to watched fraction (films with a duration).
    static QCoro::Task<QHash<qint64, double>> fractionsFilms(qint64 accountId);
    // Series id to the watched fraction of its most recently updated episode
    // that has a duration.
    static QCoro::Task<QHash<qint64, double>> fractionsSeries(qint64 accountId);
    // Deletes every position of every account.
    static QCoro::Task<> toutOublier();

    // One push-then-pull run. A call made while a run is active returns at
    // once, and so does one unless the sign-out epoch that the caller's
    // work noted when it started still holds (SyncIdentity::epochHolds); a
    // run stores nothing once it no longer does.
    static QCoro::Task<> synchroniser(qint64 accountId, QString uid, quint64 startedAtEpoch);
    // synchroniser() with the current sync identity, when there is one.
    static QCoro::Task<> synchroniserMaintenant();

    // The push form of one row (members in the service's order), or nothing
    // for a row the service must not get (another kind, no stream id, a
    // position outside 0..86400 s).
    static std::optional<JsonObjectWriter> versServeur(const ProgressRow &row);

    // The database, opened on first use; nothing when it cannot be opened
    // (then never again in this process).
    static QCoro::Task<std::optional<DatabaseHandle>> _ouvrir();
    static QCoro::Task<> _synchroniser(qint64 accountId, QString uid, quint64 startedAtEpoch);
    static QCoro::Task<> _marquerEnvoyees(DatabaseHandle db, qint64 accountId, QList<ProgressRow> rows);
    // "updated_at" of the service: an ISO 8601 date-time; local time without
    // a zone. Nothing when it cannot be read.
    static std::optional<QDateTime> _readDate(const QString &text);

    static DatabaseSchema schema();

    // Forgets the handle, the disabled flag and a running synchronisation.
    static void resetForTests();
};

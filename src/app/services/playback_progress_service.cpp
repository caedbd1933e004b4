#include "services/playback_progress_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "core/sql_statement.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "services/app_database.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/sync_identity.h"
#include "services/user_data_records.h"
#include "utils/json_writer.h"
#include "utils/single_flight.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

using namespace std::chrono_literals;

// Database jobs are named before they are awaited: GCC 12 destroys a lambda
// temporary written inside a co_await expression twice, which corrupts the
// heap as soon as the lambda captures a text or a list.

namespace {

const QString kFileName = QStringLiteral("zuvex_progression.db");
constexpr int kLot = 200;
constexpr qint64 kMaxSeconds = 86400;

struct Etat
{
    std::optional<DatabaseHandle> db;
    bool desactivee = false;
    bool enCours = false;
    // Moves on when every position is forgotten: a synchronisation that was
    // waiting then writes nothing more (it never goes back, not even for
    // tests).
    quint64 generation = 0;
    SingleFlight<std::optional<DatabaseHandle>> ouverture;
};

Etat &etat()
{
    static Etat e;
    return e;
}

std::optional<qint64> integerOrNull(const SqlStatement &q, int column)
{
    return q.isNull(column) ? std::nullopt : std::optional(q.columnInt64(column));
}

QDateTime dateLocale(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms);
}

// Columns: type, stream_id, parent_id, position_sec, duration_sec, title,
// icon, updated_at.
PlaybackProgress _depuisLigne(const SqlStatement &q)
{
    return PlaybackProgress(q.columnText(0), q.columnInt64(1), q.isNull(2) ? 0 : q.columnInt64(2), q.columnInt64(3),
                            q.columnInt64(4), q.isNull(5) ? QString() : q.columnText(5),
                            q.isNull(6) ? QString() : q.columnText(6), dateLocale(q.columnInt64(7)));
}

// A macro so that the statements are whole literals (no string built at run time).
#define ZUVEX_PROGRESS_COLUMNS "type, stream_id, parent_id, position_sec, duration_sec, title, icon, updated_at"

// What a stored row holds for one film or episode, when there is one.
struct Existant
{
    qint64 parentId = 0;
    QString title;
    QString icon;
    qint64 updatedAt = 0;
    bool envoye = false;
};

std::optional<Existant> readExisting(sqlite3 *c, qint64 accountId, const QString &type, qint64 streamId)
{
    SqlStatement q(c, "SELECT parent_id, title, icon, updated_at, envoye FROM progression "
                      "WHERE account_id = ? AND type = ? AND stream_id = ? LIMIT 1");
    q.bindAll(accountId, type, streamId);
    if (!q.step())
        return std::nullopt;
    Existant e;
    e.parentId = q.isNull(0) ? 0 : q.columnInt64(0);
    e.title = q.isNull(1) ? QString() : q.columnText(1);
    e.icon = q.isNull(2) ? QString() : q.columnText(2);
    e.updatedAt = q.columnInt64(3);
    e.envoye = q.columnInt64(4) != 0;
    return e;
}

void writeRow(sqlite3 *c, qint64 accountId, const QString &type, qint64 streamId, qint64 parentId,
                 qint64 positionSec, qint64 durationSec, const QString &title, const QString &icon, qint64 updatedAt,
                 bool envoye)
{
    SqlStatement q(c, "INSERT OR REPLACE INTO progression (account_id, type, stream_id, parent_id, position_sec, "
                      "duration_sec, title, icon, updated_at, envoye) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.bindAll(accountId, type, streamId, parentId, positionSec, durationSec, title, icon, updatedAt,
              qint64(envoye ? 1 : 0));
    q.run();
}

// A member of the service's answer read as a decimal integer through its
// text form; nothing when it is not one.
std::optional<qint64> entier(const QJsonObject &object, const QString &key)
{
    return jsonvalue::parseInteger(QStringView(ServiceAnswer::text(object.value(key))));
}

} // namespace

DatabaseSchema PlaybackProgressService::schema()
{
    DatabaseSchema s;
    s.version = kVersionSchema;
    s.create = [](sqlite3 *c) {
        SqlStatement::exec(c, "CREATE TABLE progression ("
                              "account_id INTEGER NOT NULL, "
                              "type TEXT NOT NULL, "
                              "stream_id INTEGER NOT NULL, "
                              "parent_id INTEGER NOT NULL DEFAULT 0, "
                              "position_sec INTEGER NOT NULL, "
                              "duration_sec INTEGER NOT NULL, "
                              "title TEXT NOT NULL DEFAULT '', "
                              "icon TEXT NOT NULL DEFAULT '', "
                              "updated_at INTEGER NOT NULL, "
                              "envoye INTEGER NOT NULL DEFAULT 0, "
                              "PRIMARY KEY (account_id, type, stream_id))");
    };
    s.upgrade = [](sqlite3 *c, int from, int) {
        // Runs inside the worker's upgrade transaction: either every column
        // is added and the version recorded, or nothing changes.
        if (from < 2) {
            SqlStatement::exec(c, "ALTER TABLE progression ADD COLUMN parent_id INTEGER NOT NULL DEFAULT 0");
            SqlStatement::exec(c, "ALTER TABLE progression ADD COLUMN title TEXT NOT NULL DEFAULT ''");
            SqlStatement::exec(c, "ALTER TABLE progression ADD COLUMN icon TEXT NOT NULL DEFAULT ''");
        }
    };
    return s;
}

void PlaybackProgressService::resetForTests()
{
    Etat &e = etat();
    e.db.reset();
    e.desactivee = false;
    e.enCours = false;
    e.ouverture.reset();
}

QCoro::Task<std::optional<DatabaseHandle>> PlaybackProgressService::_ouvrir()
{
    Etat &e = etat();
    if (e.desactivee)
        co_return std::nullopt;
    if (e.db) {
        const std::optional<DatabaseHandle> copy = e.db;
        co_return copy;
    }
    // Callers that arrive while the database opens share that one opening
    // and go on in the order they came, so a save started before a
    // synchronisation is written before the synchronisation reads.
    using Ouverture = QCoro::Task<std::optional<DatabaseHandle>>;
    std::function<Ouverture()> openLink = []() -> Ouverture {
        Etat &e = etat();
        try {
            const QString path = co_await AppDatabase::chemin(kFileName);
            const DatabaseSchema forme = schema();
            const DatabaseHandle db = co_await AppDatabase::open(path, forme);
            e.db = db;
            co_return db;
        } catch (const std::exception &error) {
            qCWarning(lcSync).noquote() << QStringLiteral("Progression: base indisponible (") + errorText(error) + ")";
            e.desactivee = true;
        }
        co_return std::nullopt;
    };
    co_return co_await e.ouverture.run(std::move(openLink));
}

PlaybackProgressNotifier *PlaybackProgressNotifier::instance()
{
    static PlaybackProgressNotifier *const object = new PlaybackProgressNotifier;
    return object;
}

QCoro::Task<> PlaybackProgressService::enregistrer(qint64 accountId, QString type, qint64 streamId, qint64 parentId,
                                                   qint64 positionSec, qint64 durationSec, QString title,
                                                   QString icon)
{
    // The moment of the call, not of the write: a later save always wins.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return;
    try {
        // One job: reading what is stored and replacing it cannot be split
        // by a pulled position written in between.
        auto job = [=](sqlite3 *c) {
            SqlTransaction transaction(c, SqlTransaction::Mode::Immediate);
            const std::optional<Existant> existant = readExisting(c, accountId, type, streamId);
            const qint64 parent = parentId >= 1 ? parentId : (existant ? existant->parentId : 0);
            const QString titre = !title.isEmpty() ? title : (existant ? existant->title : QString());
            const QString icone = !icon.isEmpty() ? icon : (existant ? existant->icon : QString());
            // Strictly later than the stored time: a push that read the row
            // before this save must not mark this save as sent.
            const qint64 updatedAt = existant ? std::max(now, existant->updatedAt + 1) : now;
            writeRow(c, accountId, type, streamId, parent, positionSec, durationSec, titre, icone, updatedAt,
                        false);
            transaction.commit();
        };
        co_await AppDatabase::run(*db, std::move(job));
        emit PlaybackProgressNotifier::instance()->changed();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Progression: écriture impossible (") + errorText(e) + ")";
    }
}

QCoro::Task<std::optional<PlaybackProgress>> PlaybackProgressService::lire(qint64 accountId, qint64 streamId,
                                                                           QString type)
{
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return std::nullopt;
    try {
        auto job = [=](sqlite3 *c) -> std::optional<PlaybackProgress> {
            SqlStatement q(c, "SELECT " ZUVEX_PROGRESS_COLUMNS
                              " FROM progression WHERE account_id = ? AND type = ? AND stream_id = ? LIMIT 1");
            q.bindAll(accountId, type, streamId);
            if (!q.step())
                return std::nullopt;
            return _depuisLigne(q);
        };
        co_return co_await AppDatabase::run(*db, std::move(job));
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<QList<PlaybackProgress>> PlaybackProgressService::reprises(qint64 accountId)
{
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return {};
    try {
        auto job = [=](sqlite3 *c) {
            SqlStatement q(c, "SELECT " ZUVEX_PROGRESS_COLUMNS
                              " FROM progression WHERE account_id = ? ORDER BY updated_at DESC LIMIT 12");
            q.bindAll(accountId);
            QList<PlaybackProgress> list;
            while (q.step()) {
                PlaybackProgress p = _depuisLigne(q);
                if (p.reprisePertinente())
                    list.append(std::move(p));
            }
            return list;
        };
        co_return co_await AppDatabase::run(*db, std::move(job));
    } catch (const std::exception &) {
    }
    co_return {};
}

QCoro::Task<QHash<qint64, double>> PlaybackProgressService::fractionsFilms(qint64 accountId)
{
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return {};
    try {
        auto job = [=](sqlite3 *c) {
            SqlStatement q(c, "SELECT stream_id, position_sec, duration_sec FROM progression "
                              "WHERE account_id = ? AND type = 'movie'");
            q.bindAll(accountId);
            QHash<qint64, double> fractions;
            while (q.step()) {
                const qint64 duration = q.columnInt64(2);
                if (duration < 1)
                    continue;
                fractions.insert(q.columnInt64(0), std::clamp(double(q.columnInt64(1)) / double(duration), 0.0, 1.0));
            }
            return fractions;
        };
        co_return co_await AppDatabase::run(*db, std::move(job));
    } catch (const std::exception &) {
    }
    co_return {};
}

QCoro::Task<QHash<qint64, double>> PlaybackProgressService::fractionsSeries(qint64 accountId)
{
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return {};
    try {
        auto job = [=](sqlite3 *c) {
            SqlStatement q(c, "SELECT parent_id, position_sec, duration_sec FROM progression "
                              "WHERE account_id = ? AND type = 'episode' AND parent_id > 0 "
                              "ORDER BY updated_at DESC");
            q.bindAll(accountId);
            QHash<qint64, double> fractions;
            while (q.step()) {
                const qint64 series = q.columnInt64(0);
                const qint64 duration = q.columnInt64(2);
                if (fractions.contains(series) || duration < 1)
                    continue;
                fractions.insert(series, std::clamp(double(q.columnInt64(1)) / double(duration), 0.0, 1.0));
            }
            return fractions;
        };
        co_return co_await AppDatabase::run(*db, std::move(job));
    } catch (const std::exception &) {
    }
    co_return {};
}

QCoro::Task<> PlaybackProgressService::toutOublier()
{
    ++etat().generation;
    const std::optional<DatabaseHandle> db = co_await _ouvrir();
    if (!db)
        co_return;
    try {
        auto job = [](sqlite3 *c) { SqlStatement::exec(c, "DELETE FROM progression"); };
        co_await AppDatabase::run(*db, std::move(job));
        emit PlaybackProgressNotifier::instance()->changed();
    } catch (const std::exception &) {
    }
}

QCoro::Task<> PlaybackProgressService::synchroniser(qint64 accountId, QString uid, quint64 startedAtEpoch)
{
    Etat &e = etat();
    if (e.enCours || !SyncIdentity::epochHolds(startedAtEpoch))
        co_return;
    e.enCours = true;
    const auto fin = qScopeGuard([] { etat().enCours = false; });
    co_await _synchroniser(accountId, std::move(uid), startedAtEpoch);
}

QCoro::Task<> PlaybackProgressService::synchroniserMaintenant()
{
    const std::optional<QString> uid = SyncIdentity::firebaseUid();
    const std::optional<qint64> accountId = SyncIdentity::accountId();
    if (uid && !uid->isEmpty() && accountId)
        co_await synchroniser(*accountId, *uid, SyncIdentity::signOutEpoch());
}

std::optional<JsonObjectWriter> PlaybackProgressService::versServeur(const ProgressRow &row)
{
    if (row.type != QLatin1String("movie") && row.type != QLatin1String("episode"))
        return std::nullopt;
    const qint64 streamId = row.streamId.value_or(0);
    if (streamId <= 0)
        return std::nullopt;
    const qint64 position = row.positionSec.value_or(-1);
    if (position < 0 || position > kMaxSeconds)
        return std::nullopt;
    qint64 duration = row.durationSec.value_or(0);
    if (duration < 0 || duration > kMaxSeconds)
        duration = 0;
    const qint64 parent = row.parentId.value_or(0);

    JsonObjectWriter item;
    item.add(u"type", row.type)
        .add(u"stream_id", streamId)
        .add(u"parent_id", parent < 1 ? QJsonValue(QJsonValue::Null) : QJsonValue(parent))
        .add(u"position_sec", position)
        .add(u"duration_sec", duration)
        .add(u"title", row.title)
        .add(u"icon", row.icon);
    return item;
}

QCoro::Task<> PlaybackProgressService::_marquerEnvoyees(DatabaseHandle db, qint64 accountId,
                                                        QList<ProgressRow> rows)
{
    auto job = [accountId, rows](sqlite3 *c) {
        SqlTransaction transaction(c, SqlTransaction::Mode::Immediate);
        SqlStatement q(c, "UPDATE progression SET envoye = 1 "
                          "WHERE account_id = ? AND type = ? AND stream_id = ? AND updated_at = ?");
        for (const ProgressRow &row : rows) {
            q.reset();
            q.bindAll(accountId, row.type, row.streamId.value_or(0), row.updatedAt);
            q.run();
        }
        transaction.commit();
    };
    co_await AppDatabase::run(db, std::move(job));
}

std::optional<QDateTime> PlaybackProgressService::_readDate(const QString &text)
{
    // Date, optional time after "T" or a blank, optional fraction, optional
    // "Z" or offset; the basic forms without separators are read as well.
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    auto number = [&m](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    int ms = 0;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        ms = (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (m.captured(8).isEmpty())
        return QDateTime(date, time);
    int offsetSeconds = 0;
    if (!m.captured(9).isEmpty()) {
        offsetSeconds = number(10) * 3600 + number(11) * 60;
        if (m.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    const QDateTime utc = QDateTime(date, time, QTimeZone::utc()).addSecs(-offsetSeconds);
    return utc.toLocalTime();
}

QCoro::Task<> PlaybackProgressService::_synchroniser(qint64 accountId, QString uid, quint64 startedAtEpoch)
{
    // Forgotten when the positions are purged, and when the identity the
    // pass sends for signs out or changes.
    const quint64 generation = etat().generation;
    const quint64 identity = SyncIdentity::generation();
    auto forget = [generation, identity, startedAtEpoch] {
        return generation != etat().generation || identity != SyncIdentity::generation()
            || !SyncIdentity::epochHolds(startedAtEpoch);
    };
    const std::optional<DatabaseHandle> opened = co_await _ouvrir();
    if (!opened || forget())
        co_return;
    const DatabaseHandle db = *opened;
    try {
        auto job = [accountId](sqlite3 *c) {
            SqlStatement q(c, "SELECT type, stream_id, parent_id, position_sec, duration_sec, title, icon, "
                              "updated_at FROM progression WHERE account_id = ? AND envoye = 0 LIMIT 200");
            q.bindAll(accountId);
            QList<ProgressRow> list;
            while (q.step()) {
                ProgressRow row;
                row.type = q.isNull(0) ? QString() : q.columnText(0);
                row.streamId = integerOrNull(q, 1);
                row.parentId = integerOrNull(q, 2);
                row.positionSec = integerOrNull(q, 3);
                row.durationSec = integerOrNull(q, 4);
                row.title = q.isNull(5) ? QString() : q.columnText(5);
                row.icon = q.isNull(6) ? QString() : q.columnText(6);
                row.updatedAt = q.columnInt64(7);
                list.append(row);
            }
            return list;
        };
        const QList<ProgressRow> rows = co_await AppDatabase::run(db, std::move(job));
        if (forget())
            co_return;

        QList<JsonObjectWriter> items;
        for (const ProgressRow &row : rows)
            if (std::optional<JsonObjectWriter> item = versServeur(row))
                items.append(std::move(*item));

        if (!items.isEmpty()) {
            JsonObjectWriter push;
            push.add(u"firebase_uid", uid).add(u"account_id", accountId).add(u"action", QStringLiteral("set"));
            push.add(u"items", items);
            const HttpResponse answer = co_await HttpClient::postJson(
                AppConfig::serviceEndpoint(QStringLiteral("progress-set.php")), push.toJson(), 15s);
            if (forget())
                co_return;
            if (answer.status != 200)
                qCWarning(lcSync).noquote() << QStringLiteral("Progression: envoi refusé (HTTP %1)").arg(answer.status);
            // A 200 whose body is not the service's JSON object (a proxy's
            // page, a cut answer) says nothing of the rows: they stay unsent
            // and the run ends as on any undecodable answer.
            if (answer.status == 200)
                ServiceAnswer::decodeObject(answer);
            // 400: the service will never take these rows; sending them again
            // would only block the ones behind them.
            if (answer.status == 200 || answer.status == 400)
                co_await _marquerEnvoyees(db, accountId, rows);
        } else if (!rows.isEmpty()) {
            co_await _marquerEnvoyees(db, accountId, rows);
        }
        if (forget())
            co_return;

        JsonObjectWriter pull;
        pull.add(u"firebase_uid", uid).add(u"account_id", accountId).add(u"limit", kLot);
        const HttpResponse answer = co_await HttpClient::postJson(
            AppConfig::serviceEndpoint(QStringLiteral("progress-get.php")), pull.toJson(), 15s);
        if (answer.status != 200 || forget())
            co_return;
        const QJsonObject decoded = ServiceAnswer::decodeObject(answer);
        if (!ServiceAnswer::isSuccess(decoded))
            co_return;
        const QJsonValue progress = decoded.value(QStringLiteral("progress"));
        if (!progress.isArray())
            co_return;

        bool written = false;
        for (const QJsonValue &element : progress.toArray()) {
            if (!element.isObject())
                continue;
            const QJsonObject item = element.toObject();
            const QString type = ServiceAnswer::text(item.value(QStringLiteral("type")));
            const qint64 streamId = entier(item, QStringLiteral("stream_id")).value_or(0);
            if (streamId < 1)
                continue;
            const QJsonValue when = item.value(QStringLiteral("updated_at"));
            const std::optional<QDateTime> time =
                when.isString() ? _readDate(when.toString()) : std::optional<QDateTime>();
            const std::optional<qint64> parentId = entier(item, QStringLiteral("parent_id"));
            const qint64 position = entier(item, QStringLiteral("position_sec")).value_or(0);
            const qint64 duration = entier(item, QStringLiteral("duration_sec")).value_or(0);
            const QString title = ServiceAnswer::text(item.value(QStringLiteral("title")));
            const QString icon = ServiceAnswer::text(item.value(QStringLiteral("icon")));
            const std::optional<qint64> timeMs =
                time ? std::optional<qint64>(time->toMSecsSinceEpoch()) : std::nullopt;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // Positions of an account forgotten meanwhile stay forgotten.
            if (forget())
                co_return;

            // Compared and written in one job, so that a save made meanwhile
            // is either seen here or written after this.
            auto job = [=](sqlite3 *c) -> bool {
                SqlTransaction transaction(c, SqlTransaction::Mode::Immediate);
                const std::optional<Existant> local = readExisting(c, accountId, type, streamId);
                if (local) {
                    // The local position wins ties.
                    if (timeMs && local->updatedAt >= *timeMs)
                        return false;
                    // Without a time the service's position cannot be said to
                    // be newer than one saved here and not yet sent.
                    if (!timeMs && !local->envoye)
                        return false;
                }
                const qint64 parent = parentId.value_or(local ? local->parentId : 0);
                const QString titre = !title.isEmpty() ? title : (local ? local->title : QString());
                const QString icone = !icon.isEmpty() ? icon : (local ? local->icon : QString());
                writeRow(c, accountId, type, streamId, parent, position, duration, titre, icone,
                            timeMs.value_or(now), true);
                transaction.commit();
                return true;
            };
            if (co_await AppDatabase::run(db, std::move(job)))
                written = true;
        }
        if (written)
            emit PlaybackProgressNotifier::instance()->changed();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Progression: synchronisation ignorée (") + errorTypeName(e)
                                           + ")";
    }
}

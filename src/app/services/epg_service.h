#pragma once

#include "models/iptv_models.h"
#include "services/xtream_api.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

// The programme on air per live stream, for the channel lists: loaded
// through a first-in first-out queue with at most four requests in flight,
// kept 15 minutes (failures too, so a broken guide is not asked again and
// again), and announced to the screens by one `revision` raise per 300 ms
// window. Everything runs on the interface thread.
class EpgService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static constexpr int kMaxInFlight = 4;
    static constexpr std::chrono::milliseconds kFreshness = std::chrono::minutes(15);
    static constexpr std::chrono::milliseconds kAnnounceDelay{300};

    static EpgService *instance();
    static EpgService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Asks for the programme of one stream; returns at once. Nothing happens
    // for an id of 0 or less, an id known for less than 15 minutes, or one
    // already queued or loading.
    static void demander(const XtreamApi &api, qint64 streamId);
    // The programme of the id's last load when it ended at most 15 minutes
    // ago; nothing otherwise (never loaded, too old, failed, no entry).
    static std::optional<EpgEntry> enCache(qint64 streamId);
    // The id's last load ended at most 15 minutes ago.
    static bool connu(qint64 streamId);
    // Raised when answers have arrived (at most once per 300 ms) or the
    // cache was emptied.
    static int revision();
    // Empties everything and raises `revision` at once. Loads still in
    // flight keep their place against the limit of four until they end, and
    // their answers are dropped.
    static void vider();

    // The programme on air in a short guide answer: the first entry with
    // start <= now < stop, else the first entry; nothing for an empty list.
    static std::optional<EpgEntry> _programmeCourant(const QList<EpgEntry> &entries);

    using Loader = std::function<QCoro::Task<QList<EpgEntry>>(const XtreamApi &api, qint64 streamId)>;
    // Back to a new process's state; loads in flight are forgotten.
    static void resetForTests();
    // Replaces XtreamApi::getShortEpg (empty: back to it).
    static void setLoaderForTests(Loader loader);
    // Replaces the current local time (empty: back to the system clock).
    static void setClockForTests(std::function<QDateTime()> clock);
    // Requests in flight.
    static int inFlightForTests();

signals:
    void revisionChanged();

private:
    EpgService();

    static QDateTime currentTime();
    static QCoro::Task<> _charger(XtreamApi api, qint64 streamId, quint64 generation, quint64 epoque);
    void _pomper();
    void _annoncerBientot();
    void bumpRevision();

    std::deque<qint64> m_pending;
    QSet<qint64> m_loading;
    QHash<qint64, QDateTime> m_dated;
    QHash<qint64, std::optional<EpgEntry>> m_cache;
    int m_inFlightCount = 0;
    QTimer m_announceTimer;
    int m_revision = 0;
    // The client of the current requests; a load started before vider()
    // never pumps the queue with its own, older client.
    std::optional<XtreamApi> m_api;
    quint64 m_generation = 0; // moves on at each vider()
    quint64 m_epoch = 0;     // moves on at each reset for tests
    Loader m_loader;
    std::function<QDateTime()> m_horloge;
};

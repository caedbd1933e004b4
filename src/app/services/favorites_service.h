#pragma once

#include "models/iptv_models.h"
#include "services/playlist_remap.h"
#include "utils/async_mutex.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <array>
#include <memory>

class QJSEngine;
class QQmlEngine;

// The user's favourite live channels, films and series: per kind an ordered
// list of ids in the preference store ("fav_live", "fav_movies",
// "fav_series", through AccountsService::cle), and one display record
// ("fav_meta") with the name and icon of each favourite so that they can be
// shown and sent before the catalogue is loaded. Every local change raises
// `revision` and starts a synchronisation with the maker's service.
//
// Writes of one kind's list never interleave: a toggle, a reorder, a
// re-mapping and the merge of a synchronisation each hold that kind's lock
// from reading the list to writing it.
class FavoritesService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static FavoritesService *instance();
    static FavoritesService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Grows by one after every change of the favourites.
    static int revision();

    // The ids of a kind's list in their order. A stored id that is not a
    // number fails the call with FormatException; preference errors reach
    // the caller.
    static QCoro::Task<QList<qint64>> getLiveIds();
    static QCoro::Task<QList<qint64>> getMoviesIds();
    static QCoro::Task<QList<qint64>> getSeriesIds();

    // Removes the id when it is a favourite, else appends it and records its
    // name and icon where none is stored yet. Done when stored.
    static QCoro::Task<> toggleLive(qint64 streamId, QString name = {}, QString icon = {});
    static QCoro::Task<> toggleMovie(qint64 streamId, QString name = {}, QString icon = {});
    static QCoro::Task<> toggleSeries(qint64 seriesId, QString name = {}, QString icon = {});

    // Puts the favourite channels shown in a new order. False when the
    // synchronisation failed; the previous order is then back in place
    // (unless the list changed meanwhile).
    static QCoro::Task<bool> ranger(QStringList order);
    static QCoro::Task<bool> ranger(QList<qint64> order);

    // Records the names and icons of favourite items just loaded (non-empty
    // values replace stored ones). Failures are logged, never thrown.
    static QCoro::Task<> memoriserDepuisCatalogue(QList<LiveChannel> channels, QList<Movie> films,
                                                  QList<Series> series);
    // Carries one kind's favourites over to a freshly loaded catalogue whose
    // ids changed (kind "live", "movie" or "series"). Failures are logged,
    // never thrown.
    static QCoro::Task<> remapperDepuisCatalogue(QString kind, CatalogueNames catalogue);

    // The three-way synchronisation with the maker's service. One pass at a
    // time: calls made during a pass ask for exactly one more pass and all
    // get its result. True when done or without a cloud identity; false on
    // failure (logged, never thrown), and at once unless the sign-out epoch
    // that the caller's work noted when it started still holds
    // (SyncIdentity::epochHolds); a pass stores nothing once it no longer
    // does.
    static QCoro::Task<bool> synchroniser(quint64 startedAtEpoch);

    // For the sign-out purge, which removes the keys itself.
    static void bumpRevision();

    static void resetForTests();

signals:
    void revisionChanged();

private:
    FavoritesService() = default;

    struct Loop;

    static QCoro::Task<QList<qint64>> ids(int genre);
    static QCoro::Task<> _basculer(int genre, qint64 id, QString name, QString icon);
    static QCoro::Task<bool> _synchroniserUneFois(quint64 startedAtEpoch);
    // Starts a synchronisation without waiting for it.
    static void startSync();
    void bump();

    int m_revision = 0;
    std::array<AsyncMutex, 3> m_locks; // one per kind, in the order of favorites::kKinds
    std::shared_ptr<Loop> m_loop;      // the running loop of passes, absent when idle
    bool m_rerun = false;             // a call came in during the current pass
};

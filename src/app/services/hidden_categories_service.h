#pragma once

#include "services/playlist_remap.h"

#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QJSEngine;
class QQmlEngine;
class Preferences;
class NamesRecord;

// The categories the user hid, per catalogue kind, in the preference store
// ("hidden_live_cats", "hidden_movies_cats", "hidden_series_cats", through
// AccountsService::cle), with a display name per hidden category
// ("hidden_meta"). Synchronised with the maker's service by a three-way merge
// of sets, so that every paired screen hides the same categories.
class HiddenCategoriesService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static HiddenCategoriesService *instance();
    static HiddenCategoriesService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Grows by one after every change of the hidden categories.
    static int revision();

    // The hidden category ids of a kind. Preference errors reach the caller.
    static QCoro::Task<QSet<QString>> getLiveHidden();
    static QCoro::Task<QSet<QString>> getMoviesHidden();
    static QCoro::Task<QSet<QString>> getSeriesHidden();

    // Hides the category, or shows it again when hidden. Preference errors
    // reach the caller.
    static QCoro::Task<> toggleLive(QString categoryId);
    static QCoro::Task<> toggleMovies(QString categoryId);
    static QCoro::Task<> toggleSeries(QString categoryId);

    // Carries one kind's hidden ids over to a freshly loaded category list
    // (kind "live", "movie" or "series"; category id to name) and keeps the
    // names up to date. Failures are logged, never thrown.
    static QCoro::Task<> remapperDepuisCatalogue(QString kind, CatalogueNames catalogue);

    // The three-way synchronisation with the maker's service. Nothing
    // without a cloud identity, nor unless the sign-out epoch that the
    // caller's work noted when it started still holds
    // (SyncIdentity::epochHolds); a run stores nothing once it no longer
    // does. A call made while one runs is dropped. Failures are logged,
    // never thrown.
    static QCoro::Task<> synchroniser(quint64 startedAtEpoch);

    // For the sign-out purge, which removes the keys itself.
    static void bumpRevision();

    static void resetForTests();

    static QCoro::Task<> _basculer(QString listKey, QString categoryId);
    static NamesRecord _lireNoms(const Preferences &store);
    static void _ecrireNoms(Preferences &store, const NamesRecord &names);
    // The ids of one kind of the service's answer, each once, in order;
    // empty when the value is not an array.
    static QStringList _idsDepuisApi(const QJsonValue &value);

signals:
    void revisionChanged();

private:
    HiddenCategoriesService() = default;
    static QCoro::Task<> _synchroniser(quint64 startedAtEpoch);
    static void startSync();
    void bump();

    int m_revision = 0;
    bool m_loading = false; // a synchronisation runs
};

// The set merge of one kind: the service's ids in its order, then the local
// additions since the last confirmed set (L - R) in L's order, without the
// local removals since then (R - L).
QStringList mergeHidden(const QStringList &local, const QStringList &reference, const QStringList &serveur);

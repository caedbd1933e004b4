#pragma once

#include "models/iptv_models.h"
#include "services/catalog_cache.h"
#include "services/xtream_api.h"
#include "utils/search_utils.h"
#include "utils/single_flight.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The items whose id is in `ids`, in the order of `ids`; ids that no item
// carries are skipped. With several items of one id, the last one counts.
template<typename T, typename IdOf>
QList<T> ordreFavoris(const QList<T> &items, const QList<qint64> &ids, IdOf idOf)
{
    if (ids.isEmpty())
        return {};
    QHash<qint64, qsizetype> positions;
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        positions.insert(qint64(idOf(items.at(i))), i);
    QList<T> out;
    out.reserve(ids.size());
    for (qint64 id : ids) {
        const auto it = positions.constFind(id);
        if (it != positions.cend())
            out.append(items.at(*it));
    }
    return out;
}

// True for the favourites pseudo-category ("__favoris__").
bool isFavoritesCategory(const std::optional<XtCategory> &category);
// The favourites pseudo-category under a (localised) name, parent id 0.
XtCategory favoritesCategory(const QString &label);

// Memo of one search list: the complete list without the items of hidden
// categories, recomputed only when the list object or the hidden-category
// revision changes. With nothing hidden it is the complete list itself.
template<typename T>
class _Visible
{
public:
    template<typename CategoryOf>
    SharedList<T> de(const SharedList<T> &list, const QSet<QString> &hidden, int revision, CategoryOf categoryOf)
    {
        if (!list)
            return std::make_shared<const QList<T>>();
        // A weak reference: the memo never keeps a replaced list alive, and
        // a list that is gone never compares equal to a new one.
        if (m_lastRevision == revision && !m_lastList.expired() && m_lastList.lock() == list)
            return m_result;
        m_lastList = list;
        m_lastRevision = revision;
        if (hidden.isEmpty()) {
            m_result = list;
        } else {
            QList<T> kept;
            kept.reserve(list->size());
            for (const T &item : *list)
                if (!hidden.contains(categoryOf(item)))
                    kept.append(item);
            m_result = std::make_shared<const QList<T>>(std::move(kept));
        }
        return m_result;
    }

private:
    std::weak_ptr<const QList<T>> m_lastList;
    int m_lastRevision = -1;
    SharedList<T> m_result = std::make_shared<const QList<T>>();
};

// The provider catalogue while the application runs: categories, per-category
// lists and complete lists of live channels, films and series, served from
// memory, else from the account's disk cache, else from the provider, with a
// change notification (`changed`, `revision`) whenever what it holds changes.
//
// Lists are immutable shared objects: a changed list is a new object, so
// indexes and memos keyed by list identity stay valid.
//
// Results that arrive after setCredentials, clear, viderCacheDisque or
// dropLoadsInFlight belong to the state that was reset: they are handed to the caller that
// asked for them but never kept in memory, never written to the disk cache
// and never notified.
class ContentProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Grows by one with every notification; bindings that read it follow
    // every change.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool hasCredentials READ hasCredentials NOTIFY changed)
    // The account of the disk cache set by the TV home, or undefined.
    Q_PROPERTY(QVariant compteActif READ activeAccountQml NOTIFY changed)

public:
    // Complete lists are cached under this category id.
    static inline const QString kAllId = QStringLiteral("__tout__");

    explicit ContentProvider(QObject *parent = nullptr);
    ~ContentProvider() override;

    // The one instance of the application, created at first use; it lives
    // as long as the process.
    static ContentProvider *instance();
    static ContentProvider *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // Replaces the application's instance by a fresh one.
    static void resetForTests();

    int revision() const { return m_revision; }
    bool hasCredentials() const { return m_api.has_value(); }

    // The provider client of the current credentials; absent before
    // setCredentials and after clear.
    const std::optional<XtreamApi> &api() const { return m_api; }

    // Complete lists; null until loaded.
    SharedList<LiveChannel> allLive() const { return m_allLive; }
    SharedList<Movie> allMovies() const { return m_allMovies; }
    SharedList<Series> allSeries() const { return m_allSeries; }

    std::optional<qint64> compteActif() const { return m_activeAccount; }
    // Notifies only when the id changes. Kept by clear and setCredentials.
    void setActiveAccount(qint64 id);

    void setCredentials(const XtreamCredentials &credentials);
    void clear();
    // Deletes the disk cache of the current account (if one is known), then
    // empties memory.
    QCoro::Task<> viderCacheDisque();
    // Someone else is about to purge the disk cache: the application's
    // instance (when there is one) keeps no result of a load already
    // running, as after a reset.
    static void dropLoadsInFlight();

    QCoro::Task<SharedList<XtCategory>> loadLiveCategories(bool force = false);
    QCoro::Task<SharedList<XtCategory>> loadMoviesCategories(bool force = false);
    QCoro::Task<SharedList<XtCategory>> loadSeriesCategories(bool force = false);

    // One shared load per list: concurrent callers share one request, and a
    // successful load is kept until the next reset.
    QCoro::Task<SharedList<LiveChannel>> loadAllLive();
    QCoro::Task<SharedList<Movie>> loadAllMovies();
    QCoro::Task<SharedList<Series>> loadAllSeries();

    // One category's items, or the favourites in their order for the
    // favourites pseudo-category.
    QCoro::Task<SharedList<LiveChannel>> loadLiveChannels(QString categoryId);
    QCoro::Task<SharedList<Movie>> loadMovies(QString categoryId);
    QCoro::Task<SharedList<Series>> loadSeriesList(QString categoryId);

    // The complete list without the items of hidden categories; an empty
    // list while the complete list is not loaded.
    SharedList<LiveChannel> liveRecherche();
    SharedList<Movie> moviesRecherche();
    SharedList<Series> seriesRecherche();

    // Stops listening to the hidden categories and stops notifying.
    void dispose();

    // The account whose disk cache is used: compteActif, else the active
    // server account, else none.
    std::optional<qint64> _compte() const;

signals:
    void changed();

private:
    template<typename T>
    using Requete = std::function<QCoro::Task<QList<T>>(const XtreamApi &)>;

    // Where _charger finds and keeps its memory copy.
    template<typename T>
    struct Slot
    {
        std::function<SharedList<T>()> lire;
        std::function<void(SharedList<T>)> ecrire;
    };

    // The one load of a complete list, kept after success.
    template<typename T>
    struct SharedLoad
    {
        SingleFlightNotifier notifier;
        bool fini = false;
        SharedList<T> liste;
        std::exception_ptr erreur;
    };

    template<typename T>
    QCoro::Task<SharedList<T>> _charger(bool force, CatalogKind kind, Slot<T> emplacement, Requete<T> requete,
                                        QString categoryId);
    template<typename T>
    QCoro::Task<> _rafraichirEnFond(qint64 compte, quint64 generation, CatalogKind kind, Slot<T> emplacement,
                                    Requete<T> requete, QString categoryId);
    QCoro::Task<SharedList<XtCategory>> _loadCategories(bool force, CatalogKind kind,
                                                           SharedList<XtCategory> ContentProvider::*memoire,
                                                           Requete<XtCategory> requete, QString genre);
    template<typename T>
    static QCoro::Task<SharedList<T>> _await(std::shared_ptr<SharedLoad<T>> partage);
    template<typename T>
    QCoro::Task<> _runAll(std::shared_ptr<SharedLoad<T>> partage,
                                std::shared_ptr<SharedLoad<T>> ContentProvider::*chargement,
                                SharedList<T> ContentProvider::*memoire, CatalogKind kind, Requete<T> requete,
                                QString genre);
    template<typename T>
    QCoro::Task<SharedList<T>> _loadEverything(std::shared_ptr<SharedLoad<T>> ContentProvider::*chargement,
                                            SharedList<T> ContentProvider::*memoire, CatalogKind kind,
                                            Requete<T> requete, QString genre);
    template<typename T>
    QCoro::Task<SharedList<T>> _loadCategory(QHash<QString, SharedList<T>> ContentProvider::*memoire,
                                                 CatalogKind kind, Requete<T> requete, QString categoryId);
    void _masqueesApres(const QString &genre, const SharedList<XtCategory> &list);
    QCoro::Task<> _relireMasquees();
    void _resetCaches();
    void notifier();
    QVariant activeAccountQml() const;

    std::optional<XtreamApi> m_api;
    // Moves on at every reset; a load that sees another value at its end
    // belongs to the state that was reset.
    quint64 m_generation = 0;
    int m_revision = 0;
    bool m_disposed = false;

    SharedList<XtCategory> m_liveCategories;
    SharedList<XtCategory> m_moviesCategories;
    SharedList<XtCategory> m_seriesCategories;
    QHash<QString, SharedList<LiveChannel>> m_liveByCategory;
    QHash<QString, SharedList<Movie>> m_moviesByCategory;
    QHash<QString, SharedList<Series>> m_seriesByCategory;
    SharedList<LiveChannel> m_allLive;
    SharedList<Movie> m_allMovies;
    SharedList<Series> m_allSeries;
    std::shared_ptr<SharedLoad<LiveChannel>> m_allLiveLoad;
    std::shared_ptr<SharedLoad<Movie>> m_allMoviesLoad;
    std::shared_ptr<SharedLoad<Series>> m_allSeriesLoad;

    QSet<QString> m_hiddenLive;
    QSet<QString> m_hiddenMovies;
    QSet<QString> m_hiddenSeries;
    int m_hiddenRevision = 0;
    _Visible<LiveChannel> m_visibleLive;
    _Visible<Movie> m_visibleMovies;
    _Visible<Series> m_visibleSeries;

    std::optional<qint64> m_activeAccount;
};

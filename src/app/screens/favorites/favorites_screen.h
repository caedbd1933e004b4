#pragma once

#include "screens/tv/tv_favorites_screen.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QQuickItem;
class RouteResult;

// The touch favourites page: counters and one row per kind of the
// favourite channels, films and series, in the user's order. Every change
// of the favourites reloads it silently (the page stays until the new rows
// arrive); a pull or the return from a detail page reloads it through its
// loading state. Of overlapping loads only the newest one shows its lists:
// an older one that ends later would bring back the rows from before the
// last change. A failed load keeps the rows already shown.
class FavoritesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY listsChanged)
    Q_PROPERTY(int liveCount READ liveCount NOTIFY listsChanged)
    Q_PROPERTY(int filmCount READ filmCount NOTIFY listsChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY listsChanged)
    Q_PROPERTY(QAbstractItemModel *channels READ channels CONSTANT)
    Q_PROPERTY(PosterListModel *films READ films CONSTANT)
    Q_PROPERTY(PosterListModel *seriesList READ seriesList CONSTANT)

public:
    explicit FavoritesScreenState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool isEmpty() const { return liveCount() == 0 && filmCount() == 0 && seriesCount() == 0; }
    int liveCount() const { return m_rows.channels.rowCount(); }
    int filmCount() const { return m_rows.films.count(); }
    int seriesCount() const { return m_rows.series.count(); }
    QAbstractItemModel *channels() { return &m_rows.channels; }
    PosterListModel *films() { return &m_rows.films; }
    PosterListModel *seriesList() { return &m_rows.series; }

    // Set-up, once: the first load, the favourites listener, then a
    // synchronisation nobody waits for.
    Q_INVOKABLE void start();
    // The page was pulled down: a full reload, on the filled page only.
    // True when a reload started.
    Q_INVOKABLE bool pullToRefresh();
    // The player on the channel at `row`, inside the favourite channels.
    Q_INVOKABLE void openLive(int row);
    // The detail page of the film or series at `row`, pushed on the
    // navigator of `from`; the page reloads when it closes.
    Q_INVOKABLE void openFilm(int row, QQuickItem *from);
    Q_INVOKABLE void openSeries(int row, QQuickItem *from);
    // A full reload once `closed` settles (at once when it already has).
    void reloadWhenClosed(RouteResult *closed);

    QCoro::Task<> _loadAll(bool silencieux = false);
    QCoro::Task<> _recharger();

signals:
    void loadingChanged();
    void listsChanged();

private:
    void setLoading(bool loading);
    void openDetail(const PosterListModel &posters, int row, QQuickItem *from);

    bool m_started = false;
    bool m_loading = true;
    FavoriteRows m_rows;
};

#pragma once

#include "models/iptv_models.h"
#include "screens/tv/poster_list_model.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QQuickItem;

// The touch poster grid of one film or series category (the favourites
// folder included): a search over the category, the sort, the watched
// fraction on the posters, and a poster opening its detail page.
// MoviesListScreen.qml and SeriesListScreen.qml draw it.
//
// The list is loaded at set-up, and again for the favourites folder on each
// change of the favourites; the watched fractions are read once. The
// search and the sort apply to every rebuild; a result that arrives after
// the state is gone, or a list load replaced meanwhile, is dropped.
class PosterListScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("use MoviesListScreenState or SeriesListScreenState")
    // {categoryId, categoryName}, as the category screens push it.
    Q_PROPERTY(QVariantMap category READ categoryValue WRITE setCategoryValue NOTIFY categoryChanged)
    // The page title: the category's name, or the favourites folder's label.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The failed load's text, else empty.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The favourites folder holds nothing: only the empty text shows.
    Q_PROPERTY(bool noFavorites READ noFavorites NOTIFY stateChanged)
    Q_PROPERTY(PosterListModel *posters READ posters CONSTANT)
    Q_PROPERTY(bool series READ series CONSTANT)

public:
    ~PosterListScreenState() override;

    QVariantMap categoryValue() const;
    void setCategoryValue(const QVariantMap &value);
    void setCategory(const XtCategory &category);
    const XtCategory &category() const { return m_category; }
    QString title() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool noFavorites() const;
    PosterListModel *posters() { return &m_posters; }
    bool series() const { return m_series; }
    const QHash<qint64, double> &progress() const { return m_progress; }

    // Columns of the grid from the window's logical width: 6 from 1200, 5
    // from 900, 4 from 600, else 3.
    Q_INVOKABLE static int _gridColumns(double windowWidth);

    // Set-up: listeners, the list load and the watched fractions, once.
    Q_INVOKABLE void start();
    // {"page": the detail view's URL, "props": its properties} for the
    // poster at `row`, or an empty map out of range.
    Q_INVOKABLE QVariantMap detailRequest(int row) const;
    Q_INVOKABLE void open(int row, QQuickItem *from);

    // The steps, awaitable by tests.
    QCoro::Task<> _load();
    QCoro::Task<> _chargerAvancement();
    void _surTri();
    void _majActeurs();
    void _surFavoris();

signals:
    void categoryChanged();
    void titleChanged();
    void queryChanged();
    void stateChanged();

protected:
    PosterListScreenState(bool series, QObject *parent);

private:
    void rebuild();

    bool m_series;
    XtCategory m_category;
    bool m_started = false;
    quint64 m_generation = 0;
    bool m_loading = true;
    QString m_error;
    SharedList<Movie> m_movies;
    SharedList<Series> m_shows;
    QString m_query;
    QHash<qint64, double> m_progress;
    PosterListModel m_posters;
};

class MoviesListScreenState : public PosterListScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MoviesListScreenState(QObject *parent = nullptr) : PosterListScreenState(false, parent) {}
};

class SeriesListScreenState : public PosterListScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SeriesListScreenState(QObject *parent = nullptr) : PosterListScreenState(true, parent) {}
};

#pragma once

#include "models/iptv_models.h"
#include "screens/tv/live_list_models.h"
#include "screens/tv/poster_list_model.h"
#include "utils/search_utils.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The results of one catalogue search over the searchable list of a kind
// (the whole catalogue less the hidden categories). The state holds no copy
// of the catalogue: its model shares the matches list. It recomputes the
// matches whenever the query or the catalogue changes.
class SearchResultsState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // No match: the view shows the no-results text.
    Q_PROPERTY(bool empty READ empty NOTIFY resultsChanged)
    Q_PROPERTY(int count READ count NOTIFY resultsChanged)
    Q_PROPERTY(QAbstractItemModel *results READ results CONSTANT)

public:
    static constexpr int kMaxResults = 300;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool empty() const { return count() == 0; }
    int count() const { return results()->rowCount(); }
    virtual QAbstractItemModel *results() const = 0;

    // The matches again (query, catalogue or actor titles changed).
    virtual void rebuild() = 0;

signals:
    void queryChanged();
    void resultsChanged();

protected:
    explicit SearchResultsState(QObject *parent);

    QString m_query;
};

// Live results: at most 300 ranked name matches; a result starts the player
// with every match as its queue.
class LiveSearchResultsState : public SearchResultsState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LiveSearchResultsState(QObject *parent = nullptr);

    QAbstractItemModel *results() const override { return &m_model; }
    LiveChannelsModel &model() { return m_model; }
    void rebuild() override;

    Q_INVOKABLE void open(int row);

private:
    mutable LiveChannelsModel m_model;
};

// The touch detail page of the poster at `row` of `posters`, opened on its
// own (no list, no queue title): {"page": the view's URL, "props": its
// initial properties}, or an empty map for a row out of range.
QVariantMap touchDetailRequest(const PosterListModel &posters, int row);

// Film or series results: ranked title matches, then the works of the actor
// the query names once the maker's look-up has answered (series: also those
// whose cast holds the query). Match order, whatever the sort mode.
// A result opens its detail page: `detailRequest(row)` says which page with
// which properties, and `open(row)` pushes it on the navigator of `from`.
class PosterSearchResultsState : public SearchResultsState
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    QAbstractItemModel *results() const override { return &m_model; }
    PosterListModel &model() { return m_model; }

    // {"page": the detail view's URL, "props": its initial properties}, or
    // an empty map for a row out of range.
    Q_INVOKABLE QVariantMap detailRequest(int row) const;
    Q_INVOKABLE void open(int row, QQuickItem *from);

protected:
    PosterSearchResultsState(bool series, QObject *parent);
    void rebuild() override;

private:
    bool m_series;
    mutable PosterListModel m_model;
};

class MovieSearchResultsState : public PosterSearchResultsState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MovieSearchResultsState(QObject *parent = nullptr) : PosterSearchResultsState(false, parent) {}
};

class SeriesSearchResultsState : public PosterSearchResultsState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SeriesSearchResultsState(QObject *parent = nullptr) : PosterSearchResultsState(true, parent) {}
};

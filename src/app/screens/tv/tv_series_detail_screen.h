/*
 * Declares a reusable row model and the state object that owns two of them, one for seasons and
 * one for episodes. QML sets a source list and a row, calls start(), and then reads the properties
 * as the three signals announce changes. Choosing a season refills the episode model, whose
 * pointer stays the same throughout.
 */
#pragma once

#include "models/iptv_models.h"
#include "screens/tv/poster_list_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The rows of the season column or of the episode list: a text, a number
// (the episode's) and the row's pair of colours, which cycles through the
// sheet palette by position.
class SheetRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series sheet")

public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles; a new role also needs an entry in
    // data() and roleNames().
    enum Role { LabelRole = Qt::UserRole + 1, NumberRole, FirstColourRole, SecondColourRole, MinutesRole };
    struct Row
    {
        QString label;
        // Left at 0 in season rows.
        qint64 number = 0;
        QString minutes; // an episode's duration ("42 min"), or empty
    };

    explicit SheetRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    // Replaces all rows; the list is taken by value so that a caller can move it in.
    void setRows(QList<Row> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};

// The TV sheet of one series: the header from the series' own fields, the
// seasons loaded once, the chosen season's episodes, and the favourite flag.
class TvSeriesDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PosterListModel *source READ source WRITE setSource NOTIFY seriesChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY seriesChanged)
    Q_PROPERTY(QString name READ name NOTIFY seriesChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY seriesChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY seriesChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY seriesChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY seriesChanged)
    Q_PROPERTY(QString tmdbId READ tmdbId NOTIFY seriesChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY seriesChanged)
    // "pending", "failed", "empty" or "ready"
    Q_PROPERTY(QString seasonsState READ seasonsState NOTIFY seasonsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY seasonsChanged)
    Q_PROPERTY(int shownSeason READ shownSeason NOTIFY seasonsChanged)
    Q_PROPERTY(SheetRowsModel *seasons READ seasons CONSTANT)
    Q_PROPERTY(SheetRowsModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)

public:
    explicit TvSeriesDetailScreenState(QObject *parent = nullptr);

    PosterListModel *source() const { return m_source; }
    void setSource(PosterListModel *source);
    int row() const { return m_row; }
    void setRow(int row);
    void setSeries(const Series &series);

    QString name() const { return m_series.name; }
    QString coverUrl() const;
    // The same cover as coverUrl(), trimmed but not passed through imageLegere.
    QString backdropUrl() const { return m_series.cover.value_or(QString()).trimmed(); }
    QString plot() const { return m_series.plot.value_or(QString()).trimmed(); }
    QString cast() const { return m_series.cast.value_or(QString()); }
    QString tmdbId() const { return m_series.tmdb.value_or(QString()); }
    QVariantList chips() const;
    QString seasonsState() const;
    QString errorText() const { return m_errorText; }
    // The selected index brought into range, or 0 when no season is loaded, so test for an empty
    // list before using it as an index.
    int shownSeason() const;
    // Points at a member, so it must not be used after this object is destroyed.
    SheetRowsModel *seasons() { return &m_seasonRows; }
    SheetRowsModel *episodes() { return &m_episodeRows; }
    bool favorite() const { return m_favorite; }
    const QList<Season> &loadedSeasons() const { return m_seasons; }
    const Series &series() const { return m_series; }

    // Later calls do nothing, also after a failed load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectSeason(int index);
    // The index counts within the shown season.
    Q_INVOKABLE void playEpisode(int episodeIndex);
    Q_INVOKABLE void toggleFav();

    QCoro::Task<> loadSeasons();
    QCoro::Task<> _loadFav();
    QCoro::Task<> _toggleFav();
    QCoro::Task<> _playEpisode(QList<Season> seasons, int seasonIndex, int episodeIndex);

signals:
    void seriesChanged();
    void seasonsChanged();
    void favoriteChanged();

private:
    void takeFromSource();
    void rebuildEpisodes();

    // Not owned: nothing here deletes it.
    PosterListModel *m_source = nullptr;
    int m_row = -1;
    Series m_series;
    bool m_started = false;
    // True from the outset, so the sheet shows "pending" even before start() is called.
    bool m_pending = true;
    bool m_failed = false;
    QString m_errorText;
    QList<Season> m_seasons;
    // Kept as given to selectSeason, even out of range; shownSeason() clamps it on each read.
    int m_selected = 0;
    SheetRowsModel m_seasonRows;
    SheetRowsModel m_episodeRows;
    bool m_favorite = false;
};

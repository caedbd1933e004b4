#pragma once

#include "screens/tv/live_list_models.h"
#include "screens/tv/poster_list_model.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The state of the welcome section of the TV home: the favourite channels,
// films and series in the user's own order, one row each. The first load
// shows nothing below the section cards until it ends; later loads (every
// change of the favourites) swap the rows when the new lists arrive.
class TvWelcomeContentState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QAbstractItemModel *channels READ channels CONSTANT)
    Q_PROPERTY(PosterListModel *films READ films CONSTANT)
    Q_PROPERTY(PosterListModel *seriesList READ seriesList CONSTANT)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY listsChanged)
    Q_PROPERTY(int filmCount READ filmCount NOTIFY listsChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY listsChanged)

public:
    explicit TvWelcomeContentState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QAbstractItemModel *channels() { return &m_channels; }
    PosterListModel *films() { return &m_films; }
    PosterListModel *seriesList() { return &m_series; }
    int channelCount() const { return m_channels.rowCount(); }
    int filmCount() const { return m_films.count(); }
    int seriesCount() const { return m_series.count(); }

    // Set-up: the first load and the favourites listener, once.
    Q_INVOKABLE void start();
    // The player over the whole application, on the channel at `row`, with
    // every favourite channel as its list.
    Q_INVOKABLE void openLive(int row);

    QCoro::Task<> _loadRecent();

signals:
    void loadingChanged();
    void listsChanged();

private:
    bool m_started = false;
    bool m_loading = true;
    quint64 m_generation = 0;
    LiveChannelsModel m_channels;
    PosterListModel m_films;
    PosterListModel m_series;
};

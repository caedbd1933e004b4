#pragma once

#include "screens/tv/tv_favorites_screen.h"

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
    QAbstractItemModel *channels() { return &m_rows.channels; }
    PosterListModel *films() { return &m_rows.films; }
    PosterListModel *seriesList() { return &m_rows.series; }
    int channelCount() const { return m_rows.channels.rowCount(); }
    int filmCount() const { return m_rows.films.count(); }
    int seriesCount() const { return m_rows.series.count(); }

    // Set-up: the first load and the favourites listener, once.
    Q_INVOKABLE void start();
    // The player over the whole application, on the channel at `row`, with
    // every favourite channel as its list.
    Q_INVOKABLE void openLive(int row);

    QCoro::Task<> _loadRecent();

signals:
    void loadingChanged();
    void listsChanged();
    // After the player closed: the favourite channel at that row takes the
    // focus (none for -1: it is no longer a favourite).
    void focusChannelRequested(int row);

private:
    bool m_started = false;
    bool m_loading = true;
    FavoriteRows m_rows;
};

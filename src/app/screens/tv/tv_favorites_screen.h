#pragma once

#include "providers/favorite_lists.h"
#include "screens/tv/live_list_models.h"
#include "screens/tv/poster_list_model.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <functional>

// The rows of favourite channels, films and series of a TV view, and the
// load that fills them.
struct FavoriteRows
{
    enum class Outcome { Shown, Failed, Stale };

    // Loads the favourites in `order` and shows them. Stale when `owner`
    // (which holds `rows`) went away or a newer load began meanwhile: an
    // older load that ends late would bring back a list from before the
    // last change, so nothing changes then. A failure keeps the rows and is
    // logged under `who`.
    static QCoro::Task<Outcome> reload(QPointer<QObject> owner, FavoriteRows *rows, FavoriteOrder order,
                                       QString who);

    LiveChannelsModel channels;
    PosterListModel films;
    PosterListModel series;
    quint64 generation = 0;
};

// Opens the player over the whole application on the channel at `row` of
// `channels`, with all of them as its list, titled as the favourites folder
// in the language of `context`. Nothing for a row outside the list. Once the
// player has gone, `closed` (while `context` lives) hears the row the channel
// shown last (zapped to, or the one opened) has in `channels` now, -1 when
// it is no longer there.
void openFavoriteChannel(const LiveChannelsModel &channels, int row, QObject *context,
                         std::function<void(int)> closed = {});

// The state of the favourites tab of the TV home: the favourite channels,
// films and series in the catalogue's order, one section shown at a time.
// Every change of the favourites reloads the tab through its loading state;
// a failed load keeps what the tab showed before.
class TvFavoritesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0 live channels, 1 films, 2 series.
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool allEmpty READ allEmpty NOTIFY listsChanged)
    // Live, film and series counts, for the tabs row.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY listsChanged)
    // The shown section has nothing to list.
    Q_PROPERTY(bool sectionEmpty READ sectionEmpty NOTIFY sectionChanged)
    Q_PROPERTY(QAbstractItemModel *channels READ channels CONSTANT)
    Q_PROPERTY(PosterListModel *films READ films CONSTANT)
    Q_PROPERTY(PosterListModel *seriesList READ seriesList CONSTANT)

public:
    explicit TvFavoritesScreenState(QObject *parent = nullptr);

    int section() const { return m_section; }
    void setSection(int section);
    bool loading() const { return m_loading; }
    bool allEmpty() const;
    QVariantList counts() const;
    bool sectionEmpty() const;
    QAbstractItemModel *channels() { return &m_rows.channels; }
    PosterListModel *films() { return &m_rows.films; }
    PosterListModel *seriesList() { return &m_rows.series; }

    // Set-up: the first load and the favourites listener, once.
    Q_INVOKABLE void start();
    // The player over the whole home, on the channel at `row`, with the
    // favourite channels as its list.
    Q_INVOKABLE void openLive(int row);
    // The star of the channel at `row`: it leaves the favourites.
    Q_INVOKABLE void toggleLive(int row);

    QCoro::Task<> _loadAll();

signals:
    void sectionChanged();
    void loadingChanged();
    void listsChanged();
    // After the player closed: the channel at that row takes the focus
    // (none for -1: the channel played last is no longer a favourite).
    void focusChannelRequested(int row);

private:
    void setLoading(bool loading);

    int m_section = 0;
    bool m_started = false;
    bool m_loading = true;
    FavoriteRows m_rows;
};

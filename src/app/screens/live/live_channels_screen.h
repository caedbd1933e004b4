#pragma once

#include "models/iptv_models.h"
#include "screens/tv/live_list_models.h"
#include "utils/search_utils.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

// The list after a card was dropped on another: the dragged channel leaves
// its place and takes the index the target had, so dropped on a later card
// it lands just after it, on an earlier one just before it. None when
// either id is missing or both are the same.
std::optional<QList<LiveChannel>> listAfterDrop(const QList<LiveChannel> &shown, qint64 draggedId,
                                                qint64 targetId);

// The touch grid of one live category (the favourites folder included):
// filter by name, sort, stars, play with the shown list as the queue, and
// in the favourites folder arranging by dropping a card on another.
class LiveChannelsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY categoryChanged)
    Q_PROPERTY(QString categoryName READ categoryName WRITE setCategoryName NOTIFY categoryChanged)
    // The top bar's title: the category name, or the favourites folder's label.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool favoritesFolder READ favoritesFolder NOTIFY categoryChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The favourites folder holds nothing: only the empty text shows.
    Q_PROPERTY(bool noFavorites READ noFavorites NOTIFY stateChanged)
    // Cards can be dragged onto one another.
    Q_PROPERTY(bool arrangeable READ arrangeable NOTIFY stateChanged)
    // The line under the favourites grid, or empty for none.
    Q_PROPERTY(QString arrangeHint READ arrangeHint NOTIFY stateChanged)
    Q_PROPERTY(QAbstractItemModel *channels READ channels CONSTANT)

public:
    explicit LiveChannelsScreenState(QObject *parent = nullptr);
    ~LiveChannelsScreenState() override;

    QString categoryId() const { return m_category.categoryId; }
    void setCategoryId(const QString &id);
    QString categoryName() const { return m_category.categoryName; }
    void setCategoryName(const QString &name);
    void setCategory(const XtCategory &category);
    QString title() const;
    bool favoritesFolder() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool noFavorites() const;
    bool arrangeable() const;
    QString arrangeHint() const;
    QAbstractItemModel *channels() { return &m_model; }
    LiveChannelsModel &model() { return m_model; }
    const QSet<qint64> &favoriteIds() const { return m_favorites; }

    // Columns of the grid from the window's logical width: 7 from 1200, 6
    // from 900, 4 from 600, else 3.
    Q_INVOKABLE static int gridColumns(double windowWidth);

    // Set-up: listeners and loads, once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void toggleFavorite(int row);
    // A card was dropped: `draggedId` on the card of `targetId`.
    Q_INVOKABLE void drop(qint64 draggedId, qint64 targetId);

    // The steps, awaitable by tests.
    QCoro::Task<> _charger();
    QCoro::Task<> loadFavorites();
    QCoro::Task<> _surFavoris();
    QCoro::Task<> _toggleFav(LiveChannel channel);
    QCoro::Task<> _deposer(QList<LiveChannel> shown, qint64 draggedId, qint64 targetId);
    // Plays the shown list from `row`; once the player has gone, asks the
    // focus for the channel it showed last.
    QCoro::Task<> _openChannel(SharedList<LiveChannel> shown, int row);


signals:
    void categoryChanged();
    void titleChanged();
    void queryChanged();
    void stateChanged();
    // A transient message for the screen's message bar.
    void messageRequested(const QString &text);
    // Back from the player: the card of this row takes the focus, as on the
    // TV, the channel shown last (zapped to, or the one opened).
    void focusChannelRequested(int row);

private:
    SharedList<LiveChannel> baseList() const;
    void rebuild();

    XtCategory m_category;
    bool m_started = false;
    bool m_loading = true;
    QString m_error;
    SharedList<LiveChannel> m_delivered;
    std::optional<SharedList<LiveChannel>> m_arranged;
    QSet<qint64> m_favorites;
    QString m_query;
    LiveChannelsModel m_model;
};

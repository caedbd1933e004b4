#pragma once

#include "player/player_queue.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <utility>

// The entries of the player's list panel: the queue entries of the group
// that plays (the whole queue for channels and films, the season for
// episodes), with their queue index and whether they play.
class PlayerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the player view")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Row of the entry that plays, -1 when it is not listed.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentChanged)

public:
    enum Role { QueueIndexRole = Qt::UserRole + 1, TitleRole, ImageRole, LiveRole, CurrentRole };

    using QAbstractListModel::QAbstractListModel;

    // Entries in queue order with the queue index of the one that plays.
    void setEntries(QList<std::pair<int, PlayerItem>> entries, int currentIndex);
    void setCurrentIndex(int currentIndex);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int currentRow() const;
    const QList<std::pair<int, PlayerItem>> &entries() const { return m_entries; }

    // `_entreesListe`: every entry whose group is the group of the entry at
    // `index`, with its queue index.
    static QList<std::pair<int, PlayerItem>> entreesListe(const QList<PlayerItem> &queue, int index);

signals:
    void countChanged();
    void currentChanged();

private:
    QList<std::pair<int, PlayerItem>> m_entries;
    int m_currentIndex = -1;
};

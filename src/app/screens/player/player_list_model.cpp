#include "screens/player/player_list_model.h"

#include "core/nom_chaine.h"

void PlayerListModel::setEntries(QList<std::pair<int, PlayerItem>> entries, int currentIndex)
{
    const bool sameRows = entries.size() == m_entries.size()
        && std::equal(entries.cbegin(), entries.cend(), m_entries.cbegin(),
                      [](const auto &a, const auto &b) { return a.first == b.first; });
    if (sameRows) {
        setCurrentIndex(currentIndex);
        return;
    }
    beginResetModel();
    m_entries = std::move(entries);
    m_currentIndex = currentIndex;
    endResetModel();
    emit countChanged();
    emit currentChanged();
}

void PlayerListModel::setCurrentIndex(int currentIndex)
{
    if (currentIndex == m_currentIndex)
        return;
    const int before = currentRow();
    m_currentIndex = currentIndex;
    const int after = currentRow();
    for (int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {CurrentRole});
    emit currentChanged();
}

int PlayerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PlayerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const auto &[queueIndex, item] = m_entries.at(index.row());
    switch (role) {
    case QueueIndexRole:
        return queueIndex;
    case TitleRole:
        return nomChaine(item.title());
    case ImageRole:
        return item.imageOrEmpty();
    case LiveRole:
        return item.isLive();
    case CurrentRole:
        return queueIndex == m_currentIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerListModel::roleNames() const
{
    return {{QueueIndexRole, "queueIndex"},
            {TitleRole, "title"},
            {ImageRole, "image"},
            {LiveRole, "live"},
            {CurrentRole, "current"}};
}

int PlayerListModel::currentRow() const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).first == m_currentIndex)
            return row;
    return -1;
}

QList<std::pair<int, PlayerItem>> PlayerListModel::entreesListe(const QList<PlayerItem> &queue, int index)
{
    QList<std::pair<int, PlayerItem>> entries;
    if (index < 0 || index >= queue.size())
        return entries;
    const QString group = queue.at(index).group();
    for (int i = 0; i < queue.size(); ++i)
        if (queue.at(i).group() == group)
            entries.append({i, queue.at(i)});
    return entries;
}

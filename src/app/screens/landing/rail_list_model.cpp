/*
 * Keeps the tiles of one rail as a flat list that is replaced whole: setItems() swaps it inside a
 * model reset, and a view then reads each tile through the named roles.
 */
#include "screens/landing/rail_list_model.h"

#include "utils/image_legere.h"

RailListModel::RailListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void RailListModel::setItems(QList<RailItem> items)
{
    // Compared before the move below overwrites the old list; swapping 5 tiles for 5 others resets
    // the views without countChanged.
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int RailListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant RailListModel::data(const QModelIndex &index, int role) const
{
    // A row outside the list gets an empty value, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RailItem &item = m_items.at(index.row());
    switch (role) {
    case TitleRole:
        return item.title;
    case ImageUrlRole:
        return item.imageUrl.trimmed().isEmpty() ? QString() : imageLegere(item.imageUrl.trimmed());
    case ProgressRole:
        return item.progress;
    default:
        return {};
    }
}

QHash<int, QByteArray> RailListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ImageUrlRole, "imageUrl"}, {ProgressRole, "progress"}};
}

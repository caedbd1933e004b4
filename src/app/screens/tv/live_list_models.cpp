/*
 * Two list models feed the live grids: one for category cards, one for channel rows. Both signal
 * the narrowest change they can, so views keep their delegates: a reset for different contents, a
 * data change limited to one role for previews, favourites or programme lines, and row moves when
 * channels are merely reordered. The programme line is pulled through a callback while a view
 * reads a row; a guide update then makes views read those rows again.
 */
#include "screens/tv/live_list_models.h"

#include "core/nom_chaine.h"
#include "providers/content_provider.h"
#include "services/epg_service.h"

LiveCategoriesModel::LiveCategoriesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LiveCategoriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant LiveCategoriesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const XtCategory &category = m_categories.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return category.categoryId;
    case Qt::DisplayRole:
    case NameRole:
        return category.categoryName;
    case IsFavoritesRole:
        return isFavoritesCategory(category);
    case PreviewsRole:
        // The pointer is never null here: it starts on an empty map and the setter ignores null.
        return m_previews->value(category.categoryId);
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveCategoriesModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"},
            {NameRole, "name"},
            {IsFavoritesRole, "isFavorites"},
            {PreviewsRole, "previews"}};
}

void LiveCategoriesModel::setCategories(QList<XtCategory> categories)
{
    // An equal list must not reset the model, as a reset would make the view drop its delegates
    // and focus.
    if (categories == m_categories)
        return;
    beginResetModel();
    m_categories = std::move(categories);
    endResetModel();
}

void LiveCategoriesModel::setPreviews(std::shared_ptr<const FolderPreviews> previews)
{
    if (!previews || previews == m_previews)
        return;
    m_previews = std::move(previews);
    // Without rows the range would end at index -1, so nothing is announced.
    if (!m_categories.isEmpty())
        emit dataChanged(index(0), index(int(m_categories.size()) - 1), {PreviewsRole});
}

int LiveCategoriesModel::rowOf(const QString &categoryId) const
{
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        if (m_categories.at(i).categoryId == categoryId)
            return int(i);
    return -1;
}

LiveChannelsModel::LiveChannelsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LiveChannelsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_channels->size());
}

QVariant LiveChannelsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LiveChannel &channel = m_channels->at(index.row());
    switch (role) {
    case StreamIdRole:
        return channel.streamId;
    case Qt::DisplayRole:
    case NameRole:
        return nomChaine(channel.name);
    case IconRole:
        return channel.streamIcon.value_or(QString()).trimmed();
    case FavoriteRole:
        return m_favorites.contains(channel.streamId);
    case ProgrammeRole:
        return m_programme ? m_programme(channel.streamId) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveChannelsModel::roleNames() const
{
    return {{StreamIdRole, "streamId"},
            {NameRole, "name"},
            {IconRole, "icon"},
            {FavoriteRole, "favourite"},
            {ProgrammeRole, "programme"}};
}

namespace {

// The same channels, possibly in another order.
bool sameIds(const QList<LiveChannel> &a, const QList<LiveChannel> &b)
{
    if (a.size() != b.size())
        return false;
    // Counting handles repeated ids: [1,1,2] against [1,2,2] has equal sizes, but the second 2
    // brings its count to -1 and the lists differ. With equal sizes, no negative count means the
    // same ids, each as many times.
    QHash<qint64, int> counts;
    for (const LiveChannel &c : a)
        ++counts[c.streamId];
    for (const LiveChannel &c : b)
        if (--counts[c.streamId] < 0)
            return false;
    return true;
}

} // namespace

void LiveChannelsModel::followGuide()
{
    m_programme = [](qint64 streamId) -> QString {
        // Without a connection to the provider the line stays empty and nothing is requested.
        const std::optional<XtreamApi> &api = ContentProvider::instance()->api();
        if (!api)
            return {};
        if (const std::optional<EpgEntry> fresh = EpgService::enCache(streamId))
            return fresh->title;
        // The answer is not awaited: the row shows an empty line now and is read again when the
        // guide's revision changes.
        EpgService::demander(*api, streamId);
        return {};
    };
    // The unique connection keeps a second call from refreshing the rows twice per revision; it
    // works because the slot is a member function, not a lambda.
    connect(EpgService::instance(), &EpgService::revisionChanged, this, &LiveChannelsModel::refreshProgrammes,
            Qt::UniqueConnection);
}

void LiveChannelsModel::setChannels(SharedList<LiveChannel> channels)
{
    if (!channels)
        channels = std::make_shared<const QList<LiveChannel>>();
    // Compares the pointers, not the contents: the same shared list has nothing new to show.
    if (channels == m_channels)
        return;
    if (m_channels->isEmpty() || !sameIds(*m_channels, *channels)) {
        beginResetModel();
        m_channels = std::move(channels);
        endResetModel();
        return;
    }
    // Move rows one at a time toward the new order, so views keep each
    // row's delegate (and the focus in it).
    QList<LiveChannel> working = *m_channels;
    const QList<LiveChannel> &target = *channels;
    for (int to = 0; to < target.size(); ++to) {
        if (working.at(to).streamId == target.at(to).streamId)
            continue;
        // Rows before `to` are already in place and both lists hold the same ids, so the wanted
        // one is found further down. From [1,2,3] to [3,1,2], row 2 moves to 0 and the rest
        // already matches.
        int from = to + 1;
        while (from < working.size() && working.at(from).streamId != target.at(to).streamId)
            ++from;
        // Rows only travel upwards (`from` is greater than `to`), so `to` is also the row's final
        // position, and the move is never a refused no-op.
        beginMoveRows({}, from, from, {}, to);
        working.move(from, to);
        // The intermediate order must be in place before `endMoveRows`, since views may read the
        // model as soon as it signals.
        m_channels = std::make_shared<const QList<LiveChannel>>(working);
        endMoveRows();
    }
    // The moves carried the old records along. The new list replaces them, and all roles are
    // announced because a name or icon may differ under the same id.
    m_channels = std::move(channels);
    if (!m_channels->isEmpty())
        emit dataChanged(index(0), index(int(m_channels->size()) - 1));
}

void LiveChannelsModel::setFavorites(QSet<qint64> favorites)
{
    if (favorites == m_favorites)
        return;
    m_favorites = std::move(favorites);
    if (!m_channels->isEmpty())
        emit dataChanged(index(0), index(int(m_channels->size()) - 1), {FavoriteRole});
}

void LiveChannelsModel::refreshProgrammes()
{
    if (!m_channels->isEmpty())
        emit dataChanged(index(0), index(int(m_channels->size()) - 1), {ProgrammeRole});
}

int LiveChannelsModel::rowOf(qint64 streamId) const
{
    for (qsizetype i = 0; i < m_channels->size(); ++i)
        if (m_channels->at(i).streamId == streamId)
            return int(i);
    return -1;
}

int LiveChannelsModel::rowAfterPlayer(const QList<LiveChannel> &played, int last) const
{
    // The lookup goes through the stream id because the rows may have been reordered during
    // playback: with [10,20,30] played, `last` 1 and rows now [20,30,10], the answer is 0.
    return last >= 0 && last < played.size() ? rowOf(played.at(last).streamId) : -1;
}

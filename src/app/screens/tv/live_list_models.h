#pragma once

#include "models/iptv_models.h"
#include "utils/apercus_dossiers.h"
#include "utils/search_utils.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// The cards of the live category grid: the favourites folder first, then
// the visible categories, each with its preview logos.
class LiveCategoriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { CategoryIdRole = Qt::UserRole, NameRole, IsFavoritesRole, PreviewsRole };

    explicit LiveCategoriesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new card list resets the model; the same cards only refresh their
    // previews, so the grid keeps its delegates and its focus.
    void setCategories(QList<XtCategory> categories);
    void setPreviews(std::shared_ptr<const FolderPreviews> previews);

    const QList<XtCategory> &categories() const { return m_categories; }
    int rowOf(const QString &categoryId) const;

private:
    QList<XtCategory> m_categories;
    std::shared_ptr<const FolderPreviews> m_previews = std::make_shared<const FolderPreviews>();
};

// The channel rows of the global results or of an open category. Rows are
// matched by stream id: when only the order changes (a favourite moved),
// rows move instead of being rebuilt, so a moved tile keeps its focus.
// The programme line is asked only for rows a view reads.
class LiveChannelsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { StreamIdRole = Qt::UserRole, NameRole, IconRole, FavoriteRole, ProgrammeRole };

    using Programme = std::function<QString(qint64 streamId)>;

    explicit LiveChannelsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setChannels(SharedList<LiveChannel> channels);
    void setFavorites(QSet<qint64> favorites);
    void setProgramme(Programme programme) { m_programme = std::move(programme); }
    // The programme line of each row shown from the guide: the title on air
    // when the guide has it, else asked for (rows are read only when shown),
    // and the rows read again whenever the guide learns more.
    void followGuide();
    // The programme lines may have changed.
    void refreshProgrammes();

    const SharedList<LiveChannel> &channels() const { return m_channels; }
    int rowOf(qint64 streamId) const;
    // The row shown now of the channel a player showed last, `last` in the
    // list it was given; -1 when that channel is not shown any more.
    int rowAfterPlayer(const QList<LiveChannel> &played, int last) const;

private:
    SharedList<LiveChannel> m_channels = std::make_shared<const QList<LiveChannel>>();
    QSet<qint64> m_favorites;
    Programme m_programme;
};

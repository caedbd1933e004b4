#pragma once

#include "utils/search_utils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Folder key (a category id) to up to six web image addresses of its items,
// in catalogue order.
using FolderPreviews = QHash<QString, QStringList>;

namespace folder_previews_detail {

// The map kept for `liste`, or null. Entries go with their list objects.
std::shared_ptr<const FolderPreviews> enCache(const std::shared_ptr<const void> &liste);
void keep(const std::shared_ptr<const void> &liste, std::shared_ptr<const FolderPreviews> previews);
// Live entries of the cache (test hook).
qsizetype cachedEntries();

inline void ajouter(FolderPreviews &previews, const QString &folder, const QString &image)
{
    QStringList &images = previews[folder];
    if (images.size() < 6)
        images.append(image);
}

// The image text trimmed, when it is a web address ("http" or "https").
std::optional<QString> webImage(const std::optional<QString> &image);
// The same of an address held as UTF-8, made text only when it is one.
std::optional<QString> webImage(const std::optional<QByteArray> &image);

} // namespace folder_previews_detail

// The preview images of each folder of a complete catalogue list, for the
// mosaics of the category cards: per folder the first six items whose image,
// trimmed, begins with "http". Computed once per list object: the same list
// object always gives the same map object back. Folders without an image have
// no entry. Interface thread only.
template<typename T, typename FolderOf, typename ImageOf>
std::shared_ptr<const FolderPreviews> apercusParDossier(const SharedList<T> &items, FolderOf &&folderOf,
                                                         ImageOf &&imageOf)
{
    if (!items)
        return std::make_shared<const FolderPreviews>();
    if (auto connu = folder_previews_detail::enCache(items))
        return connu;
    FolderPreviews previews;
    for (const T &item : *items) {
        const std::optional<QString> image = folder_previews_detail::webImage(imageOf(item));
        if (image)
            folder_previews_detail::ajouter(previews, QString(folderOf(item)), *image);
    }
    auto result = std::make_shared<const FolderPreviews>(std::move(previews));
    folder_previews_detail::keep(items, result);
    return result;
}

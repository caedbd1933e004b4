#include "utils/apercus_dossiers.h"

#include "utils/whitespace.h"

#include <algorithm>
#include <vector>

namespace folder_previews_detail {

namespace {

struct Entry
{
    // Tells whether the list object still lives; `address` alone could be
    // reused by a new list once the old one is gone.
    std::weak_ptr<const void> liste;
    const void *address;
    std::shared_ptr<const FolderPreviews> previews;
};

std::vector<Entry> &cache()
{
    static std::vector<Entry> entries;
    return entries;
}

void purge()
{
    auto &entries = cache();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry &e) { return e.liste.expired(); }),
                  entries.end());
}

} // namespace

std::shared_ptr<const FolderPreviews> enCache(const std::shared_ptr<const void> &liste)
{
    purge();
    for (const Entry &e : cache())
        if (e.address == liste.get())
            return e.previews;
    return nullptr;
}

void keep(const std::shared_ptr<const void> &liste, std::shared_ptr<const FolderPreviews> previews)
{
    cache().push_back(Entry{liste, liste.get(), std::move(previews)});
}

qsizetype cachedEntries()
{
    purge();
    return qsizetype(cache().size());
}

std::optional<QString> webImage(const std::optional<QString> &image)
{
    if (!image)
        return std::nullopt;
    const QStringView inputText = trimWhitespace(*image);
    if (!inputText.startsWith(QLatin1String("http")))
        return std::nullopt;
    return inputText.toString();
}

std::optional<QString> webImage(const std::optional<QByteArray> &image)
{
    if (!image || image->isEmpty())
        return std::nullopt;
    // Most addresses have nothing to trim: those are answered without
    // making a text of every one.
    const auto kept = [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; };
    if (kept(image->front()) && kept(image->back())) {
        if (!image->startsWith("http"))
            return std::nullopt;
        return QString::fromUtf8(*image);
    }
    return webImage(std::optional<QString>(QString::fromUtf8(*image)));
}

} // namespace folder_previews_detail

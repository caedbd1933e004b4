#include "utils/apercus_dossiers.h"

#include "utils/whitespace.h"

#include <algorithm>
#include <vector>

namespace apercus_detail {

namespace {

struct Entree
{
    // Tells whether the list object still lives; `adresse` alone could be
    // reused by a new list once the old one is gone.
    std::weak_ptr<const void> liste;
    const void *adresse;
    std::shared_ptr<const ApercusDossiers> apercus;
};

std::vector<Entree> &cache()
{
    static std::vector<Entree> entrees;
    return entrees;
}

void purger()
{
    auto &entrees = cache();
    entrees.erase(std::remove_if(entrees.begin(), entrees.end(), [](const Entree &e) { return e.liste.expired(); }),
                  entrees.end());
}

} // namespace

std::shared_ptr<const ApercusDossiers> enCache(const std::shared_ptr<const void> &liste)
{
    purger();
    for (const Entree &e : cache())
        if (e.adresse == liste.get())
            return e.apercus;
    return nullptr;
}

void garder(const std::shared_ptr<const void> &liste, std::shared_ptr<const ApercusDossiers> apercus)
{
    cache().push_back(Entree{liste, liste.get(), std::move(apercus)});
}

qsizetype entreesEnCache()
{
    purger();
    return qsizetype(cache().size());
}

std::optional<QString> imageWeb(const std::optional<QString> &image)
{
    if (!image)
        return std::nullopt;
    const QStringView texte = trimWhitespace(*image);
    if (!texte.startsWith(QLatin1String("http")))
        return std::nullopt;
    return texte.toString();
}

std::optional<QString> imageWeb(const std::optional<QByteArray> &image)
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
    return imageWeb(std::optional<QString>(QString::fromUtf8(*image)));
}

} // namespace apercus_detail

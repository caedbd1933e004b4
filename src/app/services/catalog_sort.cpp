#include "services/catalog_sort.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QQmlEngine>
#include <algorithm>
#include <array>

namespace {

const QString kCle = QStringLiteral("tri_catalogue");

// Country and language words that lead many provider names ("FR | Canal+").
bool estMotPays(QStringView mot)
{
    static constexpr std::array<std::u16string_view, 23> mots = {
        u"fr", u"uk", u"us", u"de", u"es", u"it", u"ar", u"be", u"ch", u"ca", u"nl", u"pt",
        u"tr", u"ma", u"dz", u"tn", u"eng", u"fra", u"ger", u"ita", u"esp", u"vip", u"vod",
    };
    const std::u16string_view m(reinterpret_cast<const char16_t *>(mot.utf16()), size_t(mot.size()));
    return std::find(mots.begin(), mots.end(), m) != mots.end();
}

QString nomDe(CatalogSort mode)
{
    return QString::fromLatin1(QMetaEnum::fromType<CatalogSort>().valueToKey(int(mode)));
}

} // namespace

CatalogSortService::CatalogSortService(QObject *parent)
    : QObject(parent)
{
}

CatalogSortService *CatalogSortService::instance()
{
    static CatalogSortService *const service = new CatalogSortService(QCoreApplication::instance());
    return service;
}

CatalogSortService *CatalogSortService::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

CatalogSort CatalogSortService::mode()
{
    return instance()->m_mode;
}

QString CatalogSortService::modeName()
{
    return nomDe(mode());
}

void CatalogSortService::setMode(CatalogSort mode)
{
    CatalogSortService *service = instance();
    if (service->m_mode == mode)
        return;
    service->m_mode = mode;
    emit service->modeChanged();
}

QCoro::Task<> CatalogSortService::load()
{
    const std::optional<QString> stored = Preferences::instance().getString(kCle);
    CatalogSort mode = CatalogSort::original;
    for (CatalogSort candidate : {CatalogSort::original, CatalogSort::az, CatalogSort::za}) {
        if (stored && *stored == nomDe(candidate))
            mode = candidate;
    }
    setMode(mode);
    co_return;
}

QCoro::Task<> CatalogSortService::next()
{
    const CatalogSort suivant = mode() == CatalogSort::original ? CatalogSort::az
        : mode() == CatalogSort::az                             ? CatalogSort::za
                                                                : CatalogSort::original;
    setMode(suivant);
    Preferences::instance().setString(kCle, nomDe(suivant));
    co_return;
}

void CatalogSortService::suivant()
{
    next();
}

QString CatalogSortService::sortKey(QStringView name)
{
    const QString k = normalize(name);
    // A first word of two or three letters a to z, a space and more.
    const qsizetype espace = k.indexOf(u' ');
    if (espace < 2 || espace > 3 || espace + 1 >= k.size())
        return k;
    const QStringView premier = QStringView(k).first(espace);
    if (!std::all_of(premier.begin(), premier.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return k;
    return estMotPays(premier) ? k.mid(espace + 1) : k;
}

std::vector<qsizetype> CatalogSortService::ordre(qsizetype count, const search_detail::NomA &nameAt)
{
    std::vector<QString> cles;
    cles.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        cles.push_back(sortKey(nameAt(i)));
    std::vector<qsizetype> positions(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        positions[size_t(i)] = i;
    // QString's operator< compares UTF-16 code units, without collation.
    std::stable_sort(positions.begin(), positions.end(),
                     [&cles](qsizetype a, qsizetype b) { return cles[size_t(a)] < cles[size_t(b)]; });
    if (mode() == CatalogSort::za)
        std::reverse(positions.begin(), positions.end());
    return positions;
}

void CatalogSortService::resetForTests()
{
    setMode(CatalogSort::original);
}

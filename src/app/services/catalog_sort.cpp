#include "services/catalog_sort.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QQmlEngine>
#include <algorithm>
#include <array>

namespace {

const QString kStoreKey = QStringLiteral("tri_catalogue");

// Country and language words that lead many provider names ("FR | Canal+").
bool isCountryWord(QStringView mot)
{
    static constexpr std::array<std::u16string_view, 23> words = {
        u"fr", u"uk", u"us", u"de", u"es", u"it", u"ar", u"be", u"ch", u"ca", u"nl", u"pt",
        u"tr", u"ma", u"dz", u"tn", u"eng", u"fra", u"ger", u"ita", u"esp", u"vip", u"vod",
    };
    const std::u16string_view m(reinterpret_cast<const char16_t *>(mot.utf16()), size_t(mot.size()));
    return std::find(words.begin(), words.end(), m) != words.end();
}

QString sortModeName(CatalogSort mode)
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
    return sortModeName(mode());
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
    const std::optional<QString> stored = Preferences::instance().getString(kStoreKey);
    CatalogSort mode = CatalogSort::original;
    for (CatalogSort candidate : {CatalogSort::original, CatalogSort::az, CatalogSort::za}) {
        if (stored && *stored == sortModeName(candidate))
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
    Preferences::instance().setString(kStoreKey, sortModeName(suivant));
    co_return;
}

void CatalogSortService::suivant()
{
    next();
}

namespace {

// A normalised name without its first word when that is two or three
// letters a to z, one of the country and language words, and followed by
// more.
QStringView withoutCountryWord(QStringView k)
{
    const qsizetype space = k.indexOf(u' ');
    if (space < 2 || space > 3 || space + 1 >= k.size())
        return k;
    const QStringView premier = k.first(space);
    if (!std::all_of(premier.begin(), premier.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return k;
    return isCountryWord(premier) ? k.sliced(space + 1) : k;
}

} // namespace

QString CatalogSortService::sortKey(QStringView name)
{
    const QString k = normalize(name);
    return withoutCountryWord(k).toString();
}

std::vector<qsizetype> CatalogSortService::ordre(qsizetype count, const search_detail::NameAt &nameAt)
{
    // Every key is computed once, into one buffer.
    std::u16string tampon;
    std::vector<std::pair<size_t, size_t>> places; // start and length of each key
    places.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = nameAt(i);
        const size_t startPos = tampon.size();
        tampon.resize(startPos + size_t(name.size()) * 2);
        const qsizetype length = search_detail::normaliseInto(name, tampon.data() + startPos);
        tampon.resize(startPos + size_t(length));
        const QStringView cle = withoutCountryWord(QStringView(tampon.data() + startPos, length));
        places.emplace_back(startPos + size_t(cle.data() - reinterpret_cast<const QChar *>(tampon.data() + startPos)),
                            size_t(cle.size()));
    }
    auto cle = [&](qsizetype i) {
        const auto &[startPos, length] = places[size_t(i)];
        return std::u16string_view(tampon).substr(startPos, length);
    };
    std::vector<qsizetype> positions(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        positions[size_t(i)] = i;
    // Code unit by code unit, without collation.
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) { return cle(a) < cle(b); });
    if (mode() == CatalogSort::za)
        std::reverse(positions.begin(), positions.end());
    return positions;
}

void CatalogSortService::resetForTests()
{
    setMode(CatalogSort::original);
}

#include "l10n/locale_code.h"

#include <algorithm>
#include <iterator>

namespace {

struct Replacement
{
    const char16_t *deprecated;
    const char16_t *preferred;
};

// Every deprecated language subtag of the IANA Language Subtag Registry
// (File-Date 2025-08-25) with its Preferred-Value, sorted by subtag.
constexpr Replacement kDeprecatedLanguages[] = {
    {u"aam", u"aas"}, {u"adp", u"dz"}, {u"ajp", u"apc"}, {u"ajt", u"aeb"}, {u"asd", u"snz"},
    {u"aue", u"ktz"}, {u"ayx", u"nun"}, {u"bgm", u"bcg"}, {u"bic", u"bir"}, {u"bjd", u"drl"},
    {u"blg", u"iba"}, {u"ccq", u"rki"}, {u"cjr", u"mom"}, {u"cka", u"cmr"}, {u"cmk", u"xch"},
    {u"coy", u"pij"}, {u"cqu", u"quh"}, {u"dek", u"sqm"}, {u"dit", u"dif"}, {u"drh", u"khk"},
    {u"drr", u"kzk"}, {u"drw", u"prs"}, {u"gav", u"dev"}, {u"gfx", u"vaj"}, {u"ggn", u"gvr"},
    {u"gli", u"kzk"}, {u"gti", u"nyc"}, {u"guv", u"duz"}, {u"hrr", u"jal"}, {u"ibi", u"opa"},
    {u"ilw", u"gal"}, {u"in", u"id"}, {u"iw", u"he"}, {u"jeg", u"oyb"}, {u"ji", u"yi"},
    {u"jw", u"jv"}, {u"kgc", u"tdf"}, {u"kgh", u"kml"}, {u"kgm", u"plu"}, {u"koj", u"kwv"},
    {u"krm", u"bmf"}, {u"ktr", u"dtp"}, {u"kvs", u"gdj"}, {u"kwq", u"yam"}, {u"kxe", u"tvd"},
    {u"kxl", u"kru"}, {u"kzj", u"dtp"}, {u"kzt", u"dtp"}, {u"lak", u"ksp"}, {u"lii", u"raq"},
    {u"llo", u"ngt"}, {u"lmm", u"rmx"}, {u"meg", u"cir"}, {u"mo", u"ro"}, {u"mst", u"mry"},
    {u"mwj", u"vaj"}, {u"myd", u"aog"}, {u"myt", u"mry"}, {u"nad", u"xny"}, {u"ncp", u"kdz"},
    {u"nns", u"nbr"}, {u"nnx", u"ngv"}, {u"nom", u"cbr"}, {u"nte", u"eko"}, {u"nts", u"pij"},
    {u"nxu", u"bpp"}, {u"oun", u"vaj"}, {u"pat", u"kxr"}, {u"pcr", u"adx"}, {u"pmc", u"huw"},
    {u"pmk", u"crr"}, {u"pmu", u"phr"}, {u"ppa", u"bfy"}, {u"ppr", u"lcq"}, {u"prp", u"gu"},
    {u"pry", u"prt"}, {u"puz", u"pub"}, {u"sca", u"hle"}, {u"skk", u"oyb"}, {u"smd", u"kmb"},
    {u"snb", u"iba"}, {u"szd", u"umi"}, {u"tdu", u"dtp"}, {u"thc", u"tpo"}, {u"thw", u"ola"},
    {u"thx", u"oyb"}, {u"tie", u"ras"}, {u"tkk", u"twm"}, {u"tlw", u"weo"}, {u"tmk", u"tdg"},
    {u"tmp", u"tyj"}, {u"tne", u"kak"}, {u"tnf", u"prs"}, {u"tpw", u"tpn"}, {u"tsf", u"taj"},
    {u"uok", u"ema"}, {u"xba", u"cax"}, {u"xia", u"acn"}, {u"xkh", u"waw"}, {u"xrq", u"dmw"},
    {u"xss", u"zko"}, {u"ybd", u"rki"}, {u"yma", u"lrr"}, {u"ymt", u"mtm"}, {u"yos", u"zom"},
    {u"yuu", u"yug"}, {u"zir", u"scv"}, {u"zkb", u"kjh"}
};

QString preferredLanguage(QStringView language)
{
    const auto found = std::lower_bound(std::begin(kDeprecatedLanguages), std::end(kDeprecatedLanguages),
                                        language, [](const Replacement &entry, QStringView code) {
                                            return QStringView(entry.deprecated) < code;
                                        });
    if (found != std::end(kDeprecatedLanguages) && QStringView(found->deprecated) == language)
        return QStringView(found->preferred).toString();
    return language.toString();
}

qsizetype languageEnd(QStringView localeName)
{
    for (qsizetype i = 0; i < localeName.size(); ++i) {
        if (localeName[i] == u'_' || localeName[i] == u'-')
            return i;
    }
    return localeName.size();
}

} // namespace

QString LocaleCode::canonicalLanguage(QStringView localeName)
{
    return preferredLanguage(localeName.left(languageEnd(localeName)));
}

QString LocaleCode::canonicalLanguage(const QLocale &locale)
{
    return canonicalLanguage(locale.name());
}

QString LocaleCode::canonicalName(QStringView localeName)
{
    const qsizetype end = languageEnd(localeName);
    QString name = preferredLanguage(localeName.left(end));
    if (end < localeName.size()) {
        QString rest = localeName.mid(end).toString();
        rest.replace(u'-', u'_');
        name += rest;
    }
    return name;
}

QString LocaleCode::canonicalName(const QLocale &locale)
{
    return canonicalName(locale.name());
}

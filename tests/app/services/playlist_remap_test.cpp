#include "services/playlist_remap.h"

#include <gtest/gtest.h>

TEST(PlaylistRemapCleNom, CleansNamesIntoKeys)
{
    const struct
    {
        QString name;
        QString key;
    } cases[] = {
        {QStringLiteral("|FR| Canal Été (HD) 2021"), QStringLiteral("canalete")},
        {QStringLiteral("TF1 HD"), QStringLiteral("tf1")},
        {QStringLiteral("4K"), QString()},
        {QStringLiteral("[UK] BBC One"), QStringLiteral("bbcone")},
        {QStringLiteral("FR: Arte"), QStringLiteral("arte")},
        {QStringLiteral("UK | Sky News"), QStringLiteral("skynews")},
        {QStringLiteral("de - Das Erste"), QStringLiteral("daserste")},
        // Each form of tag goes once, in turn, and only at the start.
        {QStringLiteral("|FR| FR: M6"), QStringLiteral("m6")},
        {QStringLiteral("Canal |FR| Plus"), QStringLiteral("canalplus")},
        // A no-break space counts as a space around a tag.
        {QStringLiteral("|AR|\u00a0Al Jazeera"), QStringLiteral("aljazeera")},
        {QStringLiteral("Cœur Æther Ñandú"), QStringLiteral("coeuraethernandu")},
        {QStringLiteral("Film {VOSTFR} [2019] (Director's cut)"), QStringLiteral("film")},
        // A year inside a word is not a year.
        {QStringLiteral("Canal2021 1999"), QStringLiteral("canal2021")},
        {QStringLiteral("قناة الجزيرة HD"), QStringLiteral("قناةالجزيرة")},
        {QStringLiteral("VIP 60FPS Live TV"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleNom(c.name), c.key) << c.name.toStdString();
}

TEST(PlaylistRemapCorrespondances, MapsStoredIdsByName)
{
    using Pairs = Correspondances;
    const struct
    {
        const char *name;
        CatalogueNames catalogue;
        QStringList stored;
        QHash<QString, QString> names;
        Pairs expected;
    } cases[] = {
        {"the first catalogue entry with a key wins",
         {{"201", "Canal Été"}, {"202", "Canal Ete HD"}},
         {"101"},
         {{"101", "CANAL ETE"}},
         {{"101", "201"}}},
        {"a target goes to the first stored id only",
         {{"201", "Canal Été"}},
         {"101", "102"},
         {{"101", "Canal Été"}, {"102", "Canal Été"}},
         {{"101", "201"}}},
        {"an id still in the catalogue is neither remapped nor a target",
         {{"101", "Canal Été"}, {"201", "Canal Ete"}},
         {"101", "102"},
         {{"101", "Other"}, {"102", "Canal Été"}},
         {}},
        {"no stored name or an empty key is never mapped",
         {{"201", "HD"}, {"202", ""}},
         {"101", "102"},
         {{"102", "4K"}},
         {}},
        {"pairs come in stored order",
         {{"201", "Arte"}, {"202", "TF1"}},
         {"102", "101"},
         {{"101", "Arte FHD"}, {"102", "|FR| TF1"}},
         {{"102", "202"}, {"101", "201"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(correspondances(c.catalogue, c.stored, c.names), c.expected);
    }
}

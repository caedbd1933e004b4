#include "core/nom_chaine.h"

#include <gtest/gtest.h>

TEST(NomChaine, RemovesOneLeadingCountryOrLanguageTag)
{
    const std::pair<QString, QString> cases[] = {
        {"|FR| TF1 HD", "TF1 HD"},
        {"[UK] BBC One", "BBC One"},
        {" | ar |  MBC 1 ", "MBC 1"},
        {"|fr| TF1", "TF1"},        // any case between bars
        {"[4K+]Film", "Film"},
        {"FR: TF1", "TF1"},
        {"BE-FR : RTL", "RTL"},     // country and language before a colon
        {"fr: TF1", "fr: TF1"},     // lower case before a colon stays
        {"FRANCES: TF1", "FRANCES: TF1"}, // seven letters
        {"|SPORTS1| Foot", "|SPORTS1| Foot"},
        {"FR| TF1", "FR| TF1"},     // no opening bar
        {"|FR|   ", "|FR|   "},     // nothing left after the tag
        {"FR:", "FR:"},
        {"TF1", "TF1"},
        {"", ""},
    };
    for (const auto &[name, shown] : cases)
        EXPECT_EQ(nomChaine(name), shown) << name.toStdString();
}

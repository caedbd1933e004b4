#include "command_line.h"

#include "wide_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case
{
    const char *name;
    const WideChar *text;
    std::string utf8;
};

TEST(WideToUtf8, ConvertsWellFormedTextAndEmptiesTheRest)
{
    const Case cases[] = {
        {"null", nullptr, ""},
        {"empty", WIDE(""), ""},
        {"ascii", WIDE("--flag=a b"), "--flag=a b"},
        {"two bytes", WIDE("\x00e9t\x00e9"), "\xC3\xA9t\xC3\xA9"},
        {"two-byte limit", WIDE("\x07FF"), "\xDF\xBF"},
        {"three-byte start", WIDE("\x0800"), "\xE0\xA0\x80"},
        {"cjk", WIDE("\x65E5\x672C"), "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"last of the basic plane", WIDE("\xFFFF"), "\xEF\xBF\xBF"},
        {"surrogate pair", WIDE("\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
        {"highest code point", WIDE("\xDBFF\xDFFF"), "\xF4\x8F\xBF\xBF"},
        {"lone high surrogate at the end", WIDE("ab\xD800"), ""},
        {"high surrogate before a letter", WIDE("\xD800") WIDE("b"), ""},
        {"lone low surrogate", WIDE("a\xDC00"), ""},
        {"pair in the wrong order", WIDE("\xDE00\xD83D"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WideToUtf8(c.text), c.utf8) << c.name;
}

TEST(ArgumentsFromWide, DropsTheProgramPathAndKeepsEveryPosition)
{
    const WideChar *const arguments[] = {WIDE("C:\\zuvex\\zuvex_iptv.exe"), WIDE("\x00e9"), WIDE("\xD800"), WIDE(""),
                                         WIDE("x y")};
    EXPECT_EQ(ArgumentsFromWide(5, arguments), (std::vector<std::string>{"\xC3\xA9", "", "", "x y"}));

    EXPECT_TRUE(ArgumentsFromWide(1, arguments).empty());
    EXPECT_TRUE(ArgumentsFromWide(0, arguments).empty());
    EXPECT_TRUE(ArgumentsFromWide(3, nullptr).empty());
}

} // namespace

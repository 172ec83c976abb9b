#include "kit/text/Regex.h"

#include "kit/Exception.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

TEST(Regex, NumbersNamedGroupsAfterTheOthers) {
    const RegexMatch match = Regex{R"((?<word>\w+)=(\d+)(x)?)"}.Match("é größe=12");
    EXPECT_EQ(match.Index, 3u);
    EXPECT_EQ(match["word"], "größe");
    EXPECT_EQ(match[1], "12");
    EXPECT_EQ(match[3], "größe");
    EXPECT_FALSE(match.Group(2).Success);
    EXPECT_FALSE(match.Group("other").Success);
}

TEST(Regex, ReplacesAndSplits) {
    EXPECT_EQ(Regex{R"((\d)(?<unit>g))"}.Replace("1g 2g", "${unit}$1 $$ $& $9"), "g1 $ 1g $9 g2 $ 2g $9");
    EXPECT_EQ(Regex{"x*"}.Replace("éx", "-"), "-é--");
    EXPECT_EQ(Regex("A", RegexOptions::IgnoreCase).Replace("aaa", "b", 2), "bba");
    EXPECT_EQ(Regex{"(,)|;"}.Split("a,b;"), (std::vector<std::string>{"a", ",", "b", ""}));
}

TEST(Regex, AcceptsThePatternsThatContentWrites) {
    EXPECT_TRUE(Regex{R"(^[\w-\.]+$)"}.IsMatch("a-b.c"));
    EXPECT_TRUE(Regex{R"(\u00e9)"}.IsMatch("\xFFé"));
    EXPECT_TRUE(Regex{"^" + Regex::Escape("a.(b) [c]+") + "$"}.IsMatch("a.(b) [c]+"));
    EXPECT_FALSE(Regex::TryCreate("("));
    EXPECT_THROW(Regex{"["}, ArgumentException);
}

TEST(Regex, MatchesLongTextsWithoutExhaustingTheStack) {
    EXPECT_TRUE(Regex{"^(a|b)*$"}.IsMatch(std::string(200'000, 'a')));
}

} // namespace
} // namespace Kit

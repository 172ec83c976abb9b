/*
 * Checks the regex wrapper on UTF-8 text: group numbering, replacement, splitting, escaping and
 * what counts as a word character. The tests share no state. A malformed pattern yields an empty
 * result from TryCreate but an ArgumentException from the constructor.
 */
#include "kit/text/Regex.h"

#include "kit/Exception.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

TEST(Regex, NumbersNamedGroupsAfterTheOthers) {
    // Unnamed groups are numbered first: (\d+) is 1, (x)? is 2, and word, though written first, is
    // 3. Index counts bytes: é takes two and the space one, so the match starts at 3.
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
    // After an empty match the search steps over a whole character, not into the two bytes of é:
    // empty at 0, then x, then empty at the end make three dashes.
    EXPECT_EQ(Regex{"x*"}.Replace("éx", "-"), "-é--");
    EXPECT_EQ(Regex("A", RegexOptions::IgnoreCase).Replace("aaa", "b", 2), "bba");
    // The comma's captured text goes between the pieces; at the semicolon the group took no part
    // and adds nothing.
    EXPECT_EQ(Regex{"(,)|;"}.Split("a,b;"), (std::vector<std::string>{"a", ",", "b", ""}));
}

TEST(Regex, AcceptsThePatternsThatContentWrites) {
    EXPECT_TRUE(Regex{R"(^[\w-\.]+$)"}.IsMatch("a-b.c"));
    EXPECT_TRUE(Regex{R"(\u00e9)"}.IsMatch("\xFFé"));
    EXPECT_TRUE(Regex{"^" + Regex::Escape("a.(b) [c]+") + "$"}.IsMatch("a.(b) [c]+"));
    EXPECT_FALSE(Regex::TryCreate("("));
    EXPECT_THROW(Regex{"["}, ArgumentException);
}

// A word character is a letter, a non-spacing mark, a decimal digit or joining punctuation, as content's
// patterns mean it: a decomposed accent and "\u203F" belong to a word, a superscript two or a Roman numeral does not.
TEST(Regex, CountsWordCharactersAsContentMeansThem) {
    // In the last case the raw pattern holds an escaped backslash and a plain w, which must not be
    // taken for the class.
    const struct {
        const char* Pattern;
        const char* Text;
        bool Matches;
    } cases[] = {
        {R"(^\w+$)", "Cafe\u0301", true},
        {R"(^\w+$)", "a\u203Fb_9", true},
        {R"(^\w+$)", "x\u00B2", false},
        {R"(^\w+$)", "\u216B", false},
        {R"(^[\w-]+$)", "Cafe\u0301-2", true},
        {R"(^[\w-.]+$)", "x\u00B2.y", false},
        {R"(^[^\w]$)", "\u0301", false},
        {R"(^[^\w]$)", "\u00B2", true},
        {R"(^\W$)", "\u00B2", true},
        {R"(^\W$)", "\u0301", false},
        {R"(^[[:alpha:]\w]+$)", "e\u0301", true},
        {R"(^\\w$)", "\\w", true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.Matches, Regex{each.Pattern}.IsMatch(each.Text)) << each.Pattern << " on " << each.Text;
    }
}

TEST(Regex, MatchesLongTextsWithoutExhaustingTheStack) {
    EXPECT_TRUE(Regex{"^(a|b)*$"}.IsMatch(std::string(200'000, 'a')));
}

} // namespace
} // namespace Kit

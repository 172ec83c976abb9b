/*
 * Checks the text helpers on UTF-8 strings, from trimming and splitting through case mapping and
 * ordering to conversion from and to UTF-16. Find results are byte offsets, while the Utf16
 * functions count code units, so the two kinds of position cannot be mixed. Each test stands
 * alone.
 */
#include "kit/text/Text.h"

#include "kit/Exception.h"

#include <gtest/gtest.h>

namespace Kit::Text {
namespace {

using Texts = std::vector<std::string>;

TEST(Text, TrimsUnicodeWhiteSpaceAndGivenCharacters) {
    EXPECT_EQ(Trim("\u00A0\t à b\u2003\n"), "à b");
    EXPECT_EQ(Trim("  "), "");
    EXPECT_EQ(Trim("«é»»", "«»"), "é");
    // A stray \x80 is not white space, so it stays and shields the blank before it.
    EXPECT_EQ(TrimEnd("a \x80"), "a \x80");
    EXPECT_TRUE(IsBlank("\u3000"));
}

TEST(Text, SplitsJoinsAndReplaces) {
    EXPECT_EQ(Split("a;;b;", ';'), (Texts{"a", "", "b", ""}));
    EXPECT_EQ(Split("", ';'), Texts{""});
    EXPECT_EQ(Split("..a....b", "..", SplitOptions::RemoveEmpty), (Texts{"a", "b"}));
    // "\r\n" counts as one line end, and the final line end opens no further, empty line.
    EXPECT_EQ(SplitLines("a\r\n\nb\rc\n"), (Texts{"a", "", "b", "c"}));
    EXPECT_EQ(Join(", ", Texts{"", "b"}), ", b");
    // The search goes on behind the inserted text: "aa" becomes "aab", and the one "a" left over
    // no longer matches.
    EXPECT_EQ(Replace("aaa", "aa", "aab"), "aaba");
    EXPECT_THROW(Replace("a", "", "b"), ArgumentException);
}

TEST(Text, MapsCaseCharacterByCharacter) {
    EXPECT_EQ(ToUpper("straße é"), "STRAßE É");
    EXPECT_EQ(ToLower("URL=\"HTTP://É\" İ Ω"), "url=\"http://é\" İ ω");
    // Long runs of ASCII are mapped eight bytes at a time: what lies around and between them must come out whole.
    EXPECT_EQ(ToLower("ABCDEFGHIJKLMNOPQRSTUVWXYZ[@`{ÄÖÜ1234567Ω"), "abcdefghijklmnopqrstuvwxyz[@`{äöü1234567ω");
    EXPECT_EQ(ToUpper("ÀabcdefgÈhijklmnopqrstuvwxyz\u00ffz"), "ÀABCDEFGÈHIJKLMNOPQRSTUVWXYZ\u0178Z");
    EXPECT_EQ(ToTitleCase("it's a DNA-tEST éclair"), "It's A DNA-Test Éclair");
    EXPECT_TRUE(EqualsIgnoreCase("ÉCLAIR", "éclair"));
    EXPECT_FALSE(EqualsIgnoreCase("ab", "a"));
    EXPECT_TRUE(EqualsIgnoreCase("tRuE", "True"));
    EXPECT_FALSE(EqualsIgnoreCase("True", "Trve"));
    // '[' and '{' differ by the same bit as an upper and a lower case letter, so ignoring that bit
    // for every byte would wrongly make them equal.
    EXPECT_FALSE(EqualsIgnoreCase("a[", "A{"));
    EXPECT_TRUE(EqualsIgnoreCase("Cla\u017F", "CLAS"));
    EXPECT_FALSE(EqualsIgnoreCase("\u0131D", "ID"));
    EXPECT_TRUE(StartsWithIgnoreCase("\u00e9clair au caf\u00e9", "\u00c9CLAIR AU"));
    // The match begins at É, the second character, which is byte 2.
    EXPECT_EQ(FindIgnoreCase("éÉx", "éX"), 2u);
    EXPECT_TRUE(Contains("Cafe\u0301", "FÉ", Comparison::CultureIgnoreCase));
}

TEST(Text, OrdersByUnitsOrAsADictionary) {
    EXPECT_EQ(CompareOrdinal("B", "a"), -1);
    // The emoji's first UTF-16 unit, 0xD83D, is below 0xFF21, although its code point is higher;
    // comparing UTF-8 bytes would give the opposite order.
    EXPECT_EQ(CompareOrdinal("😀", "\uFF21"), -1);
    EXPECT_EQ(Collate("a", "A"), -1);
    EXPECT_EQ(Collate("É", "f"), -1);
    EXPECT_EQ(Compare("a", "A", Comparison::CultureIgnoreCase), 0);
}

TEST(Text, CountsUtf16UnitsAndNeverCutsACharacter) {
    const std::string text = "é😀b";
    EXPECT_EQ(Utf16Length(text), 4);
    EXPECT_EQ(Utf16Substring(text, 1, 2), "😀");
    EXPECT_EQ(Utf16Substring(text, 2), "b");
    // Two units would end between the emoji's surrogates, so the whole emoji is left out.
    EXPECT_EQ(Utf16Truncate(text, 2), "é");
    EXPECT_EQ(Utf16IndexOf(text, "b"), 3);
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
    EXPECT_EQ(PadLeft("é", 3), "  é");
    EXPECT_THROW(Utf16Substring(text, 3, 2), ArgumentOutOfRangeException);
}

TEST(Text, DecodesByTheByteOrderMark) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Decode("\xEF\xBB\xBFx"), "x");
    // The sv suffix keeps the zero byte, at which a plain C string would end.
    EXPECT_EQ(Decode("\xFF\xFE\xE9\x00"sv), "é");
    EXPECT_EQ(Decode("\xFE\xFF\x00\xE9"sv), "é");
    EXPECT_EQ(Decode("x\xC3"), "x\uFFFD");
}

} // namespace
} // namespace Kit::Text

/*
 * Pins the exact results of the text helpers for addresses, markup, conversions, versions and JSON
 * replies, mostly with input at the edge of what they accept. The tests call free functions with
 * literals and need no fixture. Two small classes at the end keep state between calls, so there
 * the order of the calls is what is tested.
 */
#include "foundation/text/StringExtensions.h"

#include "foundation/Exceptions.h"
#include "foundation/text/ResettableStringBuilder.h"
#include "foundation/text/StringFormatter.h"
#include "foundation/text/VoiceOverExtensions.h"

#include <gtest/gtest.h>

namespace Zemra::Zarar::Helpers::Extensions::StringExtensions {
namespace {

using Texts = std::vector<std::string>;

ENUM(Phase, Solid, Liquid = 4);

class Shouter : public Object, public ILocalizer {
    PLAIN_OBJECT(Shouter, Object)

public:
    std::string GetLocalizedString(std::string_view text) override { return Text::ToUpper(text); }
};

TEST(StringExtensions, LocalizesOnlyWhileThereIsALocalizer) {
    // Has to come before SetDefault: with no localizer set, the text comes back unchanged.
    EXPECT_EQ(Localize("acid"), "acid");
    const auto shouter = Make<Shouter>();
    ILocalizer::SetDefault(shouter);
    EXPECT_EQ(Localize("acid"), "ACID");
}

TEST(StringExtensions, ClassifiesAddresses) {
    EXPECT_FALSE(IsHTTP("HTTP://a"));
    EXPECT_TRUE(IsAbsolutePath("jar:file://a"));
    EXPECT_TRUE(IsRemoteImage("https://lab.example/a.png?v=2"));
    EXPECT_FALSE(IsRemoteImage("images/a.png"));
    EXPECT_TRUE(IsMultimediaFile("A.OGV"));
    // This check wants the extension at the very end, so a query defeats it; ContainsImageFile
    // below accepts the same kind of address.
    EXPECT_FALSE(IsImageFile("a.png?v=2"));
    EXPECT_TRUE(ContainsImageFile("a.PNG?v=2"));
    EXPECT_TRUE(IsUrlContainsFileExtension("http://a.b/c.zip?d=e.xml", ".zip"));
    EXPECT_FALSE(IsUrlContainsFileExtension("http://a.b/c", ""));
    EXPECT_EQ(GetFileExtensionFromUrl("c.zip"), std::nullopt);
}

TEST(StringExtensions, TakesAddressesAndNamesApart) {
    // The slash inside the query must not count as the last one of the path, or the prefix would
    // run on to "?x=/".
    EXPECT_EQ(GetUrlPrefix("http://host:8080/a/b/file.xml?x=/1"), "http://host:8080/a/b/");
    // The name has to match whole, so "ab" is passed over. The first "a" wins, and its value stops
    // at the second equals sign.
    EXPECT_EQ(GetURLParameter("http://h/?ab=1&a=2=3&a=4", "a"), "2");
    EXPECT_EQ(GetURLParameter("a=1", "b"), "");
    EXPECT_THROW(GetURLParameter("?a&b=1", "a"), FormatException);
    EXPECT_EQ(GetDirectoryFromPath("file:///a\\b/c.xml", "/"), "file:///a/b");
    // The code is what follows the double underscore, without the extension. A name lacking the
    // underscores comes back whole, extension included.
    EXPECT_EQ(GetSimulationCode("Engine__ABC.XML"), "ABC");
    EXPECT_EQ(GetSimulationCode("ABC.xml"), "ABC.xml");
}

TEST(StringExtensions, EscapesMarkupOnlyOnce) {
    EXPECT_EQ(EscapeXMLCharacters("a < \"b\" & 'c'"), "a &lt; &quot;b&quot; &amp; 'c'");
    // One pass only: the ampersand made from "&amp;" must not join the following "lt;" and be
    // decoded again.
    EXPECT_EQ(UnescapeXMLCharacters("&amp;lt;&gt;"), "&lt;>");
    EXPECT_EQ(EscapeHTMLTags("<p><b></p>"), "[p]<b>[/p]");
    EXPECT_EQ(RemoveWhiteSpaceAfterLinebreak("a \r\n\t b\nc"), "a \nb\nc");
}

TEST(StringExtensions, RecognizesKindsOfText) {
    // Longer text passes when it starts with "true" or ends with "false", in either case; "untrue"
    // does neither.
    EXPECT_TRUE(IsBoolean("trueish") && IsBoolean("not False"));
    EXPECT_FALSE(IsBoolean("untrue"));
    EXPECT_TRUE(IsEmail("a-b.c@lab.example.org"));
    EXPECT_FALSE(IsEmail("a@lab.museum"));
    EXPECT_TRUE(IsGuid("0f8fad5b-d9cb-469f-a165-70867728950E"));
    // Nine digits make 2 to the power of 32, one more than 32 bits can hold.
    EXPECT_FALSE(IsValidHex("100000000"));
    EXPECT_FALSE(IsFormat("{0:F2}"));
    EXPECT_TRUE(IsNullOrWhiteSpace(std::optional<std::string>{}));
}

TEST(StringExtensions, Converts) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Without hours the minutes run past 59,
    // giving 62.
    EXPECT_EQ(FormatTime(3725, false), "62:05");
    EXPECT_EQ(FormatTime(3725, true), "01:02:05");
    EXPECT_EQ(ToTitleCase("DNA test"), "Dna Test");
    EXPECT_EQ(SpacesFromCamel("HelloWorldX"), "Hello World X");
    // Length is counted in characters, not bytes: "é" takes two bytes in UTF-8 and would otherwise
    // tie with "bb" and win by coming first. Between equals the earlier word stays.
    EXPECT_EQ(GetLongestWord("é bb cc"), "bb");
    // Matches do not overlap; counting overlaps would give 4.
    EXPECT_EQ(CountText("aaaaa", "aa"), 2);
    EXPECT_EQ(SplitToListOfDouble("1;; 2.5 ", ";"), (std::vector{1.0, 2.5}));
    // Empty entries are skipped, and when no number remains the result is absent rather than an
    // empty list.
    EXPECT_EQ(SplitToListOfDouble(";", ";"), std::nullopt);
    EXPECT_EQ(ToEnum<Phase>(" liquid ", true), Phase::Liquid);
    EXPECT_THROW(ToEnum<Phase>("liquid", false), PlatformException);

    std::string builder = "x";
    // The empty middle line is indented too, and the text already in the builder is left as it
    // was.
    EXPECT_EQ(AppendIndented(builder, "a\r\n\r\nb", 2, '.', "\r\n"), "x..a\r\n..\r\n..b");
}

TEST(StringExtensions, ComparesVersionsUpToTheFirstDifference) {
    EXPECT_EQ(CompareVersion("1.2", "1.2.0"), 0);
    // The result is 1 when the second version is the newer. Parts compare as numbers, so 10 beats
    // 2.
    EXPECT_EQ(CompareVersion("1.2", "1.10"), 1);
    EXPECT_EQ(CompareVersion("2.0", "1.9.9"), -1);
    EXPECT_EQ(CompareVersion("1.2", "1.3-beta"), 1);
    // A suffix matters only once the comparison reaches it. Above, 3 against 2 settles the matter
    // before "beta"; here the numbers are equal, so the suffix is reached and refused.
    EXPECT_THROW(CompareVersion("1.2.3", "1.2.3-beta"), PlatformException);
    EXPECT_EQ(GetStrongVersion(""), "0.0.0");
    EXPECT_EQ(GetStrongVersion("V1.2.3"), ".1.2");
}

TEST(StringExtensions, ReadsServerMessagesWhole) {
    EXPECT_EQ(UnescapeJsonResult(R"("{\"m\":\"a \\\"b\\\" \u00e9\"}")"), R"({"m":"a \"b\" é"})");
    // An escape that is not known loses its backslash and keeps its letter.
    EXPECT_EQ(UnescapeJsonResult(R"("{\"m\":\q}")"), R"({"m":q})");
    EXPECT_EQ(GetFirstJsonMemberValue(R"({"detail": "Error: \"x\" is taken", "b": 1})"), R"(Error: "x" is taken)");
    EXPECT_EQ(GetFirstJsonMemberValue(R"({"email": ["Not valid"]})"), "Not valid");
    EXPECT_EQ(GetFirstJsonMemberValue(R"({"code":400})"), "400}");
    EXPECT_EQ(GetFirstJsonMemberValue("a:b"), "");
    EXPECT_EQ(GetJsonArrayStringValues(R"( ["a", "b"] )", true), (Texts{"a", "b"}));
    EXPECT_EQ(GetJsonArrayStringValues("[]", false), Texts{""});
}

TEST(VoiceOverExtensions, NamesAClipByItsFourValues) {
    // An empty value keeps its separator, hence the two underscores in a row.
    EXPECT_EQ(VoiceOverExtensions::GetHashedFilename("p1", "Hello", "", "en"), ToMD5Hash("p1_Hello__en") + ".mp3");
}

TEST(StringFormatter, KeepsAnOverriddenLowerCaseFormUntilTheTextChanges) {
    StringFormatter formatter{"ÉA"};
    EXPECT_EQ(formatter.GetLowerCaseString(), "éa");
    formatter.SetLowerCaseString("x");
    // Setting the same text again is no change and leaves the override "x" in place; the absent
    // text further down is one and drops it.
    formatter.SetOriginalString("ÉA");
    EXPECT_EQ(formatter.GetLowerCaseString(), "x");
    formatter.SetOriginalString(std::nullopt);
    EXPECT_EQ(formatter.GetLowerCaseString(), std::nullopt);
}

TEST(ResettableStringBuilder, HandsAReleasedBufferOutAgainEmptied) {
    ResettableStringBuilder pool{128};
    std::string builder = pool.GetStringBuilder().append(1000, 'x');
    pool.Release(std::move(builder));
    const std::string reused = pool.GetStringBuilder();
    EXPECT_EQ(reused, "");
    // The pool was set up with 128, so a capacity of 1000 can only come from the released buffer.
    EXPECT_GE(reused.capacity(), 1000u);
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions::StringExtensions

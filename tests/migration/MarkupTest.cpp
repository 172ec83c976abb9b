/*
 * Pins the exact text that the markup helpers accept and produce. Extension strings go from
 * ExtensionParser into an Extension, which ExtensionSerializer writes back. BindingHelper takes
 * another route: TryGetBindingInfo fills a ParameterMap, and ToBindingString turns such a map into
 * text. The two routes differ on nested braces, so a change to one says nothing about the other.
 */
#include "kit/Kit.h"
#include "migration/markup/BbCodeToHtmlReplacer.h"
#include "migration/markup/BindingHelper.h"
#include "migration/markup/Extension.h"

#include <gtest/gtest.h>

namespace Zemra::Zarar::Converter {
namespace {

using namespace Extensions;
using namespace Helpers;

TEST(ParameterMap, NewEntriesTakeTheMostRecentlyFreedPositions) {
    ParameterMap parameters = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
    parameters.Remove("A");
    parameters.Remove("C");
    // Freed positions are reused last first: X takes the place of C and Y that of A. With none
    // left, Z goes to the end, hence the order Y, B, X, Z.
    parameters.Add("X", "4");
    parameters.Add("Y", "5");
    parameters.Add("Z", "6");
    EXPECT_EQ(BindingHelper::ToBindingString(parameters, true), "{Binding Y=5, B=2, X=4, Z=6}");
}

TEST(ExtensionParser, WritesBackInCanonicalForm) {
    // A bare value stands for Path, so in {Binding A, Path=B} the second value is a repeat and the
    // first one wins. Quotes and the escaping backslash are not written back.
    const std::pair<std::string, std::string> cases[] = {
        {"{Binding Path=A.B,ElementId = Engine}", "{Binding A.B, ElementId=Engine}"},
        {"{Binding}", "{Binding }"},
        {"{FieldBinding FieldId=F, Empty= }", "{FieldBinding F}"},
        {"{Binding A, C={Calc x=1, y=2}, P='it\\'s, so'}", "{Binding A, C={Calc x=1, y=2}, P='it's, so'}"},
        {"{Binding A, Path=B}", "{Binding A}"},
    };
    for (const auto& [text, canonical] : cases) {
        EXPECT_EQ(ExtensionSerializer::Serialize(ExtensionParser::Parse(text)), canonical);
    }
    testing::internal::CaptureStdout();
    const Extension repeated = ExtensionParser::Parse("{Binding A, ElementId=X, ElementId={Y}, A}");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Duplicate parameter: ElementId; value: {Y}.\nWarning: Duplicate parameter: Path; value: A.\n");
    EXPECT_EQ(ExtensionSerializer::Serialize(repeated), "{Binding A, ElementId=X}");
    for (const char* text : {"", "{Other A}", "{Binding 'A}", "{Binding {A}", "{Calc bare}"}) {
        EXPECT_THROW(ExtensionParser::Parse(text), Exception) << text;
    }
}

TEST(BindingHelper, ReadsBindingsIntoParameters) {
    const std::pair<std::string, std::vector<Parameter>> cases[] = {
        {"{Binding}", {{"Path", ""}}},
        {"{Binding ElementId=E, P='a, b'}", {{"ElementId", "E"}, {"P", "a, b"}, {"Path", ""}}},
        {"{PrimaryHand}", {{"RelativeSource", "PrimaryHand"}, {"Path", ""}}},
        {"{Binding A, C={Calc x=1, y=2}}", {{"Path", "A"}, {"C", "{Calc x=1"}, {"y", "2}"}}},
        {"{Binding A, C={CompositeConverter X, Y}}", {{"Path", "A"}, {"C", "{CompositeConverter X, Y}"}}},
    };
    // One map serves all the cases, so a match must also clear what the previous text left in it.
    ParameterMap parameters;
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(BindingHelper::TryGetBindingInfo(text, parameters)) << text;
        EXPECT_EQ(parameters.GetEntries(), expected) << text;
    }
    for (const char* text : {"", "Lamp", "{This}", "{EngineRoot}", "{Any}", "{Plots.A}", "{0}"}) {
        EXPECT_FALSE(BindingHelper::TryGetBindingInfo(text, parameters)) << text;
    }
    for (const char* text : {"{Binding A, B}", "{Binding P='a}"}) {
        EXPECT_THROW(BindingHelper::TryGetBindingInfo(text, parameters), Exception) << text;
    }
}

TEST(BindingHelper, HidingThePathKeyAlsoShortensLongerKeys) {
    EXPECT_EQ(BindingHelper::ToBindingString({{"Path", "A"}, {"XPath", "B"}, {"C", ""}}, false), "{Binding A, XB, C=}");
    EXPECT_THROW(BindingHelper::ToBindingString({}, false), Exception);
}

TEST(BbCodeToHtmlReplacer, TurnsCodesIntoTags) {
    // The input holds a backslash and an n, then a real line break: the first turns into a break
    // tag, the second stays. The capital [B] is no known code and passes through.
    EXPECT_EQ(BbCodeToHtmlReplacer::Replace("[bad]x[-][B][sub]2[/sub]\\n\n[m]"),
              "<color value=\"bad\">x</color>[B]<sub>2</sub><br/>\n<mute>");
}

} // namespace
} // namespace Zemra::Zarar::Converter

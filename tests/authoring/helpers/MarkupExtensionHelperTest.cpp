/*
 * Checks how text in braces becomes a markup extension record and what the service reports about
 * the bindings of a scene object. The parsing tests go through Parse, and FailureOf turns a
 * refusal into text of the form type, colon, message, so that it compares as a string. The last
 * test asks about the scene's element instead, whose Comments property is bound while its Mass is
 * not.
 */
#include "authoring/helpers/MarkupExtensionHelper.h"

#include "support/EngineFixture.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::MarkupExtensionCommunicationService;
using Builder::DataContracts::MarkupExtension::ParsedMarkupExtension;
using Builder::DataContracts::MarkupExtension::ParsedParameter;

namespace {

class MarkupExtensionHelperTest : public Testing::EngineFixture {
protected:
    void SetUp() override { StartScene(R"(<Element Id="Cup" Comments="{Binding Path=Id}"/>)"); }

    ParsedMarkupExtension Parse(const std::string& text) {
        return Make<MarkupExtensionCommunicationService>()->ParseMarkupExtension(text);
    }
    std::string FailureOf(const std::string& text) {
        return Testing::FailureOf([&] { Parse(text); });
    }
};

TEST_F(MarkupExtensionHelperTest, ABindingGivesItsPathAsDefaultParameterAndTheRestInOrder) {
    // The line break, the tab and the doubled space must not leak into the keys: the first one
    // still has to read ElementId.
    const ParsedMarkupExtension byPosition = Parse("{Binding Volume,\n\t ElementId=Flask,  Mode=OneWay}");
    const ParsedMarkupExtension byName = Parse("{Binding Path=Volume, ElementId=Flask, Mode=OneWay}");
    // Both spellings must give the same record. Path is lifted out into DefaultParameter, so two
    // parameters remain of the three that byName was written with.
    for (const ParsedMarkupExtension& parsed : {byPosition, byName}) {
        EXPECT_EQ("Binding", parsed.Type);
        EXPECT_EQ("Volume", parsed.DefaultParameter);
        EXPECT_FALSE(parsed.IsEscaped);
        // Asserted rather than expected, because the lines below index into the vector.
        ASSERT_EQ(2u, parsed.Parameters.size());
        EXPECT_EQ("ElementId", parsed.Parameters[0].As<ParsedParameter>().Key);
        EXPECT_EQ("Flask", parsed.Parameters[0].As<ParsedParameter>().Value.As<std::string>());
        EXPECT_EQ("Mode", parsed.Parameters[1].As<ParsedParameter>().Key);
    }
}

TEST_F(MarkupExtensionHelperTest, NestedExpressionsAreRecordsAndANullStaysText) {
    const ParsedMarkupExtension parsed =
        Parse("{Binding Volume, Source={Binding Flask}, Converter=${Binding Scale}, ConverterParameter={null}}");
    // Volume is the default parameter and takes no place in the list, so Source stands at index 0.
    const auto& source = parsed.Parameters[0].As<ParsedParameter>().Value.As<ParsedMarkupExtension>();
    EXPECT_EQ("Flask", source.DefaultParameter);
    EXPECT_FALSE(source.IsEscaped);
    // The dollar sign before the brace is what sets IsEscaped; the same expression without it, as
    // in Source, leaves it false.
    EXPECT_TRUE(parsed.Parameters[1].As<ParsedParameter>().Value.As<ParsedMarkupExtension>().IsEscaped);
    EXPECT_EQ("{null}", parsed.Parameters[2].As<ParsedParameter>().Value.As<std::string>());
}

TEST_F(MarkupExtensionHelperTest, WhatIsNoExpressionOrUnknownIsRefusedByName) {
    Testing::ExpectLogged("Duplicate parameter: ");
    EXPECT_EQ("BuilderException: Binding string is empty", FailureOf(""));
    // The last text is a proper binding behind a space, so the check looks at the text as given,
    // without trimming it.
    for (const char* plain : {"{EngineRoot}", "{This}", "{Any}", "{null}", " {Binding A}"}) {
        EXPECT_EQ("BuilderException: Binding string is invalid", FailureOf(plain)) << plain;
    }
    EXPECT_EQ("BuilderException: Invalid Markup Extension type: Nope", FailureOf("{Nope A}"));
    EXPECT_EQ("BuilderException: Invalid Parameter key: Colour", FailureOf("{Binding A, Colour=Red}"));
    // Pins that a doubled key is refused, but leaves the wording of the refusal open.
    EXPECT_NE("no exception", FailureOf("{Binding A, ElementId=B, ElementId=C}"));
    // A value that is neither text nor a nested record is refused by the name of its type, here
    // Int32 for the number 3.
    EXPECT_EQ("ArgumentException: Unexpected value: Int32",
              Testing::FailureOf([] { ParsedParameter::Create("Path", 3); }));
}

TEST_F(MarkupExtensionHelperTest, TheToolLearnsWhetherAPropertyIsBoundAndTheNamesItMayUse) {
    const Ref<MarkupExtensionCommunicationService> service = Make<MarkupExtensionCommunicationService>();
    Ptr<DependencyObject> cup = &Find<DependencyObject>("Cup");
    EXPECT_TRUE(service->IsBound(cup, "Comments"));
    EXPECT_FALSE(service->IsBound(cup, "Mass"));
    EXPECT_EQ("{Binding Path=Id}", service->GetMarkupExtensionString(cup, "Comments"));
    // A property that exists but has no binding gives an empty string, unlike an unknown name,
    // which throws.
    EXPECT_EQ("", service->GetMarkupExtensionString(cup, "Mass"));
    // A name the object lacks fails as the metadata service fails for it.
    EXPECT_EQ("Exception: Can't find property Element.Nope",
              Testing::FailureOf([&] { service->IsBound(cup, "Nope"); }));
    EXPECT_EQ("Exception: Can't find property Element.Nope",
              Testing::FailureOf([&] { service->GetMarkupExtensionString(cup, "Nope"); }));
    const std::vector<std::string> types = service->GetMarkupExtensionTypes();
    EXPECT_EQ("Binding", types.front());
    const std::vector<std::string> keys = service->GetMarkupExtensionParameterTypes();
    EXPECT_EQ(1, std::ranges::count(keys, "Path"));
}

} // namespace

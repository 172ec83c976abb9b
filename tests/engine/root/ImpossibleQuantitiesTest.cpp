#include "kit/text/Text.h"
#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/containers/Container.h"

#include <algorithm>

namespace {

using testing::AllOf;
using Testing::FailureOf;
using testing::HasSubstr;
using Zemra::Zarar::ViewModels::Container;

/// An amount, a number of moles or a capacity that is not a number, is infinite or is below nothing is refused when
/// the document or the save is read, with the file, the line and the attribute: a capacity that is not a number took
/// every amount, so that a whole walkthrough passed, and moles that are not a number stopped the chemistry later with
/// a message that named nothing.
using ImpossibleQuantitiesTest = Testing::EngineFixture;

/// The substance types of the tests' chemistry, all on one line.
std::string SubstanceTypesOnOneLine() {
    std::string types = Testing::Chemistry::SubstanceTypes();
    std::ranges::replace(types, '\n', ' ');
    return types;
}

/// A container on line 3 of the document, with what its attributes and contents say.
std::string LabWith(const std::string& container) {
    return Format(
        "<Engine XmlVersion=\"85\">\n{0}<Scenes><Scene Id=\"Lab\"><Elements>\n{1}\n</Elements></Scene></Scenes>"
        "</Engine>",
        SubstanceTypesOnOneLine(), container);
}

struct Quantity {
    std::string Element;
    std::string Attribute;
    std::string Text;
};

/// The element's XML, with the one value in its place, all on one line.
std::string ElementWith(const Quantity& quantity) {
    const std::string value = quantity.Attribute + "=\"" + quantity.Text + "\"";
    if (quantity.Element == "Content") {
        return R"(<Container Id="Jug"><Contents><Content Type="Water" )" + value + "/></Contents></Container>";
    }
    if (quantity.Element == "Substance") {
        return R"(<Container Id="Jug"><Mixtures><Mixture Id="JugMixture"><Substances><Substance Type="Water" )" +
               value + "/></Substances></Mixture></Mixtures></Container>";
    }
    return "<" + quantity.Element + " Id=\"Jug\" " + value + "/>";
}

TEST_F(ImpossibleQuantitiesTest, AreRefusedWithTheFileTheLineAndTheAttribute) {
    const std::vector<Quantity> refused = {
        {"Container", "MaxAmount", "NaN"},
        {"Container", "MaxAmount", "nan"},
        {"Container", "MaxAmount", "1e999"},
        {"Container", "OverflowAmount", "NaN"},
        {"Container", "MaxAmount", "Infinity"},
        {"Container", "MinAmount", "-2"},
        {"Container", "DropAmount", "-Infinity"},
        {"Content", "Amount", "NaN"},
        {"Content", "Amount", "-0.5"},
        {"Content", "Amount", "1e400"},
        {"Substance", "Moles", "NaN"},
        {"Substance", "Moles", "-1"},
        {"Substance", "Moles", "Infinity"},
        {"FlatContainer", "MaxAmount", "-3"},
        {"FlatContainer", "MaxAmount", "NaN"},
        // Numbers beyond a double, and texts that are no numbers in other ways, are named like those.
        {"Container", "MaxAmount", "1e309"},
        {"Container", "MinAmount", "0x10"},
        {"Content", "Amount", "-1e309"},
        {"Substance", "Moles", "1e309"},
        {"Substance", "Moles", "-1e+309"},
        {"Substance", "Moles", "0x10"},
        {"Substance", "Moles", "1 000"},
        {"Substance", "Moles", "5e"},
        {"Substance", "Moles", "+inf"},
        {"Substance", "Moles", "Infinite"},
    };
    SettingsAttributes = R"(EngineXML="Engine_Quantities.xml")";
    for (const Quantity& quantity : refused) {
        SCOPED_TRACE(quantity.Element + " " + quantity.Attribute + "=" + quantity.Text);
        // Those that are not numbers as the document reads them are refused by the reading itself, in its words.
        EXPECT_THAT(FailureOf([&] { Start(LabWith(ElementWith(quantity))); }),
                    AllOf(HasSubstr("Engine_Quantities.xml: "), HasSubstr(quantity.Attribute),
                          HasSubstr(Format("of the element '{0}'", quantity.Element)), HasSubstr("Line 3.")));
        Stop();
    }
    // A number that the reading takes is judged by what it stands for, and the message says what would do.
    EXPECT_THAT(FailureOf([&] { Start(LabWith(ElementWith({"Container", "MaxAmount", "NaN"}))); }),
                HasSubstr(R"(Engine_Quantities.xml: MaxAmount="NaN" of the element 'Container' is no amount: give a )"
                          R"(number of 0 or more, or "infinite" for no limit. Line 3.)"));
}

TEST_F(ImpossibleQuantitiesTest, AnAmountThatAContainerCanHoldStands) {
    const std::pair<std::string, double> capacities[] = {
        {"infinite", -1}, {"-1", -1},  {"-5", -1},          {"0", 0},      {"250.5", 250.5}, {"-0", 0},
        {" 7 ", 7},       {"1,5", 15}, {"1,000.5", 1000.5}, {"1e-400", 0}, {".5", 0.5},      {"Infinite", -1}};
    for (const auto& [text, capacity] : capacities) {
        Start(LabWith(ElementWith({"Container", "MaxAmount", text})));
        EXPECT_EQ(Find<Container>("Jug").GetMaxAmount(), capacity) << text;
        Stop();
    }
    // An endless source, an infinite amount in a container without limit, stands as well: the tests of transfers
    // pour from one.
    // Moles may be worked out by an expression, which is not judged here.
    Start(SubstanceTypesOnOneLine() + R"(<Fields><Field Id="Count" Type="double" Value="2"/></Fields>
        <Scenes><Scene Id="Lab"><Elements><Container Id="Jug"><Mixtures><Mixture Id="JugMixture"><Substances>
        <Substance Type="Water" Moles="{FieldValue Count}"/></Substances></Mixture></Mixtures></Container>
        </Elements></Scene></Scenes>)");
}

TEST_F(ImpossibleQuantitiesTest, ASaveWithMolesThatAreNotANumberIsRefusedWithItsLine) {
    Start(LabWith(ElementWith({"Substance", "Moles", "55"})));
    const std::string save = Text::Replace(Save(), R"(Moles="55")", R"(Moles="NaN")");
    ASSERT_TRUE(Text::Contains(save, R"(Moles="NaN")"));
    int line = 1;
    for (const std::string& text : Text::SplitLines(save)) {
        if (Text::Contains(text, R"(Moles="NaN")")) {
            break;
        }
        ++line;
    }
    EXPECT_THAT(FailureOf([&] { Resume(save); }),
                HasSubstr(Format(R"(Moles="NaN" of the element 'Substance' is no amount: give a number of 0 or more. )"
                                 "Line {0}.",
                                 line)));
}

} // namespace

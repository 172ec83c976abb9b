#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "support/TimeBound.h"
#include "viewmodels/base/Fields.h"

namespace {

using testing::HasSubstr;
using Testing::TimeBound;
using Zemra::Zarar::ViewModels::Field;

/// One member of a ring of bindings: the expression that reads the member after it, named NEXT there.
struct Link {
    /// Of a field's value, or of an element's IsVisible.
    const char* Reads;
    /// Whether it is an element whose IsVisible is bound, rather than a field.
    bool IsElement = false;
    const char* FieldType = "double";

    std::string Reading(const std::string& next) const { return Text::Replace(Reads, "NEXT", next); }
};

const Link Plus1{"{Calc Operation=Add, Arg1={FieldValue NEXT}, Arg2=1}"};
const Link Copy{"{FieldValue NEXT}"};
const Link Evaluated{"{Binding Value, ElementId=NEXT, Converter=Evaluate, ConverterParameter={0}*2+1}"};
const Link Suffixed{"{StringFormat '{0}x', Arg0={FieldValue NEXT}}", false, "string"};
const Link SuffixedCopy{"{FieldValue NEXT}", false, "string"};
const Link Shown{"{Binding IsVisible, ElementId=NEXT}", true};
const Link Hidden{"{Binding IsVisible, ElementId=NEXT, Converter=Invert}", true};

/// A document of `links.size()` members, one to a line, each reading the next and the last the first. Gives the
/// line of each member's id.
std::string RingDocument(const std::vector<Link>& links, std::map<std::string, int>& lines) {
    std::string fields;
    std::string elements;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const std::string id = Format("R{0}", i);
        const std::string next = Format("R{0}", (i + 1) % links.size());
        if (links[i].IsElement) {
            elements += "\n<Element Id=\"" + id + "\" IsVisible=\"" + links[i].Reading(next) + "\"/>";
        } else {
            fields += "\n<Field Id=\"" + id + "\" Type=\"" + links[i].FieldType + "\" Value=\"" +
                      links[i].Reading(next) + "\"/>";
        }
    }
    const std::string document = Format(R"(<Engine XmlVersion="85">
<Fields>{0}
</Fields>
<Scenes><Scene Id="Lab"><Elements>{1}
</Elements></Scene></Scenes>
</Engine>)",
                                        fields, elements);
    int line = 1;
    for (const std::string& text : Text::Split(document, '\n')) {
        static const Regex member{R"re(Id="(R\d+)")re"};
        if (const RegexMatch id = member.Match(text)) {
            lines[id[1]] = line;
        }
        ++line;
    }
    return document;
}

struct Shape {
    std::string Name;
    std::vector<Link> Links;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.Name;
}

class FeedbackRingTest : public Testing::EngineFixture, public testing::WithParamInterface<Shape> {};

TEST_P(FeedbackRingTest, IsStoppedAndNamedWithinItsTimeBound) {
    const std::vector<Link>& links = GetParam().Links;
    std::map<std::string, int> lines;
    const std::string document = RingDocument(links, lines);
    SettingsAttributes = R"(EngineXML="Engine_Loops.xml")";
    // The member whose publication stops the ring, and the line that the message gives for it, must agree.
    Testing::ExpectLogged(testing::Truly([&](const std::string& message) {
        static const Regex place{R"re(Engine_Loops\.xml, line (\d+): the (\w+) of '(R\d+)' feeds itself through )re"
                                 R"re(its bindings)re"};
        const RegexMatch named = place.Match(message);
        return named && lines.contains(named[3]) && lines.at(named[3]) == std::stoi(named[1]) &&
               named[2] == (links.front().IsElement ? "IsVisible" : "Value");
    }));
    const TimeBound bound{GetParam().Name, std::chrono::seconds{20}};
    // Such a lab cannot be played as its author meant, so it fails its start with the message.
    EXPECT_THAT(Testing::FailureOf([&] { Start(document); }), HasSubstr("feeds itself through its bindings"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FeedbackRingTest,
                         testing::Values(Shape{"FieldThatAddsToItself", {Plus1}},
                                         Shape{"TwoFieldsEachAddingToTheOther", {Plus1, Plus1}},
                                         Shape{"RingOfThreeThatAddsOnce", {Plus1, Copy, Copy}},
                                         Shape{"RingOfSevenThatAddsOnce", {Copy, Copy, Copy, Plus1, Copy, Copy, Copy}},
                                         Shape{"ConverterAndAnAddition", {Evaluated, Plus1}},
                                         Shape{"ConverterAndACopyAndAnAddition", {Evaluated, Copy, Plus1}},
                                         Shape{"TextThatGrows", {Suffixed}},
                                         Shape{"TextThatGrowsThroughACopy", {Suffixed, SuffixedCopy}},
                                         Shape{"ElementShownWhereTheOtherIsHidden", {Hidden, Shown}},
                                         Shape{"ElementHiddenWhereItIsShown", {Hidden}},
                                         Shape{"RingOfFiveInversions", {Hidden, Hidden, Hidden, Hidden, Hidden}}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.Name; });

using FeedbackBindingsTest = Testing::EngineFixture;

TEST_F(FeedbackBindingsTest, BindingsThatAgreeSettleAndFollowTheirSource) {
    const TimeBound bound{"a ring that settles", std::chrono::seconds{20}};
    Start(R"(<Fields><Field Id="Source" Type="double" Value="3"/>
        <Field Id="A" Type="double" Value="{FieldValue B}"/><Field Id="B" Type="double" Value="{FieldValue A}"/>
        <Field Id="C" Type="double" Value="{Calc Operation=Add, Arg1={FieldValue A}, Arg2=0}"/></Fields>)");
    Field& a = Find<Field>("A");
    a.SetValue(5.0);
    EXPECT_EQ(Find<Field>("B").GetValue(), Value(5.0));
    EXPECT_EQ(Find<Field>("C").GetValue(), Value(5.0));
}

} // namespace

#include "kit/object/Convert.h"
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

/// The document of a ring whose members `fields` and `elements` give, one to a line. Gives the line of each member's
/// id.
std::string RingDocumentOf(const std::string& fields, const std::string& elements, std::map<std::string, int>& lines) {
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

/// A document of `links.size()` members, each reading the next and the last the first.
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
    return RingDocumentOf(fields, elements, lines);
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

/// One member of a ring of truth values: the expression that reads the member after it, and what it makes of it.
struct TruthLink {
    const char* Name;
    const char* Reads;
    bool IsInverting = false;
    bool IsElement = true;

    std::string Reading(const std::string& next) const { return Text::Replace(Reads, "NEXT", next); }
};

// A plain binding of an element passes its source on; a calculation or a converter reads it and makes another value.
const TruthLink ShownLink{"Shown", "{Binding IsVisible, ElementId=NEXT}"};
const TruthLink HiddenLink{"Hidden", "{Binding IsVisible, ElementId=NEXT, Converter=Invert}", true};
const TruthLink SameLink{"Same", "{Calc Operation=Equals, Arg1={Binding IsVisible, ElementId=NEXT}, Arg2=1}"};
const TruthLink OtherLink{"Other", "{Calc Operation=NotEquals, Arg1={Binding IsVisible, ElementId=NEXT}, Arg2=1}",
                          true};
const TruthLink CopiedLink{"Copied", "{FieldValue NEXT}", false, false};
const TruthLink NegatedLink{"Negated", "{Calc Operation=NotEquals, Arg1={FieldValue NEXT}, Arg2=1}", true, false};

struct TruthRing {
    std::vector<TruthLink> Links;

    std::string Name() const {
        std::string name = Format("Of{0}", Links.size());
        for (const TruthLink& link : Links) {
            name += link.Name;
        }
        return name;
    }
    /// Whether some values agree with every binding of the ring, which an odd number of inversions rules out.
    bool CanSettle() const { return std::ranges::count_if(Links, &TruthLink::IsInverting) % 2 == 0; }
};

void PrintTo(const TruthRing& ring, std::ostream* out) {
    *out << ring.Name();
}

/// Rings of every length from 2 to 8 of plain links, through forwarding bindings or calculations, elements or fields,
/// with one inverting link at every position; and a few with two, which can settle.
std::vector<TruthRing> TruthRings() {
    struct Kind {
        TruthLink Plain;
        TruthLink Inverting;
    };
    const std::vector<Kind> kinds{{ShownLink, HiddenLink},
                                  {SameLink, OtherLink},
                                  {ShownLink, OtherLink},
                                  {SameLink, HiddenLink},
                                  {CopiedLink, NegatedLink}};
    std::vector<TruthRing> rings;
    std::set<std::string> names;
    const auto add = [&](const TruthRing& ring) {
        if (names.insert(ring.Name()).second) {
            rings.push_back(ring);
        }
    };
    for (std::size_t length = 2; length <= 8; ++length) {
        for (const Kind& kind : kinds) {
            for (std::size_t inverted = 0; inverted < length; ++inverted) {
                TruthRing ring{std::vector<TruthLink>(length, kind.Plain)};
                ring.Links[inverted] = kind.Inverting;
                add(ring);
                if (length <= 5 && inverted > 0) {
                    ring.Links[0] = kind.Inverting;
                    add(ring);
                }
            }
        }
    }
    // Forwarding and calculations mixed in one ring.
    add({{ShownLink, SameLink, HiddenLink, ShownLink, SameLink}});
    add({{ShownLink, ShownLink, HiddenLink, ShownLink, ShownLink, SameLink, ShownLink}});
    return rings;
}

class TruthRingTest : public Testing::EngineFixture, public testing::WithParamInterface<TruthRing> {
protected:
    std::string Document(std::map<std::string, int>& lines) const {
        std::string fields;
        std::string elements;
        const std::vector<TruthLink>& links = GetParam().Links;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const std::string reading = links[i].Reading(Format("R{0}", (i + 1) % links.size()));
            if (links[i].IsElement) {
                elements += Format("\n<Element Id=\"R{0}\" IsVisible=\"{1}\"/>", i, reading);
            } else {
                fields += Format("\n<Field Id=\"R{0}\" Type=\"bool\" Value=\"{1}\"/>", i, reading);
            }
        }
        return RingDocumentOf(fields, elements, lines);
    }

    /// The member whose value differs from what its binding makes of the next, or "" where all agree.
    std::string Disagreeing() const {
        const std::vector<TruthLink>& links = GetParam().Links;
        std::vector<bool> values;
        for (std::size_t i = 0; i < links.size(); ++i) {
            values.push_back(Convert::ToBoolean(Read(Format("R{0}", i), links[i].IsElement ? "IsVisible" : "Value")));
        }
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (values[i] != (values[(i + 1) % links.size()] != links[i].IsInverting)) {
                return Format("R{0}", i);
            }
        }
        return "";
    }
};

TEST_P(TruthRingTest, EndsAgreeingWithEveryBindingOrNamesTheRing) {
    std::map<std::string, int> lines;
    const std::string document = Document(lines);
    SettingsAttributes = R"(EngineXML="Engine_Loops.xml")";
    const bool canSettle = GetParam().CanSettle();
    if (!canSettle) {
        Testing::ExpectLogged(testing::Truly([&](const std::string& message) {
            static const Regex place{R"re(Engine_Loops\.xml, line (\d+): the (IsVisible|Value) of '(R\d+)' feeds )re"
                                     R"re(itself through its bindings)re"};
            const RegexMatch named = place.Match(message);
            return named && lines.contains(named[3]) && lines.at(named[3]) == std::stoi(named[1]);
        }));
    }
    const TimeBound bound{GetParam().Name(), std::chrono::seconds{20}};
    const std::string failure = Testing::FailureOf([&] { Start(document); });
    if (canSettle) {
        ASSERT_EQ(failure, "no exception");
        EXPECT_EQ(Disagreeing(), "") << "the ring settled where a member disagrees with its binding";
    } else {
        EXPECT_THAT(failure, HasSubstr("feeds itself through its bindings"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, TruthRingTest, testing::ValuesIn(TruthRings()),
                         [](const testing::TestParamInfo<TruthRing>& info) { return info.param.Name(); });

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

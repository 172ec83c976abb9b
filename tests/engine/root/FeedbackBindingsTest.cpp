#include "kit/object/Convert.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "support/CatalogueTest.h"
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
const Link Doubled{"{StringFormat '{0}{0}x', Arg0={FieldValue NEXT}}", false, "string"};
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

INSTANTIATE_TEST_SUITE_P(
    Shapes, FeedbackRingTest,
    testing::Values(Shape{"FieldThatAddsToItself", {Plus1}}, Shape{"TwoFieldsEachAddingToTheOther", {Plus1, Plus1}},
                    Shape{"RingOfThreeThatAddsOnce", {Plus1, Copy, Copy}},
                    Shape{"RingOfSevenThatAddsOnce", {Copy, Copy, Copy, Plus1, Copy, Copy, Copy}},
                    Shape{"ConverterAndAnAddition", {Evaluated, Plus1}},
                    Shape{"ConverterAndACopyAndAnAddition", {Evaluated, Copy, Plus1}},
                    Shape{"TextThatGrows", {Suffixed}}, Shape{"TextThatGrowsThroughACopy", {Suffixed, SuffixedCopy}},
                    Shape{"TextThatDoubles", {Doubled}}, Shape{"TextThatDoublesThroughACopy", {Doubled, SuffixedCopy}},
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

/// A ring that passes through bindings of several sources: a calculation of two bound members, or a multi-binding
/// that aggregates the fields of a shelf, one of which reads the aggregate back, through copies, converters and further
/// shelves. `Diverges` where no values agree with every binding, so that the ring must be stopped and named; the others
/// settle. Either way the engine ends with nothing of the ring left alive.
struct SourcesRing {
    std::string Name;
    std::string Document;
    bool Diverges;
    /// A ring stopped once its members are made is logged as well as failing the start.
    bool IsLogged = false;
    /// Fields that a ring that settles must end with one value in.
    std::vector<std::string> Agreeing = {};
    /// Whether that value must be one, where the document gives one rather than a ring of copies that has none.
    bool IsValued = false;
};

void PrintTo(const SourcesRing& ring, std::ostream* out) {
    *out << ring.Name;
}

std::vector<SourcesRing> SourcesRings() {
    // Documents hold braces, so they are joined here rather than formatted.
    using std::string;
    // A shelf whose fields an aggregate reads; its field A reads `back`, its field B holds nothing to add.
    const auto shelf = [](const string& id, const string& back, const string& type = "double") {
        const string none = type == "bool" ? "False" : "0";
        return "<Element Id=\"" + id + "\"><Fields><Field Id=\"" + id + "A\" Type=\"" + type + "\" Value=\"" + back +
               "\"/><Field Id=\"" + id + "B\" Type=\"" + type + "\" Value=\"" + none + "\"/></Fields></Element>";
    };
    const auto aggregate = [](const string& id, const string& shelfId, const string& how,
                              const string& type = "double") {
        return "<Field Id=\"" + id + "\" Type=\"" + type +
               "\" Value=\"{MultiBinding Source={Binding Fields, ElementId=" + shelfId + "}, Value, Aggregate=" + how +
               "}\"/>";
    };
    const auto document = [](const string& fields, const string& elements) {
        return "<Engine XmlVersion=\"85\"><Fields>" + fields + "</Fields><Scenes><Scene Id=\"Lab\"><Elements>" +
               elements + "</Elements></Scene></Scenes></Engine>";
    };
    const auto adding = [](const string& from) {
        return "{Calc Operation=Add, Arg1={FieldValue " + from + "}, Arg2=1}";
    };
    const auto copying = [](const string& from) { return "{FieldValue " + from + "}"; };
    // Between the aggregate and the shelf's field that reads it: `hops` copies, converters or forwarding bindings.
    const auto chain = [](int hops, const string& link, const string& from, string& fields) {
        string previous = from;
        for (int hop = 0; hop < hops; ++hop) {
            const string id = "H" + std::to_string(hop);
            fields +=
                "<Field Id=\"" + id + "\" Type=\"double\" Value=\"" + Text::Replace(link, "NEXT", previous) + "\"/>";
            previous = id;
        }
        return previous;
    };
    std::vector<SourcesRing> rings;
    const std::pair<const char*, const char*> links[] = {
        {"Copies", "{FieldValue NEXT}"},
        {"Converters", "{Binding Value, ElementId=NEXT, Converter=Evaluate, ConverterParameter={0}*1}"},
        {"Forwarding", "{Binding Value, ElementId=NEXT}"},
    };
    for (const auto& [linkName, link] : links) {
        for (int hops = 0; hops <= 4; ++hops) {
            string fields = aggregate("T", "S", "Sum");
            const string last = chain(hops, link, "T", fields);
            const string through = std::to_string(hops) + linkName;
            // The shelf's field adds one to what comes round: no sum agrees with it.
            rings.push_back({"SumThatAddsOneThrough" + through, document(fields, shelf("S", adding(last))), true});
            // The shelf's field copies what comes round: every sum agrees with it.
            rings.push_back({"SumThatCopiesThrough" + through, document(fields, shelf("S", copying(last))), false});
        }
    }
    // A truth that the aggregate of its own negation makes, and one that it makes of itself.
    rings.push_back({"AnyTrueOfItsOwnNegation",
                     document(aggregate("T", "S", "AnyTrue", "bool"),
                              shelf("S", "{Calc Operation=NotEquals, Arg1={FieldValue T}, Arg2=1}", "bool")),
                     true});
    rings.push_back(
        {"AnyTrueOfItself", document(aggregate("T", "S", "AnyTrue", "bool"), shelf("S", copying("T"), "bool")), false});
    // Two aggregates, each over a shelf that reads the other.
    rings.push_back({"TwoAggregatesThatAddOne",
                     document(aggregate("T", "S", "Sum") + aggregate("U", "V", "Sum"),
                              shelf("S", adding("U")) + shelf("V", copying("T"))),
                     true});
    // Each kind with what it makes of a shelf of 3 and 4 (True and False), and of one of 2 and 0 (True and False).
    const struct {
        const char* Name;
        const char* Type;
        const char* OfThreeAndFour;
        const char* OfTwoAndNone;
    } kinds[] = {
        {"Sum", "double", "7", "2"},
        {"Product", "double", "12", "0"},
        {"Max", "double", "4", "2"},
        {"Min", "double", "3", "0"},
        {"Average", "double", "3.5", "1"},
        {"First", "double", "3", "2"},
        {"Last", "double", "4", "0"},
        {"AllTrue", "bool", "False", "False"},
        {"AllFalse", "bool", "False", "False"},
        {"AnyTrue", "bool", "True", "True"},
        {"AnyFalse", "bool", "True", "True"},
    };
    for (const auto& [kind, type, ofThreeAndFour, ofTwoAndNone] : kinds) {
        const bool isTruth = string(type) == "bool";
        const auto field = [&](const string& id, const string& value) {
            return "<Field Id=\"" + id + "\" Type=\"" + type + "\" Value=\"" + value + "\"/>";
        };
        // Rings of one, two and three aggregates, each over a shelf whose field copies the next aggregate: every value
        // agrees, so each must start with its members agreeing, whatever the order in which the shelves' fields first
        // get their values.
        for (int length = 1; length <= 3; ++length) {
            string fields;
            string elements;
            std::vector<string> agreeing;
            for (int member = 0; member < length; ++member) {
                agreeing.push_back("T" + std::to_string(member));
                agreeing.push_back("S" + std::to_string(member) + "A");
                const string next = "T" + std::to_string((member + 1) % length);
                fields += aggregate("T" + std::to_string(member), "S" + std::to_string(member), kind, type);
                elements += shelf("S" + std::to_string(member), copying(next), type);
            }
            // Beside the shelf's False, AllFalse gives the negation of what comes round: a ring of an odd number of
            // them never settles, one of an even number settles with every other member apart.
            const bool isInverting = string(kind) == "AllFalse";
            const bool diverges = isInverting && length % 2 == 1;
            rings.push_back(
                {Format("{0}Aggregates{1}ThatCopy", length, kind), document(fields, elements), diverges, false,
                 isInverting ? std::vector<string>{"T0", "S" + std::to_string(length - 1) + "A"} : agreeing});
            // The same ring with its aggregates held by an element after the shelves that they read: no member has a
            // value before the others, so an inverting ring rests with none, like a ring of copies.
            rings.push_back({Format("{0}Aggregates{1}AfterTheirShelves", length, kind),
                             document("", elements + "<Element Id=\"Sums\"><Fields>" + fields + "</Fields></Element>"),
                             false, false, agreeing});
        }
        // A shelf of plain values after the aggregate and before it: the aggregate must hold what they make, although
        // the shelf is filled one field after the other.
        const string plain = "<Element Id=\"P\"><Fields>" + field("PA", isTruth ? "True" : "3") +
                             field("PB", isTruth ? "False" : "4") + "</Fields></Element>";
        rings.push_back({Format("{0}OfAShelfOfValuesAfterIt", kind),
                         document(aggregate("T", "P", kind, type) + field("E", ofThreeAndFour), plain),
                         false,
                         false,
                         {"T", "E"},
                         true});
        rings.push_back(
            {Format("{0}OfAShelfOfValuesBeforeIt", kind),
             document(field("E", ofThreeAndFour), plain + "<Element Id=\"Sums\"><Fields>" +
                                                      aggregate("T", "P", kind, type) + "</Fields></Element>"),
             false,
             false,
             {"T", "E"},
             true});
        // A shelf whose field reads a field of an element that comes after it in the document.
        rings.push_back({Format("{0}OfAShelfThatReadsALaterElement", kind),
                         document(aggregate("T", "S", kind, type) + field("E", ofTwoAndNone),
                                  shelf("S", "{FieldValue LX}", type) + "<Element Id=\"L\"><Fields>" +
                                      field("LX", isTruth ? "True" : "2") + "</Fields></Element>"),
                         false,
                         false,
                         {"T", "E"},
                         true});
    }
    // Calculations of two sources, both on the ring, or one on it and one beside it: R reads A and B, A copies R and B
    // copies A. Twice a sum settles at nothing; one more each time round, or a text that grows, does not.
    const struct {
        const char* Name;
        const char* Reading;
        bool Diverges;
        bool IsLogged = false;
    } calculations[] = {
        {"BothSourcesOnTheRing", "{Calc Operation=Add, Arg1={FieldValue A}, Arg2={FieldValue B}}", false},
        {"OneSourceBesideTheRing", "{Calc Operation=Add, Arg1={FieldValue A}, Arg2={FieldValue Beside}}", true, true},
        {"FormattedFromBoth", "{StringFormat '{0}{1}x', Arg0={FieldValue A}, Arg1={FieldValue B}}", true, true},
        // Through other kinds: a choice by a condition, a translated value, calculations within calculations.
        {"ChosenAgainstItself", "{ConditionalSelector Condition={FieldValue A}, True=False, False=True}", true, true},
        {"ChosenAsItself", "{ConditionalSelector Condition={FieldValue B}, True=True, False=False}", false},
        {"TranslatedAndSuffixed", "{StringFormat '{0}x', Arg0={FieldTranslatedValue A}}", true, true},
        {"HalvedAndOneAdded",
         "{Calc Operation=Add, Arg1={Calc Operation=Divide, Arg1={FieldValue A}, Arg2=2}, Arg2={FieldValue Beside}}",
         false},
        {"DoubledFromNothing", "{Calc Operation=Multiply, Arg1={FieldValue B}, Arg2=2}", false},
        // Grows beyond any double within a few turns, and rests at infinity, which agrees with itself.
        {"SquaredAndOneAdded",
         "{Calc Operation=Add, Arg1={Calc Operation=Power, Arg1={FieldValue A}, Arg2=2}, Arg2={FieldValue Beside}}",
         false},
    };
    for (const auto& [name, reading, diverges, isLogged] : calculations) {
        const string type = Text::Contains(reading, "StringFormat")          ? "string"
                            : Text::Contains(reading, "ConditionalSelector") ? "bool"
                                                                             : "double";
        const string fields = "<Field Id=\"Beside\" Type=\"double\" Value=\"1\"/><Field Id=\"R\" Type=\"" + type +
                              "\" Value=\"" + reading + "\"/><Field Id=\"A\" Type=\"" + type +
                              "\" Value=\"{FieldValue R}\"/><Field Id=\"B\" Type=\"" + type +
                              "\" Value=\"{FieldValue A}\"/>";
        rings.push_back({name, document(fields, ""), diverges, isLogged});
    }
    return rings;
}

class SourcesRingTest : public Testing::EngineFixture, public testing::WithParamInterface<SourcesRing> {};

TEST_P(SourcesRingTest, IsStoppedAndNamedOrSettlesAndLeavesNothingAlive) {
    SettingsAttributes = R"(EngineXML="Engine_Loops.xml")";
    if (GetParam().IsLogged) {
        Testing::ExpectLogged(HasSubstr("feeds itself through its bindings"));
    }
    const TimeBound bound{GetParam().Name, std::chrono::seconds{20}};
    const std::string failure = Testing::FailureOf([&] { Start(GetParam().Document); });
    if (GetParam().Diverges) {
        EXPECT_THAT(failure, HasSubstr("feeds itself through its bindings"));
    } else {
        ASSERT_EQ(failure, "no exception");
        for (const std::string& id : GetParam().Agreeing) {
            const Value value = Find<Field>(id).GetValue();
            EXPECT_TRUE(!GetParam().IsValued || !value.IsNull()) << id << " has no value";
            // A sum of no items is the integer 0, which a copy may hold as it stands.
            EXPECT_EQ(ToText(value), ToText(Find<Field>(GetParam().Agreeing.front()).GetValue())) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, SourcesRingTest, testing::ValuesIn(SourcesRings()),
                         [](const testing::TestParamInfo<SourcesRing>& info) { return info.param.Name; });

} // namespace

namespace {

class ShelfAtRunTimeTest : public Testing::CatalogueTest {};

/// An aggregate follows its shelf's fields as the lab sets them, and an item that no number can be made of still fails
/// the aggregate with what the items are, at the start and when a setter brings it.
TEST_F(ShelfAtRunTimeTest, AnAggregateFollowsItsShelfAndFailsOnAnItemOfNoNumber) {
    const auto document = [](const std::string& typeOfB, const std::string& valueOfB) {
        return R"(<Engine XmlVersion="85"><Fields><Field Id="T" Type="double"
            Value="{MultiBinding Source={Binding Fields, ElementId=S}, Value, Aggregate=Sum}"/>
            <Field Id="N" Type="double" Value="2"/></Fields><Scenes><Scene Id="Lab"><Elements><Element Id="S"><Fields>
            <Field Id="SA" Type="double" Value="3"/><Field Id="SB" Type=")" +
               typeOfB + R"(" Value=")" + valueOfB + R"("/></Fields></Element></Elements></Scene></Scenes></Engine>)";
    };
    const auto setting = [](const std::string& id, const std::string& value) {
        return R"(<Setter Target="{Binding Value, ElementId=)" + id + R"(}" Value=")" + value + R"("/>)";
    };
    const struct {
        const char* Name;
        std::string Document;
        /// What the sum is at the start, or the failure of the start.
        const char* AtStart;
        std::string Actions;
        /// What the sum is after the actions, or the failure of the actions.
        const char* After;
    } cases[] = {
        {"a number set", document("double", "4"), "7", setting("SB", "5"), "8"},
        {"a numeric text set", document("string", "4"), "7", setting("SB", "1.5"), "4.5"},
        {"a text of no number at the start", document("string", "abc"),
         "Numeric functions require all collection items to be numeric:\n3 : Double\nabc : String", "", ""},
        {"an item that reads another field, set", document("double", "{FieldValue N}"), "5", setting("N", "10"), "13"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string started = Testing::FailureOf([&] { Start(test.Document); });
        if (started != "no exception") {
            EXPECT_THAT(started, HasSubstr(test.AtStart));
            continue;
        }
        EXPECT_EQ(ToText(Find<Field>("T").GetValue()), test.AtStart);
        const std::string ran = FailureOfRunning(test.Actions);
        Step();
        if (ran != "no exception") {
            EXPECT_THAT(ran, HasSubstr(test.After));
        } else {
            EXPECT_EQ(ToText(Find<Field>("T").GetValue()), test.After);
        }
    }
}

} // namespace

#include "core/properties/DependencyPropertyRegistry.h"
#include "support/ScriptFixture.h"
#include "viewmodels/scene/elements/Element.h"

#include <gmock/gmock.h>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

/// A property of the probe, of each type that an element's properties have.
struct Target {
    const char* Property;
    /// What it reads while it holds the zero value of its type, as the text of that value.
    const char* Zero;
    /// Whether the document keeps it as text, where an expression may stand; else as a value of its own type.
    bool TakesExpressions;
};

constexpr Target Targets[] = {
    {"Title", "", true},
    {"IsClickable", "False", true},
    {"Mass", "0", true},
    {"Tags", "", true},
    {"Visit", "0", false},
    {"Rotation", "0", false},
    {"TintColor", "0,0,0,0", false},
    {"Position", "0,0", false},
};

/// An expression of the source "Src" that gives a value of one kind.
struct Wrong {
    const char* Kind;
    const char* Expression;
    /// The property of that kind, which takes it as it is.
    const char* TakenBy;
};

constexpr Wrong Values[] = {
    {"Text", "{Binding Title, ElementId=Src}", "Title"},
    {"Bool", "{Binding Title, ElementId=Src, Converter=EqualsTo, ConverterParameter=Poured}", "IsClickable"},
    {"Double", "{Binding Mass, ElementId=Src}", "Mass"},
    {"Int", "{Binding Visit, ElementId=Src}", "Visit"},
};

/// How the expression comes to the property.
enum class Way {
    /// Written on the probe, which stands after its source.
    Bound,
    /// Written on the probe, which stands before its source: the value comes as the source registers.
    BoundBeforeItsSource,
    /// Written, then the lab saved and resumed from its save.
    Resumed,
    /// A setter writes the expression's value.
    Set,
};

struct Case {
    Target Target;
    Wrong Wrong;
    Way Way;
};

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    constexpr std::array ways{"Bound", "BoundBeforeItsSource", "Resumed", "Set"};
    return Format("{0}Of{1}{2}", info.param.Wrong.Kind, info.param.Target.Property,
                  ways.at(static_cast<std::size_t>(info.param.Way)));
}

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Target& target : Targets) {
        for (const Wrong& wrong : Values) {
            if (std::string_view(target.Property) == wrong.TakenBy) {
                continue;
            }
            for (const Way way : {Way::Bound, Way::BoundBeforeItsSource, Way::Resumed, Way::Set}) {
                cases.push_back({target, wrong, way});
            }
        }
    }
    return cases;
}

class ValuesOfTheWrongTypeTest : public Testing::ScriptFixture, public testing::WithParamInterface<Case> {
protected:
    /// The lab, with the lines of its probe and of its setter.
    struct Lines {
        std::string Lab;
        int Probe = 0;
        int Setter = 0;
    };
    Lines Lab() const {
        const Case& test = GetParam();
        const std::string source = R"(<Element Id="Src" Title="Flask" Mass="2.5" Visit="3"/>)";
        const bool isBound = test.Way != Way::Set;
        const std::string probe =
            isBound ? Format(R"(<Element Id="Probe" {0}="{1}"/>)", test.Target.Property, test.Wrong.Expression)
                    : R"(<Element Id="Probe"/>)";
        const std::string setter =
            On("set", Format(R"(<Setter Target="{{Binding {0}, ElementId=Probe}}" ExpressionValue="{1}"/>)",
                             test.Target.Property, test.Wrong.Expression));
        const bool isFirst = test.Way == Way::BoundBeforeItsSource;
        // One element a line, so that each line names one.
        const std::string lab = (isFirst ? probe + "\n" + source : source + "\n" + probe) + "\n" +
                                R"(<Element Id="Box"><Triggers>)" + setter + "</Triggers></Element>";
        return {lab, Testing::LineOf(lab, R"(<Element Id="Probe")"), Testing::LineOf(lab, "<Setter ")};
    }

    const DependencyProperty& Property() {
        const DependencyProperty* property = Core::DependencyPropertyRegistry::GetProperty(
            Find<Element>("Probe").RuntimeType(), GetParam().Target.Property);
        EXPECT_TRUE(property);
        return *property;
    }

    /// Each element is found by its id, at its place among the lab's.
    void ExpectEveryElementInItsPlace(const std::string& when) {
        SCOPED_TRACE(when);
        const bool isFirst = GetParam().Way == Way::BoundBeforeItsSource;
        const std::vector<std::string> ids =
            isFirst ? std::vector<std::string>{"Probe", "Src", "Box"} : std::vector<std::string>{"Src", "Probe", "Box"};
        for (std::size_t index = 0; index < ids.size(); ++index) {
            EXPECT_TRUE(FindOrNull(ids[index])) << ids[index];
            EXPECT_EQ(ToText(Read("Probe", Format("Parent.Elements.{0}.Id", index))), ids[index]);
        }
    }
};

/// A value of another type than the property's, that a binding, a converter, a resume or a setter brings, is taken
/// only as the property's own type, converted where a setter's write converts; otherwise what brought it fails, the
/// start or the setter, saying which element, which property, which line and which expression, and a lab that goes on
/// keeps every element with its id in its place. A resume is told the same and comes back whole. A boolean in a title
/// ended the start with "Cannot get instance of [Element].", naming none of them.
TEST_P(ValuesOfTheWrongTypeTest, IsTakenAsThePropertysTypeOrToldWithTheElementThePropertyAndTheLine) {
    const Case& test = GetParam();
    const Lines lines = Lab();
    const std::string property = test.Target.Property;
    const bool isBound = test.Way != Way::Set;
    if (isBound && !test.Target.TakesExpressions) {
        // No expression can stand where the document keeps a value of the property's own type: the lab does not start.
        const std::string failure = Testing::FailureOf([&] { StartScene(lines.Lab); });
        EXPECT_THAT(failure, HasSubstr(Format("The attribute '{0}' of the element 'Element' with the Id 'Probe' cannot "
                                              "be read",
                                              property)));
        EXPECT_THAT(failure, HasSubstr(Format("Line {0}.", lines.Probe)));
        return;
    }
    // The failure says which element, which property, which line and which expression, whatever it ends.
    const auto expectNamed = [&](const std::string& failure, int line) {
        EXPECT_THAT(failure, HasSubstr(Format("line {0}: the {1} of 'Probe' cannot take", line, property)));
        EXPECT_THAT(failure, HasSubstr(test.Wrong.Expression));
    };
    if (isBound) {
        // Where the expression stands in the document from its start, the lab cannot start with it.
        if (test.Way == Way::BoundBeforeItsSource) {
            Testing::ExpectLogged(HasSubstr("An error occurred while registering object [Src]."));
        }
        expectNamed(Testing::FailureOf([&] { StartScene(lines.Lab); }), lines.Probe);
        if (test.Way == Way::Resumed) {
            // Saved by the lab before the expression was written, and resumed with it written in the save. A resume
            // comes back to where the saved lab stood, which a refusal told as it ran had not ended; the save, which
            // holds the whole document, cannot tell such a refusal from one written in it. So the resume tells it
            // once, with the line on which the author wrote the probe and the expression, and comes back whole, the
            // probe holding what an expression without a value gives.
            Stop();
            const std::string written = Format(R"( {0}="{1}")", property, test.Wrong.Expression);
            StartScene(Text::Replace(lines.Lab, written, ""));
            const std::string saved = Save();
            const std::string probe = R"(<Element Id="Probe")";
            ASSERT_THAT(saved, HasSubstr(probe));
            const std::string told = Format("line {0}: the {1} of 'Probe' cannot take", lines.Probe, property);
            Testing::ExpectLogged(HasSubstr(told));
            Log.Clear();
            ASSERT_EQ(Testing::FailureOf([&] { Resume(Text::Replace(saved, probe, probe + written)); }),
                      "no exception");
            Step();
            ExpectEveryElementInItsPlace("resumed");
            EXPECT_EQ(Log.CountSayingInTurn({told, test.Wrong.Expression}), 1) << Text::Join("\n", Log.Messages());
            const Value held = Find<Element>("Probe").GetValueAnyType(Property());
            EXPECT_EQ(ToText(held), test.Target.Zero);
            // Where the property's type is a text or a list, its zero value is no value at all.
            EXPECT_TRUE(held.IsNull() || Property().Accepts(held)) << held.GetType()->GetFullName();
        }
        return;
    }
    ASSERT_NO_THROW(StartScene(lines.Lab));
    Step();
    ExpectEveryElementInItsPlace("at the start");
    // A setter's write converts the value to the property's type where it can; where it cannot, the setter fails and
    // says which element, which property and which line, and the lab goes on with every element in its place.
    const std::string failure = Testing::FailureOf([&] { Fire("set"); });
    if (failure == "no exception") {
        EXPECT_TRUE(Property().Accepts(Find<Element>("Probe").GetValueAnyType(Property())));
    } else {
        EXPECT_THAT(failure, HasSubstr(Format("line {0}: ", lines.Setter)));
        EXPECT_THAT(failure, HasSubstr("Probe." + property));
    }
    Step();
    ExpectEveryElementInItsPlace("after the setter");
}

INSTANTIATE_TEST_SUITE_P(Table, ValuesOfTheWrongTypeTest, testing::ValuesIn(EveryCase()), NameOf);

} // namespace
} // namespace Zemra::Zarar::ViewModels

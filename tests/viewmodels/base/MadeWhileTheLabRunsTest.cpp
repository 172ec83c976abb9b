#include "content/templates/TemplateLoader.h"
#include "content/templates/TemplateSettings.h"
#include "support/FailedActions.h"
#include "support/ScriptFixture.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

#include <gmock/gmock.h>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::HasSubstr;

/// How the element "Made" comes to exist once the learner is in the lab.
enum class Way {
    /// A `CreateItem` copies the item "Cap" into the placeholder "Rack".
    CreateItem,
    /// A state that is reached holds a placeholder whose `ItemId` makes its element as it activates.
    ItemOfAPlaceholderInAState,
    /// A template is placed into the bench, as the authoring link places one.
    Template,
    /// A setter gives the element "Spare" of the bench the id "Made".
    Renamed,
};

/// A binding of "Probe" that waits for "Made", and refuses what the made element brings it.
struct Refusal {
    const char* Name;
    const char* Property;
    const char* Expression;
    /// What the refusal says in its own words, which are told after the element, the property and the expression.
    const char* Says;
};

constexpr Refusal Refusals[] = {
    {"WrongType", "Title", "{Binding Title, ElementId=Made, Converter=EqualsTo, ConverterParameter=Poured}",
     "Setting value of Title property with incompatible type."},
    {"ConverterThrows", "IsClickable",
     "{Binding Title, ElementId=Made, Converter=WithinRange, ConverterParameter=1to5}",
     "WithinRangeConverter could not convert [Red cap] with parameter [1to5]."},
    {"PropertyThatTakesNoBinding", "Title", "{Binding IsEmphasized, ElementId=Made}",
     "Can't bind to to internal property (IsEmphasized)."},
};

struct Case {
    Way Way;
    Refusal Refusal;
    /// Whether the waiting elements stand after the bench, so that a resume finds the made element before them.
    bool IsProbeLast;
};

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    constexpr std::array ways{"CreateItem", "ItemOfAPlaceholderInAState", "Template", "Renamed"};
    return Format("{0}_{1}_{2}", ways.at(static_cast<std::size_t>(info.param.Way)), info.param.Refusal.Name,
                  info.param.IsProbeLast ? "ProbeLast" : "ProbeFirst");
}

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Way way : {Way::CreateItem, Way::ItemOfAPlaceholderInAState, Way::Template, Way::Renamed}) {
        for (const Refusal& refusal : Refusals) {
            for (const bool isProbeLast : {false, true}) {
                cases.push_back({way, refusal, isProbeLast});
            }
        }
    }
    return cases;
}

/// The made element, as the item "Cap" gives it: a title and a child.
constexpr std::string_view Cap =
    R"(<Element Id="{0}" Title="Red cap"><Elements><Element Id="{0}Thread" Title="Thread"/></Elements></Element>)";

class MadeWhileTheLabRunsTest : public Testing::ScriptFixture, public testing::WithParamInterface<Case> {
protected:
    /// "Probe" waits for "Made"; "Echo", beside it, waits with a binding that takes what it brings.
    std::string Lab() const {
        const Case& test = GetParam();
        const std::string state =
            test.Way == Way::ItemOfAPlaceholderInAState ? R"(<Placeholder Id="Rack" ItemId="Cap" NewId="Made"/>)" : "";
        std::string action = R"(<GotoState Id="Make" TargetElement="{Binding ElementId=Bench}" StateId="Open"/>)";
        if (test.Way == Way::CreateItem) {
            action = R"(<CreateItem Id="Make" TargetElement="{Binding ElementId=Rack}" ItemId="Cap" NewId="Made"/>)";
        } else if (test.Way == Way::Renamed) {
            action = R"(<Setter Id="Make" Target="{Binding Id, ElementId=Spare}" Value="Made"/>)";
        }
        std::string benchElements = test.Way == Way::CreateItem ? R"(<Placeholder Id="Rack"/>)" : "";
        if (test.Way == Way::Renamed) {
            benchElements = Format(Cap, "Spare");
        }
        const std::string probes = Format(R"(<Element Id="Probe" {0}="{1}"/>
<Element Id="Echo" Title="{{Binding Title, ElementId=Made}}"/>)",
                                          test.Refusal.Property, test.Refusal.Expression);
        const std::string bench = Format(R"(<Element Id="Bench"><Elements>{0}</Elements><StateGroups>
  <StateGroup Id="Lid"><States><State Id="Closed" IsDefault="true"/><State Id="Open"><Elements>{1}</Elements></State>
  </States></StateGroup></StateGroups></Element>
<Element Id="Box"><Triggers>{2}</Triggers></Element>)",
                                         benchElements, state, On("make", action));
        return test.IsProbeLast ? bench + "\n" + probes : probes + "\n" + bench;
    }
    static std::string Items() { return "<Items>" + Format(Cap, "Cap") + "</Items>"; }

    /// Makes "Made" the way of the row.
    void MakeTheElement() {
        if (GetParam().Way != Way::Template) {
            Fire("make");
            return;
        }
        const auto settings = Make<Core::Templates::TemplateSettings>();
        Make<Services::TemplateLoader>(GetEngine(), Find<IViewModel>("Bench"))
            ->LoadFromXmlString(
                Format(R"(<ElementTemplate XmlVersion="85" RootObjectId="Made"><Elements>{0}</Elements>)"
                       R"(</ElementTemplate>)",
                       Format(Cap, "Made")),
                "Part.xml", {}, *settings);
        ASSERT_TRUE(RunUntil([&] { return settings->GetFailure() || FindOrNull("Made"); }, 1));
        if (settings->GetFailure()) {
            std::rethrow_exception(settings->GetFailure());
        }
    }

    /// The made element is whole: found by its id, with its title and its child, where the way puts it.
    void ExpectMadeWhole(const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(FindOrNull("Made"));
        EXPECT_EQ(ToText(Read("Made", "Title")), "Red cap");
        EXPECT_EQ(ToText(Read("Made", "Elements.Count")), "1");
        EXPECT_EQ(ToText(Read("Made", "Elements.0.Title")), "Thread");
        const Way way = GetParam().Way;
        const bool isInTheBench = way == Way::Template || way == Way::Renamed;
        EXPECT_EQ(ToText(Read("Made", "Parent.Id")), isInTheBench ? "Bench" : "Rack");
        if (!isInTheBench) {
            EXPECT_EQ(ToText(Read("Rack", "CurrentElement.Id")), "Made");
        }
        EXPECT_TRUE(Find<Element>("Made").IsActive());
        // The binding that takes what the made element brings has it.
        EXPECT_EQ(ToText(Read("Echo", "Title")), "Red cap");
    }

    /// How often the log tells the refusal: the waiting element with its line, the property and the expression, then
    /// what the refusal says in its own words.
    int TimesTheRefusalIsTold() const {
        const Refusal& refusal = GetParam().Refusal;
        return Log.CountSayingInTurn({Format("line {0}: the {1} of 'Probe' ",
                                             Testing::LineOf(Lab(), R"(<Element Id="Probe")"), refusal.Property),
                                      refusal.Expression, refusal.Says});
    }
};

/// An element made while the lab runs, whose coming wakes a binding of another element that refuses what it brings,
/// is made whole all the same, with its id, its children and its place; the refusal is the waiting element's, told once
/// with the element, its property and the expression before what it says, and that element keeps the value it had.
/// A save of that lab comes back the same, wherever the waiting element stands. The whole making failed with "Cannot
/// get instance of [Element]", and the lab went on without the element; a resume where the waiting element stands
/// after the made one failed as it built the waiting element.
TEST_P(MadeWhileTheLabRunsTest, IsMadeWholeAndTheWaitingBindingsRefusalIsToldOnce) {
    const Case& test = GetParam();
    const Testing::FailedActions failed;
    StartScene(Lab(), Items());
    Step();
    ASSERT_FALSE(FindOrNull("Made"));
    const Value before = Read("Probe", test.Refusal.Property);

    Testing::ExpectLogged(HasSubstr(test.Refusal.Says));
    ASSERT_NO_THROW(MakeTheElement());
    Step();
    ExpectMadeWhole("once made");
    EXPECT_EQ(Read("Probe", test.Refusal.Property), before);
    EXPECT_TRUE(failed.Get().empty()) << Text::Join("\n", failed.Get());
    EXPECT_EQ(TimesTheRefusalIsTold(), 1) << Text::Join("\n", Log.Messages());

    // The save holds the made element where it was made, and the waiting element with its expression, and the lab
    // comes back from it as it was, and again from the save of the resumed lab.
    for (const std::string when : {"resumed", "resumed again"}) {
        SCOPED_TRACE(when);
        const std::string saved = Save();
        EXPECT_THAT(saved, HasSubstr(R"(Id="Made")"));
        EXPECT_THAT(saved, HasSubstr(test.Refusal.Expression));
        Log.Clear();
        ASSERT_EQ(Testing::FailureOf([&] { Resume(saved); }), "no exception");
        Step();
        ExpectMadeWhole(when);
        EXPECT_EQ(Read("Probe", test.Refusal.Property), before);
        EXPECT_EQ(TimesTheRefusalIsTold(), 1) << Text::Join("\n", Log.Messages());
        EXPECT_TRUE(failed.Get().empty()) << Text::Join("\n", failed.Get());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MadeWhileTheLabRunsTest, testing::ValuesIn(EveryCase()), NameOf);

} // namespace
} // namespace Zemra::Zarar::ViewModels

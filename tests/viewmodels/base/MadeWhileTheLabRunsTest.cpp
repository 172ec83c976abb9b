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
};

/// A binding of "Probe" that waits for "Made", and refuses what the made element brings it.
struct Refusal {
    const char* Name;
    const char* Property;
    const char* Expression;
    /// What the refusal says, which is told.
    const char* Says;
};

constexpr Refusal Refusals[] = {
    {"WrongType", "Title", "{Binding Title, ElementId=Made, Converter=EqualsTo, ConverterParameter=Poured}",
     "the Title of 'Probe' cannot take False from"},
    {"ConverterThrows", "IsClickable",
     "{Binding Title, ElementId=Made, Converter=WithinRange, ConverterParameter=1to5}",
     "WithinRangeConverter could not convert [Red cap] with parameter [1to5]."},
    {"PropertyThatTakesNoBinding", "Title", "{Binding IsEmphasized, ElementId=Made}",
     "Can't bind to to internal property (IsEmphasized)."},
};

struct Case {
    Way Way;
    Refusal Refusal;
};

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    constexpr std::array ways{"CreateItem", "ItemOfAPlaceholderInAState", "Template"};
    return Format("{0}_{1}", ways.at(static_cast<std::size_t>(info.param.Way)), info.param.Refusal.Name);
}

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Way way : {Way::CreateItem, Way::ItemOfAPlaceholderInAState, Way::Template}) {
        for (const Refusal& refusal : Refusals) {
            cases.push_back({way, refusal});
        }
    }
    return cases;
}

/// The made element, as the item "Cap" gives it: a title and a child.
constexpr std::string_view Cap =
    R"(<Element Id="{0}" Title="Red cap"><Elements><Element Id="{0}Thread" Title="Thread"/></Elements></Element>)";

class MadeWhileTheLabRunsTest : public Testing::ScriptFixture, public testing::WithParamInterface<Case> {
protected:
    /// "Probe" waits for "Made"; "Echo", after it, waits with a binding that takes what it brings.
    std::string Lab() const {
        const Case& test = GetParam();
        const std::string state =
            test.Way == Way::ItemOfAPlaceholderInAState ? R"(<Placeholder Id="Rack" ItemId="Cap" NewId="Made"/>)" : "";
        const std::string action =
            test.Way == Way::CreateItem
                ? R"(<CreateItem Id="Make" TargetElement="{Binding ElementId=Rack}" ItemId="Cap" NewId="Made"/>)"
                : R"(<GotoState Id="Make" TargetElement="{Binding ElementId=Bench}" StateId="Open"/>)";
        const std::string rack = test.Way == Way::CreateItem ? R"(<Placeholder Id="Rack"/>)" : "";
        return Format(R"(<Element Id="Probe" {0}="{1}"/>
<Element Id="Echo" Title="{{Binding Title, ElementId=Made}}"/>
<Element Id="Bench"><Elements>{2}</Elements><StateGroups><StateGroup Id="Lid"><States>
  <State Id="Closed" IsDefault="true"/><State Id="Open"><Elements>{3}</Elements></State>
</States></StateGroup></StateGroups></Element>
<Element Id="Box"><Triggers>{4}</Triggers></Element>)",
                      test.Refusal.Property, test.Refusal.Expression, rack, state, On("make", action));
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
        const std::string holder = way == Way::Template ? "Bench" : "Rack";
        EXPECT_EQ(ToText(Read("Made", "Parent.Id")), holder);
        if (way != Way::Template) {
            EXPECT_EQ(ToText(Read("Rack", "CurrentElement.Id")), "Made");
        }
        EXPECT_TRUE(Find<Element>("Made").IsActive());
        // The binding that takes what the made element brings has it.
        EXPECT_EQ(ToText(Read("Echo", "Title")), "Red cap");
    }

    /// How often the log says it.
    int TimesLogged(std::string_view text) const {
        int times = 0;
        for (const std::string& message : Log.Messages()) {
            times += Text::Contains(message, text) ? 1 : 0;
        }
        return times;
    }
};

/// An element made while the lab runs, whose coming wakes a binding of another element that refuses what it brings,
/// is made whole all the same, with its id, its children and its place; the refusal is the waiting element's, told once
/// with what it says, and that element keeps the value it had. The whole making failed with "Cannot get instance of
/// [Element]", and the lab went on without the element.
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
    EXPECT_EQ(TimesLogged(test.Refusal.Says), 1) << Text::Join("\n", Log.Messages());

    // The save holds the made element where it was made, and the lab comes back from it as it was.
    const std::string saved = Save();
    EXPECT_THAT(saved, HasSubstr(R"(Id="Made")"));
    Log.Clear();
    ASSERT_NO_THROW(Resume(saved));
    Step();
    ExpectMadeWhole("resumed");
    EXPECT_EQ(Read("Probe", test.Refusal.Property), before);
    EXPECT_EQ(TimesLogged(test.Refusal.Says), 1) << Text::Join("\n", Log.Messages());
    EXPECT_TRUE(failed.Get().empty()) << Text::Join("\n", failed.Get());
}

INSTANTIATE_TEST_SUITE_P(Table, MadeWhileTheLabRunsTest, testing::ValuesIn(EveryCase()), NameOf);

} // namespace
} // namespace Zemra::Zarar::ViewModels

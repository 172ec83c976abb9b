/*
 * Loads small documents through the script fixture, changes the state that their conditions read,
 * and asks whether they match. Watch does the loading for many of the tests: it puts the
 * conditions under a trigger, starts a fresh document and hands back the composite around them.
 * Messages that a load is meant to log are announced before that load, because they are written
 * while it runs. Conditions that are expected to throw are built by hand from a model instead, so
 * that the failure of Activate can be caught directly. The timer tests raise the clock's event
 * themselves, which gives them exact seconds instead of engine steps.
 */
#include "engine/managers/ConversationManager.h"
#include "model/conditions/ConditionModels.h"
#include "model/media/MediaModels.h"
#include "support/ScriptFixture.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/conditions/EventConditions.h"
#include "viewmodels/base/IdValidator.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"

namespace Zemra::Zarar::ViewModels::Conditions {
namespace {

using testing::HasSubstr;

class ConditionsTest : public Testing::ScriptFixture {
protected:
    /// A trigger keeps the conditions active.
    CompositeCondition& Watch(std::string_view conditions, std::string_view match = "All", std::string_view rest = {}) {
        // The conditions go in as an argument of Format, so the braces of a binding inside them
        // are written once. Each call starts a new document, so a reference from an earlier call
        // must not be used afterwards.
        StartTriggers(
            Format(R"(<Trigger><Conditions Id="Root" Match="{0}">{1}</Conditions></Trigger>)", match, conditions),
            rest);
        return Find<CompositeCondition>("Root");
    }

    // Wraps tasks in the quest and mission around them; the result is meant for the rest argument
    // of Watch, which places it beside the triggers.
    static std::string Quest(std::string_view tasks) {
        return Format(R"(<Quests><Quest><Missions><Mission MustStartInOrder="false"><Tasks>{0}</Tasks></Mission>
                         </Missions></Quest></Quests>)",
                      tasks);
    }
};

TEST_F(ConditionsTest, MatchSaysHowManyChildrenMustHold) {
    // With a visit count of n exactly n of the three conditions hold: 2 is greater than 0 and 1
    // but not greater than 2. The inner loop can therefore set the number of matching children
    // through SetVisit.
    const std::string ladder = Visit("GreaterThan", 0) + Visit("GreaterThan", 1) + Visit("GreaterThan", 2);
    // The option is read without regard to case or surrounding spaces, and an amount of 0 still
    // asks for one child, so a composite in which nothing holds does not match. The first entry is
    // spelled out as a pair because the type of the whole list is deduced from it.
    for (const auto& [match, needed] : {std::pair{"All", 3}, {"Any", 1}, {" any ", 1}, {"2", 2}, {"0", 1}}) {
        const CompositeCondition& root = Watch(ladder, match);
        for (int holding = 0; holding <= 3; ++holding) {
            SetVisit(holding);
            EXPECT_EQ(root.IsMatch(), holding >= needed) << match << " with " << holding;
        }
    }
    // Without children, All would be true of nothing at all; the rule here is that an empty set of
    // conditions does not match. Actions with an empty Conditions element rely on this to stay
    // unrun.
    EXPECT_FALSE(Watch("").IsMatch());
}

TEST_F(ConditionsTest, AnImpossibleMatchFailsTheActivation) {
    const auto model = Make<Model::Conditions::CompositeConditionModel>();
    // Two matches are asked of a single child, which no state can satisfy.
    model->Match = "2";
    model->Conditions->Add(Make<Model::Conditions::TrueConditionModel>());
    // The constructor call stands outside FailureOf, so building the composite must succeed and
    // only Activate may throw.
    const auto root = Make<CompositeCondition>(*model, Start(""));
    EXPECT_THAT(Testing::FailureOf([&] { root->Activate(); }),
                HasSubstr("Invalid MatchAmount in CompositeCondition: 2"));
}

TEST_F(ConditionsTest, EditingIsFollowedAtOnceAndWrittenBack) {
    // The visit count starts at 0, so of the two children only the TrueCondition holds. All fails
    // on that and Any passes, which makes the change of option visible without touching the
    // children.
    CompositeCondition& root = Watch("<TrueCondition/>" + Visit("Equals", 5));
    root.SetMatchOption(Model::Enums::ConditionsMatch::Any);
    EXPECT_TRUE(root.IsMatch());
    EXPECT_THAT(Save(), HasSubstr(R"(Match="Any")"));

    // Takes away the TrueCondition and leaves only the test for 5 visits, which fails. The
    // composite has to notice the edit while it stays active, since nothing activates it again.
    root.GetConditions()->RemoveAt(0);
    EXPECT_FALSE(root.IsMatch());
    // An amount replaces the option and is read back as text. Only one child is left, yet setting
    // 3 is accepted here; the check of the amount against the children belongs to activation.
    root.SetMatchAmount(3);
    EXPECT_EQ(root.GetMatch(), "3");
}

TEST_F(ConditionsTest, DataConditionsReadEachFormOfValue) {
    // A list after Equals holds when one of its values fits, and NotEquals is the opposite, so the
    // same "Cup;Box" gives true and then false. The operators are written as XML entities, so the
    // condition itself reads X>=0 and Y<0.5. Value may be a binding as well, which compares two
    // properties with each other.
    const struct {
        const char* Attributes;
        bool IsMatch;
    } cases[] = {
        {R"(Target="{Binding Id}" Value="Cup;Box")", true},
        {R"(Target="{Binding Id}" Comparison="NotEquals" Value="Cup;Box")", false},
        {R"(Target="{Binding Id, ElementId=Nobody}" Value="{null}")", true},
        {R"(Comparison="NotEquals" Value="{null}")", true},
        {R"(Target="{Binding Visit}" Value="{Binding ClickCount}")", true},
        {R"(Target="{Binding Position}" Value="X&gt;=0;Y!=1")", true},
        {R"(Target="{Binding Position}" Value="X&gt;0;Y&lt;0.5")", false},
    };
    // Only the row that binds to Nobody logs this. The missing element yields null instead of
    // stopping the load, which is why that row matches {null}.
    Testing::ExpectLogged("names ElementId=Nobody, which no element of the document has");
    for (const auto& [attributes, isMatch] : cases) {
        EXPECT_EQ(Watch(Format("<DataCondition {0}/>", attributes)).IsMatch(), isMatch) << attributes;
    }
}

/// The values of a `Value` apart by `;` combine as the reference says: against a list of texts each comparison has
/// its own way of taking them, and `NotContains` matches as soon as one of them is missing.
TEST_F(ConditionsTest, SeveralValuesOfAListOfTextsCombineAsTheirComparisonSays) {
    // The tags are Red and Round, in this order. Contains is content with Red out of "Blue;Red",
    // ContainsAll takes both in either order, ContainsOnly fails on "Red" because Round is left
    // over, and ContainsInOrder refuses "Round;Red". NotEquals compares whole lists without regard
    // to order, so "Round;Red" counts as equal and "Red" alone does not.
    const struct {
        const char* Comparison;
        const char* Value;
        bool IsMatch;
    } cases[] = {
        {"Contains", "Blue;Red", true},         {"Contains", "Blue;Green", false},
        {"ContainsAll", "Round;Red", true},     {"ContainsAll", "Red;Blue", false},
        {"ContainsOnly", "Round;Red", true},    {"ContainsOnly", "Red", false},
        {"ContainsInOrder", "Red;Round", true}, {"ContainsInOrder", "Round;Red", false},
        {"NotContains", "Red;Blue", true},      {"NotContains", "Round;Red", false},
        {"NotEquals", "Round;Red", false},      {"NotEquals", "Red", true},
        {"NullOrNotContains", "{null}", true},
    };
    for (const auto& [comparison, value, isMatch] : cases) {
        // The binding stands in the format string itself, so its braces are doubled; Format turns
        // {{ into a single brace. The test builds its own scene because it needs a second element
        // that carries the tags.
        StartScene(Format(R"(<Element Id="Cup" Tags="Red;Round"/>
            <Element Id="Box"><Triggers><Trigger><Conditions Id="Root">
              <DataCondition Target="{{Binding Tags, ElementId=Cup}}" Comparison="{0}" Value="{1}"/>
            </Conditions></Trigger></Triggers></Element>)",
                          comparison, value));
        EXPECT_EQ(Find<CompositeCondition>("Root").IsMatch(), isMatch) << comparison << " " << value;
    }
}

/// A comparison that does not suit the value it is put to stops the lab; the author is told where it is written and
/// what that value takes instead.
TEST_F(ConditionsTest, AComparisonThatDoesNotSuitItsValueIsRefusedWithItsLineAndWhatTheValueTakes) {
    // Each row pairs a target type with a comparison or value it cannot take: number, whole
    // number, text, truth value, object, and the types that cannot be compared directly.
    const struct {
        const char* Attributes;
        /// The refusal, which follows the place, and what the author is told to do.
        const char* Refusal;
        const char* Advice;
    } cases[] = {
        {R"(Target="{Binding Mass}" Value="{null}")",
         "Comparison 'Equals' not supported for type double or Range on property 0.",
         "compare the substance itself, such as {Binding Substances.Water}, with Value=\"{null}\"."},
        {R"(Target="{Binding Mass}" Comparison="Contains" Value="1")",
         "Comparison 'Contains' not supported for type double on property 0.",
         "A number takes Equals, NotEquals, GreaterThan, LessThan, GreaterThanOrEqual and LessThanOrEqual with a "
         "number as the Value, and Between with a range such as 0.1..0.2, the smaller end first."},
        {R"(Target="{Binding Mass}" Comparison="Between" Value="2..1")",
         "Comparison 'Between' not supported for type double or Range", "Between with a range such as 0.1..0.2"},
        {R"(Target="{Binding Visit}" Comparison="ContainsAll" Value="1")",
         "Comparison 'ContainsAll' not supported for type int", "A whole number takes Equals, NotEquals, GreaterThan"},
        {R"(Target="{Binding Visit}" Value="1.5")", "The Value '1.5' is not a whole number, but the property is one.",
         "A whole number takes Equals, NotEquals, GreaterThan"},
        {R"(Target="{Binding Id}" Comparison="GreaterThan" Value="A")",
         "Comparison 'GreaterThan' not supported for type string",
         "A text takes Equals and NotEquals with one text, or several separated by ';'"},
        {R"(Target="{Binding IsVisible}" Value="yes")",
         "Value provided in data condition is not a bool, but the property is a bool. Value provided: yes.",
         "A truth value takes Equals and NotEquals with true or false as the Value."},
        {R"(Target="{Binding IsVisible}" Comparison="LessThan" Value="true")",
         "Comparison 'LessThan' not supported for type bool", "A truth value takes Equals and NotEquals"},
        {R"(Target="{Binding ElementId=Box}" Value="Box")", "The property is an object, and cannot compare",
         "An object takes Equals and NotEquals with {null} as the Value."},
        {R"(Target="{Binding ElementId=Box}" Comparison="Contains" Value="{null}")",
         "Comparison 'Contains' not supported for type object",
         "An object takes Equals and NotEquals with {null} as the Value."},
        {R"(Target="{Binding Rotation}" Value="0")", "Comparison not supported for type Single.",
         "a single-precision number with Converter=ToDouble"},
        {R"(Target="{Binding Position}" Value="0")", "Comparison not supported for type Vector2.",
         "a vector by its X, Y and Z, with a Value such as X>0;Y&lt;=2"},
    };
    for (const auto& [attributes, refusal, advice] : cases) {
        SCOPED_TRACE(attributes);
        // Both messages are announced before the load, since the refusal is logged while Watch
        // runs. It is logged and not thrown, so Watch still finds its composite and returns.
        Testing::ExpectLogged(Format("the engine document, line 3: {0}", refusal));
        Testing::ExpectLogged(advice);
        // The two line breaks push the condition to the third line, which is the line the expected
        // message names. This works only while everything before it stays on one line, so a line
        // break added to the markup in Watch would shift the number.
        Watch(Format("\n\n<DataCondition {0}/>", attributes));
        // Checking inside the loop ties a missing message to the row that the trace names, before
        // the next row announces its own.
        Testing::VerifyLogged();
    }
}

TEST_F(ConditionsTest, InsideASimulatedContentTheValueIsAFormula) {
    StartScene(R"(<Container Id="Flask"><Contents><Content Type="Cells" Amount="1"/></Contents></Container>)",
               R"(<Simulations><Simulation Id="Growth"><Actions/></Simulation></Simulations>
                  <ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>)");
    const auto model = Make<Model::Conditions::DataConditionModel>();
    // The target names the flask outright, because the condition will belong to the content inside
    // it and not to the flask.
    model->Target = "{Binding Visit, ElementId=Flask}";
    // Worth 6 as a formula. Taken as a plain value it would not be a whole number, and the visit
    // count could not be compared with it.
    model->Value = "(1 + 2) * 2";
    Base& culture = *Find<Container>("Flask").GetContents()->GetItem(0);
    // The content is passed as the owner; its type names a simulation, and that is what turns the
    // value into a formula.
    const auto condition = Helpers::ConditionHelper::CreateCondition(model, culture, GetEngine());
    condition->Activate();
    EXPECT_FALSE(condition->IsMatch());
    Find<Element>("Flask").SetVisit(6);
    EXPECT_TRUE(condition->IsMatch());
    // The condition was made by hand and belongs to no document, so the test that activated it
    // also ends it.
    condition->Deactivate();
}

TEST_F(ConditionsTest, MalformedComponentTestsAreReportedAtLoad) {
    Start("");
    // The three values fail in different ways: an operator with nothing after it, two operators in
    // one test, and a word where a number belongs. They go straight into the model, so they need
    // no XML escaping.
    for (const auto& [value, message] : {std::pair{"X>", "Failed to parse X>, use ';' instead to separate values."},
                                         {"0<X<1", "Failed to parse 0<X<1,"},
                                         {"X=one", "Value: one, provided in comparison: X=one is not a double"}}) {
        const auto model = Make<Model::Conditions::DataConditionModel>();
        model->Value = value;
        // Creating the condition does not parse the value; the failure has to come out of
        // Activate, the only call inside FailureOf.
        const auto condition = Helpers::ConditionHelper::CreateCondition(model, GetEngine(), GetEngine());
        EXPECT_THAT(Testing::FailureOf([&] { condition->Activate(); }), HasSubstr(message));
    }
}

TEST_F(ConditionsTest, ACollectionTargetIsCheckedAtEachOfItsChanges) {
    const auto& root = Watch(
        R"(<DataCondition Target="{Binding BroadcastedMessages, ElementId=Engine}" Comparison="Contains" Value="Hi"/>)");
    EXPECT_FALSE(root.IsMatch());
    // The bound collection stays the same object and only gains an entry, so the condition must
    // listen to the collection's changes as well as to the property. No step runs before the next
    // check.
    GetEngine().BroadcastNotification(Notification::ShowMessage, "Hi");
    EXPECT_TRUE(root.IsMatch());
}

TEST_F(ConditionsTest, TaskConditionsFollowTheirTask) {
    Watch(R"(<TaskCompleted Id="Done" Target="Job"/><TaskNotCompleted Id="Open" Target="Job"/>
             <TaskSkipped Id="Skipped" Target="Job"/><TaskCompleted Id="Unknown" Target="Nothing"/>)",
          "All", Quest(R"(<Task Id="Job"><CompletedWhen>)" + Visit("Equals", 1) + "</CompletedWhen></Task>"));
    // Returns the Ids of the conditions that match at the moment, in the order of the list, by
    // erasing those that do not. One comparison thus also proves that the others do not match.
    const auto matches = [&] {
        std::vector<std::string> ids = {"Done", "Open", "Skipped", "Unknown"};
        std::erase_if(ids, [&](const std::string& id) { return !Find<Condition>(id).IsMatch(); });
        return Text::Join(" ", ids);
    };
    // A condition on a task that does not exist stays unmatched, just like one on a task that is
    // still open.
    EXPECT_EQ(matches(), "Open");
    SetVisit(1);
    // The visit satisfies the task's own condition, but the task is completed by the engine's
    // steps, so its conditions are read only after them.
    Step(2);
    EXPECT_EQ(matches(), "Done");
}

TEST_F(ConditionsTest, ConversationShownFollowsTheShownListAndReportsAMissingConversation) {
    Testing::ExpectLogged("ConversationShow [Lost]: can't find Conversation[{Binding ElementId=Gone}]");
    // A conversation that cannot be found counts as not shown, and Invert turns that into a match.
    // The composite therefore depends on Hello alone, although the other condition was reported.
    const auto& root = Watch(R"(<ConversationShown Conversation="{Binding ElementId=Hello}"/>
                                <ConversationShown Id="Lost" Conversation="{Binding ElementId=Gone}" Invert="true"/>)",
                             "All", R"(<Conversations><Conversation Id="Hello" Sentence="Hi"/></Conversations>)");
    EXPECT_FALSE(root.IsMatch());
    GetEngine().GetConversationManager()->AddToShownConversations("Hello");
    EXPECT_TRUE(root.IsMatch());
    EXPECT_TRUE(Log.Contains("ConversationShow [Lost]: can't find Conversation[{Binding ElementId=Gone}]"));
}

TEST_F(ConditionsTest, ExplorationConditionsNeedTheModeAndItsHistory) {
    Watch(
        R"(<CurrentExplorationScene Id="Current" SceneId="Lab"/><PreviousExplorationScene Id="Previous" SceneId="Cell"/>)");
    EXPECT_FALSE(Find<Condition>("Current").IsMatch());
    EXPECT_FALSE(Find<Condition>("Previous").IsMatch());
    // Entering a scene in the history is enough for the previous scene to match, at once and
    // without a step. Before that the history has no entry to compare with Cell.
    GetEngine().GetExplorationMode()->GetExplorationHistory()->Add("Cell");
    EXPECT_TRUE(Find<Condition>("Previous").IsMatch());
}

TEST_F(ConditionsTest, ANotificationLatchesUntilTheNextActivation) {
    auto& root = Watch(R"(<NotificationCondition Notification="PhaseCompleted" Parameter="go"/>)");
    // Fire sends the PhaseCompleted notification with its argument as the parameter, so "other"
    // has the right kind but the wrong parameter.
    Fire("other");
    EXPECT_FALSE(root.IsMatch());
    Fire("go");
    // A later notification that does not fit must leave the match in place.
    Fire("other");
    EXPECT_TRUE(root.IsMatch());
    // Activating again is what clears the latch; the "go" from before does not count for the new
    // activation.
    root.Deactivate();
    root.Activate();
    EXPECT_FALSE(root.IsMatch());
}

TEST_F(ConditionsTest, ALatchForAnyMessageHoldsFromTheFirstMessageOn) {
    auto& root = Watch(R"(<NotificationCondition Notification="ShowMessage"/>)");
    EXPECT_FALSE(root.IsMatch());
    GetEngine().BroadcastNotification(Notification::ShowMessage, "Ready");
    EXPECT_TRUE(root.IsMatch());
    root.Deactivate();
    // Unlike the latch on PhaseCompleted, this one matches again with no new broadcast, because
    // messages that were shown are remembered.
    root.Activate();
    EXPECT_TRUE(root.IsMatch());
}

TEST_F(ConditionsTest, ATimerCountsLabSecondsAndPausesWhileInactive) {
    auto& root = Watch(R"(<TimerCondition Id="Timer" Time="10"/>)");
    const auto& timeUpdated = GetEngine().GetTime()->TimeUpdated;
    // Raising the event by hand passes exactly 4 seconds, which is 40 percent of 10.
    timeUpdated(4);
    EXPECT_FLOAT_EQ(Find<TimerCondition>("Timer").GetPercentCompleted(), 40);

    root.Deactivate();
    // These 100 seconds fall while the condition is inactive and must not count. The countdown
    // goes on from 4, so 5 more make 9 and the next second completes it.
    timeUpdated(100);
    root.Activate();
    timeUpdated(5);
    EXPECT_FALSE(root.IsMatch());
    timeUpdated(1);
    EXPECT_TRUE(root.IsMatch());
    timeUpdated(1);
    // GetTime gives the length of the countdown and not the seconds that have passed, so running
    // on past the end leaves it at 10.
    EXPECT_EQ(Find<TimerCondition>("Timer").GetTime(), 10);
}

/// However far past its end the last step of the clock goes, a countdown that has run out has come all the way and no
/// further: it shows 100 percent, and a lab resumed from a save made then shows the same, where a step that overshot
/// showed and saved five hundred, more or less by how late the frame came.
TEST_F(ConditionsTest, ACountdownThatRanOutShowsItCameAllTheWayHoweverLateItsLastStepCame) {
    // After 1.5 of 2 seconds, the first value ends the countdown exactly and the others overshoot
    // it. Uncapped, the last would show 41.5 of 2 seconds, or 2075 percent.
    for (const double last : {0.5, 1.0, 1.01, 3.7, 40.0}) {
        Watch(R"(<TimerCondition Id="Timer" Time="2"/>)");
        GetEngine().GetTime()->TimeUpdated(1.5);
        EXPECT_FLOAT_EQ(Find<TimerCondition>("Timer").GetPercentCompleted(), 75) << last;
        GetEngine().GetTime()->TimeUpdated(last);
        EXPECT_TRUE(Find<TimerCondition>("Timer").IsMatch()) << last;
        EXPECT_FLOAT_EQ(Find<TimerCondition>("Timer").GetPercentCompleted(), 100) << "a last step of " << last << " s";
        Resume();
        // The timer is looked up again because the resume built a new engine with new objects.
        EXPECT_FLOAT_EQ(Find<TimerCondition>("Timer").GetPercentCompleted(), 100) << "resumed, a last step of " << last;
    }
}

/// A countdown saved halfway goes on after the resume for the seconds it had left, and counts its whole length the next
/// time, where the resumed timer took what was left for its length and every later countdown came short.
TEST_F(ConditionsTest, ATimerSavedHalfwayKeepsItsLengthAfterTheResume) {
    Watch(R"(<TimerCondition Id="Timer" Time="10"/>)");
    GetEngine().GetTime()->TimeUpdated(4);
    Resume();
    // The clock of the engine in play: each resume starts another engine with a clock of its own.
    const auto timeUpdated = [this](double seconds) { GetEngine().GetTime()->TimeUpdated(seconds); };
    auto& timer = Find<TimerCondition>("Timer");
    // Four seconds before the save and one after make 5 of 10. A timer that took the remaining 6
    // seconds for its length would show about 17 percent here.
    timeUpdated(1);
    EXPECT_FLOAT_EQ(timer.GetPercentCompleted(), 50);
    // Brings the total to 9.5 seconds, just short of the end, so that the next half second decides
    // it.
    timeUpdated(4.5);
    EXPECT_FALSE(timer.IsMatch());
    timeUpdated(0.5);
    EXPECT_TRUE(timer.IsMatch()) << "the six seconds it had left";
    EXPECT_EQ(timer.GetTime(), 10);

    // Saved again between countdowns, it still counts ten.
    Resume();
    auto& again = Find<TimerCondition>("Timer");
    // Starts a new countdown from zero, which must need the full 10 seconds: 9.5 are not enough
    // and 0.5 more are.
    again.Activate();
    timeUpdated(9.5);
    EXPECT_FALSE(again.IsMatch()) << "a countdown of its whole length";
    timeUpdated(0.5);
    EXPECT_TRUE(again.IsMatch());
}

TEST_F(ConditionsTest, TheReportExplainsEachUnmatchedLeafAndSurvivesTasksThatWaitForEachOther) {
    // Tasks A and B each wait for the other to be completed, so neither can be, and a report that
    // followed the reasons blindly would never end.
    auto& root = Watch(R"(<TrueCondition/>
        <DataCondition Id="Data" Target="{Binding Visit}" Value="3"/>
        <CompositeCondition Match="Any"><TaskCompleted Id="Lost" Target="Gone"/><TaskCompleted Id="Loop" Target="A"/>
        </CompositeCondition>)",
                       "All", Quest(R"(
        <Task Id="A"><CompletedWhen><TaskCompleted Id="OnB" Target="B"/></CompletedWhen></Task>
        <Task Id="B"><CompletedWhen><TaskCompleted Id="OnA" Target="A"/></CompletedWhen></Task>)"));

    // The leaves are numbered straight through the nested composite, which gets no entry of its
    // own, and the matching TrueCondition is left out. The reasons of an open task form a report
    // inside the report, numbered from C1 again. On coming back to A the report prints only its
    // name and stops. The text is compared exactly, trailing line breaks included.
    EXPECT_EQ(Helpers::ConditionHelper::GetUnmatchedConditionsString(root),
              "C1. DataCondition: Data\n{Binding Visit}\nCurrent  Values: 0\nExpected Values: 3\nComparison: Equals\n\n"
              "C2. TaskCompleted: Lost\nGoneIs not found\n\n"
              "C3. TaskCompleted: Loop\nA Is not completed because:\n"
              "C1. TaskCompleted: OnB\nB Is not completed because:\nC1. TaskCompleted: OnA\nA\n\n\n");
}

TEST(IdValidatorTest, AllowsWordsOfAnyScriptAndAnythingForAWiki) {
    // Letters outside ASCII count as word characters, and hyphens and spaces are allowed between
    // words.
    for (const char* id : {"Flask_1", "Flask-1", "my flask", "Kolben-ä"}) {
        EXPECT_TRUE(Helpers::IdValidator::IsValid(id)) << id;
    }
    // An empty Id is refused, as are dots and slashes, even beside a letter such as ä that is
    // valid by itself.
    for (const char* id : {"", "flask.1", "a/b", "ä.b"}) {
        EXPECT_FALSE(Helpers::IdValidator::IsValid(id)) << id;
    }
    // The same "a/b" that was just refused passes when it is asked for on behalf of the wiki model
    // type.
    EXPECT_TRUE(Helpers::IdValidator::IsValidFor("a/b", TypeOf<Model::WikiModel>()));
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Conditions

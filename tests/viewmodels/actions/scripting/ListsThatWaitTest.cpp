#include "kit/Guid.h"
#include "model/conditions/TriggerModels.h"
#include "support/ScriptFixture.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

using Model::HandType;

/// Two elements with a group of three states each, "Flask" holding the triggers given and "Stand" none of its own.
std::string LabOf(std::string_view flaskTriggers, std::string_view standTriggers = {}) {
    return Format(R"(
      <Element Id="Flask" Title="Flask" IsClickable="{{Binding IsVisible, ElementId=Stand}}">
        <Triggers>{0}</Triggers>
        <StateGroups><StateGroup Id="Lid"><States>
          <State Id="Closed" IsDefault="true"/><State Id="Open"/><State Id="Half"/>
        </States></StateGroup></StateGroups>
      </Element>
      <Element Id="Stand"><Triggers>{1}</Triggers>
        <StateGroups><StateGroup Id="Height"><States>
          <State Id="Low" IsDefault="true"/><State Id="High"/><State Id="Top"/>
        </States></StateGroup></StateGroups>
      </Element>)",
                  flaskTriggers, standTriggers);
}

/// A click trigger of the flask that runs `actions`, and may fail over to `failActions` on its conditions.
std::string OnClick(std::string_view actions, std::string_view more = {}) {
    return Format(R"(<EventTrigger Event="Click">{1}<Actions>{0}</Actions></EventTrigger>)", actions, more);
}

/// Each with a path of its own, which a recorded history names it by, as the documents' migration gives it.
std::string GotoState(std::string_view target, std::string_view state, std::string_view more = {}) {
    static int made = 0;
    return Format(R"(<GotoState {0} StateId="{1}" HashedPath="GotoState{3}" {2}/>)", target, state, more, ++made);
}

constexpr std::string_view Self = R"(TargetElement="{Binding ElementId=Flask}")";
constexpr std::string_view ToStand = R"(TargetElement="{Binding ElementId=Stand}")";

/// Runs a lab one way and the other, its trigger's lists made with it or made when first needed, and writes down
/// whatever the lab shows of them: each save, what the lab logged and a recorded history.
class ListsThatWaitTest : public Testing::ScriptFixture {
protected:
    ~ListsThatWaitTest() override { Helpers::ActionHelper::SetListsMadeWhenNeeded(true); }

    struct Run {
        std::vector<std::string> Trace;
        /// Lists still to be made once the lab had started, before anything used them.
        int Waiting = 0;
        /// Lists still to be made once the lab had resumed from its save, before anything used them again.
        int WaitingAfterResume = 0;
    };

    Run Play(const std::string& lab, bool areListsMadeWhenNeeded, bool isRecorded) {
        Helpers::ActionHelper::SetListsMadeWhenNeeded(areListsMadeWhenNeeded);
        const GuidSequence ids{7};
        Log.Clear();
        SettingsAttributes = isRecorded ? R"(IsPlayHistoryRecordMode="true")" : "";
        Run run;
        StartScene(lab);
        run.Waiting = CountWaiting();
        Note(run, "started");
        Click(run, "Flask");
        Note(run, "clicked");
        Fire("go");
        Click(run, "Stand");
        Note(run, "fired");
        // Inactive and active again: the lists are let go and taken up again.
        Element& flask = Find<Element>("Flask");
        flask.SetValueAnyType(flask.GetProperty("IsActive"), false);
        Step();
        flask.SetValueAnyType(flask.GetProperty("IsActive"), true);
        Step();
        Note(run, "reactivated");
        Click(run, "Flask");
        Note(run, "clicked again");
        if (isRecorded) {
            run.Trace.push_back(RecordedHistoryWithoutTimes());
        }
        Resume();
        run.WaitingAfterResume = CountWaiting();
        Note(run, "resumed");
        Click(run, "Flask");
        Fire("go");
        Note(run, "clicked after the resume");
        // A list first fired in the resumed lab, saved in the frame that fired it, and resumed again.
        Fire("late");
        run.Trace.push_back(Save());
        Step();
        Note(run, "fired late");
        Resume();
        Note(run, "resumed again");
        Fire("late");
        Note(run, "fired late again");
        for (const std::string& message : Log.Messages()) {
            run.Trace.push_back("log: " + message);
        }
        Stop();
        return run;
    }

private:
    /// What a click throws, as a broken document makes it, is noted with the rest.
    void Click(Run& run, const std::string& id) {
        try {
            Find<Element>(id).OnGameObjectClick(HandType::Primary, true);
            RunFor(0.5);
        } catch (const std::exception& failure) {
            run.Trace.push_back(Format("the click on {0} threw: {1}", id, failure.what()));
        }
    }

    void Note(Run& run, const std::string& moment) {
        run.Trace.push_back(moment + ": completed " + Completed());
        run.Trace.push_back(Save());
    }

    int CountWaiting() const {
        int waiting = 0;
        for (const std::string id : {"Flask", "Stand"}) {
            if (const auto triggers = Find<Element>(id).GetTriggers()) {
                for (const Ptr<Trigger> trigger : *triggers) {
                    waiting +=
                        trigger->GetModel<Model::Triggers::TriggerModel>().Actions && !trigger->GetActionsIfMade();
                }
            }
        }
        return waiting;
    }
};

/// A table of labs, each played through clicks, notifications, a deactivation, a save and its resume, with its lists
/// made with their triggers and made when first needed, unrecorded and recorded: the saves, the made-up ids in
/// them, the log and the history are the same either way. The labs cover each list that may wait (empty, one state
/// change, several, bound to the element or another, unbound, failing) beside those that may not (with ids,
/// conditions, running, or an action of another kind), on click, notification and automatic triggers.
TEST_F(ListsThatWaitTest, AListMadeWhenFirstNeededActsAsOneMadeWithItsTrigger) {
    const struct {
        std::string Name;
        std::string Lab;
        /// The lists that wait in it. None waits in the lab resumed from its save: the ids that the save gave them
        /// may be named by what looks for them.
        int Waiting;
    } labs[] = {
        {"the sample's click", LabOf(OnClick(GotoState(Self, "Open"))), 1},
        {"an empty list", LabOf(OnClick("")), 1},
        {"two changes, one of the other element", LabOf(OnClick(GotoState(Self, "Half") + GotoState(ToStand, "Top"))),
         1},
        {"a change of the data context", LabOf(OnClick(GotoState("", "Open")), ""), 1},
        {"a state that is not there", LabOf(OnClick(GotoState(Self, "Ajar"))), 1},
        {"a target that is not there",
         LabOf(OnClick(GotoState(R"(TargetElement="{Binding ElementId=Shelf}")", "Open"))), 1},
        {"a target bound by path",
         LabOf(OnClick(GotoState(R"(TargetElement="{Binding Parent, ElementId=Lid}")", "Open"))), 1},
        {"conditions that fail over",
         LabOf(Format(
             R"(<EventTrigger Event="Click"><Conditions>{0}</Conditions><Actions>{1}</Actions>
                           <FailActions>{2}</FailActions></EventTrigger>)",
             R"(<DataCondition Target="{Binding ClickCount, ElementId=Flask}" Comparison="GreaterThan" Value="1"/>)",
             GotoState(Self, "Open"), GotoState(Self, "Half"))),
         1},
        {"a list with an id",
         LabOf(R"(<EventTrigger Event="Click"><Actions Id="Opening">)" + GotoState(Self, "Open") +
               "</Actions></EventTrigger>"),
         0},
        {"a change with an id", LabOf(OnClick(GotoState(Self, "Open", R"(Id="Opens")"))), 0},
        {"a change with conditions",
         LabOf(OnClick(Format(
             R"(<GotoState {0} StateId="Open" HashedPath="Conditional"><Conditions>{1}</Conditions></GotoState>)", Self,
             R"(<DataCondition Target="{Binding ClickCount, ElementId=Flask}" Comparison="Equals" Value="1"/>)"))),
         0},
        {"a change beside another kind",
         LabOf(OnClick(GotoState(Self, "Open") + R"(<Debug Id="Said" Message="-" HashedPath="Said"/>)")), 0},
        {"a running wait", LabOf(OnClick(R"(<Wait Duration="2" HashedPath="Wait"/>)" + GotoState(Self, "Open"))), 0},
        {"a list that never runs",
         LabOf(Format(R"(<EventTrigger Event="MouseEnter"><Actions>{0}</Actions></EventTrigger>)",
                      GotoState(Self, "Half")) +
               OnClick(GotoState(Self, "Open"))),
         2},
        {"a notification", LabOf(On("go", GotoState(Self, "Half")) + OnClick(GotoState(Self, "Open"))), 2},
        {"a notification first heard after the resume",
         LabOf(On("late", GotoState(Self, "Half") + GotoState(ToStand, "High")) + OnClick(GotoState(Self, "Open"))), 2},
        {"an automatic trigger", LabOf(R"(<Trigger><Actions>)" + GotoState(ToStand, "High") + "</Actions></Trigger>"),
         0},
        {"the stand's own", LabOf(OnClick(GotoState(Self, "Open")), OnClick(GotoState(Self, "Closed"))), 2},
        {"a trigger of a state",
         Text::Replace(LabOf(""), R"(<State Id="Open"/>)",
                       R"(<State Id="Open"><Triggers>)" + OnClick(GotoState(Self, "Half")) + "</Triggers></State>"),
         0},
    };
    Testing::ExpectLogged("Can't find state with Id 'Ajar' in Flask");
    // What the first lab of the process logs once, of the dispatchers that it makes, is no lab's.
    Play(labs[0].Lab, false, false);
    for (const auto& lab : labs) {
        for (const bool isRecorded : {false, true}) {
            SCOPED_TRACE(lab.Name + (isRecorded ? ", recorded" : ""));
            const Run madeWithTrigger = Play(lab.Lab, false, isRecorded);
            const Run madeWhenNeeded = Play(lab.Lab, true, isRecorded);
            EXPECT_EQ(madeWithTrigger.Waiting, 0);
            EXPECT_EQ(madeWhenNeeded.Waiting, lab.Waiting);
            EXPECT_EQ(madeWithTrigger.WaitingAfterResume, 0);
            EXPECT_EQ(madeWhenNeeded.WaitingAfterResume, 0);
            ExpectSameTrace(madeWithTrigger.Trace, madeWhenNeeded.Trace);
        }
    }
}

/// An id that an author gave in the form of a made-up one is still the author's: the list that holds it is made
/// with its trigger, so that what looks for it finds it and two lists that share it are told apart at the start.
TEST_F(ListsThatWaitTest, AListWhoseIdAnAuthorGaveInTheFormOfAMadeUpOneIsMadeWithItsTrigger) {
    constexpr std::string_view ListId = "5d1c2a4e-0b7f-4c3e-9a61-2f8e7d6c5b4a";
    constexpr std::string_view ChangeId = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";
    const std::string list =
        Format(R"(<Actions Id="{0}">{1}</Actions>)", ListId, GotoState(Self, "Open", Format(R"(Id="{0}")", ChangeId)));
    const std::string click = R"(<EventTrigger Event="Click">)" + list + "</EventTrigger>";
    for (const bool areListsMadeWhenNeeded : {false, true}) {
        SCOPED_TRACE(areListsMadeWhenNeeded ? "made when needed" : "made with its trigger");
        Helpers::ActionHelper::SetListsMadeWhenNeeded(areListsMadeWhenNeeded);
        // Read by another element through a binding that names the list.
        StartScene(Text::Replace(LabOf(click), R"(<Element Id="Stand">)",
                                 Format(R"(<Element Id="Stand" Title="{{Binding Id, ElementId={0}}}">)", ChangeId)));
        EXPECT_EQ(Find<Element>("Stand").GetTitle(), ChangeId);
        // And so in the lab resumed from its save, which cannot tell the author's id from one made up.
        Resume();
        EXPECT_EQ(Find<Element>("Stand").GetTitle(), ChangeId);
        Stop();
        // Two triggers that share the id.
        Log.Clear();
        std::string failure;
        try {
            StartScene(LabOf(click, click));
        } catch (const std::exception& thrown) {
            failure = thrown.what();
        }
        EXPECT_TRUE(Text::Contains(failure + Text::Join("\n", Log.Messages()), "same Id already exists"))
            << failure << "\n"
            << Text::Join("\n", Log.Messages());
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Triggers

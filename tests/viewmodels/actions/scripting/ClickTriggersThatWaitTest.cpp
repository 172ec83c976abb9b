#include "kit/Guid.h"
#include "support/ScriptFixture.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

using Model::HandType;

/// "Flask" with the triggers given and a group of three states, the second of which holds `openTriggers`; "Stand"
/// beside it with its own triggers and attributes; `others` after them.
std::string LabOf(std::string_view flaskTriggers, std::string_view standTriggers = {},
                  std::string_view standAttributes = {}, std::string_view openTriggers = {},
                  std::string_view others = {}) {
    return Format(R"(
      <Element Id="Flask" Title="Flask" IsClickable="{{Binding IsVisible, ElementId=Stand}}">
        <Triggers>{0}</Triggers>
        <StateGroups><StateGroup Id="Lid"><States>
          <State Id="Closed" IsDefault="true"/><State Id="Open"><Triggers>{3}</Triggers></State><State Id="Half"/>
        </States></StateGroup></StateGroups>
      </Element>
      <Element Id="Stand" {2}><Triggers>{1}</Triggers>
        <StateGroups><StateGroup Id="Height"><States>
          <State Id="Low" IsDefault="true"/><State Id="High"/><State Id="Top"/>
        </States></StateGroup></StateGroups>
      </Element>{4})",
                  flaskTriggers, standTriggers, standAttributes, openTriggers, others);
}

/// A click trigger that runs `actions`, with `more` before them.
std::string OnClick(std::string_view actions, std::string_view more = {}) {
    return Format(R"(<EventTrigger Event="Click" {1}><Actions>{0}</Actions></EventTrigger>)", actions, more);
}

/// Each with a path of its own, which a recorded history names it by, and no id, so that its id is made up.
std::string GotoState(std::string_view target, std::string_view state) {
    static int made = 0;
    return Format(R"(<GotoState {0} StateId="{1}" HashedPath="Going{2}"/>)", target, state, ++made);
}

/// An element beside them whose field reads `path` of the flask.
std::string Reader(std::string_view path) {
    return Format(
        R"(<Element Id="Shelf"><Fields><Field Id="Heard" Type="object" Value="{{Binding {0}, ElementId=Flask}}"/>
                     </Fields></Element>)",
        path);
}

constexpr std::string_view Self = R"(TargetElement="{Binding ElementId=Flask}")";
constexpr std::string_view ToStand = R"(TargetElement="{Binding ElementId=Stand}")";

/// Runs a lab with the click triggers of its elements made with them, and with those that may wait made at their
/// element's first click, and writes down whatever the lab shows: each save with its made-up ids, the states of the
/// elements, what the lab logged and a recorded history.
class ClickTriggersThatWaitTest : public Testing::ScriptFixture {
protected:
    ~ClickTriggersThatWaitTest() override { Triggable::SetTriggersMadeAtTheFirstClick(true); }

    struct Run {
        std::vector<std::string> Trace;
        /// Elements whose triggers still waited for a click once the lab had started.
        int Waiting = 0;
    };

    Run Play(const std::string& lab, bool mayWait, bool isRecorded) {
        Triggable::SetTriggersMadeAtTheFirstClick(mayWait);
        const GuidSequence ids{7};
        Log.Clear();
        SettingsAttributes = isRecorded ? R"(IsPlayHistoryRecordMode="true")" : "";
        Run run;
        if (!Attempt(run, "start", [&] { StartScene(lab); })) {
            AddLog(run);
            Stop();
            return run;
        }
        run.Waiting = CountWaiting();
        Note(run, "started");
        // A state that follows its element's click is entered before the first click.
        Attempt(run, "notification", [&] {
            Fire("go");
            Step();
        });
        Note(run, "notified");
        Click(run, "Flask");
        Note(run, "clicked");
        Click(run, "Flask");
        Click(run, "Stand");
        if (FindOrNull("Jar")) {
            Click(run, "Jar");
        }
        Note(run, "clicked twice");
        // Inactive and active again: the triggers let go of the click and follow it again, after what followed it
        // meanwhile.
        Attempt(run, "deactivation", [&] {
            Element& flask = Find<Element>("Flask");
            flask.SetValueAnyType(flask.GetProperty("IsActive"), false);
            Step();
            flask.SetValueAnyType(flask.GetProperty("IsActive"), true);
            Step();
        });
        Note(run, "reactivated");
        Click(run, "Flask");
        Note(run, "clicked again");
        if (isRecorded) {
            run.Trace.push_back(RecordedHistoryWithoutTimes());
        }
        Attempt(run, "resume", [&] { Resume(); });
        Note(run, "resumed");
        Click(run, "Flask");
        Attempt(run, "notification after the resume", [&] {
            Fire("go");
            Step();
        });
        Click(run, "Flask");
        Note(run, "clicked after the resume");
        AddLog(run);
        Stop();
        return run;
    }

    struct LabCase {
        std::string Name;
        std::string Lab;
        /// The elements whose triggers wait for a click in it. None waits in the lab resumed from its save: the ids
        /// that the save gave them may be named by what looks for them.
        int Waiting;
    };

    /// Plays each lab both ways, unrecorded and recorded, and compares what each shows with what the lab whose
    /// triggers are made with their elements shows.
    template <std::size_t Count>
    void ExpectSameBothWays(const LabCase (&labs)[Count]) {
        // What the first lab of the process logs once, of the dispatchers that it makes, is no lab's.
        Play(labs[0].Lab, false, false);
        for (const LabCase& lab : labs) {
            for (const bool isRecorded : {false, true}) {
                SCOPED_TRACE(lab.Name + (isRecorded ? ", recorded" : ""));
                const Run madeWithElement = Play(lab.Lab, false, isRecorded);
                const Run madeAtTheClick = Play(lab.Lab, true, isRecorded);
                // A lab that never started would show the same both ways, and nothing of its triggers.
                EXPECT_FALSE(madeWithElement.Trace.front().starts_with("the start threw"))
                    << madeWithElement.Trace.front();
                EXPECT_EQ(madeWithElement.Waiting, 0);
                EXPECT_EQ(madeAtTheClick.Waiting, lab.Waiting);
                ExpectSameTrace(madeWithElement.Trace, madeAtTheClick.Trace);
            }
        }
    }

private:
    template <class Work>
    bool Attempt(Run& run, const std::string& what, Work work) {
        return ScriptFixture::Attempt(run.Trace, what, work);
    }

    void Click(Run& run, const std::string& id) {
        Attempt(run, "click on " + id, [&] {
            Find<Element>(id).OnGameObjectClick(HandType::Primary, true);
            RunFor(0.5);
        });
    }

    void AddLog(Run& run) {
        for (const std::string& message : Log.Messages()) {
            run.Trace.push_back("log: " + message);
        }
    }

    void Note(Run& run, const std::string& moment) {
        std::string states;
        for (const std::string id : {"Flask", "Stand", "Jar"}) {
            const auto element = Cast<Element>(FindOrNull(id));
            states += " " + id + ": " + (element ? Text::Join(",", element->GetActiveStates()) : "gone");
        }
        if (const auto shelf = Cast<Element>(FindOrNull("Shelf"))) {
            states += " heard: " + ToText(shelf->GetFields()->GetItem(0)->GetValue());
        }
        run.Trace.push_back(moment + ": completed " + Completed() + ";" + states);
        run.Trace.push_back(Save());
    }

    int CountWaiting() const {
        int waiting = 0;
        for (const std::string id : {"Flask", "Stand", "Jar"}) {
            if (const auto element = Cast<Element>(FindOrNull(id))) {
                waiting += element->DoTriggersWaitForAClick();
            }
        }
        return waiting;
    }
};

/// A table of labs, each played through a notification, clicks, a deactivation, a save and its resume, with the
/// click triggers of its elements made with them and, where they may wait, at the first click, unrecorded and
/// recorded: the saves, the made-up ids in them, the states, the log and the history are the same either way. The
/// labs cover what may wait (one click trigger, two, an empty one, fail actions, one of each element, beside
/// triggers of the states, the element in a place) and what is made at once (an id, conditions, a list that may not
/// wait, another kind of trigger beside, another kind of element), and the readers that make them (a binding of
/// `HasClickEvents`, of `Triggers` or of a trigger's made-up id by name).
TEST_F(ClickTriggersThatWaitTest, ClickTriggersMadeAtTheFirstClickActAsOnesMadeWithTheirElement) {
    const std::string open = GotoState(Self, "Open");
    const std::string goOpen = On("go", GotoState(Self, "Open"));
    const LabCase labs[] = {
        {"the sample's click", LabOf(OnClick(open)), 1},
        {"two click triggers, in their order", LabOf(OnClick(GotoState(Self, "Half")) + OnClick(open)), 1},
        {"an empty click trigger", LabOf(R"(<EventTrigger Event="Click"/>)" + OnClick(open)), 1},
        {"a list of two changes, one of the other element",
         LabOf(OnClick(GotoState(Self, "Half") + GotoState(ToStand, "Top"))), 1},
        {"fail actions beside",
         LabOf(Format(R"(<EventTrigger Event="Click"><Actions>{0}</Actions>
                                                 <FailActions>{1}</FailActions></EventTrigger>)",
                      open, GotoState(Self, "Half"))),
         1},
        {"the stand's own click", LabOf(OnClick(open), OnClick(GotoState(ToStand, "High"))), 2},
        {"a state entered before the first click that follows the click too",
         LabOf(OnClick(open), goOpen, {}, OnClick(GotoState(Self, "Half"))), 1},
        {"a state that follows the click, entered by it",
         LabOf(OnClick(open), {}, {}, OnClick(GotoState(Self, "Half"))), 1},
        {"a trigger of the click of its own state's element, made when the state is",
         LabOf(OnClick(open), goOpen, {}, OnClick(GotoState(ToStand, "Top")) + OnClick(GotoState(Self, "Half"))), 1},
        {"the click's followers read by a binding", LabOf(OnClick(open), {}, {}, {}, Reader("HasClickEvents")), 0},
        {"the triggers read by name", LabOf(OnClick(open), {}, {}, {}, Reader("Triggers.Count")), 0},
        {"a trigger's made-up id read by name", LabOf(OnClick(open), {}, {}, {}, Reader("Triggers.0.Id")), 0},
        {"a trigger with an id", LabOf(OnClick(open, R"(Id="Opener")")), 0},
        {"a trigger with conditions",
         LabOf(Format(
             R"(<EventTrigger Event="Click"><Conditions>{0}</Conditions><Actions>{1}</Actions>
                           <FailActions>{2}</FailActions></EventTrigger>)",
             R"(<DataCondition Target="{Binding ClickCount, ElementId=Flask}" Comparison="GreaterThan" Value="1"/>)",
             open, GotoState(Self, "Half"))),
         0},
        {"a list that may not wait",
         LabOf(OnClick(R"(<Wait Duration="2" HashedPath="Wait"/>)" + GotoState(Self, "Open"))), 0},
        {"a list with an id",
         LabOf(R"(<EventTrigger Event="Click"><Actions Id="Opening">)" + open + "</Actions></EventTrigger>"), 0},
        {"a notification trigger beside", LabOf(On("go", GotoState(ToStand, "High")) + OnClick(open)), 0},
        {"a hover trigger beside",
         LabOf(Format(R"(<EventTrigger Event="MouseEnter"><Actions>{0}</Actions></EventTrigger>)",
                      GotoState(Self, "Half")) +
               OnClick(open)),
         0},
        {"an automatic trigger beside",
         LabOf(R"(<Trigger><Actions>)" + GotoState(ToStand, "High") + "</Actions></Trigger>" + OnClick(open)), 0},
        {"an element in a place, which follows its click",
         LabOf(OnClick(open), {}, {}, {},
               Format(R"(<Placeholder Id="Spot" AcceptsTags="Jar"><CurrentElement xsi:type="ElementModel" Id="Jar"
                           Tags="Jar"><Triggers>{0}</Triggers></CurrentElement></Placeholder>)",
                      OnClick(GotoState(ToStand, "Top")))),
         1},
        {"a drop trigger", LabOf(Format(R"(<EventTrigger Event="Drop"><Actions>{0}</Actions></EventTrigger>)", open)),
         0},
    };
    ExpectSameBothWays(labs);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Triggers

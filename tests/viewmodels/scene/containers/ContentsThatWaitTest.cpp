#include "core/Deserializer.h"
#include "core/collections/ObservableCollection.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "kit/Guid.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "viewmodels/scene/containers/BenchTest.h"

namespace {

using namespace Zemra::Zarar;
using ViewModels::Element;

/// A bench played the same way twice: once with every container's contents made with it, as the program made them
/// before, and once with an empty container's contents made when first read. Whatever the lab shows of them is
/// written down: each save, what the learner reads at each container (its tooltip, its fill level, its overflow, the
/// hint), what a binding on its contents reads, what the lab logged, the engine's contents as a reader by name finds
/// them, and a recorded history.
class ContentsThatWaitTest : public Testing::BenchTest {
protected:
    ~ContentsThatWaitTest() override { Container::SetContentsMadeWhenNeeded(true); }

    struct Lab {
        const char* Name;
        std::string Elements;
        std::string Held;
        /// Each a word: "pour" clicks the cup with what the hand holds, "click:Id" clicks that element, "fire:Signal"
        /// fires a trigger, "capacity:N" and "accept:Types" set the cup's, "toggle" deactivates and activates it,
        /// "deactivate" and "activate" do one of the two, "destroy" takes it away, "read" reads its contents by name,
        /// "resume" saves and resumes, "list" reads the engine's contents by name.
        std::vector<std::string> Steps;
        /// Containers whose contents are still to be made once the lab has started, where they may wait.
        int Waiting;
    };

    struct Run {
        std::vector<std::string> Trace;
        int Waiting = 0;
    };

    Run Play(const Lab& lab, bool areContentsMadeWhenNeeded, bool isRecorded) {
        Container::SetContentsMadeWhenNeeded(areContentsMadeWhenNeeded);
        const Kit::GuidSequence ids{11};
        Log.Clear();
        SettingsAttributes = isRecorded ? R"(IsPlayHistoryRecordMode="true")" : "";
        Run run;
        StartBench(lab.Elements + Triggers, lab.Held);
        run.Waiting = CountWaiting();
        Note(run, "started");
        for (const std::string& step : lab.Steps) {
            try {
                Take(run, step);
            } catch (const std::exception& failure) {
                run.Trace.push_back(Format("{0} threw: {1}", step, failure.what()));
            }
            Note(run, step);
        }
        if (isRecorded) {
            const auto history = GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel();
            run.Trace.push_back(WithoutRecordTimes(
                Core::Deserializer<Model::ActionBasedPlayHistoryModel>::GetSerializer().Serialize(*history)));
        }
        for (const std::string& message : Log.Messages()) {
            run.Trace.push_back("log: " + message);
        }
        Stop();
        return run;
    }

    /// An element whose triggers change the cup's contents.
    static constexpr const char* Triggers = R"(<Element Id="Box"><Triggers>
        <NotificationTrigger Notification="PhaseCompleted" Parameter="fill"><Actions>
          <ModifyContent TargetElement="Cup" Mode="Add" Type="A" Amount="30" HashedPath="Fill"/></Actions></NotificationTrigger>
        <NotificationTrigger Notification="PhaseCompleted" Parameter="base"><Actions>
          <ModifyContent TargetElement="Cup" Mode="Add" Type="B" Amount="5" HashedPath="Base"/></Actions></NotificationTrigger>
        <NotificationTrigger Notification="PhaseCompleted" Parameter="more"><Actions><ModifyContent
          TargetElement="Cup" Mode="Add" Type="B" Amount="{Binding Contents.Amount, ElementId=Cup} + 1" HashedPath="More"/></Actions>
        </NotificationTrigger>
        <NotificationTrigger Notification="PhaseCompleted" Parameter="clear"><Actions>
          <ModifyContent TargetElement="Cup" Mode="Clear" HashedPath="Clear"/></Actions></NotificationTrigger>
      </Triggers></Element>)";

private:
    static constexpr const char* Watched[] = {"Cup", "Jug", "Vial", "Flask"};

    void Take(Run& run, const std::string& step) {
        const auto [verb, argument] = SplitStep(step);
        if (verb == "pour") {
            Find<Container>("Cup").OnGameObjectClick(HandType::Primary, true);
        } else if (verb == "click") {
            Find<Element>(argument).OnGameObjectClick(HandType::Primary, true);
        } else if (verb == "fire") {
            GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, argument);
        } else if (verb == "capacity") {
            Find<Container>("Cup").SetMaxAmount(std::stod(argument));
        } else if (verb == "accept") {
            Find<Container>("Cup").SetAcceptableContents(argument);
        } else if (verb == "toggle") {
            Container& cup = Find<Container>("Cup");
            cup.SetValueAnyType(cup.GetProperty("IsActive"), false);
            Step();
            cup.SetValueAnyType(cup.GetProperty("IsActive"), true);
        } else if (verb == "deactivate" || verb == "activate") {
            Container& cup = Find<Container>("Cup");
            cup.SetValueAnyType(cup.GetProperty("IsActive"), verb == "activate");
        } else if (verb == "destroy") {
            Container& cup = Find<Container>("Cup");
            cup.Deactivate();
            cup.Destroy();
        } else if (verb == "read") {
            run.Trace.push_back(Format("read: {0}", Read("Cup", "Contents.Amount").As<double>()));
        } else if (verb == "resume") {
            Resume();
        } else if (verb == "list") {
            run.Trace.push_back(Format("listed: {0}", Read("Engine", "ContentCollections.Count").As<int>()));
        } else {
            throw std::invalid_argument("no such step: " + step);
        }
        RunFor(0.6);
    }

    static std::pair<std::string, std::string> SplitStep(const std::string& step) {
        const auto colon = step.find(':');
        return colon == std::string::npos ? std::pair{step, std::string()}
                                          : std::pair{step.substr(0, colon), step.substr(colon + 1)};
    }

    /// What the learner reads at each container, read without reading its contents.
    void Note(Run& run, const std::string& moment) {
        run.Trace.push_back(moment + ": hint " + Hint());
        for (const char* id : Watched) {
            const auto container = Cast<Container>(FindOrNull(id));
            if (!container || container->IsDestroyed()) {
                continue;
            }
            run.Trace.push_back(Format("{0}: active {1}, tooltip \"{2}\", fill {3}, overflow {4}", id,
                                       container->IsActive(), container->GetTooltip(), container->GetContentHeight(),
                                       container->GetOverflowAmount()));
        }
        // Once a reader by name has found the engine's contents, what follows them finds them as they were.
        if (GetEngine().IsEveryContentCollectionListed()) {
            std::string order;
            for (const auto contents : *GetEngine().GetContentCollections()) {
                order += contents->GetContainer()->GetId() + " ";
            }
            run.Trace.push_back("the engine's contents: " + order);
        }
        run.Trace.push_back(Save());
    }

    int CountWaiting() const {
        int waiting = 0;
        for (const char* id : Watched) {
            if (const auto container = Cast<Container>(FindOrNull(id))) {
                waiting += !container->GetContentsIfMade();
            }
        }
        return waiting;
    }
};

TEST_F(ContentsThatWaitTest, AContainersContentsMadeWhenFirstReadActAsOnesMadeWithIt) {
    const std::string acid = Holding({{"A", 30}});
    const std::string water =
        "<Mixtures>" + Testing::Chemistry::Mixture({Testing::Chemistry::Water(50)}) + "</Mixtures>";
    const std::string place = R"(<Placeholder Id="Spot" AcceptsTags="Jar">
        <CurrentElement xsi:type="ContainerModel" Id="Vial" Tags="Jar" MaxAmount="40"/></Placeholder>)";
    const std::string followed = R"(<Triggers><EventTrigger Event="ContentChanged">
        <Actions><Debug Message="The cup's contents changed" HashedPath="CupChanged"/></Actions></EventTrigger></Triggers>)";
    const Lab labs[] = {
        {"an empty cup poured into", Cup(""), Jug(acid), {"pour", "resume", "pour"}, 1},
        {"an empty jug that picks up", Cup(Holding({{"A", 50}})), Jug("", R"(MaxAmount="20")"), {"pour", "pour"}, 1},
        {"a cup filled by an action", Cup(""), "", {"fire:fill", "fire:base", "resume", "fire:clear"}, 1},
        {"a capacity changed before the first fill", Cup(""), Jug(acid), {"capacity:10", "pour", "fire:fill"}, 1},
        {"a capacity changed after a read", Cup(""), "", {"read", "capacity:10", "fire:fill"}, 1},
        {"types accepted from the load", Cup("", R"(AcceptableContents="A")"), "", {"fire:fill", "fire:base"}, 1},
        {"types first named after the load", Cup(""), "", {"accept:B", "fire:fill", "accept:", "fire:base"}, 1},
        {"types named and a cup filled by a pour", Cup("", R"(AcceptableContents="B")"), Jug(acid), {"pour"}, 1},
        {"an overflow", Cup("", R"(MaxAmount="10")"), "", {"fire:fill", "fire:fill"}, 1},
        {"an infinite cup", Cup("", R"(MaxAmount="infinite")"), Jug(acid), {"pour", "fire:fill"}, 1},
        {"a cup made inactive before its first fill", Cup(""), "", {"toggle", "fire:fill", "toggle", "list"}, 1},
        {"a cup inactive as the engine's contents are read by name",
         Cup(""),
         "",
         {"deactivate", "list", "activate", "list", "fire:fill"},
         1},
        {"a cup destroyed before anything read it", Cup(""), "", {"destroy", "list"}, 1},
        {"a cup read by name", Cup(""), "", {"read", "list", "fire:fill"}, 1},
        {"a cup whose contents a trigger follows", Cup(followed), Jug(acid), {"pour", "fire:base", "resume"}, 0},
        {"a cup's amount read in a formula", Cup(""), "", {"fire:more", "fire:fill", "fire:more"}, 1},
        {"the engine's contents read by name first", Cup("") + place, "", {"list", "fire:fill", "click:Vial"}, 2},
        {"the engine's contents read in between", Cup("") + place, Jug(acid), {"pour", "list", "fire:clear"}, 2},
        {"a jar filled before the cup before it", Cup("") + place, Jug(acid), {"click:Vial", "fire:fill", "list"}, 2},
        {"a cup filled before the jar before it", place + Cup(""), Jug(acid), {"fire:fill", "click:Vial", "list"}, 2},
        {"a jar taken from its place and put back", Cup("") + place, "", {"click:Vial", "click:Spot", "list"}, 2},
        {"a jar taken and poured into", Cup(acid) + place, "", {"click:Vial", "pour", "click:Spot", "resume"}, 1},
        {"a cup of layers and an empty jug",
         Cup(water),
         Jug("", R"(MaxAmount="20" IsPouringMode="true")"),
         {"pour", "resume", "pour"},
         2},
        {"layers poured into an empty cup", Cup(""), Jug(water), {"pour", "resume", "list"}, 2},
        {"a cup emptied, resumed and poured into",
         Cup(Holding({{"A", 10}})),
         Jug(Holding({{"B", 5}})),
         {"fire:clear", "resume", "pour", "list"},
         0},
        {"a lab first filled after its resume",
         Cup("") + place,
         Jug(acid),
         {"resume", "fire:fill", "resume", "pour"},
         2},
    };
    // What a process logs once, at its first lab, is left to a lab of its own.
    Play(labs[0], false, false);
    for (const Lab& lab : labs) {
        for (const bool isRecorded : {false, true}) {
            SCOPED_TRACE(Format("{0}{1}", lab.Name, isRecorded ? ", recorded" : ""));
            Run made;
            Run waiting;
            try {
                made = Play(lab, false, isRecorded);
                waiting = Play(lab, true, isRecorded);
            } catch (const std::exception& failure) {
                FAIL() << (made.Trace.empty() ? "made with it: " : "made when needed: ") << failure.what();
            }
            EXPECT_EQ(made.Waiting, 0);
            EXPECT_EQ(waiting.Waiting, lab.Waiting);
            ExpectSameTrace(made.Trace, waiting.Trace);
        }
    }
}

} // namespace

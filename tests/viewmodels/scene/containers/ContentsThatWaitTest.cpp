#include "core/collections/ObservableCollection.h"
#include "kit/Guid.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/scene/containers/BenchTest.h"

namespace {

using namespace Zemra::Zarar;
using ViewModels::Element;

/// A bench played the same way twice: once with every container's contents (or layers) made with it, as the program
/// made them before, and once with an empty container's contents (or the layers of one that holds none) made when
/// first read. Whatever the lab shows of them is written down: each save, what the learner reads at each container
/// (its tooltip, its fill level, its overflow, its mass, the hint), what a binding on its contents reads, what the lab
/// logged, the engine's contents and mixtures as a reader by name finds them, and a recorded history.
class ContentsThatWaitTest : public Testing::BenchTest {
protected:
    ~ContentsThatWaitTest() override {
        Container::SetContentsMadeWhenNeeded(true);
        Container::SetLayersMadeWhenNeeded(true);
    }

    /// What waits for its first reader in one of the two plays.
    enum class Waiting { Contents, Layers };

    struct Lab {
        const char* Name;
        std::string Elements;
        std::string Held;
        /// Each a word: "pour" clicks the cup with what the hand holds, "click:Id" clicks that element, "fire:Signal"
        /// fires a trigger, "capacity:N" and "accept:Types" set the cup's, "toggle" deactivates and activates it,
        /// "deactivate" and "activate" do one of the two, "destroy" takes it away, "read" reads its contents by name,
        /// "layers" the count of its layers, "split" gives it a layer of oil of its own, "resume" saves and resumes,
        /// "list" reads the engine's contents by name, "mixtures" the engine's mixtures, "wait" lets the layer rules
        /// take their turns.
        std::vector<std::string> Steps;
        /// Containers whose contents (or layers) are still to be made once the lab has started, where they may wait.
        int Waiting;
        /// What the document declares beside the elements, such as rules.
        std::string Rest = {};
        /// Those that end with a mass, so that the table pours where it says it does.
        std::vector<std::string> Filled = {};
    };

    struct Run {
        std::vector<std::string> Trace;
        int Waiting = 0;
        std::vector<std::string> Filled;
    };

    Run Play(const Lab& lab, Waiting what, bool areMadeWhenNeeded, bool isRecorded) {
        Container::SetContentsMadeWhenNeeded(what != Waiting::Contents || areMadeWhenNeeded);
        Container::SetLayersMadeWhenNeeded(what != Waiting::Layers || areMadeWhenNeeded);
        const Kit::GuidSequence ids{11};
        Log.Clear();
        SettingsAttributes = isRecorded ? R"(IsPlayHistoryRecordMode="true")" : "";
        Run run;
        StartBench(lab.Elements + Triggers, lab.Held, lab.Rest);
        run.Waiting = CountWaiting(what);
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
            run.Trace.push_back(RecordedHistoryWithoutTimes());
        }
        for (const std::string& message : Log.Messages()) {
            run.Trace.push_back("log: " + message);
        }
        for (const char* id : Watched) {
            if (const auto container = Cast<Container>(FindOrNull(id)); container && container->GetTotalMass() > 0) {
                run.Filled.emplace_back(id);
            }
        }
        Stop();
        return run;
    }

    /// An element whose triggers change the cup's contents.
    /// Plays each lab both ways, unrecorded and recorded, and compares what they show.
    void ExpectTheSameBothWays(const std::vector<Lab>& labs, Waiting what) {
        // What a process logs once, at its first lab, is left to a lab of its own.
        Play(labs[0], what, false, false);
        for (const Lab& lab : labs) {
            for (const bool isRecorded : {false, true}) {
                SCOPED_TRACE(Format("{0}{1}", lab.Name, isRecorded ? ", recorded" : ""));
                Run made;
                Run waiting;
                try {
                    made = Play(lab, what, false, isRecorded);
                    waiting = Play(lab, what, true, isRecorded);
                } catch (const std::exception& failure) {
                    FAIL() << (made.Trace.empty() ? "made with it: " : "made when needed: ") << failure.what();
                }
                EXPECT_EQ(made.Waiting, 0);
                EXPECT_EQ(waiting.Waiting, lab.Waiting);
                for (const std::string& id : lab.Filled) {
                    EXPECT_THAT(waiting.Filled, testing::Contains(id));
                }
                ExpectSameTrace(made.Trace, waiting.Trace);
            }
        }
    }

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
        } else if (verb == "layers") {
            run.Trace.push_back(Format("layers: {0}", Read("Cup", "Mixtures.Count").As<int>()));
        } else if (verb == "mixtures") {
            run.Trace.push_back(Format("mixtures: {0}", Read("Engine", "Mixtures.Count").As<int>()));
        } else if (verb == "split") {
            // A layer of its own, as a separation of phases adds one.
            Container& cup = Find<Container>("Cup");
            const auto layer = ViewModels::Substances::Mixture::Create(&cup);
            cup.GetMixtures()->Add(layer);
            if (cup.GetMixtures()->IsActive()) {
                layer->Activate();
            }
            layer->Add(*GetEngine().GetSubstanceTypes()->GetValueOrDefault("Oil"), 10);
        } else if (verb == "wait") {
            RunFor(5);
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
            run.Trace.push_back(Format("{0}: active {1}, tooltip \"{2}\", fill {3}, overflow {4}, mass {5}", id,
                                       container->IsActive(), container->GetTooltip(), container->GetContentHeight(),
                                       container->GetOverflowAmount(), container->GetTotalMass()));
        }
        // Once a reader by name has found the engine's contents, what follows them finds them as they were.
        if (GetEngine().IsEveryContentCollectionListed()) {
            std::string order;
            for (const auto contents : *GetEngine().GetContentCollections()) {
                order += contents->GetContainer()->GetId() + " ";
            }
            run.Trace.push_back("the engine's contents: " + order);
        }
        // And so are its mixtures, each by its container and its place there.
        if (GetEngine().IsEveryMixtureListed()) {
            std::string order;
            for (const auto layer : *GetEngine().GetMixtures()) {
                const auto container = Cast<Container>(layer->GetParent());
                order += Format("{0}/{1} {2}; ", container ? container->GetId() : "none",
                                container ? container->GetMixtures()->IndexOf(layer) : -1, layer->GetMass());
            }
            run.Trace.push_back("the engine's mixtures: " + order);
        }
        run.Trace.push_back(Save());
    }

    int CountWaiting(Waiting what) const {
        int waiting = 0;
        for (const char* id : Watched) {
            if (const auto container = Cast<Container>(FindOrNull(id))) {
                waiting +=
                    what == Waiting::Contents ? !container->GetContentsIfMade() : !container->GetMixturesIfMade();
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
    const std::vector<Lab> labs = {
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
    ExpectTheSameBothWays(labs, Waiting::Contents);
}

TEST_F(ContentsThatWaitTest, TheLayersOfAContainerThatHoldsNoneMadeWhenFirstReadActAsOnesMadeWithIt) {
    namespace Doc = Testing::Chemistry;
    const auto layers = [](const std::vector<Doc::Amount>& amounts) {
        return "<Mixtures>" + Doc::Mixture(amounts) + "</Mixtures>";
    };
    const std::string water = layers({Doc::Water(50)});
    const std::string oil = layers({Doc::Oil(20)});
    // Two layers out of the order of their densities, which the layer rules sort where they follow them.
    const std::string oilUnderWater =
        "<Mixtures>" + Doc::Mixture({Doc::Oil(20)}) + Doc::Mixture({Doc::Water(20)}) + "</Mixtures>";
    const std::string place = R"(<Placeholder Id="Spot" AcceptsTags="Jar">
        <CurrentElement xsi:type="ContainerModel" Id="Vial" Tags="Jar" MaxAmount="80"/></Placeholder>)";
    const std::string flask = Format(R"(<Container Id="Flask" MaxAmount="200">{0}</Container>)", water);
    const std::string pouring = R"(MaxAmount="100" DropAmount="5")";
    const std::string separating =
        R"(<Rules><PhaseSeparationRule SeparationSpeed="1"><Phase1 Type="Oil"/><Phase2 Type="Water"/></PhaseSeparationRule></Rules>)";
    const std::vector<Lab> labs = {
        {"an empty cup poured into", Cup(""), Jug(water, pouring), {"pour", "resume", "pour", "wait"}, 1, "", {"Cup"}},
        {"an empty cup given a second layer",
         Cup(""),
         Jug(oil, pouring),
         {"pour", "wait", "resume", "wait"},
         1,
         "",
         {"Cup"}},
        {"an empty cup given two layers at once",
         Cup(""),
         Jug(oilUnderWater, pouring),
         {"pour", "wait", "resume", "wait"},
         1,
         "",
         {"Cup"}},
        {"a cup poured into and given a layer of its own",
         Cup(""),
         Jug(water, pouring),
         {"pour", "split", "wait", "resume", "wait"},
         1,
         "",
         {"Cup"}},
        {"an empty cup given a layer of its own", Cup(""), "", {"split", "wait", "mixtures", "wait"}, 1, "", {"Cup"}},
        {"a cup of water given oil", Cup(water), Jug(oil, pouring), {"pour", "wait", "mixtures"}, 0, "", {"Cup"}},
        {"a cup whose layers are read by name", Cup(""), "", {"layers", "mixtures", "resume", "layers"}, 1},
        {"the engine's mixtures read first", Cup("") + place, "", {"mixtures", "click:Vial", "click:Spot"}, 2},
        {"an empty cup made inactive", Cup(""), Jug(water, pouring), {"toggle", "pour", "mixtures", "toggle"}, 1},
        {"a cup inactive as the engine's mixtures are read",
         Cup(""),
         Jug(water, pouring),
         {"deactivate", "mixtures", "activate", "mixtures", "pour"},
         1},
        {"a cup destroyed before anything read its layers", Cup(""), "", {"destroy", "mixtures"}, 1},
        {"a cup filled after the flask beside it",
         Cup("") + flask,
         Jug(oil, pouring),
         {"pour", "mixtures"},
         1,
         "",
         {"Cup"}},
        {"a flask given a layer before the cup beside it is filled",
         Cup("") + flask,
         Jug(oil, pouring),
         {"click:Flask", "wait", "pour", "mixtures", "wait"},
         1,
         "",
         {"Cup", "Flask"}},
        {"a cup after the flask given a layer first",
         flask + Cup(""),
         Jug(oil, pouring),
         {"click:Flask", "pour", "mixtures", "wait"},
         1,
         "",
         {"Cup", "Flask"}},
        {"a jar taken from its place and put back", Cup("") + place, "", {"click:Vial", "click:Spot", "mixtures"}, 2},
        {"a jar taken, poured into and put back",
         Cup(water) + place,
         "",
         {"click:Vial", "pour", "click:Spot", "wait", "mixtures"},
         1,
         "",
         {"Vial"}},
        {"simple contents poured into an empty cup", Cup(""), Jug(Holding({{"A", 30}})), {"pour", "mixtures"}, 2},
        {"a lab with a rule over mixtures",
         Cup("") + flask,
         Jug(oil, pouring),
         {"pour", "wait", "resume"},
         0,
         separating,
         {"Cup"}},
        {"a lab first filled after its resume",
         Cup("") + place,
         Jug(water, pouring),
         {"resume", "pour", "wait"},
         2,
         "",
         {"Cup"}},
    };
    ExpectTheSameBothWays(labs, Waiting::Layers);
}

} // namespace

#include "core/IoCContainer.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "kit/time/Clock.h"
#include "kit/time/DateTime.h"
#include "net/http/WebRequest.h"
#include "platform/scene/Loop.h"
#include "save/SaveWriter.h"
#include "settings/ISetup.h"
#include "support/CatalogueTest.h"
#include "viewmodels/actions/media/ReadOutText.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <regex>

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

/// A game saved while something runs, resumed, saved again and resumed once more, plays on as the game that was never
/// saved: the same things happen in the same order, against a beat that a list of its own keeps, and it ends in the
/// same state.
class ResumeTest : public Testing::CatalogueTest {
protected:
    /// Every quarter of a second from the start, up to `seconds`, a beat in the trace.
    static std::string Beat(double seconds) {
        std::string actions;
        for (int beat = 0; beat * 0.25 <= seconds; ++beat) {
            actions += Note(std::to_string(beat)) + R"(<Wait Duration="0.25"/>)";
        }
        return Format(R"(<Trigger><Conditions>{0}</Conditions><Actions>{1}</Actions></Trigger>)", Flag("A"), actions);
    }

    /// The saved game without what runs on by itself, the clock and the times by it, and without the identities
    /// that each new game draws.
    static std::string Timeless(const std::string& saved) {
        static const std::regex times{
            R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|ElapsedTime|AccumulatedTime|)re"
            R"re(LayerOrderSeconds|LayerMergeSeconds)="[^"]*")re"};
        static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    }

    /// The first line in which two saved games differ, or nothing.
    static std::string FirstTimelessDifference(const std::string& first, const std::string& second) {
        return FirstDifference(Timeless(first), Timeless(second));
    }

    /// The saved game without the part of the clock's iteration that it had begun, which a resumed lab begins again
    /// as it opens.
    static std::string Clockless(const std::string& saved) {
        static const std::regex clock{R"re( SecondsSinceIteration="[^"]*")re"};
        return std::regex_replace(saved, clock, "");
    }

    /// A save as saves were before they kept how far a film that showed had played: its lab does not show it again.
    static std::string WithoutFilmTimes(const std::string& saved) {
        static const std::regex times{R"re( (MediaUnderWaySeconds|MediaUnderWayAction)="[^"]*")re"};
        return std::regex_replace(saved, times, "");
    }

    /// Starts `document` and `begin`s it, and plays it for `last` steps, reading `now` at the end of each; then does so
    /// again, saved after each number of steps up to `lastSavedAt` and resumed once and twice: the resumed lab reads as
    /// the lab that went on read at each step after, and saves what it saved. Gives the trace of the lab that went on,
    /// or nothing once a resume has failed.
    std::optional<std::string> PlayResumedAtEveryStep(const std::string& document, const std::function<void()>& begin,
                                                      const std::function<std::string()>& now, int last,
                                                      int lastSavedAt) {
        Start(document);
        begin();
        std::vector<std::string> seen{now()};
        std::vector<std::string> saves{Timeless(Save())};
        for (int step = 1; step <= last; ++step) {
            Step();
            seen.push_back(now());
            saves.push_back(Timeless(Save()));
        }
        const std::string played = GetTrace();
        for (int savedAt = 0; savedAt <= lastSavedAt; ++savedAt) {
            for (const int resumes : {1, 2}) {
                SCOPED_TRACE(Format("saved after {0} steps, resumed {1} times", savedAt, resumes));
                Start(document);
                begin();
                Step(savedAt);
                // Each resume takes the lab's next step as it opens.
                int at = savedAt;
                for (int resume = 0; resume < resumes; ++resume) {
                    Resume();
                    ++at;
                    EXPECT_EQ(now(), seen.at(at)) << "resumed " << resume + 1 << " times";
                    EXPECT_EQ(FirstDifference(saves.at(at), Timeless(Save())), "") << "resumed " << resume + 1;
                }
                for (; at < last && !HasFailure(); ++at) {
                    Step();
                    EXPECT_EQ(now(), seen.at(at + 1)) << "played on to step " << at + 1;
                }
                if (HasFailure()) {
                    return std::nullopt;
                }
                EXPECT_EQ(FirstDifference(saves.back(), Timeless(Save())), "") << "at the end";
            }
        }
        return played;
    }

    /// One frame of `seconds`, which takes a fixed step only once the frames since the last have made one up.
    void Frame(double seconds) {
        GetClock().Advance(TimeSpan::FromSeconds(seconds));
        Kelvo::Loop::RunFrame(seconds);
    }
};

TEST_F(ResumeTest, AGameSavedWhileAnythingRunsPlaysOnAsTheGameThatWasNotSaved) {
    const struct {
        const char* Name;
        /// In the element "Box", which holds the triggers.
        std::string Inside;
        /// What the game must come to, in order, between the beats.
        std::vector<std::string> Words;
    } cases[] = {
        {"nested lists, a wait at each depth",
         "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + Note("a") + R"(<CompositeAction>)" +
             Note("b") + R"(<Wait Duration="0.6"/><CompositeAction><Wait Duration="0.45"/>)" + Note("c") +
             R"(</CompositeAction>)" + Note("d") + R"(</CompositeAction><Wait Duration="0.3"/>)" + Note("e") +
             "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"a", "b", "c", "d", "e"}},
        {"a state whose elements run a list, left by the list that entered it",
         R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
            <State Id="Dripping"><Elements><Element Id="Drop"><Triggers><Trigger><Actions>)" +
             Note("in") + R"(<Wait Duration="0.5"/>)" + Note("out") +
             R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup></StateGroups>
            <Triggers><Trigger><Conditions>)" +
             Flag("A") +
             R"(</Conditions><Actions><Wait Duration="0.1"/><GotoState TargetElement="Box" StateId="Dripping"/>
            <Wait Duration="0.9"/><GotoState TargetElement="Box" StateId="Closed"/>)" +
             Note("closed") + "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"in", "out", "closed"}},
        {"a timer counting down",
         R"(<Triggers><Trigger><Conditions><TimerCondition Time="0.6"/></Conditions><Actions>)" + Note("timer") +
             "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"timer"}},
        {"a condition whose value changes step by step",
         "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" +
             R"(<Setter Target="{Binding Value, ElementId=Level}" Value="1"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="2"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="3"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="4"/>)" +
             R"(</Actions></Trigger><Trigger><Conditions><CompositeCondition Match="All">)" + Flag("A") +
             R"(<DataCondition Target="{Binding Value, ElementId=Level}" Comparison="GreaterThanOrEqual" Value="3"/>
                </CompositeCondition></Conditions><Actions>)" +
             Note("level") + R"(<WaitForCondition><Conditions><DataCondition Target="{Binding Value, ElementId=Level}"
                Value="4"/></Conditions></WaitForCondition>)" +
             Note("top") + "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"level", "top"}},
        {"a timer that ran out, left with its state and entered again",
         R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
            <State Id="Open"><Elements><Element Id="Clock"><Triggers><Trigger><Conditions>
            <TimerCondition Time="0.3"/></Conditions><Actions>)" +
             Note("rang") + R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup>
            </StateGroups><Triggers><Trigger><Conditions>)" +
             Flag("A") + R"(</Conditions><Actions><GotoState TargetElement="Box" StateId="Open"/>
            <Wait Duration="1.1"/><GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.2"/>)" +
             Note("again") + R"(<GotoState TargetElement="Box" StateId="Open"/></Actions></Trigger>)" + Beat(2) +
             "</Triggers>",
         {"rang", "again", "rang"}},
        {"waits in a loop of two lists that start each other, and a wait of no length",
         "<Triggers><Trigger><Conditions>" + Flag("A") +
             R"(</Conditions><Actions><Setter Target="{Binding Value, ElementId=Level}" Value="1"/></Actions>
            </Trigger><Trigger><Conditions><DataCondition Target="{Binding Value, ElementId=Level}" Value="1"/>
            </Conditions><Actions><Wait Duration="0.35"/>)" +
             Note("p") + R"(<Wait Duration="0"/><Setter Target="{Binding Value, ElementId=Level}" Value="2"/>
            </Actions></Trigger><Trigger><Conditions><DataCondition Target="{Binding Value, ElementId=Level}"
            Value="2"/></Conditions><Actions><Wait Duration="0.2"/>)" +
             Note("q") + R"(<Setter Target="{Binding Value, ElementId=Level}" Value="1"/></Actions></Trigger>)" +
             Beat(2) + "</Triggers>",
         {"p", "q", "p", "q", "p"}},
    };
    constexpr double Seconds = 2.5;
    for (const auto& test : cases) {
        const std::string document = Fields() + Format(R"(<Scenes><Scene Id="Lab"><Elements>
            <Element Id="Box" DataContext="Box">{0}</Element></Elements></Scene></Scenes>)",
                                                       test.Inside);
        Start(document);
        Raise("A");
        RunFor(Seconds);
        const std::string played = GetTrace();
        const std::string playedSave = Save();
        std::size_t from = 0;
        for (const std::string& word : test.Words) {
            from = played.find(";" + word, from);
            ASSERT_NE(from, std::string::npos) << test.Name << ": " << word << " is missing from " << played;
        }
        for (const double moment : {0.02, 0.12, 0.36, 0.5, 0.64, 0.8, 1.0, 1.2}) {
            SCOPED_TRACE(Format("{0}, saved after {1} s", test.Name, moment));
            Start(document);
            Raise("A");
            RunFor(moment);
            Resume();
            Resume();
            // The resumes took their steps as they opened.
            RunFor(Seconds - moment - 2 * FixedStep);
            EXPECT_EQ(GetTrace(), played);
            EXPECT_EQ(FirstTimelessDifference(playedSave, Save()), "");
        }
    }
}

// A lab that fetches its content takes frames to open, and what it scripts does not go on in them, behind the loader:
// the learner finds a resumed lab where it was saved, with a wait as far from its end, whatever was left of it.
TEST_F(ResumeTest, AResumedLabIsTheSavedOneWhenItHasOpened) {
    IsKelvoAvailable = true;
    const std::string triggers = "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + Note("a") +
                                 R"(<Wait Duration="0.28"/>)" + Note("b") +
                                 R"(<CompositeAction><Wait Duration="0.1"/>)" + Note("c") +
                                 "</CompositeAction></Actions></Trigger></Triggers>";
    const struct {
        const char* Name;
        std::string Document;
    } labs[] = {
        {"in the scene", Format(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box">{0}</Element>
            </Elements></Scene></Scenes>)",
                                triggers)},
        {"on the tablet", Format(R"(<GUI><GUIPanel Id="Tablet" DataContext="Box">{0}</GUIPanel></GUI>)", triggers)},
    };
    for (const auto& lab : labs) {
        for (int moment = 0; moment <= 22; ++moment) {
            SCOPED_TRACE(Format("a list {0}, saved {1} steps after it began", lab.Name, moment));
            Start(Fields() + lab.Document);
            Raise("A");
            Step(moment);
            const std::string saved = Save();
            const int frames = ResumeStepByStep(saved);
            ASSERT_TRUE(GetEngine().IsInitialized());
            ASSERT_GT(frames, 0) << "The lab opened without a frame, so that nothing could go on while it opened";
            // The clock begins in the frame in which the lab opens.
            static const std::regex clock{R"re( SecondsSinceIteration="[^"]*")re"};
            EXPECT_EQ(
                FirstTimelessDifference(std::regex_replace(saved, clock, ""), std::regex_replace(Save(), clock, "")),
                "");
        }
    }
}

// A lab saved again as it opens from a save, before the learner is in it, is the first save once more, with or without
// views: what it scripts waits behind the loader both times, and the loader, which shows while the lab opens, is
// neither the scene the lab opens on nor one of its scenes.
TEST_F(ResumeTest, ALabSavedAgainAsItOpensFromASaveIsTheFirstSave) {
    const std::string document =
        Fields() + R"(<Scenes><Scene Id="Lab"/></Scenes><GUI><GUIPanel Id="Tablet" DataContext="Box"><Triggers>
        <Trigger><Conditions>)" +
        Flag("A") + "</Conditions><Actions>" + Note("a") + R"(<Wait Duration="0.28"/>)" + Note("b") +
        R"(<CompositeAction><Wait Duration="0.1"/>)" + Note("c") +
        "</CompositeAction></Actions></Trigger></Triggers></GUIPanel></GUI>";
    static const std::regex clock{R"re( SecondsSinceIteration="[^"]*")re"};
    for (const bool views : {false, true}) {
        for (const int moment : {0, 3, 13, 14, 20}) {
            SCOPED_TRACE(
                Format("{0}, saved {1} steps after the list began", views ? "with views" : "without views", moment));
            IsKelvoAvailable = true;
            HasViews = views;
            Start(document);
            Raise("A");
            Step(moment);
            const std::string first = Save();
            ResumeNextStart();
            Load(first);
            GetEngine().StartInitialize();
            ASSERT_FALSE(GetEngine().IsPlayerStart()) << "The lab opened at once, so that it was never saved opening";
            ResumeStepByStep(Save());
            ASSERT_TRUE(GetEngine().IsInitialized());
            EXPECT_EQ(
                FirstTimelessDifference(std::regex_replace(first, clock, ""), std::regex_replace(Save(), clock, "")),
                "");
        }
    }
}

// Whenever a save is taken while the lab is not on a scene of its own (the loader shows as it opens, fresh, from a save
// or from a save a first try did not open, or it goes through the loader to another room later, or it is left on the
// way) that save names the room that the lab is on its way to, and none but the lab's rooms. Saved again as it opens
// from there, it is that save once more, and the lab it opens is in that room, with the way back from an exploration:
// from one opened over another too, back through that one to the room under both.
TEST_F(ResumeTest, ASaveTakenWhileTheLabIsOnNoSceneOfItsOwnResumesInTheRoomItWasGoingTo) {
    const auto document = [](const std::string& current) {
        std::string fields = Fields();
        fields.insert(fields.find("</Fields>"),
                      R"(<Field Id="D" Type="bool" Value="false"/><Field Id="E" Type="bool" Value="false"/>)");
        return fields + "<Scenes" + current + R"(><Scene Id="Lab"><Elements><Element Id="Bench" IsFocusable="true"/>
            </Elements></Scene><Scene Id="Store"/><ExplorationScene Id="Cell"><Elements>
            <Element Id="Slide" IsFocusable="true"/></Elements></ExplorationScene><ExplorationScene Id="Deep"/></Scenes>
            <GUI><GUIPanel Id="Tablet" DataContext="Box"><Triggers>
            <Trigger><Conditions>)" +
               Flag("A") + R"(</Conditions><Actions><ShowScene SceneId="Store"/></Actions></Trigger>
            <Trigger><Conditions>)" +
               Flag("B") + R"(</Conditions><Actions><ShowExplorationScene SceneId="Cell"/></Actions></Trigger>
            <Trigger><Conditions>)" +
               Flag("C") + R"(</Conditions><Actions><HideExplorationScene/></Actions></Trigger>
            <Trigger><Conditions>)" +
               Flag("D") + R"(</Conditions><Actions><ShowScene SceneId="Lab"/></Actions></Trigger>
            <Trigger><Conditions>)" +
               Flag("E") + R"(</Conditions><Actions><ShowExplorationScene SceneId="Deep"/></Actions></Trigger>
            </Triggers></GUIPanel></GUI>)";
    };
    const auto withScenes = [&](const std::string& scenes) {
        std::string shaped = document("");
        const std::size_t begin = shaped.find("<Scene Id=");
        shaped.replace(begin, shaped.find("</Scenes>") - begin, scenes);
        return shaped;
    };
    const std::string bench = R"(<Elements><Element Id="Bench" IsFocusable="true"/></Elements>)";
    const auto isIn = [this](const std::string& room) {
        const Ptr<Scene> current = GetEngine().GetScenes()->GetCurrentScene();
        return GetEngine().IsInitialized() && GetEngine().IsPlayerStart() && current && current->GetId() == room &&
               current->IsShown();
    };
    const auto arrive = [&](const std::string& id) {
        ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == id; }, 5));
        Step();
    };
    const auto inStore = [&] {
        Start(document(""));
        Raise("A");
        arrive("Store");
        return Save();
    };
    // In the exploration "Cell" with its "Slide" focused, from the room with its "Bench" focused.
    const auto inTheCellFromTheBench = [&] {
        Start(document(""));
        Find<Element>("Bench").Focus(true);
        Step();
        Raise("B");
        arrive("Cell");
        Find<Element>("Slide").Focus(true);
        Step();
    };
    const auto unload = [this] { GetEngine().StartCoroutine(GetEngine().GetScenes()->UnloadScene(nullptr)); };
    // Without views a scene loads at once; these take three frames.
    Callback finishLoad;
    const auto loadSlowly = [&](const std::string& id) {
        Find<Scene>(id).OnSceneLoad = {
            Testing::Owner(), [&](const std::string&, const Callback& onDownloaded) { finishLoad = onDownloaded; }};
    };
    // Opens a document, or a save, whose room loads slowly; a room that is empty loads at once.
    const auto open = [&](const std::string& document, const std::string& room, bool isResume) {
        if (isResume) {
            ResumeNextStart();
        }
        Load(document);
        if (!room.empty()) {
            loadSlowly(room);
        }
        GetEngine().StartInitialize();
    };
    const struct {
        const char* Name;
        /// Brings a lab to the moment from which each frame is saved.
        std::function<void()> Begin;
        std::string Room;
        std::string Background;
        /// Frames saved after the beginning; none until the lab has opened in its room.
        int Frames = 0;
        /// Whether the element focused in the background is focused again once the exploration is left.
        bool RefocusesBackground = true;
        /// The element focused in the background, or none where this test does not look at it.
        std::string Focused = "Bench";
    } moments[] = {
        {"a fresh lab opens, its document naming no scene", [&] { open(document(""), "Lab", false); }, "Lab", ""},
        {"a fresh lab opens in the scene that its document names",
         [&] { open(document(R"( CurrentSceneId="Store")"), "Store", false); }, "Store", ""},
        {"a lab opens from a save", [&] { open(inStore(), "Store", true); }, "Store", ""},
        {"a lab opens from a save that a first try left unopened",
         [&] {
             const std::string saved = inStore();
             open(saved, "", true);
             Step(2);
             Stop();
             open(saved, "Store", true);
         },
         "Store", ""},
        {"the lab goes through the loader to another room",
         [&] {
             Start(document(""));
             loadSlowly("Store");
             Raise("A");
         },
         "Store", ""},
        {"the lab goes from a room into an exploration",
         [&] {
             Start(document(""));
             loadSlowly("Cell");
             Find<Element>("Bench").Focus(true);
             Step();
             Raise("B");
         },
         "Cell", "Lab"},
        {"the lab goes from an exploration into another",
         [&] {
             inTheCellFromTheBench();
             loadSlowly("Deep");
             Raise("E");
         },
         "Deep", "Cell", 0, true, "Slide"},
        {"the lab goes from an exploration to another room",
         [&] {
             inTheCellFromTheBench();
             loadSlowly("Store");
             Raise("A");
         },
         "Store", ""},
        {"a fresh lab opens on its first scene, an exploration",
         [&] {
             open(withScenes(R"(<ExplorationScene Id="Cell"/><Scene Id="Lab">)" + bench + R"(</Scene>)"), "Cell",
                  false);
         },
         "Cell", ""},
        {"a fresh lab of one scene opens",
         [&] { open(withScenes(R"(<Scene Id="Lab">)" + bench + "</Scene>"), "Lab", false); }, "Lab", ""},
        {"the lab is asked for another room while one loads",
         [&] {
             Start(document(""));
             loadSlowly("Store");
             Raise("A");
             Step();
             loadSlowly("Lab");
             Raise("D");
         },
         "Lab", ""},
        {"the lab is asked for an exploration while a room loads",
         [&] {
             Start(document(""));
             loadSlowly("Store");
             Raise("A");
             Step();
             loadSlowly("Cell");
             Raise("B");
         },
         // What lies behind an exploration is the scene current when it was asked for, which is the one left.
         "Cell", "Lab", 0, false},
        {"the lab is left while the loader shows as it opens",
         [&] {
             open(document(""), "", false);
             unload();
         },
         "Lab", "", 6},
        {"the lab is left on its way to another room",
         [&] {
             Start(document(""));
             loadSlowly("Store");
             Raise("A");
             Step();
             unload();
         },
         "Store", "", 6},
    };
    // The request for a scene is over once it is saved: the resumed lab opens in that scene.
    static const std::regex overWhenSaved{
        R"re((<(ShowScene|ShowExplorationScene|HideExplorationScene) [^>]*?) IsRunning="true")re"};
    // Whether the learner explores follows the scene shown, which is the loader while the lab opens; the resumed lab
    // is checked to explore again once it is in its room.
    static const std::regex exploring{R"re((<ExplorationMode[^>]*?) IsExploring="true")re"};
    const auto timeless = [](const std::string& saved) {
        static const std::regex clock{R"re( SecondsSinceIteration="[^"]*")re"};
        return std::regex_replace(std::regex_replace(std::regex_replace(saved, clock, ""), overWhenSaved, "$1"),
                                  exploring, "$1");
    };
    const auto autosave = [this] {
        return Kelvo::WebRequest::ToLocalPath(Helpers::WWWLoaderHelper::Default().GenerateSaveGamePath(
            GetEngine().GetPathHelper()->GetSimulationPath("") + std::string(ModelSavingInfo::AutosaveFileName)));
    };
    for (const auto& moment : moments) {
        IsKelvoAvailable = true;
        moment.Begin();
        std::vector<std::string> saves;
        for (int frame = 0; moment.Frames ? frame < moment.Frames : !isIn(moment.Room) && frame < 100; ++frame) {
            // Every other one is the learner's own, which the engine writes as the autosave.
            if (frame % 2 == 0) {
                saves.push_back(Save());
            } else {
                const std::string forcedSave = autosave();
                std::filesystem::remove(forcedSave);
                GetEngine().SaveGame();
                Helpers::Serialization::SaveWriter::Settle();
                ASSERT_TRUE(std::filesystem::exists(forcedSave))
                    << moment.Name << ", frame " << frame << ": " << Text::Join("\n", Log.Errors());
                saves.push_back(File::ReadAllText(forcedSave));
            }
            Step();
            if (finishLoad && frame == 2 && !moment.Frames) {
                std::exchange(finishLoad, nullptr)();
            }
        }
        finishLoad = nullptr;
        ASSERT_GE(saves.size(), 2U) << moment.Name << ": the lab was in its room before both kinds of save were taken";
        for (std::size_t frame = 0; frame < saves.size(); ++frame) {
            SCOPED_TRACE(Format("{0}, saved {1} frames after", moment.Name, frame));
            const std::string& saved = saves[frame];
            const std::regex room{Format(R"(<Scenes[^>]* CurrentSceneId="{0}")", moment.Room)};
            const bool namesTheRoom = std::regex_search(saved, room);
            std::smatch written;
            std::regex_search(saved, written, std::regex("<Scenes[^>]*>"));
            EXPECT_TRUE(namesTheRoom) << written.str();
            EXPECT_THAT(saved, testing::Not(testing::ContainsRegex(R"re(<Scene Id="[0-9a-f]{8}-)re")));
            if (!namesTheRoom) {
                continue;
            }
            ResumeNextStart();
            Load(saved);
            GetEngine().StartInitialize();
            ASSERT_FALSE(GetEngine().IsPlayerStart());
            const std::string again = Save();
            EXPECT_EQ(FirstTimelessDifference(timeless(saved), timeless(again)), "");
            ResumeNextStart();
            Load(again);
            GetEngine().StartInitialize();
            const bool arrived = RunUntil([&] { return isIn(moment.Room); }, 5);
            EXPECT_TRUE(arrived) << "The lab opened in " << GetEngine().GetScenes()->GetCurrentSceneId();
            if (!arrived) {
                continue;
            }
            Step();
            const Collections::SceneCollection& scenes = *GetEngine().GetScenes();
            EXPECT_EQ(scenes.GetBackgroundSceneId(), moment.Background);
            EXPECT_EQ(GetEngine().GetExplorationMode()->IsExploring(), Is<ExplorationScene>(scenes.GetCurrentScene()));
            if (!moment.Background.empty()) {
                Raise("C");
                EXPECT_TRUE(RunUntil([&] { return scenes.GetCurrentSceneId() == moment.Background; }, 5));
                if (!moment.Focused.empty()) {
                    EXPECT_EQ(Find<Element>(moment.Focused).IsFocused(), moment.RefocusesBackground);
                }
                // The way out of a covered exploration leads on to the room behind it, with its element focused.
                if (moment.Background != "Lab") {
                    Raise("C", false);
                    Step();
                    Raise("C");
                    EXPECT_TRUE(RunUntil([&] { return scenes.GetCurrentSceneId() == "Lab"; }, 5));
                    EXPECT_TRUE(Find<Element>("Bench").IsFocused());
                }
            }
        }
    }
}

// A list that waits for the end of a film goes on when the film ends; saved while the film shows, by a save from
// before saves kept how far it had played, and resumed, the lab does not show that film again and tells of its end once
// the learner is in it, so that the list goes on there too and does not wait for good. So too where two lists wait for
// its end, a film follows another, the save is taken again as the lab opens from the first, and a list comes to its
// wait for the end only some time after the film began, in the lab resumed or in one resumed again from a save taken
// before the list came to its wait. Each lab, played or resumed, comes to the same trace.
TEST_F(ResumeTest, EveryListThatWaitsForTheEndOfAFilmSavedWhileItShowsGoesOnOnceResumed) {
    IsKelvoAvailable = true;
    const auto lab = [](const std::string& triggers) {
        return Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box"><Triggers>)" +
               triggers + "</Triggers></Element></Elements></Scene></Scenes>";
    };
    const auto list = [](const std::string& actions) {
        return "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + actions + "</Actions></Trigger>";
    };
    const std::string wait = R"(<WaitForNotification Notification="AnimationEnded"/>)";
    const struct {
        const char* Name;
        std::string Document;
        /// Films shown before the one that the save breaks into.
        int EarlierFilms;
        bool IsSavedAgainAsItOpens;
        std::string Trace;
    } cases[] = {
        {"one list waits for the film", lab(list(R"(<ShowMedia Source="film"/>)" + wait + Note("after"))), 0, false,
         ";after"},
        {"two lists wait for one film",
         lab(list(R"(<ShowMedia Source="film"/>)" + wait + Note("one")) + list(wait + Note("two"))), 0, false,
         ";two;one"},
        {"a film that follows another",
         lab(list(R"(<ShowMedia Source="first"/>)" + wait + Note("first") + R"(<ShowMedia Source="second"/>)" + wait +
                  Note("second"))),
         1, false, ";first;second"},
        {"saved again as the lab opens from the first save",
         lab(list(R"(<ShowMedia Source="film"/>)" + wait + Note("after"))), 0, true, ";after"},
        {"a list that comes to its wait later",
         lab(list(R"(<ShowMedia Source="film"/><Wait Duration="0.5"/>)" + wait + Note("after"))), 0, false, ";after"},
        {"a list that comes to its wait later, saved again before it does",
         lab(list(R"(<ShowMedia Source="film"/><Wait Duration="0.5"/>)" + wait + Note("after"))), 0, true, ";after"},
    };
    for (const auto& variant : cases) {
        for (const bool isResumed : {false, true}) {
            SCOPED_TRACE(Format("{0}, {1}", variant.Name, isResumed ? "resumed during the film" : "played"));
            Start(variant.Document);
            Raise("A");
            Step(2);
            for (int earlier = 0; earlier < variant.EarlierFilms; ++earlier) {
                GetEngine().GetMediaCenter()->SetIsShowMedia(false);
                Step(2);
            }
            ASSERT_TRUE(GetEngine().GetMediaCenter()->IsShowMedia());
            if (isResumed) {
                const std::string saved = WithoutFilmTimes(Save());
                ASSERT_THAT(saved, testing::HasSubstr("MediaUnderWay"));
                ResumeNextStart();
                Start(saved);
                if (variant.IsSavedAgainAsItOpens) {
                    Step();
                    Resume();
                }
                EXPECT_FALSE(GetEngine().GetMediaCenter()->IsShowMedia());
            } else {
                RunFor(1);
                GetEngine().GetMediaCenter()->SetIsShowMedia(false);
            }
            RunFor(1);
            EXPECT_EQ(GetTrace(), variant.Trace);
            // A resumed lab's save keeps the film whose end it told, until another starts.
            EXPECT_EQ(Save().find("MediaUnderWay") != std::string::npos, isResumed);
        }
    }
}

// A resumed lab tells of the end of the film that a save from before saves kept how far it had played broke into once,
// as the lab that went on saw it end once: a lab resumed again, from a save taken before or after that end was told,
// tells it no more, and a list that comes to its wait for the end only later still goes on. A trigger notes each end
// told.
TEST_F(ResumeTest, TheEndOfAFilmSavedWhileItShowsIsToldOnceHoweverOftenTheLabIsResumed) {
    IsKelvoAvailable = true;
    const auto lab = [](const std::string& actions) {
        return Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box"><Triggers>
            <NotificationTrigger Notification="AnimationEnded"><Actions>)" +
               Note("end") + "</Actions></NotificationTrigger><Trigger><Conditions>" + Flag("A") +
               "</Conditions><Actions>" + actions +
               "</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>";
    };
    const std::string wait = R"(<WaitForNotification Notification="AnimationEnded"/>)" + Note("after");
    const struct {
        const char* Name;
        std::string Document;
    } labs[] = {
        {"a list waits for the film", lab(R"(<ShowMedia Source="film"/>)" + wait)},
        {"a list comes to its wait later", lab(R"(<ShowMedia Source="film"/><Wait Duration="0.5"/>)" + wait)},
    };
    enum class Again { BeforeTheLearnerIsIn, OnceTheLearnerIsIn, ASecondLater };
    const struct {
        const char* Name;
        std::vector<Again> Resumes;
    } paths[] = {
        {"resumed once", {}},
        {"saved again behind the loader", {Again::BeforeTheLearnerIsIn}},
        {"saved again once the learner is in", {Again::OnceTheLearnerIsIn}},
        {"saved again a second later", {Again::ASecondLater}},
        {"saved again three times", {Again::OnceTheLearnerIsIn, Again::BeforeTheLearnerIsIn, Again::ASecondLater}},
    };
    for (const auto& variant : labs) {
        SCOPED_TRACE(variant.Name);
        Start(variant.Document);
        Raise("A");
        Step(2);
        ASSERT_TRUE(GetEngine().GetMediaCenter()->IsShowMedia());
        const std::string saved = WithoutFilmTimes(Save());
        RunFor(1);
        GetEngine().GetMediaCenter()->SetIsShowMedia(false);
        RunFor(1);
        const std::string played = GetTrace();
        ASSERT_EQ(played, ";end;after");

        for (const auto& path : paths) {
            SCOPED_TRACE(path.Name);
            ResumeNextStart();
            Start(saved);
            for (const Again again : path.Resumes) {
                if (again == Again::BeforeTheLearnerIsIn) {
                    ResumeNextStart();
                    Load(Save());
                    GetEngine().StartInitialize();
                    ASSERT_FALSE(GetEngine().IsPlayerStart());
                    const std::string behindTheLoader = Save();
                    ResumeNextStart();
                    Start(behindTheLoader);
                    continue;
                }
                if (again == Again::ASecondLater) {
                    RunFor(1);
                }
                Resume();
            }
            RunFor(1);
            EXPECT_EQ(GetTrace(), played);
        }
    }
}

// A wait that has heard its notification ends at its next step. A save taken between the two, as one taken by a
// trigger on that same notification is, resumes with the wait ending at its first step, where nothing would tell it
// again: for any notification, with or without the parameter that it must carry.
TEST_F(ResumeTest, AWaitSavedAfterItHeardItsNotificationEndsOnceResumed) {
    const struct {
        const char* Name;
        std::string Wait;
        std::function<void(Engine&)> Tell;
    } waits[] = {
        {"a phase of that name", R"(<WaitForNotification Notification="PhaseCompleted" Parameter="weighed"/>)",
         [](Engine& engine) { engine.BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "weighed"); }},
        {"any closed popup", R"(<WaitForNotification Notification="PopupClosed"/>)",
         [](Engine& engine) { engine.BroadcastNotification(Model::Enums::Notification::PopupClosed, "Tablet"); }},
        {"the end of a move of the view", R"(<WaitForNotification Notification="ZoomFinished"/>)",
         [](Engine& engine) { engine.BroadcastNotification(Model::Enums::Notification::ZoomFinished, ""); }},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.Name);
        StartScene(R"(<Element Id="Box" DataContext="Box"><Triggers><Trigger><Conditions>)" + Flag("A") +
                       "</Conditions><Actions>" + wait.Wait + Note("after") +
                       "</Actions></Trigger></Triggers></Element>",
                   Fields());
        Raise("A");
        Step(2);
        ASSERT_EQ(GetTrace(), "");
        wait.Tell(GetEngine());
        const std::string saved = Save();
        Step();
        ASSERT_EQ(GetTrace(), ";after") << "the lab that went on";
        Resume(saved);
        RunFor(1);
        EXPECT_EQ(GetTrace(), ";after");
    }
}

// What has heard a notification and is saved before it has gone on keeps what it heard, for every notification that
// the engine tells: a list's wait, which ends at its next step, and a condition, which stays matched while it is
// active, so that a trigger that waits for it and for another condition still runs once the other holds.
TEST_F(ResumeTest, WhatHeardANotificationBeforeTheSaveGoesOnOnceResumedForEveryNotification) {
    // In the order of their values, from 1.
    const char* const notifications[] = {"ZoomedIn",           "ZoomedOut",   "ZoomFinished",   "MoveComplete",
                                         "SliderValueChanged", "PopupOpened", "PopupClosed",    "AnimationEnded",
                                         "SliderLocked",       "ShowMessage", "HideMessage",    "ShowConversation",
                                         "ShowTitle",          "HideTitle",   "PhaseCompleted", "MediaAnimationStarted",
                                         "SoundCompleted"};
    for (int value = 1; value <= static_cast<int>(std::size(notifications)); ++value) {
        const std::string name = notifications[value - 1];
        const std::string heard = Format(R"(Notification="{0}" Parameter="p")", name);
        const struct {
            const char* Name;
            std::string Trigger;
        } roads[] = {
            {"a wait", "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions><WaitForNotification " + heard +
                           "/>" + Note("after") + "</Actions></Trigger>"},
            {"a condition beside another", "<Trigger><Conditions><NotificationCondition " + heard + "/>" + Flag("B") +
                                               "</Conditions><Actions>" + Note("after") + "</Actions></Trigger>"},
        };
        for (const auto& road : roads) {
            SCOPED_TRACE(name + ", " + road.Name);
            StartScene(R"(<Element Id="Box" DataContext="Box"><Triggers>)" + road.Trigger + "</Triggers></Element>",
                       Fields());
            Raise("A");
            Step(2);
            GetEngine().BroadcastNotification(static_cast<Model::Enums::Notification>(value), "p");
            const std::string saved = Save();
            Raise("B");
            RunFor(1);
            ASSERT_EQ(GetTrace(), ";after") << "the lab that went on";
            Resume(saved);
            Raise("B");
            RunFor(1);
            EXPECT_EQ(GetTrace(), ";after");
        }
    }
}

// A drip is a list of waits and changes that a state runs, and frames come between its fixed steps: saved in a frame
// that took no fixed step, in one that did, as a wait begins, ends or runs, and resumed there and once more a few
// frames later, the lab drips on as the lab that was not saved: the same drops, against a beat of its own, and the
// same state at the end.
TEST_F(ResumeTest, ADripSavedAtAnyFrameBetweenOrAtItsFixedStepsDripsOnAsTheLabThatWentOn) {
    const std::string document =
        Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box">
        <StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
        <State Id="Dripping"><Elements><Element Id="Drop"><Triggers><Trigger><Actions>)" +
        Note("open") + R"(<Wait Duration="0.05"/><PlaySound SoundId="Drip"/>
        <Setter Target="{Binding Value, ElementId=Level}" Adjustment="+1"/>)" +
        Note("drop") + R"(<Wait Duration="0.07"/><Setter Target="{Binding Value, ElementId=Level}" Adjustment="+1"/>)" +
        Note("drop") + R"(<Wait Duration="0.03"/>)" + Note("shut") +
        R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup></StateGroups>
        <Triggers><Trigger><Conditions>)" +
        Flag("A") + R"(</Conditions><Actions><GotoState TargetElement="Box" StateId="Dripping"/><Wait Duration="0.28"/>
        <GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.01"/>
        <GotoState TargetElement="Box" StateId="Dripping"/><Wait Duration="0.2"/>
        <GotoState TargetElement="Box" StateId="Closed"/>)" +
        Note("closed") + "</Actions></Trigger>" + Beat(1) + "</Triggers></Element></Elements></Scene></Scenes>";
    // Frames of a third of a fixed step, and some of half of one, so that fixed steps fall at each place in them.
    const auto frameLength = [](int frame) { return frame % 5 == 4 ? 0.01 : FixedStep / 3; };
    constexpr int Frames = 130;
    Start(document);
    Raise("A");
    for (int frame = 0; frame < Frames; ++frame) {
        Frame(frameLength(frame));
    }
    RunFor(1);
    const std::string played = GetTrace();
    const std::string playedSave = Save();
    ASSERT_THAT(played, testing::HasSubstr(";open;drop;drop;shut"));
    ASSERT_THAT(played, testing::HasSubstr(";closed"));
    for (int moment = 0; moment < Frames - 10; ++moment) {
        SCOPED_TRACE(Format("saved after {0} frames", moment));
        Start(document);
        Raise("A");
        int frame = 0;
        for (; frame < moment; ++frame) {
            Frame(frameLength(frame));
        }
        Resume();
        for (; frame < moment + 7; ++frame) {
            Frame(frameLength(frame));
        }
        Resume();
        for (; frame < Frames; ++frame) {
            Frame(frameLength(frame));
        }
        RunFor(1);
        EXPECT_EQ(GetTrace(), played);
        EXPECT_EQ(FirstTimelessDifference(Clockless(playedSave), Clockless(Save())), "");
        if (HasFailure()) {
            break;
        }
    }
}

// Two films in a row, each waited for: saved at any frame, before, during or between them, resumed there and once
// more at any later frame, the lab comes to the same trace as the lab that went on, and to the same state but for the
// film whose end a resumed lab told itself.
TEST_F(ResumeTest, TwoFilmsInARowSavedAtAnyFrameAndAgainLaterComeToTheSameEnd) {
    IsKelvoAvailable = true;
    const std::string document =
        Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box"><Triggers>
        <NotificationTrigger Notification="AnimationEnded"><Actions>)" +
        Note("end") + "</Actions></NotificationTrigger><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" +
        Note("a") + R"(<ShowMedia Source="first"/><WaitForNotification Notification="AnimationEnded"/>)" + Note("b") +
        R"(<Wait Duration="0.1"/><ShowMedia Source="second"/><WaitForNotification Notification="AnimationEnded"/>)" +
        Note("c") + "</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>";
    constexpr int FilmSteps = 6;
    constexpr int Steps = 40;
    // A film that the lab shows ends after as many steps as any other.
    int shownFor = 0;
    const auto step = [&] {
        auto& media = *GetEngine().GetMediaCenter();
        shownFor = media.IsShowMedia() ? shownFor + 1 : 0;
        if (shownFor > FilmSteps) {
            media.SetIsShowMedia(false);
        }
        Step();
    };
    // Whether the film whose end a resumed lab told is kept as told is the resumed lab's own.
    static const std::regex told{R"re( (MediaUnderWay|IsMediaUnderWayEnded)="[^"]*")re"};
    const auto withoutTold = [](const std::string& saved) { return Clockless(std::regex_replace(saved, told, "")); };
    Start(document);
    Raise("A");
    for (int count = 0; count < Steps; ++count) {
        step();
    }
    const std::string played = GetTrace();
    const std::string playedSave = withoutTold(Save());
    ASSERT_EQ(played, ";a;end;b;end;c");
    for (int first = 0; first < Steps - 10; ++first) {
        for (int second = first; second < Steps - 10; second += 3) {
            SCOPED_TRACE(Format("saved after {0} steps, and again {1} steps after the start", first, second));
            Start(document);
            Raise("A");
            shownFor = 0;
            int count = 0;
            for (; count < first; ++count) {
                step();
            }
            Resume();
            shownFor = 0;
            for (; count < second; ++count) {
                step();
            }
            Resume();
            shownFor = 0;
            for (; count < Steps; ++count) {
                step();
            }
            EXPECT_EQ(GetTrace(), played);
            EXPECT_EQ(FirstTimelessDifference(playedSave, withoutTold(Save())), "");
            if (HasFailure()) {
                return;
            }
        }
    }
}

// An action that still runs when the lab is saved is running in the resumed lab as it opens, as in the saved one, and
// its end is heard once, when its list goes on: a text read out is read again, and the list goes on once it has been
// said; a hand's move, which a resumed lab does not make again, and whose end can no longer come, ends at the first
// step. Each action whose resume is of its own kind is here.
TEST_F(ResumeTest, AnActionRunningWhenSavedRunsInTheResumedLabUntilItsEndIsHeardOnce) {
    const struct {
        const char* Name;
        std::string Action;
        const char* Type;
        std::function<void()> Prepare;
        /// How long it runs, in seconds, in the lab that went on and in a resumed one.
        double Seconds;
        double SecondsOnceResumed;
    } actions[] = {
        {"a text read out that gets no audio", R"(<ReadOutText Text="Hello"/>)", "ReadOutText",
         [this] {
             Testing::ExpectLogged("ReadOutText got no audio for 'Hello', and goes on without it.");
             // Without a screen reader nothing ever answers with audio.
             GetRegistry().UnregisterFor<Interfaces::IAccessibilitySwitch>();
             SettingsAttributes = R"(IsAccessibilityMode="true")";
         },
         ReadOutText::SecondsToWaitForAudio, ReadOutText::SecondsToWaitForAudio},
        {"a hand that reaches for the box", R"(<AnimateHandTo TargetElement="Box"/>)", "AnimateHandTo",
         [this] { AreHandsInstant = false; }, 1000, 0},
        {"a hand that is sent back", R"(<AnimateHandTo IsReverse="true"/>)", "AnimateHandTo",
         [this] { AreHandsInstant = false; }, 1000, 0},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.Name);
        const std::string document = Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box"
            DataContext="Box"><Triggers><Trigger><Conditions>)" +
                                     Flag("A") + "</Conditions><Actions>" + Note("a") + action.Action + Note("b") +
                                     R"(</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>
            <Player><Hands><Hand Id="Right" HandType="Primary"/></Hands></Player>)";
        action.Prepare();
        int ends = 0;
        Action::WhenCompleted() += {Testing::Owner(), [&](const ActionEventArgs& event) {
                                        ends += event.Action.RuntimeType().GetName() == action.Type ? 1 : 0;
                                    }};
        Start(document);
        Raise("A");
        const double moment = std::min(action.Seconds / 3, 1.0);
        RunFor(moment);
        ASSERT_EQ(GetTrace(), ";a");
        const std::string saved = Save();
        ASSERT_THAT(saved, testing::ContainsRegex(std::string("<") + action.Type + R"([^>]* IsRunning="true")"));
        ResumeNextStart();
        Load(saved);
        GetEngine().StartInitialize();
        const std::string opening = Save();
        EXPECT_EQ(FirstTimelessDifference(Clockless(saved), Clockless(opening)), "");
        ASSERT_TRUE(RunUntil([&] { return GetEngine().IsInitialized(); }, 5));
        if (action.SecondsOnceResumed > 0) {
            RunFor(action.SecondsOnceResumed - 1);
            EXPECT_EQ(GetTrace(), ";a") << "The list went on before the action had done what it does";
            EXPECT_EQ(ends, 0);
        }
        RunFor(2);
        EXPECT_EQ(GetTrace(), ";a;b");
        EXPECT_EQ(ends, 1);
        Action::WhenCompleted().RemoveAllOf(Testing::Owner());
        Stop();
        AreHandsInstant = true;
        SettingsAttributes.clear();
    }
}

// What a list changes step by step outlasts a save at any of its steps, resumed there and again a few steps later, as
// in the lab that went on: a timer entered three times with its state, the temperature that setters give an element
// which inherits it from a parent that changes too, and the record of what an emptied container has held.
TEST_F(ResumeTest, WhatAListChangesStepByStepOutlastsASaveAtAnyStepAndAnother) {
    const std::string setTube = R"(<Setter Target="{Binding Temperature, ElementId=Tube}" )";
    const std::string setRack = R"(<Setter Target="{Binding Temperature, ElementId=Rack}" )";
    const std::string cup = R"(<ModifyContent TargetElement="Cup" )";
    const struct {
        const char* Name;
        /// In the scene beside the element "Box", which holds the triggers.
        std::string Elements;
        /// The list that the flag "A" starts.
        std::string Actions;
        /// The triggers beside it.
        std::string Triggers;
        std::string Trace;
    } cases[] = {
        // The lab clock tells of its time once a second.
        {"a timer entered three times with its state", "",
         R"(<GotoState TargetElement="Box" StateId="Open"/><Wait Duration="1.2"/>
            <GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.5"/>
            <GotoState TargetElement="Box" StateId="Open"/><Wait Duration="1.2"/>
            <GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.5"/>
            <GotoState TargetElement="Box" StateId="Open"/><Wait Duration="2.5"/>)" +
             Note("done"),
         "", ";rang;rang;done"},
        {"setters of an inherited temperature and of its parent's", R"(<Element Id="Rack" InheritTemperature="false"
            Temperature="20"><Elements><Element Id="Tube"><Elements><Element Id="Cap"/></Elements></Element>
            </Elements></Element>)",
         setTube + R"(Value="80"/><Wait Duration="0.1"/>)" + setTube + R"(Adjustment="5"/><Wait Duration="0.1"/>)" +
             setRack + R"(Value="37"/><Wait Duration="0.1"/>)" + setTube +
             R"(Adjustment="-2"/><Wait Duration="0.1"/>)" + setRack + R"(Adjustment="1"/><Wait Duration="0.1"/>)" +
             Note("done"),
         "", ";done"},
        {"setters that stop an element inheriting its temperature and start it again", R"(<Element Id="Rack"
            InheritTemperature="false" Temperature="20"><Elements><Element Id="Tube"><Elements><Element Id="Cap"/>
            </Elements></Element></Elements></Element>)",
         R"(<Setter Target="{Binding InheritTemperature, ElementId=Tube}" Value="false"/><Wait Duration="0.1"/>)" +
             setRack + R"(Value="37"/><Wait Duration="0.1"/>)" + setTube + R"(Value="50"/><Wait Duration="0.1"/>)" +
             setRack + R"(Adjustment="3"/><Wait Duration="0.1"/>)" +
             R"(<Setter Target="{Binding InheritTemperature, ElementId=Tube}" Value="true"/><Wait Duration="0.1"/>)" +
             setRack + R"(Value="60"/><Wait Duration="0.1"/>)" + Note("done"),
         R"(<Trigger><Conditions><DataCondition Target="{Binding Temperature, ElementId=Cap}" Value="60"/>
            </Conditions><Actions>)" +
             Note("cap") + "</Actions></Trigger>",
         ";cap;done"},
        {"a wait for a timer, in a list run three times", "",
         R"(<WaitForCondition><Conditions><TimerCondition Time="1.5"/></Conditions></WaitForCondition>)" + Note("one") +
             R"(<Wait Duration="0.3"/><WaitForCondition><Conditions><TimerCondition Time="1.5"/></Conditions>
            </WaitForCondition>)" +
             Note("two"),
         "", ";one;two"},
        {"an emptied container's record of what it held", R"(<Container Id="Cup"/>)",
         cup + R"(Mode="Add" Type="Water" Amount="1"/><Wait Duration="0.1"/>)" + cup +
             R"(Mode="Clear"/><Wait Duration="0.1"/>)" + cup + R"(Mode="Add" Type="Salt" Amount="2"/>
            <Wait Duration="0.1"/>)" +
             cup + R"(Mode="Remove" Type="Salt" Amount="2"/><Wait Duration="0.1"/>)" + Note("done"),
         "", ";done"},
    };
    const std::string timerState = R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Open"><Elements><Element Id="Clock"><Triggers><Trigger>
        <Conditions><TimerCondition Time="1.5"/></Conditions><Actions>)" +
                                   Note("rang") +
                                   "</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup>"
                                   "</StateGroups>";
    constexpr int Steps = 320;
    constexpr int Again = 5;
    for (const auto& test : cases) {
        const std::string document =
            Fields() + R"(<ContentTypes><ContentType Id="Water"/><ContentType Id="Salt"/></ContentTypes>
            <Scenes><Scene Id="Lab"><Elements>)" +
            test.Elements + R"(<Element Id="Box" DataContext="Box">)" + timerState + "<Triggers><Trigger><Conditions>" +
            Flag("A") + "</Conditions><Actions>" + test.Actions + "</Actions></Trigger>" + test.Triggers +
            "</Triggers></Element></Elements></Scene></Scenes>";
        Start(document);
        Raise("A");
        Step(Steps);
        const std::string played = GetTrace();
        const std::string playedSave = Clockless(Save());
        ASSERT_EQ(played, test.Trace) << test.Name;
        for (int moment = 0; moment < Steps - 2 * Again - 20; ++moment) {
            SCOPED_TRACE(Format("{0}, saved after {1} steps and {2} steps later", test.Name, moment, Again));
            Start(document);
            Raise("A");
            Step(moment);
            Resume();
            Step(Again);
            Resume();
            // Each resume took a step as it opened.
            Step(Steps - moment - Again - 2);
            EXPECT_EQ(GetTrace(), played);
            EXPECT_EQ(FirstTimelessDifference(playedSave, Clockless(Save())), "");
            if (HasFailure()) {
                break;
            }
        }
    }
}

// A hand's move that a save left running ends at the resumed lab's first step. Left before that step, by a state that
// the lab leaves and enters again, it is a new move when the state runs it again: it runs as long as any other, and
// its list waits for it, whether the state is left once or twice before the lab steps.
TEST_F(ResumeTest, AHandMoveLeftBeforeTheResumedLabStepsRunsInFullWhenItRunsAgain) {
    AreHandsInstant = false;
    const std::string document =
        Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box">
        <StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
        <State Id="Open"><Elements><Element Id="Reach"><Triggers><Trigger><Actions>)" +
        Note("a") + R"(<AnimateHandTo TargetElement="Box"/>)" + Note("b") +
        R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup></StateGroups>
        <Triggers><Trigger><Conditions>)" +
        Flag("A") + R"(</Conditions><Actions><GotoState TargetElement="Box" StateId="Open"/></Actions></Trigger>
        </Triggers></Element></Elements></Scene></Scenes>
        <Player><Hands><Hand Id="Right" HandType="Primary"/></Hands></Player>)";
    for (const int leaves : {1, 2}) {
        SCOPED_TRACE(Format("the state left {0} times", leaves));
        Start(document);
        Raise("A");
        RunFor(0.5);
        ASSERT_EQ(GetTrace(), ";a");
        const std::string saved = Save();
        ASSERT_THAT(saved, testing::ContainsRegex(R"(<AnimateHandTo[^>]* IsRunning="true")"));
        ResumeNextStart();
        Load(saved);
        GetEngine().StartInitialize();
        for (int leave = 0; leave < leaves; ++leave) {
            Find<Element>("Box").GotoState("Closed");
            Find<Element>("Box").GotoState("Open");
        }
        ASSERT_TRUE(RunUntil([&] { return GetEngine().IsInitialized(); }, 5));
        RunFor(3);
        EXPECT_THAT(GetTrace(), testing::Not(testing::HasSubstr(";b"))) << "The move run again ended at once";
        EXPECT_THAT(Save(), testing::ContainsRegex(R"(<AnimateHandTo[^>]* IsRunning="true")"));
    }
}

// What runs for a while, saved at every step from the one that starts it to the one after its last, resumed once and
// resumed again from its own save, is at each step of the resumed lab what it is at the same step of the lab that went
// on: the trace, what each part of it tells of itself and the save, and so at the end.
TEST_F(ResumeTest, WhatRunsForAWhileSavedAtAnyStepOfItResumesAsTheLabThatWentOn) {
    const auto listOnA = [](const std::string& actions) {
        return "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + actions +
               "</Actions></Trigger></Triggers>";
    };
    const std::string openState = R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Open"><Elements><Element Id="Clock"><Triggers><Trigger>
        <Conditions><TimerCondition Id="Countdown" Time="0.2"/></Conditions><Actions>)" +
                                  Note("rang") + R"(</Actions></Trigger></Triggers></Element></Elements></State>
        </States></StateGroup></StateGroups>)";
    const std::string FastClock = R"(<Time IterationsPerSecond="10"/>)";
    const struct {
        const char* Name;
        /// In the element "Box".
        std::string Inside;
        /// What is read of the running parts at each step: an id and a path from it.
        std::vector<std::pair<std::string, std::string>> Probes;
        /// How many steps after the learner's flag it runs.
        int Steps;
        /// What the trace holds at the end, in this order.
        std::string Played;
        std::string Rest = {};
    } cases[] = {
        {"a wait of whole steps",
         listOnA(Note("a") + R"(<Wait Id="Pause" Duration="0.2"/>)" + Note("b")),
         {{"Pause", "RemainingDuration"}, {"Pause", "IsRunning"}},
         12,
         ";a;b"},
        {"a wait of no whole number of steps",
         listOnA(Note("a") + R"(<Wait Id="Pause" Duration="0.13"/>)" + Note("b")),
         {{"Pause", "RemainingDuration"}, {"Pause", "IsRunning"}},
         8,
         ";a;b"},
        {"a wait that ends a nested list, and the list that holds it",
         listOnA(R"(<CompositeAction>)" + Note("a") + R"(<Wait Id="Pause" Duration="0.1"/></CompositeAction>)" +
                 Note("b") + R"(<Wait Id="Again" Duration="0.04"/>)" + Note("c")),
         {{"Pause", "RemainingDuration"}, {"Again", "RemainingDuration"}},
         9,
         ";a;b;c"},
        {"two waits that end at the same step",
         "<Triggers><Trigger><Conditions>" + Flag("A") + R"(</Conditions><Actions><Wait Duration="0.1"/>)" + Note("x") +
             "</Actions></Trigger><Trigger><Conditions>" + Flag("A") +
             R"(</Conditions><Actions><Wait Duration="0.06"/><Wait Duration="0.04"/>)" + Note("y") +
             "</Actions></Trigger></Triggers>",
         {},
         7,
         ";y;x"},
        {"a timer counting down by the lab clock's seconds",
         R"(<Triggers><Trigger><Conditions><TimerCondition Id="Countdown" Time="1"/></Conditions><Actions>)" +
             Note("rang") + "</Actions></Trigger></Triggers>",
         {{"Countdown", "Time"}, {"Countdown", "PercentCompleted"}, {"Countdown", "IsMatch"}},
         52,
         ";rang"},
        {"a timer counting down by a clock that ticks ten times a second",
         R"(<Triggers><Trigger><Conditions><TimerCondition Id="Countdown" Time="0.25"/></Conditions><Actions>)" +
             Note("rang") + "</Actions></Trigger></Triggers>",
         {{"Countdown", "Time"}, {"Countdown", "PercentCompleted"}, {"Countdown", "IsMatch"}},
         17,
         ";rang",
         FastClock},
        {"a timer that counts down again as its state is entered again",
         openState + listOnA(R"(<GotoState TargetElement="Box" StateId="Open"/><Wait Duration="0.3"/>
            <GotoState TargetElement="Box" StateId="Closed"/><GotoState TargetElement="Box" StateId="Open"/>)" +
                             Note("again")),
         {{"Countdown", "Time"}, {"Countdown", "IsMatch"}},
         28,
         ";rang;again;rang",
         FastClock},
        {"a timer left halfway through its countdown with its state",
         Text::Replace(openState, R"(Time="0.2")", R"(Time="0.5")") +
             listOnA(R"(<GotoState TargetElement="Box" StateId="Open"/><Wait Duration="0.25"/>
            <GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.3"/>)" +
                     Note("closed")),
         {{"Countdown", "Time"}, {"Countdown", "PercentCompleted"}, {"Countdown", "IsMatch"}},
         40,
         ";closed",
         FastClock},
        {"a timer counting down in a lab clock that runs faster for a while",
         openState +
             listOnA(
                 R"(<StartTimeLapse Multiplier="4" Minutes="0.002"/><GotoState TargetElement="Box" StateId="Open"/>)"),
         {{"Countdown", "Time"}, {"Countdown", "PercentCompleted"}},
         10,
         ";rang",
         FastClock},
        {"a data set that samples again and again",
         listOnA(R"(<Setter Target="{Binding Value, ElementId=Level}" Value="1"/>
            <StartRecordData DataSet="Data" Interval="0.06"/><Wait Duration="0.1"/>
            <Setter Target="{Binding Value, ElementId=Level}" Value="2"/><Wait Duration="0.13"/>
            <StopRecordData DataSet="Data"/>)" +
                 Note("stopped")),
         {},
         14,
         ";stopped",
         R"(<DataSets><DataSet Id="Data"><DataPoint Name="Height" Value="{Binding Value, ElementId=Level}"/>
            </DataSet></DataSets>)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string document = Fields() + test.Rest +
                                     Format(R"(<Scenes><Scene Id="Lab"><Elements>
            <Element Id="Box" DataContext="Box">{0}</Element></Elements></Scene></Scenes>)",
                                            test.Inside);
        const auto now = [&] {
            std::string seen = "trace " + GetTrace();
            for (const auto& [id, path] : test.Probes) {
                seen += Format("; {0}.{1} {2}", id, path, FindOrNull(id) ? ToText(Read(id, path)) : "gone");
            }
            return seen;
        };
        // The lab that went on, at the end of each step from the learner's flag on.
        const auto played =
            PlayResumedAtEveryStep(document, [this] { Raise("A"); }, now, test.Steps + 4, test.Steps + 1);
        if (!played) {
            return;
        }
        EXPECT_EQ(*played, test.Played);
    }
}

// The lab clock of a lab saved at any step, between two seconds or on one, and resumed tells the time that the clock
// of the lab that went on tells, step by step after it; where a save kept only the whole seconds, and each resume put
// the clock back by what the second had run.
TEST_F(ResumeTest, TheLabClockOfALabSavedAtAnyStepTellsTheTimeOfTheLabThatWentOn) {
    const auto now = [this] { return GetEngine().GetTime()->GetCurrentTime(); };
    for (int savedAt = 0; savedAt <= 60; ++savedAt) {
        SCOPED_TRACE(Format("saved after {0} steps", savedAt));
        Start(Fields());
        Step(savedAt);
        const std::string saved = Save();
        std::vector<DateTime> played;
        for (int step = 0; step < 8; ++step) {
            Step();
            played.push_back(now());
        }
        // The resume's opening takes the lab's next step.
        Resume(saved);
        EXPECT_EQ(now().ToString("HH:mm:ss.fffffff"), played[0].ToString("HH:mm:ss.fffffff"));
        for (std::size_t step = 1; step < played.size(); ++step) {
            Step();
            EXPECT_EQ(now().ToString("HH:mm:ss.fffffff"), played[step].ToString("HH:mm:ss.fffffff")) << step;
        }
    }
}

// The way back from explorations opened one from another, over a room, focuses in each scene that it comes back to the
// element that was focused there when the learner left it, whether the lab is saved and resumed on the way into an
// exploration, on the way back or in one, and however long the chain, also where the chain opens an exploration again
// (A B A, A B C B A); where the way back to an exploration focused the exploration itself, a save taken on the way back
// opened the resumed lab with nothing focused there, and a save that kept one way back with each exploration led out
// too soon from a chain that opened one twice.
TEST_F(ResumeTest, TheWayBackFromExplorationsFocusesWhatWasFocusedInEachSceneWhereverTheLabWasSaved) {
    const std::string document =
        Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Bench" IsFocusable="true"/>
        <Element Id="Stool" IsFocusable="true"/></Elements></Scene><ExplorationScene Id="Cell"><Elements>
        <Element Id="Slide" IsFocusable="true"/><Element Id="Lens" IsFocusable="true"/></Elements></ExplorationScene>
        <ExplorationScene Id="Deep"><Elements><Element Id="Core" IsFocusable="true"/></Elements></ExplorationScene>
        <ExplorationScene Id="Atom"><Elements><Element Id="Ring" IsFocusable="true"/></Elements></ExplorationScene>
        </Scenes>)";
    const std::map<std::string, std::vector<std::string>> elements{
        {"Lab", {"Bench", "Stool"}}, {"Cell", {"Slide", "Lens"}}, {"Deep", {"Core"}}, {"Atom", {"Ring"}}};
    static constexpr int LoadFrames = 3;
    // Each scene loads over some frames, so that a save can be taken on the way.
    std::vector<std::pair<int, Callback>> loads;
    const auto loadSlowly = [&] {
        loads.clear();
        for (const Ptr<Scene> scene : GetEngine().GetScenes()->ToVector()) {
            scene->OnSceneLoad = {Testing::Owner(), [&](const std::string&, const Callback& onDownloaded) {
                                      loads.emplace_back(LoadFrames, onDownloaded);
                                  }};
        }
    };
    const auto frame = [&] {
        Step();
        for (auto& [left, load] : std::exchange(loads, {})) {
            if (--left > 0) {
                loads.emplace_back(left, load);
            } else {
                load();
            }
        }
    };
    const auto current = [&] { return GetEngine().GetScenes()->GetCurrentSceneId(); };
    const auto focused = [&] {
        const Ptr<ViewModels::Focusable> object = GetEngine().GetFocusManager()->GetFocusedObject();
        return object ? object->GetId() : std::string("none");
    };
    const auto arrive = [&](const std::string& scene) {
        for (int frames = 0; frames < 50 && !(current() == scene && Find<Scene>(scene).IsShown() &&
                                              GetEngine().IsPlayerStart() && loads.empty());
             ++frames) {
            frame();
        }
        frame();
        return current() == scene;
    };
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random{seed};
        const auto draw = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        // No resume, or one while the request of that step is this many frames old.
        const int resumedStep = seed <= 6 ? -1 : draw(9);
        const int resumedFrame = draw(LoadFrames + 2);
        SCOPED_TRACE(Format("seed {0}, resumed at step {1}, frame {2}", seed, resumedStep, resumedFrame));
        Start(document);
        loadSlowly();
        Find<Element>("Bench").Focus(true);
        frame();
        // The scenes left, each with the element focused when it was left.
        std::vector<std::pair<std::string, std::string>> way;
        std::string walk;
        for (int step = 0; step < 9 || !way.empty(); ++step) {
            std::string destination;
            std::string focusOnArrival;
            // A chain may open again an exploration that lies on its way back, as A B A or A B C B A.
            if (!way.empty() && (step >= 9 || way.size() == 5 || draw(5) < 2)) {
                std::tie(destination, focusOnArrival) = way.back();
                way.pop_back();
                GetEngine().GetExplorationMode()->Hide();
            } else {
                static const std::array<const char*, 3> explorations{"Cell", "Deep", "Atom"};
                do {
                    destination = explorations[static_cast<std::size_t>(draw(3))];
                } while (destination == current());
                way.emplace_back(current(), focused());
                focusOnArrival = destination;
                GetEngine().GetScenes()->ShowScene(destination);
            }
            walk += " " + destination;
            SCOPED_TRACE("the way:" + walk);
            if (step == resumedStep) {
                for (int wait = 0; wait < resumedFrame; ++wait) {
                    frame();
                }
                const std::string saved = Save();
                ResumeNextStart();
                Load(saved);
                loadSlowly();
                GetEngine().StartInitialize();
            }
            ASSERT_TRUE(arrive(destination)) << "the lab is in " << current();
            EXPECT_EQ(focused(), focusOnArrival);
            if (draw(3) > 0) {
                const std::vector<std::string>& here = elements.at(destination);
                Find<Element>(here[static_cast<std::size_t>(draw(static_cast<int>(here.size())))]).Focus(true);
                frame();
            }
        }
        EXPECT_EQ(current(), "Lab");
        EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    }
}

// A wait in a list that runs only once something asks for it, a message's or a field's change, saved after that came
// and before the lab took its next step, or at any step after, waits on in the resumed lab as in the lab that went on,
// wherever the wait stands in the list and however the list was asked for; where the resumed list never went on.
TEST_F(ResumeTest, AWaitOfAListRunOnAMessageOrAChangeSavedBeforeItsFirstStepOrAfterWaitsAsInTheLabThatWentOn) {
    const struct {
        const char* Name;
        std::string Actions;
    } places[] = {
        {"a bare wait", R"(<Wait Id="Pause" Duration="0.1"/>)"},
        {"a wait first", R"(<Wait Id="Pause" Duration="0.1"/>)" + Note("b")},
        {"a wait between", Note("a") + R"(<Wait Id="Pause" Duration="0.1"/>)" + Note("b")},
        {"a wait last", Note("a") + R"(<Wait Id="Pause" Duration="0.1"/>)"},
        {"a wait in a nested list",
         R"(<CompositeAction><Wait Id="Pause" Duration="0.1"/></CompositeAction>)" + Note("b")},
        {"a wait of no whole number of steps", R"(<Wait Id="Pause" Duration="0.07"/>)" + Note("b")},
    };
    const std::string send = R"(<SendMessage Target="Box" Message="M"/>)";
    const std::string change = R"(<Setter Target="{Binding Value, ElementId=Watched}" Value="1"/>)";
    const auto messageHandler = [](const std::string& actions) {
        return R"(<MessageHandlers><MessageHandler Message="M"><Actions>)" + actions +
               "</Actions></MessageHandler></MessageHandlers>";
    };
    const auto changeHandler = [](const std::string& actions) {
        return R"(<Fields><Field Id="Watched" Type="double" Value="0"><ChangedHandler>)" + actions +
               "</ChangedHandler></Field></Fields>";
    };
    const struct {
        const char* Name;
        std::function<std::string(const std::string&)> Owner;
        /// What asks for the list.
        std::string Asking;
        /// Whether a list of the test's own asks, or a rule on the flag "A" at the lab's next step.
        bool IsByRule = false;
    } askers[] = {
        {"a message sent by a list", messageHandler, send},
        {"a message sent by a rule", messageHandler, send, true},
        {"a message sent by a rule after a wait", messageHandler, R"(<Wait Duration="0.04"/>)" + send, true},
        {"a field changed by a list", changeHandler, change},
        {"a field changed by a rule", changeHandler, change, true},
    };
    const auto now = [&] {
        return Format("trace {0}; Pause {1}", GetTrace(),
                      FindOrNull("Pause") ? Format("{0} left, running {1}", ToText(Read("Pause", "RemainingDuration")),
                                                   ToText(Read("Pause", "IsRunning")))
                                          : "gone");
    };
    constexpr int Last = 10;
    for (const auto& place : places) {
        for (const auto& asker : askers) {
            const std::string document =
                Fields() + Format(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box">{0}
                <Triggers><Trigger><Conditions>{1}</Conditions><Actions>{2}</Actions></Trigger></Triggers>
                </Element></Elements></Scene></Scenes>)",
                                  asker.Owner(place.Actions), Flag("A"), asker.IsByRule ? asker.Asking : "");
            const auto ask = [&] {
                if (asker.IsByRule) {
                    Raise("A");
                } else {
                    Run(asker.Asking);
                }
            };
            SCOPED_TRACE(Format("{0}, asked for by {1}", place.Name, asker.Name));
            if (!PlayResumedAtEveryStep(document, ask, now, Last, 3)) {
                return;
            }
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Actions

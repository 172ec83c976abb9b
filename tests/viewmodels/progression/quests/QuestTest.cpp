#include "viewmodels/progression/quests/Quest.h"

#include "core/IoCContainer.h"
#include "engine/services/IdleServices.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "localization/LocalizationHelper.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "save/DefaultSerializationStrategy.h"
#include "support/CatalogueTest.h"
#include "support/RecordingHost.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Hand.h"

#include <regex>

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;

class NotingSaves : public ::Assets::Zarar::Helpers::Serialization::DefaultSerializationStrategy {
    PLAIN_OBJECT(NotingSaves, DefaultSerializationStrategy)

public:
    void Save(IEngine&, Ptr<IDependencyObject>, const std::string& missionId) override {
        Missions.push_back(missionId);
    }

    std::vector<std::string> Missions;
};

class QuestTest : public Testing::CatalogueTest {
protected:
    static std::string Document(const std::string& missions) {
        return Fields() + R"(<Quests><Quest Id="Quest"><Missions>)" + missions + "</Missions></Quest></Quests>";
    }
    static std::string MissionOf(const std::string& id, const std::string& tasks, const std::string& attributes = "") {
        return Format(R"(<Mission Id="{0}" {1}><Tasks>{2}</Tasks></Mission>)", id, attributes, tasks);
    }
    static std::string TaskOf(const std::string& id, const std::string& children = "", int weight = 3) {
        return Format(R"(<Task Id="{0}" Weight="{1}" Instructions="Do it.">{2}</Task>)", id, weight, children);
    }
    static std::string Tag(const std::string& name, const std::string& children) {
        return Format("<{0}>{1}</{0}>", name, children);
    }

    void StartMission(const std::string& tasks, const std::string& attributes = "") {
        Start(Document(MissionOf("Mission", tasks, attributes)));
    }
    /// Starts the document with the saves that the engine asks for only noted, from the first step on.
    Ref<NotingSaves> StartNotingSaves(const std::string& document) {
        const auto saves = Make<NotingSaves>();
        saves->Initialize(nullptr);
        Load(document);
        GetEngine().SetSerializationStrategy(saves);
        Initialize();
        return saves;
    }
    Task& GetTask(const std::string& id) const { return Find<Task>(id); }
    double GetProgress() const { return Find<Quest>("Quest").GetMissions()->GetPercentCompleted(); }
    std::string IdsIn(const std::string& list) const {
        return Text::Join(",", Read("Mission", "Tasks." + list).As<std::vector<Ptr<Task>>>(),
                          [](Ptr<Task> task) { return task->GetId(); });
    }
};

TEST_F(QuestTest, SettlesMissionsWhoseConditionsHoldInOneUpdate) {
    const std::string done = Tag("CompletedWhen", "<TrueCondition/>") + Tag("StartActions", Note("start"));
    Load(Document(MissionOf("M1", TaskOf("T1", done)) + MissionOf("M2", TaskOf("T2", done)) +
                  MissionOf("M3", TaskOf("T3", done))));
    std::vector<std::string> changes;
    Find<Quest>("Quest").MissionChanging +=
        {Testing::Owner(), [&](Ptr<Mission> previous, Ptr<Mission> next) {
             changes.push_back((previous ? previous->GetId() : "") + ">" + next->GetId());
         }};
    const auto saves = Make<NotingSaves>();
    GetEngine().SetSerializationStrategy(saves);
    GetEngine().GetQuests()->Activate();

    Find<Quest>("Quest").Update();

    EXPECT_THAT(changes, ElementsAre(">M1", "M1>M2", "M2>M3"));
    EXPECT_THAT(saves->Missions, ElementsAre("M2", "M3", ""));
    EXPECT_TRUE(Find<Mission>("M3").IsCompleted());
    EXPECT_EQ(GetProgress(), 1);
    EXPECT_EQ(GetTrace(), "");
}

/// The checkpoint of the last mission is taken as it begins; a learner who comes back to a finished lab must find it
/// finished, with no mission to do again.
TEST_F(QuestTest, SavesTheEndOfAQuestPlayedInOrderOnceAndNotWhenResumedFinished) {
    struct Case {
        std::string QuestAttributes;
        std::string LastMissionAttributes;
        std::vector<std::string> Saves;
    };
    const std::vector<Case> cases = {
        {"", "", {"M2", ""}},
        {"", R"(IsAutoSave="false")", {}},
        {R"(MustStartInOrder="false")", "", {}},
    };
    for (const Case& test : cases) {
        const std::string document =
            Fields() +
            Format(R"(<Quests><Quest Id="Quest" {0}><Missions>{1}{2}</Missions></Quest></Quests>)",
                   test.QuestAttributes, MissionOf("M1", TaskOf("T1", Tag("CompletedWhen", Flag("A")))),
                   MissionOf("M2", TaskOf("T2", Tag("CompletedWhen", Flag("B"))), test.LastMissionAttributes));
        const Ref<NotingSaves> saves = StartNotingSaves(document);
        Raise("A");
        Step();
        Raise("B");
        Step(3);
        EXPECT_TRUE(Find<Mission>("M2").IsCompleted());
        EXPECT_EQ(saves->Missions, test.Saves) << test.QuestAttributes << test.LastMissionAttributes;

        const std::string finished = Save();
        ResumeNextStart();
        const Ref<NotingSaves> resumedSaves = StartNotingSaves(finished);
        Step(3);
        EXPECT_TRUE(Find<Mission>("M2").IsCompleted());
        EXPECT_THAT(resumedSaves->Missions, IsEmpty()) << test.QuestAttributes << test.LastMissionAttributes;
    }
}

/// A last mission skipped by a script, between two updates, ends the quest as well.
TEST_F(QuestTest, SavesTheEndOfAQuestWhoseLastMissionIsSkipped) {
    const std::string playable =
        Tag("CompletedWhen", Flag("A")) + Tag("AutoPlayActions", R"(<SetField Value="true" FieldId="A"/>)");
    const Ref<NotingSaves> saves = StartNotingSaves(Document(MissionOf("M1", TaskOf("T1", playable))));
    Run(R"(<SkipMission TargetMission="M1"/>)");
    EXPECT_TRUE(Find<Mission>("M1").IsCompleted());
    Step();
    EXPECT_THAT(saves->Missions, ElementsAre(""));
}

TEST_F(QuestTest, ReportsWeightedProgressOncePerTask) {
    Start(Document(MissionOf("M1", TaskOf("T1") + TaskOf("T2")) +
                   MissionOf("M2", TaskOf("T3", "", 2) + TaskOf("T4", "", 2), R"(IsAutoSave="false")")));
    Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    const auto host = Testing::RecordingHost::Install();

    std::vector<double> progress;
    for (const char* id : {"T1", "T2", "T3", "T4"}) {
        Run(Format(R"(<CompleteTask TargetTask="{0}"/>)", id));
        Step();
        progress.push_back(GetProgress());
    }

    EXPECT_THAT(progress, ElementsAre(0.3, 0.6, 0.8, 1.0));
    EXPECT_THAT(host->Calls, Contains(HasSubstr(R"("Event":"Progress")")).Times(4));
}

TEST_F(QuestTest, KeepsItsListsInDocumentOrderWhateverTheOrderOfPlay) {
    StartMission(TaskOf("T1") + TaskOf("T2", Tag("SkippedWhen", Flag("A"))) + TaskOf("T3") + TaskOf("T4", "", 1),
                 R"(MustStartInOrder="false")");
    GetTask("T3").ForceComplete(true);
    GetTask("T1").ForceComplete(true);
    Raise("A");
    Step();

    EXPECT_EQ(IdsIn("UnlockedList"), "T1,T2,T3,T4");
    EXPECT_EQ(IdsIn("CompletedList"), "T1,T3");
    EXPECT_EQ(IdsIn("SkippedList"), "T2");
    EXPECT_EQ(IdsIn("AvailableList"), "T4");
    EXPECT_EQ(GetProgress(), 0.9);

    Find<Mission>("Mission").GetTasks()->Remove(GetTask("T4"));
    Step();
    EXPECT_TRUE(Find<Mission>("Mission").IsCompleted());
}

/// A card bound to a task's displayed instructions, or to its instructions or else its title, reads them translated
/// and follows every change of either while the task is open; a task that is not open yet reads translated too, as a
/// list of what is to come shows it.
TEST_F(QuestTest, ATasksDisplayedInstructionsAndTitleAreTranslatedAndFollowEveryChange) {
    const std::string flip =
        "{{ConditionalSelector Condition={{Binding Value, ElementId=A}}, True='{0}', False='{1}'}}";
    // Each display as a card shows it: through a binding that hears of its changes.
    std::string cards;
    for (const char* task : {"Open", "Next"}) {
        for (const char* display : {"InstructionsDisplay", "InstructionsOrTitleDisplay"}) {
            cards +=
                Format(R"(<Field Id="{0}{1}" Type="string" Value="{{Binding {1}, ElementId={0}}}"/>)", task, display);
        }
    }
    Load(Fields() + "<Fields>" + cards + "</Fields>" + R"(<Quests><Quest Id="Quest"><Missions>)" +
         MissionOf("Mission",
                   Format(R"(<Task Id="Open" Title="{0}" Instructions="{1}"><CompletedWhen>{2}</CompletedWhen></Task>)",
                          Format(flip, "Title on", "Title off"), Format(flip, "", "Say off"), Flag("B")) +
                       Format(R"(<Task Id="Next" Title="{0}" Instructions="{1}"/>)",
                              Format(flip, "Title on", "Title off"), Format(flip, "Say on", ""))) +
         "</Missions></Quest></Quests>");
    const auto helper = GetEngine().GetLocalizationHelper();
    for (const char* english : {"Title on", "Title off", "Say on", "Say off"}) {
        helper->SetCommonTranslation(english, Format("{0} (de)", english));
    }
    Initialize();
    // For each moment: the field, then what each task shows as its instructions and as its instructions or title.
    const std::vector<std::tuple<bool, std::string, std::string, std::string, std::string>> moments{
        {false, "Say off (de)", "Say off (de)", "", "Title off (de)"},
        {true, "", "Title on (de)", "Say on (de)", "Say on (de)"},
        {false, "Say off (de)", "Say off (de)", "", "Title off (de)"},
    };
    for (const auto& [isOn, open, openOrTitle, next, nextOrTitle] : moments) {
        Raise("A", isOn);
        Step();
        const std::string when = isOn ? "with the field on" : "with the field off";
        EXPECT_EQ(Read("OpenInstructionsDisplay", "Value").As<std::string>(), open) << when;
        EXPECT_EQ(Read("OpenInstructionsOrTitleDisplay", "Value").As<std::string>(), openOrTitle) << when;
        EXPECT_EQ(Read("NextInstructionsDisplay", "Value").As<std::string>(), next) << when;
        EXPECT_EQ(Read("NextInstructionsOrTitleDisplay", "Value").As<std::string>(), nextOrTitle) << when;
    }
}

TEST_F(QuestTest, CompletesATaskOnlyAfterItsActionsHaveEnded) {
    StartMission(TaskOf("T1", Tag("CompletedWhen", Flag("A")) + Tag("SkippedWhen", Flag("A")) +
                                  Tag("CompletedActions", Note("once") + R"(<Wait Duration="1"/>)")) +
                 TaskOf("T2"));
    Raise("A");
    RunFor(0.5);
    EXPECT_FALSE(GetTask("T1").IsDone());
    EXPECT_THAT(FailureOfRunning(R"(<CompleteTask TargetTask="T2"/>)"), HasSubstr("complete a locked task (T2)"));

    RunFor(1);
    EXPECT_TRUE(GetTask("T1").IsCompleted());
    EXPECT_FALSE(GetTask("T1").IsSkipped());
    EXPECT_TRUE(GetTask("T2").IsUnlocked());
    EXPECT_EQ(GetTrace(), ";once");
}

TEST_F(QuestTest, StoresTheWholeTimeSpent) {
    StartMission(TaskOf("T1"));
    GetEngine().GetTime()->SetCurrentTime(GetTask("T1").GetStartTime() + TimeSpan::FromSeconds(125));
    GetTask("T1").ForceComplete(true);
    Step();

    EXPECT_EQ(GetTask("T1").GetSecondsSpent(), 125);
    EXPECT_TRUE(Find<Mission>("Mission").IsCompleted());
    EXPECT_EQ(Find<Mission>("Mission").GetSecondsSpent(), 0);
}

TEST_F(QuestTest, FailsOnceOnAPassingConditionAndNotAgainAfterAResume) {
    StartMission(TaskOf("T1", Tag("FailedWhen", Flag("A")) + Tag("FailedActions", Note("failed"))) + TaskOf("T2"));
    Raise("A");
    Raise("A", false);
    Step(3);
    EXPECT_EQ(GetTrace(), ";failed");
    EXPECT_FALSE(GetTask("T2").IsUnlocked());
    EXPECT_THAT(FailureOf([&] { GetTask("T1").Fail(); }), HasSubstr("FailedWhen.IsMatch is false"));

    Resume();
    Step(3);
    EXPECT_EQ(GetTrace(), ";failed");

    // The resume is no new start: as in the game played on, the task does not fail twice.
    Raise("A");
    Step();
    EXPECT_EQ(GetTrace(), ";failed");
    GetTask("T1").Start();
    Step();
    EXPECT_EQ(GetTrace(), ";failed;failed");
}

TEST_F(QuestTest, ResumesStartActionsWhereTheSaveLeftThem) {
    StartMission(TaskOf("T1", Tag("StartActions", Note("before") + R"(<Wait Duration="1"/>)" + Note("after"))));
    Resume();
    RunFor(2);
    EXPECT_EQ(GetTrace(), ";before;after");
}

/// What a task's start actions did before a save is done once, however often the lab is saved and resumed and at
/// whatever moment of a resumed lab's opening the next save is taken: each chain of resumes ends where the lab that
/// went on ends, with the same trace of what the start actions did.
TEST_F(QuestTest, StartActionsRunOnceThroughAnyChainOfResumesSavedAtAnyMoment) {
    const std::string wait = R"(<Wait Duration="0.5"/>)";
    const struct {
        const char* Name;
        std::string Actions;
    } kinds[] = {
        {"a setter", Note("a")},
        {"two setters", Note("a") + Note("b")},
        {"a setter, a wait, a setter", Note("a") + wait + Note("b")},
        {"a wait, then a setter", wait + Note("a")},
        {"a setter between two waits", wait + Note("a") + wait},
        {"a film, then a setter", R"(<ShowMedia Source="film"/>)" + Note("a")},
        {"nested lists", "<CompositeAction>" + Note("a") + wait + "</CompositeAction>" + Note("b")},
    };
    // Seconds played before the first save, and before each later one from the resumed lab's opening on.
    const double firstSaves[] = {0, FixedStep, 0.3, 2};
    const double laterSaves[] = {0, FixedStep, 0.1, 0.3, 0.7, 2};
    constexpr double total = 6;
    for (const auto& kind : kinds) {
        const std::string document = Document(MissionOf("Mission", TaskOf("T1", Tag("StartActions", kind.Actions))));
        Start(document);
        RunFor(total);
        const std::string played = GetTrace();
        ASSERT_FALSE(played.empty()) << kind.Name;
        // A film that the save broke into is no state that the save holds: it shows again, as it still shows here.
        const bool isShowingMedia = GetEngine().GetMediaCenter()->IsShowMedia();
        for (const double first : firstSaves) {
            for (int resumes = 1; resumes <= 3; ++resumes) {
                for (const double later : laterSaves) {
                    if (resumes == 1 && later != laterSaves[0]) {
                        continue;
                    }
                    SCOPED_TRACE(Format("{0}, saved after {1} s, resumed {2} times, saved again after {3} s", kind.Name,
                                        first, resumes, later));
                    Start(document);
                    RunFor(first);
                    Resume();
                    for (int resume = 1; resume < resumes; ++resume) {
                        RunFor(later);
                        Resume();
                    }
                    RunFor(total);
                    EXPECT_EQ(GetTrace(), played);
                    EXPECT_EQ(GetEngine().GetMediaCenter()->IsShowMedia(), isShowingMedia);
                    // The save of the resumed lab resumes to the same again.
                    Resume();
                    RunFor(total);
                    EXPECT_EQ(GetTrace(), played);
                    EXPECT_FALSE(GetTask("T1").GetStartActions()->IsRunning());
                }
            }
        }
    }
}

/// A save taken between the pass that a task's condition came true in and the pass that acts on it, or while the
/// actions of that act run, resumes to the same point: the resumed task completes or is skipped once, and what its
/// actions had done before the save is not done again.
TEST_F(QuestTest, ATaskSavedOnItsWayToItsEndGetsThereOnceAfterAResume) {
    const struct {
        const char* Moment;
        const char* Condition;
        const char* Actions;
        bool IsSavedInsideTheActions;
        bool IsSkipped;
    } moments[] = {
        {"condition held", "CompletedWhen", "CompletedActions", false, false},
        {"inside the completed actions", "CompletedWhen", "CompletedActions", true, false},
        {"skip held", "SkippedWhen", "SkippedActions", false, true},
        {"inside the skipped actions", "SkippedWhen", "SkippedActions", true, true},
    };
    for (const auto& [moment, condition, actions, isSavedInside, isSkipped] : moments) {
        SCOPED_TRACE(moment);
        StartMission(TaskOf("T1", Tag(condition, Flag("A")) +
                                      Tag(actions, Note("before") + R"(<Wait Duration="1"/>)" + Note("after"))) +
                     TaskOf("T2"));
        Raise("A");
        if (isSavedInside) {
            RunFor(0.5);
            ASSERT_EQ(GetTrace(), ";before");
        }
        Resume();
        RunFor(2);
        EXPECT_EQ(GetTrace(), ";before;after");
        EXPECT_EQ(GetTask("T1").IsCompleted(), !isSkipped);
        EXPECT_EQ(GetTask("T1").IsSkipped(), isSkipped);
        EXPECT_TRUE(GetTask("T2").IsUnlocked());
    }
}

/// Whatever end a task comes to, a save taken as its condition holds, inside the actions of that end or just after
/// them resumes to the game that went on unsaved: the actions run once, the task ends the same way, and a save of the
/// resumed game resumes the same again. A failure whose cause still holds once made a resumed game fail the task anew.
TEST_F(QuestTest, EveryEndOfATaskResumedAtAnyMomentIsTheEndThatThePlayedGameCameTo) {
    const struct {
        const char* Name;
        const char* Condition;
        const char* Actions;
    } ends[] = {
        {"completed", "CompletedWhen", "CompletedActions"},
        {"failed", "FailedWhen", "FailedActions"},
        {"skipped", "SkippedWhen", "SkippedActions"},
    };
    const struct {
        const char* Name;
        double Seconds;
    } moments[] = {{"as its condition holds", 0}, {"inside its actions", 0.5}, {"just after its actions", 1.1}};
    struct Outcome {
        std::string Trace;
        bool IsCompleted = false;
        bool IsSkipped = false;
        bool HasFailed = false;
        bool IsNextUnlocked = false;
    };
    const auto outcome = [&] {
        const Task& task = GetTask("T1");
        return Outcome{GetTrace(), task.IsCompleted(), task.IsSkipped(), task.HasFailed(), GetTask("T2").IsUnlocked()};
    };
    const auto describe = [](const Outcome& outcome) {
        return Format("trace {0}, completed {1}, skipped {2}, failed {3}, next unlocked {4}", outcome.Trace,
                      outcome.IsCompleted, outcome.IsSkipped, outcome.HasFailed, outcome.IsNextUnlocked);
    };
    for (const auto& end : ends) {
        const std::string document = Document(MissionOf(
            "Mission", TaskOf("T1", Tag(end.Condition, Flag("A")) +
                                        Tag(end.Actions, Note("before") + R"(<Wait Duration="1"/>)" + Note("after"))) +
                           TaskOf("T2")));
        Start(document);
        Raise("A");
        RunFor(3);
        const Outcome played = outcome();
        ASSERT_EQ(played.Trace, ";before;after") << end.Name;
        // Written only where it is so, which leaves the saves of every other task as they were.
        EXPECT_EQ(Text::Split(Save(), "HasFailed=").size() - 1, played.HasFailed ? 1 : 0) << end.Name;
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(end.Name) + ", saved " + moment.Name);
            Start(document);
            Raise("A");
            RunFor(moment.Seconds);
            Resume();
            Resume();
            RunFor(3);
            EXPECT_EQ(describe(outcome()), describe(played));
        }
    }
}

/// A save written before tasks kept whether they had failed says that a task failed by `IsFailing` alone, which it
/// keeps from the failure on. Resumed from such a save, a task that had failed, inside its failed actions or after
/// them, with its cause still there or gone, does not fail again: its failed actions run as often as in the game
/// left unsaved. Where such a save was taken in the one pass between the cause and the failure, the failure is lost:
/// nothing in it tells the two apart, and a failure handled twice is the worse.
TEST_F(QuestTest, ATaskThatASaveFromBeforeTasksKeptTheirFailuresShowsFailedDoesNotFailAgain) {
    const std::string document = Document(MissionOf(
        "Mission", TaskOf("T1", Tag("FailedWhen", Flag("A")) +
                                    Tag("FailedActions", Note("before") + R"(<Wait Duration="1"/>)" + Note("after"))) +
                       TaskOf("T2")));
    const struct {
        const char* Name;
        double Seconds;
        bool IsCauseGone;
        const char* Trace;
    } moments[] = {
        {"inside its failed actions", 0.5, false, ";before;after"},
        {"inside its failed actions, its cause gone", 0.5, true, ";before;after"},
        {"after its failed actions", 1.1, false, ";before;after"},
        {"after its failed actions, its cause gone", 1.1, true, ";before;after"},
        {"between its cause and its failure", 0, false, ""},
    };
    for (const auto& [name, seconds, isCauseGone, trace] : moments) {
        SCOPED_TRACE(name);
        Start(document);
        Raise("A");
        RunFor(seconds);
        if (isCauseGone) {
            Raise("A", false);
        }
        std::string saved = Save();
        ASSERT_NE(saved.find(R"( IsFailing="true")"), std::string::npos);
        const std::regex hasFailed{R"re( HasFailed="[^"]*")re"};
        ASSERT_TRUE(std::regex_search(saved, hasFailed));
        Resume(std::regex_replace(saved, hasFailed, ""));
        RunFor(3);
        EXPECT_EQ(GetTrace(), trace);
        EXPECT_TRUE(GetTask("T1").HasFailed());
        EXPECT_FALSE(GetTask("T1").IsCompleted());
    }
}

/// A mission of several tasks, some of which fail and are then started over by the lab while their causes still hold,
/// saved at any moment and resumed once or twice in a row, plays on as the game left unsaved: each failure is handled
/// as often, and the tasks come to the same ends.
TEST_F(QuestTest, AMissionWhoseTasksFailAndStartOverResumesAtAnyMomentAsItPlayed) {
    const std::string document =
        Document(MissionOf(
            "Mission",
            TaskOf("T1",
                   Tag("FailedWhen", Flag("A")) + Tag("FailedActions", Note("f1")) + Tag("CompletedWhen", Flag("B"))) +
                TaskOf("T2", Tag("FailedWhen", Flag("A")) +
                                 Tag("FailedActions", Note("f2") + R"(<Wait Duration="0.5"/>)" + Note("f2end"))))) +
        R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box"><Triggers><Trigger><Conditions>)" + Flag("C") +
        R"(</Conditions><Actions><ResetMission TargetMission="Mission"/>)" + Note("reset") +
        "</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>";
    // What the learner does, and when.
    const std::vector<std::pair<double, std::function<void()>>> schedule = {
        {0.1, [&] { Raise("A"); }},        {0.5, [&] { Raise("B"); }},        {1.5, [&] { Raise("C"); }},
        {2.0, [&] { Raise("C", false); }}, {2.1, [&] { Raise("A", false); }}, {2.4, [&] { Raise("C"); }},
    };
    constexpr double Seconds = 3.5;
    const auto outcome = [&] {
        std::string tasks;
        for (const char* id : {"T1", "T2"}) {
            const Task& task = GetTask(id);
            tasks += Format(" {0}: failed {1}, unlocked {2}, completed {3}", id, task.HasFailed(), task.IsUnlocked(),
                            task.IsCompleted());
        }
        return GetTrace() + tasks;
    };
    const auto play = [&](const std::vector<double>& resumes) {
        Start(document);
        double now = 0;
        auto next = resumes.begin();
        for (const auto& [at, act] : schedule) {
            for (; next != resumes.end() && *next < at; ++next) {
                RunFor(*next - now);
                now = *next;
                Resume();
            }
            RunFor(at - now);
            now = at;
            act();
        }
        RunFor(Seconds - now);
        return outcome();
    };
    const std::string played = play({});
    ASSERT_NE(played.find(";f1;f2;f2end;reset;f2;f2end"), std::string::npos) << played;
    for (const double moment : {0.12, 0.3, 0.52, 0.8, 1.2, 1.52, 1.7, 2.05, 2.2, 2.42, 2.8}) {
        SCOPED_TRACE(Format("saved after {0} s", moment));
        EXPECT_EQ(play({moment}), played);
        EXPECT_EQ(play({moment, moment + FixedStep}), played);
    }
}

/// An action of a task's completed or skipped actions that fails is told of once, and the task still gets to its end,
/// whether it was played there or resumed from a save taken as its condition held: the list is not begun again at each
/// pass, which once did its first actions over fifty times a second and kept the task from ever ending.
TEST_F(QuestTest, AFailingActionOfATasksEndIsToldOnceAndTheTaskStillEnds) {
    for (const bool isResumed : {false, true}) {
        for (const auto& [condition, actions] :
             {std::pair{"CompletedWhen", "CompletedActions"}, {"SkippedWhen", "SkippedActions"}}) {
            SCOPED_TRACE(std::string(actions) + (isResumed ? ", resumed" : ""));
            StartMission(TaskOf("T1", Tag(condition, Flag("A")) +
                                          Tag(actions, Note("done") + R"(<CompleteTask TargetTask="T2"/>)")) +
                         TaskOf("T2"));
            Raise("A");
            // The resumed engine takes its first pass as it starts.
            const auto fails = [](const std::function<void()>& step) { return FailureOf(step) != "no exception"; };
            int failures = isResumed && fails([&] { Resume(); }) ? 1 : 0;
            for (int step = 0; step < 5; ++step) {
                failures += fails([&] { Step(); }) ? 1 : 0;
            }
            EXPECT_EQ(failures, 1);
            EXPECT_EQ(GetTrace(), ";done");
            EXPECT_TRUE(GetTask("T1").IsDone());
            EXPECT_TRUE(GetTask("T2").IsUnlocked());
        }
    }
}

TEST_F(QuestTest, LetsAFailingTaskResetItsOwnMission) {
    StartMission(TaskOf("T1", Tag("StartActions", Note("start"))) +
                 TaskOf("T2", Tag("FailedWhen", Flag("A")) + Tag("FailedActions", "<ResetMission/>")));
    GetTask("T1").ForceComplete(true);
    const DateTime firstCompletion = GetTask("T1").GetCompletedTime();
    Raise("A");
    Step();

    EXPECT_EQ(GetTrace(), ";start;start");
    EXPECT_EQ(IdsIn("UnlockedList"), "T1");
    EXPECT_EQ(IdsIn("AvailableList"), "T1");
    EXPECT_EQ(GetTask("T1").GetCompletedTime(), firstCompletion);
}

TEST_F(QuestTest, SkipsAMissionByPlayingItsTasksOut) {
    const auto playable = [](const std::string& flag) {
        return Tag("CompletedWhen", Flag(flag)) +
               Tag("AutoPlayActions", R"(<SetField Value="true" FieldId=")" + flag + R"("/>)");
    };
    StartMission(TaskOf("T1", playable("A")) + TaskOf("T2", playable("B")));
    Run(R"(<SkipMission TargetMission="Mission"/>)");
    EXPECT_TRUE(Find<Mission>("Mission").IsCompleted());
}

TEST_F(QuestTest, OffersCheckpointsUntilTheEndOfTheGame) {
    Start(Document(MissionOf("M1", TaskOf("T1")) + MissionOf("M2", TaskOf("T2"))));
    const auto host = Testing::RecordingHost::Install();
    Find<Mission>("M1").SetSaveId("7");
    Find<Mission>("M2").SetSaveId("8");
    EXPECT_TRUE(Find<Mission>("M1").HasCheckpoint());
    EXPECT_FALSE(Find<Mission>("M2").HasCheckpoint());

    Find<Mission>("M1").Restart();
    EXPECT_THAT(host->Calls.back(), HasSubstr("Restart(7, M1, M1, T1)"));

    Run("<EndGame/>");
    EXPECT_THAT(host->Calls, Contains("Zarar.Simulation.Completed()"));
    EXPECT_FALSE(Find<Mission>("M1").HasCheckpoint());
}

/// Notes each message, and has spoken it at once.
class NotingVoice : public Core::SilentVoiceManager, public Interfaces::IVoiceManagerFactory {
    PLAIN_OBJECT(NotingVoice, Core::SilentVoiceManager)

public:
    Ref<Core::VoiceOvers::Interfaces::IVoiceManager> CreateVoiceManager(IEngine&) override { return this; }
    void MessageShown(const std::string& text, const std::string&, const Callback& onFinishPlaying) override {
        Messages.push_back(text);
        if (!IsSilent) {
            onFinishPlaying();
        }
    }

    std::vector<std::string> Messages;
    /// As with voice-overs off: nothing is spoken, so no end is told of.
    bool IsSilent = false;
};

// The reminder is spoken where voice-overs are on; where nothing speaks it, the tablet shows its hint all the same.
class GuideAlertTest : public QuestTest, public testing::WithParamInterface<bool> {};

TEST_P(GuideAlertTest, PointsAStuckLearnerToTheTabletOnce) {
    const auto voice = Make<NotingVoice>();
    voice->IsSilent = GetParam();
    GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(voice);
    Start(Document(MissionOf("Mission", TaskOf("T1"))) +
          R"(<Player KivtabTag="Tablet"><Hands><Hand Id="Right" HandType="Primary"/>
        <Hand Id="Left" HandType="Secondary"><CurrentElement Id="Kivtab" Tags="Tablet"/></Hand></Hands></Player>)");
    RunFor(44.9);
    EXPECT_THAT(voice->Messages, IsEmpty());
    EXPECT_FALSE(Find<Hand>("Left").IsKivtabHintActive());

    RunFor(0.2);
    EXPECT_TRUE(Find<Hand>("Left").IsKivtabHintActive());
    RunFor(50);
    EXPECT_THAT(voice->Messages, ElementsAre("Click on the Kivtab for more information."));
}

INSTANTIATE_TEST_SUITE_P(SpokenOrSilent, GuideAlertTest, testing::Bool());

// However a task ends, its reminder leaves the routines that every fixed step visits; the task still open is reminded.
TEST_F(QuestTest, TheRemindersOfTasksThatEndedAreNoLongerStepped) {
    struct Case {
        std::string Name;
        std::string Ending;
        std::string End;
    };
    const std::vector<Case> cases = {
        {"completed", "CompletedWhen", ""},
        {"skipped", "SkippedWhen", ""},
        {"completed by an action", "", "<CompleteTask TargetTask=\"{0}\"/>"},
        {"failed and then completed", "FailedWhen", "<CompleteTask TargetTask=\"{0}\"/>"},
    };
    for (const Case& test : cases) {
        std::string tasks;
        // Each task ends as its field is raised: T1 by A, T2 by B, T3 by C.
        for (const auto& [id, flag] : {std::pair{"T1", "A"}, {"T2", "B"}, {"T3", "C"}}) {
            tasks += TaskOf(id, test.Ending.empty() ? "" : Tag(test.Ending, Flag(flag)));
        }
        Start(Document(MissionOf("Mission", tasks, R"(MustStartInOrder="false")")) +
              R"(<Player KivtabTag="Tablet"><Hands><Hand Id="Right" HandType="Primary"/>
            <Hand Id="Left" HandType="Secondary"><CurrentElement Id="Kivtab" Tags="Tablet"/></Hand></Hands></Player>)");
        const auto& routines = CastOrThrow<Core::CoroutineManager>(*GetEngine().GetCoroutineManager());
        const std::size_t atStart = routines.GetCount();
        for (const auto& [id, flag] : {std::pair{"T1", "A"}, {"T2", "B"}}) {
            if (!test.Ending.empty()) {
                Raise(flag);
                Step();
            }
            if (!test.End.empty()) {
                Run(Format(test.End, id));
                Step();
            }
        }
        EXPECT_TRUE(GetTask("T1").IsDone() && GetTask("T2").IsDone()) << test.Name;
        EXPECT_EQ(routines.GetCount(), atStart - 2) << test.Name;
        RunFor(50);
        EXPECT_TRUE(Find<Hand>("Left").IsKivtabHintActive()) << test.Name;
    }
}

TEST_F(QuestTest, AReplayLogsEachUnlockedTaskAndTheProgressInWholePercents) {
    struct Case {
        bool IsReplay;
        std::vector<int> Weights;
        std::string Percent;
    };
    // The first task is done: 12.5 % rounds to 12 and 37.5 % to 38, halves going to the even number.
    const std::vector<Case> cases = {
        {true, {1, 5, 2}, "Percent Completed: 12"}, {true, {3, 5}, "Percent Completed: 38"}, {false, {1, 5, 2}, ""}};
    for (const Case& test : cases) {
        SettingsAttributes = test.IsReplay ? R"(IsPlayHistoryReplayMode="true")" : "";
        ReplayedHistory = test.IsReplay ? Make<Model::PlayHistoryModel>() : nullptr;
        IsLegacyPhMode = test.IsReplay;
        std::string tasks;
        for (size_t task = 0; task < test.Weights.size(); ++task) {
            tasks += TaskOf(Format("T{0}", task + 1), "", test.Weights[task]);
        }
        Log.Clear();
        Start(Document(MissionOf("M1", tasks)));
        Run(R"(<CompleteTask TargetTask="T1"/>)");
        Step();

        std::vector<std::string> statistics;
        for (const std::string& message : Log.Messages()) {
            for (const std::string_view start : {"Task Unlocked:", "Percent Completed:"}) {
                if (const size_t found = message.find(start); found != std::string::npos) {
                    statistics.push_back(message.substr(found));
                }
            }
        }
        const std::vector<std::string> expected =
            test.IsReplay ? std::vector<std::string>{"Task Unlocked: TaskId: T1; MissionId: M1", test.Percent,
                                                     "Task Unlocked: TaskId: T2; MissionId: M1"}
                          : std::vector<std::string>{};
        EXPECT_EQ(statistics, expected) << test.Percent << (test.IsReplay ? " replayed" : " played");
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels

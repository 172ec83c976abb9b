#include "support/CatalogueTest.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <regex>

#include "engine/managers/FocusManager.h"
#include "platform/scene/Loop.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/actions/lab/MoveTo.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Core {
namespace {

using ViewModels::Element;
using ViewModels::Focusable;

/// A lab saved at any frame of a move of the view resumes as the lab that was not saved played on: it comes to the
/// same focus with the same visits, the lists that wait for a move go on once, and it saves the same.
class FocusResumeTest : public Testing::CatalogueTest {
protected:
    /// Each move of the view lasts this many frames, as a camera's does.
    static constexpr int MoveFrames = 8;
    static constexpr int Frames = 80;

    /// The engine ends before this fixture does: the handlers that the stand-in camera left on the player and on the
    /// loop call into this fixture, and the engine's end still raises them.
    ~FocusResumeTest() override {
        EXPECT_EQ(Testing::FailureOf([&] { Stop(); }), "no exception");
    }

    /// What stands in for the player's camera.
    struct Camera {
        const char* Name;
        /// It takes the moves only once the lab has opened, not from the moment the player shows, as the player's
        /// view does.
        bool IsLate = false;
        /// As the lab's own: a move ends the one under way as it begins, and an instant one arrives on the next
        /// frame. Otherwise moves run side by side and an instant one arrives as it begins.
        bool IsOneAtATime = false;
    };

    struct Played {
        std::string Trace;
        std::string Focused;
        std::vector<int> Visits;
        std::string Saved;
        /// Whether the save that it resumed from held a move of the view under way.
        bool IsResumedOnTheWay = false;
        /// Whether the resumed lab was saved and resumed again during a move of the view.
        bool IsSavedAgainOnTheWay = false;
    };

    /// How a lab is saved and resumed.
    enum class Resume {
        Once,
        /// Saved again halfway through the first move that the resumed lab makes, as it opens or later, and resumed
        /// from that.
        AgainHalfwayThroughAMove,
        /// From a save that an older player wrote, which holds no moves.
        FromAnOlderSave,
    };

    /// Plays the lab for `Frames` frames, with `learner` acting before each, and at frame `resumeAt` saves it and
    /// resumes from the save as `resume` says.
    Played Play(const std::string& document, const std::function<void(int)>& learner, const Camera& camera,
                int resumeAt = -1, Resume resume = Resume::Once) {
        _camera = camera;
        Open(document, false);
        bool isResumedOnTheWay = false;
        bool isSavedAgainOnTheWay = false;
        for (int frame = 0; frame < Frames; ++frame) {
            if (frame == resumeAt) {
                std::string saved = Save();
                isResumedOnTheWay = saved.find("<FocusMoves>") != std::string::npos;
                if (resume == Resume::FromAnOlderSave) {
                    static const std::regex added{
                        R"re(<(Repeated)?FocusMoves>[\s\S]*?</(Repeated)?FocusMoves>| IsMoving="true")re"};
                    saved = std::regex_replace(saved, added, "");
                }
                _isSavedAgain = resume == Resume::AgainHalfwayThroughAMove;
                Open(saved, true);
            }
            if (!_savedAgain.empty()) {
                _isSavedAgain = false;
                isSavedAgainOnTheWay = _savedAgain.find("<FocusMoves>") != std::string::npos;
                Open(std::exchange(_savedAgain, {}), true);
            }
            learner(frame);
            Step();
        }
        _isSavedAgain = false;
        const Ptr<Focusable> focused = GetEngine().GetFocusManager()->GetFocusedObject();
        Played played{GetTrace(),          focused ? focused->GetId() : "", {}, Timeless(Save()), isResumedOnTheWay,
                      isSavedAgainOnTheWay};
        for (const char* id : {"Bench", "Flask", "Shelf"}) {
            played.Visits.push_back(Find<Element>(id).GetVisit());
        }
        return played;
    }

    /// The save without the clock and the times by it, which a resume's own steps move on, and without the
    /// identities that each new game draws.
    static std::string Timeless(const std::string& saved) {
        static const std::regex times{
            R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|ElapsedTime|SecondsSinceIteration|)re"
            R"re(AccumulatedTime|LayerOrderSeconds|LayerMergeSeconds)="[^"]*")re"};
        static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    }

    /// The learner's click on an element, which focuses it.
    void Click(const std::string& id) { Find<Element>(id).OnGameObjectClick(Model::HandType::Primary, false); }

    /// A learner who clicks each element at its frame.
    std::function<void(int)> ClicksAt(std::vector<std::pair<int, std::string>> clicks) {
        return [this, clicks = std::move(clicks)](int frame) {
            for (const auto& [at, id] : clicks) {
                if (frame == at) {
                    Click(id);
                }
            }
        };
    }

    /// A bench with a flask on it and a shelf, all to be focused, and a box whose list runs `actions` once "A" is
    /// raised; `rest` follows the scenes.
    static std::string BenchFlaskAndShelf(const std::string& actions, const std::string& rest = {}) {
        return Fields() + R"(<Scenes><Scene Id="Lab"><Elements>
        <Element Id="Bench" IsFocusable="true"><Elements><Element Id="Flask" IsFocusable="true"/></Elements></Element>
        <Element Id="Shelf" IsFocusable="true"/><Element Id="Box" DataContext="Box"><Triggers><Trigger><Conditions>)" +
               Flag("A") + "</Conditions><Actions>" + actions +
               "</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>" + rest;
    }

    /// The learner in a lab saved at frame `savedAt` during the move to the bench: raises "A" at once, clicks the
    /// bench, and clicks the shelf two frames after the save.
    void RaiseAndClickTheBenchThenTheShelf(int frame, int savedAt) {
        if (frame == 0) {
            Raise("A");
        } else if (frame == 2) {
            Click("Bench");
        } else if (frame == savedAt + 2) {
            Click("Shelf");
        }
    }

private:
    void Open(const std::string& document, bool isResume) {
        if (isResume) {
            ResumeNextStart();
        }
        Load(document);
        _moves.clear();
        _isCameraReady = false;
        if (!_camera.IsLate) {
            GetEngine().GetPlayer()->AddHandler(ViewModels::Viewable::IsShowingProperty,
                                                {Testing::Owner(), [this] { TakeTheMoves(); }});
        }
        Initialize();
        TakeTheMoves();
    }

    void TakeTheMoves() {
        if (std::exchange(_isCameraReady, true)) {
            return;
        }
        GetEngine().GetFocusManager()->AddTransitionAction(
            {Testing::Owner(), [this](Ptr<Focusable>, Ptr<Focusable>, bool, bool instant, Callback done) {
                 if (!_camera.IsOneAtATime) {
                     if (instant) {
                         done();
                     } else {
                         _moves.push_back({MoveFrames, done});
                     }
                     return;
                 }
                 for (const auto& ended : std::exchange(_moves, {})) {
                     ended.second();
                 }
                 _moves.push_back({instant ? 1 : MoveFrames, done});
             }});
        if (!_isTicking) {
            _isTicking = true;
            Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Update, {Testing::Owner(), [this] { TickMoves(); }});
        }
    }

    void TickMoves() {
        std::vector<Callback> arrived;
        for (auto move = _moves.begin(); move != _moves.end();) {
            if (--move->first <= 0) {
                arrived.push_back(move->second);
                move = _moves.erase(move);
            } else {
                ++move;
            }
        }
        for (const Callback& done : arrived) {
            done();
        }
        if (_isSavedAgain && _savedAgain.empty() &&
            std::ranges::any_of(_moves, [](const auto& move) { return move.first == MoveFrames / 2; })) {
            _savedAgain = Save();
        }
    }

    Camera _camera;
    std::vector<std::pair<int, Callback>> _moves;
    bool _isTicking = false;
    bool _isCameraReady = false;
    bool _isSavedAgain = false;
    std::string _savedAgain;
};

/// Each camera's plays are a test of their own: together they take minutes under the sanitizers.
class FocusResumeAtEveryFrameTest : public FocusResumeTest, public testing::WithParamInterface<int> {
protected:
    static constexpr Camera Cameras[] = {
        {"that moves side by side"},
        {"that comes once the lab has opened", true},
        {"that ends a move as the next begins", false, true},
    };
};

TEST_P(FocusResumeAtEveryFrameTest, ALabSavedAtAnyFrameOfAMoveOfTheViewResumesWhereThePlayedLabWent) {
    const std::string room = R"(<Element Id="Bench" IsFocusable="true"><Elements>
            <Element Id="Flask" IsFocusable="true"/></Elements></Element>
        <Element Id="Shelf" IsFocusable="true"/>)";
    const auto list = [](const std::string& actions) {
        return "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + actions + "</Actions></Trigger>";
    };
    const auto raiseAt = [this](int at) {
        return [this, at](int frame) {
            if (frame == at) {
                Raise("A");
            }
        };
    };
    // A resumed lab opens once the view has arrived, so a click that came during a move in the played lab would come
    // after it in a lab resumed before the click: such a case is saved only from the frame after that click on.
    const struct {
        const char* Name;
        std::string Triggers;
        std::function<void(int)> Learner;
        int From = 1;
        /// More of the document.
        std::string Rest;
        bool IsFromAnOlderSave = false;
        /// How many of the saves at least hold a move under way.
        int OnTheWay = MoveFrames - 1;
    } cases[] = {
        {"a list that moves in, further in, back out and across, waiting for each move",
         list(Note("a") + R"(<MoveTo Element="Bench"/>)" + Note("b") + R"(<MoveTo Element="Flask"/>)" + Note("c") +
              "<ZoomOut/>" + Note("d") + R"(<MoveTo Element="Shelf"/>)" + Note("e")),
         raiseAt(2)},
        {"a list that sends the view on and does not wait for it",
         list(Note("a") + R"(<MoveTo Element="Bench" Wait="false"/>)" + Note("b") + R"(<Wait Duration="0.3"/>)" +
              R"(<MoveTo Element="Flask" Wait="false"/>)" + Note("c")),
         raiseAt(2)},
        {"the learner's clicks, in, further in and back to the room", "",
         [this](int frame) {
             if (frame == 1) {
                 Click("Bench");
             } else if (frame == 15) {
                 Click("Flask");
             } else if (frame == 30) {
                 GetEngine().ZoomOut();
             } else if (frame == 45) {
                 GetEngine().GetFocusManager()->SwitchFocusToParent();
             }
         }},
        {"a click on the shelf during the move to the bench", "", ClicksAt({{1, "Bench"}, {4, "Shelf"}}), 5},
        {"a click during a list's move, and the list's move after it",
         list(R"(<MoveTo Element="Flask"/>)" + Note("a") + R"(<MoveTo Element="Shelf"/>)" + Note("b")),
         [this](int frame) {
             if (frame == 1) {
                 Raise("A");
             } else if (frame == 5) {
                 Click("Shelf");
             }
         },
         6},
        {"a list that zooms out of a move that a click began",
         list(R"(<Wait Duration="0.1"/><ZoomOut/>)" + Note("out")),
         [this](int frame) {
             if (frame == 1) {
                 Click("Flask");
                 Raise("A");
             }
         }},
        {"tasks whose start actions move the view, each done once it is there", "", [](int) {}, 1,
         R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
            <Task Id="GoToBench" Instructions="Go."><StartActions>)" +
             Note("go") + R"(<MoveTo Element="Bench"/>)" + Note("there") +
             R"(</StartActions><CompletedWhen><DataCondition Target="{Binding IsFocused, ElementId=Bench}"
                Value="true"/></CompletedWhen></Task>
            <Task Id="GoToShelf" Instructions="On."><StartActions><MoveTo Element="Shelf"/>)" +
             Note("shelf") + R"(</StartActions><CompletedWhen><DataCondition
                Target="{Binding IsFocused, ElementId=Shelf}" Value="true"/></CompletedWhen></Task>
            </Tasks></Mission></Missions></Quest></Quests>)"},
        {"a list that moves in, further in, back out and across, resumed from saves without the moves",
         list(Note("a") + R"(<MoveTo Element="Bench"/>)" + Note("b") + R"(<MoveTo Element="Flask"/>)" + Note("c") +
              "<ZoomOut/>" + Note("d") + R"(<MoveTo Element="Shelf"/>)" + Note("e")),
         raiseAt(2), 1, "", true},
        {"a list that moves in at once, waiting for it, and ends with a move across at once",
         list(Note("a") + R"(<MoveTo Element="Bench" Instantly="true"/>)" + Note("b") + R"(<MoveTo Element="Flask"/>)" +
              Note("c") + R"(<MoveTo Element="Shelf" Instantly="true"/>)" + Note("d")),
         raiseAt(2)},
        {"two clicks queued during the move to the bench", "", ClicksAt({{1, "Bench"}, {3, "Shelf"}, {5, "Flask"}}), 6},
        {"five clicks queued during the move to the bench, to elements and back", "",
         ClicksAt({{1, "Bench"}, {2, "Shelf"}, {3, "Flask"}, {4, "Shelf"}, {5, "Bench"}, {6, "Flask"}}), 7, "", false,
         MoveFrames - 2},
        {"a move to the bench, which is made unfocusable on the way",
         list(R"(<MoveTo Element="Bench" Wait="false"/><Wait Duration="0.05"/>)"
              R"(<Setter Target="{Binding IsFocusable, ElementId=Bench}" Value="false"/>)" +
              Note("off")),
         raiseAt(2)},
    };
    const Camera& camera = Cameras[GetParam()];
    for (const auto& test : cases) {
        const std::string document = Fields() + Format(R"(<Scenes><Scene Id="Lab"><Elements>{0}
        <Element Id="Box" DataContext="Box"><Triggers>{1}</Triggers></Element></Elements></Scene></Scenes>{2})",
                                                       room, test.Triggers, test.Rest);
        const Played played = Play(document, test.Learner, camera);
        const std::string name = Format("{0}, with a camera {1}", test.Name, camera.Name);
        ASSERT_GT(played.Visits.at(0) + played.Visits.at(1), 0) << name << ": the view never moved";
        ASSERT_TRUE(played.Saved.find("FocusMoves") == std::string::npos)
            << name << ": the view is still moving at the end";
        int onTheWay = 0;
        int savedAgainOnTheWay = 0;
        bool isSame = true;
        for (int moment = test.From; isSame && moment < Frames - 3 * MoveFrames; ++moment) {
            for (const Resume resume : test.IsFromAnOlderSave
                                           ? std::vector{Resume::FromAnOlderSave}
                                           : std::vector{Resume::Once, Resume::AgainHalfwayThroughAMove}) {
                SCOPED_TRACE(Format("{0}, saved at frame {1}{2}", name, moment,
                                    resume == Resume::AgainHalfwayThroughAMove
                                        ? " and again halfway through a move of the resumed lab"
                                        : ""));
                const Played resumed = Play(document, test.Learner, camera, moment, resume);
                onTheWay += resumed.IsResumedOnTheWay && resume != Resume::AgainHalfwayThroughAMove ? 1 : 0;
                savedAgainOnTheWay += resumed.IsSavedAgainOnTheWay ? 1 : 0;
                EXPECT_EQ(resumed.Focused, played.Focused);
                EXPECT_EQ(resumed.Visits, played.Visits);
                EXPECT_EQ(resumed.Trace, played.Trace);
                EXPECT_EQ(FirstDifference(resumed.Saved, played.Saved), "");
                if (resumed.Saved != played.Saved || resumed.Visits != played.Visits) {
                    isSame = false;
                    break;
                }
            }
        }
        EXPECT_GE(onTheWay, test.OnTheWay) << name << ": too few saves were taken while the view moved";
        // A camera that comes once the lab has opened leaves the resumed moves nothing to wait for.
        EXPECT_TRUE(camera.IsLate || test.IsFromAnOlderSave || savedAgainOnTheWay > 0)
            << name << ": no resumed lab was saved again while its view moved";
    }
}

// The saved lab's lists went on while its view moved, and a resumed lab's go on from the moment its view takes up the
// moves that the save broke into: from then on they take every step, as the saved lab's did, also between the end of
// those moves and the learner's start, and through the moves of the view that come after.
TEST_P(FocusResumeAtEveryFrameTest, AResumedListThatHasGoneOnTakesEveryStepFromThen) {
    const std::string document = BenchFlaskAndShelf(R"(<Wait Id="Long" Duration="3"/>)" + Note("done"));
    const Camera& camera = Cameras[GetParam()];
    // The time left to the wait after each frame of the resumed lab, from its start.
    std::vector<double> left;
    bool isRecording = false;
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Update,
                           {Testing::Owner(), [&] {
                                if (!isRecording || !ViewModels::Engine::HasDefault() ||
                                    !ViewModels::Engine::GetDefault().GetSetup()->IsResume()) {
                                    return;
                                }
                                const auto wait = Cast<ViewModels::Actions::WaitAction>(FindOrNull("Long"));
                                left.push_back(wait && wait->IsRunning() ? wait->GetRemainingDuration() : -1);
                            }});
    int resumedOnTheWay = 0;
    for (int moment = 3; moment < 3 + MoveFrames; ++moment) {
        SCOPED_TRACE(Format("with a camera {0}, saved at frame {1}", camera.Name, moment));
        left.clear();
        isRecording = false;
        const Played resumed = Play(
            document,
            [&](int frame) {
                RaiseAndClickTheBenchThenTheShelf(frame, moment);
                isRecording = frame >= moment - 1;
            },
            camera, moment);
        resumedOnTheWay += resumed.IsResumedOnTheWay ? 1 : 0;
        const auto wentOn = std::ranges::adjacent_find(left, std::greater<>());
        ASSERT_NE(wentOn, left.end()) << "The resumed wait never went on";
        std::vector<std::size_t> stood;
        for (auto frame = wentOn + 1; frame + 1 != left.end() && *(frame + 1) >= 0; ++frame) {
            if (*(frame + 1) >= *frame) {
                stood.push_back(static_cast<std::size_t>(frame + 1 - left.begin()));
            }
        }
        EXPECT_THAT(stood, testing::IsEmpty())
            << "frames of the resumed lab in which the wait stood still, of " << left.size();
    }
    EXPECT_GT(resumedOnTheWay, 0) << "No save held the move under way";
}

// Whoever owns a list that runs, a trigger or a task, the resumed list steps in the frames in which the others do: a
// task's lists lost the frames in which the resumed lab makes the last of a move of the view again.
TEST_P(FocusResumeAtEveryFrameTest, EveryOwnersResumedListStepsInTheSameFramesAsATriggers) {
    const auto wait = [](const char* id) { return Format(R"(<Wait Id="{0}" Duration="3"/>)", id); };
    const auto document = [&](const std::string& task) {
        return BenchFlaskAndShelf(wait("ByTrigger"),
                                  R"(
        <Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks><Task Id="First">)" +
                                      task + R"(</Task><Task Id="Second"><CompletedWhen>)" + Flag("B") +
                                      "</CompletedWhen></Task></Tasks></Mission></Missions></Quest></Quests>");
    };
    // The task's list, and the document in which the task owns it.
    const std::array<std::pair<const char*, std::string>, 2> lists{{
        {"ByStart",
         "<StartActions>" + wait("ByStart") + "</StartActions><CompletedWhen>" + Flag("B") + "</CompletedWhen>"},
        {"ByCompletion", "<CompletedWhen>" + Flag("A") + "</CompletedWhen><CompletedActions>" + wait("ByCompletion") +
                             "</CompletedActions>"},
    }};
    const Camera& camera = Cameras[GetParam()];
    // The time left to each wait at the end of each frame, as the played lab reads it: the lab that went on, or the one
    // resumed from the save, from the save on.
    using Waits = std::array<std::optional<double>, 2>;
    std::map<int, Waits> read;
    int frameNow = -1;
    bool isRecording = false;
    const char* owner = "";
    const auto left = [&](const char* id) -> std::optional<double> {
        const auto found = Cast<ViewModels::Actions::WaitAction>(FindOrNull(id));
        return found && found->IsRunning() ? std::optional{found->GetRemainingDuration()} : std::nullopt;
    };
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Update, {Testing::Owner(), [&] {
                                                            if (isRecording && ViewModels::Engine::HasDefault()) {
                                                                read[frameNow] = {left("ByTrigger"), left(owner)};
                                                            }
                                                        }});
    int resumedOnTheWay = 0;
    for (const auto& [id, task] : lists) {
        owner = id;
        for (int moment = 3; moment < 3 + MoveFrames; ++moment) {
            SCOPED_TRACE(Format("a task's {0}, with a camera {1}, saved at frame {2}", id, camera.Name, moment));
            const auto learner = [&](int frame) {
                RaiseAndClickTheBenchThenTheShelf(frame, moment);
                frameNow = frame;
                isRecording = frame >= moment;
            };
            read.clear();
            Play(document(task), learner, camera);
            const std::map<int, Waits> wentOn = std::exchange(read, {});
            const Played resumed = Play(document(task), learner, camera, moment);
            resumedOnTheWay += resumed.IsResumedOnTheWay ? 1 : 0;
            ASSERT_EQ(read.size(), wentOn.size());
            // The trigger's wait is the measure: the resumed lab may take up its lists later than the frame of the
            // save, but then every list goes on from there together.
            int together = 0;
            std::vector<int> apart;
            for (const auto& [frame, waits] : wentOn) {
                const Waits& again = read.at(frame);
                if (!waits[0] || !again[0]) {
                    continue;
                }
                together += waits[1] ? 1 : 0;
                if (waits[1].has_value() != again[1].has_value() ||
                    (waits[1] && std::abs((*waits[1] - *waits[0]) - (*again[1] - *again[0])) > 1e-4)) {
                    apart.push_back(frame);
                }
            }
            EXPECT_GT(together, 10) << "the task's wait and the trigger's did not run together";
            EXPECT_THAT(apart, testing::IsEmpty()) << "frames in which the resumed task's wait was not as far from the "
                                                      "trigger's as in the lab that went on";
        }
    }
    EXPECT_GT(resumedOnTheWay, 0) << "No save held the move under way";
}

std::string CameraName(const testing::TestParamInfo<int>& camera) {
    const std::array names{"MovingSideBySide", "ComingOnceTheLabHasOpened", "EndingAMoveAsTheNextBegins"};
    return names.at(camera.param);
}

INSTANTIATE_TEST_SUITE_P(Cameras, FocusResumeAtEveryFrameTest, testing::Range(0, 3), CameraName);

// A move whose view never arrives, as one that a camera without a callback was given, ends when a replay that ran out
// of patience forces it on: the list goes on, and a save no longer takes the move for one on its way.
TEST_F(FocusResumeTest, AMoveForcedOnIsNoLongerOnItsWayInTheSave) {
    Start(Fields() + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Bench" IsFocusable="true"/>
        <Element Id="Box" DataContext="Box"><Triggers><Trigger><Conditions>)" +
          Flag("A") + R"(</Conditions><Actions><MoveTo Id="Go" Element="Bench"/>)" + Note("after") +
          "</Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>");
    GetEngine().GetFocusManager()->AddTransitionAction(
        {Testing::Owner(), [](Ptr<Focusable>, Ptr<Focusable>, bool, bool, Callback) {}});
    Raise("A");
    Step(2);
    ASSERT_NE(Save().find(R"(IsMoving="true")"), std::string::npos);
    Find<ViewModels::Actions::MoveTo>("Go").ForceComplete();
    Step(2);
    EXPECT_EQ(GetTrace(), ";after");
    EXPECT_EQ(Save().find(R"(IsMoving="true")"), std::string::npos);
}

} // namespace
} // namespace Zemra::Zarar::Core

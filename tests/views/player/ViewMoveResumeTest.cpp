#include "support/CatalogueTest.h"

#include "engine/managers/FocusManager.h"
#include "platform/assets/BundlePacker.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "support/Downloads.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/scene/RecordingHandController.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/LabViewTypes.h"
#include "views/scene/player/PlayerView.h"

#include <map>
#include <regex>

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector3;
using ViewModels::Element;
using ViewModels::Focusable;

/// A lab with its real scene views and the classic camera, saved at every frame of the moves of its view and resumed,
/// once and again, plays on as the lab that was not saved: each list takes each step at the same moment of the lab's
/// time, the focus changes then, and the camera stands where it stood.
class ViewMoveResumeTest : public Testing::CatalogueTest {
protected:
    ViewMoveResumeTest() {
        RegisterType<Testing::RecordingHandController>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
        SettingsAttributes = R"(NavigationMode="Classic")";
        // The lab waits for its room as on the platform, which looks for the bundles that the test hands over itself.
        IsKelvoAvailable = true;
    }

    /// What the lab is at the end of a frame. `At` is the lab's own time in steps, by a wait that runs from the start
    /// to the end, so that a lab that stands still while it opens is compared moment by moment.
    struct Moment {
        long At = 0;
        std::string Trace;
        std::string Focused;
        bool IsMoving = false;
        Vector3 Eye;
        Kelvo::Quaternion Look;
        float FieldOfView = 0;
        /// Where the flask stands, which an examined flask does before the eye.
        Vector3 Flask;
        std::string Print() const {
            return Format("at step {0}: trace \"{1}\", focus \"{2}\"{3}, eye {4} looking {5} through {6:G9} degrees, "
                          "flask at {7}",
                          At, Trace, Focused, IsMoving ? " (moving)" : "", Eye.ToString(),
                          Look.EulerAngles().ToString(), FieldOfView, Flask.ToString());
        }
    };

    struct Played {
        std::vector<Moment> Moments;
        std::string Saved;
        std::vector<int> Visits;
        /// Whether a save that it resumed from held a move of the view under way.
        bool IsResumedOnTheWay = false;
        /// The first of `Moments` after the first resume.
        std::optional<std::size_t> ResumedAt;
    };

    static constexpr long Steps = 260;

    /// Plays the lab up to that step of its time, with `learner` acting once at each step of it, before the frame
    /// that takes it; at step `resumeAt` it is saved and resumed from that save. With `savedAgainAfter`, the resumed
    /// lab is saved again that many frames into its opening, and resumed from that save instead.
    Played Play(const std::string& elements, const std::function<void(long)>& learner, long resumeAt = -1,
                int savedAgainAfter = 0, const std::function<std::string(const std::string&)>& edit = {}) {
        Played played;
        Open(elements, "");
        long acted = -1;
        for (int frame = 0; frame < 3 * Steps && Now().At < Steps; ++frame) {
            if (resumeAt >= 0 && !played.ResumedAt && Now().At >= resumeAt) {
                std::string saved = edit ? edit(Save()) : Save();
                played.IsResumedOnTheWay = saved.find("<FocusMoves>") != std::string::npos;
                if (savedAgainAfter > 0) {
                    Open(elements, saved, savedAgainAfter);
                    saved = Save();
                }
                Open(elements, saved);
                played.ResumedAt = played.Moments.size();
            }
            for (; acted < Now().At; ++acted) {
                learner(acted + 1);
            }
            Step();
            played.Moments.push_back(Now());
        }
        played.Saved = Timeless(Save());
        for (const char* id : {"Bench", "Flask", "Shelf"}) {
            played.Visits.push_back(Find<Element>(id).GetVisit());
        }
        return played;
    }

    Moment Now() const {
        const auto& clock = Find<ViewModels::Actions::WaitAction>("Clock");
        const Ptr<Focusable> focused = GetEngine().GetFocusManager()->GetFocusedObject();
        const Kelvo::Camera& camera = *Views::PlayerView::Of(GetEngine())->GetCamera();
        return {.At = std::lround((clock.GetDuration() - clock.GetRemainingDuration()) / FixedStep),
                .Trace = GetTrace(),
                .Focused = focused ? focused->GetId() : "",
                .IsMoving = GetEngine().GetFocusManager()->IsFocusInProgress(),
                .Eye = camera.GetTransform().GetPosition(),
                .Look = camera.GetTransform().GetRotation(),
                .FieldOfView = camera.FieldOfView,
                .Flask = CastOrThrow<Views::ViewableView>(Find<Element>("Flask").GetView())
                             .GetGameObject()
                             ->GetTransform()
                             .GetPosition()};
    }

    /// The save without the clock and the times by it, which run on while a lab opens, and without the identities
    /// that each new game draws.
    static std::string Timeless(const std::string& saved) {
        static const std::regex times{
            R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|ElapsedTime|SecondsSinceIteration|)re"
            R"re(AccumulatedTime)="[^"]*")re"};
        static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    }

    /// The first moment after the resume at which the resumed lab is not where the played lab was at the same step
    /// of its time, or nothing.
    static std::string FirstMomentApart(const Played& played, const Played& resumed) {
        std::map<long, Moment> playedAt;
        for (const Moment& moment : played.Moments) {
            playedAt.emplace(moment.At, moment);
        }
        for (std::size_t index = resumed.ResumedAt.value_or(0); index < resumed.Moments.size(); ++index) {
            const Moment& b = resumed.Moments[index];
            const auto a = playedAt.find(b.At);
            if (a == playedAt.end() || a->second.Trace != b.Trace || a->second.Focused != b.Focused ||
                a->second.IsMoving != b.IsMoving || Vector3::Distance(a->second.Eye, b.Eye) > 1e-3f ||
                Kelvo::Quaternion::Angle(a->second.Look, b.Look) > 0.1f ||
                std::abs(a->second.FieldOfView - b.FieldOfView) > 1e-3f ||
                Vector3::Distance(a->second.Flask, b.Flask) > 1e-3f) {
                return Format("the resumed lab's frame {0}:\n  played  {1}\n  resumed {2}", index,
                              a == playedAt.end() ? "never there" : a->second.Print(), b.Print());
            }
        }
        return "";
    }

    /// The learner's click on an element, as its input binding gives it.
    void Click(const std::string& id) { Find<Element>(id).OnGameObjectClick(Model::HandType::Primary, false); }

private:
    /// Opens the lab, from `saved` when it is not empty; with `openingFrames`, takes only that many frames of its
    /// opening.
    void Open(const std::string& elements, const std::string& saved, int openingFrames = 0) {
        // As the program does to resume: the lab before is gone, with the scene objects that it left moving.
        Stop();
        for (const Ptr<Kelvo::Scene> scene : Kelvo::SceneManager::GetScenes()) {
            for (const Ptr<Kelvo::GameObject> root : scene->GetRootGameObjects()) {
                root->DestroyImmediate();
            }
        }
        if (const Ptr<Kelvo::GameObject> player = Kelvo::GameObject::Find("PlayerStub")) {
            player->DestroyImmediate();
        }
        for (const char* path : {"lab", "templates"}) {
            Testing::ExpectLogged(Format(R"(AssetPath="{0}" is not in Assets.manifest)", path));
        }
        if (saved.empty()) {
            Load(Fields() + Format(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>{0}
                <Element Id="Box" GameObjectId="Box" DataContext="Box"><Triggers><Trigger><Conditions>{1}</Conditions>
                    <Actions><Wait Id="Clock" Duration="1000"/></Actions></Trigger>{2}</Triggers></Element>
                </Elements></Scene></Scenes>
                <Assets><Asset Id="Templates" AssetPath="templates"/></Assets>
                <Player><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
                    <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)",
                                   Room, Flag("C"), elements));
        } else {
            ResumeNextStart();
            Load(saved);
        }
        WriteContent();
        if (saved.empty()) {
            Raise("C");
        }
        if (openingFrames > 0) {
            GetEngine().StartInitialize();
            for (int frame = 0; frame < openingFrames && !GetEngine().IsInitialized(); ++frame) {
                Step();
            }
            return;
        }
        Initialize();
        Raise("C", false);
    }

    /// The room and its bundle: a bench with a flask on it, and a shelf, each with the camera that the view flies to.
    static constexpr std::string_view Room = R"(<Element Id="Bench" GameObjectId="Bench" IsFocusable="true"><Elements>
            <Element Id="Flask" GameObjectId="Flask" IsFocusable="true"/></Elements></Element>
        <Element Id="Shelf" GameObjectId="Shelf" IsFocusable="true"/>)";

    void WriteContent() {
        Testing::WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
        Testing::WriteTempFile("lab/Lab.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
            "nodes":[{"name":"SceneRoot","children":[1,2,3,7,9]},
            {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
            {"name":"SceneCamera","translation":[0,2,-1],"extras":{"components":[{"type":"Camera","FieldOfView":55}]}},
            {"name":"Bench","translation":[2,1,-3],"children":[4,5],
             "extras":{"components":[{"type":"BoxCollider","Size":[1,0.1,0.5]}]}},
            {"name":"SceneCamera","translation":[0,0.6,1.5],"extras":{"components":[{"type":"Camera","FieldOfView":45}]}},
            {"name":"Flask","translation":[0.3,0.15,0],"children":[6],
             "extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}},
            {"name":"SceneCamera","translation":[0,0.2,0.5],"extras":{"components":[{"type":"Camera","FieldOfView":30}]}},
            {"name":"Shelf","translation":[-2,1.5,-3],"children":[8],
             "extras":{"components":[{"type":"BoxCollider","Size":[1,0.5,0.3]}]}},
            {"name":"SceneCamera","translation":[0,0,1.2],"extras":{"components":[{"type":"Camera","FieldOfView":40}]}},
            {"name":"Box","translation":[0,0,-6]}]})");
        auto& scene = Find<ViewModels::Scene>("Lab");
        scene.SetUrl(
            Testing::WriteTempFile("Lab.kelvo3d", Kelvo::BundlePacker::Pack((Testing::TempFolder() / "lab").string())));
        scene.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
        Testing::WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Hands","children":[1,2,3]},
            {"name":"RightHand","translation":[0.2,-0.3,0.4]},{"name":"LeftHand","translation":[-0.2,-0.3,0.4]},
            {"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
        auto& templates = Find<ViewModels::Asset>("Templates");
        templates.SetUrl(Testing::WriteTempFile(
            "templates.kelvo3d", Kelvo::BundlePacker::Pack((Testing::TempFolder() / "templates").string())));
        templates.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                            return Testing::DownloadQueue().Add(url, onCompleted);
                                        }};
        templates.Download(false);
        ASSERT_TRUE(RunUntil([&] { return templates.IsReady(); }));
        for (const char* hand : {"RightHand", "LeftHand"}) {
            GetEngine()
                .FindAsset("Hands")
                ->GetTransform()
                .Find(hand)
                ->GetGameObject()
                .AddComponent<Testing::RecordingHandController>();
        }
    }
};

/// A click during a move of the view starts a move of its own at once and asks for it once more when the first has
/// ended: each of those ends, once, as the camera arrives, and then no move is under way, which a later save would
/// otherwise keep and a resume make again. So too a second click on where the view is going.
TEST_F(ViewMoveResumeTest, EveryMoveThatAClickDuringAnotherAsksForEndsOnceAndLeavesNoneUnderWay) {
    const struct {
        const char* Target;
        std::vector<int> Visits;
    } clicks[] = {{"Shelf", {1, 0, 2}}, {"Bench", {3, 0, 0}}};
    for (const auto& click : clicks) {
        for (const long at : {3, 10, 20, 30, 38, 40}) {
            SCOPED_TRACE(Format("a click on the {0} {1} steps into the move to the bench", click.Target, at));
            const Played played = Play("", [&](long step) {
                if (step == 1) {
                    Click("Bench");
                } else if (step == at) {
                    Click(click.Target);
                }
            });
            EXPECT_FALSE(played.Moments.back().IsMoving);
            EXPECT_EQ(played.Moments.back().Focused, click.Target);
            EXPECT_EQ(played.Visits, click.Visits);
            EXPECT_EQ(played.Saved.find("FocusMove"), std::string::npos) << "a move is still under way";
        }
    }
}

/// The last click wins. A third click, on where the move under way goes, on where the move that the second broke into
/// went, or on a thing there, at every step of the second move, in the step that the second came in, or once the view
/// rests: every click that comes while the view moves is taken, the view ends where the last click taken sent it, and
/// no move is left under way. Once the view rests, a click is taken or refused as at any rest.
TEST_F(ViewMoveResumeTest, AThirdClickDuringTheMoveThatASecondBeganWinsAndLeavesNoMoveUnderWay) {
    const char* targets[][3] = {{"Bench", "Shelf", "Bench"},
                                {"Bench", "Shelf", "Shelf"},
                                {"Bench", "Bench", "Shelf"},
                                {"Shelf", "Bench", "Flask"},
                                {"Bench", "Flask", "Bench"}};
    std::vector<long> thirds{150};
    for (long step = 0; step <= 42; ++step) {
        thirds.push_back(step);
    }
    for (const auto& target : targets) {
        for (const long second : {5, 20}) {
            for (const long third : thirds) {
                const std::string order =
                    Format("clicks on the {0} at step 1, the {1} at {2} and the {3} {4} steps later", target[0],
                           target[1], second, target[2], third);
                SCOPED_TRACE(order);
                std::string last;
                const auto click = [&](const char* id) {
                    const bool isMoving = GetEngine().GetFocusManager()->IsFocusInProgress();
                    const bool isTaken = Find<Element>(id).IsClickEnabled();
                    EXPECT_TRUE(isTaken || !isMoving) << "the " << id << " refused a click while the view moved";
                    last = isTaken ? id : last;
                    Click(id);
                };
                const Played played = Play("", [&](long step) {
                    if (step == 1) {
                        click(target[0]);
                    }
                    if (step == second) {
                        click(target[1]);
                    }
                    if (step == second + third) {
                        click(target[2]);
                    }
                });
                EXPECT_FALSE(played.Moments.back().IsMoving);
                EXPECT_EQ(played.Moments.back().Focused, last) << "the view rests where the last click did not send it";
                EXPECT_EQ(played.Saved.find("FocusMove"), std::string::npos) << "a move is still under way";
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

/// A save edited by hand may say that the move had been under way for longer than it lasts, for less than no time, or
/// for no number at all: the resumed lab's view arrives, and its list goes on, as after any other save.
TEST_F(ViewMoveResumeTest, AHandEditedTimeOfTheMoveUnderWayNeverHoldsTheResumedLab) {
    const std::string triggers = "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + Note("a") +
                                 R"(<MoveTo Element="Bench"/>)" + Note("b") + "</Actions></Trigger>";
    const auto learner = [this](long step) { Raise("A", step == 2); };
    const Played played = Play(triggers, learner);
    ASSERT_EQ(played.Moments.back().Trace, ";a;b");
    for (const char* seconds : {"-5", "-1e300", "0", "1e9", "1e300"}) {
        SCOPED_TRACE(Format("FocusMoveSeconds=\"{0}\"", seconds));
        bool isEdited = false;
        const Played resumed = Play(triggers, learner, 10, 0, [&](const std::string& saved) {
            static const std::regex time{R"re(FocusMoveSeconds="[^"]*")re"};
            isEdited = std::regex_search(saved, time);
            return std::regex_replace(saved, time, Format("FocusMoveSeconds=\"{0}\"", seconds));
        });
        ASSERT_TRUE(isEdited) << "the save holds no time of its move";
        EXPECT_TRUE(resumed.IsResumedOnTheWay);
        EXPECT_EQ(resumed.Moments.back().Trace, ";a;b");
        EXPECT_FALSE(resumed.Moments.back().IsMoving);
        EXPECT_EQ(resumed.Moments.back().Focused, "Bench");
        EXPECT_EQ(resumed.Saved.find("FocusMove"), std::string::npos) << "a move is still under way";
    }
}

/// The flask, clicked while the view still moves to the bench that it stands on, from the room or from the shelf, is
/// examined from where the view comes to rest: it ends held before the eye, on the line the eye looks along and as
/// far from it as its own camera stands from it, with the view tilted down to it, where a click from the bench at rest
/// holds it.
TEST_F(ViewMoveResumeTest, AThingClickedWhileTheViewStillMovesEndsBeforeTheEyeAsFromTheViewAtRest) {
    // The flask's camera stands 0.2 above it and 0.5 before it.
    const float held = Vector3{0, 0.2f, 0.5f}.Magnitude();
    const auto endOf = [this](const std::function<void(long)>& learner) {
        const Played played = Play("", learner);
        return played.Moments.back();
    };
    const auto clicks = [](std::vector<std::pair<long, std::function<void()>>> acts) {
        return [acts](long step) {
            for (const auto& [at, act] : acts) {
                if (step == at) {
                    act();
                }
            }
        };
    };
    const auto bench = [this] { Click("Bench"); };
    const auto flask = [this] { Click("Flask"); };
    const Moment atRest = endOf(clicks({{1, bench}, {60, flask}}));
    struct Case {
        std::string Name;
        std::function<void(long)> Learner;
    };
    std::vector<Case> cases;
    for (const long at : {2, 5, 10, 15, 20, 25, 30, 35, 38, 39, 40, 41, 42}) {
        cases.push_back(
            {Format("a click {0} steps into the move to the bench", at - 1), clicks({{1, bench}, {at, flask}})});
    }
    for (const long at : {2, 10, 20, 35}) {
        cases.push_back({Format("a click {0} steps into the move from the shelf to the bench", at),
                         clicks({{1, [this] { Click("Shelf"); }}, {60, bench}, {60 + at, flask}})});
    }
    const auto expectHeldBeforeTheEye = [&](const Moment& end) {
        EXPECT_EQ(end.Focused, "Flask");
        EXPECT_FALSE(end.IsMoving);
        const Vector3 beforeTheEye = end.Eye + end.Look * (Vector3::Forward * held);
        EXPECT_LT(Vector3::Distance(end.Flask, beforeTheEye), 1e-3f)
            << "the flask stands at " << end.Flask.ToString() << ", not before the eye at " << beforeTheEye.ToString();
        EXPECT_NEAR(end.Look.EulerAngles().x, 30, 0.1f) << "the view is not tilted down to the flask";
    };
    {
        SCOPED_TRACE("a click from the bench at rest");
        expectHeldBeforeTheEye(atRest);
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const Moment end = endOf(test.Learner);
        expectHeldBeforeTheEye(end);
        EXPECT_LT(Vector3::Distance(end.Eye, atRest.Eye), 1e-3f) << end.Print() << "\n  at rest " << atRest.Print();
        EXPECT_LT(Kelvo::Quaternion::Angle(end.Look, atRest.Look), 0.1f) << end.Print();
        EXPECT_LT(Vector3::Distance(end.Flask, atRest.Flask), 1e-3f) << end.Print();
    }
}

/// Each case is a test of its own, so that they run side by side.
class ViewMoveResumeAtEveryFrameTest : public ViewMoveResumeTest, public testing::WithParamInterface<int> {};

TEST_P(ViewMoveResumeAtEveryFrameTest, ALabSavedAtAnyFrameOfAMoveOfItsViewResumesInStepWithTheLabThatWentOn) {
    const auto list = [](const std::string& actions) {
        return "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + actions + "</Actions></Trigger>";
    };
    const auto raiseAt = [this](long at) {
        return [this, at](long step) {
            // Lowered at once, so that the list runs once, as a trigger whose condition still holds begins again.
            Raise("A", step == at);
        };
    };
    // A resumed lab opens once its view has arrived, so a click that came during a move in the played lab would come
    // after it in a lab resumed before the click: such a case is saved only from the step after that click on.
    const struct {
        const char* Name;
        std::string Triggers;
        std::function<void(long)> Learner;
        long From = 1;
    } cases[] = {
        {"a list that moves in, examines, steps back out and goes across, waiting for each move",
         list(Note("a") + R"(<MoveTo Element="Bench"/>)" + Note("b") + R"(<MoveTo Element="Flask"/>)" + Note("c") +
              "<ZoomOut/>" + Note("d") + R"(<MoveTo Element="Shelf"/>)" + Note("e")),
         raiseAt(2)},
        {"a list that sends the view on and does not wait for it",
         list(Note("a") + R"(<MoveTo Element="Bench" Wait="false"/>)" + Note("b") + R"(<Wait Duration="0.5"/>)" +
              Note("c") + R"(<MoveTo Element="Shelf" Wait="false"/><Wait Duration="1.1"/>)" + Note("d")),
         raiseAt(2)},
        {"the learner's clicks: in, further in to examine, and back out", "",
         [this](long step) {
             if (step == 1) {
                 Click("Bench");
             } else if (step == 60) {
                 Click("Flask");
             } else if (step == 120) {
                 GetEngine().ZoomOut();
             }
         }},
        {"a move to the bench that a click on the shelf interrupts", "",
         [this](long step) {
             if (step == 1) {
                 Click("Bench");
             } else if (step == 20) {
                 Click("Shelf");
             }
         },
         21},
        {"a list's move that a click interrupts, and the list's next move",
         list(R"(<MoveTo Element="Shelf"/>)" + Note("a") + R"(<MoveTo Element="Bench"/>)" + Note("b")),
         [this](long step) {
             Raise("A", step == 1);
             if (step == 25) {
                 Click("Bench");
             }
         },
         26},
        {"a move to the bench that a second click on the bench joins", "",
         [this](long step) {
             if (step == 1 || step == 5) {
                 Click("Bench");
             }
         },
         6},
        {"a list that moves in and back out to the room, twice, waiting for each move",
         list(Note("a") + R"(<MoveTo Element="Bench"/>)" + Note("b") + "<ZoomOut/>" + Note("c") +
              R"(<MoveTo Element="Shelf"/>)" + Note("d") + "<ZoomOut/>" + Note("e")),
         raiseAt(2)},
    };
    const auto& test = cases[GetParam()];
    const Played played = Play(test.Triggers, test.Learner);
    ASSERT_FALSE(played.Moments.back().IsMoving) << test.Name << ": the view still moves at the end";
    std::vector<long> moving;
    for (const Moment& moment : played.Moments) {
        if (moment.IsMoving && moment.At >= test.From) {
            moving.push_back(moment.At);
        }
    }
    ASSERT_GT(moving.size(), 30u) << test.Name << ": the view hardly moved";
    int failures = 0;
    for (std::size_t index = 0; index < moving.size() && failures < 3; ++index) {
        const long moment = moving[index];
        // Saved again as the resumed lab opens: while its view makes again the part of the move that the lab that
        // went on had made, and later, while the lab goes on with it.
        for (const int again : index % 4 == 0 ? std::vector{0, 5, 25} : std::vector{0}) {
            SCOPED_TRACE(Format("{0}, saved at step {1}{2}", test.Name, moment,
                                again ? Format(" and again {0} frames into its opening", again) : ""));
            const Played resumed = Play(test.Triggers, test.Learner, moment, again);
            EXPECT_TRUE(resumed.IsResumedOnTheWay);
            const std::string difference = FirstMomentApart(played, resumed);
            EXPECT_EQ(difference, "");
            EXPECT_EQ(resumed.Visits, played.Visits);
            EXPECT_EQ(FirstDifference(resumed.Saved, played.Saved), "");
            failures += !difference.empty() || resumed.Saved != played.Saved ? 1 : 0;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewMoveResumeAtEveryFrameTest, testing::Range(0, 7));

/// The learner, looking closely at the bench, spreads two fingers over the screen and zooms the view in. A lab saved
/// once the pinch is over, in the middle of it, while the wheel turns, or while a move of the view runs that set out
/// zoomed in, and resumed, once or from a save taken again as it opens, shows at every frame the field of view that
/// the lab that went on shows, and says at the end what it says.
class ZoomResumeTest : public ViewMoveResumeTest, public testing::WithParamInterface<int> {
protected:
    static constexpr long PinchFrom = 60;
    static constexpr long PinchTo = 76;

    /// Two fingers around the middle of the screen, `apart` pixels from each other.
    static void Fingers(float apart, Kelvo::TouchPhase phase) {
        const Kelvo::Vector2 middle{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                                    static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
        Kelvo::InputFeed::SetTouch(0, middle - Kelvo::Vector2{apart / 2, 0}, phase);
        Kelvo::InputFeed::SetTouch(1, middle + Kelvo::Vector2{apart / 2, 0}, phase);
    }

    /// Steps to the bench at the start, and from `PinchFrom` spreads the fingers by 16 pixels a step, lifting them as
    /// `liftAt` or `PinchTo` comes, whichever is first; the wheel turns by a notch a step from `wheelFrom` for five
    /// steps, and `then` does what the learner does next, at its step.
    std::function<void(long)> Learner(long liftAt, long wheelFrom = -1, std::function<void(long)> then = {},
                                      bool isAtBench = true) {
        return [this, liftAt, wheelFrom, then, isAtBench](long step) {
            if (step == 1 && isAtBench) {
                Click("Bench");
            }
            const long lift = std::min(liftAt, PinchTo);
            if (step >= PinchFrom && step < lift) {
                Fingers(200 + 16.0f * static_cast<float>(step - PinchFrom),
                        step == PinchFrom ? Kelvo::TouchPhase::Began : Kelvo::TouchPhase::Moved);
            } else if (step == lift) {
                Fingers(200 + 16.0f * static_cast<float>(step - PinchFrom), Kelvo::TouchPhase::Ended);
            }
            if (wheelFrom >= 0 && step >= wheelFrom && step < wheelFrom + 5) {
                Kelvo::InputFeed::Scroll({0, step % 2 == 0 ? 1.0f : -1.0f});
            }
            if (then) {
                then(step);
            }
        };
    }

    /// The learner does `act` at that step.
    static std::function<void(long)> At(long at, std::function<void()> act) {
        return [at, act](long step) {
            if (step == at) {
                act();
            }
        };
    }

    /// A moment to save at, what the learner does, and after how many frames of its opening the resumed lab is saved
    /// again, 0 for not at all.
    struct Case {
        const char* Name;
        long SavedAt;
        std::function<void(long)> Learner;
        std::vector<int> SavedAgainAfter = {0};
    };

    /// Resumes the lab that `played` is from a save taken at the case's moment, and from a save taken again as it
    /// opens, and expects each to be where `played` is at every frame after, and to say at the end what it says.
    void ExpectResumedAsItWentOn(const Case& test, const Played& played) {
        for (const int again : test.SavedAgainAfter) {
            SCOPED_TRACE(Format("{0}, saved at step {1}{2}", test.Name, test.SavedAt,
                                again ? Format(" and again {0} frames into its opening", again) : ""));
            Kelvo::InputFeed::ReleaseAll();
            const Played resumed = Play("", test.Learner, test.SavedAt, again);
            EXPECT_EQ(FirstMomentApart(played, resumed), "");
            EXPECT_EQ(FirstDifference(resumed.Saved, played.Saved), "");
        }
    }
};

TEST_P(ZoomResumeTest, ALabSavedZoomedInResumesZoomedInAsTheLabThatWentOnAtEveryFrame) {
    const Case cases[] = {
        {"at rest after the pinch", 100, Learner(PinchTo), {0, 5}},
        {"in the room, at rest after the pinch", 100, Learner(PinchTo, -1, {}, false), {0, 5}},
        {"in the room, in the middle of the pinch", 68, Learner(68, -1, {}, false)},
        {"in the middle of the pinch", 68, Learner(68)},
        {"at the pinch's last step", PinchTo - 1, Learner(PinchTo - 1)},
        {"while the wheel turns after the pinch", 100, Learner(PinchTo, 98)},
        {"while the wheel turns in the middle of the pinch", 70, Learner(70, 68)},
        {"while a move to the shelf runs that set out zoomed in",
         110,
         Learner(PinchTo, -1, At(100, [this] { Click("Shelf"); })),
         {0, 5}},
        {"while a step back to the room runs that set out zoomed in", 108,
         Learner(PinchTo, -1, At(100, [this] { GetEngine().ZoomOut(); }))},
        {"while a step back to the room runs that broke into a move to the shelf", 112,
         Learner(PinchTo, -1,
                 [this](long step) {
                     At(100, [this] { Click("Shelf"); })(step);
                     At(108, [this] { GetEngine().ZoomOut(); })(step);
                 })},
    };
    const Case& test = cases[GetParam()];
    Kelvo::InputFeed::ReleaseAll();
    const Played played = Play("", test.Learner);
    const float zoomed = std::ranges::find(played.Moments, PinchTo + 2, &Moment::At)->FieldOfView;
    // The bench's camera sees through 45 degrees, the room's through 55.
    const float own = std::ranges::find(played.Moments, PinchFrom, &Moment::At)->FieldOfView;
    ASSERT_LT(zoomed, own - 5) << test.Name << ": the pinch did not zoom in";
    ASSERT_GT(zoomed, own / 2 - 1e-3f) << test.Name << ": the pinch zoomed in past half the view";
    ExpectResumedAsItWentOn(test, played);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomResumeTest, testing::Range(0, 10));

/// The flask is small: clicked from the bench, it is examined, flying up before the eye as the view tilts down to it,
/// held as far away as the field of view asks; stepped back from, it flies home as the view tilts back. A lab saved
/// while it is examined, zoomed in or not, or every few frames of the tilt and the flight there and back, resumed,
/// shows the view and the flask at every frame where the lab that went on shows them.
class ExamineResumeTest : public ZoomResumeTest {
protected:
    /// Saves every `Every` steps from `From` up to `To`, every fourth also saved again 5 frames into its opening. A
    /// resumed lab takes a step as it opens, before a learner can act in it, so a case is saved from the step after a
    /// click on.
    struct Moments {
        const char* Name;
        std::function<void(long)> Learner;
        long From;
        long To;
        long Every = 3;
    };

    /// The learner clicks the flask at `ExamineAt` and steps back from it at `StepBackAt`.
    static constexpr long ExamineAt = 90;
    static constexpr long StepBackAt = 160;
    /// A tilt and a flight last 0.8 seconds, 40 steps, and a little more in frames.
    static constexpr long Tilt = 44;
};

TEST_P(ExamineResumeTest, ALabSavedWhileExaminingAThingResumesWithTheThingAndTheViewWhereTheLabThatWentOnHasThem) {
    const auto examine = [this](long step) {
        if (step == ExamineAt) {
            Click("Flask");
        } else if (step == StepBackAt) {
            GetEngine().ZoomOut();
        }
    };
    const Moments cases[] = {
        {"at rest, examining", Learner(0, -1, examine), ExamineAt + Tilt, ExamineAt + Tilt + 1},
        {"zoomed in, at rest, examining", Learner(PinchTo, -1, examine), ExamineAt + Tilt, ExamineAt + Tilt + 1},
        {"during the tilt to the flask", Learner(0, -1, examine), ExamineAt + 1, ExamineAt + Tilt},
        {"zoomed in, during the tilt to the flask", Learner(PinchTo, -1, examine), ExamineAt + 1, ExamineAt + Tilt, 4},
        {"during the tilt back from the flask", Learner(0, -1, examine), StepBackAt + 1, StepBackAt + Tilt},
        {"zoomed in, during the tilt back from the flask", Learner(PinchTo, -1, examine), StepBackAt + 1,
         StepBackAt + Tilt, 4},
        // Saved every third step from the second of the tilt back, past the click at its tenth.
        {"during the tilt back that a click on the flask again broke into, and the tilt to it",
         Learner(0, -1,
                 [&](long step) {
                     examine(step);
                     At(StepBackAt + 10, [this] { Click("Flask"); })(step);
                 }),
         StepBackAt + 2, StepBackAt + 10 + Tilt},
        // The move to the bench lasts 40 steps from the click on it at the first: the flask clicked during it waits
        // on the bench for the view, and flies up as the view tilts to it there.
        {"during the move to the bench that a click on the flask broke into early, and the tilt after it",
         Learner(0, -1, At(5, [this] { Click("Flask"); })), 6, 41 + Tilt},
        {"during the move to the bench that a click on the flask broke into, and the tilt after it",
         Learner(0, -1, At(20, [this] { Click("Flask"); })), 21, 41 + Tilt},
        {"during the move to the bench that a click on the flask broke into late, and the tilt after it",
         Learner(0, -1, At(36, [this] { Click("Flask"); })), 37, 41 + Tilt, 2},
        {"during a move from the shelf to the bench that a click on the flask broke into, and the tilt after it",
         Learner(
             0, -1,
             [this](long step) {
                 At(1, [this] { Click("Shelf"); })(step);
                 At(80, [this] { Click("Bench"); })(step);
                 At(95, [this] { Click("Flask"); })(step);
             },
             false),
         96, 120 + Tilt},
    };
    const Moments& test = cases[GetParam()];
    Kelvo::InputFeed::ReleaseAll();
    const Played played = Play("", test.Learner);
    ASSERT_FALSE(played.Moments.back().IsMoving) << test.Name << ": the view still moves at the end";
    // The flask is examined through the field of view of the place that it stands on, which is the view's own: only a
    // learner who zoomed in has a zoom for the save to keep.
    const bool isZoomedIn = std::ranges::find(played.Moments, PinchTo + 2, &Moment::At)->FieldOfView <
                            std::ranges::find(played.Moments, PinchFrom, &Moment::At)->FieldOfView - 1;
    EXPECT_EQ(played.Saved.find("CurrentFieldOfView") != std::string::npos, isZoomedIn) << test.Name;
    const bool isExamined = std::ranges::any_of(played.Moments, [](const Moment& at) { return at.Focused == "Flask"; });
    ASSERT_TRUE(isExamined) << test.Name << ": the flask was never examined";
    for (long moment = test.From; moment < test.To; moment += test.Every) {
        const bool isSavedAgain = (moment - test.From) % (4 * test.Every) == 0;
        ExpectResumedAsItWentOn({test.Name, moment, test.Learner, isSavedAgain ? std::vector{0, 5} : std::vector{0}},
                                played);
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExamineResumeTest, testing::Range(0, 11));

} // namespace

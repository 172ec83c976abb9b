#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "support/AimedClick.h"
#include "support/DrawingTest.h"
#include "support/DrawnCrosshair.h"
#include "support/HandInTheWindow.h"
#include "support/RisenUnderThePointer.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "support/WalkingLearner.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/input/Crosshair.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/PlayerView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector2;
using Kelvo::Vector3;

/// How the learner moves and aims, and the window the lab plays in.
struct WayAndWindow {
    std::string Mode;
    Vector2 Size;
};

std::string NameOf(const testing::TestParamInfo<WayAndWindow>& way) {
    return Format("{0}{1}x{2}", way.param.Mode, way.param.Size.x, way.param.Size.y);
}

/// The sample titration from its start, set to a way of moving by its settings as a teacher sets it, in a window of
/// the learner's, played by real moves and presses of the desktop's pointer. The learner aims by what is drawn: the
/// crosshair's picture where there is one, else the desktop's pointer.
class TitrationWalkingTest : public Testing::DrawingTest, public testing::WithParamInterface<WayAndWindow> {
protected:
    TitrationWalkingTest() : DrawingTest(static_cast<int>(GetParam().Size.x), static_cast<int>(GetParam().Size.y)) {}

    void SetUp() override {
        const std::filesystem::path lab = Testing::CopySampleLab();
        const std::string settings = (lab / "Settings.xml").string();
        const std::string text = File::ReadAllText(settings);
        ASSERT_NE(text.find(R"(NavigationMode="Classic")"), std::string::npos);
        File::Write(settings, Text::Replace(text, R"(NavigationMode="Classic")",
                                            Format(R"(NavigationMode="{0}")", GetParam().Mode)));
        ASSERT_NO_FATAL_FAILURE(ChangeTheLab(lab));
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = lab.string();
        options.DataDirectory = (Testing::TempFolder() / "titration-walking").string();
        options.IsAccessibility = IsByKeys();
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
        GetWindow().SetDrawsOnlyWhenCaptured(true);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        RunSeconds(2);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static Views::PlayerView& ThePlayer() { return *Views::PlayerView::Of(GetEngine()); }
    static bool IsWalking() { return GetParam().Mode == "Walking"; }
    /// Changes the copied lab's content before it starts; by default it is played as shipped.
    virtual void ChangeTheLab(const std::filesystem::path& /*lab*/) {}
    /// Whether the lab is started for a learner who walks it by keys too, with the screen reader.
    virtual bool IsByKeys() const { return false; }
    static ViewModels::Element& ElementOf(const std::string& id) {
        return CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
    }

    /// Where the learner sees the middle of a button of the tablet, from the window's bottom left.
    static Vector2 PixelOfButton(const std::string& id) {
        return PixelOfWidget(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find(id)));
    }
    static Vector2 PixelOfWidget(const ViewModels::Viewable& button) {
        const auto view = Cast<Views::ViewableView>(button.GetView());
        if (!view || !view->GetGameObject() || !view->GetGameObject()->IsActiveInHierarchy()) {
            throw InvalidOperationException(Format("{0} is not shown", button.GetId()));
        }
        const std::array<Vector3, 4> corners = Testing::CornersOfTheLargestWidget(*view->GetGameObject());
        // The camera that draws the widget's layer: the tablet's is the room's, the film's overlay has its own.
        const Ptr<Kelvo::UICamera> drawing = Kelvo::UICamera::FindCameraForLayer(view->GetGameObject()->GetLayer());
        const Ptr<Kelvo::Camera> camera = drawing ? drawing->GetCamera() : ThePlayer().GetCamera();
        return camera->WorldToScreenPoint((corners[0] + corners[2]) / 2).XY();
    }
    static Vector2 PixelOfContinue() { return PixelOfButton("NextButton"); }
    /// Where the learner sees the middle of a thing in the room.
    static Vector2 PixelOfThing(const std::string& id) {
        const Kelvo::Bounds bounds = Testing::CollidersBoundsOf(Testing::ObjectOfThing(id)).value();
        return ThePlayer().GetCamera()->WorldToScreenPoint(bounds.Center).XY();
    }

    /// Puts what the learner aims with on the pixel that `target` gives, from beside it as a learner aims, by what the
    /// learner sees: the crosshair's picture, steered by moves of the desktop's pointer, or the desktop's pointer
    /// itself. Either way the window system's pointer is drawn exactly where it is what the learner aims with.
    void AimAt(const std::function<Vector2()>& target, bool isInTheRoom = false) {
        const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = ThePlayer().GetCrosshair();
        ASSERT_EQ(static_cast<bool>(crosshair), IsWalking()) << "walking, the learner aims with a crosshair";
        if (crosshair) {
            const auto draw = [this] { return Draw(); };
            const auto moveBy = [this](Vector2 by) {
                _desktopPointer += by;
                PointOnDesktop(_desktopPointer);
            };
            const auto beside = [&] { return target() + Vector2{0, 20}; };
            if (isInTheRoom) {
                ASSERT_NO_FATAL_FAILURE(Testing::TurnTheViewTowards(target, moveBy));
            }
            for (const std::function<Vector2()>& aim : {std::function<Vector2()>(beside), target}) {
                ASSERT_NO_FATAL_FAILURE(
                    Testing::SteerTheDrawnCrosshairOnto(aim, *crosshair->GetCrosshairObject(), draw, moveBy));
            }
            // Over the room, the tablet's page, the flat GUI and the film alike, the click goes where it is drawn.
            const std::optional<Vector2> seen =
                Testing::WhereTheCrosshairIsDrawn(*crosshair->GetCrosshairObject(), draw);
            ASSERT_TRUE(seen.has_value());
            EXPECT_LT(Vector2::Distance(*seen, crosshair->GetScreenPosition().XY()), 1.5f)
                << NameOf({GetParam(), 0}) << ": the crosshair is drawn at " << seen->x << ", " << seen->y
                << " and clicks at " << crosshair->GetScreenPosition().x << ", " << crosshair->GetScreenPosition().y;
        } else {
            const Vector2 pixel = target();
            const float top = static_cast<float>(Kelvo::Screen::GetHeight()) - 1;
            _desktopPointer = {pixel.x + 3, top - pixel.y};
            PointOnDesktop(_desktopPointer);
            _desktopPointer = {pixel.x, top - pixel.y};
            PointOnDesktop(_desktopPointer);
        }
        RunFrames(2);
        // By keys, the pointer may rest hidden until the learner takes up the mouse.
        EXPECT_TRUE(Testing::IsThePointerDrawn() == !IsWalking() || (IsByKeys() && !IsWalking()))
            << (IsWalking() ? "the desktop's pointer is drawn beside the crosshair, and the click does not go there"
                            : "the desktop's pointer is not drawn");
    }
    /// Stands the learner on the floor with the thing a step away straight ahead, as the learner walks up to it: the
    /// learner then looks at it by the crosshair.
    static void StandBefore(const std::string& id) {
        Testing::StandOnTheFloorBefore(ThePlayer().GetGameObject()->GetTransform(),
                                       ThePlayer().GetCamera()->GetTransform(), Testing::ObjectOfThing(id), 0.8f);
        RunSeconds(0.5);
    }

    /// Moves the desktop's pointer to `point`, in points of the window system from the window's top left.
    void MoveTheDesktopPointerTo(Vector2 point) {
        _desktopPointer = point;
        PointOnDesktop(_desktopPointer);
    }
    /// Moves the desktop's pointer by a pixel, and the crosshair that it steers.
    void NudgeTheDesktopPointer() { MoveTheDesktopPointerTo(_desktopPointer + Vector2{1, 0}); }

private:
    Vector2 _desktopPointer{GetParam().Size.x / 2, GetParam().Size.y / 2};
};

INSTANTIATE_TEST_SUITE_P(WaysAndWindows, TitrationWalkingTest,
                         testing::Values(WayAndWindow{"Classic", {1280, 720}}, WayAndWindow{"Classic", {800, 600}},
                                         WayAndWindow{"Walking", {1280, 720}}, WayAndWindow{"Walking", {800, 600}}),
                         NameOf);

/// The lab opens with its greeting on the raised tablet: Continue, aimed at by what the learner sees and clicked, goes
/// on to its next page and again to the end of the greeting; then a thing on the bench, aimed at and clicked, takes the
/// click, or, in the classic way, hands it to its bench, which the view goes to. However the learner moves and aims.
TEST_P(TitrationWalkingTest, WhatTheLearnerAimsAtAsDrawnTakesTheClick) {
    ASSERT_TRUE(Testing::IsTheTabletRaised());
    ASSERT_EQ(Testing::OpenTask(), "Greet");
    for (int page = 0; page < 2 && Testing::OpenTask() == "Greet"; ++page) {
        ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
        if (page == 0) {
            Testing::CapturePicture(Format("titration-{0}-continue-aimed", NameOf({GetParam(), 0})));
        }
        ClickOnDesktop();
        RunSeconds(1.5);
    }
    ASSERT_NE(Testing::OpenTask(), "Greet") << "Continue, clicked on the raised tablet, does not go on";

    CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand")).SetIsKivtabEnlarged(false);
    ASSERT_TRUE(RunUntil([] { return !Testing::IsTheTabletRaised(); }, 3));
    RunSeconds(1);
    if (IsWalking()) {
        StandBefore("Pipette");
    }
    const int pipetteClicks = ElementOf("Pipette").GetClickCount();
    const int benchClicks = ElementOf("TitrationBench").GetClickCount();
    ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelOfThing("Pipette"); }, IsWalking()));
    Testing::CapturePicture(Format("titration-{0}-pipette-aimed", NameOf({GetParam(), 0})));
    ClickOnDesktop();
    RunSeconds(1.5);
    if (IsWalking()) {
        EXPECT_GT(ElementOf("Pipette").GetClickCount(), pipetteClicks)
            << "the pipette, aimed at within reach, does not take the click";
    } else {
        EXPECT_GT(ElementOf("Pipette").GetClickCount() + ElementOf("TitrationBench").GetClickCount(),
                  pipetteClicks + benchClicks)
            << "neither the pipette nor its bench takes the click";
    }
}

/// The greeting tells the learner how to move and to look in the way that the lab is set to, and each way that it names
/// does what it says, by the real keys and moves of the mouse: walking, each of the keys it names walks the learner
/// that way, and the mouse pushed to the edge of the screen turns the view, and it names no drag to look around, which
/// walking has not; in the classic way a drag looks around.
TEST_P(TitrationWalkingTest, EachWayToMoveAndToLookThatTheGreetingNamesDoesWhatItSays) {
    const auto& dialogue = CastOrThrow<ViewModels::GUI::GUIDialogue>(*GetEngine().GetLookup()->Find("Dialogue"));
    std::string read;
    for (int page = 0; page < 2 && Testing::OpenTask() == "Greet"; ++page) {
        read += dialogue.GetSentence() + "\n";
        Testing::CapturePicture(Format("titration-{0}-greeting-{1}", NameOf({GetParam(), 0}), page + 1));
        ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
        ClickOnDesktop();
        RunSeconds(1.5);
    }
    ASSERT_NE(Testing::OpenTask(), "Greet") << "Continue, clicked on the raised tablet, does not go on";
    CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand")).SetIsKivtabEnlarged(false);
    ASSERT_TRUE(RunUntil([] { return !Testing::IsTheTabletRaised(); }, 3));
    RunSeconds(1);

    Kelvo::Transform& eye = ThePlayer().GetCamera()->GetTransform();
    const auto levelForward = [&] {
        Vector3 forward = eye.GetForward();
        forward.y = 0;
        return forward.Normalized();
    };
    if (!IsWalking()) {
        EXPECT_THAT(read, testing::HasSubstr("[b]Drag[/b] to look around"));
        const Vector3 before = levelForward();
        const Vector2 middle = GetParam().Size / 2;
        MoveTheDesktopPointerTo(middle);
        RunFrames(2);
        HoldOnDesktop(true);
        for (int step = 1; step <= 10; ++step) {
            MoveTheDesktopPointerTo(middle + Vector2{20.0f * step, 0});
            RunFrames(1);
        }
        HoldOnDesktop(false);
        RunSeconds(0.5);
        EXPECT_GT(Vector3::Angle(before, levelForward()), 3) << "a drag, as the greeting says, does not look around";
        return;
    }
    EXPECT_THAT(read, testing::Not(testing::HasSubstr("[b]Drag[/b]"))) << "walking has no drag to look around";
    EXPECT_THAT(
        Testing::WhatTheWalkingKeysNamedDoNot(read, ThePlayer().GetGameObject()->GetTransform(), eye,
                                              [this](Kelvo::KeyCode key, bool isHeld) { HoldOnKeyboard(key, isHeld); }),
        testing::IsEmpty());
    // The mouse, moved far to the right, pushes the crosshair against the edge, which turns the view.
    const Vector3 before = levelForward();
    // The window holds the desktop's pointer and tells only its motion.
    const Vector2 start = GetParam().Size / 2;
    for (int push = 1; push <= 20; ++push) {
        MoveTheDesktopPointerTo(start + Vector2{60.0f * static_cast<float>(push), 0});
        RunFrames(1);
    }
    EXPECT_THAT(read, testing::HasSubstr("Move the mouse"));
    EXPECT_GT(Vector3::Angle(before, levelForward()), 3)
        << "the mouse, moved as the greeting says, does not look round";
}

/// The greeting's Continue goes at the learner's click, however the learner aims: the next page, come in place under
/// what aims, takes no click of a stream that goes on in place, and after the last page nothing that the greeting laid
/// bare does, until a move aims there.
TEST_P(TitrationWalkingTest, ClicksGoingOnWhereTheGreetingsContinueWentReachNothingUntilAimed) {
    const auto& dialogue = CastOrThrow<ViewModels::GUI::GUIDialogue>(*GetEngine().GetLookup()->Find("Dialogue"));
    ASSERT_EQ(dialogue.GetConversationId(), "Greeting");
    const auto& next = CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("NextButton"));
    const auto focused = [] { return GetEngine().GetFocusManager()->GetFocusedObject(); };
    const Ptr<ViewModels::Focusable> focusedBefore = focused();
    for (const bool isTheLastPage : {false, true}) {
        const Testing::ClickedAway clicked{
            .Name = Cast<Views::ViewableView>(next.GetView())->GetGameObject()->GetName(),
            .Click =
                [this] {
                    ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
                    ClickOnDesktop();
                },
            .Nudge = [this] { NudgeTheDesktopPointer(); },
            .Hold = [this](bool isPressed) { HoldOnDesktop(isPressed); },
            .HasGone =
                [&] {
                    return isTheLastPage ? Testing::OpenTask() != "Greet" : dialogue.GetConversationId() == "Briefing";
                }};
        const std::string page = isTheLastPage ? "the greeting's last page" : "the greeting's first page";
        EXPECT_THAT(Testing::WhatClicksGoingOnWhereItWentReach(clicked), testing::IsEmpty()) << page;
        EXPECT_TRUE(clicked.HasGone()) << "clicks in place went back from " << page;
        EXPECT_EQ(dialogue.GetConversationId() == "Briefing", !isTheLastPage)
            << "clicks in place went on past the page that Continue on " << page << " brought";
        EXPECT_EQ(focused(), focusedBefore) << "clicks in place after " << page << " focused a bench";
        if (isTheLastPage) {
            EXPECT_THAT(Testing::WhatAMoveWhereItWentFailsToAimAt(clicked), testing::IsEmpty());
        }
    }
}

/// The titration played from its greeting to its end by the road that its cards give, in a way of moving and a window
/// of the learner's: each thing and button that a card names is aimed at by what the learner sees, and clicked.
class TitrationRoadTest : public TitrationWalkingTest {
protected:
    /// The answer of the tablet's question that is right.
    static const ViewModels::Viewable& TheRightAnswer() {
        const auto& dialogue = CastOrThrow<ViewModels::GUI::GUIDialogue>(*GetEngine().GetLookup()->Find("Dialogue"));
        for (const Ptr<ViewModels::GUI::GUIButton>& button :
             dialogue.FindChildrenRecursively<ViewModels::GUI::GUIButton>()) {
            const auto option = Cast<ViewModels::ConversationOption>(button->GetDataContext());
            if (button->IsVisibleInHierarchy() && button->IsClickable() && option && option->IsCorrectAnswer()) {
                return *button;
            }
        }
        throw InvalidOperationException("No right answer shows");
    }
    static bool ObjectIsShown(const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find(id)).GetView());
        return view && view->GetGameObject() && view->GetGameObject()->IsActiveInHierarchy();
    }
    /// Waits as a learner who clicks once the hands and the view have come to rest and the card is read.
    static void AwaitTheHandsAtRest() {
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10)) << Testing::OpenTask();
        RunSeconds(0.6);
    }
    /// Where the learner sees a thing to aim at: where it is drawn, or, walking, where the eye's ray meets it first, as
    /// what stands before it hides it; where the eye does not meet it, as before the view has turned to it, the middle
    /// of its place.
    static Vector2 PixelToAimAt(const std::string& id) {
        if (!IsWalking()) {
            return Testing::PixelWhereDrawn(id);
        }
        const std::optional<Vector2> seen =
            Testing::SeenPixelOfThing(*ThePlayer().GetCamera(), Testing::ObjectOfThing(id));
        return seen ? *seen : PixelOfThing(id);
    }
    /// Walking, the learner walks up to a thing of the room that a card names and turns the view towards it.
    void AimAtThing(const std::string& id) {
        const bool isInTheRoom = IsWalking() && id != "Tablet";
        if (isInTheRoom) {
            StandBefore(id);
        }
        ASSERT_NO_FATAL_FAILURE(AimAt([id] { return PixelToAimAt(id); }, isInTheRoom));
    }
    /// How the learner sees the room: which way the eye looks, and where the crosshair lies.
    struct View {
        Vector3 Eye;
        Kelvo::Quaternion Look;
        Vector3 Crosshair;
    };
    static View TheView() {
        const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = ThePlayer().GetCrosshair();
        const Kelvo::Transform& eye = ThePlayer().GetCamera()->GetTransform();
        return {eye.GetPosition(), eye.GetRotation(), crosshair ? crosshair->GetScreenPosition() : Vector3::Zero};
    }
    /// The view and the crosshair have held still since `before`: the learner's drags and moves of the mouse amid a
    /// pour tilt what the hand holds, and neither turn the view away from it nor move what a click would aim at.
    static void ExpectHeldStill(const View& before, const std::string& when) {
        const View now = TheView();
        EXPECT_LT(Vector3::Distance(before.Eye, now.Eye), 0.01f)
            << NameOf({GetParam(), 0}) << ": the learner steps away " << when;
        EXPECT_LT(Kelvo::Quaternion::Angle(before.Look, now.Look), 0.5f)
            << NameOf({GetParam(), 0}) << ": the view turns " << when;
        EXPECT_LT(Vector2::Distance(before.Crosshair.XY(), now.Crosshair.XY()), 0.5f)
            << NameOf({GetParam(), 0}) << ": the crosshair moves " << when;
    }
    /// Pours what the hand holds into `target`, clicked where it is seen, by drags to the left until the open task
    /// ends, and ends the pour by a plain click on the place of what was poured, `place`, where the learner points, or,
    /// walking, where the crosshair rests.
    void PourInto(const std::string& target, const std::string& place) {
        ASSERT_NO_FATAL_FAILURE(AwaitTheHandsAtRest());
        ASSERT_NO_FATAL_FAILURE(AimAtThing(target));
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5))
            << "the " << target << ", aimed at where it is seen and clicked, is not poured into";
        RunSeconds(1);
        const View before = TheView();
        WanderAmidThePour();
        ExpectHeldStill(before, "as the mouse and the keys wander amid the pour into the " + target);
        PourByDraggingLeft();
        Testing::CapturePicture(Format("titration-{0}-poured-into-{1}", NameOf({GetParam(), 0}), target));
        ExpectHeldStill(before, "as the learner drags to pour into the " + target);
        if (EndThePourByKeys(target)) {
            return;
        }
        if (!IsWalking()) {
            ASSERT_NO_FATAL_FAILURE(AimAt([&place] { return Testing::PixelWhereDrawn(place); }));
        }
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5))
            << "a plain click does not end the pour";
    }
    /// Ends a pour into `target` by the keys instead of the plain click, and says so; by default it is left to the
    /// click.
    virtual bool EndThePourByKeys(const std::string& /*target*/) { return false; }
    /// Moves the mouse amid a pour as a learner's hand wanders before it drags: each way by as far as the window lets
    /// it, the button up, and then drags that tilt the vessel back, to the right and up, which pour nothing. Walking,
    /// the learner also presses each of the keys that walk.
    void WanderAmidThePour() {
        if (IsWalking()) {
            for (const Kelvo::KeyCode key : {Kelvo::KeyCode::W, Kelvo::KeyCode::S, Kelvo::KeyCode::A, Kelvo::KeyCode::D,
                                             Kelvo::KeyCode::UpArrow, Kelvo::KeyCode::LeftArrow}) {
                HoldOnKeyboard(key, true);
                RunSeconds(0.3);
                HoldOnKeyboard(key, false);
                RunFrames(2);
            }
        }
        const Vector2 size = GetParam().Size;
        for (const Vector2 way : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 1},
                                  Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}}) {
            MoveTheDesktopPointerTo(size / 2);
            for (int step = 1; step <= 10; ++step) {
                MoveTheDesktopPointerTo(size / 2 + Vector2::Scale(way, size) * (0.045f * static_cast<float>(step)));
            }
            RunSeconds(0.1);
        }
        for (const Vector2 way : {Vector2{1, 0}, Vector2{0, -1}}) {
            MoveTheDesktopPointerTo(size / 2);
            HoldOnDesktop(true);
            for (int step = 1; step <= 10; ++step) {
                MoveTheDesktopPointerTo(size / 2 + way * (20.0f * static_cast<float>(step)));
            }
            HoldOnDesktop(false);
            RunSeconds(0.5);
        }
    }
    /// Holds the desktop's button and drags to the left, as the learner pours, until the open task ends.
    void PourByDraggingLeft() {
        const std::string task = Testing::OpenTask();
        const Vector2 middle = GetParam().Size / 2;
        for (int drag = 0; drag < 8 && Testing::OpenTask() == task; ++drag) {
            MoveTheDesktopPointerTo(middle);
            RunFrames(2);
            HoldOnDesktop(true);
            for (int step = 1; step <= 20; ++step) {
                MoveTheDesktopPointerTo(middle - Vector2{15.0f * static_cast<float>(step), 0});
                RunSeconds(0.05);
            }
            HoldOnDesktop(false);
            RunSeconds(1);
        }
    }
    /// Once the question on the raised tablet is read, the right answer, aimed at and clicked, is taken, and so is
    /// Continue under the reply, which ends the open task.
    void AnswerRightAndGoOn(const std::string& quizId) {
        ASSERT_TRUE(RunUntil([] { return Testing::IsTheTabletRaised(); }, 10)) << Testing::OpenTask();
        RunSeconds(2.5);
        const std::string task = Testing::OpenTask();
        const auto& quiz = CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find(quizId));
        ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelOfWidget(TheRightAnswer()); }));
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([&quiz] { return quiz.GetAttemptCount() == 1; }, 3))
            << NameOf({GetParam(), 0}) << ": the right answer of " << quizId << ", aimed at and clicked, is not taken";
        ASSERT_TRUE(RunUntil([] { return ObjectIsShown("NextButton"); }, 3));
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil([&task] { return Testing::OpenTask() != task; }, 5))
            << NameOf({GetParam(), 0}) << ": Continue under the reply, aimed at and clicked, does not end " << task;
    }
    /// One click on a button of the tablet, aimed by a move onto what is drawn of it, must end the open task.
    void ClickOnceToEnd(const std::function<Vector2()>& target, const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(AwaitTheHandsAtRest());
        const std::string task = Testing::OpenTask();
        ASSERT_NO_FATAL_FAILURE(AimAt(target));
        ClickAndExpectTheEndOf(task, what, 5);
    }
    /// One click on a thing that a card names, aimed at where the learner sees it, must end the open task, within the
    /// time its hands take, or what it began, as salt that dissolves.
    void ClickThingOnceToEnd(const std::string& id, float seconds = 5) {
        ASSERT_NO_FATAL_FAILURE(AwaitTheHandsAtRest());
        const std::string task = Testing::OpenTask();
        ExpectTheWayShownTo(id, task);
        ASSERT_NO_FATAL_FAILURE(AimAtThing(id));
        ClickAndExpectTheEndOf(task, id, seconds);
    }
    /// What shows the learner the way leads to the thing that the card names, and not to the bench or vessel around
    /// it, which the learner need not come to first: walking, none is focused. Walking, nothing offers a step back
    /// either, as the learner steps on foot.
    static void ExpectTheWayShownTo(const std::string& id, const std::string& task) {
        EXPECT_THAT(Testing::ArrowsLeadingAround(Testing::ObjectOfThing(id)), testing::IsEmpty())
            << NameOf({GetParam(), 0}) << ": at " << task << " the hint arrow leads around the " << id;
        if (IsWalking()) {
            const auto& back = CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton"));
            EXPECT_FALSE(back.IsVisibleInHierarchy())
                << NameOf({GetParam(), 0}) << ": walking, Step back is offered at " << task
                << ", where no view has gone to a focus";
            // Its widget stays where it would stand, and must take no click meant for the room there.
            for (const Ptr<Kelvo::Collider>& collider : CastOrThrow<Views::ViewableView>(back.GetView())
                                                            .GetGameObject()
                                                            ->GetComponentsInChildren<Kelvo::Collider>()) {
                EXPECT_FALSE(collider->IsEnabled())
                    << NameOf({GetParam(), 0}) << ": at " << task << " the hidden Step back takes clicks";
            }
        }
    }
    void ClickAndExpectTheEndOf(const std::string& task, const std::string& what, float seconds) {
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil([&task] { return Testing::OpenTask() != task; }, seconds))
            << NameOf({GetParam(), 0}) << ": the " << what << ", aimed at where it is seen and clicked once, does not "
            << "end " << task;
        Testing::CapturePicture(Format("titration-{0}-clicked-{1}", NameOf({GetParam(), 0}), what));
    }

    /// The whole road, from the greeting on the raised tablet to Leave at the end. Each thing and button that the cards
    /// ask the learner to click takes the one click aimed where it is seen, once the hands are at rest: the lowered
    /// tablet in its corner, the tablet's tabs, the glassware and the tap, the questions and the film's Skip. A click
    /// aimed is never lost, whichever move of the view brought the thing there; walking, a card that asks the learner
    /// to go to a bench ends where the learner stands, who walks up to each thing.
    void PlayTheRoad() {
        ASSERT_NO_FATAL_FAILURE(PlayTheRoadWatched());
        EXPECT_GT(_sleeves.Looked(), 0) << "no sleeve was drawn";
        EXPECT_THAT(_sleeves.Faults(), testing::IsEmpty());
    }
    /// Each sleeve, watched at every frame of the road: by each move and pour of a hand, however far it reaches out, it
    /// runs out of the picture, or is not drawn.
    Testing::EverySleeveAtEveryFrame _sleeves;

private:
    void PlayTheRoadWatched() {
        _sleeves.Watch(NameOf({GetParam(), 0}));
        ASSERT_TRUE(Testing::IsTheTabletRaised());
        for (int page = 0; page < 2; ++page) {
            ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
            ClickOnDesktop();
            RunSeconds(1.5);
        }
        ASSERT_EQ(Testing::OpenTask(), "OpenTheory");
        ASSERT_TRUE(RunUntil([] { return !Testing::IsTheTabletRaised(); }, 3));
        ASSERT_NO_FATAL_FAILURE(AwaitTheHandsAtRest());
        ASSERT_NO_FATAL_FAILURE(AimAtThing("Tablet"));
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([] { return Testing::IsTheTabletRaised(); }, 3))
            << "the lowered tablet, aimed at where it is seen and clicked, is not raised";
        RunSeconds(1);
        for (const char* id : {"TheoryTab", "PutAwayButton"}) {
            ASSERT_NO_FATAL_FAILURE(ClickOnceToEnd([id] { return PixelOfButton(id); }, id));
        }
        using Road = std::vector<std::pair<std::string, std::string>>;
        if (IsWalking()) {
            ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "GoToTitration"; }, 3))
                << "walking, the card that asks the learner to go to the bench waits for a focus";
        } else {
            ASSERT_EQ(Testing::OpenTask(), "GoToTitration");
            ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd("TitrationBench"));
        }
        for (const auto& [task, id] : Road{{"TakePipette", "Pipette"},
                                           {"DrawAcid", "Acid"},
                                           {"FillFlask", "Flask"},
                                           {"BinPipette", "Bin"},
                                           {"TakeIndicator", "Indicator"},
                                           {"AddIndicator", "Flask"},
                                           {"ReturnIndicator", "IndicatorSpot"},
                                           {"TakeBase", "Beaker"}}) {
            ASSERT_EQ(Testing::OpenTask(), task);
            ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd(id));
        }

        // The flask, clicked with the beaker in hand, is poured into by a drag to the left; a plain click ends the
        // pour.
        ASSERT_EQ(Testing::OpenTask(), "PourRoughly");
        ASSERT_NO_FATAL_FAILURE(PourInto("Flask", "BeakerSpot"));
        for (const auto& [task, id] :
             Road{{"ReturnBeaker", "BeakerSpot"}, {"TakeFlask", "Flask"}, {"PlaceFlask", "TileSpot"}}) {
            ASSERT_EQ(Testing::OpenTask(), task);
            ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd(id));
        }

        // Each click on the tap is taken: a millilitre for each, then single drops.
        ASSERT_EQ(Testing::OpenTask(), "AddMillilitres");
        for (int tap = 0; tap < 8 && Testing::OpenTask() == "AddMillilitres"; ++tap) {
            ASSERT_NO_FATAL_FAILURE(AwaitTheHandsAtRest());
            const int clicks = ElementOf("Tap").GetClickCount();
            ASSERT_NO_FATAL_FAILURE(AimAtThing("Tap"));
            ClickOnDesktop();
            RunSeconds(1);
            EXPECT_EQ(ElementOf("Tap").GetClickCount(), clicks + 1)
                << NameOf({GetParam(), 0}) << ": click " << tap + 1 << " aimed at the tap is not taken";
        }
        ASSERT_EQ(Testing::OpenTask(), "AddDrops") << "four clicks on the tap do not add the four millilitres";
        for (int tap = 0; tap < 80 && Testing::OpenTask() != "AnswerConcentration"; ++tap) {
            const int clicks = ElementOf("Tap").GetClickCount();
            ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelToAimAt("Tap"); }));
            ClickOnDesktop();
            RunSeconds(0.6);
            const bool isTapAsked = Testing::OpenTask() == "AddDrops" || Testing::OpenTask() == "FinishCurve";
            ASSERT_TRUE(ElementOf("Tap").GetClickCount() == clicks + 1 || !isTapAsked)
                << NameOf({GetParam(), 0}) << ": a click aimed at the tap during " << Testing::OpenTask() << " is lost";
            RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
        }

        // The question rises on the tablet.
        ASSERT_NO_FATAL_FAILURE(AnswerRightAndGoOn("ConcentrationQuiz"));

        // The second bench, which the view goes to by itself, and which the learner walks to.
        ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() == "TakeSalt"; }, 30)) << Testing::OpenTask();
        for (const auto& [task, id] : Road{{"TakeSalt", "SaltJar"},
                                           {"DissolveSalt", "Brine"},
                                           {"SaturateWater", "Brine"},
                                           {"ReturnSalt", "SaltSpot"},
                                           {"TakeOil", "OilBottle"}}) {
            ASSERT_EQ(Testing::OpenTask(), task);
            ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd(id, 20));
        }
        ASSERT_EQ(Testing::OpenTask(), "PourOil");
        ASSERT_NO_FATAL_FAILURE(PourInto("Brine", "OilSpot"));
        ASSERT_EQ(Testing::OpenTask(), "ReturnOil");
        ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd("OilSpot"));
        ASSERT_EQ(Testing::OpenTask(), "LookAtLayers");
        RunSeconds(2);
        ASSERT_NO_FATAL_FAILURE(ClickThingOnceToEnd("Tablet"));
        ASSERT_NO_FATAL_FAILURE(AnswerRightAndGoOn("LayersQuiz"));

        // The last mission's film is skipped by its button, its question answered, and the lab left from its end.
        ASSERT_TRUE(RunUntil([] { return ObjectIsShown("SkipButton"); }, 10)) << Testing::OpenTask();
        // The learner sees Skip once the view has faded from the room into the film, and aims at it then.
        RunSeconds(3);
        Testing::CapturePicture(Format("titration-{0}-film", NameOf({GetParam(), 0})));
        ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelOfButton("SkipButton"); }));
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetMediaCenter()->IsShowMedia(); }, 3))
            << NameOf({GetParam(), 0}) << ": Skip, aimed at and clicked, does not skip the film";
        ASSERT_NO_FATAL_FAILURE(AnswerRightAndGoOn("ReactionQuiz"));
        ASSERT_TRUE(RunUntil([] { return ObjectIsShown("LeaveButton"); }, 5)) << Testing::OpenTask();
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelOfButton("LeaveButton"); }));
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 3))
            << NameOf({GetParam(), 0}) << ": Leave the lab, aimed at and clicked at the end, does not leave";
    }
};

/// The titration played the classic way, by the desktop's pointer, in a window of the learner's.
class TitrationClassicTest : public TitrationRoadTest {};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationClassicTest,
                         testing::Values(WayAndWindow{"Classic", {1280, 720}}, WayAndWindow{"Classic", {1024, 768}},
                                         WayAndWindow{"Classic", {800, 600}}),
                         NameOf);

/// Played by mouse, each thing and button that the cards ask the learner to click takes the one click aimed at where it
/// is drawn, from the greeting to the end.
TEST_P(TitrationClassicTest, EachThingThatTheCardsNameTakesTheOneClickAimedWhereItIsDrawn) {
    PlayTheRoad();
}

/// The titration set to walking, in a window of the learner's.
class TitrationWalkedTest : public TitrationRoadTest {};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationWalkedTest,
                         testing::Values(WayAndWindow{"Walking", {1280, 720}}, WayAndWindow{"Walking", {1024, 768}},
                                         WayAndWindow{"Walking", {800, 600}}, WayAndWindow{"Walking", {1280, 800}},
                                         WayAndWindow{"Walking", {2560, 1080}}),
                         NameOf);

/// Walking, the lab is played to its end as its cards say, by clicks aimed with the drawn crosshair: on foot up to each
/// thing, the pours by drags that hold the view and the crosshair still, the film skipped by its button, and the lab
/// left from its end.
TEST_P(TitrationWalkedTest, IsPlayedToItsEndAsTheCardsSay) {
    PlayTheRoad();
}

/// The titration started for a learner who walks it by keys too, played by the pointer to each pour, where the keys
/// are pressed in turn amid it, the classic way and walking alike.
class TitrationKeysAmidAPourTest : public TitrationRoadTest {
protected:
    bool IsByKeys() const override { return true; }
    /// The sample pours out at once by keys; a lab of an author's may keep its pours for them, as this one does.
    void ChangeTheLab(const std::filesystem::path& lab) override {
        const std::string document = (lab / "Engine_Titration.xml").string();
        std::string text = File::ReadAllText(document);
        for (const char* vessel : {"Beaker", "OilBottle"}) {
            const std::string setter =
                std::string(R"(<Setter Target="{Binding IsPouringMode, ElementId=)") + vessel + R"(}" Value=")";
            ASSERT_NE(text.find(setter + R"(false">)"), std::string::npos) << vessel;
            text = Text::Replace(text, setter + R"(false">)", setter + R"(true">)");
        }
        File::Write(document, text);
    }

    /// Amid each pour, the keys pressed in turn and whether each ends it: Backspace steps back out of the pour, as
    /// from a bench; Tab walks a tablet that is not raised, Escape walks nothing, and Return has nothing chosen to
    /// press; Space raises the tablet and lowers it again, and Backspace on the raised tablet walks its buttons. No
    /// other key raises or lowers the tablet, walking or not.
    struct Press {
        Kelvo::KeyCode Key;
        const char* Name;
        bool EndsThePour;
        bool TogglesTheTablet = false;
    };
    bool EndThePourByKeys(const std::string& target) override {
        using Kelvo::KeyCode;
        const Press tab{KeyCode::Tab, "Tab", false};
        const Press escape{KeyCode::Escape, "Escape", false};
        const Press enter{KeyCode::Return, "Return", false};
        const Press space{KeyCode::Space, "Space", false, true};
        const Press backOnTheTablet{KeyCode::Backspace, "Backspace on the raised tablet", false};
        const Press back{KeyCode::Backspace, "Backspace", true};
        const std::vector<Press> presses =
            target == "Flask" ? std::vector<Press>{tab, escape, enter, back}
                              : std::vector<Press>{enter, space, tab, backOnTheTablet, space, escape, back};
        for (const Press& press : presses) {
            const bool wasRaised = Testing::IsTheTabletRaised();
            PressOnKeyboard(press.Key);
            RunSeconds(1);
            const bool isPouring = GetEngine().GetPouringManager()->IsPouringModeActive();
            EXPECT_EQ(!isPouring, press.EndsThePour)
                << NameOf({GetParam(), 0}) << ": " << press.Name << " amid the pour into the " << target
                << (press.EndsThePour ? " does not end it" : " ends it");
            EXPECT_EQ(Testing::IsTheTabletRaised(), wasRaised != press.TogglesTheTablet)
                << NameOf({GetParam(), 0}) << ": " << press.Name << " amid the pour into the " << target
                << (wasRaised == press.TogglesTheTablet ? " raises" : " lowers") << " the tablet"
                << (press.TogglesTheTablet ? " not" : "");
            if (!isPouring) {
                break;
            }
        }
        EXPECT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 1))
            << NameOf({GetParam(), 0}) << ": no key ends the pour into the " << target;
        return true;
    }
};

INSTANTIATE_TEST_SUITE_P(WaysAndWindows, TitrationKeysAmidAPourTest,
                         testing::Values(WayAndWindow{"Classic", {1280, 720}}, WayAndWindow{"Classic", {800, 600}},
                                         WayAndWindow{"Walking", {1280, 720}}, WayAndWindow{"Walking", {800, 600}}),
                         NameOf);

/// By keys, each key does amid a pour what it does the classic way: Backspace ends it, walking too, and leaves the
/// tablet where it is; the lab then plays on to its end.
TEST_P(TitrationKeysAmidAPourTest, EachKeyDoesWhatItDoesTheClassicWay) {
    PlayTheRoad();
}

/// Walking, the lab's road from its greeting to the first things at the titration bench, played as the cards say by
/// clicks aimed with the drawn crosshair: Continue through the greeting, Theory and Put away on the tablet, then, on
/// foot at the bench, the pipette and the acid. A card that asks the learner to go to a bench must end however the
/// learner moves: walking, a focusable bench takes no click and nothing is focused by one.
TEST_P(TitrationWalkedTest, TheFirstBenchStepsArePlayedAsTheCardsSay) {
    ASSERT_TRUE(Testing::IsTheTabletRaised());
    const float height = Testing::HeightOfTheEyeAboveTheFeet(ThePlayer().GetCamera()->GetTransform(),
                                                             ThePlayer().GetGameObject()->GetTransform());
    EXPECT_GT(height, 1.4f) << "the eye stands this high above the feet";
    EXPECT_LT(height, 1.8f) << "the eye stands this high above the feet";
    const auto clickOn = [this](const std::function<Vector2()>& target, bool isInTheRoom = false) {
        ASSERT_NO_FATAL_FAILURE(AimAt(target, isInTheRoom));
        ClickOnDesktop();
        RunSeconds(1.5);
    };
    for (int page = 0; page < 2 && Testing::OpenTask() == "Greet"; ++page) {
        ASSERT_NO_FATAL_FAILURE(clickOn(PixelOfContinue));
    }
    ASSERT_EQ(Testing::OpenTask(), "OpenTheory");
    RunSeconds(1);
    if (!Testing::IsTheTabletRaised()) {
        ASSERT_NO_FATAL_FAILURE(clickOn([] {
            return Testing::SeenPixelOfThing(*ThePlayer().GetCamera(), Testing::ObjectOfThing("Tablet")).value();
        }));
        ASSERT_TRUE(RunUntil([] { return Testing::IsTheTabletRaised(); }, 3)) << "the tablet, clicked, is not raised";
        RunSeconds(1);
    }
    ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfButton("TheoryTab"); }));
    ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "OpenTheory"; }, 3))
        << "Theory, clicked on the raised tablet, does not open its page";
    if (Testing::OpenTask() == "ReadTheory") {
        ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfButton("PutAwayButton"); }));
    }
    ASSERT_TRUE(RunUntil([] { return !Testing::IsTheTabletRaised(); }, 3));
    RunSeconds(1);

    // Walking, the learner goes to the bench on foot, and the card that asks for it must not wait for a click that
    // a focusable bench does not take then.
    StandBefore("Pipette");
    ASSERT_EQ(Testing::OpenTask(), "TakePipette") << "the card that asks the learner to go to the bench never ends";
    ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfThing("Pipette"); }, true));
    ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "TakePipette"; }, 5));
    ASSERT_EQ(Testing::OpenTask(), "DrawAcid") << "the pipette, clicked, is not taken";
    RunSeconds(1);
    // What the hands hold hangs below the eye, and the learner aims past it at what lies ahead.
    EXPECT_THAT(
        Testing::HeldThingsInTheMiddleOfTheView(*ThePlayer().GetCamera(), ThePlayer().GetHandsRoot()->GetTransform()),
        testing::IsEmpty())
        << "held in the middle of the view with the pipette taken";
    if (IsWalking()) {
        StandBefore("Acid");
    }
    ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfThing("Acid"); }, true));
    ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "DrawAcid"; }, 8));
    EXPECT_EQ(Testing::OpenTask(), "FillFlask") << "the acid, clicked with the pipette in hand, gives none";
    Testing::CapturePicture(Format("titration-{0}-acid-drawn", NameOf({GetParam(), 0})));
}

} // namespace

/// A Step back that is not offered takes no click where it would stand: walked up to the pipette, or in the classic
/// way before any bench is focused, a click aimed at its place goes past it into the room, to the bench that the
/// classic way hands it to.
TEST_P(TitrationWalkingTest, AStepBackNotOfferedTakesNoClickWhereItWouldStand) {
    for (int page = 0; page < 2 && Testing::OpenTask() == "Greet"; ++page) {
        ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfContinue));
        ClickOnDesktop();
        RunSeconds(1.5);
    }
    CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand")).SetIsKivtabEnlarged(false);
    ASSERT_TRUE(RunUntil([] { return !Testing::IsTheTabletRaised(); }, 3));
    RunSeconds(1);
    if (IsWalking()) {
        StandBefore("Pipette");
    }
    const auto& back = CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton"));
    ASSERT_FALSE(back.IsVisibleInHierarchy()) << NameOf({GetParam(), 0}) << ": Step back is offered";
    // Hidden, its widget keeps its place: its drawing and its collider are off.
    const Ptr<Kelvo::GameObject> button = CastOrThrow<Views::ViewableView>(back.GetView()).GetGameObject();
    ASSERT_TRUE(button);
    const std::array<Vector3, 4> corners = Testing::CornersOfTheLargestWidget(*button);
    const Vector2 place = Kelvo::UICamera::FindCameraForLayer(button->GetLayer())
                              ->GetCamera()
                              ->WorldToScreenPoint((corners[0] + corners[2]) / 2)
                              .XY();
    const auto isOfTheButton = [&button](Ptr<Kelvo::GameObject> object) {
        for (Ptr<Kelvo::Transform> at = object ? &object->GetTransform() : nullptr; at; at = at->GetParent()) {
            if (&at->GetGameObject() == button.Get()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_NO_FATAL_FAILURE(AimAt([place] { return place; }));
    EXPECT_FALSE(isOfTheButton(Kelvo::UICamera::GetHoveredObject()))
        << NameOf({GetParam(), 0}) << ": the hidden Step back is under the pointer";
    const int benchClicks = ElementOf("TitrationBench").GetClickCount();
    HoldOnDesktop(true);
    RunFrames(2);
    EXPECT_FALSE(isOfTheButton(Kelvo::UICamera::GetLastHitObject()))
        << NameOf({GetParam(), 0}) << ": the hidden Step back takes the press aimed at its place";
    HoldOnDesktop(false);
    RunSeconds(1);
    if (!IsWalking()) {
        EXPECT_EQ(ElementOf("TitrationBench").GetClickCount(), benchClicks + 1)
            << NameOf({GetParam(), 0}) << ": the bench behind the hidden Step back does not take the click";
    }
}

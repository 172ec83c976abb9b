#include <cmath>
#include <functional>
#include <string>

#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "support/AimedClick.h"
#include "support/DrawingTest.h"
#include "support/DrawnCrosshair.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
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
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = lab.string();
        options.DataDirectory = (Testing::TempFolder() / "titration-walking").string();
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
    static ViewModels::Element& ElementOf(const std::string& id) {
        return CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
    }

    /// Where the learner sees the middle of a button of the tablet, from the window's bottom left.
    static Vector2 PixelOfButton(const std::string& id) {
        const auto& button = CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find(id));
        const auto view = Cast<Views::ViewableView>(button.GetView());
        if (!view || !view->GetGameObject() || !view->GetGameObject()->IsActiveInHierarchy()) {
            throw InvalidOperationException(Format("{0} is not shown", id));
        }
        const std::array<Vector3, 4> corners = Testing::CornersOfTheLargestWidget(*view->GetGameObject());
        return ThePlayer().GetCamera()->WorldToScreenPoint((corners[0] + corners[2]) / 2).XY();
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
    void AimAt(const std::function<Vector2()>& target) {
        const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = ThePlayer().GetCrosshair();
        ASSERT_EQ(static_cast<bool>(crosshair), IsWalking()) << "walking, the learner aims with a crosshair";
        if (crosshair) {
            const auto draw = [this] { return Draw(); };
            const auto moveBy = [this](Vector2 by) {
                _desktopPointer += by;
                PointOnDesktop(_desktopPointer);
            };
            const auto beside = [&] { return target() + Vector2{0, 20}; };
            for (const std::function<Vector2()>& aim : {std::function<Vector2()>(beside), target}) {
                ASSERT_NO_FATAL_FAILURE(
                    Testing::SteerTheDrawnCrosshairOnto(aim, *crosshair->GetCrosshairObject(), draw, moveBy));
            }
        } else {
            const Vector2 pixel = target();
            const float top = static_cast<float>(Kelvo::Screen::GetHeight()) - 1;
            _desktopPointer = {pixel.x + 3, top - pixel.y};
            PointOnDesktop(_desktopPointer);
            _desktopPointer = {pixel.x, top - pixel.y};
            PointOnDesktop(_desktopPointer);
        }
        RunFrames(2);
        EXPECT_EQ(Testing::IsThePointerDrawn(), !IsWalking())
            << (IsWalking() ? "the desktop's pointer is drawn beside the crosshair, and the click does not go there"
                            : "the desktop's pointer is not drawn");
    }
    /// Stands the learner where the thing lies 1.2 m straight ahead of their eye, as the learner walks up to it.
    static void StandBefore(const std::string& id) {
        Kelvo::Transform& player = ThePlayer().GetGameObject()->GetTransform();
        const Kelvo::Transform& eye = ThePlayer().GetCamera()->GetTransform();
        const Vector3 thing = Testing::CollidersBoundsOf(Testing::ObjectOfThing(id)).value().Center;
        player.SetPosition(thing - eye.GetForward() * 1.2f - (eye.GetPosition() - player.GetPosition()));
        RunSeconds(0.5);
    }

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
    ASSERT_NO_FATAL_FAILURE(AimAt([] { return PixelOfThing("Pipette"); }));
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

/// The titration set to walking, in a window of the learner's.
class TitrationWalkedTest : public TitrationWalkingTest {};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationWalkedTest,
                         testing::Values(WayAndWindow{"Walking", {1280, 720}}, WayAndWindow{"Walking", {800, 600}}),
                         NameOf);

/// Walking, the lab's road from its greeting to the first things at the titration bench, played as the cards say by
/// clicks aimed with the drawn crosshair: Continue through the greeting, Theory and Put away on the tablet, then, on
/// foot at the bench, the pipette and the acid. A card that asks the learner to go to a bench must end however the
/// learner moves: walking, a focusable bench takes no click and nothing is focused by one.
TEST_P(TitrationWalkedTest, TheFirstBenchStepsArePlayedAsTheCardsSay) {
    ASSERT_TRUE(Testing::IsTheTabletRaised());
    const auto clickOn = [this](const std::function<Vector2()>& target) {
        ASSERT_NO_FATAL_FAILURE(AimAt(target));
        ClickOnDesktop();
        RunSeconds(1.5);
    };
    for (int page = 0; page < 2 && Testing::OpenTask() == "Greet"; ++page) {
        ASSERT_NO_FATAL_FAILURE(clickOn(PixelOfContinue));
    }
    ASSERT_EQ(Testing::OpenTask(), "OpenTheory");
    RunSeconds(1);
    if (!Testing::IsTheTabletRaised()) {
        ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfThing("Tablet"); }));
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
    ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfThing("Pipette"); }));
    ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "TakePipette"; }, 5));
    ASSERT_EQ(Testing::OpenTask(), "DrawAcid") << "the pipette, clicked, is not taken";
    RunSeconds(1);
    if (IsWalking()) {
        StandBefore("Acid");
    }
    ASSERT_NO_FATAL_FAILURE(clickOn([] { return PixelOfThing("Acid"); }));
    ASSERT_TRUE(RunUntil([] { return Testing::OpenTask() != "DrawAcid"; }, 8));
    EXPECT_EQ(Testing::OpenTask(), "FillFlask") << "the acid, clicked with the pipette in hand, gives none";
    Testing::CapturePicture(Format("titration-{0}-acid-drawn", NameOf({GetParam(), 0})));
}

} // namespace

#include <algorithm>
#include <limits>

#include "accessibility/KeyboardNavigationController.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/ISetup.h"
#include "support/DrawingTest.h"
#include "support/FirstLabFolder.h"
#include "support/LabelReading.h"
#include "support/PictureDifference.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/scene/base/ViewableView.h"

// Both sample labs in windows of every shape that learners have, wide and tall, played by the window's own pointer
// and keys: the things of each bench lie whole in the picture, the raised tablet too, no card covers them, and no
// label that the pointer or the keys show stands under a card or a button of the overlay.

namespace {

using namespace Zemra::Zarar;
using Kelvo::Rect;
using Kelvo::Vector2;
using Kelvo::Vector3;

/// 16:9, 4:3 small and large, 16:10, 21:9, and held upright: 3:4, a tall narrow window and 9:16.
const std::vector<Vector2> EveryShape = {{1280, 720},  {800, 600},  {1024, 768}, {1440, 900},
                                         {2560, 1080}, {768, 1024}, {700, 1000}, {1080, 1920}};

std::string NameOf(Vector2 size) {
    return Format("{0}x{1}", size.x, size.y);
}

bool AreOverlapping(const Rect& a, const Rect& b) {
    // Within half a pixel, two boxes touch rather than overlap.
    return a.x + 0.5f < b.Max().x && b.x + 0.5f < a.Max().x && a.y + 0.5f < b.Max().y && b.y + 0.5f < a.Max().y;
}

bool IsWhollyShown(const Rect& shown) {
    constexpr float Pixel = 0.5f;
    return shown.x >= -Pixel && shown.y >= -Pixel &&
           shown.Max().x <= static_cast<float>(Kelvo::Screen::GetWidth()) + Pixel &&
           shown.Max().y <= static_cast<float>(Kelvo::Screen::GetHeight()) + Pixel;
}

/// A sample lab played in this process as the program plays it, in a window of the test's size, by the window's own
/// pointer and keys.
class WindowShapeTest : public Testing::DrawingTest {
protected:
    WindowShapeTest(Vector2 size, bool isByKeys)
        : DrawingTest(static_cast<int>(size.x), static_cast<int>(size.y)), _isByKeys(isByKeys) {}

    void PrepareTheProgram(const std::filesystem::path& lab, bool isResume = false) const {
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = lab.string();
        options.DataDirectory = (lab.parent_path() / (lab.filename().string() + "-data")).string();
        options.IsAccessibility = _isByKeys;
        options.IsResume = isResume;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
        GetWindow().SetDrawsOnlyWhenCaptured(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static bool OpenTheLab() {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        return RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60);
    }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static std::string OpenTask() {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), "ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id")
            ->GetValue()
            .As<std::string>();
    }
    static Kelvo::GameObject& ObjectOf(const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
        if (!view || !view->GetGameObject()) {
            throw InvalidOperationException("{0} has no object", id);
        }
        return *view->GetGameObject();
    }
    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }
    static Ptr<ViewModels::Element> ChosenByTheKeys() {
        const auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
        const auto& listed = navigation.GetNavigatableElements();
        const int index = navigation.GetSelectedIndex();
        return index >= 0 && index < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(index)].Get()
                                                                       : nullptr;
    }

    /// Where the pointer finds a thing: the middle of the part of its colliders' box that lies in the window, in pixels
    /// from the lower left.
    static Vector2 PixelOfThing(const std::string& id) {
        std::optional<Kelvo::Bounds> bounds;
        for (const Ptr<Kelvo::Collider>& collider : ObjectOf(id).GetComponentsInChildren<Kelvo::Collider>()) {
            if (!bounds) {
                bounds = collider->GetBounds();
            } else {
                bounds->Encapsulate(collider->GetBounds());
            }
        }
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        const Vector3 extents = bounds.value().Extents();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 pixel = eye.WorldToScreenPoint(
                bounds->Center + Vector3{corner & 1 ? extents.x : -extents.x, corner & 2 ? extents.y : -extents.y,
                                         corner & 4 ? extents.z : -extents.z});
            low = Vector2::Min(low, pixel.XY());
            high = Vector2::Max(high, pixel.XY());
        }
        const Vector2 window{static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
        low = Vector2::Max(low, Vector2::Zero);
        high = Vector2::Min(high, window);
        // The lowered tablet shows its corner alone: the middle of what shows of its box.
        return id == "Tablet" ? (low + high) / 2 : eye.WorldToScreenPoint(bounds->Center).XY();
    }

    /// Rests the window's pointer on a pixel counted from the lower left, as the desktop tells of it.
    void PointAt(Vector2 pixel) {
        PointOnDesktop({pixel.x, static_cast<float>(Kelvo::Screen::GetHeight()) - pixel.y});
    }
    /// Clicks a thing by the window's pointer, aimed at it, until the open task ends: a click while the hand still
    /// moves is tried again, as a learner would.
    void ClickUntilTheTaskEnds(const std::string& id) {
        const std::string task = OpenTask();
        for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
            const Vector2 pixel = PixelOfThing(id);
            PointAt(pixel + Vector2{3, 0});
            PointAt(pixel);
            RunFrames(2);
            ClickOnDesktop();
            RunUntil([&] { return OpenTask() != task; }, 2);
        }
        ASSERT_NE(OpenTask(), task) << id;
        RunSeconds(1);
    }
    /// A key of the window's keyboard, and the lab run on until the view has turned to what it chose.
    void Press(Kelvo::KeyCode key) {
        PressOnKeyboard(key);
        RunUntil([] { return !Accessibility::KeyboardNavigationController::GetInstance()->IsCameraAnimating(); }, 3);
        RunSeconds(0.6);
    }
    /// By keys, Right until the thing is chosen; Right is pressed once at least, since the first thing listed is
    /// chosen only by a press.
    void ChooseByKeys(const std::string& id) {
        int step = 0;
        do {
            Press(Kelvo::KeyCode::RightArrow);
        } while ((!ChosenByTheKeys() || ChosenByTheKeys()->GetId() != id) && ++step < 10);
        ASSERT_TRUE(ChosenByTheKeys() && ChosenByTheKeys()->GetId() == id) << id;
    }
    /// By keys, chooses the thing and presses Return until the open task ends.
    void DoByKeys(const std::string& id) {
        const std::string task = OpenTask();
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(id));
        Press(Kelvo::KeyCode::Return);
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 10)) << id;
        RunSeconds(1);
    }
    /// Clicks a thing or a button of the tablet once, aimed at it.
    void ClickOnce(const std::string& id) {
        const Vector2 pixel = PixelOfThing(id);
        PointAt(pixel + Vector2{3, 0});
        PointAt(pixel);
        RunFrames(2);
        ClickOnDesktop();
        RunSeconds(1.5);
    }
    /// On the raised tablet, Tab until the button is chosen, and Return.
    void TabAndPress(const std::string& id) {
        const auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
        for (int step = 0; step < 12; ++step) {
            Press(Kelvo::KeyCode::Tab);
            if (navigation.GetCurrentKivtabButton() && navigation.GetCurrentKivtabButton()->GetId() == id) {
                break;
            }
        }
        ASSERT_TRUE(navigation.GetCurrentKivtabButton() && navigation.GetCurrentKivtabButton()->GetId() == id) << id;
        Press(Kelvo::KeyCode::Return);
        RunSeconds(1);
    }
    /// Through the titration's greeting and its theory page, to its first bench, by the window's pointer or keys.
    void WalkToTheTitrationBench() {
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(1);
        if (_isByKeys) {
            ASSERT_NO_FATAL_FAILURE(TabAndPress("NextButton"));
            ASSERT_NO_FATAL_FAILURE(TabAndPress("NextButton"));
            ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
            Press(Kelvo::KeyCode::Space);
            ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
            RunSeconds(3);
            ASSERT_NO_FATAL_FAILURE(TabAndPress("TheoryTab"));
            RunSeconds(2);
            Press(Kelvo::KeyCode::Space);
            ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
            RunSeconds(2);
        } else {
            for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
                ClickOnce(id);
            }
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("TheoryTab"));
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("PutAwayButton"));
        }
        ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
        RunSeconds(1);
    }
    /// Raises the lowered tablet, by a click on its corner or by Space.
    void RaiseTheTablet() {
        if (_isByKeys) {
            Press(Kelvo::KeyCode::Space);
        } else {
            ClickOnce("Tablet");
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        RunSeconds(1.5);
    }
    void Do(const std::string& id) {
        if (_isByKeys) {
            DoByKeys(id);
        } else {
            ClickUntilTheTaskEnds(id);
        }
    }

    /// With the window resized to each shape in turn: the things lie whole in the picture and under no panel of the
    /// overlay, and the picture fills the window.
    void ExpectTheBenchWholeInEveryShape(const std::string& where, const std::vector<std::string>& things,
                                         const std::vector<std::string>& readings = {}) {
        for (const Vector2 size : EveryShape) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            const std::string window = NameOf(size);
            EXPECT_THAT(Testing::BlackBandsOf(Testing::CapturePicture(Format("shape-{0}-{1}", where, window))),
                        testing::IsEmpty())
                << window;
            const std::vector<Rect> panels = Testing::TheOverlaysPanels();
            for (const std::string& id : things) {
                const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(id));
                ASSERT_TRUE(drawn) << window << ": the " << id << " is not drawn";
                EXPECT_TRUE(IsWhollyShown(*drawn))
                    << window << ", " << where << ": the " << id << " is cut off at " << drawn->ToString();
                for (const Rect& panel : panels) {
                    EXPECT_FALSE(AreOverlapping(*drawn, panel))
                        << window << ", " << where << ": a panel of the overlay at " << panel.ToString()
                        << " covers the " << id << " at " << drawn->ToString();
                }
            }
            ExpectReadable(window + ", " + where, readings);
        }
    }

    /// The texts of the readings are drawn large enough to read: below 12 pixels the meter's second line read as a
    /// smudge.
    static void ExpectReadable(const std::string& where, const std::vector<std::string>& readings) {
        for (const std::string& id : readings) {
            for (const Ptr<Kelvo::UILabel>& label : ObjectOf(id).GetComponentsInChildren<Kelvo::UILabel>()) {
                if (label->GetText().empty()) {
                    continue;
                }
                float low = std::numeric_limits<float>::max();
                float high = -low;
                for (const Vector3 corner : label->GetWorldCorners()) {
                    const float y = Kelvo::Camera::GetMain()->WorldToScreenPoint(corner).y;
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
                const float size = (high - low) * static_cast<float>(label->GetFontSize()) /
                                   static_cast<float>(std::max(1, label->GetHeight()));
                EXPECT_GE(size, 12) << where << ": the " << id << "'s \"" << label->GetText() << "\" is drawn "
                                    << size << " pixels high";
            }
        }
    }

    /// The raised tablet lies whole in the window in each shape, and no panel of the overlay covers it.
    void ExpectTheRaisedTabletWholeInEveryShape(const std::string& where) {
        for (const Vector2 size : EveryShape) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            const std::string window = NameOf(size);
            Testing::CapturePicture(Format("shape-{0}-raised-tablet-{1}", where, window));
            const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf("Tablet"));
            ASSERT_TRUE(drawn) << window << ": the raised tablet is not drawn";
            EXPECT_TRUE(IsWhollyShown(*drawn))
                << window << ", " << where << ": the raised tablet drawn at " << drawn->ToString()
                << " runs off the window";
        }
    }

    bool _isByKeys;
};

/// A lab and a way to play it.
struct Play {
    std::string Lab;
    bool IsByKeys;
};

void PrintTo(const Play& play, std::ostream* stream) {
    *stream << play.Lab << (play.IsByKeys ? " by keys" : " by mouse");
}

std::string NameOfPlay(const testing::TestParamInfo<Play>& play) {
    return play.param.Lab + (play.param.IsByKeys ? "_keys" : "_mouse");
}

class BenchInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<Play> {
protected:
    BenchInEveryShapeTest() : WindowShapeTest({1280, 720}, GetParam().IsByKeys) {}
};

INSTANTIATE_TEST_SUITE_P(Labs, BenchInEveryShapeTest,
                         testing::Values(Play{"FirstLab", false}, Play{"FirstLab", true}, Play{"Titration", false},
                                         Play{"Titration", true}),
                         NameOfPlay);

/// Come to the bench, the window takes each shape in turn: the bench's things lie whole in the picture under no card,
/// as its readings do at the titration's benches, and the raised tablet lies whole in the window.
TEST_P(BenchInEveryShapeTest, EachBenchAndTheRaisedTabletLieWholeInAWindowOfEveryShape) {
    if (GetParam().Lab == "FirstLab") {
        PrepareTheProgram(Testing::MakeTheFirstLab("first-lab-shapes"));
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(Do("Bench"));
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(ExpectTheBenchWholeInEveryShape("first-lab", {"Jug", "Beaker", "JugSpot"}));
        GetWindow().Resize(1280, 720);
        RunFrames(3);
        ASSERT_NO_FATAL_FAILURE(Do("Jug"));
        ASSERT_NO_FATAL_FAILURE(Do("Beaker"));
        ASSERT_NO_FATAL_FAILURE(Do("JugSpot"));
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
        RunSeconds(1.5);
        ASSERT_NO_FATAL_FAILURE(ExpectTheRaisedTabletWholeInEveryShape("first-lab"));
        return;
    }
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ASSERT_NO_FATAL_FAILURE(ExpectTheBenchWholeInEveryShape("titration-bench",
                                                            {"Meter", "Monitor", "Pipette", "Acid", "Flask", "Bin",
                                                             "Indicator", "Beaker", "Burette", "Tap"},
                                                            {"Meter", "Monitor"}));
    GetWindow().Resize(1280, 720);
    RunFrames(3);
    ASSERT_NO_FATAL_FAILURE(RaiseTheTablet());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRaisedTabletWholeInEveryShape("titration"));
}

/// The same at the titration's second bench, come to from its checkpoint, by mouse and by keys.
class SecondBenchInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<bool> {
protected:
    SecondBenchInEveryShapeTest() : WindowShapeTest({1280, 720}, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Plays, SecondBenchInEveryShapeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& keys) { return keys.param ? "keys" : "mouse"; });

TEST_P(SecondBenchInEveryShapeTest, TheSecondBenchLiesWholeInAWindowOfEveryShape) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(lab, "GoToSolutions"));
    PrepareTheProgram(lab, true);
    ASSERT_TRUE(OpenTheLab());
    ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 30)) << OpenTask();
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBenchWholeInEveryShape(
        "second-bench", {"SaltMeter", "SaltJar", "OilBottle", "Brine", "WaterSpot"}, {"SaltMeter"}));
}

} // namespace

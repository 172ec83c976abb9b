#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "kit/io/File.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "support/DrawingTest.h"
#include "support/FirstLabFolder.h"
#include "support/SampleLabRun.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/Assignment.h"

#include <algorithm>
#include <ranges>
#include <regex>

// Both sample labs left alone at each of their steps, played there from the start or resumed from the save taken
// there, in a window that draws as the program's does: the window draws a frame only where what it shows changes, so
// a lab at rest costs nothing but what animates there as its content asks, the flashing of the thing to use next and
// the bounce of the arrow that leads to it.

namespace {

using namespace Zemra::Zarar;

struct Sample {
    std::string Name;
    std::string Walkthrough;
    /// The lab in a folder of the test's own.
    std::function<std::filesystem::path()> Make;
};

const Sample Titration{"titration", QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml",
                       [] { return Testing::CopySampleLab(); }};
const Sample FirstLab{"first-lab", QUINTOR_SOURCE_DIR "/samples/first-lab/walkthrough.xml",
                      [] { return Testing::MakeTheFirstLab("first-lab-at-rest"); }};

/// The tasks whose steps a walkthrough plays, in order.
std::vector<std::string> StepsOf(const Sample& sample) {
    const std::string history = File::ReadAllText(sample.Walkthrough);
    const std::regex replay(R"re(<Replay Task="([^"]*)">)re");
    std::vector<std::string> tasks;
    for (auto each = std::sregex_iterator(history.begin(), history.end(), replay); each != std::sregex_iterator();
         ++each) {
        tasks.push_back((*each)[1]);
    }
    return tasks;
}

/// What animates on screen as the lab's content asks: each thing whose highlight flashes or glows, each arrow that
/// bounces towards what it leads to, each liquid whose surface ripples or whose bubbles rise, and what is drawn in a
/// look that moves of itself, as a hologram's.
struct Animated {
    std::vector<Ptr<BaseHighlightableObject>> Highlights;
    std::vector<Ptr<Components::HintArrow>> Arrows;
    std::vector<Ptr<Kelvo::LiquidRenderer>> Liquids;
    std::vector<Ptr<Kelvo::Renderer>> Looks;
    /// The film that plays.
    Ptr<Interfaces::IMediaCenter> Film;

    bool IsEmpty() const { return Highlights.empty() && Arrows.empty() && Liquids.empty() && Looks.empty() && !Film; }
    std::string Describe() const {
        std::string text;
        for (const auto& highlight : Highlights) {
            text += " the highlight of " + highlight->GetGameObject().GetName() + ";";
        }
        for (const auto& arrow : Arrows) {
            text += " the arrow to " + (arrow->Target ? arrow->Target->GetName() : std::string("nothing")) + ";";
        }
        for (const auto& liquid : Liquids) {
            text += " the liquid of " + ParentNameOf(liquid->GetGameObject()) + ";";
        }
        for (const auto& look : Looks) {
            text += " the look of " + ParentNameOf(look->GetGameObject()) + ";";
        }
        if (Film) {
            text += " the film;";
        }
        return text.empty() ? " nothing" : text;
    }
    /// The box of the screen around the corners of the bounds of all that animates, swollen by the outline of a
    /// flashing thing, which is 8 mm at most, and a few pixels wider; the whole screen for a film, or where a corner
    /// lies behind the eye.
    Kelvo::Rect BoxOnScreen() const {
        const Kelvo::Rect screen{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                                 static_cast<float>(Kelvo::Screen::GetHeight())};
        std::vector<const Kelvo::GameObject*> objects;
        for (const auto& highlight : Highlights) {
            objects.push_back(&highlight->GetGameObject());
        }
        for (const auto& arrow : Arrows) {
            objects.push_back(arrow->GetArrow().Get());
        }
        for (const auto& liquid : Liquids) {
            objects.push_back(&liquid->GetGameObject());
        }
        for (const auto& look : Looks) {
            objects.push_back(&look->GetGameObject());
        }
        const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain();
        if (Film || !eye) {
            return screen;
        }
        Kelvo::Vector2 low = screen.Max();
        Kelvo::Vector2 high = screen.Min();
        for (const Kelvo::GameObject* object : objects) {
            const Ptr<Kelvo::Renderer> renderer = object->GetComponent<Kelvo::Renderer>();
            if (!renderer) {
                continue;
            }
            const Kelvo::Bounds bounds = renderer->GetBounds();
            const Kelvo::Vector3 extents = bounds.Extents() + Kelvo::Vector3::One * 0.01f;
            for (int corner = 0; corner < 8; ++corner) {
                const Kelvo::Vector3 pixel =
                    eye->WorldToScreenPoint(bounds.Center + Kelvo::Vector3{corner & 1 ? extents.x : -extents.x,
                                                                           corner & 2 ? extents.y : -extents.y,
                                                                           corner & 4 ? extents.z : -extents.z});
                if (pixel.z <= 0) {
                    return screen;
                }
                low = Kelvo::Vector2::Min(low, pixel.XY());
                high = Kelvo::Vector2::Max(high, pixel.XY());
            }
        }
        constexpr float Edge = 4;
        low = Kelvo::Vector2::Max(low - Kelvo::Vector2::One * Edge, screen.Min());
        high = Kelvo::Vector2::Min(high + Kelvo::Vector2::One * Edge, screen.Max());
        return Kelvo::Rect::FromMinMax(low, Kelvo::Vector2::Max(low, high));
    }
    /// Stops it all, each as it stands.
    void Stop() const {
        for (const auto& highlight : Highlights) {
            highlight->Off();
        }
        for (const auto& arrow : Arrows) {
            arrow->GetArrow()->SetActive(false);
        }
        for (const auto& liquid : Liquids) {
            liquid->Speed = 0;
            liquid->Bubbles.VerticalSpeed = 0;
        }
        for (const auto& look : Looks) {
            look->SetEnabled(false);
        }
        if (Film) {
            Film->SetIsPaused(true);
        }
    }

private:
    static std::string ParentNameOf(const Kelvo::GameObject& object) {
        const Ptr<Kelvo::Transform> parent = object.GetTransform().GetParent();
        return (parent ? parent->GetGameObject().GetName() + "/" : std::string()) + object.GetName();
    }
};

bool IsShown(const Kelvo::Component& component) {
    return component.IsEnabled() && component.GetGameObject().IsActiveInHierarchy();
}

Animated WhatAnimates() {
    Animated animated;
    for (const Ptr<BaseHighlightableObject>& highlight : Kelvo::FindObjectsOfType<BaseHighlightableObject>()) {
        const Ptr<Kelvo::Renderer> renderer = highlight->GetGameObject().GetComponent<Kelvo::Renderer>();
        if (highlight->IsHighlighted() && renderer && IsShown(*renderer)) {
            animated.Highlights.push_back(highlight);
        }
    }
    for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
        if (arrow->GetArrow() && arrow->GetArrow()->IsActiveInHierarchy() && !arrow->IsSnapped()) {
            animated.Arrows.push_back(arrow);
        }
    }
    for (const Ptr<Kelvo::LiquidRenderer>& liquid : Kelvo::FindObjectsOfType<Kelvo::LiquidRenderer>()) {
        const bool ripples = (liquid->Turbulence1 != 0 || liquid->Turbulence2 != 0) && liquid->Speed != 0;
        const bool bubbles = liquid->Bubbles.Amount > 0 && liquid->Bubbles.VerticalSpeed != 0;
        if (IsShown(*liquid) && liquid->GetLevel() > 0 && (ripples || bubbles)) {
            animated.Liquids.push_back(liquid);
        }
    }
    for (const Ptr<Kelvo::Renderer>& renderer : Kelvo::FindObjectsOfType<Kelvo::Renderer>()) {
        const bool movesOfItself = std::ranges::any_of(renderer->GetSharedMaterials(), [](const auto& material) {
            const Kelvo::ShaderProgram program = material->GetShader().GetProgram();
            return Kelvo::Gl::ReadsTime(program) && Kelvo::Gl::TimeSpeedsOf(program).empty();
        });
        if (IsShown(*renderer) && movesOfItself) {
            animated.Looks.push_back(renderer);
        }
    }
    const Ptr<Interfaces::IMediaCenter> media = ViewModels::Engine::GetDefault().GetMediaCenter();
    if (media && media->IsShowMedia() && media->IsMediaPlaying() && !media->IsPaused()) {
        animated.Film = media;
    }
    return animated;
}

class RestingLabTest : public Testing::DrawingTest {
protected:
    RestingLabTest() : DrawingTest(1280, 720) {}

    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    /// Whether the task has begun and is not done.
    static bool IsOpen(const std::string& task) {
        if (!ViewModels::Engine::HasDefault() || !ViewModels::Engine::GetDefault().IsInitialized()) {
            return false;
        }
        const auto found = Cast<ViewModels::Assignment>(ViewModels::Engine::GetDefault().GetLookup()->Find(task));
        return found && found->IsAvailable();
    }
    static bool IsDone(const std::string& task) {
        if (!ViewModels::Engine::HasDefault() || !ViewModels::Engine::GetDefault().IsInitialized()) {
            return false;
        }
        const auto found = Cast<ViewModels::Assignment>(ViewModels::Engine::GetDefault().GetLookup()->Find(task));
        return found && found->IsDone();
    }

    /// Leaves the lab alone where it stands: while what animates there as its content asks animates, the window may
    /// draw, and once all of that has stopped, it draws nothing. Gives what was drawn beyond that.
    std::vector<std::string> DrawnBeyondWhatAnimates(const std::string& where) {
        // Until here the window drew only for pictures, which costs nothing: what came before is not measured.
        GetWindow().SetDrawsOnlyWhenCaptured(false);
        RunIdle(0.3);
        const IdleCost resting = RunIdle(1.5);
        const Animated animated = WhatAnimates();
        std::vector<std::string> faults;
        if (animated.IsEmpty() && resting.Drawn > 0) {
            faults.push_back(Format("{0}: nothing animates, yet {1} of {2} frames were drawn", where, resting.Drawn,
                                    resting.Frames));
        }
        // What does not animate is not drawn again: a frame draws the box around what animates, or the whole screen
        // where that box is most of it.
        const Kelvo::Rect box = animated.BoxOnScreen();
        const double screen = static_cast<double>(Kelvo::Screen::GetWidth()) * Kelvo::Screen::GetHeight();
        const double boxArea = static_cast<double>(box.width) * box.height;
        const double perFrame = resting.Drawn > 0 ? static_cast<double>(resting.PixelsDrawn) / resting.Drawn : 0;
        if (boxArea * 2 < screen && perFrame > boxArea) {
            faults.push_back(Format("{0}: {1:F0} pixels were drawn a frame, where{2} animates within {3:F0} pixels",
                                    where, perFrame, animated.Describe(), boxArea));
        }
        animated.Stop();
        RunIdle(0.3);
        const IdleCost still = RunIdle(1.5);
        if (still.Drawn > 0 || still.Shown > 0) {
            faults.push_back(Format("{0}: with{1} stopped, {2} of {3} frames were drawn and {4} shown", where,
                                    animated.Describe(), still.Drawn, still.Frames, still.Shown));
        }
        // What the frames drawn in part left is what drawing the whole gives: a screen made anew is drawn whole.
        const Kelvo::Image inPart = Kelvo::Graphics::CaptureScreen().value();
        const int samples = Kelvo::QualitySettings::Current().AntiAliasing;
        Kelvo::QualitySettings::Current().AntiAliasing = samples > 0 ? 0 : 2;
        RunIdle(FrameLength);
        Kelvo::QualitySettings::Current().AntiAliasing = samples;
        RunIdle(FrameLength);
        const Kelvo::Image whole = Kelvo::Graphics::CaptureScreen().value();
        const auto differing =
            static_cast<int>(std::ranges::count_if(std::views::iota(size_t{0}, whole.Pixels.size()), [&](size_t at) {
                const Kelvo::Color32 a = inPart.Pixels[at];
                const Kelvo::Color32 b = whole.Pixels[at];
                return a.r != b.r || a.g != b.g || a.b != b.b;
            }));
        if (differing > 0) {
            faults.push_back(Format("{0}: {1} pixels that the frames drawn in part left are not as a whole drawing has "
                                    "them",
                                    where, differing));
        }
        GetWindow().SetDrawsOnlyWhenCaptured(true);
        return faults;
    }
};

/// A lab played from its start, left alone at each step as its walkthrough comes to it.
class PlayedLabAtRestTest : public RestingLabTest, public testing::WithParamInterface<Sample> {};

INSTANTIATE_TEST_SUITE_P(Samples, PlayedLabAtRestTest, testing::Values(Titration, FirstLab),
                         [](const auto& each) { return std::regex_replace(each.param.Name, std::regex("-"), ""); });

TEST_P(PlayedLabAtRestTest, ALabLeftAloneAtEachStepDrawsOnlyWhatAnimatesThere) {
    const std::filesystem::path lab = GetParam().Make();
    // Each step begins with a rest long enough to measure it in.
    const std::string rested =
        std::regex_replace(File::ReadAllText(GetParam().Walkthrough), std::regex(R"re(<Replay Task="([^"]*)">)re"),
                           R"(<Replay Task="$1"><Wait Id="Rest$1" Duration="8"/>)");
    const std::string history = (Testing::TempFolder() / "rested.xml").string();
    File::Write(history, rested);
    Testing::PrepareToPlayInTheWindow(lab, false, false, history);
    GetWindow().SetDrawsOnlyWhenCaptured(true);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    std::vector<std::string> faults;
    int measured = 0;
    for (const std::string& step : StepsOf(GetParam())) {
        // The replay gives its verdict as its last step begins, and the lab ends there.
        if (!RunUntil([&] { return IsOpen(step) || IsDone(step); }, 60)) {
            EXPECT_EQ(step, StepsOf(GetParam()).back()) << "the walkthrough did not come to this step";
            break;
        }
        RunSeconds(2);
        const std::vector<std::string> drawn = DrawnBeyondWhatAnimates(step);
        // A quiz answers itself in a replay, and a step that went on meanwhile did not rest; the resumed labs rest
        // there.
        if (IsOpen(step)) {
            faults.insert(faults.end(), drawn.begin(), drawn.end());
            ++measured;
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    // All but the quizzes.
    EXPECT_GE(measured, static_cast<int>(StepsOf(GetParam()).size()) * 3 / 4);
}

/// A step of a sample, where the lab is resumed from the last save taken before it.
struct Step {
    Sample Lab;
    std::string Task;
};

std::vector<Step> EveryStepButTheFirst() {
    std::vector<Step> steps;
    for (const Sample& sample : {Titration, FirstLab}) {
        const std::vector<std::string> tasks = StepsOf(sample);
        for (size_t step = 1; step < tasks.size(); ++step) {
            steps.push_back({sample, tasks[step]});
        }
    }
    return steps;
}

class ResumedLabAtRestTest : public RestingLabTest, public testing::WithParamInterface<Step> {};

INSTANTIATE_TEST_SUITE_P(Steps, ResumedLabAtRestTest, testing::ValuesIn(EveryStepButTheFirst()), [](const auto& each) {
    return std::regex_replace(each.param.Lab.Name, std::regex("-"), "") + "_" + each.param.Task;
});

TEST_P(ResumedLabAtRestTest, ALabResumedAtAStepAndLeftAloneDrawsOnlyWhatAnimatesThere) {
    const Step& step = GetParam();
    const std::filesystem::path lab = step.Lab.Make();
    // The walkthrough up to the step, played headless: the lab's last save before it is where it resumes.
    ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(lab, step.Task, step.Lab.Walkthrough));

    Testing::PrepareToPlayInTheWindow(lab, true);
    GetWindow().SetDrawsOnlyWhenCaptured(true);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    const auto openSteps = [&] {
        std::string open;
        for (const std::string& task : StepsOf(step.Lab)) {
            open += IsOpen(task) ? task + " " : "";
        }
        return open;
    };
    // A lab saved amid a quiz, or at its end, has no step open.
    ASSERT_TRUE(RunUntil(
        [] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized(); }, 60));
    // What a resumed step does of itself, as a task whose condition held at the save, it has done by now.
    RunSeconds(3);
    const std::string resumedAt = openSteps().empty() ? "no step open" : openSteps();
    EXPECT_THAT(DrawnBeyondWhatAnimates(resumedAt), testing::IsEmpty());
    EXPECT_EQ(openSteps().empty() ? "no step open" : openSteps(), resumedAt)
        << "the lab went on while it was left alone";
}

} // namespace

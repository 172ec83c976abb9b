#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <ranges>
#include <set>

#include "accessibility/KeyboardNavigationController.h"
#include "addons/hints/HintArrow.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IPauseManager.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "save/SaveWriter.h"
#include "settings/ISetup.h"
#include "support/AimedClick.h"
#include "support/ArrowReading.h"
#include "support/DrawingTest.h"
#include "support/FirstLabFolder.h"
#include "support/InTheView.h"
#include "support/LabelReading.h"
#include "support/PictureDifference.h"
#include "support/PointerSweep.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/common/DrawnRects.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/scene/base/ViewableView.h"

// Both sample labs in windows of every shape that learners have, wide and tall, played by the window's own pointer
// and keys: the things of each bench lie whole in the picture, the raised tablet too, no card covers them, and no
// label that the pointer or the keys show stands under a card or a button of the overlay.

namespace {

using namespace Zemra::Zarar;
using Kelvo::Rect;
using Kelvo::Vector2;
using Kelvo::Vector3;

/// 16:9, 4:3 small and large, 16:10, 21:9 large and small, and held upright: 3:4, a tall narrow window and 9:16.
const std::vector<Vector2> EveryShape = {{1280, 720}, {800, 600},  {1024, 768}, {1440, 900}, {2560, 1080},
                                         {2048, 864}, {768, 1024}, {700, 1000}, {1080, 1920}};

/// A play by the keys or by the pointer, named so.
std::string NameOfKeysOrMouse(const testing::TestParamInfo<bool>& isByKeys) {
    return isByKeys.param ? "keys" : "mouse";
}

std::string NameOf(Vector2 size) {
    return Format("{0}x{1}", size.x, size.y);
}

bool AreOverlapping(const Rect& a, const Rect& b) {
    // Within half a pixel, two boxes touch rather than overlap.
    return a.x + 0.5f < b.Max().x && b.x + 0.5f < a.Max().x && a.y + 0.5f < b.Max().y && b.y + 0.5f < a.Max().y;
}

/// The outline within which points are drawn: their hull, counterclockwise.
std::vector<Vector2> HullOf(std::vector<Vector2> points) {
    std::ranges::sort(points, [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    std::vector<Vector2> hull;
    for (int pass = 0; pass < 2 && points.size() > 1; ++pass) {
        const std::size_t start = hull.size();
        for (const Vector2 point : points) {
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), point) <= 0) {
                hull.pop_back();
            }
            hull.push_back(point);
        }
        hull.pop_back();
        std::ranges::reverse(points);
    }
    return hull;
}

/// Whether what is drawn within a hull lies over a box by more than half a pixel: no line parts the two.
bool AreOverlapping(const std::vector<Vector2>& hull, const Rect& box) {
    std::vector<Vector2> axes{{1, 0}, {0, 1}};
    for (std::size_t index = 0; index < hull.size(); ++index) {
        const Vector2 edge = hull[(index + 1) % hull.size()] - hull[index];
        if (edge.SqrMagnitude() > 0) {
            axes.push_back(Vector2{-edge.y, edge.x} / edge.Magnitude());
        }
    }
    const std::array<Vector2, 4> corners{box.Min(), Vector2{box.Max().x, box.y}, box.Max(),
                                         Vector2{box.x, box.Max().y}};
    return !hull.empty() && std::ranges::none_of(axes, [&](Vector2 axis) {
        const auto along = [axis](Vector2 point) { return point.x * axis.x + point.y * axis.y; };
        const auto [hullLow, hullHigh] = std::ranges::minmax(hull | std::views::transform(along));
        const auto [boxLow, boxHigh] = std::ranges::minmax(corners | std::views::transform(along));
        return hullHigh <= boxLow + 0.5f || boxHigh <= hullLow + 0.5f;
    });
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

    void PrepareTheProgram(const std::filesystem::path& lab, bool isResume = false) {
        _lab = lab;
        Testing::PrepareToPlayInTheWindow(lab, isResume, _isByKeys);
        GetWindow().SetDrawsOnlyWhenCaptured(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static bool OpenTheLab() {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        return RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60);
    }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static std::string OpenTask() { return Testing::OpenTask(); }
    static Kelvo::GameObject& ObjectOf(const std::string& id) { return Testing::ObjectOfThing(id); }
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

    /// Where the pointer finds a thing: the middle of its colliders' box, in pixels from the lower left.
    static Vector2 PixelOfThing(const std::string& id) {
        const std::optional<Kelvo::Bounds> bounds = Testing::CollidersBoundsOf(ObjectOf(id));
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        const Vector3 extents = bounds.value().Extents();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 pixel = eye.WorldToScreenPoint(bounds->Center + Vector3{corner & 1 ? extents.x : -extents.x,
                                                                                  corner & 2 ? extents.y : -extents.y,
                                                                                  corner & 4 ? extents.z : -extents.z});
            low = Vector2::Min(low, pixel.XY());
            high = Vector2::Max(high, pixel.XY());
        }
        const Vector2 window{static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
        // The lowered tablet shows its corner alone: the middle of what is drawn of it in the window.
        if (id == "Tablet") {
            const Rect drawn = Testing::DrawnRectOf(ObjectOf(id)).value_or(Rect::FromMinMax(low, high));
            return (Vector2::Max(drawn.Min(), Vector2::Zero) + Vector2::Min(drawn.Max(), window)) / 2;
        }
        return eye.WorldToScreenPoint(bounds->Center).XY();
    }

    /// Rests the window's pointer on a pixel counted from the lower left, as the desktop tells of it.
    void PointAt(Vector2 pixel) { PointOnDesktop({pixel.x, static_cast<float>(Kelvo::Screen::GetHeight()) - pixel.y}); }
    /// Clicks a thing by the window's pointer, aimed at it, until the open task ends: a click while the hand still
    /// moves is tried again, as a learner would, once what the click started has had `seconds` to end the task.
    /// `onEachFrame`, where given, is told of every frame in which the hands move for a click.
    void ClickUntilTheTaskEnds(const std::string& id, double seconds = 2,
                               const std::function<void(int)>& onEachFrame = {}) {
        const std::string task = OpenTask();
        for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
            const Vector2 pixel = PixelOfThing(id);
            PointAt(pixel + Vector2{3, 0});
            PointAt(pixel);
            RunFrames(2);
            ClickOnDesktop();
            for (int frame = 1; onEachFrame && frame <= 600 && (frame <= 3 || GetEngine().IsPlayerHandsAnimating());
                 ++frame) {
                RunFrames(1);
                onEachFrame(frame);
            }
            RunUntil([&] { return OpenTask() != task; }, seconds);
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
    /// Every label that the learner brings up at a bench, each thing's in turn, watched at every frame: by the pointer
    /// resting on each thing of the bench that it finds, or by Right through every thing listed, each choice followed
    /// by `onEachChoice`.
    void ShowEachLabelAt(const std::string& bench, const std::string& where, Testing::EveryLabelAtEveryFrame& watch,
                         const std::function<void()>& onEachChoice = {}) {
        if (!_isByKeys) {
            Testing::RestOnEachThingWatching(ObjectOf(bench), watch, where, [](const ViewModels::Element& thing) {
                // None where the pointer finds nothing of it.
                const bool hasColliders = !ObjectOf(thing.GetId()).GetComponentsInChildren<Kelvo::Collider>().empty();
                return hasColliders ? Vector3::FromXY(PixelOfThing(thing.GetId()), 1) : Vector3{0, 0, -1};
            });
            return;
        }
        const size_t listed =
            Accessibility::KeyboardNavigationController::GetInstance()->GetNavigatableElements().size();
        for (size_t step = 0; step <= listed; ++step) {
            watch.Watch(Format("{0}: Right, {1} times", where, step + 1));
            Press(Kelvo::KeyCode::RightArrow);
            RunSeconds(0.8);
            if (onEachChoice) {
                onEachChoice();
            }
        }
        watch.Watch("");
    }
    /// Through the titration's greeting and its theory page, by the window's pointer or keys, to the tablet put away.
    void ReadTheTitrationGreetingAndTheory() {
        if (_isByKeys) {
            ASSERT_NO_FATAL_FAILURE(
                Testing::ReadTheTitrationGreetingAndTheoryByKeys([this](Kelvo::KeyCode key) { Press(key); }));
        } else {
            for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
                ClickOnce(id);
            }
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("TheoryTab"));
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("PutAwayButton"));
        }
    }
    /// Through the titration's greeting and its theory page, to its first bench, by the window's pointer or keys.
    void WalkToTheTitrationBench() {
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(ReadTheTitrationGreetingAndTheory());
        ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
        RunSeconds(1);
    }
    /// To the titration's second bench, resumed from the checkpoint saved on the way there, until its first task.
    /// The first lab, opened in a folder of its own and come to its bench.
    void ComeToTheFirstLabsBench(const std::string& folder) {
        PrepareTheProgram(Testing::MakeTheFirstLab(folder));
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(Do("Bench"));
    }
    /// The sample played by its walkthrough until `until`, then resumed in the window until `task` is open.
    void ResumeTheSampleAt(const std::string& until, const std::string& task) {
        const std::filesystem::path lab = Testing::CopySampleLab();
        ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(lab, until));
        PrepareTheProgram(lab, true);
        ASSERT_TRUE(OpenTheLab());
        ASSERT_TRUE(RunUntil([&task] { return OpenTask() == task; }, 30)) << OpenTask();
        RunSeconds(2);
    }
    void ComeToTheSecondBench() { ResumeTheSampleAt("GoToSolutions", "TakeSalt"); }
    /// To the bench that a table of cases names: the first lab's ("FirstLab", opened in a folder of that name), the
    /// titration's first ("Titration") or its second, resumed there ("Solutions").
    void ComeToTheBenchOf(const std::string& lab, const std::string& firstLabFolder) {
        if (lab == "FirstLab") {
            ASSERT_NO_FATAL_FAILURE(ComeToTheFirstLabsBench(firstLabFolder));
        } else if (lab == "Titration") {
            PrepareTheProgram(Testing::CopySampleLab());
            ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
        } else if (lab == "Review") {
            ASSERT_NO_FATAL_FAILURE(ResumeTheSampleAt("WatchFilm", "WatchFilm"));
        } else {
            ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
        }
    }
    /// Pours what the hand holds into a vessel as the card at the pour says: a click on the vessel, then drags to the
    /// left until the card moves on; a plain click ends the pour. Each drag goes 300 pixels to the left, and where
    /// `isAllTheWay`, 150 more down, which rolls the vessel over as far as a drag can.
    void PourTheHeldBottle(const std::string& into = "Brine", bool isAllTheWay = false) {
        const std::string task = OpenTask();
        ClickOnce(into);
        const Vector2 start{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                            static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
        for (int drag = 0; drag < 8 && OpenTask() == task; ++drag) {
            PointAt(start);
            RunFrames(2);
            HoldOnDesktop(true);
            for (int step = 1; step <= (isAllTheWay ? 30 : 20); ++step) {
                PointAt(start - Vector2{15.0f * static_cast<float>(std::min(step, 20)),
                                        15.0f * static_cast<float>(std::max(step - 20, 0))});
                RunSeconds(0.05);
                // At every step of the drag, as the vessel rolls over further and further.
                if (_onTheWay) {
                    _onTheWay(Format("pouring into the {0}, drag {1}, step {2}", into, drag + 1, step));
                }
            }
            HoldOnDesktop(false);
            RunSeconds(1);
        }
        ASSERT_NE(OpenTask(), task) << "the drags did not empty the bottle";
        ClickOnDesktop();
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5));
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
            // The card at least shows.
            EXPECT_FALSE(panels.empty()) << window;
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
    /// smudge. The size is the one that the text is laid out in, after any shrinking to fit its box.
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
                const float size = (high - low) * label->GetLayout().GetFontSize() /
                                   static_cast<float>(std::max(1, label->GetHeight()));
                EXPECT_GE(size, 12) << where << ": the " << id << "'s \"" << label->GetText() << "\" is drawn " << size
                                    << " pixels high";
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
            EXPECT_TRUE(IsWhollyShown(*drawn)) << window << ", " << where << ": the raised tablet drawn at "
                                               << drawn->ToString() << " runs off the window";
        }
    }

    /// Saves the lab now, as the player saves it, where `--resume` takes it up.
    void SaveNow() {
        const std::filesystem::path checkpoint = _lab / "autosave.xml";
        std::filesystem::remove(checkpoint);
        const auto saving = Make<ViewModels::ModelSavingInfo>(GetEngine().GetPathHelper()->GetSimulationPath(""),
                                                              *GetEngine().GetModel());
        saving->ServerApi = Model::Enums::Api::SaveGame;
        const Kit::Task<> saved = GetEngine().SaveGameRoutine(saving, {});
        Helpers::Serialization::SaveWriter::Settle();
        ASSERT_TRUE(RunUntil([&] { return saved.IsCompleted(); }, 10));
        ASSERT_TRUE(std::filesystem::exists(checkpoint));
    }
    /// Ends the lab and starts it again as `--resume` does, from its save.
    void Resume() {
        // As fresh as a new process, but for the window.
        Kelvo::Application::NotifyQuit();
        Kelvo::SceneManager::DestroyAll();
        ResetGlobals();
        FreeUnreferencedObjects();
        PrepareTheProgram(_lab, true);
        ASSERT_TRUE(OpenTheLab());
    }

    bool _isByKeys;
    std::filesystem::path _lab;
    /// Told of each moment on the way that a test looks at, as the midst of each drag that pours.
    std::function<void(const std::string&)> _onTheWay;
};

/// A line of print on a label that the window shows, and how high its letters are drawn there, in pixels.
struct LineOfPrint {
    std::string Label;
    int FirstRow = 0;
    int LastRow = 0;
    float Drawn = 0;
};

/// The lines of print of every label on the glassware in the picture: the rows of a label's picture that hold ink,
/// run by run, each drawn as high as the rows that it takes of the label at the label's column that the eye sees
/// highest, where the label faces it.
std::vector<LineOfPrint> LinesOfPrintInThePicture() {
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    const Vector2 window{static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())};
    std::vector<LineOfPrint> lines;
    for (const Ptr<Kelvo::MeshRenderer>& renderer : Kelvo::FindObjectsOfType<Kelvo::MeshRenderer>()) {
        const Ptr<Kelvo::MeshFilter> filter = renderer->GetGameObject().GetComponent<Kelvo::MeshFilter>();
        const Ptr<Kelvo::Mesh> mesh = filter ? filter->GetSharedMesh() : nullptr;
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy() || !mesh ||
            mesh->GetUvs().size() != mesh->GetVertices().size()) {
            continue;
        }
        const auto& materials = renderer->GetSharedMaterials();
        for (int part = 0; part < std::min(mesh->GetSubMeshCount(), static_cast<int>(materials.size())); ++part) {
            const Kelvo::Material& material = *materials[static_cast<size_t>(part)];
            const Ptr<Kelvo::Texture2D> picture = Cast<Kelvo::Texture2D>(material.GetMainTexture());
            if (!material.GetName().ends_with("Label") || !picture) {
                continue;
            }
            // Each column of the label, from its foot to its top, where the eye sees it.
            std::map<int, std::pair<Vector3, Vector3>> columns;
            for (const int index : mesh->GetTriangles(part)) {
                const Vector2 uv = mesh->GetUvs()[static_cast<size_t>(index)];
                const Vector3 pixel = eye.WorldToScreenPoint(
                    renderer->GetTransform().TransformPoint(mesh->GetVertices()[static_cast<size_t>(index)]));
                auto& [low, high] = columns
                                        .try_emplace(static_cast<int>(std::lround(uv.x * 1000)), Vector3{0, 0, uv.y},
                                                     Vector3{0, 0, uv.y})
                                        .first->second;
                if (uv.y <= low.z) {
                    low = {pixel.x, pixel.y, uv.y};
                }
                if (uv.y >= high.z) {
                    high = {pixel.x, pixel.y, uv.y};
                }
            }
            float tallest = 0;
            for (const auto& [u, ends] : columns) {
                const auto& [low, high] = ends;
                const bool isShown = low.x >= 0 && low.x <= window.x && low.y >= 0 && high.y <= window.y;
                if (isShown && high.z > low.z) {
                    tallest = std::max(tallest, std::abs(high.y - low.y) / (high.z - low.z));
                }
            }
            if (tallest <= 0) {
                continue;
            }
            // The print is dark on the label's light ground.
            const auto isInk = [&](int row) {
                for (int column = 0; column < picture->GetWidth(); ++column) {
                    const Kelvo::Color colour = picture->GetPixel(column, row);
                    if (colour.a > 0.5f && colour.Grayscale() < 0.3f) {
                        return true;
                    }
                }
                return false;
            };
            for (int row = 0; row < picture->GetHeight();) {
                if (!isInk(row)) {
                    ++row;
                    continue;
                }
                const int first = row;
                while (row < picture->GetHeight() && isInk(row)) {
                    ++row;
                }
                lines.push_back({material.GetName(), first, row - 1,
                                 tallest * static_cast<float>(row - first) / static_cast<float>(picture->GetHeight())});
            }
        }
    }
    return lines;
}

/// The lines of print in the picture whose capitals are drawn lower than `least` pixels, each told in a sentence:
/// "? M" drawn 3.5 to 6.8 pixels high read as "7 M", and the base's strength 2.2 pixels high was a smudge. A line's
/// height is that of its ink, so a letter that rises above the capitals, as the "l" of "Oil", counts a little higher.
std::vector<std::string> LinesOfPrintSmallerThan(float least, const std::string& where) {
    std::vector<std::string> small;
    for (const LineOfPrint& line : LinesOfPrintInThePicture()) {
        if (line.Drawn < least) {
            small.push_back(Format("{0}: the {1}'s print in its rows {2} to {3} is drawn {4:F1} pixels high", where,
                                   line.Label, line.FirstRow, line.LastRow, line.Drawn));
        }
    }
    return small;
}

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
        ASSERT_NO_FATAL_FAILURE(ComeToTheFirstLabsBench("first-lab-shapes"));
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
    ASSERT_NO_FATAL_FAILURE(ExpectTheBenchWholeInEveryShape(
        "titration-bench",
        {"Meter", "Monitor", "Pipette", "Acid", "Flask", "Bin", "Indicator", "Beaker", "Burette", "Tap"},
        {"Meter", "Monitor"}));
    GetWindow().Resize(1280, 720);
    RunFrames(3);
    ASSERT_NO_FATAL_FAILURE(RaiseTheTablet());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRaisedTabletWholeInEveryShape("titration"));
}

/// Where the parts of the scene painted with a material are drawn, over every mesh that has them: what the room's art
/// merges into one mesh, as the clock on its wall, is told apart by its paint.
std::optional<Rect> DrawnRectOfThePaint(const std::string& name) {
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    std::optional<Rect> drawn;
    for (const Ptr<Kelvo::MeshRenderer>& renderer : Kelvo::FindObjectsOfType<Kelvo::MeshRenderer>()) {
        const Ptr<Kelvo::MeshFilter> filter = renderer->GetGameObject().GetComponent<Kelvo::MeshFilter>();
        const Ptr<Kelvo::Mesh> mesh = filter ? filter->GetSharedMesh() : nullptr;
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy() || !mesh) {
            continue;
        }
        const auto& materials = renderer->GetSharedMaterials();
        for (int part = 0; part < std::min(mesh->GetSubMeshCount(), static_cast<int>(materials.size())); ++part) {
            if (materials[static_cast<size_t>(part)]->GetName() != name) {
                continue;
            }
            for (const int index : mesh->GetTriangles(part)) {
                const Vector3 pixel = eye.WorldToScreenPoint(
                    renderer->GetTransform().TransformPoint(mesh->GetVertices()[static_cast<size_t>(index)]));
                if (pixel.z <= eye.NearClipPlane) {
                    continue;
                }
                drawn = drawn ? Rect::FromMinMax(Vector2::Min(drawn->Min(), pixel.XY()),
                                                 Vector2::Max(drawn->Max(), pixel.XY()))
                              : Rect{pixel.x, pixel.y, 0, 0};
            }
        }
    }
    return drawn;
}

class StartViewInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<bool> {
protected:
    StartViewInEveryShapeTest() : WindowShapeTest({1280, 720}, GetParam()) {}

    /// In each shape of the window, the room's clock is drawn under no card or button of the overlay wherever the
    /// window shows it, and the landscape windows show it whole; each meter that the window shows, it shows whole.
    void ExpectTheClockUncoveredInEveryShape(const std::string& when) {
        for (const Vector2 size : EveryShape) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            const std::string window = NameOf(size);
            Testing::CapturePicture(Format("start-{0}-{1}", when, window));
            const std::optional<Rect> clock = DrawnRectOfThePaint("Clock");
            ASSERT_TRUE(clock) << window << ", " << when << ": the clock is not drawn";
            const Rect screen{0, 0, size.x, size.y};
            // A meter read in part reads wrong, as "0.0 g dissolve" cut at the window's edge: each one the room's view
            // shows, it shows whole.
            for (const char* meter : {"SaltMeter", "Meter"}) {
                const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(meter));
                if (drawn && AreOverlapping(*drawn, screen)) {
                    EXPECT_TRUE(IsWhollyShown(*drawn))
                        << window << ", " << when << ": the " << meter << " is cut off at " << drawn->ToString();
                }
            }
            if (size.x > size.y) {
                EXPECT_TRUE(IsWhollyShown(*clock))
                    << window << ", " << when << ": the clock is cut off at " << clock->ToString();
            }
            if (!AreOverlapping(*clock, screen)) {
                continue;
            }
            for (const Rect& panel : Testing::TheOverlaysPanels()) {
                EXPECT_FALSE(AreOverlapping(*clock, panel))
                    << window << ", " << when << ": a panel of the overlay at " << panel.ToString()
                    << " covers the clock at " << clock->ToString();
            }
        }
        GetWindow().Resize(1280, 720);
        RunFrames(3);
    }
};

INSTANTIATE_TEST_SUITE_P(Plays, StartViewInEveryShapeTest, testing::Bool(), NameOfKeysOrMouse);

/// Where the titration begins, the task card in the window's corner stood over the clock on the room's wall, as the
/// learner reads the greeting and once the tablet is put away.
TEST_P(StartViewInEveryShapeTest, NoCardCoversTheRoomsClockWhereTheTitrationBegins) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheClockUncoveredInEveryShape("greeting"));
    ASSERT_NO_FATAL_FAILURE(ReadTheTitrationGreetingAndTheory());
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheClockUncoveredInEveryShape("tablet-put-away"));
}

/// F11 freezes the lab, and leaves the full screen where the lab was on it, so the window takes another size while the
/// lab's time stands still. The cards over the room followed the window's size only as the lab's time went on: frozen,
/// the task card stood where a window of the size before had its corner, beyond the edge of a smaller one.
TEST_P(StartViewInEveryShapeTest, TheCardsFollowTheWindowsSizeWhileTheLabIsFrozen) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(1);
    const size_t panels = Testing::TheOverlaysPanels().size();
    ASSERT_GT(panels, 0u);
    PressOnKeyboard(Kelvo::KeyCode::F11);
    ASSERT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Freeze);
    for (const Vector2 size : EveryShape) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(3);
        const std::vector<Rect> shown = Testing::TheOverlaysPanels();
        EXPECT_EQ(shown.size(), panels) << NameOf(size) << ": the cards' widgets that the window shows";
        for (const Rect& panel : shown) {
            EXPECT_TRUE(IsWhollyShown(panel)) << NameOf(size) << ": a card's widget cut off at " << panel.ToString();
        }
    }
}

/// A lab whose benches the learner points at from the room, in a window of one shape.
struct BenchesInAShape {
    std::string Lab;
    Vector2 Size;

    friend void PrintTo(const BenchesInAShape& each, std::ostream* out) {
        *out << each.Lab << " " << NameOf(each.Size);
    }
};

/// The benches of a lab seen from the room, in a window of each shape, played by the pointer.
class BenchLabelTest : public WindowShapeTest, public testing::WithParamInterface<BenchesInAShape> {
protected:
    BenchLabelTest() : WindowShapeTest(GetParam().Size, false) {}

    /// The pointer comes to rest at points spread over what is drawn of the bench; wherever it shows the bench's label,
    /// the label stands near the pointer and clear of it, and every label is read as its thing's at every frame. Gives
    /// how many points showed it.
    int ExpectTheLabelNearThePointerAllOver(const std::string& bench, Testing::EveryLabelAtEveryFrame& watch) {
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        const Rect window{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()), height};
        const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(bench));
        EXPECT_TRUE(drawn) << bench << " is not drawn";
        if (!drawn) {
            return 0;
        }
        const Rect seen =
            Rect::FromMinMax(Vector2::Max(drawn->Min(), window.Min()), Vector2::Min(drawn->Max(), window.Max()));
        int shown = 0;
        constexpr int Across = 5;
        constexpr int Up = 4;
        for (int column = 0; column < Across; ++column) {
            for (int row = 0; row < Up; ++row) {
                const Vector2 pointer{seen.x + seen.width * (0.5f + static_cast<float>(column)) / Across,
                                      seen.y + seen.height * (0.5f + static_cast<float>(row)) / Up};
                const std::string where = Format("{0} in {1}, the pointer at {2:F0}, {3:F0}", bench,
                                                 NameOf(GetParam().Size), pointer.x, pointer.y);
                watch.Watch("");
                PointAt({2, height / 2});
                RunSeconds(0.6);
                watch.Watch(where);
                PointAt(pointer);
                RunSeconds(1.2);
                for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
                    if (!label.Thing || label.Thing->GetId() != bench) {
                        continue;
                    }
                    ++shown;
                    // A finger's breadth, as far as a label is read as its thing's.
                    EXPECT_LE(Testing::GapBetween(label.Drawn, Rect{pointer.x, pointer.y, 0, 0}), 0.1f * height)
                        << where << ": the label stands at " << label.Drawn.ToString();
                    EXPECT_FALSE(label.Drawn.Contains(pointer))
                        << where << ": the label at " << label.Drawn.ToString() << " lies under the pointer";
                    // Below the foot of what is drawn of the bench stand its drawers, which the label would name.
                    EXPECT_GE(label.Drawn.Center().y, drawn->y - 0.5f)
                        << where << ": the label at " << label.Drawn.ToString() << " stands below the bench drawn at "
                        << drawn->ToString() << ", by its drawers";
                    Testing::CapturePicture(
                        Format("bench-label-{0}-{1}-{2}-{3}", bench, NameOf(GetParam().Size), column, row));
                }
            }
        }
        watch.Watch("");
        return shown;
    }
};

std::vector<BenchesInAShape> EveryLabInEveryShape() {
    std::vector<BenchesInAShape> all;
    for (const char* lab : {"first-lab", "titration"}) {
        for (const Vector2 size : EveryShape) {
            all.push_back({lab, size});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Windows, BenchLabelTest, testing::ValuesIn(EveryLabInEveryShape()),
                         [](const testing::TestParamInfo<BenchesInAShape>& each) {
                             std::string lab = each.param.Lab;
                             std::erase(lab, '-');
                             return lab + "_" + NameOf(each.param.Size);
                         });

/// A bench is drawn over much of the view before the learner walks to it, and its label stood beside its whole box, 100
/// to 270 pixels from where the pointer rested on it, over the things between; it stands beside the part that the
/// pointer rests on, wherever that is on the bench.
TEST_P(BenchLabelTest, ABenchsLabelStandsNearWhereThePointerRestsOnIt) {
    std::vector<std::string> benches;
    if (GetParam().Lab == "first-lab") {
        PrepareTheProgram(Testing::MakeTheFirstLab("first-lab-bench-label"));
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(1);
        benches = {"Bench"};
    } else {
        PrepareTheProgram(Testing::CopySampleLab());
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(ReadTheTitrationGreetingAndTheory());
        benches = {"TitrationBench", "SolutionsBench"};
    }
    Testing::EveryLabelAtEveryFrame watch;
    for (const std::string& bench : benches) {
        // Most of the points on it show its label.
        EXPECT_GE(ExpectTheLabelNearThePointerAllOver(bench, watch), 4) << bench;
    }
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// A lab played by keys in a window of each shape, named by the shape.
class ByKeysInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<Vector2> {
public:
    static std::string NameOfTheShape(const testing::TestParamInfo<Vector2>& size) { return NameOf(size.param); }

protected:
    ByKeysInEveryShapeTest() : WindowShapeTest(GetParam(), true) {}
};

/// The first lab's bench seen from the room, in a window of each shape, chosen by the keys.
class BenchLabelByKeysTest : public ByKeysInEveryShapeTest {};

INSTANTIATE_TEST_SUITE_P(Windows, BenchLabelByKeysTest, testing::ValuesIn(EveryShape),
                         ByKeysInEveryShapeTest::NameOfTheShape);

/// Chosen by the keys from the room, the bench shows its label where it is read as the bench's and as none of the
/// things that stand on it, which the learner is to look at next: it stands nearer to the bench than to any of them,
/// by a gap at least, and over none. Beside the bench's whole box it stood over the bench's back edge, by the jug.
TEST_P(BenchLabelByKeysTest, TheBenchChosenByTheKeysShowsItsLabelAwayFromWhatStandsOnIt) {
    PrepareTheProgram(Testing::MakeTheFirstLab("first-lab-bench-label-keys"));
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(1);
    Testing::EveryLabelAtEveryFrame watch;
    const float gap = 0.015f * static_cast<float>(Kelvo::Screen::GetHeight());
    const std::string where = "Bench in " + NameOf(GetParam());
    watch.Watch(where);
    ASSERT_NO_FATAL_FAILURE(ChooseByKeys("Bench"));
    RunSeconds(1.2);
    Testing::CapturePicture("bench-label-keys-" + NameOf(GetParam()));
    const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf("Bench"));
    ASSERT_TRUE(drawn) << where;
    int shown = 0;
    for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
        if (!label.Thing || label.Thing->GetId() != "Bench") {
            continue;
        }
        ++shown;
        const float own = Testing::GapBetween(label.Drawn, *drawn);
        for (const Ptr<ViewModels::Element>& thing : Testing::ThingsStandingOn(ObjectOf("Bench"))) {
            const std::optional<Rect> its = Testing::DrawnRectOf(ObjectOf(thing->GetId()));
            if (its) {
                EXPECT_GE(Testing::GapBetween(label.Drawn, *its), own + gap)
                    << where << ": the label at " << label.Drawn.ToString() << ", " << own << " px from the bench at "
                    << drawn->ToString() << ", stands by the " << thing->GetId() << " at " << its->ToString();
            }
        }
    }
    EXPECT_EQ(shown, 1) << where;
    watch.Watch("");
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The titration's second bench by keys, in windows of the shapes that learners have most.
class ContentsListTest : public ByKeysInEveryShapeTest {
protected:
    /// The letters of the label shown now for the thing, once it has grown whole; 0 where none shows.
    static float LetterSizeOfTheLabelOf(const std::string& id, Rect* drawn = nullptr) {
        for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
            if (label.Thing && label.Thing->GetId() == id && label.IsGrownWhole) {
                if (drawn) {
                    *drawn = label.Drawn;
                }
                return label.LetterSize;
            }
        }
        return 0;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, ContentsListTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1440, 900},
                                         Vector2{768, 1024}),
                         ByKeysInEveryShapeTest::NameOfTheShape);

/// The beaker's list of what it holds, from one thing to every substance of the lab and its traces, is drawn with
/// letters as large as the beaker's label that names one thing, and clear of all around: where no place beside the
/// beaker was free, the list was drawn smaller, down to 9 pixel letters in a window 600 high once it held six things.
TEST_P(ContentsListTest, AVesselsListIsDrawnAsLargeAsANameHoweverManyThingsItHolds) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    // Every substance of the lab, and the line that gathers its traces.
    const std::vector<std::string> held = {"Water",
                                           "Salt",
                                           "Sodium ions",
                                           "Chloride ions",
                                           "Sunflower oil",
                                           "Hydrogen ions",
                                           "Hydroxide ions",
                                           "Phenolphthalein",
                                           "Phenolphthalein, pink form",
                                           "and traces"};
    auto& beaker = CastOrThrow<ViewModels::Container>(GetEngine().GetLookup()->Find("Brine"));
    Testing::EveryLabelAtEveryFrame watch;
    ASSERT_NO_FATAL_FAILURE(ChooseByKeys("Brine"));
    float name = 0;
    for (size_t count = 1; count <= held.size(); ++count) {
        const std::vector<std::string> some(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
        const std::string where = Format("{0} things in {1}", count, NameOf(GetParam()));
        watch.Watch(where);
        // As the beaker's list reads when it holds them: its head, then the names in white.
        const std::string now = beaker.GetContentTooltipText(beaker.GetContentsTooltip());
        const std::string white = "[ffffff]";
        ASSERT_NE(now.rfind(white), std::string::npos) << now;
        beaker.SetTooltip(now.substr(0, now.rfind(white) + white.size()) + Text::Join("\n", some) + "[-]");
        RunSeconds(1);
        Rect drawn;
        const float list = LetterSizeOfTheLabelOf("Brine", &drawn);
        Testing::CapturePicture(Format("contents-list-{0}-{1}", count, NameOf(GetParam())));
        ASSERT_GT(list, 0) << where << ": the beaker's list does not show";
        if (count == 1) {
            name = list;
        }
        // A list drawn a step smaller has letters 0.85 as high; where it stands shifts their size a little.
        EXPECT_GE(list, 0.97f * name) << where << ": the list at " << drawn.ToString() << " is drawn in " << list
                                      << " pixel letters, the beaker's name of one thing in " << name;
    }
    watch.Watch("");
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The titration's benches, each in a window of every shape.
class PrintInEveryShapeTest : public WindowShapeTest {
protected:
    PrintInEveryShapeTest() : WindowShapeTest({1280, 720}, false) {}

    /// The least height of a line of print on the glass: the capitals of the 12 pixel letters that the meters' readings
    /// are held to, which are 0.714 of the letters' size. The beaker's and the dropper's print stood 4 to 8 pixels
    /// high in small and tall windows, which read as smudges.
    static constexpr float ReadablePrint = 8.5f;

    /// With the window resized to each shape in turn, every label of the bench shows print, and every line of it reads.
    void ExpectThePrintReadableInEveryShape(const std::string& where, const std::vector<std::string>& labels) {
        for (const Vector2 size : EveryShape) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            Testing::CapturePicture(Format("print-{0}-{1}", where, NameOf(size)));
            std::map<std::string, int> printed;
            for (const LineOfPrint& line : LinesOfPrintInThePicture()) {
                ++printed[line.Label];
            }
            for (const std::string& label : labels) {
                EXPECT_GE(printed[label], 1) << NameOf(size) << ", " << where << ": the " << label << " shows no print";
            }
            EXPECT_THAT(LinesOfPrintSmallerThan(ReadablePrint, NameOf(size) + ", " + where), testing::IsEmpty());
        }
    }
};

/// The labels on the bottles and the beaker read, the acid's hidden strength among them, at both benches.
TEST_F(PrintInEveryShapeTest, EveryLabelOnTheGlasswareReadsInAWindowOfEveryShape) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ASSERT_NO_FATAL_FAILURE(ExpectThePrintReadableInEveryShape(
        "titration-bench", {"AcidBottleLabel", "IndicatorLabel", "SmallBeakerLabel"}));
}

TEST_F(PrintInEveryShapeTest, EveryLabelOnTheGlasswareReadsInAWindowOfEveryShapeAtTheSecondBench) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    ASSERT_NO_FATAL_FAILURE(ExpectThePrintReadableInEveryShape("second-bench", {"OilBottleLabel", "SaltJarLabel"}));
}

/// The same at the titration's second bench, come to from its checkpoint, by mouse and by keys.
class SecondBenchInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<bool> {
protected:
    SecondBenchInEveryShapeTest() : WindowShapeTest({1280, 720}, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Plays, SecondBenchInEveryShapeTest, testing::Bool(), NameOfKeysOrMouse);

TEST_P(SecondBenchInEveryShapeTest, TheSecondBenchLiesWholeInAWindowOfEveryShape) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    ASSERT_NO_FATAL_FAILURE(ExpectTheBenchWholeInEveryShape(
        "second-bench", {"SaltMeter", "SaltJar", "OilBottle", "Brine", "WaterSpot"}, {"SaltMeter"}));
}

/// Windows from 480 pixels wide and 384 high, upright, square, 4:3, 5:4, 16:9 and wider, with those at the bounds. A
/// window narrower than 5:4 shows the bench as wide as a 5:4 one does, so one 480 pixels wide draws the bench as one
/// of 480x384 does: the meters' print is smallest there, and in any window 384 pixels high.
std::vector<Vector2> EveryWindowFrom480PixelsWide() {
    std::vector<Vector2> windows;
    for (const float width : {480.0f, 540.0f, 600.0f, 720.0f, 800.0f, 1024.0f, 1280.0f}) {
        for (const float tall : {0.0f, 0.75f, 0.8f, 1.0f, 1.25f, 16.0f / 9, 2.0f}) {
            const Vector2 window{width, std::max(384.0f, std::round(width * tall))};
            if (std::ranges::find(windows, window) == windows.end()) {
                windows.push_back(window);
            }
        }
    }
    return windows;
}

class MeterPrintInEveryWindowTest : public WindowShapeTest {
protected:
    MeterPrintInEveryWindowTest() : WindowShapeTest({1280, 720}, false) {}

    /// With the window resized to each of them in turn, each meter lies whole in the picture and both its lines are
    /// drawn at least 12 pixels high: in a window narrower than 600 pixels they were drawn 8.7 to 11.8 pixels high.
    void ExpectTheMetersReadInEveryWindow(const std::string& where, const std::vector<std::string>& meters) {
        for (const Vector2 size : EveryWindowFrom480PixelsWide()) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            for (const std::string& id : meters) {
                const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(id));
                ASSERT_TRUE(drawn) << NameOf(size) << ": the " << id << " is not drawn";
                EXPECT_TRUE(IsWhollyShown(*drawn))
                    << NameOf(size) << ", " << where << ": the " << id << " is cut off at " << drawn->ToString();
            }
            ExpectReadable(NameOf(size) + ", " + where, meters);
        }
    }
};

TEST_F(MeterPrintInEveryWindowTest, ThePhMeterReadsInEveryWindowFrom480PixelsWide) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ExpectTheMetersReadInEveryWindow("titration-bench", {"Meter"});
}

TEST_F(MeterPrintInEveryWindowTest, TheSaltMeterReadsInEveryWindowFrom480PixelsWide) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    ExpectTheMetersReadInEveryWindow("second-bench", {"SaltMeter"});
}

/// A thing that the learner takes into the hand: in which lab, the things clicked on the way to the task that asks
/// for it, and the bench it is taken from.
struct Carried {
    std::string Lab;
    std::vector<std::string> Road;
    std::string Thing;
    std::string Bench;
    bool IsByKeys = false;
    Vector2 Window{1280, 720};
    /// Where the hand that carries it is held from its rest, along the eye's right, up and forward, and a name for it.
    Vector3 HandMovedBy;
    std::string Place;
};

void PrintTo(const Carried& carried, std::ostream* stream) {
    *stream << carried.Lab << "'s " << carried.Thing << (carried.IsByKeys ? " by keys" : " by mouse") << " in "
            << NameOf(carried.Window) << (carried.Place.empty() ? "" : " held " + carried.Place);
}

/// Each play by the pointer, and then each by the keys.
std::vector<Carried> ByMouseAndByKeys(const std::vector<Carried>& things) {
    std::vector<Carried> plays;
    for (const bool isByKeys : {false, true}) {
        for (Carried each : things) {
            each.IsByKeys = isByKeys;
            plays.push_back(each);
        }
    }
    return plays;
}

/// Each play in a window of 16:9, of 4:3 small and large.
std::vector<Carried> InEveryWindow(const std::vector<Carried>& plays) {
    std::vector<Carried> windowed;
    for (const Vector2 window : {Vector2{1280, 720}, Vector2{800, 600}, Vector2{1024, 768}}) {
        for (Carried each : plays) {
            each.Window = window;
            windowed.push_back(each);
        }
    }
    return windowed;
}

std::string NameOfCarried(const testing::TestParamInfo<Carried>& carried) {
    return carried.param.Lab + "_" + carried.param.Thing + (carried.param.IsByKeys ? "_keys" : "_mouse");
}

std::string NameOfCarriedInItsWindow(const testing::TestParamInfo<Carried>& carried) {
    return NameOfCarried(carried) + "_" + NameOf(carried.param.Window);
}

std::vector<Carried> EveryThingCarriedByMouseAndByKeys() {
    const std::vector<std::string> toTheIndicator = {"Pipette", "Acid", "Flask", "Bin"};
    std::vector<std::string> toTheBeaker = toTheIndicator;
    toTheBeaker.insert(toTheBeaker.end(), {"Indicator", "Flask", "IndicatorSpot"});
    std::vector<std::string> toTheFlask = toTheBeaker;
    toTheFlask.insert(toTheFlask.end(), {"Beaker", "Flask", "BeakerSpot"});
    const std::vector<Carried> things = {
        {"FirstLab", {}, "Jug", "Bench"},
        {"Titration", {}, "Pipette", "TitrationBench"},
        {"Titration", toTheIndicator, "Indicator", "TitrationBench"},
        {"Titration", toTheBeaker, "Beaker", "TitrationBench"},
        {"Titration", toTheFlask, "Flask", "TitrationBench"},
        {"Solutions", {}, "SaltJar", "SolutionsBench"},
        {"Solutions", {"SaltJar", "Brine", "Brine", "SaltSpot"}, "OilBottle", "SolutionsBench"}};
    return ByMouseAndByKeys(things);
}

class CarriedThingTest : public WindowShapeTest, public testing::WithParamInterface<Carried> {
protected:
    CarriedThingTest() : WindowShapeTest(GetParam().Window, GetParam().IsByKeys) {}

    /// The lab, come to the task that asks for the thing along the road, by the pointer or the keys, with
    /// `beforeEachStep` and `afterEachStep` around each thing clicked on it.
    void ComeToTheTask(const std::function<void(const std::string&)>& afterEachStep = {},
                       const std::function<void(const std::string&)>& beforeEachStep = {}) {
        const Carried& carried = GetParam();
        ASSERT_NO_FATAL_FAILURE(ComeToTheBenchOf(carried.Lab, "first-lab-carried"));
        if (carried.Lab == "FirstLab") {
            RunSeconds(1);
        }
        for (const std::string& id : carried.Road) {
            // A history cannot drag, and neither does this road: the vessels that pour on it pour at a click.
            if (const auto vessel = Cast<ViewModels::Container>(GetEngine().GetLookup()->Find(id))) {
                vessel->SetIsPouringMode(false);
            }
            if (beforeEachStep) {
                beforeEachStep(id);
            }
            ASSERT_NO_FATAL_FAILURE(DoAndWait(id));
            if (afterEachStep) {
                ASSERT_NO_FATAL_FAILURE(afterEachStep(id));
            }
        }
    }
    /// Takes the thing of the task come to, by the pointer or the keys, while `watch` looks at every label; the pointer
    /// stays where it clicked, as a learner's does, while the hand takes the thing away from under it.
    void TakeWhileWatched(Testing::EveryLabelAtEveryFrame& watch) {
        const Carried& carried = GetParam();
        watch.Watch("taking the " + carried.Thing);
        if (_isByKeys) {
            ASSERT_NO_FATAL_FAILURE(DoByKeys(carried.Thing));
        } else {
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(carried.Thing));
        }
        ASSERT_TRUE(IsCarried(carried.Thing)) << OpenTask();
    }
    /// Rests the pointer, from off every thing, on the thing where it is drawn now, and counts the labels of it shown.
    int PointAtAfresh(const std::string& id) {
        PointAt({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
        RunSeconds(0.6);
        PointAt(PixelOfThing(id));
        RunSeconds(1.5);
        int shown = 0;
        for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
            shown += label.Thing && label.Thing->GetId() == id ? 1 : 0;
        }
        return shown;
    }

    /// Clicks a thing once, by the pointer or the keys, and waits until the open task ends, as while salt dissolves.
    void DoAndWait(const std::string& id) {
        const std::string task = OpenTask();
        if (_isByKeys) {
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(id));
            Press(Kelvo::KeyCode::Return);
        } else {
            // A click while the hand still moves is lost: aimed again once the hands rest, as a learner would.
            ASSERT_TRUE(RunUntil([] { return !GetEngine().IsPlayerHandsAnimating(); }, 5));
            ClickOnce(id);
        }
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 60)) << id << " at " << task;
        RunSeconds(1);
    }

    static bool IsCarried(const std::string& id) {
        return Cast<ViewModels::Hand>(
                   CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id)).GetParent()) != nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(Things, CarriedThingTest, testing::ValuesIn(EveryThingCarriedByMouseAndByKeys()),
                         NameOfCarried);

/// Each bench's whole road, as its cards ask for one thing after another, by the pointer and by the keys, in a window
/// of 16:9 small and full, of 4:3 small and large, of 16:10, and in a tall one.
std::vector<Carried> EveryRoadInEveryWindow() {
    const std::vector<Carried> roads = {{"FirstLab", {"Jug", "Beaker", "JugSpot"}, "Road", "Bench"},
                                        {"Titration",
                                         {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot",
                                          "Beaker", "Flask", "BeakerSpot", "Flask", "TileSpot"},
                                         "Road",
                                         "TitrationBench"},
                                        {"Solutions",
                                         {"SaltJar", "Brine", "Brine", "SaltSpot", "OilBottle", "Brine", "OilSpot"},
                                         "Road",
                                         "SolutionsBench"}};
    std::vector<Carried> plays;
    for (const Vector2 window : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{800, 600}, Vector2{1024, 768},
                                 Vector2{1440, 900}, Vector2{768, 1024}}) {
        for (Carried each : ByMouseAndByKeys(roads)) {
            each.Window = window;
            plays.push_back(each);
        }
    }
    return plays;
}

class RoadTest : public CarriedThingTest {};

INSTANTIATE_TEST_SUITE_P(Benches, RoadTest, testing::ValuesIn(EveryRoadInEveryWindow()), NameOfCarriedInItsWindow);

/// Along each bench's whole road, at every frame, whatever label the pointer resting where it clicked or the keys'
/// choice bring up stands beside its thing, whole in the picture, under no card and over no other thing: above all not
/// over what the card asks for next, which is named on the card while the label of what was just done stays up. By
/// keys, the pointer rests in the middle of the window, where the view brings each choice, and no label stands under it
/// where it is drawn.
TEST_P(RoadTest, NoLabelAlongTheRoadCoversWhatTheCardAsksForNext) {
    const Carried& road = GetParam();
    Testing::EveryLabelAtEveryFrame watch;
    int step = 0;
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask(
        [&](const std::string& id) {
            Testing::CapturePicture(Format("road-{0}-{1}-{2}-{3}-{4}", road.Lab, _isByKeys ? "keys" : "mouse",
                                           NameOf(road.Window), step, id));
            // Once the card has moved on, a label stays up only for what the keys have chosen or the pointer rests
            // on: any other reads as what the card means next.
            const Ptr<ViewModels::Element> chosen = _isByKeys ? ChosenByTheKeys() : nullptr;
            for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
                if (label.Thing && !label.Thing->IsNotificationTooltip()) {
                    EXPECT_TRUE(_isByKeys ? chosen == label.Thing : label.Thing->IsMouseOver())
                        << NameOf(road.Window) << ", step " << step << " done: the label of " << label.Thing->GetId()
                        << " stays up, " << (chosen ? chosen->GetId() : "nothing") << " chosen";
                }
            }
        },
        [&](const std::string& id) {
            if (_isByKeys && step == 0) {
                // The learner's pointer rests in the middle of the window, where the view brings each choice.
                PointAt(Vector2{static_cast<float>(Kelvo::Screen::GetWidth()),
                                static_cast<float>(Kelvo::Screen::GetHeight())} /
                        2);
                RunSeconds(0.5);
            }
            const std::string where =
                Format("{0}, step {1}: the card asks for the {2}", NameOf(road.Window), ++step, id);
            // Every label that the learner may bring up before doing as the card says, and then the click.
            ShowEachLabelAt(road.Bench, where, watch, [&] {
                const Ptr<ViewModels::Element> chosen = ChosenByTheKeys();
                Testing::CapturePicture(Format("road-{0}-keys-{1}-{2}-{3}-chosen-{4}", road.Lab, NameOf(road.Window),
                                               step, id, chosen ? chosen->GetId() : ""));
            });
            watch.Watch(where);
            if (!_isByKeys) {
                // The learner's pointer comes to rest on it and the label is read before the click.
                ASSERT_TRUE(RunUntil([] { return !GetEngine().IsPlayerHandsAnimating(); }, 5));
                PointAt(PixelOfThing(id));
                RunSeconds(1.2);
            }
        }));
    if (road.Lab == "Titration") {
        // The tap, pressed again and again as its card asks, with the flask's label up beside it.
        for (int press = 0; press < 4; ++press) {
            const std::string where = Format("{0}, the tap pressed {1} times", NameOf(road.Window), press);
            ShowEachLabelAt(road.Bench, where, watch, [&] {
                const Ptr<ViewModels::Element> chosen = ChosenByTheKeys();
                Testing::CapturePicture(Format("road-{0}-keys-{1}-tap-{2}-chosen-{3}", road.Lab, NameOf(road.Window),
                                               press, chosen ? chosen->GetId() : ""));
            });
            watch.Watch(where);
            if (_isByKeys) {
                if (!ChosenByTheKeys() || ChosenByTheKeys()->GetId() != "Tap") {
                    ASSERT_NO_FATAL_FAILURE(ChooseByKeys("Tap"));
                }
                Press(Kelvo::KeyCode::Return);
            } else {
                ClickOnce("Tap");
            }
            Testing::CapturePicture(
                Format("road-{0}-{1}-{2}-tap-{3}", road.Lab, _isByKeys ? "keys" : "mouse", NameOf(road.Window), press));
        }
    }
    watch.Watch("");
    if (_isByKeys) {
        // While the keys choose, the resting pointer is not drawn over what they chose; moved, it is drawn again.
        EXPECT_FALSE(Testing::IsThePointerDrawn());
        const Vector2 middle =
            Vector2{static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())} / 2;
        for (int stroke = 1; stroke <= 5; ++stroke) {
            PointAt(middle + Vector2{6.0f * static_cast<float>(stroke), 0});
            RunFrames(1);
        }
        RunSeconds(0.5);
        EXPECT_TRUE(Testing::IsThePointerDrawn());
    }
    EXPECT_EQ(step, static_cast<int>(road.Road.size()));
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The first steps of the road at each bench of the titration, by the pointer and by the keys, in windows from the
/// smallest to the largest that the labs are played in. The first lab emphasizes nothing, and shows no arrow.
std::vector<Carried> TheFirstStepsInEveryWindow() {
    const std::vector<Carried> roads = {
        {"Titration", {"Pipette", "Acid", "Flask", "Bin"}, "Road", "TitrationBench"},
        {"Solutions", {"SaltJar", "Brine", "Brine", "SaltSpot"}, "Road", "SolutionsBench"}};
    std::vector<Carried> plays;
    for (const Vector2 window :
         {Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1440, 900}, Vector2{1920, 1080}}) {
        for (Carried each : ByMouseAndByKeys(roads)) {
            each.Window = window;
            plays.push_back(each);
        }
    }
    return plays;
}

class HintArrowInEveryWindowTest : public CarriedThingTest {};

INSTANTIATE_TEST_SUITE_P(Benches, HintArrowInEveryWindowTest, testing::ValuesIn(TheFirstStepsInEveryWindow()),
                         NameOfCarriedInItsWindow);

/// The pointer that a hint arrow shows over a thing in view, as the picture draws it: the pixels that part where it is
/// drawn and where it is not. A learner sees it only if it is a fair size in the window, and reads it as pointing at
/// the thing only if it stands upright with its tip on the thing's middle.
std::vector<std::string> WhyThePointerIsNotSeen(Components::HintArrow& arrow) {
    const Ptr<Kelvo::GameObject> pointer = arrow.GetPointer();
    if (!pointer || !pointer->IsActiveInHierarchy()) {
        return {};
    }
    const std::vector<Ptr<Kelvo::Renderer>> renderers = pointer->GetComponentsInChildren<Kelvo::Renderer>();
    const std::vector<bool> drawn = Testing::WhereDrawn(renderers);
    const int width = Kelvo::Screen::GetWidth();
    const int height = Kelvo::Screen::GetHeight();
    std::optional<Rect> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (drawn[static_cast<size_t>(y * width + x)]) {
                const Rect pixel{static_cast<float>(x), static_cast<float>(y), 1, 1};
                box =
                    box ? Rect::FromMinMax(Vector2::Min(box->Min(), pixel.Min()), Vector2::Max(box->Max(), pixel.Max()))
                        : pixel;
            }
        }
    }
    const std::string name = arrow.Target ? arrow.Target->GetName() : "nothing";
    if (!box) {
        return {Format("the pointer for the {0} is shown but not drawn", name)};
    }
    std::vector<std::string> faults;
    const auto h = static_cast<float>(height);
    // As high as a finger's breadth at arm's length, and as wide as the pointer of the mouse, in every window: about
    // a fortieth of the window's height; and no larger than a thing of the bench.
    if (box->height < std::max(16.0f, 0.03f * h) || box->width < 8 || box->height > 0.08f * h) {
        faults.push_back(Format("the pointer for the {0} is drawn {1} x {2} pixels, at {3}", name, box->width,
                                box->height, box->ToString()));
    }
    const Vector3 aim = Kelvo::Camera::GetMain()->WorldToScreenPoint(arrow.GetAimPoint());
    const bool isUpright = box->height > box->width && std::abs(aim.y - box->y) <= 3 &&
                           std::abs(aim.x - box->Center().x) <= std::max(2.0f, box->width / 6);
    if (!isUpright) {
        faults.push_back(Format("the pointer for the {0}, drawn at {1}, does not stand upright with its tip on its "
                                "middle at {2}, {3}",
                                name, box->ToString(), aim.x, aim.y));
    }
    return faults;
}

/// At each step of the road, by the pointer and by the keys, in every window, the pointer that the hint arrow shows
/// over the thing that the card asks for next is drawn large enough to see, upright, its tip on the thing.
TEST_P(HintArrowInEveryWindowTest, ThePointerOverTheNextThingIsDrawnUprightAndLargeEnoughToSee) {
    const Carried& road = GetParam();
    int pointers = 0;
    std::vector<std::string> faults;
    const auto lookAtThePointers = [&](const std::string& id) {
        RunSeconds(1);
        for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
            if (arrow->GetPointer() && arrow->GetPointer()->IsActiveInHierarchy()) {
                ++pointers;
                Testing::CapturePicture(Format("hint-pointer-{0}-{1}-{2}-{3}", road.Lab, _isByKeys ? "keys" : "mouse",
                                               NameOf(road.Window), id));
                for (const std::string& fault : WhyThePointerIsNotSeen(*arrow)) {
                    faults.push_back(Format("{0}, the card asks for the {1}: {2}", NameOf(road.Window), id, fault));
                }
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask({}, lookAtThePointers));
    EXPECT_GT(pointers, 0) << "no arrow showed its pointer along the road";
    EXPECT_THAT(faults, testing::IsEmpty());
}

/// The titration bench by the pointer and by the keys, in a window that the learner gives other sizes while a label,
/// the hint arrow and the task card are shown.
class ResizedWhileShownTest : public SecondBenchInEveryShapeTest {};

INSTANTIATE_TEST_SUITE_P(Plays, ResizedWhileShownTest, testing::Bool(), NameOfKeysOrMouse);

/// The window is dragged to each size from the smallest to the largest that the labs are played in, and back, as a
/// learner does or as a move to a screen of another size does: once the window has its size, the label of the thing
/// chosen or pointed at stands beside its thing for the new size, whole in the picture and over nothing else, the
/// arrow's pointer stands on what the card asks for, upright and large enough to see in the new window, and the task
/// card lies whole in the window.
TEST_P(ResizedWhileShownTest, TheLabelTheArrowAndTheCardArePlacedAgainForEachNewSize) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    RunSeconds(1);
    // The card asks for the pipette, and the arrow points at it; the acid's label is up beside the rack.
    if (_isByKeys) {
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys("Acid"));
    } else {
        PointAt(PixelOfThing("Acid"));
    }
    RunSeconds(1.5);
    Testing::EveryLabelAtEveryFrame watch;
    int labels = 0;
    int pointers = 0;
    for (const Vector2 size :
         {Vector2{800, 600}, Vector2{1920, 1080}, Vector2{1024, 768}, Vector2{1440, 900}, Vector2{1280, 720}}) {
        const std::string window = NameOf(size);
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_EQ(Kelvo::Screen::GetWidth(), static_cast<int>(size.x));
        // The label glides to its new place within a fifth of a second, and is looked at once it rests there.
        RunSeconds(0.6);
        watch.Watch("the window resized to " + window);
        RunSeconds(0.3);
        watch.Watch("");
        Testing::CapturePicture("resized-while-shown-" + std::string(_isByKeys ? "keys-" : "mouse-") + window);
        for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
            labels += label.Thing ? 1 : 0;
        }
        for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
            pointers += arrow->GetPointer() && arrow->GetPointer()->IsActiveInHierarchy() ? 1 : 0;
            for (const std::vector<std::string>& faults :
                 {Testing::WhyTheArrowMisleads(*arrow), WhyThePointerIsNotSeen(*arrow)}) {
                for (const std::string& fault : faults) {
                    ADD_FAILURE() << window << ": " << fault;
                }
            }
        }
        const std::vector<Rect> panels = Testing::TheOverlaysPanels();
        EXPECT_FALSE(panels.empty()) << window << ": no card is shown";
        for (const Rect& panel : panels) {
            EXPECT_TRUE(IsWhollyShown(panel)) << window << ": a card's widget cut off at " << panel.ToString();
        }
    }
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
    // By the keys the chosen thing's label stays up at every size; the pointer's stays up while it rests on the thing.
    EXPECT_GT(labels, _isByKeys ? 4 : 0);
    EXPECT_EQ(pointers, 5) << "the arrow's pointer over the pipette at each size";
}

/// Each thing that the learner takes, by the pointer or by the keys: at every frame while the hand takes it, and while
/// it is carried and the learner's pointer rests on each thing of the bench and on the carried thing, or the keys go
/// through the bench, no label stands over another thing or off its own, and the label of the hover that took the
/// thing neither rides with it into the hand nor fades over the bench it was taken from.
TEST_P(CarriedThingTest, TheLabelOfTheHoverThatTookAThingNeitherRidesIntoTheHandNorStandsOverTheBench) {
    const Carried& carried = GetParam();
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask());
    Testing::EveryLabelAtEveryFrame watch;
    ASSERT_NO_FATAL_FAILURE(TakeWhileWatched(watch));
    ShowEachLabelAt(carried.Bench, "carrying the " + carried.Thing, watch);
    if (!_isByKeys) {
        watch.Watch("the pointer rests on the carried " + carried.Thing);
        PointAt(PixelOfThing(carried.Thing));
        RunSeconds(1.5);
        Testing::CapturePicture(Format("carried-{0}-pointed-at", carried.Thing));
    }
    watch.Watch("");
    EXPECT_TRUE(IsCarried(carried.Thing)) << OpenTask();
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// Each thing that the learner takes, by the pointer and by the keys, in a window of 16:9, of 4:3 small and large.
std::vector<Carried> EveryThingCarriedInEveryWindow() {
    return InEveryWindow(EveryThingCarriedByMouseAndByKeys());
}

class LabelInTheHandTest : public CarriedThingTest {};

INSTANTIATE_TEST_SUITE_P(Things, LabelInTheHandTest, testing::ValuesIn(EveryThingCarriedInEveryWindow()),
                         NameOfCarriedInItsWindow);

/// Each thing that the learner takes, by the pointer or by the keys, in a window of each shape: once the hand has it
/// at rest, or holds it elsewhere in the picture, a hover begun afresh on it there, by the pointer coming to rest on
/// it, shows its label, and at every frame from the take on the label stands beside the thing in the hand, read as its,
/// whole in the picture, over no other thing, under no card, and clear of the hand: of its glove and fingers, and of
/// the sleeve that reaches in from behind the eye. What a vessel holds is read there.
TEST_P(LabelInTheHandTest, AHoverBegunAfreshOnTheThingInTheHandShowsItsLabelBesideIt) {
    const Carried& carried = GetParam();
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask());
    Testing::EveryLabelAtEveryFrame watch;
    ASSERT_NO_FATAL_FAILURE(TakeWhileWatched(watch));
    ASSERT_TRUE(RunUntil([] { return !GetEngine().IsPlayerHandsAnimating(); }, 5));
    const auto& hand = CastOrThrow<ViewModels::Hand>(
        *CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(carried.Thing)).GetParent());
    Kelvo::Transform& carrying = ObjectOf(hand.GetId()).GetTransform();
    carrying.SetPosition(carrying.GetPosition() +
                         Kelvo::Camera::GetMain()->GetTransform().TransformDirection(carried.HandMovedBy));
    RunFrames(2);
    // The keys list no thing in a hand in either lab: taken by the keys, it is pointed at.
    const std::string where = NameOf(carried.Window) + ", the " + carried.Thing + " in the hand " + carried.Place;
    watch.Watch(where + " pointed at");
    const int shown = PointAtAfresh(carried.Thing);
    Testing::CapturePicture(Format("in-the-hand-{0}-{1}-{2}{3}", carried.Thing, _isByKeys ? "keys" : "mouse",
                                   NameOf(carried.Window), carried.Place));
    watch.Watch("");
    EXPECT_TRUE(IsCarried(carried.Thing)) << OpenTask();
    EXPECT_EQ(shown, 1) << where << ": " << shown << " labels of it show";
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// Each thing that the learner can take, of both samples, held at rest and moved in the hand toward the middle of the
/// picture, and up, in a window of 4:3, of 16:9 small and full, and in a tall one.
std::vector<Carried> EveryThingHeldAtSeveralPlacesInFourShapes() {
    const std::vector<std::pair<std::string, Vector3>> places{
        {"AtRest", {0, 0, 0}}, {"TowardTheMiddle", {-0.07f, 0.02f, 0}}, {"Raised", {0.02f, 0.04f, 0}}};
    std::vector<Carried> held;
    for (const Vector2 window : {Vector2{800, 600}, Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{720, 1280}}) {
        for (const auto& [place, movedBy] : places) {
            for (Carried each : EveryThingCarriedByMouseAndByKeys()) {
                if (!each.IsByKeys) {
                    each.Window = window;
                    each.HandMovedBy = movedBy;
                    each.Place = place;
                    held.push_back(each);
                }
            }
        }
    }
    return held;
}

INSTANTIATE_TEST_SUITE_P(Places, LabelInTheHandTest, testing::ValuesIn(EveryThingHeldAtSeveralPlacesInFourShapes()),
                         [](const testing::TestParamInfo<Carried>& held) {
                             return NameOfCarriedInItsWindow(held) + "_" + held.param.Place;
                         });

/// Each vessel that the learner takes, pours from and puts back, by the pointer or by the keys, where the lab goes on
/// at its bench after: the first lab's jug put back brings up the last question.
std::vector<Carried> EveryVesselPutBackByMouseAndByKeys() {
    const std::vector<std::string> toTheIndicatorBack = {"Pipette",   "Acid",  "Flask",        "Bin",
                                                         "Indicator", "Flask", "IndicatorSpot"};
    std::vector<std::string> toTheBeakerBack = toTheIndicatorBack;
    toTheBeakerBack.insert(toTheBeakerBack.end(), {"Beaker", "Flask", "BeakerSpot"});
    const std::vector<Carried> vessels = {
        {"Titration", toTheIndicatorBack, "Indicator", "TitrationBench"},
        {"Titration", toTheBeakerBack, "Beaker", "TitrationBench"},
        {"Solutions", {"SaltJar", "Brine", "Brine", "SaltSpot"}, "SaltJar", "SolutionsBench"}};
    return ByMouseAndByKeys(vessels);
}

class PutBackTest : public CarriedThingTest {};

INSTANTIATE_TEST_SUITE_P(Vessels, PutBackTest, testing::ValuesIn(EveryVesselPutBackByMouseAndByKeys()), NameOfCarried);

/// A vessel taken, poured from and put back shows its label again where it stands, as before it was taken: with the
/// pointer resting on each thing of the bench, or the keys going through it, every label is read as its thing's.
TEST_P(PutBackTest, AVesselPouredFromAndPutBackShowsItsLabelAtItsPlace) {
    const Carried& carried = GetParam();
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask());
    ASSERT_FALSE(IsCarried(carried.Thing)) << OpenTask();
    Testing::EveryLabelAtEveryFrame watch;
    int shown = 0;
    ShowEachLabelAt(carried.Bench, "put back the " + carried.Thing, watch, [&] {
        const Ptr<ViewModels::Element> chosen = ChosenByTheKeys();
        shown += chosen && chosen->GetId() == carried.Thing && !Testing::ShownLabelRects().empty() ? 1 : 0;
    });
    if (!_isByKeys) {
        watch.Watch("the pointer rests on the " + carried.Thing + " put back");
        PointAt(PixelOfThing(carried.Thing));
        RunSeconds(1.5);
        for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
            shown += label.Thing && label.Thing->GetId() == carried.Thing ? 1 : 0;
        }
        Testing::CapturePicture(Format("put-back-{0}-pointed-at", carried.Thing));
    }
    watch.Watch("");
    EXPECT_GT(shown, 0) << "no label of the " << carried.Thing << " showed once it was put back";
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// Each vessel, by the pointer or the keys, in a window of each shape, pointed at in the hand once it is taken and
/// again once it has poured, and then put back: its label shows beside it in the hand each time and at its place once
/// it is back, and at every frame of the road from the take, the pours included, every label is read as its thing's,
/// and covers nothing else: the label of what the vessel is carried to gives way to it as it comes.
class PointedAtInTheHandTest : public CarriedThingTest {};

std::vector<Carried> EveryVesselPutBackInEveryWindow() {
    return InEveryWindow(EveryVesselPutBackByMouseAndByKeys());
}

INSTANTIATE_TEST_SUITE_P(Vessels, PointedAtInTheHandTest, testing::ValuesIn(EveryVesselPutBackInEveryWindow()),
                         NameOfCarriedInItsWindow);

TEST_P(PointedAtInTheHandTest, AVesselShowsItsLabelInTheHandAfterEachPourAndAtItsPlaceOncePutBack) {
    const Carried& carried = GetParam();
    Testing::EveryLabelAtEveryFrame watch;
    int pointedAt = 0;
    std::vector<std::string> unlabelled;
    const auto pointAtTheVessel = [&](const std::string& after) {
        watch.Watch("");
        ASSERT_TRUE(RunUntil([] { return !GetEngine().IsPlayerHandsAnimating(); }, 5));
        const std::string where = Format("{0}, the {1} {2} after the {3}", NameOf(carried.Window), carried.Thing,
                                         IsCarried(carried.Thing) ? "in the hand" : "put back", after);
        watch.Watch(where + ", pointed at");
        ++pointedAt;
        if (PointAtAfresh(carried.Thing) != 1) {
            unlabelled.push_back(where);
        }
        Testing::CapturePicture(Format("pointed-at-{0}-{1}-{2}-{3}-after-{4}", carried.Thing,
                                       _isByKeys ? "keys" : "mouse", NameOf(carried.Window), pointedAt, after));
        // Pointed away, as a learner's pointer goes on to the next thing, and watched on the way there.
        PointAt({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
        watch.Watch(where + ", on the road after");
    };
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask([&](const std::string& id) {
        if (IsCarried(carried.Thing)) {
            pointAtTheVessel(id);
        }
    }));
    ASSERT_FALSE(IsCarried(carried.Thing)) << OpenTask();
    ASSERT_NO_FATAL_FAILURE(pointAtTheVessel(carried.Road.back()));
    watch.Watch("");
    EXPECT_GE(pointedAt, 3);
    EXPECT_THAT(unlabelled, testing::IsEmpty());
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// Each thing that the learner takes, by the pointer or by the keys, with the lab saved while the hand holds it and
/// taken up again by `--resume`: the thing comes back in the hand, and pointed at there it shows its label beside it,
/// read as its and saying what it said before the save, as what a vessel holds, while no label of the bench stands
/// over another thing.
TEST_P(CarriedThingTest, AThingInTheHandOfAResumedLabShowsItsLabelBesideItPointedAt) {
    const Carried& carried = GetParam();
    ASSERT_NO_FATAL_FAILURE(ComeToTheTask());
    if (_isByKeys) {
        ASSERT_NO_FATAL_FAILURE(DoByKeys(carried.Thing));
    } else {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(carried.Thing));
    }
    ASSERT_TRUE(RunUntil([] { return !GetEngine().IsPlayerHandsAnimating(); }, 5));
    ASSERT_TRUE(IsCarried(carried.Thing)) << OpenTask();
    const std::string task = OpenTask();
    const auto tooltip = [&] {
        return CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(carried.Thing)).GetTooltip();
    };
    const std::string saidBefore = tooltip();
    ASSERT_NO_FATAL_FAILURE(SaveNow());
    ASSERT_NO_FATAL_FAILURE(Resume());
    ASSERT_TRUE(RunUntil([&] { return OpenTask() == task; }, 30)) << OpenTask();
    RunSeconds(2);
    ASSERT_TRUE(IsCarried(carried.Thing)) << "resumed at " << OpenTask();
    Testing::EveryLabelAtEveryFrame watch;
    ShowEachLabelAt(carried.Bench, "resumed with the " + carried.Thing + " in the hand", watch);
    watch.Watch("resumed, the pointer rests on the " + carried.Thing + " in the hand");
    const int shown = PointAtAfresh(carried.Thing);
    Testing::CapturePicture(Format("resumed-{0}-{1}-pointed-at", carried.Thing, _isByKeys ? "keys" : "mouse"));
    watch.Watch("");
    EXPECT_TRUE(IsCarried(carried.Thing)) << OpenTask();
    EXPECT_EQ(shown, 1) << "resumed, " << shown << " labels of the " << carried.Thing << " in the hand show";
    // What a vessel in the hand holds is read on its label as before the save.
    EXPECT_EQ(tooltip(), saidBefore);
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

} // namespace

/// The first lab in a window of one shape, by mouse or by keys.
struct Shape {
    Vector2 Size;
    bool IsByKeys;
};

void PrintTo(const Shape& shape, std::ostream* stream) {
    *stream << NameOf(shape.Size) << (shape.IsByKeys ? " by keys" : " by mouse");
}

std::vector<Shape> EveryShapeByMouseAndByKeys() {
    std::vector<Shape> shapes;
    for (const bool isByKeys : {false, true}) {
        for (const Vector2 size : EveryShape) {
            shapes.push_back({size, isByKeys});
        }
    }
    return shapes;
}

class LabelInEveryShapeTest : public WindowShapeTest, public testing::WithParamInterface<Shape> {
protected:
    LabelInEveryShapeTest() : WindowShapeTest(GetParam().Size, GetParam().IsByKeys) {}

    /// Every label that the learner brings up at the bench, each thing's in turn, with a picture of each by keys.
    void ShowEachLabel(const std::string& where, Testing::EveryLabelAtEveryFrame& watch) {
        ShowEachLabelAt("Bench", where, watch, [&] {
            const Ptr<ViewModels::Element> chosen = ChosenByTheKeys();
            Testing::CapturePicture(
                Format("label-{0}-keys-{1}-{2}", NameOf(GetParam().Size), where, chosen ? chosen->GetId() : ""));
        });
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, LabelInEveryShapeTest, testing::ValuesIn(EveryShapeByMouseAndByKeys()),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             return NameOf(shape.param.Size) + (shape.param.IsByKeys ? "_keys" : "_mouse");
                         });

/// At every frame of the road through the first lab, to the bench, taking the jug, pouring and putting it back, and
/// of each label that the learner brings up at each step, every label shown lies whole in the picture, read as its
/// thing's, over no other thing and under no card or button of the overlay: where the card grows with the next task,
/// as after the pour, the label moves off it.
TEST_P(LabelInEveryShapeTest, NoLabelOfTheFirstLabStandsUnderTheCardOrCoversAThingAtAnyMoment) {
    PrepareTheProgram(Testing::MakeTheFirstLab("first-lab-labels"));
    Testing::EveryLabelAtEveryFrame watch;
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(Do("Bench"));
    int step = 0;
    for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
        const std::string where = Format("step-{0}", ++step);
        ShowEachLabel(where, watch);
        watch.Watch(Format("{0}: on the way to the {1}", where, id));
        ASSERT_NO_FATAL_FAILURE(Do(id));
        watch.Watch("");
    }
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The titration's first bench in a window of one shape, by mouse.
class CardOverALabelTest : public WindowShapeTest, public testing::WithParamInterface<Vector2> {
protected:
    CardOverALabelTest() : WindowShapeTest(GetParam(), false) {}

    /// Every card of the lab, each with the title of its mission.
    static std::vector<std::pair<std::string, std::string>> EveryCard() { return Testing::EveryCardOfTheLab(); }
};

INSTANTIATE_TEST_SUITE_P(Windows, CardOverALabelTest,
                         testing::Values(Vector2{1280, 720}, Vector2{800, 600}, Vector2{1024, 768}, Vector2{2560, 1080},
                                         Vector2{2048, 864}, Vector2{700, 1000}, Vector2{1080, 1920}),
                         [](const testing::TestParamInfo<Vector2>& size) { return NameOf(size.param); });

/// With the label of each thing of the titration bench shown by the resting pointer, every card that the lab can show
/// comes up on the card in turn, the short and the long, and at every frame no label lies under it: a label that the
/// card comes to cover moves off it at once, to a side of its thing that the card leaves free.
TEST_P(CardOverALabelTest, NoLabelAtTheTitrationBenchLiesUnderACardThatComesUpOverIt) {
    PrepareTheProgram(Testing::CopySampleLab());
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    auto& title = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("TaskTitle"));
    auto& instructions = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
    const std::vector<std::pair<std::string, std::string>> cards = EveryCard();
    Testing::EveryLabelAtEveryFrame watch;
    int shown = 0;
    for (const Ptr<ViewModels::Element>& thing : Testing::ThingsStandingOn(ObjectOf("TitrationBench"))) {
        if (!thing->IsClickEnabled() || ObjectOf(thing->GetId()).GetComponentsInChildren<Kelvo::Collider>().empty()) {
            continue;
        }
        PointAt({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
        RunSeconds(0.6);
        PointAt(PixelOfThing(thing->GetId()));
        RunSeconds(1.2);
        shown += Testing::ShownLabelRects().empty() ? 0 : 1;
        for (const auto& [mission, card] : cards) {
            watch.Watch(Format("the label of the {0} with the card \"{1}\"", thing->GetId(), card));
            title.SetText(mission);
            instructions.SetText(card);
            RunFrames(3);
        }
        watch.Watch("");
    }
    EXPECT_GE(shown, 6);
    EXPECT_GT(watch.Looked(), 0);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The first lab by keys, in a window of one shape: the pointer rests where the window left it unless the test moves
/// it.
class ChosenOrPointedAtTest : public ByKeysInEveryShapeTest {
protected:
    /// The label shown of the thing, and the side of the thing that it stands on.
    static std::optional<std::pair<Rect, std::string>> LabelBeside(const std::string& id) {
        const std::optional<Rect> thing = Testing::DrawnRectOf(ObjectOf(id));
        for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
            if (thing && label.Thing && label.Thing->GetId() == id) {
                return std::pair{label.Drawn, Testing::SideOf(label.Drawn, *thing)};
            }
        }
        return std::nullopt;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, ChosenOrPointedAtTest, testing::ValuesIn(EveryShape),
                         ByKeysInEveryShapeTest::NameOfTheShape);

/// A label stands where one rule puts it, whether its thing is chosen by the keys or pointed at by the pointer, with
/// the hand empty or holding the jug: at the bench, and with the jug taken, each thing that the keys choose shows its
/// label on the same side, and in the same place, as when the pointer comes to rest on it in the same view.
TEST_P(ChosenOrPointedAtTest, ALabelStandsAlikeChosenByKeysOrPointedAt) {
    PrepareTheProgram(Testing::MakeTheFirstLab("first-lab-chosen"));
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    const Vector2 away{2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
    PointAt(away);
    ASSERT_NO_FATAL_FAILURE(DoByKeys("Bench"));
    int compared = 0;
    for (const char* step : {"at the bench", "with the jug taken"}) {
        for (const char* id : {"Beaker", "Jug"}) {
            const auto& element = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
            if (!element.IsClickEnabled() || !element.IsVisibleInHierarchy() ||
                Cast<ViewModels::Hand>(element.GetParent())) {
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(id));
            RunSeconds(1);
            const auto chosen = LabelBeside(id);
            Testing::CapturePicture(Format("chosen-{0}-{1}-{2}", NameOf(GetParam()), step, id));
            // Chosen no more, with the view where the keys turned it, and then pointed at.
            Press(Kelvo::KeyCode::RightArrow);
            RunSeconds(1);
            PointAt(PixelOfThing(id));
            RunSeconds(1.5);
            const auto pointed = LabelBeside(id);
            Testing::CapturePicture(Format("pointed-{0}-{1}-{2}", NameOf(GetParam()), step, id));
            PointAt(away);
            RunSeconds(1);
            ASSERT_TRUE(chosen && pointed) << step << ": the " << id << " shows no label alone, chosen "
                                           << chosen.has_value() << ", pointed at " << pointed.has_value();
            EXPECT_EQ(chosen->second, pointed->second)
                << step << ": the " << id << "'s label chosen by keys at " << chosen->first.ToString() << " stands "
                << chosen->second << " it, pointed at at " << pointed->first.ToString() << " " << pointed->second;
            ++compared;
        }
        if (std::string_view(step) == "at the bench") {
            ASSERT_NO_FATAL_FAILURE(DoByKeys("Jug"));
        }
    }
    EXPECT_GE(compared, 3);
}

namespace {

/// The titration's second bench, played by mouse: in a window wider than 21:9 the first bench shows at its side, cut by
/// the picture's edge. At the first lab's bench and the titration's first, the edge cuts no thing that takes a click in
/// any shape.
class PartlySeenTest : public WindowShapeTest {
protected:
    PartlySeenTest() : WindowShapeTest({1280, 720}, false) {}

    /// A thing that takes a click and that the picture's edge cuts, with what shows of it and a pixel of that where the
    /// pointer finds it, the nearest to the middle of what shows.
    struct CutThing {
        Ptr<ViewModels::Element> Element;
        Ptr<Kelvo::GameObject> Object;
        Rect Seen;
        Vector2 Found;
    };
    static std::vector<CutThing> ThingsCutByTheEdge() {
        const Rect window{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                          static_cast<float>(Kelvo::Screen::GetHeight())};
        std::vector<CutThing> cut;
        for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
             Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
            const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
            if (!element || !element->IsClickEnabled() || !element->IsVisibleInHierarchy() ||
                Cast<ViewModels::Hand>(element) || Cast<ViewModels::Hand>(element->GetParent())) {
                continue;
            }
            const std::optional<Rect> drawn = Testing::DrawnRectOf(root->GetGameObject());
            if (!drawn) {
                continue;
            }
            const Rect seen =
                Rect::FromMinMax(Vector2::Max(drawn->Min(), window.Min()), Vector2::Min(drawn->Max(), window.Max()));
            if (seen.width <= 0 || seen.height <= 0 || IsWhollyShown(*drawn)) {
                continue;
            }
            // The pointer finds it where the ray from the eye meets its own colliders first.
            std::optional<Vector2> found;
            constexpr int Steps = 12;
            for (int row = 0; row <= Steps; ++row) {
                for (int column = 0; column <= Steps; ++column) {
                    const Vector2 pixel{seen.x + seen.width * (0.5f + static_cast<float>(column)) / (Steps + 1),
                                        seen.y + seen.height * (0.5f + static_cast<float>(row)) / (Steps + 1)};
                    const std::optional<Kelvo::RaycastHit> hit =
                        Kelvo::Physics::Raycast(Kelvo::Camera::GetMain()->ScreenPointToRay(pixel));
                    const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
                    if (collider &&
                        collider->GetGameObject().GetComponentInParent<Helpers::Ploma::WexaRootContext>() == root &&
                        (!found ||
                         Vector2::Distance(pixel, seen.Center()) < Vector2::Distance(*found, seen.Center()))) {
                        found = pixel;
                    }
                }
            }
            if (found) {
                cut.push_back({element, &root->GetGameObject(), seen, *found});
            }
        }
        return cut;
    }

    /// Wider than 21:9, to 32:9, at two heights: the edge cuts the first bench at every width, from a sliver of its pH
    /// plot to the plot whole with the meter beside it.
    static std::vector<Vector2> EveryWidthThatCutsTheFirstBench() {
        std::vector<Vector2> sizes;
        for (const float height : {720.0f, 1080.0f}) {
            for (float aspect = 2.4f; aspect < 3.6f; aspect += 0.1f) {
                sizes.push_back({std::round(height * aspect), height});
            }
        }
        return sizes;
    }

    /// In a window of each shape, the pointer comes to rest on each thing that the picture's edge cuts, as the other
    /// bench seen at the side of a wide window: its label stands beside what shows of it, read as its, and at every
    /// frame no label stands over another thing or off its own: in at least `least` of them.
    void ExpectEachCutThingLabelledAtWhatShows(const std::vector<Vector2>& sizes, int least) {
        Testing::EveryLabelAtEveryFrame watch;
        int looked = 0;
        for (const Vector2 size : sizes) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            const std::string window = NameOf(size);
            const Vector2 away{2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
            for (const CutThing& thing : ThingsCutByTheEdge()) {
                PointAt(away);
                RunSeconds(0.6);
                watch.Watch(Format("{0}: the pointer rests on the {1}, seen at {2}", window, thing.Element->GetId(),
                                   thing.Seen.ToString()));
                PointAt(thing.Found);
                RunSeconds(1.5);
                watch.Watch("");
                Testing::CapturePicture(Format("partly-seen-{0}-{1}", window, thing.Element->GetId()));
                for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
                    if (label.Thing != thing.Element) {
                        continue;
                    }
                    ++looked;
                    EXPECT_THAT(
                        Testing::WhyNotReadAsItsThings(label.Drawn, thing.Element->GetId(), thing.Seen, *thing.Object),
                        testing::IsEmpty())
                        << window << ": what shows of the " << thing.Element->GetId() << " at "
                        << thing.Seen.ToString();
                }
            }
            PointAt(away);
            RunSeconds(0.6);
        }
        GetWindow().Resize(1280, 720);
        RunFrames(3);
        EXPECT_GE(looked, least);
        EXPECT_THAT(watch.Faults(), testing::IsEmpty());
    }
};

TEST_F(PartlySeenTest, TheLabelOfAThingThatTheEdgeCutsStandsAtWhatShowsOfIt) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    std::vector<Vector2> shapes = EveryShape;
    shapes.emplace_back(3840, 1080);
    ExpectEachCutThingLabelledAtWhatShows(shapes, 1);
}

/// However little of the first bench shows at the edge, its label stands at that.
TEST_F(PartlySeenTest, TheLabelOfAThingThatTheEdgeCutsStandsAtWhatShowsOfItAtEveryWidth) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    ExpectEachCutThingLabelledAtWhatShows(EveryWidthThatCutsTheFirstBench(), 12);
}

/// A vessel of one of the samples with a liquid in it, as the learner first sees it: in which lab, the things done on
/// the way, and the vessel looked at; where it holds layers, the layer looked at, counted from the bottom.
struct LiquidView {
    std::string Name;
    std::string Lab;
    std::vector<std::string> Road;
    std::string Vessel;
    Vector2 Size;
    std::optional<size_t> Layer;
};

/// A step of a road that pours the held bottle into the beaker: a click on the beaker, drags to the left until the
/// bottle is empty, and a click that stops the pour.
const std::string PourByDragging = "(pour by dragging)";

/// The titration's second bench from the water alone to the salt settled under the brine and the oil over it.
const std::vector<std::string> RoadToTheThreeLayers{"SaltJar",   "Brine",        "Brine",  "SaltSpot",
                                                    "OilBottle", PourByDragging, "OilSpot"};

std::vector<LiquidView> InEachWindow(const std::vector<LiquidView>& views) {
    std::vector<LiquidView> cases;
    for (const LiquidView& view : views) {
        for (const Vector2 size : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{800, 600}}) {
            cases.push_back(view);
            cases.back().Size = size;
        }
    }
    return cases;
}

/// The beaker of the titration's second bench once the oil is in: salt, brine and oil.
std::vector<LiquidView> TheThreeLayers() {
    std::vector<LiquidView> layers;
    for (const auto& [name, layer] : std::vector<std::pair<std::string, size_t>>{
             {"SolutionsSaltLayer", 0}, {"SolutionsBrineLayer", 1}, {"SolutionsOilLayer", 2}}) {
        layers.push_back({name, "Solutions", RoadToTheThreeLayers, "Brine", {}, layer});
    }
    return layers;
}

/// The liquids of both samples where the learner sees them through their glass: the water of the first lab in the
/// jug and poured into the beaker, the titration's acid in its bottle at the first bench, the titration's water in the
/// beaker of the second bench, and each of the three layers that the beaker comes to hold. (The printed labels of the
/// other bottles and of the small beaker cover most of what they hold.)
std::vector<LiquidView> EveryLiquidInEveryView() {
    std::vector<LiquidView> views{
        {"FirstLabJug", "FirstLab", {}, "Jug", {}, {}},
        {"FirstLabBeaker", "FirstLab", {"Jug", "Beaker"}, "Beaker", {}, {}},
        {"TitrationAcid", "Titration", {}, "Acid", {}, {}},
        {"SolutionsWater", "Solutions", {}, "Brine", {}, {}},
    };
    const std::vector<LiquidView> layers = TheThreeLayers();
    views.insert(views.end(), layers.begin(), layers.end());
    return InEachWindow(views);
}

std::string NameOfTheView(const testing::TestParamInfo<LiquidView>& view) {
    return Format("{0}_{1}x{2}", view.param.Name, view.param.Size.x, view.param.Size.y);
}

class LiquidInEveryViewTest : public WindowShapeTest, public testing::WithParamInterface<LiquidView> {
protected:
    LiquidInEveryViewTest() : WindowShapeTest(GetParam().Size, false) {}

    void ComeToTheVessel() {
        const LiquidView& view = GetParam();
        ASSERT_NO_FATAL_FAILURE(ComeToTheBenchOf(view.Lab, "first-lab-liquid"));
        for (const std::string& id : view.Road) {
            if (id == PourByDragging) {
                ASSERT_NO_FATAL_FAILURE(PourTheHeldBottle());
            } else {
                // A click may start what ends its step only some seconds later, as salt that dissolves.
                ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id, 10));
            }
        }
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
        // Long enough for what was just poured to settle at its height and in its colour.
        RunSeconds(view.Road.empty() ? 1 : 3);
    }
    static Kelvo::Renderer& LiquidOf(const std::string& vessel) {
        const Ptr<Kelvo::LiquidRenderer> liquid = ObjectOf(vessel).GetComponentInChildren<Kelvo::LiquidRenderer>();
        return *liquid.Get()->GetComponent<Kelvo::Renderer>();
    }
    /// The band of the liquid's height that the view looks at, in shares from its floor to its surface: below the
    /// surface and above the floor, or the middle of one layer, clear of where it blends into its neighbours.
    static std::pair<float, float> BandLookedAt(const std::string& vessel, std::optional<size_t> layer) {
        if (!layer) {
            return {0.1f, 0.9f};
        }
        const Kelvo::LiquidRenderer& liquid = *LiquidOf(vessel).GetComponent<Kelvo::LiquidRenderer>();
        EXPECT_LT(*layer, liquid.Layers.size()) << vessel << " holds fewer layers";
        float total = 0;
        float below = 0;
        for (size_t i = 0; i < liquid.Layers.size(); ++i) {
            const float share = liquid.Layers[i].Amount / std::max(liquid.Layers[i].Density, 0.001f);
            below += i < *layer ? share : 0;
            total += share;
        }
        const float share = *layer < liquid.Layers.size()
                                ? liquid.Layers[*layer].Amount / std::max(liquid.Layers[*layer].Density, 0.001f)
                                : 0;
        return {(below + 0.2f * share) / total, (below + 0.8f * share) / total};
    }
    /// A grid over the band of the liquid's body looked at, as far as it is on the screen.
    static std::vector<Vector2> PixelsOfTheLiquid(const std::string& vessel, std::optional<size_t> layer) {
        Kelvo::Renderer& drawn = LiquidOf(vessel);
        const Kelvo::Bounds body = drawn.GetBounds();
        const float floor = body.Min().y;
        const float surface = drawn.GetComponent<Kelvo::LiquidRenderer>()->GetSurfaceHeight();
        const auto [low, high] = BandLookedAt(vessel, layer);
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        std::vector<Vector2> pixels;
        constexpr int Rows = 17;
        for (int row = 0; row < Rows; ++row) {
            const float up = low + (high - low) * static_cast<float>(row) / (Rows - 1);
            for (float across = -0.4f; across <= 0.401f; across += 0.04f) {
                const Vector3 point{body.Center.x + body.Size.x * across, floor + (surface - floor) * up,
                                    body.Center.z};
                const Vector3 pixel = eye.WorldToScreenPoint(point);
                if (pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 &&
                    pixel.x < static_cast<float>(Kelvo::Screen::GetWidth()) &&
                    pixel.y < static_cast<float>(Kelvo::Screen::GetHeight())) {
                    pixels.push_back({pixel.x, pixel.y});
                }
            }
        }
        return pixels;
    }
    static std::string NameOfThePicture(const std::string& moment) {
        return Format("liquid-{0}-{1}x{2}-{3}", GetParam().Name, GetParam().Size.x, GetParam().Size.y, moment);
    }
    /// How far the liquid stands out from what shows through the glass without it, as the eye tells colours apart: the
    /// same frame drawn with and without the liquid, on average over the pixels where the liquid shows at all. Where a
    /// printed label or the hand covers the liquid, nothing of it shows, and those pixels do not count.
    static float ContrastOfTheLiquid(const std::string& vessel, const std::string& moment) {
        const std::string name = NameOfThePicture(moment);
        const Kelvo::Image full = Testing::CapturePicture(name);
        LiquidOf(vessel).SetEnabled(false);
        RunFrames(2);
        EXPECT_FALSE(LiquidOf(vessel).IsEnabled());
        const Kelvo::Image empty = Testing::CapturePicture(name + "-without");
        LiquidOf(vessel).SetEnabled(true);
        RunFrames(2);
        std::vector<float> shown;
        for (const Vector2 pixel : PixelsOfTheLiquid(vessel, GetParam().Layer)) {
            const int x = static_cast<int>(pixel.x);
            const int y = static_cast<int>(pixel.y);
            // Below the least that an eye tells apart, the liquid does not show there.
            if (const float difference = Testing::ColorDifference(full.At(x, y).ToColor(), empty.At(x, y).ToColor());
                difference > 1) {
                shown.push_back(difference);
            }
        }
        EXPECT_GE(shown.size(), 8u) << "hardly anything of the liquid in " << vessel << " shows " << moment;
        return shown.empty() ? 0 : std::accumulate(shown.begin(), shown.end(), 0.0f) / static_cast<float>(shown.size());
    }
    /// Rests the pointer high on the wall behind the bench, over nothing that takes a click, or on the vessel, which
    /// lights it.
    static void RestThePointer(bool onTheVessel) {
        Kelvo::InputFeed::MoveMouse(onTheVessel ? PixelOfThing(GetParam().Vessel)
                                                : Vector2{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                                                          static_cast<float>(Kelvo::Screen::GetHeight()) * 0.8f});
        RunSeconds(1.5);
    }
};

INSTANTIATE_TEST_SUITE_P(Liquids, LiquidInEveryViewTest, testing::ValuesIn(EveryLiquidInEveryView()), NameOfTheView);

/// A liquid reads as a liquid against what stands behind it, whether the pointer lights its vessel or not.
TEST_P(LiquidInEveryViewTest, EachLiquidStandsOutFromWhatShowsThroughItsGlass) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheVessel());
    const std::string& vessel = GetParam().Vessel;
    const auto& container = CastOrThrow<ViewModels::Container>(*GetEngine().GetLookup()->Find(vessel));
    ASSERT_GT(container.GetMixtures()->GetTotalVolume(), 0) << vessel << " is empty";
    RestThePointer(false);
    const float atRest = ContrastOfTheLiquid(vessel, "at-rest");
    RestThePointer(true);
    const float lit = ContrastOfTheLiquid(vessel, "lit");

    // The liquid in a glass stands out at a glance, as two shades of a colour do, not as a difference that the eye
    // finds only when it looks for one: well above 10, where about 2 is the least that an eye tells apart and 30 reads
    // as another colour.
    constexpr float ReadsAsALiquid = 15;
    EXPECT_GE(atRest, ReadsAsALiquid) << "what " << vessel << " holds reads faintly against what is behind it";
    EXPECT_GE(lit, ReadsAsALiquid) << "what " << vessel << " holds reads faintly when the pointer lights it";
}

/// The beaker of the titration's second bench with its three layers, in each window.
class LayersOfTheBeakerTest : public LiquidInEveryViewTest {};

INSTANTIATE_TEST_SUITE_P(
    Layers, LayersOfTheBeakerTest,
    testing::ValuesIn(InEachWindow({{"Solutions", "Solutions", RoadToTheThreeLayers, "Brine", {}, {}}})),
    NameOfTheView);

/// Salt, brine and oil read as three layers, whether the pointer lights the beaker or not: each layer's colour, as
/// the eye sees it on average over the middle of its band, stands apart from the colour of the layer under it and of
/// the layer over it by as much as a liquid must stand out from the empty glass, so that the learner who is asked to
/// look at the three layers sees three bands at a glance, not two with a shade in one.
TEST_P(LayersOfTheBeakerTest, EachLayerReadsApartFromTheLayersBesideIt) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheVessel());
    const std::string& vessel = GetParam().Vessel;
    ASSERT_EQ(LiquidOf(vessel).GetComponent<Kelvo::LiquidRenderer>()->Layers.size(), 3U);
    constexpr float ReadsApart = 15;
    for (const bool isLit : {false, true}) {
        RestThePointer(isLit);
        const std::string moment = isLit ? "lit" : "at rest";
        const Kelvo::Image picture = Testing::CapturePicture(NameOfThePicture(isLit ? "layers-lit" : "layers-at-rest"));
        std::vector<Kelvo::Color> layers;
        for (size_t layer = 0; layer < 3; ++layer) {
            const std::vector<Vector2> pixels = PixelsOfTheLiquid(vessel, layer);
            ASSERT_GE(pixels.size(), 8U) << "layer " << layer << " is hardly on the screen " << moment;
            Kelvo::Color sum{0, 0, 0, 1};
            for (const Vector2 pixel : pixels) {
                const Kelvo::Color color = picture.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).ToColor();
                sum = {sum.r + color.r, sum.g + color.g, sum.b + color.b, 1};
            }
            const auto count = static_cast<float>(pixels.size());
            layers.push_back({sum.r / count, sum.g / count, sum.b / count, 1});
        }
        const auto describe = [](const Kelvo::Color& color) {
            return Format("({0}, {1}, {2})", std::lround(color.r * 255), std::lround(color.g * 255),
                          std::lround(color.b * 255));
        };
        for (size_t layer = 0; layer + 1 < layers.size(); ++layer) {
            const float difference = Testing::ColorDifference(layers[layer], layers[layer + 1]);
            EXPECT_GE(difference, ReadsApart)
                << "layer " << layer << " " << describe(layers[layer]) << " looks like layer " << layer + 1 << " "
                << describe(layers[layer + 1]) << " " << moment;
        }
    }
}

/// A question asked about things on the bench, and the window's shape: 4:3 small and large, 16:10, 16:9, 21:9 and
/// upright ones.
struct QuestionOnTheBench {
    std::string Name;
    std::string Lab;
    /// What the learner clicks to come to the question.
    std::vector<std::string> Road;
    /// What the question asks about.
    std::vector<std::string> Things;
    Vector2 Size;
    /// How far the flask stands from its place on the bench, in the bench's own axes.
    Vector3 FlaskMovedBy;
    /// Played by the keys rather than by the pointer, and in which language.
    bool IsByKeys = false;
    std::string Language = "en_US";
};

void PrintTo(const QuestionOnTheBench& question, std::ostream* stream) {
    *stream << question.Name << " in " << NameOf(question.Size);
}

std::string NameOfTheRoad(const testing::TestParamInfo<QuestionOnTheBench>& road) {
    return road.param.Name + "_" + NameOf(road.param.Size);
}

const std::string PourIntoTheFlask = "(pour the beaker into the flask)";
/// A click on the thing named after this whose hands are looked at only once they rest: the flask that the pipette
/// empties into, where the cuff of the glove that holds it over the flask lies over the left edge of the pH plot and
/// the sleeve over its lower left corner, and the glove and the pipette pass over that corner on their way up and down
/// (README).
const std::string UnwatchedOnItsWay = "(unwatched on its way) ";
/// As `PourByDragging`, each drag rolling the bottle over as far as a drag can.
const std::string PourByDraggingAllTheWay = "(pour by dragging all the way)";
/// As by the keys, which cannot drag: what the hand holds pours out at once at a click on the vessel named after this.
const std::string PourAtOnceInto = "(pour at once into) ";
const std::string PourIntoTheFlaskAtOnce = PourAtOnceInto + "Flask";
const std::string TapUntilTheQuestion = "(tap until the question)";
const std::string SkipTheFilm = "(skip the film)";

std::vector<QuestionOnTheBench> EveryQuestionOnTheBenchInEveryShape() {
    const std::vector<QuestionOnTheBench> questions{
        // "The beaker holds 200 mL and the jug held 300 mL. How much water is left in the jug?" rises as the jug is put
        // back. The beaker's share is in the question; beside a tablet that leaves a third of a 4:3 or 16:9 window
        // free, the two do not fit together.
        {"Volume", "FirstLab", {"Jug", "Beaker", "JugSpot"}, {"Jug"}, {}},
        // "25.00 mL of the acid took 25.0 mL of 0.100 M NaOH to neutralize": the acid in the flask, under the burette
        // that the base came from, rises after the last millilitre.
        {"Concentration",
         "Titration",
         {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker", PourIntoTheFlask,
          "BeakerSpot", "Flask", "TileSpot", TapUntilTheQuestion},
         {"Flask"},
         {}},
        // "Look at the three layers in the beaker. Then click your tablet…"
        {"Layers", "Solutions", RoadToTheThreeLayers, {"Brine"}, {}},
        // "What is in the flask exactly at the equivalence point?" rises after the film, at the second bench; what it
        // asks about is what the film showed, and the beaker that the reply names stands there.
        {"Reaction", "Review", {SkipTheFilm}, {"Brine"}, {}},
    };
    std::vector<QuestionOnTheBench> cases;
    for (const QuestionOnTheBench& question : questions) {
        for (const Vector2 size : {Vector2{800, 600}, Vector2{1024, 768}, Vector2{1440, 900}, Vector2{1280, 720},
                                   Vector2{2560, 1080}, Vector2{768, 1024}, Vector2{1080, 1920}}) {
            cases.push_back(question);
            cases.back().Size = size;
        }
    }
    return cases;
}

class TabletBesideTheBenchTest : public WindowShapeTest, public testing::WithParamInterface<QuestionOnTheBench> {
protected:
    TabletBesideTheBenchTest() : WindowShapeTest(GetParam().Size, GetParam().IsByKeys) {}

    /// Each thing of the bench in view, by its id, as it is drawn, and whatever stands set down in a place of it.
    static std::vector<std::pair<std::string, Rect>> TheThingsOfTheBenchDrawn() {
        std::vector<std::pair<std::string, Rect>> drawn;
        const Ptr<Interfaces::IFocusManager> focus = GetEngine().GetFocusManager();
        const Ptr<ViewModels::Element> bench = focus ? Cast<ViewModels::Element>(focus->GetFocusedObject()) : nullptr;
        const auto things = bench ? bench->GetElements() : nullptr;
        const auto add = [&drawn](const Ptr<ViewModels::Element>& thing) {
            const Ptr<Views::ViewableView> view =
                thing && thing->IsVisibleInHierarchy() ? Cast<Views::ViewableView>(thing->GetView()) : nullptr;
            const std::optional<Rect> rect =
                view && view->GetGameObject() ? Testing::DrawnRectOf(*view->GetGameObject()) : std::nullopt;
            if (rect) {
                drawn.emplace_back(thing->GetId(), *rect);
            }
        };
        for (int index = 0; things && index < things->GetCount(); ++index) {
            const Ptr<ViewModels::Element> thing = things->GetItem(index);
            add(thing);
            if (const Ptr<ViewModels::Placeholder> spot = Cast<ViewModels::Placeholder>(thing)) {
                add(spot->GetCurrentElement());
            }
        }
        return drawn;
    }

    void TakeTheRoad(const std::vector<std::string>& road) {
        for (const std::string& id : road) {
            if (id == PourByDragging) {
                ASSERT_NO_FATAL_FAILURE(PourTheHeldBottle());
            } else if (id == PourByDraggingAllTheWay) {
                ASSERT_NO_FATAL_FAILURE(PourTheHeldBottle("Brine", true));
            } else if (id == PourIntoTheFlask) {
                ASSERT_NO_FATAL_FAILURE(PourTheHeldBottle("Flask", true));
            } else if (id.starts_with(PourAtOnceInto)) {
                const std::string into = id.substr(PourAtOnceInto.size());
                const auto& hand = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("RightHand"));
                if (const Ptr<ViewModels::Container> held = Cast<ViewModels::Container>(hand.GetCurrentElement())) {
                    held->SetIsPouringMode(false);
                }
                const std::string task = OpenTask();
                PointAt(PixelOfThing(into));
                RunFrames(2);
                ClickOnDesktop();
                // At every frame of the pour, from the hand's way there to its way back.
                for (int frame = 0; frame < 600 && (frame < 3 || GetEngine().IsPlayerHandsAnimating()); ++frame) {
                    RunFrames(1);
                    if (_onTheWay) {
                        _onTheWay(Format("pouring at once into the {0}, frame {1}", into, frame + 1));
                    }
                }
                ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5))
                    << "nothing poured at once into the " << into;
            } else if (id == TapUntilTheQuestion) {
                for (int tap = 0; tap < 80 && !GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId(); ++tap) {
                    ClickOnce("Tap");
                    if (_onTheWay && tap % 8 == 0) {
                        _onTheWay(Format("after tap {0}", tap + 1));
                    }
                }
            } else if (id == SkipTheFilm) {
                const auto& skip = CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("SkipButton"));
                const auto view = Cast<Views::ViewableView>(skip.GetView());
                ASSERT_TRUE(view && view->GetGameObject());
                const std::array<Vector3, 4> largest = Testing::CornersOfTheLargestWidget(*view->GetGameObject());
                const Ptr<Kelvo::UICamera> drawing =
                    Kelvo::UICamera::FindCameraForLayer(view->GetGameObject()->GetLayer());
                const Ptr<Kelvo::Camera> camera = drawing ? drawing->GetCamera() : Kelvo::Camera::GetMain();
                const Vector3 pixel = camera->WorldToScreenPoint((largest[0] + largest[2]) / 2);
                Testing::ClickAimedAt({pixel.x, pixel.y});
                ASSERT_TRUE(RunUntil([] { return OpenTask() != "WatchFilm"; }, 5));
            } else if (id.starts_with(UnwatchedOnItsWay)) {
                ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id.substr(UnwatchedOnItsWay.size()), 10));
            } else if (_onTheWay) {
                // At every frame in which the hands move for it: the salt's pours, the indicator's drops, each thing
                // taken up and put back.
                ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id, 10, [&](int frame) {
                    _onTheWay(Format("the hands moving for a click on the {0}, frame {1}", id, frame));
                }));
            } else {
                ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id, 10));
            }
            if (_onTheWay) {
                _onTheWay("after " + id);
            }
        }
    }
    /// What a hand draws, without the tablet.
    static std::vector<Ptr<Kelvo::Renderer>> WhatTheHandDraws(const std::string& id) {
        const Kelvo::GameObject& tablet = ObjectOf("Tablet");
        const auto& hand = CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find(id));
        const auto view = Cast<Views::ViewableView>(hand.GetView());
        const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
        std::vector<Ptr<Kelvo::Renderer>> drawn;
        for (const Ptr<Kelvo::Renderer>& renderer :
             object ? object->GetComponentsInChildren<Kelvo::Renderer>() : std::vector<Ptr<Kelvo::Renderer>>{}) {
            const Kelvo::GameObject& drawing = renderer->GetGameObject();
            if (renderer->IsEnabled() && drawing.IsActiveInHierarchy() && &drawing != &tablet &&
                !drawing.GetTransform().IsChildOf(tablet.GetTransform())) {
                drawn.push_back(renderer);
            }
        }
        return drawn;
    }
    /// The outline of each piece of the hands as drawn, in pixels, without the tablet: of each part of each renderer,
    /// what is drawn of it before the eye, the arm that reaches from behind it too. Only the sleeves, where
    /// `isSleeveOnly`.
    static std::vector<std::pair<std::string, std::vector<Vector2>>> TheHandsOutlined(bool isSleeveOnly) {
        std::vector<std::pair<std::string, std::vector<Vector2>>> outlines;
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        for (const char* id : {"LeftHand", "RightHand"}) {
            for (const Ptr<Kelvo::Renderer>& renderer : WhatTheHandDraws(id)) {
                const std::string& name = renderer->GetGameObject().GetName();
                if (isSleeveOnly && name != "Forearm") {
                    continue;
                }
                std::vector<std::vector<Vector3>> parts;
                renderer->AddOutlinesOfItsParts(parts);
                for (const std::vector<Vector3>& part : parts) {
                    std::vector<Vector2> pixels = Views::PixelsBeforeTheEye(part, eye);
                    // A smoke with no puff yet is drawn within a point, over nothing.
                    if (pixels.size() > 1 && BoxOf(pixels).width > 0 && BoxOf(pixels).height > 0) {
                        outlines.emplace_back(name, HullOf(std::move(pixels)));
                    }
                }
            }
        }
        return outlines;
    }
    /// The box around an outline.
    static Rect BoxOf(const std::vector<Vector2>& outline) {
        const auto [left, right] = std::ranges::minmax(outline | std::views::transform(&Vector2::x));
        const auto [low, high] = std::ranges::minmax(outline | std::views::transform(&Vector2::y));
        return Rect::FromMinMax({left, low}, {right, high});
    }
    /// Where each hand is drawn, without the tablet, in pixels.
    static std::vector<Rect> TheHandsDrawn() {
        std::vector<Rect> hands;
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        for (const char* id : {"LeftHand", "RightHand"}) {
            std::vector<Vector3> outline;
            for (const Ptr<Kelvo::Renderer>& renderer : WhatTheHandDraws(id)) {
                renderer->AddOutline(outline);
            }
            if (outline.empty()) {
                continue;
            }
            Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            Vector2 high = -low;
            // The arm reaches from behind the eye.
            for (const Vector3 point : outline) {
                const Vector3 pixel = eye.WorldToScreenPoint(point);
                if (pixel.z > eye.NearClipPlane) {
                    low = Vector2::Min(low, pixel.XY());
                    high = Vector2::Max(high, pixel.XY());
                }
            }
            if (low.x <= high.x) {
                hands.push_back(Rect::FromMinMax(low, high));
            }
        }
        return hands;
    }
};

INSTANTIATE_TEST_SUITE_P(Questions, TabletBesideTheBenchTest, testing::ValuesIn(EveryQuestionOnTheBenchInEveryShape()),
                         NameOfTheRoad);

/// A question about what stands on the bench rises on the tablet, by itself or as the card asks the learner to raise
/// it: once the view has settled, and for as long as the question is up, the things it asks about stay whole on the
/// screen, clear of the tablet, of the hands and of the overlay's cards and buttons.
TEST_P(TabletBesideTheBenchTest, TheRaisedTabletLeavesWhatItsQuestionAsksAboutInView) {
    const QuestionOnTheBench& question = GetParam();
    ASSERT_NO_FATAL_FAILURE(ComeToTheBenchOf(question.Lab, "first-lab-question-beside"));
    ASSERT_NO_FATAL_FAILURE(TakeTheRoad(question.Road));
    if (!RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 3)) {
        ClickOnce("Tablet");
    }
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
    ASSERT_TRUE(GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId()) << OpenTask();
    const std::string window = NameOf(question.Size);
    // The tablet rises, and the view turns once it stands raised.
    RunSeconds(2.5);
    for (const std::string moment : {"settled", "later"}) {
        Testing::CapturePicture(Format("question-{0}-{1}-{2}", question.Name, window, moment));
        const std::optional<Rect> tablet = Testing::DrawnRectOf(ObjectOf("Tablet"));
        ASSERT_TRUE(tablet) << window << ": the raised tablet is not drawn";
        EXPECT_TRUE(IsWhollyShown(*tablet)) << window << ": the tablet runs off the window at " << tablet->ToString();
        // Nor does the view turn aside so far, looking down on the bench, that it draws the bench tilted.
        const Ptr<ViewModels::Element> focused =
            Cast<ViewModels::Element>(GetEngine().GetFocusManager()->GetFocusedObject());
        const Ptr<Views::ViewableView> benchView = focused ? Cast<Views::ViewableView>(focused->GetView()) : nullptr;
        ASSERT_TRUE(benchView && benchView->GetGameObject()) << window << ": no bench is focused";
        const float slant = Testing::SlantOfALevelLineAcross(*benchView->GetGameObject());
        EXPECT_LE(slant, 5) << window << ", " << moment << ": the bench is drawn tilted by " << slant << " degrees";
        std::vector<std::pair<std::string, Rect>> covers{{"the raised tablet", *tablet}};
        for (const Rect& hand : TheHandsDrawn()) {
            covers.emplace_back("a hand", hand);
        }
        for (const Rect& panel : Testing::TheOverlaysPanels()) {
            covers.emplace_back("a panel of the overlay", panel);
        }
        for (const std::string& id : question.Things) {
            const std::optional<Rect> thing = Testing::DrawnRectOf(ObjectOf(id));
            ASSERT_TRUE(thing) << window << ", " << moment << ": the " << id << " is not drawn";
            EXPECT_TRUE(IsWhollyShown(*thing))
                << window << ", " << moment << ": the " << id << " is cut off at " << thing->ToString();
            for (const auto& [what, cover] : covers) {
                EXPECT_FALSE(AreOverlapping(*thing, cover))
                    << window << ", " << moment << ": " << what << " at " << cover.ToString() << " covers the " << id
                    << " at " << thing->ToString();
            }
        }
        // Nor is anything of the bench that the view keeps in sight, as the pH plot's screen, left cut by the
        // window's side where a further turn that way would show more of it: one of the things that the view shows
        // whole and clear then already stands against what covers the view on the other side, within the turn's
        // steps of a fiftieth of the view and its margin of a hundredth.
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float slack = 0.03f * width + 1;
        const std::vector<std::pair<std::string, Rect>> bench = TheThingsOfTheBenchDrawn();
        for (const auto& [id, drawn] : bench) {
            const bool isInSight = drawn.Max().x > 0.5f && drawn.Max().y > 0.5f && drawn.x < width - 0.5f &&
                                   drawn.y < static_cast<float>(Kelvo::Screen::GetHeight()) - 0.5f;
            const bool isCutOnTheRight = drawn.Max().x > width + 0.5f;
            if (!isInSight || !(isCutOnTheRight || drawn.x < -0.5f)) {
                continue;
            }
            // The least room between a thing shown clear and what stands beside it, on the side the view would turn
            // towards to show more of the one cut off.
            float least = width;
            std::string nearest;
            for (const auto& [other, thing] : bench) {
                const bool isClear = IsWhollyShown(thing) && std::ranges::none_of(covers, [&thing](const auto& cover) {
                                         return AreOverlapping(thing, cover.second);
                                     });
                if (!isClear) {
                    continue;
                }
                float room = isCutOnTheRight ? thing.x : width - thing.Max().x;
                for (const auto& [what, cover] : covers) {
                    const bool isBeside = cover.y < thing.Max().y && thing.y < cover.Max().y;
                    if (isBeside && isCutOnTheRight && cover.Max().x <= thing.x + 0.5f) {
                        room = std::min(room, thing.x - cover.Max().x);
                    } else if (isBeside && !isCutOnTheRight && cover.x >= thing.Max().x - 0.5f) {
                        room = std::min(room, cover.x - thing.Max().x);
                    }
                }
                if (room < least) {
                    least = room;
                    nearest = other;
                }
            }
            EXPECT_LE(least, slack) << window << ", " << moment << ": the " << id << " at " << drawn.ToString()
                                    << " is cut by the window's edge, and the view could turn " << least
                                    << " px further before the " << nearest << " met what covers the view";
        }
        RunSeconds(2);
    }
    EXPECT_TRUE(LeftHand().IsKivtabEnlarged()) << "the question went away";
}

/// The orders in which a raise of the tablet, its lowering, a move of the hands and the view's own turns can come
/// while a question waits on the tablet, each forced at the second bench's question about the three layers.
enum class TabletOrder {
    /// Raised and lowered again before it has risen: the view stays where it looked.
    RaisedAndLoweredAtOnce,
    /// Lowered while the view turns aside, and raised again while it turns back.
    LoweredAmidTheTurnAndRaisedAgain,
    /// Raised as the hand still carries the oil back to its place.
    RaisedWhileTheHandMoves,
    /// Raised twice in a row before it has risen, as content may set it again.
    RaisedTwice,
};

struct TabletOrderCase {
    std::string Name;
    TabletOrder Order;
    Vector2 Size;
};

void PrintTo(const TabletOrderCase& order, std::ostream* stream) {
    *stream << order.Name << " in " << NameOf(order.Size);
}

std::vector<TabletOrderCase> EveryTabletOrderInTwoShapes() {
    std::vector<TabletOrderCase> cases;
    for (const auto& [name, order] : std::vector<std::pair<std::string, TabletOrder>>{
             {"RaisedAndLoweredAtOnce", TabletOrder::RaisedAndLoweredAtOnce},
             {"LoweredAmidTheTurnAndRaisedAgain", TabletOrder::LoweredAmidTheTurnAndRaisedAgain},
             {"RaisedWhileTheHandMoves", TabletOrder::RaisedWhileTheHandMoves},
             {"RaisedTwice", TabletOrder::RaisedTwice}}) {
        for (const Vector2 size : {Vector2{800, 600}, Vector2{1280, 720}}) {
            cases.push_back({name, order, size});
        }
    }
    return cases;
}

class TabletOrdersTest : public WindowShapeTest, public testing::WithParamInterface<TabletOrderCase> {
protected:
    TabletOrdersTest() : WindowShapeTest(GetParam().Size, false) {}

    static Vector3 Look() { return Kelvo::Camera::GetMain()->GetTransform().GetEulerAngles(); }
    static float DegreesBetween(Vector3 a, Vector3 b) {
        return std::max(std::abs(Kelvo::Mathf::DeltaAngle(a.x, b.x)), std::abs(Kelvo::Mathf::DeltaAngle(a.y, b.y)));
    }
    static void ExpectTheBeakerClear(const std::string& where) {
        const std::optional<Rect> tablet = Testing::DrawnRectOf(ObjectOf("Tablet"));
        const std::optional<Rect> beaker = Testing::DrawnRectOf(ObjectOf("Brine"));
        ASSERT_TRUE(tablet && beaker) << where;
        EXPECT_TRUE(IsWhollyShown(*beaker)) << where << ": the beaker is cut off at " << beaker->ToString();
        EXPECT_FALSE(AreOverlapping(*beaker, *tablet))
            << where << ": the tablet at " << tablet->ToString() << " covers the beaker at " << beaker->ToString();
    }
};

INSTANTIATE_TEST_SUITE_P(Orders, TabletOrdersTest, testing::ValuesIn(EveryTabletOrderInTwoShapes()),
                         [](const testing::TestParamInfo<TabletOrderCase>& order) {
                             return order.param.Name + "_" + NameOf(order.param.Size);
                         });

/// However the raise, the lowering, the hands and the view's turns follow one another, the view turns aside only
/// once the tablet, the hands and the view are at rest, shows the beaker beside the raised tablet, and comes back to
/// where the learner looked once the tablet is put away.
TEST_P(TabletOrdersTest, TheViewTurnsAsideOnlyAtRestAndComesBack) {
    const TabletOrder order = GetParam().Order;
    ASSERT_NO_FATAL_FAILURE(ComeToTheSecondBench());
    std::vector<std::string> road = RoadToTheThreeLayers;
    if (order == TabletOrder::RaisedWhileTheHandMoves) {
        road.pop_back();
    }
    for (const std::string& id : road) {
        if (id == PourByDragging) {
            ASSERT_NO_FATAL_FAILURE(PourTheHeldBottle());
        } else {
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id, 10));
        }
    }
    RunSeconds(1);
    ViewModels::Hand& hand = LeftHand();
    if (order == TabletOrder::RaisedWhileTheHandMoves) {
        // The oil goes back by a click on its place; the tablet rises by the content's own setter two frames later.
        const Vector2 pixel = PixelOfThing("OilSpot");
        PointAt(pixel);
        RunFrames(2);
        ClickOnDesktop();
        RunFrames(2);
        ASSERT_TRUE(GetEngine().IsPlayerHandsAnimating()) << "the hand was not on its way";
    }
    const Vector3 before = Look();
    hand.SetIsKivtabEnlarged(true);
    RunFrames(1);
    switch (order) {
    case TabletOrder::RaisedAndLoweredAtOnce:
        hand.SetIsKivtabEnlarged(false);
        RunSeconds(3);
        EXPECT_LT(DegreesBetween(Look(), before), 0.5f)
            << "the view turned from " << before.ToString() << " to " << Look().ToString() << " for a lowered tablet";
        return;
    case TabletOrder::LoweredAmidTheTurnAndRaisedAgain: {
        ASSERT_TRUE(RunUntil([&] { return DegreesBetween(Look(), before) > 1; }, 5)) << "the view did not turn";
        hand.SetIsKivtabEnlarged(false);
        RunFrames(3);
        hand.SetIsKivtabEnlarged(true);
        break;
    }
    case TabletOrder::RaisedWhileTheHandMoves:
        EXPECT_LT(DegreesBetween(Look(), before), 0.5f) << "the view turned while the hand moved";
        break;
    case TabletOrder::RaisedTwice:
        hand.SetIsKivtabEnlarged(false);
        hand.SetIsKivtabEnlarged(true);
        break;
    }
    // The question comes once the oil has come back, with the tablet raised.
    ASSERT_TRUE(RunUntil([] { return bool(GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId()); }, 10))
        << OpenTask();
    RunSeconds(3);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBeakerClear(NameOf(GetParam().Size) + ", raised"));
    hand.SetIsKivtabEnlarged(false);
    RunSeconds(3);
    EXPECT_LT(DegreesBetween(Look(), before), 0.5f)
        << "put away, the view stays at " << Look().ToString() << " rather than " << before.ToString();
}

/// Each lab's road from its bench to its question, with what the learner reads on the way: the pH plot and the pH meter
/// at the titration's bench, the salt meter at the second, in every window from a narrow upright one to a large wide
/// one.
std::vector<QuestionOnTheBench> EveryRoadWithItsReadingsInEveryWindow() {
    const std::vector<QuestionOnTheBench> roads{
        {"Titration",
         "Titration",
         {"Pipette", "Acid", UnwatchedOnItsWay + "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker",
          PourIntoTheFlask, "BeakerSpot", "Flask", "TileSpot", TapUntilTheQuestion},
         {"Monitor", "Meter"},
         {}},
        {"TitrationByKeys",
         "Titration",
         {"Pipette", "Acid", UnwatchedOnItsWay + "Flask", "Bin", "Indicator", PourIntoTheFlaskAtOnce, "IndicatorSpot",
          "Beaker", PourIntoTheFlaskAtOnce, "BeakerSpot", "Flask", "TileSpot", TapUntilTheQuestion},
         {"Monitor", "Meter"},
         {}},
        {"Solutions",
         "Solutions",
         {"SaltJar", "Brine", "Brine", "SaltSpot", "OilBottle", PourByDraggingAllTheWay, "OilSpot"},
         {"SaltMeter"},
         {}},
        {"SolutionsByKeys",
         "Solutions",
         {"SaltJar", "Brine", "Brine", "SaltSpot", "OilBottle", PourAtOnceInto + "Brine", "OilSpot"},
         {"SaltMeter"},
         {}},
    };
    std::vector<QuestionOnTheBench> cases;
    for (const QuestionOnTheBench& road : roads) {
        for (const Vector2 size :
             {Vector2{480, 800}, Vector2{540, 960}, Vector2{600, 800}, Vector2{800, 600}, Vector2{1024, 768},
              Vector2{768, 1024}, Vector2{1080, 1920}, Vector2{1280, 720}, Vector2{1440, 900}, Vector2{1920, 1080},
              // The shapes between, at the sizes that screens have: 4:3, 16:10 and 16:9.
              Vector2{900, 675}, Vector2{1152, 864}, Vector2{1280, 800}, Vector2{1366, 768}, Vector2{1680, 1050}}) {
            cases.push_back(road);
            cases.back().Size = size;
        }
    }
    return cases;
}

class ReadingsInEveryShapeTest : public TabletBesideTheBenchTest {
protected:
    /// Whatever the learner reads lies whole in the window, under nothing else, and its print is large enough to
    /// read: each reading of the bench clear of the tablet, of the hands and of the overlay's cards, the raised tablet
    /// clear of the cards, and the cards within the window; the arm that pours, by a drag or at once, over the vessel
    /// poured into, as well. The print of the plot and of the meters is held to its size in every window, 480 pixels
    /// wide included.
    static void ExpectNothingToReadCutOrCovered(const std::string& where, const std::vector<std::string>& readings) {
        const Rect window{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                          static_cast<float>(Kelvo::Screen::GetHeight())};
        std::vector<std::pair<std::string, Rect>> covers;
        const std::optional<Rect> tablet = Testing::DrawnRectOf(ObjectOf("Tablet"));
        const bool isRaised = LeftHand().IsKivtabEnlarged();
        if (tablet) {
            // Lowered, its corner alone shows.
            covers.emplace_back(
                isRaised ? "the raised tablet" : "the lowered tablet",
                Rect::FromMinMax(Vector2::Max(tablet->Min(), window.Min()), Vector2::Min(tablet->Max(), window.Max())));
        }
        if (isRaised) {
            ASSERT_TRUE(tablet) << where << ": the raised tablet is not drawn";
            EXPECT_TRUE(IsWhollyShown(*tablet))
                << where << ": the raised tablet runs off the window at " << tablet->ToString();
        }
        // Each piece of the hands as drawn, the glove, what it holds and the sleeve: the box of them all, of an arm
        // across the view, would cover much that nothing of them is drawn over.
        const std::vector<std::pair<std::string, std::vector<Vector2>>> hands = TheHandsOutlined(false);
        const std::vector<Rect> panels = Testing::TheOverlaysPanels();
        for (const Rect& panel : panels) {
            EXPECT_TRUE(IsWhollyShown(panel))
                << where << ": a card of the overlay runs off the window at " << panel.ToString();
            if (isRaised && tablet) {
                EXPECT_FALSE(AreOverlapping(panel, *tablet))
                    << where << ": a card of the overlay at " << panel.ToString() << " covers the raised tablet at "
                    << tablet->ToString();
            }
            covers.emplace_back("a card of the overlay", panel);
        }
        for (const std::string& id : readings) {
            const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(id));
            ASSERT_TRUE(drawn) << where << ": the " << id << " is not drawn";
            EXPECT_TRUE(IsWhollyShown(*drawn)) << where << ": the " << id << " is cut off at " << drawn->ToString();
            for (const auto& [what, cover] : covers) {
                EXPECT_FALSE(AreOverlapping(*drawn, cover)) << where << ": " << what << " at " << cover.ToString()
                                                            << " covers the " << id << " at " << drawn->ToString();
            }
            for (const auto& [piece, hand] : hands) {
                EXPECT_FALSE(AreOverlapping(hand, *drawn))
                    << where << ": the " << piece << " of a hand, drawn within " << BoxOf(hand).ToString()
                    << ", covers the " << id << " at " << drawn->ToString();
            }
        }
        ExpectReadable(where, readings);
    }
    /// The question's tablet raised, by a click on it where the road does not raise it, and looked at once the view
    /// has turned for it, in a picture of that name.
    void LookWithTheQuestionRaised(const std::string& picture) {
        if (!RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 3)) {
            ClickOnce("Tablet");
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
        // The tablet rises, and the view turns once it stands raised.
        RunSeconds(3);
        Testing::CapturePicture(picture);
        _onTheWay("the question raised");
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, ReadingsInEveryShapeTest, testing::ValuesIn(EveryRoadWithItsReadingsInEveryWindow()),
                         NameOfTheRoad);

/// From the bench to its question, at rest after each thing the learner does, amid each pour and among the taps of
/// the burette, and with the question's tablet raised: nothing that the learner reads is cut by the window's edge or
/// covered by another thing, in every window: with the question up the tablet, the cards and the bench's readings too.
TEST_P(ReadingsInEveryShapeTest, NothingThatTheLearnerReadsIsCutOrCoveredAtAnyStep) {
    const QuestionOnTheBench& road = GetParam();
    const std::string window = NameOf(road.Size);
    _onTheWay = [&](const std::string& moment) {
        if (moment.ends_with("drag 1, step 10")) {
            Testing::CapturePicture(Format("readings-{0}-{1}-pouring", road.Name, window));
        }
        ExpectNothingToReadCutOrCovered(window + ", " + road.Name + ", " + moment, road.Things);
    };
    ASSERT_NO_FATAL_FAILURE(ComeToTheBenchOf(road.Lab, "first-lab-readings"));
    Testing::CapturePicture(Format("readings-{0}-{1}-bench", road.Name, window));
    _onTheWay("at the bench");
    ASSERT_NO_FATAL_FAILURE(TakeTheRoad(road.Road));
    ASSERT_NO_FATAL_FAILURE(LookWithTheQuestionRaised(Format("readings-{0}-{1}-question", road.Name, window)));
}

/// The flask poured into at once, from the beaker or the indicator's bottle, standing at places of the titration's
/// bench away from its own, in a window of each kind of shape: what the learner reads there is the pH plot and the
/// meter.
std::vector<QuestionOnTheBench> EveryPlaceOfAPourAtOnceInFourShapes() {
    const std::vector<std::pair<std::string, Vector3>> places{
        {"AtItsPlace", {0, 0, 0}},
        {"OnTheTile", {0.14f, 0, 0.05f}},
        {"WhereTheBeakerStood", {-0.105f, 0, 0.15f}},
        {"NearerTheLearner", {0, 0, -0.08f}},
        {"FurtherLeft", {-0.2f, 0, -0.08f}},
    };
    std::vector<QuestionOnTheBench> cases;
    const std::vector<std::pair<std::string, std::vector<std::string>>> pours{
        {"TheBeaker",
         {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker", PourIntoTheFlaskAtOnce}},
        {"TheIndicator", {"Pipette", "Acid", "Flask", "Bin", "Indicator", PourIntoTheFlaskAtOnce}},
    };
    for (const auto& [pour, road] : pours) {
        for (const auto& [name, movedBy] : places) {
            for (const Vector2 size :
                 {Vector2{800, 600}, Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{720, 1280}}) {
                cases.push_back({pour + "_" + name, "Titration", road, {"Monitor", "Meter"}, size, movedBy});
            }
        }
    }
    return cases;
}

class ThePouringArmTest : public ReadingsInEveryShapeTest {};

INSTANTIATE_TEST_SUITE_P(Places, ThePouringArmTest, testing::ValuesIn(EveryPlaceOfAPourAtOnceInFourShapes()),
                         NameOfTheRoad);

/// Wherever on the bench the flask stands, the arm that pours into it at once, as the keys and the replay pour, keeps
/// its sleeve clear of the pH plot and the meter at every frame, from the hand's way there to its way back: the forearm
/// turns at the wrist toward the learner's elbow, where fixed to the hand it swung up with the hand's roll about what
/// it holds and out over the foot of the plot.
TEST_P(ThePouringArmTest, TheSleeveLeavesEveryReadingClearAtEveryFrameWhereverTheFlaskStands) {
    const QuestionOnTheBench& place = GetParam();
    const std::string window = NameOf(place.Size);
    ASSERT_NO_FATAL_FAILURE(ComeToTheBenchOf(place.Lab, "first-lab-pouring-arm"));
    std::vector<std::string> road = place.Road;
    const std::string pour = road.back();
    road.pop_back();
    ASSERT_NO_FATAL_FAILURE(TakeTheRoad(road));
    Kelvo::Transform& spot = ObjectOf("FlaskSpot").GetTransform();
    spot.SetPosition(spot.GetPosition() + spot.GetParent()->TransformVector(place.FlaskMovedBy));
    RunFrames(2);
    int frames = 0;
    _onTheWay = [&](const std::string& moment) {
        if (!moment.starts_with("pouring")) {
            return;
        }
        ++frames;
        const std::vector<std::pair<std::string, std::vector<Vector2>>> sleeves = TheHandsOutlined(true);
        ASSERT_FALSE(sleeves.empty()) << window << ", " << moment << ": no sleeve is drawn";
        for (const std::string& id : place.Things) {
            const std::optional<Rect> drawn = Testing::DrawnRectOf(ObjectOf(id));
            ASSERT_TRUE(drawn) << window << ": the " << id << " is not drawn";
            for (const auto& [piece, sleeve] : sleeves) {
                EXPECT_FALSE(AreOverlapping(sleeve, *drawn))
                    << window << ", the flask " << place.Name << ", " << moment << ": a sleeve drawn within "
                    << BoxOf(sleeve).ToString() << " covers the " << id << " at " << drawn->ToString();
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(TakeTheRoad({pour}));
    Testing::CapturePicture(Format("pouring-arm-{0}-{1}", place.Name, window));
    EXPECT_GT(frames, 20) << "the pour was not watched as it went";
}

/// The titration's first bench played whole as the cards ask, by the pointer and by the keys, in English and in
/// German, whose cards run longer, in the windows that desktops have: 4:3, 16:9 and 16:10, each at sizes whose print
/// wraps the cards' lines apart.
std::vector<QuestionOnTheBench> EveryTitrationPlayedInTheWindowsOfDesktops() {
    // The hand that empties the pipette into the flask is looked at once it rests (README); the beaker is poured by
    // a drag, as the card asks, or at once by the keys, which cannot drag.
    const auto road = [](bool isByKeys) {
        return std::vector<std::string>{"Pipette",
                                        "Acid",
                                        UnwatchedOnItsWay + "Flask",
                                        "Bin",
                                        "Indicator",
                                        "Flask",
                                        "IndicatorSpot",
                                        "Beaker",
                                        isByKeys ? std::string("Flask") : PourIntoTheFlask,
                                        "BeakerSpot",
                                        "Flask",
                                        "TileSpot",
                                        TapUntilTheQuestion};
    };
    std::vector<QuestionOnTheBench> cases;
    for (const Vector2 size : {Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1280, 800},
                               Vector2{900, 675}, Vector2{1152, 864}, Vector2{1440, 900}, Vector2{1680, 1050}}) {
        for (const bool isByKeys : {false, true}) {
            for (const std::string language : {"en_US", "de_DE"}) {
                const std::string name = Format("{0}{1}", isByKeys ? "Keys" : "Mouse", language.substr(0, 2));
                cases.push_back(
                    {name, "Titration", road(isByKeys), {"Monitor", "Meter"}, size, {}, isByKeys, language});
            }
        }
    }
    return cases;
}

class FramingTest : public ReadingsInEveryShapeTest {
protected:
    /// By the keys, Right until the thing is chosen and Return, watched after each press and at every frame in which
    /// the hands move for it; at the burette's tap, Return until the question comes.
    void TakeTheRoadByKeys(const std::vector<std::string>& road) {
        for (const std::string& step : road) {
            const bool isTap = step == TapUntilTheQuestion;
            const bool isWatchedOnItsWay = !step.starts_with(UnwatchedOnItsWay);
            const std::string thing = isTap ? "Tap" : isWatchedOnItsWay ? step : step.substr(UnwatchedOnItsWay.size());
            const std::string task = OpenTask();
            for (int press = 0; isTap ? press < 80 && !IsTheQuestionUp() : press < 3 && OpenTask() == task; ++press) {
                for (int right = 0; right < 12 && (!ChosenByTheKeys() || ChosenByTheKeys()->GetId() != thing);
                     ++right) {
                    Press(Kelvo::KeyCode::RightArrow);
                    _onTheWay(Format("Right towards the {0}", thing));
                }
                ASSERT_TRUE(ChosenByTheKeys() && ChosenByTheKeys()->GetId() == thing) << thing;
                PressOnKeyboard(Kelvo::KeyCode::Return);
                for (int frame = 0; frame < 600 && (frame < 3 || GetEngine().IsPlayerHandsAnimating()); ++frame) {
                    RunFrames(1);
                    // The rising tablet is looked at once it stands raised.
                    if (isWatchedOnItsWay && !IsTheQuestionUp()) {
                        _onTheWay(Format("Return on the {0}, frame {1}", thing, frame + 1));
                    }
                }
                RunUntil([&] { return OpenTask() != task; }, isTap ? 1.5 : 10);
            }
            ASSERT_TRUE(isTap ? IsTheQuestionUp() : OpenTask() != task) << thing << ", " << OpenTask();
            RunSeconds(1);
            _onTheWay("after " + thing);
        }
    }
    static bool IsTheQuestionUp() { return bool(GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId()); }
};

INSTANTIATE_TEST_SUITE_P(Plays, FramingTest, testing::ValuesIn(EveryTitrationPlayedInTheWindowsOfDesktops()),
                         NameOfTheRoad);

/// From the bench to its question, as the cards ask, the pH plot and the meter lie whole in the window under nothing
/// else, their print large enough to read, at rest after each step, at every frame in which the hands move, among the
/// taps and with the question raised: the cards of the overlay, as long as German makes them, the tablet and the arm
/// that pours leave them clear.
TEST_P(FramingTest, ThePlotAndTheMeterStayWholeAndUncoveredFromTheBenchToItsQuestion) {
    const QuestionOnTheBench& play = GetParam();
    const std::string window = NameOf(play.Size);
    const std::filesystem::path lab = Testing::CopySampleLab();
    const std::string settings = (lab / "Settings.xml").string();
    File::Write(settings, Text::Replace(File::ReadAllText(settings), R"(Language="en_US")",
                                        Format(R"(Language="{0}")", play.Language)));
    PrepareTheProgram(lab);
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    // The plot's title is drawn in the language played.
    std::vector<std::string> printed;
    for (const Ptr<Kelvo::UILabel>& label : ObjectOf("Monitor").GetComponentsInChildren<Kelvo::UILabel>()) {
        printed.push_back(label->GetText());
    }
    ASSERT_THAT(printed, testing::Contains(play.Language == "de_DE" ? "pH-Kurve" : "pH curve"));
    std::set<std::string> tasks;
    _onTheWay = [&](const std::string& moment) {
        // A picture of each card, as the learner reads it beside the plot.
        if (tasks.insert(OpenTask()).second) {
            Testing::CapturePicture(Format("framing-{0}-{1}-{2}", play.Name, window, OpenTask()));
        }
        ExpectNothingToReadCutOrCovered(Format("{0}, {1}, {2}, {3}", window, play.Name, OpenTask(), moment),
                                        play.Things);
    };
    _onTheWay("at the bench");
    if (play.IsByKeys) {
        ASSERT_NO_FATAL_FAILURE(TakeTheRoadByKeys(play.Road));
    } else {
        ASSERT_NO_FATAL_FAILURE(TakeTheRoad(play.Road));
    }
    ASSERT_NO_FATAL_FAILURE(LookWithTheQuestionRaised(Format("framing-{0}-{1}-question", play.Name, window)));
}

} // namespace

#include <bit>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <span>

#include "accessibility/KeyboardNavigationController.h"
#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/PopupManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/scene/SearchExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/PointerState.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "save/SaveWriter.h"
#include "support/AimedClick.h"
#include "support/ArrowReading.h"
#include "support/Command.h"
#include "support/DrawingTest.h"
#include "support/FailedActions.h"
#include "support/FullDisk.h"
#include "support/HandInTheWindow.h"
#include "support/KeyboardChoice.h"
#include "support/LabelReading.h"
#include "support/PictureDifference.h"
#include "support/PointerSweep.h"
#include "support/RisenUnderThePointer.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/Trigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/panels/LabelMeasureCache.h"
#include "views/gui/widgets/GUILabelView.h"
#include "views/player/cameras/CameraFade.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/elements/ElementBindings.h"
#include "views/scene/elements/ElementView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector2;
using Kelvo::Vector3;

/// The sample lab in an offscreen window, played by the mouse alone: each click goes to the screen point where the
/// learner sees the thing, and finds it there by the player's own ray.
class TitrationPointerTest : public Testing::DrawingTest {
protected:
    TitrationPointerTest(int width = 960, int height = 540, bool isByKeys = false)
        : DrawingTest(width, height), _isByKeys(isByKeys) {}

    void SetUp() override {
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = Testing::CopySampleLab().string();
        options.DataDirectory = DataFolder().string();
        options.IsAccessibility = _isByKeys;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
        // What these tests see of the screen they see through its pictures; the thousands of frames between them
        // need not be drawn.
        GetWindow().SetDrawsOnlyWhenCaptured(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }

    static std::filesystem::path LabFolder() { return Testing::TempFolder() / "titration"; }
    static std::filesystem::path DataFolder() { return Testing::TempFolder() / "titration-pointer"; }
    /// Where this process keeps what it caches, as the program's data folder.
    static std::filesystem::path CacheFolder() { return Kelvo::Application::GetPersistentDataPath(); }

    /// Plays the lab in the language given, before this test does, as a learner's earlier run of the program.
    static void SetLanguage(const std::string& language) {
        const std::string settings = (LabFolder() / "Settings.xml").string();
        File::Write(settings,
                    Text::Replace(File::ReadAllText(settings), R"(Language="en_US")", "Language=\"" + language + "\""));
    }

    /// Opens the tablet's theory page, as the first cards ask.
    static void OpenTheTheoryPage() {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        RunSeconds(1);
        for (const char* id : {"NextButton", "NextButton", "Tablet", "TheoryTab"}) {
            Click(id);
        }
        ASSERT_EQ(Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id"), "ReadTheory");
    }

    /// Plays the lab by mouse from its start, through the greeting and the theory page, to the titration bench.
    void WalkToTheTitrationBench() const {
        ASSERT_NO_FATAL_FAILURE(StartTheLab());
        RunSeconds(1);
        for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
            Click(id);
        }
        for (const char* id : {"TheoryTab", "PutAwayButton", "TitrationBench"}) {
            ClickUntilTheTaskEnds(id);
        }
    }

    /// Plays the lab by mouse from its start until the flask stands under the burette, ready for the tap. Looking at
    /// the labels, the pointer first rests on each thing that a card names, and its label must leave what the learner
    /// takes next in view.
    void BringTheFlaskUnderTheBurette(bool isLookingAtLabels = false) const {
        ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask(isLookingAtLabels));
        for (int drag = 0; drag < 6 && OpenTask() != "ReturnBeaker"; ++drag) {
            DragLeft(300);
        }
        // A plain click ends the pour.
        Click("BeakerSpot");
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5));
        using Road = std::vector<std::pair<std::string, std::vector<std::string>>>;
        for (const auto& [id, next] : Road{{"BeakerSpot", {}}, {"Flask", {"TileSpot"}}, {"TileSpot", {"Tap"}}}) {
            if (isLookingAtLabels && !next.empty()) {
                ExpectTheLabelOfLeavesInView(id, next);
            }
            ClickUntilTheTaskEnds(id);
        }
        if (isLookingAtLabels) {
            // While the tap is clicked, the card says to watch the pH: over the tap and over the burette, the meter
            // and the plot stay in view, and the card leaves the plot alone. So does the label of the flask, which
            // now stands on the tile, to the right of the place that its label was made for.
            ExpectTheLabelOfLeavesInView("Flask", {"Meter", "Monitor", "Tap"});
            ExpectTheLabelOfLeavesInView("Tap", {"Meter", "Monitor", "Flask"});
            ExpectTheLabelOfLeavesInView("Burette", {"Meter", "Monitor", "Tap"});
            ExpectEachLabelToReadAsItsThings({"Beaker", "Flask", "Burette", "Tap", "Meter"});
            ExpectTheCardOffThePlot();
        }
    }

    /// Plays the lab by mouse from its start until the beaker, held over the flask, is ready to pour; or only until the
    /// beaker is in the hand.
    void PourTheBeakerIntoTheFlask(bool isLookingAtLabels = false, bool isBroughtOverTheFlask = true) const {
        ASSERT_NO_FATAL_FAILURE(StartTheLab());
        RunSeconds(1);
        for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
            Click(id);
        }
        using Road = std::vector<std::pair<std::string, std::vector<std::string>>>;
        // Each of these ends the open task; a click during the hand's last move is tried again, as a learner would.
        for (const auto& [id, next] : Road{{"TheoryTab", {}},
                                           {"PutAwayButton", {}},
                                           {"TitrationBench", {}},
                                           {"Pipette", {"Acid"}},
                                           {"Acid", {"Flask", "Bin"}},
                                           {"Flask", {"Bin"}},
                                           {"Bin", {"Indicator"}},
                                           {"Indicator", {"Flask"}},
                                           {"Flask", {"IndicatorSpot"}},
                                           {"IndicatorSpot", {"Beaker"}},
                                           {"Beaker", {"Flask"}}}) {
            if (isLookingAtLabels && !next.empty()) {
                ExpectTheLabelOfLeavesInView(id, next);
            }
            ClickUntilTheTaskEnds(id);
        }
        if (!isBroughtOverTheFlask) {
            return;
        }
        // While pouring, the camera looks into the flask.
        Click("Flask");
        RunSeconds(1);
        EXPECT_NEAR(ScreenPointOf("Flask").x, static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                    0.03f * static_cast<float>(Kelvo::Screen::GetWidth()));
    }

    /// Plays the lab by mouse until the flask turns pink, with the pH in view while the tap is clicked, and no action
    /// of the lab failing on the way.
    void TitrateUntilTheFlaskTurnsPink() {
        ASSERT_NO_FATAL_FAILURE(BringTheFlaskUnderTheBurette(true));
        EXPECT_LT(PinkPixelsAtTheFlask(), 50);
        // The card says to watch the pH while the tap is clicked.
        ExpectThePhInView();
        for (int tap = 0; tap < 60 && PinkPixelsAtTheFlask() < 300; ++tap) {
            Click("Tap");
        }
        EXPECT_GT(PinkPixelsAtTheFlask(), 300);
        EXPECT_EQ(OpenTask(), "FinishCurve");
        // Each step of the lab's own scripts on the way did what it was written for.
        EXPECT_THAT(Failed.Get(), testing::IsEmpty());
    }

    /// A learner who goes on clicking the tap, three times a second, after the last millilitre answers nothing of the
    /// question that then comes up.
    void ExpectThatClicksGoingOnAtTheTapAnswerNothing() const {
        const Vector2 tap = ScreenPointOf("Tap");
        for (int click = 0; click < 30 && OpenTask() != "AnswerConcentration"; ++click) {
            Kelvo::InputFeed::MoveMouse(tap);
            Kelvo::InputFeed::SetMouseButton(0, true);
            RunFrames(1);
            Kelvo::InputFeed::SetMouseButton(0, false);
            RunSeconds(0.33);
        }
        for (int click = 0; click < 6; ++click) {
            Kelvo::InputFeed::SetMouseButton(0, true);
            RunFrames(1);
            Kelvo::InputFeed::SetMouseButton(0, false);
            RunSeconds(0.33);
        }
        const auto& quiz =
            CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("ConcentrationQuiz"));
        EXPECT_EQ(quiz.GetAttemptCount(), 0);
        EXPECT_EQ(OpenTask(), "AnswerConcentration");
        // A moment later the answers take clicks.
        RunSeconds(2);
        Ptr<Kelvo::UILabel> answer;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            answer = label->GetGameObject().IsActiveInHierarchy() && label->GetText().ends_with("M") &&
                             label->GetText().find(")") != std::string::npos
                         ? label
                         : answer;
        }
        ASSERT_TRUE(answer);
        const Vector3 point = Kelvo::Camera::GetMain()->WorldToScreenPoint(answer->GetTransform().GetPosition());
        Kelvo::InputFeed::MoveMouse({point.x, point.y});
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(1);
        EXPECT_EQ(quiz.GetAttemptCount(), 1);
    }

    /// Runs the program once, which caches the theory page's picture, and then opens the theory page again.
    void ExpectTheTheoryPictureFromTheCache(const std::string& language) {
        SetLanguage(language);
        const Testing::CommandOutcome first = Testing::RunCommand(
            {QUINTOR_BUILD_DIR "/bin/quintor", LabFolder().string(), "--headless", "--data-dir", CacheFolder().string(),
             "--replay", QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml"});
        ASSERT_THAT(first.Output, testing::HasSubstr("\nPassed: "));
        ASSERT_FALSE(std::filesystem::is_empty(CacheFolder() / "Cache" / "Images"));
        std::filesystem::remove(LabFolder() / "autosave.xml");

        OpenTheTheoryPage();
        RunSeconds(1);
        Draw();
        const Ptr<Kelvo::Texture> picture = TheoryPicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetWidth(), 760);
        EXPECT_EQ(picture->GetHeight(), 190);
    }

    /// The picture that the theory page shows, or null while it shows none.
    static Ptr<Kelvo::Texture> TheoryPicture() {
        for (const Ptr<Kelvo::UITexture>& widget : Kelvo::FindObjectsOfType<Kelvo::UITexture>()) {
            if (widget->GetGameObject().IsActiveInHierarchy() && widget->GetMainTexture()) {
                return widget->GetMainTexture();
            }
        }
        return nullptr;
    }

    /// The middle of what the learner clicks on: the bounds of the object's colliders, or its origin.
    static Vector3 MiddleOf(const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
        const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
        if (!object) {
            throw InvalidOperationException("{0} has no object to click", id);
        }
        const std::optional<Kelvo::Bounds> bounds = Testing::CollidersBoundsOf(*object);
        return bounds ? bounds->Center : object->GetTransform().GetPosition();
    }

    /// Where the main camera draws the object: the rectangle around the outlines of its renderers, in pixels.
    static Kelvo::Rect ScreenRectOf(const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
        return ScreenRectOfObject(*view->GetGameObject());
    }
    static Kelvo::Rect ScreenRectOfObject(const Kelvo::GameObject& object) {
        std::vector<Vector3> outline;
        for (const Ptr<Kelvo::Renderer> renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
            renderer->AddOutline(outline);
        }
        if (outline.empty()) {
            throw InvalidOperationException("{0} draws nothing", object.GetName());
        }
        return ScreenRectOfPoints(outline, *Kelvo::Camera::GetMain());
    }
    /// The screen rectangle that holds these points of the world as the camera draws them.
    static Kelvo::Rect ScreenRectOfPoints(std::span<const Vector3> points, const Kelvo::Camera& camera) {
        Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 max = -min;
        for (const Vector3 point : points) {
            const Vector3 pixel = camera.WorldToScreenPoint(point);
            min = Vector2::Min(min, {pixel.x, pixel.y});
            max = Vector2::Max(max, {pixel.x, pixel.y});
        }
        return Kelvo::Rect::FromMinMax(min, max);
    }

    /// A thing held in the hand shows: it lies in the picture from side to side, and at least half of its rectangle
    /// does, a long one cut by the lower edge as a thing held low is.
    static void ExpectToShow(const Kelvo::Rect& drawn, const std::string& id) {
        const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
        const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
        EXPECT_GE(drawn.x, 0) << id << " held at " << drawn.ToString() << " is cut off at the left";
        EXPECT_LE(drawn.Max().x, width) << id << " held at " << drawn.ToString() << " is cut off at the right";
        const float shownWidth = std::min(drawn.Max().x, width) - std::max(drawn.x, 0.0f);
        const float shownHeight = std::min(drawn.Max().y, height) - std::max(drawn.y, 0.0f);
        const float shown = std::max(shownWidth, 0.0f) * std::max(shownHeight, 0.0f);
        EXPECT_GE(shown, drawn.width * drawn.height / 2) << id << " held at " << drawn.ToString() << " shows " << shown
                                                         << " of its " << drawn.width * drawn.height << " pixels";
    }

    /// The meter and the plot lie whole on the screen, and the resting right hand covers neither.
    static void ExpectThePhInView() {
        const Vector2 screen{static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
        const Kelvo::Rect hand = ScreenRectOf("RightHand");
        for (const char* id : {"Meter", "Monitor"}) {
            const Kelvo::Rect shown = ScreenRectOf(id);
            EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.Max().x <= screen.x && shown.Max().y <= screen.y)
                << id << " is cut off at " << shown.ToString();
            const bool isCovered =
                hand.x < shown.Max().x && shown.x < hand.Max().x && hand.y < shown.Max().y && shown.y < hand.Max().y;
            EXPECT_FALSE(isCovered) << "the hand at " << hand.ToString() << " covers the " << id;
        }
        // Each line of the meter is read from where the learner stands: its letters are drawn 9 pixels high or more.
        const auto view = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("Meter")).GetView());
        for (const Ptr<Kelvo::UILabel>& label : view->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
            const std::array<Vector3, 4> corners = label->GetWorldCorners();
            float low = std::numeric_limits<float>::max();
            float high = -low;
            for (const Vector3 corner : corners) {
                const float y = Kelvo::Camera::GetMain()->WorldToScreenPoint(corner).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            const float letters = (high - low) * static_cast<float>(label->GetFontSize()) /
                                  static_cast<float>(std::max(1, label->GetHeight()));
            EXPECT_GE(letters, 9.0f) << "the meter's \"" << label->GetText() << "\" is drawn " << letters
                                     << " pixels high";
        }
    }

    static void ExpectTheCardOffThePlot() {
        EXPECT_FALSE(Overlap(ScreenRectOfTheTaskCard(), ScreenRectOf("Monitor")))
            << "the task card at " << ScreenRectOfTheTaskCard().ToString() << " covers the plot at "
            << ScreenRectOf("Monitor").ToString();
    }

    /// Where the widgets under an object are drawn, in pixels, by the camera that draws them.
    static Kelvo::Rect ScreenRectOfWidgets(const Kelvo::GameObject& object, const Kelvo::Camera& camera) {
        Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 max = -min;
        for (const Ptr<Kelvo::UIWidget> widget : object.GetComponentsInChildren<Kelvo::UIWidget>()) {
            for (const Vector3 corner : widget->GetWorldCorners()) {
                const Vector3 pixel = camera.WorldToScreenPoint(corner);
                min = Vector2::Min(min, {pixel.x, pixel.y});
                max = Vector2::Max(max, {pixel.x, pixel.y});
            }
        }
        return Kelvo::Rect::FromMinMax(min, max);
    }

    /// The hover labels that show now, each where it is drawn.
    static std::vector<Kelvo::Rect> ShownLabels() { return Testing::ShownLabelRects(); }

    /// Where the card with the open task is drawn over the scene.
    static Kelvo::Rect ScreenRectOfTheTaskCard() {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            const Ptr<Kelvo::Transform> card = label->GetTransform().GetParent();
            if (card && card->GetGameObject().GetName() == "Instructions" &&
                label->GetGameObject().IsActiveInHierarchy()) {
                const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(label->GetGameObject().GetLayer())
                                                   ->GetGameObject()
                                                   .GetComponent<Kelvo::Camera>();
                return ScreenRectOfWidgets(card->GetParent()->GetGameObject(), camera);
            }
        }
        throw InvalidOperationException("No task card is shown");
    }

    /// The rectangle of what the learner looks for: the thing drawn, or a small square where an empty place is.
    static Kelvo::Rect ScreenRectOfTarget(const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
        if (view->GetGameObject()->GetComponentsInChildren<Kelvo::Renderer>().empty()) {
            const Vector2 point = ScreenPointOf(id);
            return {point.x - 12, point.y - 12, 24, 24};
        }
        return ScreenRectOf(id);
    }

    /// How far apart two rectangles lie on the screen, 0 where they touch or overlap.
    static float Gap(const Kelvo::Rect& a, const Kelvo::Rect& b) { return Testing::GapBetween(a, b); }
    /// What stands this near a thing is seen as beside it: a tenth of the screen's height.
    static float BesideDistance() { return 0.1f * static_cast<float>(Kelvo::Screen::GetHeight()); }
    static bool Overlap(const Kelvo::Rect& a, const Kelvo::Rect& b) {
        return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
    }

    /// The pointer rests on a thing until its label shows: one label, whole on the screen, off the task card and off
    /// each of the things that the learner looks for next.
    void ExpectTheLabelOfLeavesInView(const std::string& id, const std::vector<std::string>& next) const {
        Kelvo::InputFeed::MoveMouse(ScreenPointOf(id));
        RunSeconds(1);
        RunFrames(1);
        Testing::CapturePicture(
            Format("label-{0}x{1}-{2}-{3}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), OpenTask(), id));
        const std::vector<Kelvo::Rect> labels = ShownLabels();
        EXPECT_EQ(labels.size(), 1u) << "labels shown over " << id;
        const Kelvo::Rect card = ScreenRectOfTheTaskCard();
        for (const Kelvo::Rect& label : labels) {
            ExpectToReadAs(label, id);
            EXPECT_TRUE(label.x >= 0 && label.y >= 0 &&
                        label.Max().x <= static_cast<float>(Kelvo::Screen::GetWidth()) &&
                        label.Max().y <= static_cast<float>(Kelvo::Screen::GetHeight()))
                << "the label of " << id << " is cut off at " << label.ToString();
            EXPECT_FALSE(Overlap(label, card)) << "the label of " << id << " at " << label.ToString()
                                               << " lies under the task card at " << card.ToString();
            for (const std::string& each : next) {
                const Kelvo::Rect target = ScreenRectOfTarget(each);
                EXPECT_FALSE(Overlap(label, target)) << "the label of " << id << " at " << label.ToString()
                                                     << " covers the " << each << " at " << target.ToString();
            }
        }
    }

    /// Whether a label is read as its thing's (`Testing::WhyNotReadAsItsThings`).
    static void ExpectToReadAs(const Kelvo::Rect& label, const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
        EXPECT_THAT(Testing::WhyNotReadAsItsThings(label, id, ScreenRectOfTarget(id), *view->GetGameObject()),
                    testing::IsEmpty());
    }

    /// Over the middle where it is clicked, or over a third of it, a label hides a thing or is read as its.
    static void ExpectToCoverNoneOf(const Kelvo::Rect& label, const std::string& id,
                                    const std::vector<std::string>& things) {
        for (const std::string& other : things) {
            const Kelvo::Rect target = ScreenRectOfTarget(other);
            const float across = std::min(label.Max().x, target.Max().x) - std::max(label.x, target.x);
            const float up = std::min(label.Max().y, target.Max().y) - std::max(label.y, target.y);
            const bool isCovered = label.Contains(ScreenPointOf(other)) ||
                                   (across > 0 && up > 0 && across * up > target.width * target.height / 3);
            EXPECT_TRUE(other == id || !isCovered) << "the label of " << id << " at " << label.ToString()
                                                   << " covers the " << other << " at " << target.ToString();
        }
    }

    /// The pointer rests on each thing in turn: its one label is read as its own and covers none of the others: it
    /// may graze one where the bench is crowded, but it leaves the middle where the learner clicks it in view.
    void ExpectEachLabelToReadAsItsThings(const std::vector<std::string>& things) const {
        for (const std::string& id : things) {
            Kelvo::InputFeed::MoveMouse(ScreenPointOf(id));
            RunSeconds(1);
            RunFrames(1);
            Testing::CapturePicture(Format("each-label-{0}x{1}-{2}-{3}", Kelvo::Screen::GetWidth(),
                                           Kelvo::Screen::GetHeight(), OpenTask(), id));
            const std::vector<Kelvo::Rect> labels = ShownLabels();
            EXPECT_EQ(labels.size(), 1u) << "labels shown over " << id;
            if (labels.empty()) {
                continue;
            }
            ExpectToReadAs(labels[0], id);
            ExpectToCoverNoneOf(labels[0], id, things);
            // Away from every thing, until the label has gone.
            Kelvo::InputFeed::MoveMouse({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
            RunSeconds(0.5);
        }
    }

    /// A thing at the bench, where it is drawn now.
    struct Thing {
        Ptr<ViewModels::Element> Element;
        Ptr<Kelvo::GameObject> Object;
        /// It shows a screen that the learner reads, as a meter.
        bool IsReading = false;
    };

    /// The things of the bench, each element whose object stands under the bench's: every one the view binds.
    static std::vector<Thing> ThingsOf(const std::string& bench) {
        const auto benchView = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(bench)).GetView());
        std::vector<Thing> things;
        for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
             Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
            const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
            Kelvo::GameObject& object = root->GetGameObject();
            if (!element || &object == benchView->GetGameObject().Get() || !object.IsActiveInHierarchy() ||
                !object.GetTransform().IsChildOf(benchView->GetGameObject()->GetTransform()) ||
                !element->IsVisibleInHierarchy()) {
                continue;
            }
            const Ptr<BaseCollection<ViewModels::Screen>> screens = element->GetScreens();
            things.push_back({element, &object, screens && screens->GetCount() > 0});
        }
        return things;
    }

    static Vector2 ScreenPointOf(const std::string& id) {
        // The lowered tablet shows only its corner, at the lower left of the screen.
        if (id == "Tablet") {
            return {75, 45};
        }
        const Vector3 point = Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(id));
        return {point.x, point.y};
    }

    static void Click(const std::string& id) {
        Testing::ClickAimedAt(ScreenPointOf(id));
        RunSeconds(1.5);
    }

    /// Clicks the middle of the largest widget that shows the view model, as a learner aims at it: the pointer moves
    /// onto it first, even where it rests there already.
    static void ClickTheWidgetOf(const ViewModels::Viewable& viewable) {
        Testing::ClickAimedAt(ScreenRectOfTheWidgetOf(viewable).Center());
        RunFrames(2);
    }

    /// The screen rectangle of the largest widget that shows the view model, in the pixels of the camera that draws
    /// its layer: the tablet's is the room's, the film's overlay has its own. With `withHidden`, of the widgets that
    /// it will show as well.
    static Kelvo::Rect ScreenRectOfTheWidgetOf(const ViewModels::Viewable& viewable, bool withHidden = false) {
        const auto view = Cast<Views::ViewableView>(viewable.GetView());
        if (!view || !view->GetGameObject()) {
            throw InvalidOperationException("{0} shows no widget", viewable.GetId());
        }
        const std::array<Vector3, 4> largest = Testing::CornersOfTheLargestWidget(*view->GetGameObject(), withHidden);
        const Ptr<Kelvo::UICamera> drawing = Kelvo::UICamera::FindCameraForLayer(view->GetGameObject()->GetLayer());
        const Ptr<Kelvo::Camera> camera = drawing ? drawing->GetCamera() : Kelvo::Camera::GetMain();
        if (!camera) {
            throw InvalidOperationException("No camera draws {0}", viewable.GetId());
        }
        return ScreenRectOfPoints(largest, *camera);
    }
    static Kelvo::Rect ScreenRectOfTheWidget(const std::string& id) {
        return ScreenRectOfTheWidgetOf(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)));
    }

    /// The pointer, moved over the whole window, finds each thing of the bench only where the thing is drawn, within a
    /// few pixels, and a place that holds nothing only on the bare backdrop: a collider that reaches past what it
    /// stands for, over a neighbour or a rack or stand beside it, names and takes the clicks of a thing that the
    /// learner does not point at. And it finds each thing that takes clicks wherever the thing is drawn, but at its
    /// outline: a collider smaller than its thing, or beside it, or open where the learner looks into a vessel, leaves
    /// a click on what is seen to do nothing. What a meter's display shows is the meter's. Returns how many points
    /// found a thing.
    int ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(const std::string& bench) {
        const Kelvo::GameObject& benchObject =
            *Cast<Views::ViewableView>(
                 CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(bench)).GetView())
                 ->GetGameObject();
        const std::vector<Testing::DrawnThing> things = Testing::ThingsDrawnOn(benchObject);
        // The bench's own small pieces, as the pipette's rack and the burette's stand, which take no click: the room
        // and the bench's top behind them are the backdrop, where a collider's corner misleads nobody.
        const Ptr<Helpers::Ploma::WexaRootContext> benchRoot =
            benchObject.GetComponent<Helpers::Ploma::WexaRootContext>();
        std::vector<Ptr<Kelvo::Renderer>> pieces;
        for (const Ptr<Kelvo::Renderer>& renderer : benchObject.GetComponentsInChildren<Kelvo::Renderer>()) {
            const Kelvo::Rect drawn = ScreenRectOfObject(renderer->GetGameObject());
            if (renderer->IsEnabled() &&
                renderer->GetComponentInParent<Helpers::Ploma::WexaRootContext>() == benchRoot &&
                drawn.width * drawn.height <
                    static_cast<float>(Kelvo::Screen::GetWidth() * Kelvo::Screen::GetHeight()) / 16) {
                pieces.push_back(renderer);
            }
        }
        int found = 0;
        for (const auto& [what, points] : Testing::SweepThePointer(things, Testing::WhereDrawn(pieces), found)) {
            ADD_FAILURE() << Kelvo::Screen::GetWidth() << "x" << Kelvo::Screen::GetHeight() << ": the pointer " << what
                          << " at " << points.first << " points, the first at " << points.second;
        }
        return found;
    }

    /// The visible answer on the tablet's dialogue that is right, or wrong.
    static const ViewModels::GUI::GUIButton& AnswerThatIs(bool isRight) {
        const auto& dialogue = CastOrThrow<ViewModels::GUI::GUIDialogue>(GetEngine().GetLookup()->Find("Dialogue"));
        for (const Ptr<ViewModels::GUI::GUIButton>& button :
             dialogue.FindChildrenRecursively<ViewModels::GUI::GUIButton>()) {
            const auto option = Cast<ViewModels::ConversationOption>(button->GetDataContext());
            // The question stands on a button of its own, which takes no click and shares the answers' context.
            if (button->IsVisibleInHierarchy() && button->IsClickable() && option &&
                option->IsCorrectAnswer() == isRight) {
                return *button;
            }
        }
        throw InvalidOperationException(isRight ? "No right answer shows" : "No wrong answer shows");
    }
    void ClickUntilTheTaskEnds(const std::string& id) const {
        const std::string task = OpenTask();
        for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
            Click(id);
        }
        EXPECT_NE(OpenTask(), task) << id;
    }

    /// As above, for a task that a click ends only a while later, as salt that must first dissolve: the learner waits
    /// for the card to change before clicking again, since a second click would add more.
    void ClickAndWaitUntilTheTaskEnds(const std::string& id) const {
        const std::string task = OpenTask();
        for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
            Click(id);
            RunUntil([&] { return OpenTask() != task; }, 10);
        }
        EXPECT_NE(OpenTask(), task) << id;
    }

    /// Holds the button and moves the mouse to the left, as the learner pours.
    static void DragLeft(float distance) {
        const Vector2 start{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                            static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
        Kelvo::InputFeed::MoveMouse(start);
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        for (int step = 1; step <= 20; ++step) {
            Kelvo::InputFeed::MoveMouse(start - Vector2{distance * static_cast<float>(step) / 20, 0});
            RunSeconds(0.05);
        }
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(1);
    }

    std::string OpenTask() const { return Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id"); }
    static std::string Read(const std::string& path) {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), path)
            ->GetValue()
            .As<std::string>();
    }

    /// How many pixels around the flask are pink: much red and blue, less green.
    int PinkPixelsAtTheFlask() { return PinkPixelsNear(ScreenPointOf("Flask"), 60); }
    int PinkPixelsNear(Vector2 middle, int reach) {
        const auto side = static_cast<float>(2 * reach);
        return PinkPixelsIn({middle.x - static_cast<float>(reach), middle.y - static_cast<float>(reach), side, side});
    }
    /// How many pixels of the picture within `area` are pink.
    int PinkPixelsIn(const Kelvo::Rect& area) {
        const Kelvo::Image& picture = Draw();
        int pink = 0;
        for (int y = std::max(0, int(area.y)); y < std::min(picture.Height, int(area.Max().y)); ++y) {
            for (int x = std::max(0, int(area.x)); x < std::min(picture.Width, int(area.Max().x)); ++x) {
                const Kelvo::Color32 p = picture.At(x, y);
                pink += p.r > 180 && p.b > 120 && p.g < p.r - 60 ? 1 : 0;
            }
        }
        return pink;
    }

    /// Plays the walkthrough headless until the mission whose first task is `task` opens, which leaves that mission's
    /// checkpoint; an empty task plays it to the end, which leaves the save of the finished lab.
    static void SaveAsTheMissionOpens(const std::string& task) {
        ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(LabFolder(), task));
    }

    /// Begins the program's start as `--resume` does, from the lab's checkpoint, and leaves its frames to the caller.
    void BeginResumed() const {
        Program::ProgramOptions options;
        options.SimulationFolder = LabFolder().string();
        options.DataDirectory = DataFolder().string();
        options.IsResume = true;
        options.IsAccessibility = _isByKeys;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    }

    /// Starts the program as `--resume` does, from the lab's checkpoint.
    void StartResumed() const {
        BeginResumed();
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        WatchWhatTheTestAsked();
    }

    /// Starts the lab from the second bench's checkpoint and runs it until the bench's first task opens.
    void StartAtTheSecondBench() const {
        ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("GoToSolutions"));
        ASSERT_NO_FATAL_FAILURE(StartResumed());
        ASSERT_TRUE(RunUntil([this] { return OpenTask() == "TakeSalt"; }, 30)) << OpenTask();
    }

    /// Loads the lab from its start and runs it until its engine has started.
    void StartTheLab() const {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        WatchWhatTheTestAsked();
    }

    /// Starts the lab and runs it for a second, into the greeting's first page.
    void StartAtTheGreeting() const {
        ASSERT_NO_FATAL_FAILURE(StartTheLab());
        RunSeconds(1);
        ASSERT_EQ(TheDialogue().GetConversationId(), "Greeting");
    }
    /// The dialogue of the tablet and the greeting.
    static const ViewModels::GUI::GUIDialogue& TheDialogue() {
        return CastOrThrow<ViewModels::GUI::GUIDialogue>(*GetEngine().GetLookup()->Find("Dialogue"));
    }

    /// Each card of the lab's document whose English text holds `phrase`, as the lab shows it in the language that it
    /// plays in.
    static std::vector<std::string> CardsSaying(const std::string& phrase) {
        static const std::string Document =
            File::ReadAllText(QUINTOR_BUILD_DIR "/samples/titration/Engine_Titration.xml");
        std::vector<std::string> cards;
        for (std::size_t at = Document.find(phrase); at != std::string::npos; at = Document.find(phrase, at + 1)) {
            const std::size_t start = Document.rfind('\'', at) + 1;
            const std::size_t end = Document.find('\'', at);
            const std::string card =
                Helpers::Extensions::StringExtensions::Localize(Document.substr(start, end - start));
            if (std::ranges::find(cards, card) == cards.end()) {
                cards.push_back(card);
            }
        }
        return cards;
    }

    /// Asks that, once the lab has started, each card shown at a frame while the hands move be noted with its step:
    /// the lab takes no click and no Return then, so a card shown asks for what the lab refuses. A pour's tilt, which
    /// the learner drives, is no such move. So is each card shown that still asks for the first of its two acts once
    /// the learner has done it: pressing Space or clicking the tablet again would put it away, and a click would end a
    /// pour.
    void WatchTheCardWhileTheHandsMove() { _isWatchingTheCard = true; }
    void WatchWhatTheTestAsked() const {
        if (!_isWatchingTheCard) {
            return;
        }
        // Each card of two acts, in the language the lab plays in, with whether its first act is done.
        std::vector<std::pair<std::string, std::function<bool()>>> doneOnceAsked;
        for (const auto& [asked, isDone] : std::vector<std::pair<std::string, std::function<bool()>>>{
                 {"stop pouring", [] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }},
                 // A second click on the vessel poured into would end the pour before it began.
                 {"Then hold the mouse button", [] { return GetEngine().GetPouringManager()->IsPouringModeActive(); }},
                 {"raise your tablet", Testing::IsTheTabletRaised},
                 {"Click the tablet", Testing::IsTheTabletRaised},
             }) {
            const std::vector<std::string> cards = CardsSaying(asked);
            EXPECT_THAT(cards, testing::Not(testing::IsEmpty())) << "no card says " << asked;
            for (const std::string& card : cards) {
                doneOnceAsked.emplace_back(card, isDone);
            }
        }
        GetEngine().EngineUpdate +=
            {Testing::Owner(), [this, doneOnceAsked](double) {
                 const auto label = Cast<ViewModels::GUI::GUILabel>(GetEngine().GetLookup()->Find("Instructions"));
                 if (!label || !label->IsVisibleInHierarchy()) {
                     return;
                 }
                 for (const auto& [card, isDone] : doneOnceAsked) {
                     const std::string seen = Format("{0}: {1}", OpenTask(), label->GetText());
                     if (label->GetText() == card && isDone() &&
                         std::ranges::find(CardsAskingForWhatIsDone, seen) == CardsAskingForWhatIsDone.end()) {
                         CardsAskingForWhatIsDone.push_back(seen);
                     }
                 }
             }};
        GetEngine().EngineUpdate +=
            {Testing::Owner(), [this](double) {
                 const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
                 const auto label = Cast<ViewModels::GUI::GUILabel>(GetEngine().GetLookup()->Find("Instructions"));
                 // While a vessel is tilted over another, the hands move as the learner
                 // drags, and the pour takes the drag and the click that ends it.
                 const bool isTilting = GetEngine().GetPouringManager()->IsPouringModeActive();
                 if (!player || !label || !player->IsHandsAnimating() || isTilting || !label->IsVisibleInHierarchy() ||
                     label->GetText().empty()) {
                     return;
                 }
                 const std::string seen = Format("{0}: {1}", OpenTask(), label->GetText());
                 if (std::ranges::find(CardsWhileTheHandsMove, seen) == CardsWhileTheHandsMove.end()) {
                     CardsWhileTheHandsMove.push_back(seen);
                 }
             }};
    }
    mutable std::vector<std::string> CardsWhileTheHandsMove;
    mutable std::vector<std::string> CardsAskingForWhatIsDone;

    /// A picture of the step that the road has come to, once the hands rest, kept where the pictures of a run are
    /// asked for.
    /// Presses the burette's tap by `press` until the curve's last task opens, and holds that on the way no card asked
    /// for what the lab refused while a hand moved.
    void TapUntilTheCurveIsDrawn(const std::function<void()>& press, const std::string& road) const {
        for (int tap = 0; tap < 60 && OpenTask() != "FinishCurve" && !HasFatalFailure(); ++tap) {
            press();
        }
        PictureOfTheStep(road);
        EXPECT_EQ(OpenTask(), "FinishCurve");
        EXPECT_THAT(CardsWhileTheHandsMove, testing::IsEmpty());
        EXPECT_THAT(CardsAskingForWhatIsDone, testing::IsEmpty());
        EXPECT_THAT(Failed.Get(), testing::IsEmpty());
    }

    void PictureOfTheStep(const std::string& road) const {
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
        RunSeconds(0.5);
        Testing::CapturePicture(Format("road-{0}-{1}x{2}-{3:D2}-{4}", road, Kelvo::Screen::GetWidth(),
                                       Kelvo::Screen::GetHeight(), ++_steps, OpenTask()));
    }
    mutable int _steps = 0;

    /// The thing that the open step names, which lights up: none while it names nothing.
    static Ptr<Kelvo::GameObject> TheNamedThing() {
        const std::string next = GetEngine()
                                     .GetMarkupExtensionFactory()
                                     ->CreateBindingFromPath(GetEngine().GetLookup()->Find("Next"), "Value")
                                     ->GetValue()
                                     .As<std::string>();
        if (next == "Nothing") {
            return nullptr;
        }
        const auto view = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find(next)).GetView());
        return view ? view->GetGameObject() : nullptr;
    }

    /// What lights up, and what an arrow points at, is the thing that the open step names, its parts, or the bench
    /// that holds it while the learner stands away from it, which flashes whole; nothing at all while the step names
    /// nothing.
    static void ExpectOnlyWhatTheStepNamesToStandOut() {
        const Ptr<Kelvo::GameObject> named = TheNamedThing();
        std::vector<Ptr<Kelvo::Transform>> flashingHolders;
        for (const Ptr<BaseHighlightableObject>& highlight : Kelvo::FindObjectsOfType<BaseHighlightableObject>()) {
            Kelvo::Transform& transform = highlight->GetGameObject().GetTransform();
            if (named && highlight->IsFlashing() && named->GetTransform().IsChildOf(transform)) {
                flashingHolders.push_back(&transform);
            }
        }
        const auto isOfTheNamedThing = [&](const Kelvo::GameObject& object) {
            const Kelvo::Transform& transform = object.GetTransform();
            return named && (transform.IsChildOf(named->GetTransform()) || named->GetTransform().IsChildOf(transform) ||
                             std::ranges::any_of(flashingHolders, [&](const Ptr<Kelvo::Transform>& holder) {
                                 return transform.IsChildOf(*holder);
                             }));
        };
        for (const Ptr<BaseHighlightableObject>& highlight : Kelvo::FindObjectsOfType<BaseHighlightableObject>()) {
            EXPECT_TRUE(!highlight->IsFlashing() || isOfTheNamedThing(highlight->GetGameObject()))
                << highlight->GetGameObject().GetName() << " flashes where the open step "
                << Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id") << " names "
                << (named ? named->GetName() : "nothing");
        }
        for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
            const Ptr<Kelvo::GameObject> target = arrow->Target.Get();
            EXPECT_TRUE(target && isOfTheNamedThing(*target))
                << "an arrow points at " << (target ? target->GetName() : "nothing") << " where the open step "
                << Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id") << " names "
                << (named ? named->GetName() : "nothing");
            // The arrow stands near the middle of the view, over whatever lies there: it is for a thing out of view.
            const Ptr<Kelvo::Transform> quad =
                Helpers::Extensions::KelvoExtensions::FindChild(arrow->GetTransform(), "Arrow");
            const Ptr<Kelvo::Renderer> drawn = quad ? quad->GetGameObject().GetComponent<Kelvo::Renderer>() : nullptr;
            if (target && drawn && drawn->IsActiveAndEnabled()) {
                const Kelvo::Rect seen = ScreenRectOfObject(*target);
                EXPECT_FALSE(seen.Max().x > 0 && seen.Max().y > 0 && seen.x < float(Kelvo::Screen::GetWidth()) &&
                             seen.y < float(Kelvo::Screen::GetHeight()))
                    << "an arrow stands in the view for the " << target->GetName() << ", which is in view at "
                    << seen.ToString();
            }
        }
    }

    /// How far each pixel's brightness moves over a second, the pointer resting away from every thing:
    /// what flashes moves far more than what only stands in the view.
    std::vector<int> BrightnessRangeWhileResting() {
        Kelvo::InputFeed::MoveMouse({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
        RunSeconds(0.3);
        std::vector<int> low;
        std::vector<int> high;
        // A flash takes a second to come and go.
        for (int frame = 0; frame < 8; ++frame) {
            RunSeconds(0.14);
            const Kelvo::Image& picture = Draw();
            low.resize(static_cast<size_t>(picture.Width) * picture.Height, 255 * 3);
            high.resize(low.size(), 0);
            for (int y = 0; y < picture.Height; ++y) {
                for (int x = 0; x < picture.Width; ++x) {
                    const Kelvo::Color32 p = picture.At(x, y);
                    const size_t at = static_cast<size_t>(y) * picture.Width + x;
                    low[at] = std::min(low[at], p.r + p.g + p.b);
                    high[at] = std::max(high[at], p.r + p.g + p.b);
                }
            }
        }
        for (size_t at = 0; at < low.size(); ++at) {
            high[at] -= low[at];
        }
        return high;
    }

    /// The pixels where the room's furnishing ware is drawn now: the bottles, flasks and racks that belong to no bench.
    std::vector<bool> WhereTheFurnishingWareIsDrawn() {
        std::vector<Ptr<Kelvo::GameObject>> ware;
        for (const char* name : {"Labware", "LabwareGlass"}) {
            if (const Ptr<Kelvo::GameObject> found = Kelvo::GameObject::Find(name)) {
                ware.push_back(found);
            }
        }
        EXPECT_FALSE(ware.empty()) << "the room has no furnishing ware";
        const Kelvo::Image with = Draw();
        for (const Ptr<Kelvo::GameObject>& object : ware) {
            object->SetActive(false);
        }
        const Kelvo::Image without = Draw();
        for (const Ptr<Kelvo::GameObject>& object : ware) {
            object->SetActive(true);
        }
        return Testing::PixelsWherePicturesDiffer(with, without, 30);
    }

    /// The card names a thing: it flashes where the learner sees it, by the thing the card places it by, and nothing
    /// of the room's furnishing that looks like lab ware stands beside it, where the learner would take it for the
    /// named thing while it neither flashes nor takes a click.
    void ExpectWhatTheCardNamesToFlashAlone(const std::string& id, const std::string& by = "",
                                            Kelvo::Rect* flashed = nullptr) {
        ExpectOnlyWhatTheStepNamesToStandOut();
        const int width = Kelvo::Screen::GetWidth();
        const int height = Kelvo::Screen::GetHeight();
        const Kelvo::Rect thing = ScreenRectOfTarget(id);
        const std::vector<int> range = BrightnessRangeWhileResting();
        Vector2 min{static_cast<float>(width), static_cast<float>(height)};
        Vector2 max{0, 0};
        int flashing = 0;
        for (int y = std::max(0, int(thing.y)); y < std::min(height, int(thing.Max().y)); ++y) {
            for (int x = std::max(0, int(thing.x)); x < std::min(width, int(thing.Max().x)); ++x) {
                if (range[static_cast<size_t>(y) * width + x] > 45) {
                    ++flashing;
                    min = Vector2::Min(min, {float(x), float(y)});
                    max = Vector2::Max(max, {float(x + 1), float(y + 1)});
                }
            }
        }
        const std::string step = OpenTask();
        Testing::CapturePicture(Format("flashing-{0}x{1}-{2}-{3}", width, height, step, id));
        ASSERT_GT(flashing, 40) << "at " << step << " the " << id << " at " << thing.ToString() << " does not flash";
        const Kelvo::Rect flash = Kelvo::Rect::FromMinMax(min, max);
        if (flashed) {
            *flashed = flash;
        }
        if (!by.empty()) {
            EXPECT_LE(Gap(flash, ScreenRectOfTarget(by)), BesideDistance())
                << "at " << step << " what flashes at " << flash.ToString() << " is not by the " << by;
        }
        // Beside it: as high as what flashes, and to either side as far as half its width or a twelfth of the screen.
        const float reach = std::max(flash.width / 2, static_cast<float>(width) / 12);
        const std::vector<bool> ware = WhereTheFurnishingWareIsDrawn();
        Vector2 wareMin{static_cast<float>(width), static_cast<float>(height)};
        Vector2 wareMax{0, 0};
        int beside = 0;
        for (int y = std::max(0, int(flash.y)); y < std::min(height, int(flash.Max().y)); ++y) {
            for (int x = std::max(0, int(flash.x - reach)); x < std::min(width, int(flash.Max().x + reach)); ++x) {
                if (ware[static_cast<size_t>(y) * width + x]) {
                    ++beside;
                    wareMin = Vector2::Min(wareMin, {float(x), float(y)});
                    wareMax = Vector2::Max(wareMax, {float(x + 1), float(y + 1)});
                }
            }
        }
        EXPECT_EQ(beside, 0) << "at " << step << " furnishing ware at "
                             << Kelvo::Rect::FromMinMax(wareMin, wareMax).ToString() << " stands beside the flashing "
                             << id << " at " << flash.ToString();
    }

    const Testing::FailedActions Failed;

    /// Whether the lab is played by keys, started with the keyboard's accessibility, or by mouse.
    bool IsPlayedByKeys() const { return _isByKeys; }

private:
    bool _isByKeys;
    bool _isWatchingTheCard = false;
};

/// The lab by `Base` in a window of the size that is the one Vector2 among the test's parameters, beside what else each
/// case varies.
template <typename Base, typename... Params>
class InTheWindowOfItsCase : public Base, public testing::WithParamInterface<std::tuple<Params...>> {
protected:
    InTheWindowOfItsCase()
        : Base(static_cast<int>(std::get<Vector2>(InTheWindowOfItsCase::GetParam()).x),
               static_cast<int>(std::get<Vector2>(InTheWindowOfItsCase::GetParam()).y)) {}
};

TEST_F(TitrationPointerTest, TheMouseAloneTitratesUntilTheFlaskTurnsPink) {
    ASSERT_NO_FATAL_FAILURE(TitrateUntilTheFlaskTurnsPink());
    ExpectThatClicksGoingOnAtTheTapAnswerNothing();
}

/// The same road in a window of another shape: a learner's screen may be narrower than the lab was drawn for.
class TitrationPointerSizeTest : public TitrationPointerTest, public testing::WithParamInterface<Vector2> {
protected:
    TitrationPointerSizeTest() : TitrationPointerTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    /// Resumed at the second bench's checkpoint, the learner takes the salt, dissolves it, saturates the water, puts
    /// the jar back and takes the oil, each once the card asks for it; `clicked` hears each thing once its task ended.
    void PlayTheSecondBenchToTheOil(const std::function<void(const std::string& id)>& clicked = {}) {
        ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
        RunSeconds(2);
        for (const auto& [task, id] : std::vector<std::pair<std::string, std::string>>{{"TakeSalt", "SaltJar"},
                                                                                       {"DissolveSalt", "Brine"},
                                                                                       {"SaturateWater", "Brine"},
                                                                                       {"ReturnSalt", "SaltSpot"},
                                                                                       {"TakeOil", "OilBottle"}}) {
            ASSERT_TRUE(RunUntil([this, task] { return OpenTask() == task; }, 30)) << OpenTask();
            ClickAndWaitUntilTheTaskEnds(id);
            if (clicked) {
                clicked(id);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }

    /// How many pixels within `box` two pictures of one view part at by more than a faint shade.
    static int PixelsThatDifferWithin(const Kelvo::Image& one, const Kelvo::Image& other, const Kelvo::Rect& box) {
        const std::vector<bool> differs = Testing::PixelsWherePicturesDiffer(one, other, 40);
        int count = 0;
        for (int y = std::max(0, int(box.y)); y < std::min(one.Height, int(box.Max().y)); ++y) {
            for (int x = std::max(0, int(box.x)); x < std::min(one.Width, int(box.Max().x)); ++x) {
                count += differs[static_cast<std::size_t>(y * one.Width + x)] ? 1 : 0;
            }
        }
        return count;
    }

    /// Clicks the vessel to pour into and watches, as the program's window draws them, the frames of pour mode that
    /// follow: from the third on, the card drawn asks only to hold and drag, in the language that the lab plays in.
    void ExpectTheCardDrawnAsksOnlyToDragOnceClicked(const std::string& vessel) {
        GetWindow().SetDrawsOnlyWhenCaptured(false);
        auto& card = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
        const auto drawn = [&card] {
            const Ptr<Kelvo::UILabel> widget = Cast<Views::GUI::GUILabelView>(card.GetView())->GetLabelWidget();
            return widget && widget->GetGameObject().IsActiveInHierarchy() ? widget->GetText() : std::string();
        };
        const std::vector<std::string> bothActs = CardsSaying("Then hold the mouse button");
        const std::vector<std::string> dragOnly = CardsSaying("Hold the mouse button and drag");
        ASSERT_THAT(bothActs, testing::Contains(drawn())) << "the card does not ask for the click first";
        Click(vessel);
        int framesInPourMode = 0;
        std::vector<std::string> seen;
        for (int frame = 0; frame < 120; ++frame) {
            RunFrames(1);
            if (!GetEngine().GetPouringManager()->IsPouringModeActive()) {
                continue;
            }
            ++framesInPourMode;
            const std::string text = Format("{0} | model: {1}", drawn(), card.GetText());
            if (framesInPourMode > 2 && std::ranges::find(dragOnly, drawn()) == dragOnly.end() &&
                std::ranges::find(seen, text) == seen.end()) {
                seen.push_back(text);
            }
        }
        Testing::CapturePicture(
            Format("pour-card-{0}x{1}-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), vessel));
        EXPECT_GT(framesInPourMode, 0);
        EXPECT_THAT(seen, testing::IsEmpty()) << "cards drawn in pour mode that do not ask only to drag";
        // What the window shows of the card is what the card shown afresh with that text draws.
        const Kelvo::Image shown = Draw();
        const Kelvo::Rect box = ScreenRectOfTheTaskCard();
        card.SetIsVisible(false);
        RunFrames(2);
        card.SetIsVisible(true);
        RunFrames(2);
        EXPECT_LT(PixelsThatDifferWithin(shown, Draw(), box), 20) << "the card drawn in pour mode is not its text";
    }

    /// Once the hands are at rest, what the hand took shows in the view; the picture is kept.
    void LookAtWhatTheHandHolds(const std::string& id) {
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5)) << id;
        RunSeconds(0.5);
        Testing::CapturePicture(
            Format("titration-{0}x{1}-holding-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), id));
        ExpectToShow(ScreenRectOf(id), id);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationPointerSizeTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1280, 800}),
                         Testing::NameOfWindowSize);

/// At each step of the second bench the learner first turns the view by a drag across the bench that goes out and
/// comes back, lets go, and then clicks what the card names: the click takes it, whether the press comes at once or
/// frames later, with the pointer moved onto the thing or resting where the drag let go of it on the thing.
TEST_P(TitrationPointerSizeTest, AClickAfterTheViewWasDraggedTakesWhatIsDrawnUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    struct Step {
        std::string Task;
        std::string Id;
        int FramesBetween;
        bool IsMovedOntoIt;
    };
    const std::vector<Step> steps = {{"TakeSalt", "SaltJar", 0, true},
                                     {"DissolveSalt", "Brine", 1, false},
                                     {"SaturateWater", "Brine", 5, true},
                                     {"ReturnSalt", "SaltSpot", 0, false},
                                     {"TakeOil", "OilBottle", 5, false}};
    const float height = GetParam().y;
    const auto onTheDesktop = [&](const std::string& id) {
        const Vector2 pixel = ScreenPointOf(id);
        return Vector2{pixel.x, height - 1 - pixel.y};
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(RunUntil([&] { return OpenTask() == step.Task; }, 30)) << OpenTask();
        RunSeconds(1);
        const Vector2 thing = onTheDesktop(step.Id);
        const Vector2 from = step.IsMovedOntoIt ? thing + Vector2{0, 40} : thing;
        PointOnDesktop(from + Vector2{3, 0});
        PointOnDesktop(from);
        RunFrames(2);
        HoldOnDesktop(true);
        const Vector2 far = from + Vector2{-GetParam().x / 4, 0};
        Vector2 turnedTo = thing;
        for (int move = 1; move <= 16; ++move) {
            PointOnDesktop(Vector2::Lerp(from, far, 1 - std::abs(static_cast<float>(move) / 8 - 1)));
            if (move == 8) {
                turnedTo = onTheDesktop(step.Id);
            }
        }
        HoldOnDesktop(false);
        RunFrames(step.FramesBetween);
        EXPECT_GT((turnedTo - thing).Magnitude(), 20) << step.Task << ": the drag did not turn the view";
        if (step.IsMovedOntoIt) {
            PointOnDesktop(onTheDesktop(step.Id) + Vector2{3, 0});
            PointOnDesktop(onTheDesktop(step.Id));
        }
        ASSERT_LT((onTheDesktop(step.Id) - thing).Magnitude(), 40) << step.Task << ": the view did not come back";
        EXPECT_EQ(OpenTask(), step.Task) << "the drag did the task";
        HoldOnDesktop(true);
        HoldOnDesktop(false);
        // Dissolving takes its time once the salt is in.
        EXPECT_TRUE(RunUntil([&] { return OpenTask() != step.Task; }, 30))
            << step.Task << ": the click on " << step.Id << " after the drag was not taken";
    }
}

TEST_P(TitrationPointerSizeTest, TheMouseAloneTitratesUntilTheFlaskTurnsPink) {
    ASSERT_NO_FATAL_FAILURE(TitrateUntilTheFlaskTurnsPink());
    // At 4:3 the question rises over the tap.
    ExpectThatClicksGoingOnAtTheTapAnswerNothing();
}

/// While the hands move the lab takes no click, so no card asks for one then: at every frame of the road through the
/// titration bench by mouse, from the pipette to the pink flask, in windows of each shape, the card is put away from
/// the click that sets the hands going until they rest.
TEST_P(TitrationPointerSizeTest, NoCardAsksForAClickWhileTheHandsMoveAtTheTitrationBench) {
    WatchTheCardWhileTheHandsMove();
    ASSERT_NO_FATAL_FAILURE(BringTheFlaskUnderTheBurette());
    PictureOfTheStep("mouse");
    TapUntilTheCurveIsDrawn([] { Click("Tap"); }, "mouse");
}

/// The same at the second bench, resumed there: taking the salt, adding it twice, putting it back, taking the oil,
/// pouring it and putting it back.
TEST_P(TitrationPointerSizeTest, NoCardAsksForAClickWhileTheHandsMoveAtTheSecondBench) {
    WatchTheCardWhileTheHandsMove();
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchToTheOil([this](const std::string&) { PictureOfTheStep("mouse"); }));
    ASSERT_EQ(OpenTask(), "PourOil");
    Click("Brine");
    PictureOfTheStep("mouse");
    for (int drag = 0; drag < 8 && OpenTask() == "PourOil"; ++drag) {
        DragLeft(300);
    }
    ASSERT_EQ(OpenTask(), "ReturnOil");
    PictureOfTheStep("mouse");
    Click("OilSpot");
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5));
    ClickUntilTheTaskEnds("OilSpot");
    PictureOfTheStep("mouse");
    EXPECT_THAT(CardsWhileTheHandsMove, testing::IsEmpty());
    EXPECT_THAT(CardsAskingForWhatIsDone, testing::IsEmpty());
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// A card that stays shown draws each new text that its data gives it: the task's card a text of the same length in
/// other letters, a shorter one, one of three lines and its first again; the cue that tells what to watch each of its
/// texts in turn. In the window as the program draws it, within two frames of the change the card's box no longer
/// looks as it did, and looks as it does when the card is put away and shown afresh with that text.
TEST_P(TitrationPointerSizeTest, AShownCardDrawsEachNewTextWithinTwoFrames) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(1);
    const auto find = [](const std::string& id) -> auto& {
        return CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find(id));
    };
    ASSERT_TRUE(RunUntil([&] { return find("Instructions").IsVisibleInHierarchy(); }, 10));
    auto& task = CastOrThrow<ViewModels::Task>(*GetEngine().GetLookup()->Find(OpenTask()));
    const std::string first = task.GetInstructions();
    std::string sameLength = first;
    for (char& c : sameLength) {
        c = std::isalpha(static_cast<unsigned char>(c)) ? (c == 'x' ? 'o' : 'x') : c;
    }
    auto& outcome = CastOrThrow<ViewModels::Field>(*GetEngine().GetLookup()->Find("Outcome"));
    using Changes = std::vector<std::pair<std::string, std::function<void()>>>;
    const std::vector<std::tuple<std::string, std::function<void()>, Changes>> cards{
        {"Instructions", [] {},
         Changes{
             {"the same length", [&] { task.SetInstructions(sameLength); }},
             {"shorter", [&] { task.SetInstructions("Hold and drag."); }},
             {"longer",
              [&] { task.SetInstructions("Hold the mouse button and drag to the left until the beaker is empty."); }},
             {"the first", [&] { task.SetInstructions(first); }}}},
        {"OutcomeCue",
         [] { CastOrThrow<ViewModels::Field>(*GetEngine().GetLookup()->Find("IsShowingTheOutcome")).SetValue(true); },
         Changes{{"Dissolving", [&] { outcome.SetValue(std::string("Dissolving")); }},
                 {"Saturating", [&] { outcome.SetValue(std::string("Saturating")); }},
                 {"TurningPink", [&] { outcome.SetValue(std::string("TurningPink")); }},
                 {"EndOfTheFilm", [&] { outcome.SetValue(std::string("EndOfTheFilm")); }}}}};
    // As the program's window does: a frame whose draws are those of the frame shown is not drawn again.
    GetWindow().SetDrawsOnlyWhenCaptured(false);
    for (const auto& [id, show, changes] : cards) {
        show();
        RunFrames(2);
        auto& card = find(id);
        ASSERT_TRUE(card.IsVisibleInHierarchy()) << id;
        for (const auto& [name, change] : changes) {
            const Kelvo::Image before = Draw();
            const std::string shown = card.GetText();
            change();
            RunFrames(1);
            const Kelvo::Image after = Draw();
            ASSERT_NE(card.GetText(), shown) << id << " " << name;
            const Ptr<Kelvo::UILabel> drawn = Cast<Views::GUI::GUILabelView>(card.GetView())->GetLabelWidget();
            ASSERT_TRUE(drawn);
            EXPECT_EQ(drawn->GetText(), card.GetText()) << id << " " << name;
            const Kelvo::Rect box =
                ScreenRectOfWidgets(*Cast<Views::ViewableView>(card.GetView())->GetGameObject(),
                                    *Kelvo::UICamera::FindCameraForLayer(drawn->GetGameObject().GetLayer())
                                         ->GetGameObject()
                                         .GetComponent<Kelvo::Camera>());
            card.SetIsVisible(false);
            RunFrames(2);
            card.SetIsVisible(true);
            RunFrames(2);
            const Kelvo::Image afresh = Draw();
            EXPECT_GT(PixelsThatDifferWithin(before, after, box), 20)
                << id << " still draws its old text after " << name;
            EXPECT_LT(PixelsThatDifferWithin(after, afresh, box), 20)
                << id << " drawn after " << name << " differs from the card shown afresh with its text";
        }
    }
}

/// Once the learner has clicked the vessel to pour into, the card drawn asks only to hold and drag, within two frames
/// of the start of the pour, and keeps asking that while the pour waits for the drag: at both pours of the lab, in
/// English and in German, in the window as the program draws it.
TEST_P(TitrationPointerSizeTest, ThePoursCardDrawnAsksOnlyToDragOnceTheFlaskIsClicked) {
    ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask(false, false));
    ASSERT_EQ(OpenTask(), "PourRoughly");
    ExpectTheCardDrawnAsksOnlyToDragOnceClicked("Flask");
}

TEST_P(TitrationPointerSizeTest, ThePoursCardDrawnAsksOnlyToDragOnceTheBeakerIsClicked) {
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchToTheOil());
    ASSERT_EQ(OpenTask(), "PourOil");
    ExpectTheCardDrawnAsksOnlyToDragOnceClicked("Brine");
}

TEST_P(TitrationPointerSizeTest, ThePoursGermanCardDrawnAsksOnlyToDragOnceTheFlaskIsClicked) {
    SetLanguage("de_DE");
    ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask(false, false));
    ASSERT_EQ(OpenTask(), "PourRoughly");
    ExpectTheCardDrawnAsksOnlyToDragOnceClicked("Flask");
}

TEST_P(TitrationPointerSizeTest, ThePoursGermanCardDrawnAsksOnlyToDragOnceTheBeakerIsClicked) {
    SetLanguage("de_DE");
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchToTheOil());
    ASSERT_EQ(OpenTask(), "PourOil");
    ExpectTheCardDrawnAsksOnlyToDragOnceClicked("Brine");
}

/// What the learner takes into the hand shows in the hand, in a window of every shape: at rest, each thing held on the
/// way to the tap lies in the picture from side to side, and at least half of what is drawn of it shows.
TEST_P(TitrationPointerSizeTest, EachThingTakenIntoTheHandShowsThere) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    const std::set<std::string> held{"Pipette", "Indicator", "Beaker"};
    int looked = 0;
    for (const char* id : {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        if (!held.contains(id)) {
            continue;
        }
        ++looked;
        ASSERT_NO_FATAL_FAILURE(LookAtWhatTheHandHolds(id));
    }
    EXPECT_EQ(looked, 3);
}

/// The right hand rests whole in the window from the first frame that the lab shows, whatever the window's shape, and
/// again in each shape that the window is then given, empty before the eye, empty at the titration bench's place for
/// it and with the pipette that it takes there: its rest pose is made for 16:9, and in narrower windows it stood half
/// out of the picture at the right, as what it held did after the window was given another shape.
class TitrationHandInViewTest : public TitrationPointerSizeTest {
protected:
    static Kelvo::Image Picture(const std::string& moment) {
        return Testing::CapturePicture(
            Format("titration-{0}x{1}-hand-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), moment));
    }
    void ExpectTheHandShownInEveryWindow(const std::string& moment) const {
        Testing::ExpectTheHandShownInEveryWindow(GetWindow(), GetParam(), Testing::ObjectOfThing("RightHand"), moment,
                                                 [](const std::string& shown) { Picture(shown); });
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationHandInViewTest,
                         testing::Values(Vector2{800, 600}, Vector2{1280, 720}, Vector2{1280, 800}),
                         Testing::NameOfWindowSize);

TEST_P(TitrationHandInViewTest, TheRestingHandAndWhatItHoldsShowWholeInAWindowOfEveryShape) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunFrames(1);
    EXPECT_TRUE(Testing::IsShownInTheWindow(Testing::DrawnRectOfTheHandItself(Testing::ObjectOfThing("RightHand")),
                                            "at the first frame, the hand"));
    Picture("first-frame");
    ASSERT_NO_FATAL_FAILURE(ExpectTheHandShownInEveryWindow("before-the-eye"));
    RunSeconds(1);
    for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
        Click(id);
    }
    for (const char* id : {"TheoryTab", "PutAwayButton", "TitrationBench"}) {
        ClickUntilTheTaskEnds(id);
    }
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ExpectTheHandShownInEveryWindow("at-the-bench"));
    ClickUntilTheTaskEnds("Pipette");
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
    RunSeconds(0.5);
    ASSERT_TRUE(Testing::DrawnRectOfWhatTheHandHolds(Testing::ObjectOfThing("RightHand")))
        << "the pipette is not in the hand";
    ASSERT_NO_FATAL_FAILURE(ExpectTheHandShownInEveryWindow("holding-the-pipette"));
}

/// The same at the second bench, resumed at its checkpoint: the salt jar and the oil bottle, each held at rest.
TEST_P(TitrationPointerSizeTest, EachThingTakenIntoTheHandAtTheSecondBenchShowsThere) {
    int looked = 0;
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchToTheOil([&](const std::string& id) {
        if (id == "SaltJar" || id == "OilBottle") {
            ++looked;
            LookAtWhatTheHandHolds(id);
        }
    }));
    EXPECT_EQ(looked, 2);
}

/// At each bench, wherever the pointer rests, what it finds and names is the thing drawn under it, and each thing that
/// takes clicks is found wherever it is drawn.
TEST_P(TitrationPointerSizeTest, AtTheFirstBenchThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    RunSeconds(1);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn("TitrationBench"), 100);
    // With the pipette in the hand, its rack stands bare beside the bin.
    ClickUntilTheTaskEnds("Pipette");
    RunSeconds(1);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn("TitrationBench"), 100);
}

TEST_P(TitrationPointerSizeTest, AtTheSecondBenchThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn("SolutionsBench"), 100);
}

/// A lab resumed at a save, and the bench that the learner sweeps there.
struct ResumedBench {
    /// The first task of the mission whose save is resumed; none for the save of the finished lab.
    std::string Save;
    std::string Bench;
};

/// At each save that the lab is resumed at, wherever the pointer rests at a bench, it finds what is drawn under it and
/// nothing else, as the save has put the things back: at the first bench, come back to from the second, with the flask
/// pink under the burette; at the second, once the last question that follows the skipped film is answered and the
/// tablet put away; and there once more, with the finished lab's result put away.
class TitrationResumedSweepTest : public InTheWindowOfItsCase<TitrationPointerTest, ResumedBench, Vector2> {};

INSTANTIATE_TEST_SUITE_P(
    SavesAndWindows, TitrationResumedSweepTest,
    testing::Combine(testing::Values(ResumedBench{"GoToSolutions", "TitrationBench"},
                                     ResumedBench{"WatchFilm", "SolutionsBench"}, ResumedBench{"", "SolutionsBench"}),
                     testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1280, 800})),
    [](const testing::TestParamInfo<std::tuple<ResumedBench, Vector2>>& info) {
        const ResumedBench& resumed = std::get<0>(info.param);
        const Vector2 size = std::get<1>(info.param);
        return Format("{0}_{1}_{2}x{3}", resumed.Save.empty() ? "Finished" : resumed.Save, resumed.Bench, size.x,
                      size.y);
    });

TEST_P(TitrationResumedSweepTest, AtTheBenchOfAResumedLabThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    const ResumedBench& resumed = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens(resumed.Save));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    RunSeconds(2);
    for (int attempt = 0; attempt < 4 && OpenTask() == "WatchFilm"; ++attempt) {
        ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("SkipButton")));
        RunUntil([this] { return OpenTask() != "WatchFilm"; }, 3);
    }
    // The raised tablet holds the lab, which takes no click meanwhile: the learner answers the last question, and puts
    // the finished lab's result away.
    const auto& tablet = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand"));
    if (OpenTask() == "AnswerReaction") {
        ASSERT_TRUE(RunUntil([&] { return tablet.IsKivtabEnlarged(); }, 30));
        RunSeconds(2);
        ClickTheWidgetOf(AnswerThatIs(true));
        const auto& next = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("NextButton"));
        ASSERT_TRUE(RunUntil([&] { return next.IsVisible(); }, 3)) << "no reply after the answer";
        RunSeconds(0.5);
        ClickTheWidgetOf(next);
        ASSERT_TRUE(RunUntil([this] { return OpenTask() != "AnswerReaction"; }, 5));
        RunSeconds(1);
    }
    if (tablet.IsKivtabEnlarged()) {
        ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("PutAwayButton")));
        ASSERT_TRUE(RunUntil([&] { return !tablet.IsKivtabEnlarged(); }, 5));
    }
    const auto& bench = CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find(resumed.Bench));
    if (!bench.IsFocused()) {
        ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton")));
        RunSeconds(1.5);
        Click(resumed.Bench);
    }
    ASSERT_TRUE(RunUntil([&] { return bench.IsFocused() && !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10));
    RunSeconds(2);
    Testing::CapturePicture(Format("resumed-sweep-{0}x{1}-{2}-{3}-{4}", Kelvo::Screen::GetWidth(),
                                   Kelvo::Screen::GetHeight(), resumed.Save, OpenTask(), resumed.Bench));
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(resumed.Bench), 30) << OpenTask();
}

/// A lab resumed from any of its saves lights up, and points an arrow at, only what its open step names, as the lab
/// that went on does: nothing more at the bench that the save was made at, whose step the learner has left, and
/// nothing of a step whose guidance the save ended. Looked at as the resumed lab opens, at each step that the resumed
/// lab plays on to, and once the pointer has walked it back to the bench that was left.
TEST_P(TitrationResumedSweepTest, AResumedLabLightsAndPointsAtNothingButWhatItsOpenStepNames) {
    const ResumedBench& resumed = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens(resumed.Save));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    RunSeconds(2);
    {
        SCOPED_TRACE("as the resumed lab opens at " + OpenTask());
        ExpectOnlyWhatTheStepNamesToStandOut();
    }
    for (int attempt = 0; attempt < 4 && OpenTask() == "WatchFilm"; ++attempt) {
        ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("SkipButton")));
        RunUntil([this] { return OpenTask() != "WatchFilm"; }, 3);
    }
    RunSeconds(1);
    {
        SCOPED_TRACE("at the resumed lab's step " + OpenTask());
        ExpectOnlyWhatTheStepNamesToStandOut();
    }
    // Back at the other bench, which the save's step had the learner leave.
    const auto& bench = CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find(resumed.Bench));
    const auto& tablet = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand"));
    if (!bench.IsFocused() && !tablet.IsKivtabEnlarged()) {
        ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton")));
        RunSeconds(1.5);
        Click(resumed.Bench);
        ASSERT_TRUE(RunUntil([&] { return bench.IsFocused() && !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10));
        RunSeconds(1);
        SCOPED_TRACE("at the bench left, the step open being " + OpenTask());
        ExpectOnlyWhatTheStepNamesToStandOut();
    }
    Testing::CapturePicture(Format("resumed-guidance-{0}x{1}-{2}-{3}", Kelvo::Screen::GetWidth(),
                                   Kelvo::Screen::GetHeight(), resumed.Save, OpenTask()));
}

/// A lab resumed at the film's step shows Skip as the film comes, and the first click on it skips the film, at
/// whatever frame after Skip shows the learner clicks, in windows of each shape.
class TitrationResumedFilmSkipTest : public InTheWindowOfItsCase<TitrationPointerTest, Vector2, int> {};

INSTANTIATE_TEST_SUITE_P(WindowsAndMoments, TitrationResumedFilmSkipTest,
                         testing::Combine(testing::Values(Vector2{800, 600}, Vector2{1280, 720}),
                                          testing::Values(0, 1, 2, 5, 20, 60)),
                         [](const testing::TestParamInfo<std::tuple<Vector2, int>>& info) {
                             return Format("{0}x{1}_After{2}", std::get<0>(info.param).x, std::get<0>(info.param).y,
                                           std::get<1>(info.param));
                         });

TEST_P(TitrationResumedFilmSkipTest, TheFirstClickOnSkipSkipsTheFilm) {
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("WatchFilm"));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    const auto& skip = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("SkipButton"));
    ASSERT_TRUE(RunUntil([&] { return skip.IsVisibleInHierarchy(); }, 10)) << "Skip never showed";
    RunFrames(std::get<1>(GetParam()));
    ASSERT_TRUE(GetEngine().GetMediaCenter()->IsShowMedia());
    ClickTheWidgetOf(skip);
    EXPECT_TRUE(RunUntil([] { return !GetEngine().GetMediaCenter()->IsShowMedia(); }, 3))
        << "The first click on Skip did not skip the film";
}

namespace {

/// The cards of the overlay drawn now, each with the colour of its face: what its tint makes of the middle of its
/// picture, which the words on it are drawn over; and the colours of those words.
struct CardDrawn {
    std::string Name;
    Kelvo::Rect Drawn;
    Kelvo::Color Face;
    std::vector<Kelvo::Color> Words;
};

/// The colours that a label's words are drawn in: its own, and each that its markup names.
std::vector<Kelvo::Color> ColoursOfTheWords(const Kelvo::UILabel& label) {
    const Kelvo::Color own = label.GetColor();
    std::vector<Kelvo::Color> colours{own};
    const std::string& text = label.GetText();
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        if (open + 7 < text.size() && text[open + 7] == ']' &&
            std::all_of(text.begin() + static_cast<long>(open) + 1, text.begin() + static_cast<long>(open) + 7,
                        [](char each) { return std::isxdigit(static_cast<unsigned char>(each)) != 0; })) {
            const int value = std::stoi(text.substr(open + 1, 6), nullptr, 16);
            colours.push_back({static_cast<float>((value >> 16) & 0xff) / 255 * own.r,
                               static_cast<float>((value >> 8) & 0xff) / 255 * own.g,
                               static_cast<float>(value & 0xff) / 255 * own.b, 1});
        }
    }
    return colours;
}

std::vector<CardDrawn> OverlaysCardsDrawn() {
    std::vector<CardDrawn> cards;
    const Ptr<Kelvo::Camera> player = Kelvo::Camera::GetMain();
    for (const Ptr<Kelvo::UISprite>& card : Kelvo::FindObjectsOfType<Kelvo::UISprite>()) {
        const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(card->GetGameObject().GetLayer());
        const Ptr<Kelvo::Camera> camera = events ? events->GetCamera() : nullptr;
        const Ptr<const Kelvo::UISpriteData> sprite = card->GetAtlasSprite();
        const Ptr<Kelvo::UIAtlas> atlas = card->GetAtlas();
        const auto picture = atlas ? Cast<Kelvo::Texture2D>(atlas->GetTexture()) : nullptr;
        const Ptr<Kelvo::UIPanel> panel = card->GetPanel();
        if (!card->IsActiveAndEnabled() || !camera || camera == player || !sprite || !picture ||
            (panel && panel->GetFinalAlpha() < 0.999f)) {
            continue;
        }
        Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Kelvo::Vector2 high = -low;
        for (const Vector3 corner : card->GetWorldCorners()) {
            const Vector3 pixel = camera->WorldToScreenPoint(corner);
            low = Kelvo::Vector2::Min(low, pixel.XY());
            high = Kelvo::Vector2::Max(high, pixel.XY());
        }
        const Kelvo::Color texel =
            picture->GetPixel(sprite->X + sprite->Width / 2, picture->GetHeight() - sprite->Y - sprite->Height / 2);
        const Kelvo::Color tint = card->GetColor();
        // Named for the widget that it is the card of: a button's or a label's card is a child of its own.
        const Ptr<Kelvo::Transform> parent = card->GetTransform().GetParent();
        std::string name = card->GetGameObject().GetName();
        if (name.starts_with('_') && parent) {
            name = parent->GetGameObject().GetName();
        }
        std::vector<Kelvo::Color> words;
        for (const Ptr<Kelvo::UILabel>& label :
             (parent ? parent->GetGameObject() : card->GetGameObject()).GetComponentsInChildren<Kelvo::UILabel>()) {
            const std::vector<Kelvo::Color> colours = ColoursOfTheWords(*label);
            words.insert(words.end(), colours.begin(), colours.end());
        }
        cards.push_back({name, Kelvo::Rect::FromMinMax(low, high),
                         Kelvo::Color{tint.r * texel.r, tint.g * texel.g, tint.b * texel.b, 1}, words});
    }
    return cards;
}

/// How much of a card's face, within its rounded edges, the picture shows otherwise than its own colour or its words
/// drawn over it, whose edges run from that colour to theirs: the share of its pixels that stand apart from those to
/// the eye.
float ShareOfTheCardShowingThrough(const Kelvo::Image& picture, const CardDrawn& card) {
    const float inset = 0.3f * std::min(card.Drawn.width, card.Drawn.height);
    const auto from = [&](float value) { return Kelvo::Mathf::FloorToInt(value); };
    const Kelvo::Color face = card.Face;
    // The nearest colour that the card draws: its face, one of its words' colours, or a blend of the face and one.
    const auto nearest = [&](const Kelvo::Color& pixel) {
        float least = Testing::ColorDifference(pixel, face);
        for (const Kelvo::Color& word : card.Words) {
            const Vector3 toWord{word.r - face.r, word.g - face.g, word.b - face.b};
            const Vector3 off{pixel.r - face.r, pixel.g - face.g, pixel.b - face.b};
            const float along = toWord.SqrMagnitude() > 0
                                    ? std::clamp(Vector3::Dot(off, toWord) / toWord.SqrMagnitude(), 0.0f, 1.0f)
                                    : 0;
            least =
                std::min(least, Testing::ColorDifference(pixel, {face.r + toWord.x * along, face.g + toWord.y * along,
                                                                 face.b + toWord.z * along, 1}));
        }
        return least;
    };
    int seen = 0;
    int apart = 0;
    for (int y = std::max(0, from(card.Drawn.y + inset));
         y < std::min(picture.Height, from(card.Drawn.Max().y - inset)); ++y) {
        for (int x = std::max(0, from(card.Drawn.x + inset));
             x < std::min(picture.Width, from(card.Drawn.Max().x - inset)); ++x) {
            ++seen;
            apart += nearest(picture.At(x, y).ToColor()) > 3 ? 1 : 0;
        }
    }
    return seen > 0 ? static_cast<float>(apart) / static_cast<float>(seen) : 0;
}

} // namespace

/// The film plays under the cards that stay over it, Skip the film among them, in windows of several shapes.
class TitrationFilmUnderCardsTest : public TitrationPointerTest, public testing::WithParamInterface<Vector2> {
protected:
    TitrationFilmUnderCardsTest()
        : TitrationPointerTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationFilmUnderCardsTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1920, 1080}),
                         Testing::NameOfWindowSize);

/// From Skip's first frame to the film's end, every fourth frame that no fade darkens, no card lets the molecules that
/// pass behind it show through: each looks as it would over nothing, its words white on its own colour.
TEST_P(TitrationFilmUnderCardsTest, TheFilmDoesNotShowThroughAnyCardOverIt) {
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("WatchFilm"));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    Kelvo::InputFeed::MoveMouse({2, 2});
    const auto& skip = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("SkipButton"));
    ASSERT_TRUE(RunUntil([&] { return skip.IsVisibleInHierarchy(); }, 10)) << "Skip never showed";
    std::map<std::string, float> most;
    int looked = 0;
    while (GetEngine().GetMediaCenter()->IsShowMedia() && looked < 1000) {
        RunFrames(4);
        // A fade of the view darkens the cards with all else.
        if (!Kelvo::FindObjectsOfType<Components::CameraFade>().empty()) {
            continue;
        }
        const Kelvo::Image picture = Testing::CapturePicture("");
        for (const CardDrawn& card : OverlaysCardsDrawn()) {
            const float share = ShareOfTheCardShowingThrough(picture, card);
            if (share > most[card.Name] && share > 0.02f) {
                Testing::CapturePicture(Format("film-under-{0}-{1}x{2}-{3}", card.Name, GetParam().x, GetParam().y,
                                               Kelvo::Mathf::RoundToInt(share * 100)));
            }
            most[card.Name] = std::max(most[card.Name], share);
        }
        ++looked;
    }
    EXPECT_GT(looked, 50) << "the film ended early";
    EXPECT_TRUE(most.contains("SkipButton")) << "Skip was never drawn over the film";
    for (const auto& [name, share] : most) {
        EXPECT_LE(share, 0.02f) << "the film shows through " << name << " over " << share * 100 << " % of it";
    }
}

/// While the hands move the lab takes no click, and nothing under the resting pointer is drawn lit as a thing that
/// would take one: at each step of the first half of the titration bench the learner clicks what the card names and
/// leaves the pointer where it clicked, and at every frame of the hands' move no thing's hover highlight is on. Once
/// the hands rest, what the pointer lies on lights again.
TEST_P(TitrationPointerSizeTest, NothingUnderTheRestingPointerLightsWhileTheHandsMove) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    RunSeconds(1);
    const ViewModels::Player& player = *GetEngine().GetPlayer();
    const auto hoverLit = [] {
        std::vector<std::string> lit;
        for (const Ptr<BaseHighlightableObject>& highlight : Kelvo::FindObjectsOfType<BaseHighlightableObject>()) {
            if (highlight->GetGameObject().IsActiveInHierarchy() && highlight->IsHighlighted() &&
                highlight->IsConstant()) {
                lit.push_back(highlight->GetGameObject().GetName());
            }
        }
        return lit;
    };
    std::set<std::string> faults;
    int framesMoving = 0;
    for (const char* id : {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot"}) {
        const std::string task = OpenTask();
        Testing::ClickAimedAt(ScreenPointOf(id));
        for (int frame = 0; frame < 240 && (OpenTask() == task || player.IsHandsAnimating()); ++frame) {
            RunFrames(1);
            if (!player.IsHandsAnimating()) {
                continue;
            }
            ++framesMoving;
            for (const std::string& lit : hoverLit()) {
                faults.insert(
                    Format("{0} is lit under the pointer while the hands move after the click on {1}", lit, id));
            }
        }
        ASSERT_NE(OpenTask(), task) << id;
        RunFrames(2);
        const auto hovered = Cast<ViewModels::Element>(player.GetHoveredItem());
        const auto view = hovered ? Cast<Views::ElementView>(hovered->GetView()) : nullptr;
        const Ptr<BaseHighlightableObject> highlight = view ? view->GetBindings().GetHighlightableObject() : nullptr;
        if (highlight && highlight->IsEnabled() && !highlight->IsConstant()) {
            faults.insert(
                Format("{0} under the pointer stays dark once the hands rest after {1}", hovered->GetId(), id));
        }
    }
    EXPECT_GT(framesMoving, 30);
    EXPECT_THAT(faults, testing::IsEmpty());
}

/// Step back looks pressable only while a press on it steps back: pressed at forced moments of the hand's moves on the
/// way from the pipette to the bin, when the view cannot leave the bench, it is drawn as a button that takes nothing,
/// and once the hand rests it is drawn as before and steps back, in windows of each shape.
TEST_P(TitrationPointerSizeTest, StepBackLooksPressableOnlyWhileItStepsBack) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    RunSeconds(1);
    const auto& bench = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find("TitrationBench"));
    const auto stepBack = [] {
        const auto view = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("BackButton")).GetView());
        return view->GetGameObject()->GetComponentInChildren<Kelvo::UIButton>();
    };
    const auto pointOf = [&] {
        const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(stepBack()->GetGameObject().GetLayer())
                                           ->GetGameObject()
                                           .GetComponent<Kelvo::Camera>();
        return ScreenRectOfWidgets(stepBack()->GetGameObject(), camera).Center();
    };
    // The colour drawn on the card beside its words: a state that the picture does not show misleads as much as none.
    const auto drawnCard = [&] {
        const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(stepBack()->GetGameObject().GetLayer())
                                           ->GetGameObject()
                                           .GetComponent<Kelvo::Camera>();
        const Kelvo::Rect card = ScreenRectOfWidgets(stepBack()->GetGameObject(), camera);
        return Draw().At(static_cast<int>(card.x + 8), static_cast<int>(card.Center().y));
    };
    const auto differs = [](Kelvo::Color32 a, Kelvo::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90;
    };
    Kelvo::InputFeed::MoveMouse({2, 2});
    RunFrames(2);
    const Kelvo::Color32 atRest = drawnCard();
    std::vector<std::string> lies;
    // Each step of the road sets a hand going; Step back is pressed at its own moment of that move.
    for (const auto& [thing, frames] :
         std::vector<std::pair<std::string, int>>{{"Pipette", 2}, {"Acid", 6}, {"Flask", 12}, {"Bin", 20}}) {
        ASSERT_TRUE(bench.IsFocused());
        const Vector2 at = ScreenPointOf(thing);
        Kelvo::InputFeed::MoveMouse(at + Vector2{1, 0});
        RunFrames(1);
        Kelvo::InputFeed::MoveMouse(at);
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(frames);
        ASSERT_TRUE(GetEngine().GetPlayer()->IsHandsAnimating()) << "the click on the " << thing << " moved no hand";
        const Kelvo::ButtonState state = stepBack()->GetState();
        const bool looksApart = differs(drawnCard(), atRest);
        const Kelvo::ButtonState looks = looksApart ? state : Kelvo::ButtonState::Normal;
        Testing::CapturePicture(
            Format("step-back-{0}x{1}-moving-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), thing));
        Kelvo::InputFeed::MoveMouse(pointOf());
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(1.5);
        if (!bench.IsFocused()) {
            if (looks == Kelvo::ButtonState::Disabled) {
                lies.push_back(Format("{0} frames after the click on the {1}: drawn as taking nothing, it stepped back",
                                      frames, thing));
            }
            Click("TitrationBench");
            ASSERT_TRUE(RunUntil([&] { return bench.IsFocused(); }, 5));
        } else if (looks != Kelvo::ButtonState::Disabled) {
            lies.push_back(
                Format("{0} frames after the click on the {1}: drawn as {2}, it took nothing", frames, thing, looks));
        }
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
        RunSeconds(0.5);
    }
    // At rest it is drawn as it was, and steps back.
    EXPECT_NE(stepBack()->GetState(), Kelvo::ButtonState::Disabled);
    Kelvo::InputFeed::MoveMouse({2, 2});
    RunFrames(2);
    EXPECT_FALSE(differs(drawnCard(), atRest)) << "Step back at rest is drawn otherwise than at the start";
    Kelvo::InputFeed::MoveMouse(pointOf() + Vector2{1, 0});
    RunFrames(1);
    Kelvo::InputFeed::MoveMouse(pointOf());
    RunFrames(2);
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    EXPECT_TRUE(RunUntil([&] { return !bench.IsFocused(); }, 3)) << "Step back at rest took nothing";
    EXPECT_THAT(lies, testing::IsEmpty());
}

/// The notice of a language that the lab is not shown in holds the lab until it is answered: Continue on the raised
/// tablet beside it, the room and the lowered tablet take no click, and once Ok is pressed the greeting goes on.
TEST_F(TitrationPointerTest, NothingBesideTheNoticeOfALanguageTakesAClickUntilItIsAnswered) {
    static constexpr auto IsTheNoticeUp = [] { return GetEngine().GetMessageDialog()->IsVisible(); };
    SetLanguage("ja_JP");
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(1);
    ASSERT_TRUE(IsTheNoticeUp());
    static constexpr auto IsTheGreetingOnItsFirstPage = [] {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (Text::Contains(label->GetText(), "Somebody left a bottle") &&
                label->GetGameObject().IsActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(IsTheGreetingOnItsFirstPage());
    for (const char* id : {"NextButton", "NextButton", "TitrationBench"}) {
        Click(id);
        EXPECT_TRUE(IsTheGreetingOnItsFirstPage()) << "a click on " << id << " turned the greeting under the notice";
        EXPECT_EQ(OpenTask(), "Greet") << "a click on " << id << " went past the notice";
        EXPECT_TRUE(IsTheNoticeUp()) << "a click on " << id << " put the notice away";
    }
    Ptr<Kelvo::UILabel> ok;
    for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        ok = label->GetText() == "Ok" && label->GetGameObject().IsActiveInHierarchy() ? label : ok;
    }
    ASSERT_TRUE(ok) << "the notice has no Ok";
    const Kelvo::Camera& overlay = *Kelvo::UICamera::FindCameraForLayer(ok->GetGameObject().GetLayer())
                                        ->GetGameObject()
                                        .GetComponent<Kelvo::Camera>();
    const std::array<Vector3, 4> corners = ok->GetWorldCorners();
    Kelvo::InputFeed::MoveMouse(overlay.WorldToScreenPoint((corners[0] + corners[2]) / 2).XY());
    RunFrames(2);
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    ASSERT_TRUE(RunUntil([] { return !IsTheNoticeUp(); }, 2)) << "Ok leaves the notice up";
    for (int page = 0; page < 4 && OpenTask() == "Greet"; ++page) {
        Click("NextButton");
    }
    EXPECT_EQ(OpenTask(), "OpenTheory") << "full-screen popups: '"
                                        << GetEngine().GetPopupManager()->GetFullScreenPopupIdString() << "'";
}

TEST_F(TitrationPointerTest, TheTabThatTheCardNamesStandsOutUntilItIsClicked) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(1);
    for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
        Click(id);
    }
    ASSERT_EQ(OpenTask(), "OpenTheory");
    // The pointer away from the tabs, which light under it.
    const auto moveAway = [] {
        Kelvo::InputFeed::MoveMouse({2, 2});
        RunSeconds(0.5);
    };
    // How much of amber is drawn around a tab's card, just outside its edges.
    const auto amberAround = [&](const std::string& id) {
        const auto view =
            Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find(id)).GetView());
        const Ptr<Kelvo::UISprite> card = view->GetGameObject()->GetComponentInChildren<Kelvo::UISprite>();
        const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(card->GetGameObject().GetLayer())
                                           ->GetGameObject()
                                           .GetComponent<Kelvo::Camera>();
        const std::array<Vector3, 4> corners = card->GetWorldCorners();
        const Vector3 low = camera.WorldToScreenPoint(corners[0]);
        const Vector3 high = camera.WorldToScreenPoint(corners[2]);
        const Kelvo::Image& picture = Draw();
        int amber = 0;
        for (int x = static_cast<int>(low.x) - 6; x <= static_cast<int>(high.x) + 6; ++x) {
            for (const int y : {static_cast<int>(low.y) - 3, static_cast<int>(high.y) + 3}) {
                const Kelvo::Color32 p = picture.At(x, y);
                amber += p.r > 200 && p.g > 120 && p.g < 200 && p.b < 90 ? 1 : 0;
            }
        }
        return amber;
    };
    moveAway();
    EXPECT_GT(amberAround("TheoryTab"), 40) << "the Theory tab does not stand out";
    EXPECT_EQ(amberAround("LabTab"), 0);
    Click("TheoryTab");
    ASSERT_EQ(OpenTask(), "ReadTheory");
    moveAway();
    EXPECT_EQ(amberAround("TheoryTab"), 0) << "the Theory tab stands out once it is used";
}

/// Over the flask the beaker pours while the learner drags, pauses, drags the other way, holds the button still after a
/// drag, lets go and waits, before and after the beaker is empty: none of it ends the pour, which lasts until a plain
/// click, a press let go where it began, as the card says; then the hand takes the beaker away.
TEST_P(TitrationPointerSizeTest, ThePourLastsThroughEveryDragAndPauseUntilAPlainClick) {
    ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask());
    const auto& pouring = *GetEngine().GetPouringManager();
    ASSERT_TRUE(RunUntil([&] { return pouring.IsPouringModeActive(); }, 5));
    const Vector2 middle{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                         static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
    const auto drag = [&](Vector2 by, double heldStill) {
        Kelvo::InputFeed::MoveMouse(middle);
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        for (int step = 1; step <= 10; ++step) {
            Kelvo::InputFeed::MoveMouse(middle + by * (static_cast<float>(step) / 10));
            RunSeconds(0.05);
        }
        RunSeconds(heldStill);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(0.5);
    };
    struct Gesture {
        const char* Name;
        std::function<void()> Do;
    };
    const std::vector<Gesture> gestures{
        {"a drag to the left", [&] { drag({-300, 0}, 0); }},
        {"a drag to the left held still before letting go", [&] { drag({-250, 0}, 1.5); }},
        {"a drag back to the right", [&] { drag({200, 0}, 0); }},
        {"a wait", [] { RunSeconds(3); }},
        {"a drag up and down", [&] { drag({0, 150}, 0.2); }},
        {"a drag to the left until the beaker is empty",
         [&] {
             for (int again = 0; again < 6; ++again) {
                 drag({-300, 0}, 0);
             }
         }},
        {"a wait once it is empty", [] { RunSeconds(3); }},
        {"a drag over the empty beaker", [&] { drag({-200, 0}, 0); }}};
    for (const Gesture& gesture : gestures) {
        gesture.Do();
        EXPECT_TRUE(pouring.IsPouringModeActive()) << gesture.Name << " ended the pour";
        if (!pouring.IsPouringModeActive()) {
            return;
        }
    }
    EXPECT_EQ(OpenTask(), "ReturnBeaker");
    Click("BeakerSpot");
    EXPECT_TRUE(RunUntil([&] { return !pouring.IsPouringModeActive(); }, 5)) << "a plain click did not end the pour";
}

/// Come to the bench, the learner rests the pointer on each thing there: each label is read as its thing's, in every
/// shape of window.
TEST_P(TitrationPointerSizeTest, EachLabelOnTheBenchIsReadAsItsThings) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ExpectEachLabelToReadAsItsThings(
        {"Bin", "Pipette", "Acid", "Indicator", "Beaker", "Flask", "Burette", "Tap", "Meter"});
}

/// The same in German, whose names are longer: each label still stands by its own thing and over none of the others,
/// the pipette that the card names next among them.
TEST_P(TitrationPointerSizeTest, EachGermanLabelOnTheBenchIsReadAsItsThings) {
    SetLanguage("de_DE");
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ExpectEachLabelToReadAsItsThings(
        {"Bin", "Pipette", "Acid", "Indicator", "Beaker", "Flask", "Burette", "Tap", "Meter"});
}

/// The windows that the learner plays in, for what the cards point at.
class TitrationGuidanceTest : public TitrationPointerSizeTest {};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationGuidanceTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1280, 1024}),
                         Testing::NameOfWindowSize);

/// Each card at the first bench names a thing: that thing flashes, by what the card places it by, and takes the click
/// that ends the card; nothing of the room's furnishing that looks like it stands dead beside it.
TEST_P(TitrationGuidanceTest, WhatEachCardAtTheTitrationBenchNamesFlashesAloneWhereItSays) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(1);
    for (const char* id : {"NextButton", "NextButton"}) {
        Click(id);
    }
    // The tablet in the lower left corner, as the card says.
    ASSERT_EQ(OpenTask(), "OpenTheory");
    Kelvo::Rect tablet;
    ASSERT_NO_FATAL_FAILURE(ExpectWhatTheCardNamesToFlashAlone("Tablet", "", &tablet));
    EXPECT_TRUE(tablet.Max().x < 0.4f * float(Kelvo::Screen::GetWidth()) &&
                tablet.Max().y < 0.4f * float(Kelvo::Screen::GetHeight()))
        << "what flashes at " << tablet.ToString() << " is not in the lower left corner";
    Click("Tablet");
    for (const char* id : {"TheoryTab", "PutAwayButton"}) {
        ClickUntilTheTaskEnds(id);
    }
    using Road = std::vector<std::pair<std::string, std::string>>;
    for (const auto& [id, by] : Road{{"TitrationBench", "Burette"},
                                     {"Pipette", ""},
                                     {"Acid", ""},
                                     {"Flask", ""},
                                     {"Bin", ""},
                                     {"Indicator", ""},
                                     {"Flask", ""},
                                     {"IndicatorSpot", ""},
                                     {"Beaker", ""}}) {
        ASSERT_NO_FATAL_FAILURE(ExpectWhatTheCardNamesToFlashAlone(id, by));
        ClickUntilTheTaskEnds(id);
    }
    EXPECT_EQ(OpenTask(), "PourRoughly");
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// A learner who goes on clicking Continue without moving the mouse reads each page of the greeting: the next page,
/// come in place under the resting pointer, takes no click of the stream, be it quick or slow, until the pointer has
/// moved (or rested unclicked for as long as reading takes); then one click goes on.
TEST_P(TitrationGuidanceTest, ClicksGoingOnAtContinueLeaveTheNextPageToBeRead) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheGreeting());
    const auto& dialogue = TheDialogue();
    const Vector2 next = ScreenPointOf("NextButton");
    Kelvo::InputFeed::MoveMouse(next);
    RunFrames(2);
    // The first click turns the page; the pauses between the next ones are those of a double click and slower.
    for (const double pause : {0.0, 0.04, 0.1, 0.2, 0.35, 0.6, 1.0}) {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(0.02 + pause);
    }
    RunSeconds(1);
    EXPECT_EQ(dialogue.GetConversationId(), "Briefing") << "the clicks at rest went past the page they turned to";
    EXPECT_EQ(OpenTask(), "Greet");
    Kelvo::InputFeed::MoveMouse(next + Vector2{3, 2});
    RunFrames(2);
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    RunSeconds(1.5);
    EXPECT_NE(OpenTask(), "Greet") << "a click after the pointer moved did not go on";
}

/// A learner who has clicked Continue and reads the next page with the mouse resting on Continue goes on with a click
/// in place once done reading, as the hover's highlight promises: a click stream stops at the new page, a reader does
/// not have to move the mouse to be heard.
TEST_P(TitrationGuidanceTest, AClickAtContinueAfterReadingThePageGoesOnWithoutAMove) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheGreeting());
    const auto& dialogue = TheDialogue();
    Kelvo::InputFeed::MoveMouse(ScreenPointOf("NextButton"));
    RunFrames(2);
    const auto clickInPlace = [] {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
    };
    clickInPlace();
    ASSERT_TRUE(RunUntil([&] { return dialogue.GetConversationId() == "Briefing"; }, 3));
    // Reading the page: the pointer rests and nothing is pressed.
    RunSeconds(3);
    clickInPlace();
    EXPECT_TRUE(RunUntil([this] { return OpenTask() != "Greet"; }, 3)) << "a click after reading the page went unheard";
}

/// A press that begins on a button of the greeting and is let go a few pixels away, the button turning its page or
/// going at the release, is a click on that button and on nothing of the room behind it: the view stays where it is,
/// no bench is focused, and the page goes on once for each press.
class TitrationContinueSlipTest
    : public InTheWindowOfItsCase<TitrationPointerTest, Vector2, std::pair<Vector2, Vector2>> {};

INSTANTIATE_TEST_SUITE_P(
    Slips, TitrationContinueSlipTest,
    testing::Combine(testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                     // The slips at the greeting's first and last Continue: none, a few pixels and ten, each way.
                     testing::Values(std::pair{Vector2{0, 0}, Vector2{10, 0}},
                                     std::pair{Vector2{-10, 0}, Vector2{0, 10}},
                                     std::pair{Vector2{3, -3}, Vector2{0, -10}},
                                     std::pair{Vector2{-6, 6}, Vector2{7, 7}})),
    [](const testing::TestParamInfo<std::tuple<Vector2, std::pair<Vector2, Vector2>>>& info) {
        const Vector2 size = std::get<0>(info.param);
        return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + "_" +
               std::to_string(info.index);
    });

TEST_P(TitrationContinueSlipTest, APressOnContinueLetGoBesideItClicksNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheGreeting());
    const auto& dialogue = TheDialogue();
    const auto focusedNow = [] { return GetEngine().GetFocusManager()->GetFocusedObject(); };
    const Ptr<ViewModels::Focusable> focusedBefore = focusedNow();
    const std::string task = OpenTask();
    const float dragThreshold = Kelvo::UICamera::GetEventHandler()->MouseDragThreshold;
    const auto pressAndSlip = [](Vector2 at, Vector2 slip) {
        Kelvo::InputFeed::MoveMouse(at);
        RunSeconds(1.5); // the page is read with the pointer at rest on Continue
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        // The hand slips over two frames between press and release.
        Kelvo::InputFeed::MoveMouse(at + slip * 0.5F);
        RunFrames(1);
        Kelvo::InputFeed::MoveMouse(at + slip);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(1.5);
    };
    const auto& [firstSlip, lastSlip] = std::get<1>(GetParam());
    for (const auto& [slip, page] : {std::pair{firstSlip, "Greeting"}, std::pair{lastSlip, "Briefing"}}) {
        ASSERT_EQ(dialogue.GetConversationId(), page);
        // Pressed two pixels inside the edge that the hand slips over, Continue is let go beside it, over the
        // dialogue's box or the room: a click on Continue while the slip is within the drag threshold, a drag of
        // nothing beyond it, and never a click on what lies behind.
        const Kelvo::Rect button = ScreenRectOfTheWidget("NextButton");
        const auto toEdge = [](float along, float min, float max, float centre) {
            return along > 0 ? max - 2 : along < 0 ? min + 2 : centre;
        };
        pressAndSlip({toEdge(slip.x, button.Min().x, button.Max().x, button.Center().x),
                      toEdge(slip.y, button.Min().y, button.Max().y, button.Center().y)},
                     slip);
        EXPECT_EQ(focusedNow(), focusedBefore) << page << ": a slip of (" << slip.x << ", " << slip.y
                                               << ") off Continue at " << button.ToString() << " focused a bench";
        const bool isClick = slip.Magnitude() < dragThreshold;
        EXPECT_EQ(dialogue.GetConversationId() != page || OpenTask() != task, isClick)
            << page << ": a slip of (" << slip.x << ", " << slip.y << ") off Continue";
        if (!isClick) {
            // The same slip from the middle stays on Continue and is a click on it.
            pressAndSlip(ScreenRectOfTheWidget("NextButton").Center(), slip);
            EXPECT_EQ(focusedNow(), focusedBefore) << page << ": a slip on Continue focused a bench";
        }
    }
    EXPECT_NE(OpenTask(), task) << "the last Continue did not end the greeting";
    // Clicks that go on in place where Continue was fall on the room that its going laid bare under the resting
    // pointer: nobody aimed them at a bench.
    for (int click = 0; click < 3; ++click) {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(0.2);
    }
    RunSeconds(3);
    EXPECT_EQ(focusedNow(), focusedBefore) << "the view flew to a bench after the greeting's last Continue";
}

/// A button of the tablet that goes at its own click: Put away, which lowers the tablet from the theory page or at the
/// titration bench over the room; an answer to the last question, which gives way to its reply and Continue; or that
/// Continue, which brings the question back after a wrong answer and the end's page, with its Leave the lab, after the
/// right one.
enum class GoneButton {
    PutAwayFromTheTheory,
    PutAwayAtTheBench,
    WrongAnswer,
    RightAnswer,
    ContinueAfterAWrongAnswer,
    ContinueAfterTheRightAnswer
};

constexpr std::array GoneButtons = {
    GoneButton::PutAwayFromTheTheory, GoneButton::PutAwayAtTheBench,         GoneButton::WrongAnswer,
    GoneButton::RightAnswer,          GoneButton::ContinueAfterAWrongAnswer, GoneButton::ContinueAfterTheRightAnswer};

std::string NameOfWindowAndButton(const testing::TestParamInfo<std::tuple<Vector2, GoneButton>>& info) {
    constexpr std::array<const char*, GoneButtons.size()> names = {
        "PutAwayFromTheTheory", "PutAwayAtTheBench",         "WrongAnswer",
        "RightAnswer",          "ContinueAfterAWrongAnswer", "ContinueAfterTheRightAnswer"};
    return Format("{0}x{1}_{2}", std::get<0>(info.param).x, std::get<0>(info.param).y,
                  names.at(static_cast<std::size_t>(std::get<1>(info.param))));
}

/// A learner who clicks a button of the tablet and goes on clicking in place, the mouse at rest, reaches nothing that
/// the button's going laid bare or brought under the pointer: not the bench or its things behind the lowered tablet,
/// not the reply's Continue, not an answer of the question come back, not Leave the lab. A move of a pixel then aims
/// there, and the click reaches what lies there.
class TitrationGoneButtonTest : public InTheWindowOfItsCase<TitrationPointerTest, Vector2, GoneButton> {
protected:
    static GoneButton Gone() { return std::get<1>(GetParam()); }
    static bool IsPutAway() {
        return Gone() == GoneButton::PutAwayFromTheTheory || Gone() == GoneButton::PutAwayAtTheBench;
    }
    static const ViewModels::Viewable& Find(const std::string& id) {
        return CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id));
    }

    /// Plays the lab to where the button shows on the raised tablet, and gives it.
    const ViewModels::Viewable& PlayToTheButton() {
        switch (Gone()) {
        case GoneButton::PutAwayFromTheTheory:
            StartTheLab();
            RunSeconds(1);
            for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
                Click(id);
            }
            ClickUntilTheTaskEnds("TheoryTab");
            EXPECT_EQ(OpenTask(), "ReadTheory");
            return Find("PutAwayButton");
        case GoneButton::PutAwayAtTheBench:
            WalkToTheTitrationBench();
            EXPECT_EQ(OpenTask(), "TakePipette");
            Click("Tablet");
            EXPECT_TRUE(RunUntil([] { return Testing::IsTheTabletRaised(); }, 3));
            RunSeconds(1);
            return Find("PutAwayButton");
        default:
            break;
        }
        SaveAsTheMissionOpens("WatchFilm");
        StartResumed();
        EXPECT_TRUE(RunUntil([this] { return OpenTask() == "AnswerReaction" && Testing::IsTheTabletRaised(); }, 60))
            << OpenTask();
        RunSeconds(1);
        const bool isRight = Gone() == GoneButton::RightAnswer || Gone() == GoneButton::ContinueAfterTheRightAnswer;
        const ViewModels::Viewable& answer = AnswerThatIs(isRight);
        if (Gone() == GoneButton::WrongAnswer || Gone() == GoneButton::RightAnswer) {
            return answer;
        }
        ClickTheWidgetOf(answer);
        EXPECT_TRUE(RunUntil([] { return Find("NextButton").IsVisibleInHierarchy(); }, 3));
        RunSeconds(1);
        return Find("NextButton");
    }
    /// Whether the button's click has done what it does.
    static bool HasGone() {
        switch (Gone()) {
        case GoneButton::PutAwayFromTheTheory:
        case GoneButton::PutAwayAtTheBench:
            return !Testing::IsTheTabletRaised();
        case GoneButton::WrongAnswer:
        case GoneButton::RightAnswer:
            return Attempts() == 1 && Find("NextButton").IsVisibleInHierarchy();
        case GoneButton::ContinueAfterAWrongAnswer:
            return !Find("NextButton").IsVisibleInHierarchy();
        case GoneButton::ContinueAfterTheRightAnswer:
            return Find("ResultPage").IsVisibleInHierarchy();
        }
        return false;
    }
    static int Attempts() {
        return CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("ReactionQuiz"))
            .GetAttemptCount();
    }
    /// The pixel of the button that a learner presses where what comes next lies under it, if anything does: the end's
    /// Leave the lab, or a thing of the room behind the held tablet. The middle elsewhere.
    static Vector2 PixelOverWhatComesNext(const ViewModels::Viewable& button) {
        const Kelvo::Rect widget = ScreenRectOfTheWidgetOf(button);
        if (Gone() == GoneButton::ContinueAfterTheRightAnswer) {
            const Kelvo::Rect leave = ScreenRectOfTheWidgetOf(Find("LeaveButton"), true);
            const Vector2 low = Vector2::Max(widget.Min(), leave.Min());
            const Vector2 high = Vector2::Min(widget.Max(), leave.Max());
            return low.x < high.x && low.y < high.y ? (low + high) / 2 : widget.Center();
        }
        const Kelvo::Transform& hand =
            Cast<Views::ViewableView>(Find("LeftHand").GetView())->GetGameObject()->GetTransform();
        return Testing::PixelOverTheRoomBehind(widget, hand).value_or(widget.Center());
    }
};

INSTANTIATE_TEST_SUITE_P(WindowsAndButtons, TitrationGoneButtonTest,
                         testing::Combine(testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                                          testing::ValuesIn(GoneButtons)),
                         NameOfWindowAndButton);

TEST_P(TitrationGoneButtonTest, ClicksGoingOnWhereItWasReachNothingUntilThePointerMoves) {
    const ViewModels::Viewable& button = PlayToTheButton();
    ASSERT_FALSE(HasFailure());
    const Vector2 pixel = PixelOverWhatComesNext(button);
    const Vector2 at{std::round(pixel.x), std::round(static_cast<float>(Kelvo::Screen::GetHeight()) - 1 - pixel.y)};
    const Testing::ClickedAway clicked{.Name = Cast<Views::ViewableView>(button.GetView())->GetGameObject()->GetName(),
                                       .Click = [&] { ClickAimedOnDesktop(at); },
                                       .Nudge = [&] { PointOnDesktop(at + Vector2{1, 0}); },
                                       .Hold = [this](bool isPressed) { HoldOnDesktop(isPressed); },
                                       .HasGone = HasGone};
    const Ptr<ViewModels::Focusable> focused = GetEngine().GetFocusManager()->GetFocusedObject();
    // The answer clicked counts once.
    const bool isAnswer = Gone() == GoneButton::WrongAnswer || Gone() == GoneButton::RightAnswer;
    const int attempts = IsPutAway() ? 0 : Attempts() + (isAnswer ? 1 : 0);
    EXPECT_THAT(Testing::WhatClicksGoingOnWhereItWentReach(clicked), testing::IsEmpty());
    Testing::CapturePicture(Format("gone-button-{0}", NameOfWindowAndButton({GetParam(), 0})));
    EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), focused) << "the view flew to a bench";
    EXPECT_EQ(Testing::IsTheTabletRaised(), !IsPutAway());
    EXPECT_FALSE(Kelvo::Application::IsQuitRequested()) << "a click in place left the lab";
    if (!IsPutAway()) {
        EXPECT_EQ(Attempts(), attempts) << "a click in place answered";
        EXPECT_TRUE(HasGone()) << "a click in place went on past the page that the button brought";
    }
    EXPECT_THAT(Testing::WhatAMoveWhereItWentFailsToAimAt(clicked), testing::IsEmpty());
}

/// The beaker's layers as the learner sees them: high in each, on the glass's side toward the eye, the mean colour of a
/// few pixels across; and how many rows of pixels each layer spans there. Lower down a clear layer shows what lies at
/// the bottom through it.
struct LayerAsSeen {
    Kelvo::Color Color;
    float Rows;
};
std::vector<LayerAsSeen> LayersAsSeen(const Kelvo::Image& picture, const Views::ContainerView& view) {
    Kelvo::LiquidRenderer& liquid = *view.GetLiquidRenderer();
    const Kelvo::Bounds body = liquid.GetGameObject().GetComponent<Kelvo::Renderer>()->GetBounds();
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    Vector3 toEye = eye.GetTransform().GetPosition() - body.Center;
    toEye.y = 0;
    const Vector3 front = body.Center + toEye.Normalized() * 0.7f * std::min(body.Extents().x, body.Extents().z);
    const float bottom = body.Min().y;
    const float height = liquid.GetSurfaceHeight() - bottom;
    const float level = liquid.GetLevel();
    const auto pixelAt = [&](float share) {
        return eye.WorldToScreenPoint({front.x, bottom + height * share / level, front.z});
    };
    std::vector<LayerAsSeen> layers;
    float below = 0;
    for (const Kelvo::LiquidLayer& layer : liquid.Layers) {
        const Vector3 middle = pixelAt(below + layer.Amount * 0.8f);
        Kelvo::Color sum{0, 0, 0, 1};
        constexpr int Count = 5;
        for (int step = 0; step < Count; ++step) {
            const Kelvo::Color color =
                picture.At(static_cast<int>(middle.x) + 2 * (step - Count / 2), static_cast<int>(middle.y)).ToColor();
            sum = {sum.r + color.r / Count, sum.g + color.g / Count, sum.b + color.b / Count, 1};
        }
        layers.push_back({sum, std::abs(pixelAt(below + layer.Amount).y - pixelAt(below).y)});
        below += layer.Amount;
    }
    return layers;
}

/// Salt under water under oil: three layers, each a colour of its own that the eye tells from its neighbours.
void ExpectThreeLayersToBeToldApart(const Kelvo::Image& picture, const Views::ContainerView& beaker) {
    const std::vector<LayerAsSeen> layers = LayersAsSeen(picture, beaker);
    ASSERT_EQ(layers.size(), 3U);
    const auto describe = [](const LayerAsSeen& layer) {
        return Format("({0}, {1}, {2}) over {3} rows", std::lround(layer.Color.r * 255),
                      std::lround(layer.Color.g * 255), std::lround(layer.Color.b * 255), layer.Rows);
    };
    for (size_t i = 0; i + 1 < layers.size(); ++i) {
        EXPECT_GT(Testing::ColorDifference(layers[i].Color, layers[i + 1].Color), 15)
            << "layer " << i << " " << describe(layers[i]) << " looks like layer " << i + 1 << " "
            << describe(layers[i + 1]);
    }
    EXPECT_GT(layers[0].Color.Grayscale(), layers[1].Color.Grayscale() + 0.08f)
        << "the salt " << describe(layers[0]) << " is not the white under the water " << describe(layers[1]);
    for (const LayerAsSeen& layer : layers) {
        EXPECT_GE(layer.Rows, 3) << describe(layer) << " is too thin to see";
    }
}

/// At the second bench, resumed there, each card's thing flashes alone too; and the card that asks the learner to look
/// at the three layers leaves them in view until the learner raises the tablet for the question about them.
TEST_P(TitrationGuidanceTest, AtTheSecondBenchTheLayersStayInViewUntilTheLearnerAsksForTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    using Road = std::vector<std::pair<std::string, std::string>>;
    for (const auto& [task, id] : Road{{"TakeSalt", "SaltJar"},
                                       {"DissolveSalt", "Brine"},
                                       {"SaturateWater", "Brine"},
                                       {"ReturnSalt", "SaltSpot"},
                                       {"TakeOil", "OilBottle"}}) {
        ASSERT_TRUE(RunUntil([this, task] { return OpenTask() == task; }, 30)) << OpenTask();
        ASSERT_NO_FATAL_FAILURE(ExpectWhatTheCardNamesToFlashAlone(id));
        ClickAndWaitUntilTheTaskEnds(id);
    }
    ASSERT_EQ(OpenTask(), "PourOil");
    ASSERT_NO_FATAL_FAILURE(ExpectWhatTheCardNamesToFlashAlone("Brine"));
    Click("Brine");
    for (int drag = 0; drag < 8 && OpenTask() == "PourOil"; ++drag) {
        DragLeft(300);
    }
    ASSERT_EQ(OpenTask(), "ReturnOil");
    // A plain click ends the pour, and the bottle goes back on its place.
    Click("OilSpot");
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5));
    ClickUntilTheTaskEnds("OilSpot");
    // The layers settle while the learner looks: nothing rises over the beaker until the learner asks for it.
    const auto& tablet = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand"));
    for (int moment = 0; moment < 16; ++moment) {
        RunSeconds(0.5);
        ASSERT_FALSE(tablet.IsKivtabEnlarged()) << "the tablet rises over the beaker " << (moment + 1) * 0.5
                                                << " s after the bottle went back, at " << OpenTask();
    }
    const Kelvo::Image picture =
        Testing::CapturePicture(Format("layers-{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    ASSERT_NO_FATAL_FAILURE(ExpectThreeLayersToBeToldApart(
        picture, CastOrThrow<Views::ContainerView>(
                     CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Brine")).GetView())));
    const Kelvo::Rect beaker = ScreenRectOf("Brine");
    const Kelvo::Rect card = ScreenRectOfTheTaskCard();
    EXPECT_FALSE(Overlap(beaker, card)) << "the card at " << card.ToString() << " covers the beaker";
    EXPECT_TRUE(beaker.x >= 0 && beaker.y >= 0 && beaker.Max().x <= float(Kelvo::Screen::GetWidth()) &&
                beaker.Max().y <= float(Kelvo::Screen::GetHeight()))
        << "the beaker is cut off at " << beaker.ToString();
    EXPECT_EQ(OpenTask(), "LookAtLayers");
    EXPECT_TRUE(Text::Contains(Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"),
                               "click your tablet"));
    ASSERT_NO_FATAL_FAILURE(ExpectWhatTheCardNamesToFlashAlone("Tablet"));
    Click("Tablet");
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "AnswerLayers"; }, 5)) << OpenTask();
    RunSeconds(2);
    EXPECT_TRUE(tablet.IsKivtabEnlarged());
    EXPECT_TRUE(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Dialogue")).IsVisible())
        << "the question does not show on the raised tablet";
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// A lab resumed at any of its saves lights what its open step names, and no arrow points anywhere else, before the
/// learner does anything and while the resumed step plays on.
class TitrationResumedGuidanceTest : public TitrationPointerTest, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Saves, TitrationResumedGuidanceTest, testing::Values("GoToSolutions", "WatchFilm", ""),
                         [](const testing::TestParamInfo<std::string>& task) {
                             return task.param.empty() ? std::string("Finished") : task.param;
                         });

TEST_P(TitrationResumedGuidanceTest, OnlyWhatTheOpenStepNamesStandsOut) {
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens(GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    for (int moment = 0; moment < 24; ++moment) {
        RunSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyWhatTheStepNamesToStandOut());
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// While the tablet goes down, or comes up, a click lands on what the learner sees beside it: a click in the room
/// never raises the tablet just put away, whatever it passes over, and the bench clicked through it is walked to; one
/// in the room while the tablet rises leaves the tablet rising and the room as it was. Each click is given at a
/// forced moment of the move, on the bench and at points across the room.
TEST_F(TitrationPointerTest, AClickInTheRoomWhileTheTabletMovesLeavesItGoingWhereItWent) {
    ASSERT_NO_FATAL_FAILURE(OpenTheTheoryPage());
    RunSeconds(1);
    auto& hand = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand"));
    const float width = static_cast<float>(Kelvo::Screen::GetWidth());
    const float height = static_cast<float>(Kelvo::Screen::GetHeight());
    const auto press = [](Vector2 point) {
        Kelvo::InputFeed::MoveMouse(point);
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(1);
    };
    // The bench as the learner sees it from where the lab starts, and two points of the room about it.
    const Vector2 bench = ScreenPointOf("TitrationBench");
    const std::vector<Vector2> aims{bench, {0.5f * width, 0.25f * height}, {0.85f * width, 0.7f * height}};
    // The tablet's move takes 0.65 s, and the press that starts it two frames.
    const std::vector<double> moments{0.0, 0.08, 0.2, 0.35, 0.5};
    for (const double moment : moments) {
        for (size_t aim = 0; aim < aims.size(); ++aim) {
            RunSeconds(1.5);
            if (!hand.IsKivtabEnlarged()) {
                Click("Tablet");
            }
            ASSERT_TRUE(hand.IsKivtabEnlarged());
            press(ScreenPointOf("PutAwayButton"));
            ASSERT_FALSE(hand.IsKivtabEnlarged());
            const bool isAtTheBench = OpenTask() != "GoToTitration";
            RunSeconds(moment);
            press(aims[aim]);
            RunSeconds(1.5);
            EXPECT_FALSE(hand.IsKivtabEnlarged()) << "a click at " << aims[aim].x << ", " << aims[aim].y << ", "
                                                  << moment << " s into the move down, raised the tablet again";
            if (aim == 0 && !isAtTheBench) {
                EXPECT_NE(OpenTask(), "GoToTitration")
                    << "a click on the bench " << moment << " s into the move down did not walk there";
            }
        }
    }
    // Raised by a click, the tablet rises over the room, which takes no click in the meantime.
    for (const double moment : moments) {
        RunSeconds(1.5);
        ASSERT_FALSE(hand.IsKivtabEnlarged());
        const std::string task = OpenTask();
        press(ScreenPointOf("Tablet"));
        ASSERT_TRUE(hand.IsKivtabEnlarged());
        RunSeconds(moment);
        press({0.85f * width, 0.5f * height});
        RunSeconds(1.5);
        EXPECT_TRUE(hand.IsKivtabEnlarged()) << "a click in the room " << moment << " s into the move up lowered it";
        EXPECT_EQ(OpenTask(), task) << "a click in the room " << moment << " s into the move up was taken";
        press(ScreenPointOf("PutAwayButton"));
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// A lab resumed at any of its saves shows on its card only what is still to do: from the first frame that it draws,
/// the card reads as the open step, and it changes with the step, never reading on as a step that is done, such as
/// "Follow along to the next bench." once the view stands at that bench.
TEST_P(TitrationResumedGuidanceTest, TheCardReadsAsTheOpenStepFromTheFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens(GetParam()));
    BeginResumed();
    // The card's text as it is drawn, or nothing while none shows.
    const auto shownCard = [] {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            const Ptr<Kelvo::Transform> card = label->GetTransform().GetParent();
            if (card && card->GetGameObject().GetName() == "Instructions" &&
                label->GetGameObject().IsActiveInHierarchy() && label->GetAlpha() > 0.05f &&
                Kelvo::UIPanel::Find(label->GetGameObject())->GetFinalAlpha() > 0.05f) {
                return label->GetText();
            }
        }
        return std::string();
    };
    // The quest moves on at the step after the one that ends a task, and the card follows it in that frame.
    int framesBehind = 0;
    int framesShown = 0;
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1);
        const std::string card = shownCard();
        if (!ViewModels::Engine::HasDefault() || card.empty()) {
            continue;
        }
        ++framesShown;
        const std::string open = Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay");
        framesBehind = card == open ? 0 : framesBehind + 1;
        EXPECT_LE(framesBehind, 1) << "at frame " << frame << " the card reads \"" << card << "\" where the open step "
                                   << OpenTask() << " reads \"" << open << "\"";
    }
    EXPECT_TRUE(GetParam().empty() || framesShown > 0) << "no card shows";
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The card asks for clicks on the tap, four in a row: every one is taken and adds its portion, whenever it comes, at
/// every gap after the click before from one frame to half a second, and at no frame while the card asks does the tap
/// still answer a click before, which would refuse the next one.
TEST_F(TitrationPointerTest, EveryClickOnTheTapThatTheCardAsksForIsTakenAtAnyGapAfterTheLast) {
    ASSERT_NO_FATAL_FAILURE(BringTheFlaskUnderTheBurette());
    ASSERT_EQ(OpenTask(), "AddMillilitres");
    auto& tap = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Tap"));
    const Ptr<ViewModels::Triggers::Trigger> trigger = (*tap.GetTriggers())[0];
    int drops = 0;
    ViewModels::Action::WhenInvoked() += {Testing::Owner(), [&](const ViewModels::ActionEventArgs& event) {
                                              drops += &event.Action == trigger->GetActions().Get() ? 1 : 0;
                                          }};
    std::vector<std::string> refusing;
    GetEngine().EngineUpdate += {Testing::Owner(), [&](double) {
                                     const auto card =
                                         Cast<ViewModels::GUI::GUILabel>(GetEngine().GetLookup()->Find("Instructions"));
                                     if (card && card->IsVisibleInHierarchy() && !card->GetText().empty() &&
                                         tap.IsStillAnsweringAClick() && refusing.size() < 5) {
                                         refusing.push_back(Format("{0}: {1}", OpenTask(), card->GetText()));
                                     }
                                 }};
    const auto added = [] {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(GetEngine().GetLookup()->Find("AddedBase"), "Value")
            ->GetValue()
            .As<double>();
    };
    Kelvo::InputFeed::MoveMouse(ScreenPointOf("Tap"));
    RunFrames(2);
    int clicks = 0;
    for (int gap = 1; gap <= 25 && OpenTask() == "AddMillilitres"; ++gap) {
        const int clicksBefore = tap.GetClickCount();
        const double before = added();
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(1);
        ++clicks;
        EXPECT_EQ(tap.GetClickCount(), clicksBefore + 1)
            << "the tap refused a click " << gap << " frames after the last";
        EXPECT_NEAR(added(), before + 1, 1e-6) << "a click " << gap << " frames after the last added no millilitre";
        RunFrames(gap);
    }
    EXPECT_GE(clicks, 4);
    EXPECT_EQ(drops, clicks);
    EXPECT_THAT(refusing, testing::IsEmpty());
}

/// The burette's tap stays shut, its drop held at the tip, until it is opened: the learner sees drops fall only while
/// millilitres are added. Opened as its click opens it, one drop falls and the tap shuts again.
TEST_F(TitrationPointerTest, TheTapDripsOnlyWhileItIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    GetEngine().GetFocusManager()->Focus(
        &CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("TitrationBench")), true);
    RunSeconds(2);
    const auto view =
        Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Tap")).GetView());
    ASSERT_TRUE(view && view->GetGameObject());
    const Ptr<Kelvo::Transform> drop = view->GetGameObject()->GetTransform().Find("Drop");
    ASSERT_TRUE(drop);
    // How far the drop lies below where it rests, at each of the next frames for so many seconds.
    const Vector3 rest = drop->GetLocalPosition();
    const auto fallFor = [&](double seconds) {
        float farthest = 0;
        for (double time = 0; time < seconds; time += 0.02) {
            RunSeconds(0.02);
            farthest = std::max(farthest, rest.y - drop->GetLocalPosition().y);
        }
        return farthest;
    };
    EXPECT_LT(fallFor(2), 0.001f) << "the shut tap drips";
    auto& tap = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find("Tap"));
    auto& states = CastOrThrow<ViewModels::StateGroup>(*tap.GetStateGroups()->FindBaseItem("TapStates"));
    const auto go = [&](std::string_view id) {
        states.GotoState(&CastOrThrow<ViewModels::State>(*states.GetStates()->FindBaseItem(id)));
    };
    go("Dripping");
    EXPECT_GT(fallFor(0.4), 0.03f) << "the open tap lets no drop fall";
    go("Closed");
    RunSeconds(0.2);
    EXPECT_LT(fallFor(2), 0.001f) << "the tap drips on after it shut";
}

/// The theory page's picture is downloaded into the data folder's image cache on the first run; a later run shows it
/// from there, in each language.
TEST_F(TitrationPointerTest, TheTheoryPagesPictureShowsAgainFromTheCache) {
    ExpectTheTheoryPictureFromTheCache("en_US");
}

TEST_F(TitrationPointerTest, TheTheoryPagesPictureShowsAgainFromTheCacheInGerman) {
    ExpectTheTheoryPictureFromTheCache("de_DE");
}

TEST_F(TitrationPointerTest, ALongTooltipShownForTheFirstTimeLiesWhollyInThePicture) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    // The acid bottle stands near the left edge, and its name is the longest on the bench.
    Kelvo::InputFeed::MoveMouse(ScreenPointOf("Acid"));
    RunSeconds(1.5);
    Ptr<Kelvo::UILabel> label;
    for (const Ptr<Kelvo::UILabel>& each : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        label = each->GetText().find("Hydrochloric acid") != std::string::npos ? each : label;
    }
    ASSERT_TRUE(label);
    // The label, and the card under it where it has one.
    std::vector<Ptr<const Kelvo::UIWidget>> widgets{label};
    if (const Ptr<Kelvo::UISprite> card =
            label->GetTransform().GetParent()->GetGameObject().GetComponentInChildren<Kelvo::UISprite>()) {
        widgets.emplace_back(card);
    }
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    for (const Ptr<const Kelvo::UIWidget>& widget : widgets) {
        for (const Vector3 corner : widget->GetWorldCorners()) {
            const Vector3 pixel = camera.WorldToScreenPoint(corner);
            EXPECT_GE(pixel.x, 0);
            EXPECT_LE(pixel.x, 960);
            EXPECT_GE(pixel.y, 0);
            EXPECT_LE(pixel.y, 540);
        }
    }
}

/// The pH curve that the learner plotted before the lab was closed is drawn on the monitor again after the resume.
TEST_F(TitrationPointerTest, AResumedLabDrawsTheCurvePlottedBeforeTheSaveOnTheMonitor) {
    // The walkthrough played to its end leaves the save of the finished lab, the curve plotted.
    const std::filesystem::path lab = Testing::TempFolder() / "titration";
    const Testing::CommandOutcome played =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor", lab.string(), "--headless", "--data-dir",
                             (Testing::TempFolder() / "played").string(), "--replay",
                             QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml"});
    ASSERT_EQ(played.ExitCode, 0) << played.Output;
    Program::ProgramOptions options;
    options.SimulationFolder = lab.string();
    options.DataDirectory = (Testing::TempFolder() / "titration-pointer").string();
    options.IsResume = true;
    Program::ApplyOptionsToSettings(options);
    Program::RegisterStartScenes(options);
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    // The finished lab opens with its result on the raised tablet, which the learner puts away.
    RunSeconds(1);
    ASSERT_FALSE(GetEngine().GetMediaCenter()->IsShowMedia());
    CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand")).ShrinkKivtab();
    GetEngine().GetFocusManager()->Focus(
        &CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("TitrationBench")), true);
    RunSeconds(3);
    // The pink line with its dots, where an empty plot has none: the curve runs across the plot from its first volume
    // to its last, so that it shows pink in about a pixel of every few columns of the plot as it is drawn, however
    // large the window draws the plot.
    const Kelvo::Rect plot = ScreenRectOf("Monitor");
    EXPECT_GT(static_cast<float>(PinkPixelsIn(plot)), plot.width / 8) << "on the plot drawn at " << plot.ToString();
}

/// A save that fails on a full disk is told on the screen, where the learner sees it, and goes away with its button.
TEST_F(TitrationPointerTest, AFailedSaveIsToldOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(1);
    Testing::ExpectLogged("An exception occured during SaveGame");
    {
        const Testing::FullDisk full(4 * 1024);
        GetEngine().SaveGame("");
        // The disk is full while the save is written, which the lab does not wait for.
        Helpers::Serialization::SaveWriter::Settle();
        RunSeconds(1);
    }
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("An exception occured during SaveGame")));
    const auto shown = [](std::string_view text) {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetText().find(text) != std::string::npos && label->GetGameObject().IsActiveInHierarchy()) {
                return label;
            }
        }
        return Ptr<Kelvo::UILabel>();
    };
    EXPECT_TRUE(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Message")).IsVisible());
    const Ptr<Kelvo::UILabel> title = shown("Your progress was not saved");
    ASSERT_TRUE(title);
    EXPECT_TRUE(shown("autosave.xml"));
    // Drawn over the scene, in the middle of the screen.
    const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(title->GetGameObject().GetLayer())
                                       ->GetGameObject()
                                       .GetComponent<Kelvo::Camera>();
    for (const Vector3 corner : title->GetWorldCorners()) {
        const Vector3 pixel = camera.WorldToScreenPoint(corner);
        EXPECT_TRUE(pixel.x >= 0 && pixel.x <= 960 && pixel.y >= 0 && pixel.y <= 540) << pixel.x << ", " << pixel.y;
    }
    Draw();
    const auto& dialog = CastOrThrow<Core::MessageDialog>(*GetEngine().GetMessageDialog());
    const Ptr<Kelvo::UILabel> ok = shown(dialog.GetButtons()->GetItem(0)->GetText());
    ASSERT_TRUE(ok);
    const Vector3 middle = camera.WorldToScreenPoint(ok->GetTransform().GetPosition());
    Kelvo::InputFeed::MoveMouse({middle.x, middle.y});
    RunFrames(2);
    Kelvo::InputFeed::SetMouseButton(0, true);
    RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, false);
    RunSeconds(1);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_FALSE(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Message")).IsVisible());
}

/// What comes between the learner's aim at the failed save's OK and its release: another save that fails or goes
/// well, or a message of the lab's own shown over the notice.
enum class NoticeInterference { None, AnotherFailure, ASuccess, ALabMessage, TheWindowResized };
enum class ClickMoment { BeforeTheMove, BetweenMoveAndPress, BetweenPressAndRelease };

constexpr const char* NoticeTitle = "Your progress was not saved";
constexpr const char* LabTitle = "A message of the lab";

struct NoticeOrder {
    NoticeInterference What;
    ClickMoment At;
    /// The titles that the learner still finds shown after that click, answered in turn by a click on each OK.
    std::vector<std::string> ThenShown;
};

void PrintTo(const NoticeOrder& order, std::ostream* stream) {
    *stream << static_cast<int>(order.What) << "@" << static_cast<int>(order.At);
}

/// The notice of a failed save, answered by the mouse while other things happen.
class TitrationFailedSaveTest : public TitrationPointerTest {
protected:
    static Core::MessageDialog& Dialog() { return CastOrThrow<Core::MessageDialog>(*GetEngine().GetMessageDialog()); }

    static void Save(bool fails) {
        std::optional<Testing::FullDisk> full;
        if (fails) {
            full.emplace(4 * 1024);
        }
        GetEngine().SaveGame("");
        Helpers::Serialization::SaveWriter::Settle();
        RunFrames(1);
    }

    void Interfere(NoticeInterference what) {
        switch (what) {
        case NoticeInterference::AnotherFailure:
            Save(true);
            break;
        case NoticeInterference::ASuccess:
            Save(false);
            break;
        case NoticeInterference::ALabMessage:
            Dialog().Show(LabTitle, "The lab has something to say.", Model::Enums::MessageDialogButtons::Ok, {});
            RunFrames(1);
            break;
        case NoticeInterference::TheWindowResized:
            // The window takes its new shape over a few frames, and the notice its new place, away from the pointer.
            GetWindow().Resize(1280, 720);
            RunSeconds(0.1);
            break;
        case NoticeInterference::None:
            break;
        }
    }

    /// Where the dialog's OK is drawn, in pixels.
    static Vector2 OkPixel() {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetText() == Dialog().GetButtons()->GetItem(0)->GetText() &&
                label->GetGameObject().IsActiveInHierarchy()) {
                const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(label->GetGameObject().GetLayer())
                                                   ->GetGameObject()
                                                   .GetComponent<Kelvo::Camera>();
                const Vector3 middle = camera.WorldToScreenPoint(label->GetTransform().GetPosition());
                return {middle.x, middle.y};
            }
        }
        throw InvalidOperationException("The dialog shows no OK");
    }

    /// The learner aims at OK and clicks it, with `what` coming at the moment given.
    void ClickOk(NoticeInterference what = NoticeInterference::None, ClickMoment at = ClickMoment::BeforeTheMove) {
        if (at == ClickMoment::BeforeTheMove) {
            Interfere(what);
        }
        Testing::AimAt(OkPixel());
        RunFrames(1);
        if (at == ClickMoment::BetweenMoveAndPress) {
            Interfere(what);
        }
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        if (at == ClickMoment::BetweenPressAndRelease) {
            Interfere(what);
        }
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(1);
    }

    /// Opens the lab and has its save fail, which the notice tells.
    void FailTheFirstSave() {
        ASSERT_NO_FATAL_FAILURE(StartTheLab());
        RunSeconds(1);
        Testing::ExpectLogged("An exception occured during SaveGame");
        Save(true);
        RunSeconds(1);
        ASSERT_TRUE(Dialog().IsVisible());
        ASSERT_EQ(Dialog().GetTitle(), NoticeTitle);
        Draw();
    }
};

/// A notice that comes up under the resting pointer answers no press made at once, which aimed at what lay there
/// before; a move onto its OK does.
TEST_F(TitrationFailedSaveTest, ANoticeThatRisesUnderTheRestingPointerTakesAClickOnceAimedAt) {
    ASSERT_NO_FATAL_FAILURE(FailTheFirstSave());
    ClickOk();
    ASSERT_FALSE(Dialog().IsVisible());
    RunSeconds(1);
    Save(true);
    ASSERT_TRUE(Dialog().IsVisible());
    for (const bool isPressed : {true, false}) {
        Kelvo::InputFeed::SetMouseButton(0, isPressed);
        RunFrames(1);
    }
    RunSeconds(1);
    EXPECT_TRUE(Dialog().IsVisible());
    ClickOk();
    EXPECT_FALSE(Dialog().IsVisible());
    TakeErrors();
}

class TitrationFailedSaveOrderTest : public TitrationFailedSaveTest, public testing::WithParamInterface<NoticeOrder> {};

/// A failed save's notice goes away with its OK whatever comes as the learner clicks it: a second failure tells the
/// same notice, a save that goes well leaves it for the learner to answer, and a message of the lab's shown over it is
/// answered first, the notice coming back after it.
TEST_P(TitrationFailedSaveOrderTest, TheNoticeGoesAwayWithItsOk) {
    const NoticeOrder& order = GetParam();
    ASSERT_NO_FATAL_FAILURE(FailTheFirstSave());
    ClickOk(order.What, order.At);
    std::vector<std::string> shown;
    for (int answered = 0; answered < 4 && Dialog().IsVisible(); ++answered) {
        shown.push_back(Dialog().GetTitle());
        ClickOk();
    }
    EXPECT_EQ(shown, order.ThenShown);
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_FALSE(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Message")).IsVisible());
    TakeErrors();
}

std::vector<NoticeOrder> NoticeOrders() {
    using enum NoticeInterference;
    std::vector<NoticeOrder> orders{{None, ClickMoment::BeforeTheMove, {}}};
    for (const ClickMoment at :
         {ClickMoment::BeforeTheMove, ClickMoment::BetweenMoveAndPress, ClickMoment::BetweenPressAndRelease}) {
        orders.push_back({AnotherFailure, at, {}});
        orders.push_back({ASuccess, at, {}});
        // A click that the notice moves away from before it ends lands beside it and answers nothing.
        orders.push_back(
            {TheWindowResized, at,
             at == ClickMoment::BeforeTheMove ? std::vector<std::string>{} : std::vector<std::string>{NoticeTitle}});
        // A message shown over the notice once the learner has aimed is new to them: the click does not answer it.
        orders.push_back({ALabMessage, at,
                          at == ClickMoment::BeforeTheMove ? std::vector<std::string>{NoticeTitle}
                                                           : std::vector<std::string>{LabTitle, NoticeTitle}});
    }
    return orders;
}

INSTANTIATE_TEST_SUITE_P(Orders, TitrationFailedSaveOrderTest, testing::ValuesIn(NoticeOrders()));

/// The moments, in frames after a failed save was told, at which the learner's pointer comes to where the notice's OK
/// is drawn and its button goes down; -1 is before the save was given. The button goes up a frame after it went down.
struct NoticeMoment {
    const char* Name;
    int MoveAt;
    int PressAt;
    /// Whether that click answers the notice.
    bool IsAnswered;
};

void PrintTo(const NoticeMoment& moment, std::ostream* stream) {
    *stream << moment.Name;
}

class TitrationNoticeMomentTest : public TitrationFailedSaveTest, public testing::WithParamInterface<NoticeMoment> {};

/// A click on the notice's OK answers it however soon after it came up the pointer moved there and pressed, in the
/// frame that lays it out among them; a press begun before it showed, or made where the pointer rested as it came up,
/// answers nothing, and the next click aimed at it does.
TEST_P(TitrationNoticeMomentTest, AClickAimedAtTheNoticeAnswersItFromTheFrameItAppears) {
    const NoticeMoment& moment = GetParam();
    ASSERT_NO_FATAL_FAILURE(FailTheFirstSave());
    const Vector2 ok = OkPixel();
    ClickOk();
    ASSERT_FALSE(Dialog().IsVisible());
    // The pointer waits away from the notice, on the lab.
    Testing::AimAt({40, 40});
    RunSeconds(1);
    const auto at = [&](int frame) {
        if (moment.MoveAt == frame) {
            Kelvo::InputFeed::MoveMouse(ok);
        }
        if (moment.PressAt == frame) {
            Kelvo::InputFeed::SetMouseButton(0, true);
        }
        if (moment.PressAt + 1 == frame) {
            Kelvo::InputFeed::SetMouseButton(0, false);
        }
    };
    at(-1);
    RunFrames(1);
    {
        const Testing::FullDisk full(4 * 1024);
        GetEngine().SaveGame("");
        Helpers::Serialization::SaveWriter::Settle();
    }
    ASSERT_TRUE(Dialog().IsVisible()) << "the failure is told as the save is settled";
    for (int frame = 0; frame < 10; ++frame) {
        at(frame);
        RunFrames(1);
    }
    Kelvo::InputFeed::SetMouseButton(0, false);
    RunSeconds(1);
    EXPECT_EQ(Dialog().IsVisible(), !moment.IsAnswered);
    if (Dialog().IsVisible()) {
        ClickOk();
        EXPECT_FALSE(Dialog().IsVisible()) << "the next click aimed at the notice answers it";
    }
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(Moments, TitrationNoticeMomentTest,
                         testing::Values(NoticeMoment{"PressBegunBeforeItShowed", -1, -1, false},
                                         NoticeMoment{"RestingWhereItShows", -1, 2, false},
                                         NoticeMoment{"MovedAndPressedInTheFrameThatLaysItOut", 0, 0, true},
                                         NoticeMoment{"MovedInTheFrameThatLaysItOut", 0, 1, true},
                                         NoticeMoment{"MovedAFrameAfter", 1, 2, true},
                                         NoticeMoment{"MovedAndPressedAFrameAfter", 1, 1, true},
                                         NoticeMoment{"PressedAtOnceAfterTheMove", 3, 3, true},
                                         NoticeMoment{"MovedLater", 3, 6, true}),
                         [](const testing::TestParamInfo<NoticeMoment>& moment) { return moment.param.Name; });

/// The learner pours in a window of each shape: the box that tells what the vessel poured into contains stands beside
/// that vessel, whole in the picture, off the vessel poured from and over none of the things around, whatever the
/// contents make of its text.
class TitrationPouringBoxTest : public TitrationPointerSizeTest {
protected:
    /// The one box shown, beside `target` while `source` pours into it.
    void ExpectThePouringBoxBeside(const std::string& target, const std::string& source,
                                   const std::vector<std::string>& around, const std::string& when) const {
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        Testing::CapturePicture(Format("pouring-{0}x{1}-{2}-{3}", width, height, target, when));
        const std::vector<Kelvo::Rect> labels = ShownLabels();
        ASSERT_EQ(labels.size(), 1u) << "boxes shown while the " << source << " pours into the " << target << ", "
                                     << when;
        const Kelvo::Rect box = labels[0];
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.Max().x <= width && box.Max().y <= height)
            << "the box of the " << target << " is cut off at " << box.ToString() << ", " << when;
        ExpectToReadAs(box, target);
        for (const std::string& each : {target, source}) {
            const Kelvo::Rect vessel = ScreenRectOfTarget(each);
            EXPECT_FALSE(Overlap(box, vessel)) << "the box of the " << target << " at " << box.ToString()
                                               << " covers the " << each << " at " << vessel.ToString() << ", " << when;
        }
        // What takes no click while the learner pours, as the empty place that the bottle goes back to once it is
        // empty, may be covered where nothing else is free; what takes one, and a reading, not.
        std::vector<std::string> inView;
        for (const std::string& other : around) {
            const auto& element = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(other));
            const Ptr<BaseCollection<ViewModels::Screen>> screens = element.GetScreens();
            const bool isReading = screens && screens->GetCount() > 0;
            if (Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(other)).z > 0 &&
                (element.IsClickEnabled() || isReading)) {
                inView.push_back(other);
            }
            // A reading is read whole: the box leaves every corner of it in view.
            const Kelvo::Rect drawn = ScreenRectOfTarget(other);
            EXPECT_FALSE(isReading && Overlap(box, drawn))
                << "the box of the " << target << " at " << box.ToString() << " covers the reading " << other << " at "
                << drawn.ToString() << ", " << when;
        }
        ExpectToCoverNoneOf(box, target, inView);
        // Its lines are a list, read from the left.
        for (const Ptr<Kelvo::UILabel>& text : ShownLabelTexts()) {
            const bool isFromTheLeft = text->GetAlignment() == Kelvo::TextAlignment::Left ||
                                       (text->GetAlignment() == Kelvo::TextAlignment::Automatic &&
                                        Kelvo::GetPivotDirection(text->GetPivot()).x < 0);
            EXPECT_TRUE(isFromTheLeft) << "the lines of the box of the " << target << " are not read from the left, "
                                       << when;
        }
    }

    /// The texts of the hover labels that show now.
    static std::vector<Ptr<Kelvo::UILabel>> ShownLabelTexts() {
        std::vector<Ptr<Kelvo::UILabel>> shown;
        for (const Ptr<Kelvo::UIPanel>& panel : Kelvo::FindObjectsOfType<Kelvo::UIPanel>()) {
            if (panel->GetGameObject().IsActiveInHierarchy() && panel->GetAlpha() > 0.1f &&
                panel->GetGameObject().GetName().find("_GUID_") != std::string::npos) {
                const std::vector<Ptr<Kelvo::UILabel>> texts =
                    panel->GetGameObject().GetComponentsInChildren<Kelvo::UILabel>();
                shown.insert(shown.end(), texts.begin(), texts.end());
            }
        }
        return shown;
    }

    /// Pours in drags to the left until the open task ends, as PourAndLook does, but calling `look` at every frame
    /// with the moment that it is.
    void PourFrameByFrame(const std::function<void(const std::string& when)>& look) const {
        const std::string task = OpenTask();
        const Vector2 start{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                            static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
        for (int drag = 0; drag < 8 && OpenTask() == task; ++drag) {
            Kelvo::InputFeed::MoveMouse(start);
            RunFrames(2);
            Kelvo::InputFeed::SetMouseButton(0, true);
            for (int step = 1; step <= 20 && OpenTask() == task; ++step) {
                Kelvo::InputFeed::MoveMouse(start - Vector2{300.0f * static_cast<float>(step) / 20, 0});
                for (int frame = 0; frame < 3; ++frame) {
                    RunFrames(1);
                    look(Format("drag {0}, step {1}", drag + 1, step));
                }
            }
            Kelvo::InputFeed::SetMouseButton(0, false);
            for (int frame = 0; frame < 30 && OpenTask() == task; ++frame) {
                RunFrames(1);
                look(Format("after drag {0}", drag + 1));
            }
        }
        EXPECT_NE(OpenTask(), task);
    }

    /// Pours in drags until the open task ends, looking at the box before the first drag and after each.
    void PourAndLook(const std::string& target, const std::string& source, const std::vector<std::string>& around) {
        ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 5));
        RunSeconds(0.5);
        ExpectThePouringBoxBeside(target, source, around, "ready");
        const std::string task = OpenTask();
        for (int drag = 0; drag < 8 && OpenTask() == task; ++drag) {
            DragLeft(300);
            ExpectThePouringBoxBeside(target, source, around, Format("after drag {0}", drag + 1));
        }
        EXPECT_NE(OpenTask(), task);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationPouringBoxTest,
                         testing::Values(Vector2{800, 600}, Vector2{1280, 800}, Vector2{1280, 720},
                                         Vector2{1920, 1080}),
                         Testing::NameOfWindowSize);

TEST_P(TitrationPouringBoxTest, AtTheTitrationBenchTheFlasksBoxLeavesTheBottlesAndTheBeakerInView) {
    ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask());
    PourAndLook("Flask", "Beaker", {"Acid", "Indicator", "Burette", "Tap", "Meter", "Bin", "BeakerSpot"});
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// While the beaker pours, the flask stands where it stood: its box stays on one side of it from the moment that the
/// beaker is ready until the flask has taken it all, frame by frame, whatever the hand does and however the list of
/// what the flask holds grows, where it went from one side of the flask to another between one frame and the next.
TEST_P(TitrationPouringBoxTest, TheFlasksBoxKeepsItsSideWhileTheFlaskStaysPut) {
    ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask());
    ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 5));
    RunSeconds(0.5);
    const Kelvo::Rect flask = ScreenRectOfTarget("Flask");
    std::vector<std::string> sides;
    int looked = 0;
    const auto look = [&] {
        // The list that the flask shows while it is poured into, made from its own template, whatever other label
        // the pointer raises on the way.
        const std::vector<Kelvo::Rect> boxes = Testing::ShownLabelRects("RightTooltip");
        if (boxes.size() != 1) {
            return;
        }
        ++looked;
        const std::string side = Testing::SideOf(boxes[0], flask);
        if (sides.empty() || sides.back() != side) {
            sides.push_back(side);
            Testing::CapturePicture(Format("pouring-sides-{0}x{1}-{2}-{3}", Kelvo::Screen::GetWidth(),
                                           Kelvo::Screen::GetHeight(), sides.size(), side));
        }
    };
    PourFrameByFrame([&](const std::string&) { look(); });
    EXPECT_GT(looked, 100);
    EXPECT_EQ(ScreenRectOfTarget("Flask").ToString(), flask.ToString()) << "the flask moved";
    EXPECT_EQ(sides.size(), 1u) << "the box of the flask went " << testing::PrintToString(sides);
}

/// Every pour of the lab, played by mouse in windows of each shape, with every label looked at in every frame: from
/// the click that brings a vessel over another, while the hand pours or the learner tilts it stroke by stroke and
/// between the strokes, while the view turns to look into the vessel and back, and until the hands are at rest again,
/// each label shown, fading, gliding or at rest, lies whole in the picture, is read as its thing's and covers no other
/// thing's drawn outline and no button of the overlay.
class TitrationPourFrameTest : public TitrationPouringBoxTest {
protected:
    /// Clicks `id` and watches every frame until the hands are at rest, no vessel pours and the labels have settled.
    void ClickWatching(const std::string& id, const std::string& moment) {
        Watch.Watch(moment);
        // The pointer rests on the thing to click until its label shows.
        Kelvo::InputFeed::MoveMouse(ScreenPointOf(id));
        RunSeconds(1);
        ClickUntilTheTaskEnds(id);
        SettleWatching();
    }
    void SettleWatching() {
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
        RunSeconds(1.5);
        Watch.Watch("");
    }

    /// Clicks `target`, which brings the vessel in the hand over it, pours in drags until the open task ends, and ends
    /// the pour by a plain click on `end`, which the next task asks for; every frame watched.
    void PourInDragsWatching(const std::string& target, const std::string& end) {
        Watch.Watch("as the vessel comes over the " + target);
        Kelvo::InputFeed::MoveMouse(ScreenPointOf(target));
        RunSeconds(1);
        Click(target);
        ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 5));
        Watch.Watch("while the vessel pours into the " + target);
        PourFrameByFrame([](const std::string&) {});
        Watch.Watch("once the pour into the " + target + " has ended");
        RunSeconds(1.5);
        Watch.Watch("as the pour into the " + target + " is ended by a click on the " + end);
        ClickUntilTheTaskEnds(end);
        SettleWatching();
    }

    /// The pointer rests on each thing of the bench in turn, as `Testing::RestOnEachThingWatching` does.
    int RestOnEachThingWatching(const std::string& bench, const std::string& where) {
        const auto benchView = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(bench)).GetView());
        const std::string size = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        return Testing::RestOnEachThingWatching(
            *benchView->GetGameObject(), Watch, size + ", " + where, [](const ViewModels::Element& thing) {
                return Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(thing.GetId()));
            });
    }

    Testing::EveryLabelAtEveryFrame Watch;
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationPourFrameTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1280, 1024}),
                         Testing::NameOfWindowSize);

TEST_P(TitrationPourFrameTest, AtTheTitrationBenchEveryLabelAtEveryFrameOfEachPourCoversNothingElse) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ClickUntilTheTaskEnds("Pipette");
    ClickWatching("Acid", "the pipette draws the acid");
    ClickWatching("Flask", "the pipette fills the flask");
    ClickUntilTheTaskEnds("Bin");
    ClickUntilTheTaskEnds("Indicator");
    ClickWatching("Flask", "the indicator drips into the flask");
    ClickUntilTheTaskEnds("IndicatorSpot");
    ClickUntilTheTaskEnds("Beaker");
    ASSERT_NO_FATAL_FAILURE(PourInDragsWatching("Flask", "BeakerSpot"));
    EXPECT_GT(Watch.Looked(), 300);
    EXPECT_THAT(Watch.Faults(), testing::IsEmpty());
}

TEST_P(TitrationPourFrameTest, AtTheSecondBenchEveryLabelAtEveryFrameOfEachPourCoversNothingElse) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    ClickUntilTheTaskEnds("SaltJar");
    for (const char* task : {"DissolveSalt", "SaturateWater"}) {
        ASSERT_TRUE(RunUntil([this, task] { return OpenTask() == task; }, 30)) << OpenTask();
        Watch.Watch(Format("the salt is poured into the water ({0})", task));
        Kelvo::InputFeed::MoveMouse(ScreenPointOf("Brine"));
        RunSeconds(1);
        ClickAndWaitUntilTheTaskEnds("Brine");
        SettleWatching();
    }
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "ReturnSalt"; }, 30)) << OpenTask();
    ClickUntilTheTaskEnds("SaltSpot");
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "TakeOil"; }, 30)) << OpenTask();
    ClickUntilTheTaskEnds("OilBottle");
    ASSERT_EQ(OpenTask(), "PourOil");
    ASSERT_NO_FATAL_FAILURE(PourInDragsWatching("Brine", "OilSpot"));
    EXPECT_GT(Watch.Looked(), 300);
    EXPECT_THAT(Watch.Faults(), testing::IsEmpty());
}

/// At rest on a crowded bench, as while things move, a label covers nothing else: the pointer comes to rest on each
/// thing that takes a click, and every frame is looked at while its label fades in, rests and fades out again.
TEST_P(TitrationPourFrameTest, AtTheTitrationBenchEveryLabelAtRestCoversNothingElse) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    RunSeconds(1);
    EXPECT_GE(RestOnEachThingWatching("TitrationBench", "come to the bench"), 9);
    EXPECT_THAT(Watch.Faults(), testing::IsEmpty());
}

TEST_P(TitrationPourFrameTest, AtTheSecondBenchEveryLabelAtRestCoversNothingElse) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    EXPECT_GE(RestOnEachThingWatching("SolutionsBench", "come to the second bench"), 4);
    EXPECT_THAT(Watch.Faults(), testing::IsEmpty());
}

/// With the flask under the burette, the labels at rest, and every frame of a stream of drips: the pointer on the tap,
/// clicked at every gap from one frame to half a second, while each label shown beside the tap and the burette stays
/// clear of the other things and of one another.
TEST_P(TitrationPourFrameTest, AtTheBuretteEveryLabelAtEveryFrameOfTheDripsCoversNothingElse) {
    ASSERT_NO_FATAL_FAILURE(BringTheFlaskUnderTheBurette());
    RunSeconds(1);
    EXPECT_GE(RestOnEachThingWatching("TitrationBench", "the flask under the burette"), 6);
    Kelvo::InputFeed::MoveMouse(ScreenPointOf("Tap"));
    RunSeconds(1);
    for (const int gap : {1, 2, 3, 5, 8, 13, 21, 25, 4, 7}) {
        Watch.Watch(Format("the tap dripping, clicked {0} frames after the click before", gap));
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(gap);
    }
    Watch.Watch("once the tap has dripped");
    RunSeconds(1.5);
    Watch.Watch("");
    EXPECT_GT(Watch.Looked(), 300);
    EXPECT_THAT(Watch.Faults(), testing::IsEmpty());
}

/// The boxes that a label was measured in at the places that it tried are kept from frame to frame: a pour played
/// frame by frame, from the view turning to look into the flask, through the list of what the flask holds growing, to
/// the flask carried to the tile, shows every label at every frame where the same lab shows it with every box measured
/// afresh, to the bit, and with the same text. Each play runs in a process of its own, this test run again.
class TitrationKeptMeasuresTest : public TitrationPouringBoxTest {
protected:
    /// Where a play with `QUINTOR_LABEL_FRAMES` set writes what it saw.
    static constexpr const char* FramesVariable = "QUINTOR_LABEL_FRAMES";

    /// Plays the pour, noting at the end of every frame each label shown: its thing, its box and its text.
    void PlayAndNote(const std::string& path) {
        std::string noted;
        int frame = 0;
        const Callback note{
            Testing::Owner(), [&] {
                ++frame;
                for (const Testing::LabelShown& label : Testing::ShownLabelsWithTheirThings()) {
                    const Kelvo::Rect& box = label.Drawn;
                    noted += Format("frame {0}: {1} {2:X8} {3:X8} {4:X8} {5:X8} {6} \"{7}\"\n", frame,
                                    label.Thing ? label.Thing->GetId() : std::string{"-"},
                                    std::bit_cast<std::uint32_t>(box.x), std::bit_cast<std::uint32_t>(box.y),
                                    std::bit_cast<std::uint32_t>(box.width), std::bit_cast<std::uint32_t>(box.height),
                                    label.IsGrownWhole ? "whole" : "growing", label.Text);
                }
            }};
        ASSERT_NO_FATAL_FAILURE(PourTheBeakerIntoTheFlask(false, false));
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, note);
        const Kit::Finally unsubscribed{[&] { Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::EndOfFrame, note); }};
        // The view turns to look into the flask as the beaker comes over it.
        Kelvo::InputFeed::MoveMouse(ScreenPointOf("Flask"));
        RunSeconds(1);
        Click("Flask");
        ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 5));
        RunSeconds(0.5);
        PourFrameByFrame([](const std::string&) {});
        Click("BeakerSpot");
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPouringManager()->IsPouringModeActive(); }, 5));
        // The flask is carried to the tile under the burette, its label up on the way.
        for (const char* id : {"BeakerSpot", "Flask"}) {
            ClickUntilTheTaskEnds(id);
        }
        Kelvo::InputFeed::MoveMouse(ScreenPointOf("Flask"));
        RunSeconds(0.5);
        ClickUntilTheTaskEnds("TileSpot");
        RunSeconds(1.5);
        const Views::LabelMeasureCache::Counts& counts = Views::LabelMeasureCache::GetCounts();
        noted += Format("measured {0}, found {1}, differed {2}\n", counts.Measured, counts.Found, counts.Differed);
        File::Write(path, noted);
    }

    /// What a play of this test in a process of its own, with the measures used so, noted.
    static std::vector<std::string> PlayedElsewhere(const std::string& use) {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = (Testing::TempFolder() / ("frames-" + use + ".txt")).string();
        const Testing::CommandOutcome played = Testing::RunCommand(
            {"env", Format("QUINTOR_LABEL_MEASURES={0}", use), Format("{0}={1}", FramesVariable, path),
             std::filesystem::read_symlink("/proc/self/exe").string(),
             Format("--gtest_filter={0}.{1}", test.test_suite_name(), test.name())},
            300);
        EXPECT_EQ(played.ExitCode, 0) << played.Output;
        return std::filesystem::exists(path) ? Text::Split(File::ReadAllText(path), '\n') : std::vector<std::string>{};
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationKeptMeasuresTest, testing::Values(Vector2{800, 600}, Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

TEST_P(TitrationKeptMeasuresTest, EveryLabelOfAPourShowsAtEveryFrameAsWhereEachBoxIsMeasuredAfresh) {
    if (const char* path = std::getenv(FramesVariable)) {
        PlayAndNote(path);
        return;
    }
    std::vector<std::string> afresh = PlayedElsewhere("off");
    std::vector<std::string> kept = PlayedElsewhere("on");
    ASSERT_GT(afresh.size(), 300u);
    ASSERT_GT(kept.size(), 300u);
    // The last line counts the measures: none kept with the boxes off, most of them found again with them on.
    const std::string afreshCounts = afresh.end()[-2];
    const std::string keptCounts = kept.end()[-2];
    EXPECT_THAT(afreshCounts, testing::HasSubstr("found 0, differed 0"));
    const std::vector<std::string> numbers = Text::Split(keptCounts, ' ');
    ASSERT_EQ(numbers.size(), 6u) << keptCounts;
    EXPECT_GT(std::stoull(numbers[3]), 2 * std::stoull(numbers[1])) << keptCounts;
    afresh.resize(afresh.size() - 2);
    kept.resize(kept.size() - 2);
    for (size_t line = 0; line < std::min(afresh.size(), kept.size()); ++line) {
        ASSERT_EQ(kept[line], afresh[line]) << "line " << line + 1 << " of what the play noted";
    }
    EXPECT_EQ(kept.size(), afresh.size());
}

TEST_P(TitrationPouringBoxTest, AtTheSecondBenchTheBeakersBoxLeavesTheSaltJarInView) {
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchToTheOil());
    ASSERT_EQ(OpenTask(), "PourOil");
    Click("Brine");
    PourAndLook("Brine", "OilBottle", {"SaltJar", "SaltMeter", "OilSpot"});
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The lab in a window, played by keys alone with `--accessibility`, while the mouse rests where it lay when the
/// program started, in the middle of the window.
class TitrationByKeysTest : public TitrationPointerTest {
protected:
    TitrationByKeysTest(int width, int height, bool isByKeys = true) : TitrationPointerTest(width, height, isByKeys) {}

    static Accessibility::KeyboardNavigationController& Navigation() {
        return *Accessibility::KeyboardNavigationController::GetInstance();
    }
    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }

    /// A key down for a frame; then the lab runs until the view stands and a label has had time to fade in.
    static void Press(Kelvo::KeyCode key) {
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
        RunFrames(1);
        RunUntil([] { return !Navigation().IsCameraAnimating(); }, 3);
        RunSeconds(0.6);
    }

    /// What the arrows chose in the lab room, or nothing.
    static std::string Chosen() {
        const auto& listed = Navigation().GetNavigatableElements();
        const int index = Navigation().GetSelectedIndex();
        const bool isListed = index >= 0 && index < static_cast<int>(listed.size());
        const Ptr<ViewModels::Element> element = isListed ? listed[static_cast<size_t>(index)].Get() : nullptr;
        return element ? element->GetId() : "";
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& element : Navigation().GetNavigatableElements()) {
            if (element) {
                ids.push_back(element->GetId());
            }
        }
        return ids;
    }
    /// The listed things that show their label: lit, as the learner sees a choice.
    static std::vector<std::string> Lit() {
        std::vector<std::string> ids;
        for (const std::string& id : Listed()) {
            if (CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find(id)).IsTooltipShown()) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    static void TabAndPress(const std::string& id) { Testing::TabToAndPress(id, Press); }

    /// Through the greeting and the theory page by keys, into the lab room with the tablet lowered.
    static void StartByKeys(const std::function<void()>& whenStarted = [] {}) {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        whenStarted();
        Kelvo::InputFeed::MoveMouse(
            {static_cast<float>(Kelvo::Screen::GetWidth()) / 2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
        RunSeconds(2);
        ASSERT_NO_FATAL_FAILURE(Testing::ReadTheTitrationGreetingAndTheoryByKeys(Press));
    }

    /// What the keys chose shows its label alone, read as its own, over none of the other things listed.
    void ExpectTheChosenLabelAlone(const std::string& after) const {
        const std::string id = Chosen();
        if (id.empty()) {
            return;
        }
        Testing::CapturePicture(
            Format("keys-{0}x{1}-{2}-{3}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), OpenTask(), id));
        const std::vector<Kelvo::Rect> labels = ShownLabels();
        EXPECT_EQ(labels.size(), 1u) << "labels shown while " << id << " is chosen, after " << after;
        if (labels.size() == 1) {
            ExpectToReadAs(labels[0], id);
            std::vector<std::string> inView;
            for (const std::string& other : Listed()) {
                const Vector3 point = Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(other));
                if (point.z > 0) {
                    inView.push_back(other);
                }
            }
            ExpectToCoverNoneOf(labels[0], id, inView);
        }
    }

    /// Right until the thing is chosen, looking at each label on the way, and Return.
    void ChooseAndPress(const std::string& id) const {
        for (int step = 0; step < 16 && Chosen() != id; ++step) {
            Press(Kelvo::KeyCode::RightArrow);
            ExpectTheChosenLabelAlone("Right");
        }
        ASSERT_EQ(Chosen(), id);
        Press(Kelvo::KeyCode::Return);
    }
    /// Right until the thing is chosen, and Return, with no look at the labels on the way.
    static void ChooseAndPressAlone(const std::string& id) {
        for (int step = 0; step < 16 && Chosen() != id; ++step) {
            Press(Kelvo::KeyCode::RightArrow);
        }
        ASSERT_EQ(Chosen(), id);
        Press(Kelvo::KeyCode::Return);
    }
    /// Resumed at the second bench, plays it by keys from the salt jar to the oil bottle put back: each thing chosen
    /// alone and pressed with Return, and its task ended within 40 seconds; `afterEach` runs after each of them.
    void PlayTheSecondBenchByKeys(const std::function<void()>& afterEach = [] {}) const {
        ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
        RunSeconds(2);
        for (const char* id : {"SaltJar", "Brine", "Brine", "SaltSpot", "OilBottle", "Brine", "OilSpot"}) {
            const std::string task = OpenTask();
            ASSERT_NO_FATAL_FAILURE(ChooseAndPressAlone(id));
            ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 40)) << task << " after Return on " << id;
            afterEach();
        }
    }
    /// The same, until the open task ends.
    void Do(const std::string& id) const {
        const std::string task = OpenTask();
        ASSERT_NO_FATAL_FAILURE(ChooseAndPress(id));
        RunUntil([&] { return OpenTask() != task; }, 20);
        EXPECT_NE(OpenTask(), task) << id;
    }
};

/// In a window of each shape, whatever the keys choose shows one label, its own, read as its thing's and off the
/// things beside it, as the pointer's label is.
class TitrationKeyboardWindowTest : public TitrationByKeysTest, public testing::WithParamInterface<Vector2> {
protected:
    explicit TitrationKeyboardWindowTest(bool isByKeys = true)
        : TitrationByKeysTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y), isByKeys) {}

    /// Comes to the first bench by keys and does its steps before `end`; after each from `first` on, Right walks all
    /// of the things listed, each chosen showing its own label alone. Returns the things chosen on those walks.
    std::set<std::string> WalkTheFirstBench(size_t first, size_t end) const {
        static const char* const steps[] = {"Pipette",       "Acid",   "Flask", "Bin",        "Indicator", "Flask",
                                            "IndicatorSpot", "Beaker", "Flask", "BeakerSpot", "Flask",     "TileSpot"};
        std::set<std::string> seen;
        StartByKeys();
        if (HasFatalFailure()) {
            return seen;
        }
        Do("TitrationBench");
        RunSeconds(1);
        for (size_t index = 0; index < end && !HasFatalFailure(); ++index) {
            Do(steps[index]);
            if (HasFatalFailure()) {
                return seen;
            }
            RunSeconds(1);
            if (index < first) {
                continue;
            }
            const size_t listed = Listed().size();
            for (size_t step = 0; step <= listed; ++step) {
                Press(Kelvo::KeyCode::RightArrow);
                ExpectTheChosenLabelAlone(Format("Right at the step after {0}", steps[index]));
                seen.insert(Chosen());
            }
        }
        return seen;
    }
    /// Resumes the lab from the checkpoint where the film of the last mission opens.
    void ResumeAtTheFilm() const {
        ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("WatchFilm"));
        ASSERT_NO_FATAL_FAILURE(StartResumed());
        ASSERT_TRUE(RunUntil([this] { return OpenTask() == "WatchFilm"; }, 30)) << OpenTask();
        RunSeconds(2);
    }
    /// Skips the film, by Tab and Return or by a click on Skip, until the last question stands on the raised tablet.
    void SkipTheFilmToTheLastQuestion() {
        for (int step = 0; step < 4 && OpenTask() == "WatchFilm"; ++step) {
            if (IsPlayedByKeys()) {
                PressOnKeyboard(Kelvo::KeyCode::Tab);
                PressOnKeyboard(Kelvo::KeyCode::Return);
            } else {
                ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("SkipButton")));
                RunUntil([this] { return OpenTask() != "WatchFilm"; }, 3);
            }
            RunSeconds(1);
        }
        ASSERT_TRUE(RunUntil([this] { return OpenTask() == "AnswerReaction" && LeftHand().IsKivtabEnlarged(); }, 30))
            << OpenTask();
        RunSeconds(2);
    }
    void ExpectTheLastQuestionsCardToFollowIt(const std::string& language);
};

/// The titration's windows played by mouse alone.
class TitrationMouseWindowTest : public TitrationKeyboardWindowTest {
protected:
    TitrationMouseWindowTest() : TitrationKeyboardWindowTest(false) {}
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationMouseWindowTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

INSTANTIATE_TEST_SUITE_P(Windows, TitrationKeyboardWindowTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

/// Come to the bench by keys, the learner walks its things with Right: each one chosen shows its own label alone, read
/// as its thing's and over none of the others, whatever comes under the pointer that rests in the window as the view
/// turns.
TEST_P(TitrationKeyboardWindowTest, EachThingThatTheKeysChooseAtTheBenchShowsItsOwnLabelAlone) {
    ASSERT_NO_FATAL_FAILURE(StartByKeys());
    ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    RunSeconds(1);
    // The meter, read from its screen, is not among them.
    const std::vector<std::string> listed = Listed();
    ASSERT_GE(listed.size(), 8u);
    std::vector<std::string> chosen;
    for (size_t step = 0; step <= listed.size(); ++step) {
        Press(Kelvo::KeyCode::RightArrow);
        ExpectTheChosenLabelAlone("Right");
        chosen.push_back(Chosen());
    }
    EXPECT_THAT(chosen, testing::IsSupersetOf(listed));
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// By keys, at each step of the whole road of the first bench, every thing that Right chooses shows its label beside
/// it, nearer to it than to anything else, and over none of the other things: the places left empty with their
/// outlines, as the indicator's while its bottle is held and the tile that the flask goes to, as much as what stood
/// there from the start. The road is looked at in two halves, each a test of its own, so that each ends in good time
/// on a busy machine.
TEST_P(TitrationKeyboardWindowTest, AtEachStepOfTheFirstHalfOfTheFirstBenchEachLabelStandsBesideItsThing) {
    const std::set<std::string> seen = WalkTheFirstBench(0, 6);
    ASSERT_FALSE(HasFatalFailure());
    // The place that takes back the indicator's bottle was chosen on the way.
    EXPECT_THAT(seen, testing::Contains("IndicatorSpot"));
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

TEST_P(TitrationKeyboardWindowTest, AtEachStepOfTheSecondHalfOfTheFirstBenchEachLabelStandsBesideItsThing) {
    const std::set<std::string> seen = WalkTheFirstBench(6, 12);
    ASSERT_FALSE(HasFatalFailure());
    // The places that take back the beaker and the flask were chosen on the way.
    EXPECT_THAT(seen, testing::IsSupersetOf({"TileSpot", "BeakerSpot"}));
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The titration by keys in windows of each shape, at the question that the tap raises.
class TitrationKeyboardQuestionTest : public TitrationKeyboardWindowTest {
protected:
    /// The thing that `id` names, which the learner reads the question by as `name`, lies whole in the window and
    /// clear of the raised tablet.
    static void ExpectWholeInViewBesideTheTablet(const std::string& id, const std::string& name) {
        const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        const std::optional<Kelvo::Rect> tablet = DrawnRectOf("Tablet");
        ASSERT_TRUE(tablet) << window;
        const std::optional<Kelvo::Rect> drawn = DrawnRectOf(id);
        ASSERT_TRUE(drawn) << window << ": the " << name << " is not drawn";
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        EXPECT_TRUE(drawn->x >= -0.5f && drawn->y >= -0.5f && drawn->Max().x <= width + 0.5f &&
                    drawn->Max().y <= height + 0.5f)
            << window << ": the " << name << " is cut off at " << drawn->ToString();
        EXPECT_FALSE(Overlap(*drawn, *tablet)) << window << ": the raised tablet at " << tablet->ToString()
                                               << " covers the " << name << " at " << drawn->ToString();
    }

    /// Where the thing that `id` names is in sight, read as `name`: whole in the window and under neither the raised
    /// tablet nor a card of the overlay; half under the card, what it reads cannot be read.
    static void ExpectReadableWhereInSight(const std::string& id, const std::string& name) {
        const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        const std::optional<Kelvo::Rect> drawn = DrawnRectOf(id);
        if (!drawn || drawn->Max().x <= 0 || drawn->x >= width || drawn->Max().y <= 0 || drawn->y >= height) {
            return;
        }
        ExpectWholeInViewBesideTheTablet(id, name);
        for (const Kelvo::Rect& card : Testing::TheOverlaysPanels()) {
            EXPECT_FALSE(Overlap(*drawn, card))
                << window << ": a card at " << card.ToString() << " covers the " << name << " at " << drawn->ToString();
        }
    }
    /// Each hand of `ids`, the one that holds the tablet too, whole in the picture or out of it, never a sliver at its
    /// edge.
    static void ExpectEachHandWholeOrOutOfThePicture(const std::string& window,
                                                     const std::vector<std::string>& ids = {"LeftHand", "RightHand"}) {
        for (const std::string& id : ids) {
            EXPECT_TRUE(Testing::IsWholeOrOutOfThePicture(
                *Cast<Views::ViewableView>(
                     CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView())
                     ->GetGameObject(),
                window + ", the " + id));
        }
    }

private:
    static std::optional<Kelvo::Rect> DrawnRectOf(const std::string& id) {
        return Testing::DrawnRectOf(
            *Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView())
                 ->GetGameObject());
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationKeyboardQuestionTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1152, 864}, Vector2{1280, 800},
                                         Vector2{1280, 720}, Vector2{1440, 900}, Vector2{1920, 1080},
                                         Vector2{2560, 1080}),
                         Testing::NameOfWindowSize);

/// By keys, the question that the burette's last drops raise stands beside what the learner reads of it: the pH meter
/// and the plot lie whole in the window and clear of the raised tablet, as they do when the lab is played by mouse.
/// The keys' choices have turned the view on the way to the tap, so the question comes up over another view than the
/// mouse's, from which the turn aside for the question once kept more of the vessels and left the meter under the
/// tablet.
TEST_P(TitrationKeyboardQuestionTest, TheQuestionAtTheTapLeavesTheMeterAndThePlotInView) {
    WalkTheFirstBench(12, 12);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ChooseAndPressAlone("Tap"));
    for (int press = 0; press < 60 && !LeftHand().IsKivtabEnlarged(); ++press) {
        Press(Kelvo::KeyCode::Return);
    }
    ASSERT_TRUE(LeftHand().IsKivtabEnlarged()) << OpenTask();
    RunSeconds(3);
    const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
    Testing::CapturePicture(Format("keys-{0}-question-at-the-tap", window));
    for (const std::string id : {"Meter", "Monitor"}) {
        ExpectWholeInViewBesideTheTablet(id, id);
    }
    // The free hand is held where the bench's placement has it, and stays there as the tablet rises.
    ExpectEachHandWholeOrOutOfThePicture(window, {"LeftHand"});
}

/// By keys, the question on the layers, raised by Space as the card says once the oil is poured, leaves the beaker
/// whose layers it asks about whole in the window and clear of the raised tablet, in a window of each shape.
TEST_P(TitrationKeyboardQuestionTest, TheQuestionOnTheLayersLeavesTheBeakerInView) {
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchByKeys());
    ASSERT_EQ(OpenTask(), "LookAtLayers");
    RunSeconds(2);
    Press(Kelvo::KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(3);
    ASSERT_EQ(OpenTask(), "AnswerLayers");
    const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
    Testing::CapturePicture(Format("keys-{0}-question-on-the-layers", window));
    ExpectWholeInViewBesideTheTablet("Brine", "beaker");
    // What the salt meter reads over the beaker, or the meter wholly out of the picture.
    ExpectReadableWhereInSight("SaltMeter", "salt meter");
    ExpectEachHandWholeOrOutOfThePicture(window);
}

/// The same at the second bench, come back to from its checkpoint: each thing that Right chooses there shows its label
/// beside it and over none of the others.
TEST_P(TitrationKeyboardWindowTest, AtTheSecondBenchEachLabelStandsBesideItsThing) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(1);
    // The jar, the beaker and the bottle: the meter is read from its screen.
    const std::vector<std::string> listed = Listed();
    ASSERT_GE(listed.size(), 3u);
    std::vector<std::string> chosen;
    for (size_t step = 0; step <= listed.size(); ++step) {
        Press(Kelvo::KeyCode::RightArrow);
        ExpectTheChosenLabelAlone("Right at the second bench");
        chosen.push_back(Chosen());
    }
    EXPECT_THAT(chosen, testing::IsSupersetOf(listed));
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// By keys, what a move of the view brings under the pointer that rests in the window is not chosen: it stays dark and
/// shows no label until the keys choose it, or the pointer moves onto it. Otherwise, come to the bench, the learner
/// sees a label over a thing the keys never chose, and takes it for the choice.
TEST_P(TitrationKeyboardWindowTest, WhatTheViewBringsUnderTheRestingPointerStaysDarkUntilChosen) {
    ASSERT_NO_FATAL_FAILURE(StartByKeys());
    ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    RunSeconds(1);
    // Where each thing stands once the learner has come to the bench, before the keys turned the view to a choice.
    std::map<std::string, Vector2> places;
    for (const std::string& thing : {"Flask", "Beaker", "Acid"}) {
        places[thing] = ScreenPointOf(thing);
    }
    for (const std::string& thing : {"Flask", "Beaker", "Acid"}) {
        // There the pointer comes to rest, in the room.
        const Vector2 place = places.at(thing);
        Press(Kelvo::KeyCode::Backspace);
        ASSERT_TRUE(RunUntil([] { return Listed().size() < 5; }, 5)) << "still at the bench";
        RunSeconds(1);
        Kelvo::InputFeed::MoveMouse(place);
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(ChooseAndPress("TitrationBench"));
        ASSERT_TRUE(RunUntil([] { return Listed().size() >= 8; }, 5)) << "not at the bench";
        RunSeconds(1.5);
        Testing::CapturePicture(Format("keys-{0}x{1}-back-at-the-bench-pointer-on-{2}", Kelvo::Screen::GetWidth(),
                                       Kelvo::Screen::GetHeight(), thing));
        ASSERT_EQ(ScreenRectOfTarget(thing).Contains(place), true) << "the pointer is not on the " << thing;
        EXPECT_EQ(Chosen(), "");
        EXPECT_THAT(Lit(), testing::IsEmpty()) << "the pointer rests on the " << thing;
        EXPECT_EQ(ShownLabels().size(), 0u) << "labels shown while the pointer rests on the " << thing;
        // The pointer still works: moved, it lights what it lies on.
        Kelvo::InputFeed::MoveMouse(place + Vector2{2, 1});
        RunSeconds(1);
        EXPECT_THAT(Lit(), testing::ElementsAre(thing));
        // The keys' choice takes over from it, as before.
        Press(Kelvo::KeyCode::RightArrow);
        EXPECT_THAT(Lit(), testing::ElementsAre(Chosen()));
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// By keys, whatever the pointer does while the view turns to the keys' choice, at most one thing looks chosen when
/// the view stands: a pointer that rested, or a window that lost and regained the keyboard, leaves the keys' choice
/// lit alone; a pointer that the learner moved, even by a pixel and back, has the say, and the keys' choice stays dark
/// beside what it lies on. Then the mouse, moved onto another thing, takes over at once: that thing alone is lit.
TEST_P(TitrationKeyboardWindowTest, WhateverThePointerDoesDuringATurnOneThingLooksChosenAndTheMouseTakesOverAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartByKeys());
    ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    RunSeconds(1);
    const Vector2 rest = Kelvo::UICamera::GetMouse().pos;
    struct Variant {
        std::string Name;
        bool IsMove;
        std::function<void()> DuringTheTurn;
    };
    const std::vector<Variant> variants{
        {"resting", false, [] {}},
        {"one pixel and back", true,
         [rest] {
             Kelvo::InputFeed::MoveMouse(rest + Vector2{1, 0});
             RunFrames(2);
             Kelvo::InputFeed::MoveMouse(rest);
         }},
        {"away and back", true,
         [rest] {
             for (int step = 1; step <= 5; ++step) {
                 Kelvo::InputFeed::MoveMouse(rest + Vector2{30.0f * static_cast<float>(step), 10});
                 RunFrames(1);
             }
             Kelvo::InputFeed::MoveMouse(rest);
         }},
        {"focus lost and regained", false,
         [] {
             Kelvo::InputFeed::ReleaseAll();
             Kelvo::Application::NotifyFocus(false);
             RunFrames(3);
             Kelvo::Application::NotifyFocus(true);
         }},
    };
    for (const Variant& variant : variants) {
        // Right until a press turns the view.
        bool turned = false;
        for (int step = 0; step < 20 && !turned; ++step) {
            Kelvo::InputFeed::MoveMouse(rest);
            Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, true);
            RunFrames(1);
            Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, false);
            RunFrames(2);
            turned = Navigation().IsCameraAnimating();
            if (turned) {
                variant.DuringTheTurn();
            }
            RunUntil([] { return !Navigation().IsCameraAnimating(); }, 3);
            RunSeconds(0.6);
        }
        ASSERT_TRUE(turned) << variant.Name;
        const std::string chosen = Chosen();
        const bool hasTheSay = Kelvo::UICamera::GetCurrentScheme() == Kelvo::ControlScheme::Mouse;
        EXPECT_EQ(hasTheSay, variant.IsMove) << variant.Name;
        if (hasTheSay) {
            EXPECT_THAT(Lit(), testing::Not(testing::Contains(chosen))) << variant.Name;
        } else {
            EXPECT_THAT(Lit(), testing::ElementsAre(chosen)) << variant.Name;
        }
        EXPECT_LE(Lit().size(), 1u) << variant.Name;
        EXPECT_LE(ShownLabels().size(), 1u) << variant.Name;
        // The mouse used for real, onto another thing in view.
        std::string other;
        for (const std::string& id : Listed()) {
            const Vector2 point = ScreenPointOf(id);
            if (id != chosen && point.x > 0 && point.y > 0 && point.x < static_cast<float>(Kelvo::Screen::GetWidth()) &&
                point.y < static_cast<float>(Kelvo::Screen::GetHeight()) && ScreenRectOfTarget(id).Contains(point)) {
                other = id;
                break;
            }
        }
        ASSERT_FALSE(other.empty()) << variant.Name;
        const Vector2 target = ScreenPointOf(other);
        for (int step = 1; step <= 4; ++step) {
            Kelvo::InputFeed::MoveMouse(rest + (target - rest) * (static_cast<float>(step) / 4));
            RunFrames(1);
        }
        RunSeconds(0.5);
        EXPECT_THAT(Lit(), testing::ElementsAre(other)) << variant.Name << ", chosen by keys " << chosen;
        // The keys take over again.
        Press(Kelvo::KeyCode::RightArrow);
        EXPECT_THAT(Lit(), testing::ElementsAre(Chosen())) << variant.Name;
        Kelvo::InputFeed::MoveMouse(rest);
        RunFrames(2);
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// By keys, what Return pressed and leaves chosen keeps its label where the label of that thing stands once chosen
/// afresh: Right and Left again, with the view standing as it stood. Placed while the hand stood at the thing, as the
/// pipette over the acid, the label would otherwise stay where that hand kept it off, once the hand is back: over the
/// beaker and beside the flask that the card names next. On the whole road of the first bench and the tap, and in
/// every window.
TEST_P(TitrationKeyboardWindowTest, WhatReturnPressedKeepsTheLabelThatAFreshChoiceGivesIt) {
    ASSERT_NO_FATAL_FAILURE(StartByKeys());
    ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    RunSeconds(1);
    int compared = 0;
    const auto expectTheLabelOfAFreshChoice = [&compared](const std::string& pressed) {
        const std::string chosen = Chosen();
        const std::vector<Kelvo::Rect> labels = ShownLabels();
        EXPECT_EQ(labels.size(), Lit().size()) << "after Return on the " << pressed;
        if (chosen.empty() || labels.size() != 1) {
            return;
        }
        Testing::CapturePicture(
            Format("keys-{0}x{1}-after-return-on-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), pressed));
        const Kelvo::Transform& eye = Kelvo::Camera::GetMain()->GetTransform();
        const Vector3 looking = eye.GetForward();
        Press(Kelvo::KeyCode::RightArrow);
        Press(Kelvo::KeyCode::LeftArrow);
        if (Chosen() != chosen || Vector3::Distance(eye.GetForward(), looking) > 1e-4f) {
            return;
        }
        ++compared;
        const std::vector<Kelvo::Rect> again = ShownLabels();
        ASSERT_EQ(again.size(), 1u) << chosen << " chosen afresh after Return on the " << pressed;
        EXPECT_LE(Vector2::Distance(again[0].Min(), labels[0].Min()), 2.0f)
            << "after Return on the " << pressed << " the label of the " << chosen << " stood at "
            << labels[0].ToString() << ", chosen afresh at " << again[0].ToString();
    };
    for (const char* id : {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker", "Flask",
                           "BeakerSpot", "Flask", "TileSpot"}) {
        ASSERT_NO_FATAL_FAILURE(Do(id));
        RunSeconds(1);
        expectTheLabelOfAFreshChoice(id);
    }
    ASSERT_NO_FATAL_FAILURE(ChooseAndPress("Tap"));
    for (int press = 0; press < 3; ++press) {
        RunSeconds(1.5);
        ASSERT_EQ(Chosen(), "Tap");
        expectTheLabelOfAFreshChoice("Tap");
        ASSERT_EQ(Chosen(), "Tap");
        Press(Kelvo::KeyCode::Return);
    }
    // Whatever stays chosen, the view stands for the comparison often enough that it tells.
    EXPECT_GE(compared, 5);
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The sample lab played by the real program in a window of a display of its own, by the keys that X sends it, as a
/// learner with the keyboard alone plays it, in a window of each shape.
class TitrationWindowTest : public TitrationKeyboardWindowTest {
protected:
    /// The arrows that choose each thing of the first bench as its card names it, up to the tap, in a window of this
    /// shape: for each thing, "Id:" and the presses of Right from where the last Return left the choice until the
    /// thing was chosen, found by playing the lab here by the window's keys. The arrows go by place across the view,
    /// and a narrower window turns the view more often, so each shape has presses of its own. The script presses them
    /// one after another, and the lab takes each once the view has turned to the choice before: here each comes then.
    void FindTheRoadToTheTap(std::vector<std::string>& road) {
        ASSERT_NO_FATAL_FAILURE(StartByKeys());
        for (const char* id : {"TitrationBench", "Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask",
                               "IndicatorSpot", "Beaker", "Flask", "BeakerSpot", "Flask", "TileSpot", "Tap"}) {
            const std::string task = OpenTask();
            std::string step = std::string(id) + ":";
            for (int press = 0; press < 16 && Chosen() != id; ++press) {
                ASSERT_TRUE(RunUntil([] { return !Navigation().IsCameraAnimating(); }, 5));
                PressOnKeyboard(Kelvo::KeyCode::RightArrow);
                step += " Right";
            }
            ASSERT_TRUE(RunUntil([] { return !Navigation().IsCameraAnimating(); }, 5));
            ASSERT_EQ(Chosen(), id) << "Right never chose " << id << " at " << task;
            road.push_back(step);
            PressOnKeyboard(Kelvo::KeyCode::Return);
            if (std::string_view(id) != "Tap") {
                ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 20)) << "Return on " << id << " left " << task;
            }
            // The script waits for the hand to rest before the next keys.
            RunSeconds(3);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, TitrationWindowTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

/// The card at the tap says to choose it and press Return, four times: each Return presses the tap and gives the
/// flask its millilitre, the tap staying chosen without another arrow, whether the presses come at a learner's pace
/// or quickly one after another. The program is played by keys alone from the greeting, each thing chosen by Right
/// until it is the one that its card names, in a window of each shape.
TEST_P(TitrationWindowTest, EachReturnAtTheChosenTapPressesItAsTheCardSays) {
    std::vector<std::string> road;
    ASSERT_NO_FATAL_FAILURE(FindTheRoadToTheTap(road));
    Kelvo::SceneManager::DestroyAll();
    const std::filesystem::path lab = Testing::CopySampleLab();
    // With QUINTOR_PICTURES set to a folder, the window is taken there after every step.
    const char* pictures = std::getenv("QUINTOR_PICTURES");
    std::vector<std::string> command = {QUINTOR_SOURCE_DIR "/tests/app/fixtures/on-a-screen.sh",
                                        Format("{0}x{1}", GetParam().x, GetParam().y),
                                        QUINTOR_SOURCE_DIR "/tests/samples/fixtures/titration-by-keys.sh",
                                        QUINTOR_BUILD_DIR "/bin/quintor",
                                        (Testing::TempFolder() / "data").string(),
                                        lab.string(),
                                        (Testing::TempFolder() / "window.log").string(),
                                        pictures ? pictures : ""};
    command.insert(command.end(), road.begin(), road.end());
    const Testing::CommandOutcome played = Testing::RunCommand(command, 300);
    EXPECT_EQ(played.ExitCode, 0) << Text::Join("\n", road) << "\n" << played.Output;
    EXPECT_THAT(played.Output, testing::HasSubstr(Format("The window is {0}x{1}.", GetParam().x, GetParam().y)));
    EXPECT_THAT(played.Output,
                testing::HasSubstr("Return pressed the tap 3 times of 3 and poured 3 times into the flask."))
        << played.Output;
    EXPECT_THAT(played.Output, testing::HasSubstr("The program ended with exit code 0."));
}

/// On a tablet just raised by Space, the first Tab chooses its first button as soon as the tablet stands, and each
/// further Tab the next one: no press is lost while the tablet's buttons are being listed.
TEST_P(TitrationKeyboardWindowTest, EachTabOnATabletJustRaisedMovesTheChoiceOnce) {
    ASSERT_NO_FATAL_FAILURE(StartByKeys());
    const auto tap = [](Kelvo::KeyCode key) {
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
        RunFrames(2);
    };
    const auto chosen = [] {
        const auto button = Navigation().GetCurrentKivtabButton();
        return button ? button->GetId() : std::string();
    };
    for (const double rest : {0.7, 1.0, 1.4}) {
        ASSERT_FALSE(LeftHand().IsKivtabEnlarged());
        tap(Kelvo::KeyCode::Space);
        ASSERT_TRUE(LeftHand().IsKivtabEnlarged());
        // The tablet's move takes 0.65 s.
        RunSeconds(rest);
        tap(Kelvo::KeyCode::Tab);
        EXPECT_EQ(chosen(), "LabTab") << "the first Tab " << rest << " s after Space";
        tap(Kelvo::KeyCode::Tab);
        EXPECT_EQ(chosen(), "TheoryTab") << "the second Tab " << rest << " s after Space";
        tap(Kelvo::KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        RunSeconds(2);
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The last question rises at the end of the film under the pointer that the learner moved to the middle of the window
/// and left there, and the learner goes on by keys: at every frame of a rest longer than the pause after which a press
/// in place counts, and after each Tab, quick or slow, nothing is drawn lit but what the keys chose, so that one answer
/// looks chosen.
TEST_P(TitrationKeyboardWindowTest, OnlyTheKeysChoiceIsLitOnTheQuestionRisenUnderTheRestingPointer) {
    ASSERT_NO_FATAL_FAILURE(ResumeAtTheFilm());
    // The learner moved the mouse while the film played, which gives the pointer its say, and let it rest.
    PointOnDesktop(GetParam() / 2 + Vector2{0, 3});
    PointOnDesktop(GetParam() / 2);
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "AnswerReaction" && LeftHand().IsKivtabEnlarged(); }, 60))
        << OpenTask();
    const auto keysChoice = [] {
        const auto button = Navigation().GetCurrentKivtabButton();
        return button ? std::vector<std::string>{Testing::NameWhenLit(*button)} : std::vector<std::string>{};
    };
    std::set<std::string> faults;
    const auto watch = [&](double seconds, const std::string& when) {
        const float from = Kelvo::Time::GetRealtimeSinceStartup();
        while (Kelvo::Time::GetRealtimeSinceStartup() - from < seconds) {
            RunFrames(1);
            if (const std::vector<std::string> lit = Testing::LitByTheKeys(); lit != keysChoice()) {
                faults.insert(Format("{0}: lit {1}, the keys chose {2}", when, testing::PrintToString(lit),
                                     testing::PrintToString(keysChoice())));
            }
        }
    };
    watch(3, "at rest, as the question rose");
    for (const double gap : {0.1, 0.5, 2.5, 0.25}) {
        PressOnKeyboard(Kelvo::KeyCode::Tab);
        watch(gap, Format("{0} s after a Tab", gap));
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

/// On the raised tablet each button that Tab chooses, pressed on the window's own keyboard, turns another colour than
/// it had: the tabs, Continue, Put away and Leave the lab, so that a learner who sees the screen knows which one Return
/// will press.
TEST_P(TitrationKeyboardWindowTest, EachTabletButtonThatTabChoosesTurnsAnotherColour) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(2);
    std::vector<std::string> chosen;
    std::vector<std::string> faint;
    int moment = 0;
    const auto picture = [&] {
        return Testing::CapturePicture(Format("titration-{0}x{1}-tab-{2}", GetParam().x, GetParam().y, ++moment));
    };
    // Tab until the button is chosen, or the given number of times, each choice looked at before and after.
    const auto tabUntil = [&](const std::string& id, int presses) {
        for (int press = 0; press < presses; ++press) {
            const Kelvo::Image before = picture();
            PressOnKeyboard(Kelvo::KeyCode::Tab);
            RunSeconds(0.4);
            const auto button = Navigation().GetCurrentKivtabButton();
            const auto view = button ? Cast<Views::ViewableView>(button->GetView()) : nullptr;
            const std::optional<Vector2> face =
                view && view->GetGameObject() ? Testing::FaceOfButton(*view->GetGameObject()) : std::nullopt;
            if (!face) {
                continue;
            }
            const Kelvo::Image after = picture();
            const auto x = static_cast<int>(face->x);
            const auto y = static_cast<int>(face->y);
            const float difference = Testing::ColorDifference(before.At(x, y).ToColor(), after.At(x, y).ToColor());
            chosen.push_back(button->GetId());
            if (difference < 30) {
                faint.push_back(Format("{0} ({1:F0})", button->GetId(), difference));
            }
            if (button->GetId() == id) {
                return;
            }
        }
    };
    for (int page = 0; page < 2; ++page) {
        tabUntil("NextButton", 6);
        ASSERT_EQ(chosen.back(), "NextButton");
        PressOnKeyboard(Kelvo::KeyCode::Return);
        RunSeconds(1.5);
    }
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
    PressOnKeyboard(Kelvo::KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(3);
    // Once round the raised tablet's buttons.
    tabUntil("", 6);
    EXPECT_THAT(chosen,
                testing::IsSupersetOf({"LabTab", "TheoryTab", "NextButton", "PutAwayButton", "LeaveLabButton"}));
    EXPECT_THAT(faint, testing::IsEmpty()) << "chosen by Tab, these buttons hardly change their look";
}

/// By the window's own keys, whatever Return or Space presses stays chosen while it is still there, lit, and pressed
/// again by Return alone: the greeting's Continue, a tab of the tablet, a thing of the bench that stays on it; and
/// where what was pressed goes, with a page, into the hand or with a notice, nothing shows chosen and Return presses
/// nothing unseen, or what was chosen before the notice is chosen again. Tab goes on from what it pressed.
TEST_P(TitrationKeyboardWindowTest, WhatThePressedKeepsOfTheChoiceIsWhatShowsChosen) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    RunSeconds(2);
    using Kelvo::KeyCode;
    const std::vector<Testing::KeyPress> road = {
        {KeyCode::Tab, "NextButton", KeyCode::Return, true},
        {KeyCode::None, "NextButton", KeyCode::Return, false},
        {KeyCode::None, "", KeyCode::Space},
        {KeyCode::Tab, "TheoryTab", KeyCode::Return, true},
        {KeyCode::None, "TheoryTab", KeyCode::Return, true},
        {KeyCode::Tab, "PutAwayButton", KeyCode::Return, false, 1},
        {KeyCode::RightArrow, "TitrationBench", KeyCode::Return, false},
        {KeyCode::RightArrow, "Pipette", KeyCode::None},
        {KeyCode::Tab, "Ok", KeyCode::Return, false, 1, "Pipette", Testing::ShowANotice},
        {KeyCode::None, "Pipette", KeyCode::Return, false},
        {KeyCode::RightArrow, "Acid", KeyCode::Return, true},
    };
    EXPECT_THAT(Testing::PlayPresses(road, [this](KeyCode key) { PressOnKeyboard(key); }), testing::IsEmpty());
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The last question's card says Tab chooses an answer and Continue is chosen the same way: once an answer is given
/// and its buttons make way for Continue, the next Tab goes on from where the answer stood and chooses Continue, not
/// the tabs at the top of the tablet again; after a wrong answer and after the right one.
TEST_P(TitrationKeyboardWindowTest, AfterAnAnswerOneTabChoosesContinueAsTheCardSays) {
    ASSERT_NO_FATAL_FAILURE(ResumeAtTheFilm());
    using Kelvo::KeyCode;
    const auto theQuestionStandsAfterTheFilm = [this] { SkipTheFilmToTheLastQuestion(); };
    const std::vector<Testing::KeyPress> road = {
        {KeyCode::Tab, "Nothing but pure water", KeyCode::Return, false, 0, "", theQuestionStandsAfterTheFilm},
        {KeyCode::Tab, "NextButton", KeyCode::Return, false, 1},
        {KeyCode::Tab, "Water with dissolved table salt", KeyCode::Return, false},
        {KeyCode::Tab, "NextButton", KeyCode::Return, false, 1},
    };
    EXPECT_THAT(Testing::PlayPresses(road, [this](KeyCode key) { PressOnKeyboard(key); }), testing::IsEmpty());
    EXPECT_NE(OpenTask(), "AnswerReaction");
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The last question's card follows the tablet, by keys, in English and in German: while the question is asked it
/// names the keys that answer it and no Continue, which is not there yet; while the reply shows, it says to go on by
/// the Continue under it, named as the tablet names it. So after a wrong answer, and again after the right one.
void TitrationKeyboardWindowTest::ExpectTheLastQuestionsCardToFollowIt(const std::string& language) {
    SetLanguage(language);
    ASSERT_NO_FATAL_FAILURE(ResumeAtTheFilm());
    ASSERT_NO_FATAL_FAILURE(SkipTheFilmToTheLastQuestion());
    using Kelvo::KeyCode;
    const auto card = [] {
        const auto& label = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
        return label.IsVisibleInHierarchy() ? label.GetText() : std::string();
    };
    const auto& next = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("NextButton"));
    const std::string question = card();
    ASSERT_FALSE(question.empty()) << "no card while the question is asked";
    // Wrong, then right: the answers by the words that the lab gives them, whatever the language shows.
    for (const bool isRight : {false, true}) {
        ASSERT_FALSE(next.IsVisible());
        EXPECT_EQ(card(), question);
        EXPECT_FALSE(Text::Contains(question, next.GetText()))
            << "the card names " << next.GetText() << " while the question is asked: " << question;
        if (IsPlayedByKeys()) {
            const auto isTheAnswer = [isRight] {
                const auto current = Navigation().GetCurrentKivtabButton();
                const auto option = current ? Cast<ViewModels::ConversationOption>(current->GetDataContext()) : nullptr;
                return option && option->IsCorrectAnswer() == isRight;
            };
            for (int step = 0; step < 12 && !isTheAnswer(); ++step) {
                Press(KeyCode::Tab);
            }
            ASSERT_TRUE(isTheAnswer()) << (isRight ? "no right answer is chosen" : "no wrong answer is chosen");
            Press(KeyCode::Return);
        } else {
            ClickTheWidgetOf(AnswerThatIs(isRight));
        }
        ASSERT_TRUE(RunUntil([&] { return next.IsVisible(); }, 3)) << "no reply after the answer";
        RunSeconds(0.5);
        Testing::CapturePicture(Format("titration-{0}x{1}-reply-card-{2}-{3}", Kelvo::Screen::GetWidth(),
                                       Kelvo::Screen::GetHeight(), language, isRight ? "right" : "wrong"));
        const std::string reply = card();
        EXPECT_NE(reply, question) << "the card still asks for the answer while the reply shows";
        EXPECT_TRUE(Text::Contains(reply, next.GetText()))
            << "while the reply shows, the card does not name " << next.GetText() << ": " << reply;
        if (IsPlayedByKeys()) {
            ASSERT_NO_FATAL_FAILURE(TabAndPress("NextButton"));
        } else {
            ClickTheWidgetOf(next);
        }
        ASSERT_TRUE(RunUntil([&] { return !next.IsVisible(); }, 3));
        RunSeconds(1);
    }
    EXPECT_NE(OpenTask(), "AnswerReaction");
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

TEST_P(TitrationKeyboardWindowTest, TheLastQuestionsCardSaysWhatToDoAtEachMoment) {
    ExpectTheLastQuestionsCardToFollowIt("en_US");
}
TEST_P(TitrationKeyboardWindowTest, TheLastQuestionsGermanCardSaysWhatToDoAtEachMoment) {
    ExpectTheLastQuestionsCardToFollowIt("de_DE");
}
TEST_P(TitrationMouseWindowTest, TheLastQuestionsCardSaysWhatToDoAtEachMoment) {
    ExpectTheLastQuestionsCardToFollowIt("en_US");
}
TEST_P(TitrationMouseWindowTest, TheLastQuestionsGermanCardSaysWhatToDoAtEachMoment) {
    ExpectTheLastQuestionsCardToFollowIt("de_DE");
}

/// By keys the oil is poured in one stroke: Return on the beaker tips the bottle in the hand well over, past 80 degrees
/// from upright, until it is empty, as the pointer's drag to the left tips it; a bottle tipped only part way would be
/// emptied without looking it.
TEST_P(TitrationKeyboardWindowTest, ReturnOnTheBeakerTipsTheOilBottleOverUntilItIsEmpty) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(Do("SaltJar"));
    for (const char* task : {"DissolveSalt", "SaturateWater"}) {
        ASSERT_TRUE(RunUntil([&, this] { return OpenTask() == task; }, 40)) << OpenTask();
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(Do("Brine"));
    }
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "ReturnSalt"; }, 40)) << OpenTask();
    ASSERT_NO_FATAL_FAILURE(Do("SaltSpot"));
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "TakeOil"; }, 40)) << OpenTask();
    ASSERT_NO_FATAL_FAILURE(Do("OilBottle"));
    ASSERT_EQ(OpenTask(), "PourOil");
    const auto& bottle = CastOrThrow<ViewModels::Container>(*GetEngine().GetLookup()->Find("OilBottle"));
    const Ptr<Kelvo::GameObject> object = CastOrThrow<Views::ViewableView>(bottle.GetView().Get()).GetGameObject();
    ASSERT_TRUE(object);
    float most = 0;
    Callback look{Testing::Owner(),
                  [&] { most = std::max(most, Vector3::Angle(object->GetTransform().GetUp(), Vector3::Up)); }};
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, look);
    const Finally unsubscribe{[&] { Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::EndOfFrame, look); }};
    for (int step = 0; step < 16 && Chosen() != "Brine"; ++step) {
        Press(Kelvo::KeyCode::RightArrow);
    }
    ASSERT_EQ(Chosen(), "Brine");
    most = 0;
    Press(Kelvo::KeyCode::Return);
    ASSERT_TRUE(RunUntil([&] { return bottle.GetMixtures()->GetTotalVolume() <= 0; }, 20)) << "the bottle is not empty";
    RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10);
    EXPECT_GT(most, 80) << "the bottle was tipped no more than " << most << " degrees from upright";
}

/// At the salt bench by keys, each card that asks for salt to be added is one that Return on the beaker obeys for as
/// long as it shows: pressed at once, while the view turns and the salt pours, while it dissolves and just after the
/// card changes. A card that asks for what the bench no longer allows is a card that lies.
TEST_P(TitrationKeyboardWindowTest, WhileACardAsksForSaltReturnOnTheBeakerAddsIt) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(Do("SaltJar"));
    const auto card = [] {
        const auto& label = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
        return label.IsVisibleInHierarchy() ? label.GetText() : std::string();
    };
    // What the beaker has taken of the salt, in grams: dissolved, and the moles that lie undissolved.
    const auto salt = [] {
        const auto field = [](const char* id) {
            return GetEngine()
                .GetMarkupExtensionFactory()
                ->CreateBindingFromPath(GetEngine().GetLookup()->Find(id), "Value")
                ->GetValue()
                .TryAs<double>()
                .value_or(0);
        };
        return field("DissolvedSalt") + field("UndissolvedSalt") * 58.44;
    };
    struct Moment {
        std::string Name;
        double Seconds;
    };
    const std::vector<Moment> moments = {{"at once", 0},
                                         {"while the view turns", 0.1},
                                         {"while it pours", 0.8},
                                         {"while it dissolves", 3},
                                         {"while it dissolves", 6},
                                         {"while the last of it dissolves", 12}};
    std::vector<std::string> lies;
    int asked = 0;
    for (const std::string task : {"DissolveSalt", "SaturateWater"}) {
        ASSERT_TRUE(RunUntil([&] { return OpenTask() == task && !card().empty(); }, 40)) << OpenTask();
        for (const Moment& moment : moments) {
            RunSeconds(moment.Seconds);
            const std::string shown = card();
            if (shown.find("30") == std::string::npos || OpenTask() != task) {
                continue;
            }
            ++asked;
            const double before = salt();
            ChooseAndPress("Brine");
            RunUntil([&] { return salt() > before + 1; }, 3);
            if (salt() <= before + 1) {
                lies.push_back(Format("{0}, {1}: the card said \"{2}\", and Return on the beaker added no salt", task,
                                      moment.Name, shown));
            }
        }
    }
    EXPECT_THAT(lies, testing::IsEmpty());
    EXPECT_GE(asked, 2) << "the cards never asked for salt";
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The card names the indicator's bottle by its colour, so the bottle reads as brown where it stands on the bench, and
/// not only once it is in the hand: of what the picture shows of it, most is the brown of its glass, far more than the
/// white of its label and its nozzle.
TEST_P(TitrationMouseWindowTest, TheBottleThatTheCardCallsBrownIsDrawnBrownOnTheBench) {
    ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    ClickUntilTheTaskEnds("Pipette");
    ClickUntilTheTaskEnds("Acid");
    ClickUntilTheTaskEnds("Flask");
    ClickUntilTheTaskEnds("Bin");
    ASSERT_NE(CardsSaying("brown dropper bottle"), std::vector<std::string>{});
    Kelvo::InputFeed::MoveMouse({4, 4});
    RunSeconds(2);
    const Kelvo::Rect drawn = ScreenRectOf("Indicator");
    const Kelvo::Image& picture = Draw();
    int brown = 0;
    int white = 0;
    for (int y = std::max(0, int(drawn.y)); y < std::min(picture.Height, int(drawn.Max().y)); ++y) {
        for (int x = std::max(0, int(drawn.x)); x < std::min(picture.Width, int(drawn.Max().x)); ++x) {
            const Kelvo::Color32 p = picture.At(x, y);
            brown += p.r < 200 && p.r > p.g + 25 && p.g > p.b ? 1 : 0;
            white += std::min({p.r, p.g, p.b}) > 200 ? 1 : 0;
        }
    }
    EXPECT_GE(brown, 2 * white) << "in " << drawn.ToString() << ": " << brown << " brown pixels, " << white
                                << " white ones";
}

/// The salt meter and the card that tells the learner to watch it agree: the card that follows comes within a second of
/// the meter's last figure, which stands on the meter as the card comes and is not changed after it. A card that waits
/// long on a meter that no longer moves reads as a lab that hangs; one that comes first says what is not yet so.
TEST_P(TitrationMouseWindowTest, TheCardThatFollowsTheSaltMeterComesAsTheMeterStops) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    ClickUntilTheTaskEnds("SaltJar");
    const auto meter = [] {
        const auto& screen =
            CastOrThrow<ViewModels::GUI::GUIScreen>(*GetEngine().GetLookup()->Find("SaltMeterDisplay"));
        return screen.FindChildrenRecursively<ViewModels::GUI::GUILabel>().at(0)->GetText();
    };
    const auto card = [] {
        for (const char* id : {"OutcomeCue", "Instructions"}) {
            const auto& label = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find(id));
            if (label.IsVisibleInHierarchy()) {
                return label.GetText();
            }
        }
        return std::string();
    };
    constexpr double Step = 0.05;
    struct Watched {
        const char* Task;
        const char* Cue;
        const char* Last;
    };
    for (const Watched& watched : {Watched{"DissolveSalt", "Watch the salt dissolve", "30.0 g"},
                                   Watched{"SaturateWater", "Watch the meter", "36.0 g"}}) {
        ASSERT_TRUE(RunUntil([&] { return OpenTask() == watched.Task && !card().empty(); }, 40)) << OpenTask();
        Kelvo::InputFeed::MoveMouse(ScreenPointOf("Brine"));
        RunSeconds(1);
        Testing::ClickAimedAt(ScreenPointOf("Brine"));
        ASSERT_TRUE(RunUntil([&] { return card().starts_with(watched.Cue); }, 5)) << card();
        double now = 0;
        double lastChange = 0;
        std::string shown = meter();
        while (card().starts_with(watched.Cue) && now < 40) {
            RunSeconds(Step);
            now += Step;
            if (meter() != shown) {
                shown = meter();
                lastChange = now;
            }
        }
        EXPECT_EQ(shown, watched.Last) << watched.Task << ": the card changed to \"" << card() << "\"";
        EXPECT_LE(now - lastChange, 1.0) << watched.Task << ": the meter read " << shown << " for " << now - lastChange
                                         << " s before the card changed to \"" << card() << "\"";
        RunSeconds(3);
        EXPECT_EQ(meter(), shown) << watched.Task << ": the meter changed after the card \"" << card() << "\"";
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// By keys too, no card asks for a Return while the hands move and the lab takes none: at every frame of the road
/// through the titration bench, from the pipette to the pink flask, in windows of each shape.
TEST_P(TitrationKeyboardWindowTest, NoCardAsksForAReturnWhileTheHandsMoveAtTheTitrationBench) {
    WatchTheCardWhileTheHandsMove();
    ASSERT_NO_FATAL_FAILURE(StartByKeys([this] { WatchWhatTheTestAsked(); }));
    ASSERT_NO_FATAL_FAILURE(ChooseAndPressAlone("TitrationBench"));
    for (const char* id : {"Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask", "IndicatorSpot", "Beaker", "Flask",
                           "BeakerSpot", "Flask", "TileSpot"}) {
        const std::string task = OpenTask();
        ASSERT_NO_FATAL_FAILURE(ChooseAndPressAlone(id));
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 20)) << task << " after Return on " << id;
        PictureOfTheStep("keys");
    }
    TapUntilTheCurveIsDrawn([] { ChooseAndPressAlone("Tap"); }, "keys");
}

/// The same at the second bench by keys, resumed there, from the salt jar to the oil bottle put back.
TEST_P(TitrationKeyboardWindowTest, NoCardAsksForAReturnWhileTheHandsMoveAtTheSecondBench) {
    WatchTheCardWhileTheHandsMove();
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchByKeys([this] { PictureOfTheStep("keys"); }));
    EXPECT_EQ(OpenTask(), "LookAtLayers");
    EXPECT_THAT(CardsWhileTheHandsMove, testing::IsEmpty());
    EXPECT_THAT(CardsAskingForWhatIsDone, testing::IsEmpty());
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// The film after the question on the layers, played by keys in a window, with Tab first pressed at a forced moment
/// after the Return on Continue that starts it: so many frames after that Return.
class TitrationFilmByKeysTest : public InTheWindowOfItsCase<TitrationByKeysTest, Vector2, int> {
protected:
    /// The film's Skip as it is drawn.
    static Ptr<Kelvo::UIButton> SkipAsDrawn() {
        const auto view = Cast<Views::ViewableView>(
            CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("SkipButton")).GetView());
        return view && view->GetGameObject() ? view->GetGameObject()->GetComponentInChildren<Kelvo::UIButton>()
                                             : nullptr;
    }
    /// Whether Return would press Skip now.
    static bool IsSkipPressable() {
        const auto& skip = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("SkipButton"));
        return skip.IsVisibleInHierarchy() && Navigation().IsUIPopupNavigationMode() &&
               Navigation().GetCurrentKivtabButton() == &skip;
    }
    static bool IsSkipLit() {
        const Ptr<Kelvo::UIButton> drawn = SkipAsDrawn();
        return drawn && drawn->GetGameObject().IsActiveInHierarchy() &&
               (drawn->GetState() == Kelvo::ButtonState::Hover || drawn->GetState() == Kelvo::ButtonState::Pressed);
    }
};

INSTANTIATE_TEST_SUITE_P(WindowsAndMoments, TitrationFilmByKeysTest,
                         testing::Combine(testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                                          testing::Values(1, 2, 4, 10, 30, 90)),
                         [](const testing::TestParamInfo<std::tuple<Vector2, int>>& info) {
                             return Format("{0}x{1}_Tab{2}", std::get<0>(info.param).x, std::get<0>(info.param).y,
                                           std::get<1>(info.param));
                         });

/// By keys, at every frame from the Return that starts the film until Skip is pressed, the film's Skip is lit exactly
/// while Return would press it, whenever the first Tab comes: a button that Return presses but that looks as any
/// other, or one lit that Return leaves alone, tells the learner wrongly what the key will do.
TEST_P(TitrationFilmByKeysTest, SkipIsLitExactlyWhileReturnWouldPressIt) {
    ASSERT_NO_FATAL_FAILURE(PlayTheSecondBenchByKeys());
    ASSERT_EQ(OpenTask(), "LookAtLayers");
    Press(Kelvo::KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(3);
    for (int step = 0; step < 12; ++step) {
        Press(Kelvo::KeyCode::Tab);
        const auto current = Navigation().GetCurrentKivtabButton();
        if (current && current->GetName().ends_with(" It does not mix with water and is less dense.")) {
            break;
        }
    }
    Press(Kelvo::KeyCode::Return);
    RunSeconds(2);
    for (int step = 0; step < 12; ++step) {
        Press(Kelvo::KeyCode::Tab);
        const auto current = Navigation().GetCurrentKivtabButton();
        if (current && current->GetId() == "NextButton") {
            break;
        }
    }
    ASSERT_TRUE(Navigation().GetCurrentKivtabButton());
    ASSERT_EQ(Navigation().GetCurrentKivtabButton()->GetId(), "NextButton");
    std::vector<std::string> wrong;
    const auto look = [&](const std::string& when) {
        const bool isPressable = IsSkipPressable();
        const bool isLit = IsSkipLit();
        if (isPressable != isLit) {
            wrong.push_back(Format("{0}: Skip {1}", when,
                                   isPressable ? "is what Return presses, and dark" : "is lit, and Return leaves it"));
        }
    };
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Return, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Return, false);
    const int tabAt = std::get<1>(GetParam());
    for (int frame = 1; frame < tabAt; ++frame) {
        RunFrames(1);
        look(Format("{0} frames after the Return on Continue", frame));
    }
    const auto& skip = CastOrThrow<ViewModels::GUI::GUIButton>(*GetEngine().GetLookup()->Find("SkipButton"));
    for (int tab = 0; tab < 4 && !IsSkipPressable(); ++tab) {
        // The first Tab comes at its moment, whatever shows then; the others once Skip shows.
        if (tab > 0) {
            ASSERT_TRUE(RunUntil([&] { return skip.IsVisibleInHierarchy(); }, 10)) << OpenTask();
        }
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Tab, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Tab, false);
        for (int frame = 1; frame <= 40; ++frame) {
            RunFrames(1);
            look(Format("{0} frames after Tab {1}", frame, tab + 1));
        }
    }
    Testing::CapturePicture(
        Format("film-keys-{0}x{1}-tab{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), tabAt));
    ASSERT_TRUE(IsSkipPressable()) << "Tab never chose Skip";
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Return, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Return, false);
    for (int frame = 1; frame <= 60; ++frame) {
        RunFrames(1);
        look(Format("{0} frames after the Return on Skip", frame));
    }
    EXPECT_TRUE(RunUntil([&] { return OpenTask() != "WatchFilm"; }, 5)) << "Return on Skip skipped nothing";
    EXPECT_THAT(wrong, testing::IsEmpty());
}

/// The windows of every shape that learners have: 4:3, 16:9, 16:10, 5:4 and the odd 1366x768, at two sizes of 16:10,
/// and 21:9 small and large.
const std::vector<Vector2> LearnersWindows = {Vector2{800, 600},   Vector2{960, 540},  Vector2{1024, 768},
                                              Vector2{1280, 720},  Vector2{1280, 800}, Vector2{1366, 768},
                                              Vector2{1280, 1024}, Vector2{1440, 900}, Vector2{1920, 1080},
                                              Vector2{2048, 864},  Vector2{2560, 1080}};

/// A language of the lab, played by mouse or by keys, in some of those windows: the keys, which turn the view at each
/// choice, take two runs for them all.
struct Player {
    std::string Language;
    bool IsByKeys = false;
    std::vector<Vector2> Windows = LearnersWindows;
};
const std::vector<Vector2> SmallerWindows(LearnersWindows.begin(), LearnersWindows.begin() + 4);
const std::vector<Vector2> LargerWindows(LearnersWindows.begin() + 4, LearnersWindows.end());

/// The card, the plot and the meters at the titration bench, in windows of every shape that learners have, in each
/// language that the lab ships and by mouse and by keys. Come to the bench, the learner's window takes each size in
/// turn; there, every card that the lab can show in that language and mode is put on the card, wherever the view
/// stands: the bench's framing, and by keys each view that choosing a thing turns to.
class TitrationFramingTest : public TitrationByKeysTest, public testing::WithParamInterface<Player> {
protected:
    TitrationFramingTest() : TitrationByKeysTest(1280, 720, GetParam().IsByKeys) {}

    /// Every text that the card can show, each with the title of its mission, in the language and mode played.
    static std::vector<std::pair<std::string, std::string>> EveryCard() { return Testing::EveryCardOfTheLab(); }

    /// The font size at which a label is drawn by the main camera, in pixels of the screen.
    static float DrawnTextSize(const Kelvo::UILabel& label) {
        float low = std::numeric_limits<float>::max();
        float high = -low;
        for (const Vector3 corner : label.GetWorldCorners()) {
            const float y = Kelvo::Camera::GetMain()->WorldToScreenPoint(corner).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return (high - low) * static_cast<float>(label.GetFontSize()) /
               static_cast<float>(std::max(1, label.GetHeight()));
    }

    /// The texts of the meter and the plot are read from where the learner stands.
    static void ExpectTheReadingsReadable(const std::string& where, const std::vector<std::string>& readings) {
        for (const std::string& id : readings) {
            const auto view = Cast<Views::ViewableView>(
                CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView());
            for (const Ptr<Kelvo::UILabel>& label : view->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
                if (label->GetGameObject().IsActiveInHierarchy() && !label->GetText().empty()) {
                    const float size = DrawnTextSize(*label);
                    std::printf("%s %s \"%s\" %.1f px\n", where.c_str(), id.c_str(), label->GetText().c_str(), size);
                    EXPECT_GE(size, ReadableTextSize) << where << ": the " << id << "'s \"" << label->GetText()
                                                      << "\" is drawn " << size << " pixels high";
                }
            }
        }
    }

    /// Where each card that the lab can show is drawn in this window, put on the card in turn: the card's place
    /// follows the window alone, whatever the view.
    static std::vector<std::pair<std::string, Kelvo::Rect>> EveryCardsPlace() {
        auto& title = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("TaskTitle"));
        auto& instructions = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
        const std::string shownTitle = title.GetText();
        const std::string shownInstructions = instructions.GetText();
        std::vector<std::pair<std::string, Kelvo::Rect>> places;
        float lowest = 0;
        for (const auto& [mission, card] : EveryCard()) {
            title.SetText(mission);
            instructions.SetText(card);
            RunFrames(2);
            places.emplace_back(card, ScreenRectOfTheTaskCard());
            lowest = std::max(lowest, static_cast<float>(Kelvo::Screen::GetHeight()) - places.back().second.y);
        }
        title.SetText(shownTitle);
        instructions.SetText(shownInstructions);
        RunFrames(2);
        std::printf("%dx%d: the cards reach %.0f px down\n", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(),
                    lowest);
        return places;
    }

    /// No card covers any of the things that the learner looks at, and the readings are large enough to read and, in
    /// the view that the place is framed with, lie whole in the picture.
    static void ExpectNoCardOver(const std::string& where,
                                 const std::vector<std::pair<std::string, Kelvo::Rect>>& cards,
                                 const std::vector<std::string>& things,
                                 const std::vector<std::string>& readings = {"Meter", "Monitor"},
                                 bool isFramed = true) {
        for (const std::string& id : things) {
            const Kelvo::Rect thing = ScreenRectOfTarget(id);
            for (const auto& [card, shown] : cards) {
                EXPECT_FALSE(Overlap(shown, thing)) << where << ": the card \"" << card << "\" at " << shown.ToString()
                                                    << " covers the " << id << " at " << thing.ToString();
            }
        }
        for (const std::string& id : isFramed ? readings : std::vector<std::string>{}) {
            const Kelvo::Rect shown = ScreenRectOf(id);
            EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 &&
                        shown.Max().x <= static_cast<float>(Kelvo::Screen::GetWidth()) &&
                        shown.Max().y <= static_cast<float>(Kelvo::Screen::GetHeight()))
                << where << ": the " << id << " is cut off at " << shown.ToString();
        }
        ExpectTheReadingsReadable(where, readings);
    }

    /// Whether the rectangle lies whole in the picture.
    static bool IsWhollyShown(const Kelvo::Rect& shown) {
        return shown.x >= 0 && shown.y >= 0 && shown.Max().x <= static_cast<float>(Kelvo::Screen::GetWidth()) &&
               shown.Max().y <= static_cast<float>(Kelvo::Screen::GetHeight());
    }

    /// With the view turned to what the keys chose, the chosen thing lies whole in the picture, and so do the readings
    /// of the place wherever the picture is wide and high enough to hold them all with it: a turn to show a thing
    /// keeps them in view.
    static void ExpectTheReadingsInViewWith(const std::string& window, const std::string& chosen,
                                            const std::vector<std::string>& readings) {
        const Kelvo::Rect thing = ScreenRectOfTarget(chosen);
        EXPECT_TRUE(IsWhollyShown(thing))
            << window << ": the " << chosen << " that the keys chose is cut off at " << thing.ToString();
        Vector2 low = thing.Min();
        Vector2 high = thing.Max();
        for (const std::string& id : readings) {
            low = Vector2::Min(low, ScreenRectOf(id).Min());
            high = Vector2::Max(high, ScreenRectOf(id).Max());
        }
        // Turned, the things stand a little apart from how they stand now, so the test asks it only with room to spare.
        const Vector2 together = high - low;
        const bool fits = together.x <= 0.95f * static_cast<float>(Kelvo::Screen::GetWidth()) &&
                          together.y <= 0.95f * static_cast<float>(Kelvo::Screen::GetHeight());
        std::printf("%s with %s chosen: %.0f x %.0f together, %s\n", window.c_str(), chosen.c_str(), together.x,
                    together.y, fits ? "fits" : "does not fit");
        for (const std::string& id : fits ? readings : std::vector<std::string>{}) {
            EXPECT_TRUE(IsWhollyShown(ScreenRectOf(id)))
                << window << " with " << chosen << " chosen: the " << id << " is cut off at "
                << ScreenRectOf(id).ToString() << ", though the picture holds it with the " << chosen << " at "
                << thing.ToString();
        }
    }

    /// Below this the meter's second line read as a smudge at 800x600.
    static constexpr float ReadableTextSize = 12;
};

INSTANTIATE_TEST_SUITE_P(Languages, TitrationFramingTest,
                         testing::Values(Player{"en_US", false}, Player{"de_DE", false}, Player{"en_IN", false},
                                         Player{"en_US", true, SmallerWindows}, Player{"en_US", true, LargerWindows},
                                         Player{"de_DE", true, SmallerWindows}, Player{"de_DE", true, LargerWindows}),
                         [](const testing::TestParamInfo<Player>& player) {
                             const Vector2 first = player.param.Windows.front();
                             return player.param.Language + (player.param.IsByKeys ? "_keys" : "_mouse") +
                                    Format("_from_{0}x{1}", first.x, first.y);
                         });

TEST_P(TitrationFramingTest, NoCardCoversThePlotTheMetersOrItsThingInAWindowOfAnyShape) {
    SetLanguage(GetParam().Language);
    if (GetParam().IsByKeys) {
        ASSERT_NO_FATAL_FAILURE(StartByKeys());
        ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    } else {
        ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    }
    RunSeconds(1);
    const std::vector<std::string> bench = {"Meter",     "Monitor", "Pipette", "Acid", "Flask",   "Bin",
                                            "Indicator", "Beaker",  "Burette", "Tap",  "TileSpot"};
    for (const Vector2 size : GetParam().Windows) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(3);
        const std::string window = Format("{0}x{1}", size.x, size.y);
        ASSERT_EQ(Kelvo::Screen::GetWidth(), static_cast<int>(size.x));
        // The lab fills the window, whatever its shape, with no bars above, below or beside it.
        EXPECT_THAT(Testing::BlackBandsOf(
                        Testing::CapturePicture(Format("framing-{0}-{1}-bench", GetParam().Language, window))),
                    testing::IsEmpty())
            << window;
        const auto cards = EveryCardsPlace();
        // By keys, the view stands where the last choice in the window before turned it.
        ExpectNoCardOver(window + " at the bench", cards, bench, {"Meter", "Monitor"}, !GetParam().IsByKeys);
        if (!GetParam().IsByKeys) {
            continue;
        }
        // Each thing that the keys choose, with the view turned to it.
        for (size_t step = 0; step < Listed().size(); ++step) {
            Press(Kelvo::KeyCode::RightArrow);
            Testing::CapturePicture(Format("framing-{0}-{1}-keys-{2}", GetParam().Language, window, Chosen()));
            ExpectNoCardOver(window + " with " + Chosen() + " chosen", cards, {"Meter", "Monitor", Chosen()},
                             {"Meter", "Monitor"}, false);
            ExpectTheReadingsInViewWith(window, Chosen(), {"Meter", "Monitor"});
        }
    }
}

/// Raised, the tablet stands whole in the view, frame and all, under no card that the lab can show, in each window,
/// language and mode.
TEST_P(TitrationFramingTest, NoCardCoversTheRaisedTabletInAWindowOfAnyShape) {
    SetLanguage(GetParam().Language);
    if (GetParam().IsByKeys) {
        ASSERT_NO_FATAL_FAILURE(StartByKeys());
        Press(Kelvo::KeyCode::Space);
    } else {
        ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
        Click("Tablet");
    }
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(1.5);
    const auto objectOf = [](const std::string& id) -> Kelvo::GameObject& {
        return *Cast<Views::ViewableView>(
                    CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).GetView())
                    ->GetGameObject();
    };
    for (const Vector2 size : GetParam().Windows) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(3);
        const std::string window = Format("{0}x{1}", size.x, size.y);
        Testing::CapturePicture(Format("framing-{0}-{1}-{2}-raised-tablet", GetParam().Language, window,
                                       GetParam().IsByKeys ? "keys" : "mouse"));
        // What the tablet draws: the picture with it against the one without it, with the card put away.
        const Kelvo::Rect drawn =
            Testing::BoxWhereItIsDrawn(objectOf("Tablet"), objectOf("TaskCard"), [this] { return Draw(); });
        RunFrames(2);
        ASSERT_GT(drawn.width * drawn.height, 0) << window << ": the raised tablet is not drawn";
        // Whole in the window: a picture shows nothing of what runs off its edge, which the outline tells.
        const std::optional<Kelvo::Rect> outline = Testing::DrawnRectOf(objectOf("Tablet"));
        ASSERT_TRUE(outline) << window;
        EXPECT_TRUE(outline->x >= -0.5f && outline->y >= -0.5f && outline->Max().x <= size.x + 0.5f &&
                    outline->Max().y <= size.y + 0.5f)
            << window << ": the raised tablet drawn at " << outline->ToString() << " runs off the window";
        for (const auto& [text, place] : EveryCardsPlace()) {
            EXPECT_FALSE(Overlap(place, drawn)) << window << ": the card \"" << text << "\" at " << place.ToString()
                                                << " covers the raised tablet drawn at " << drawn.ToString();
        }
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// At the second bench, come to by the lab itself after the titration: no card covers the salt meter or the things on
/// the bench, and the meter is read from where the learner stands.
class TitrationSecondBenchFramingTest : public TitrationFramingTest {};

INSTANTIATE_TEST_SUITE_P(Languages, TitrationSecondBenchFramingTest,
                         testing::Values(Player{"en_US", false}, Player{"de_DE", false}, Player{"en_US", true}),
                         [](const testing::TestParamInfo<Player>& player) {
                             return player.param.Language + (player.param.IsByKeys ? "_keys" : "");
                         });

TEST_P(TitrationSecondBenchFramingTest, NoCardCoversTheSaltMeterOrItsThingInAWindowOfAnyShape) {
    SetLanguage(GetParam().Language);
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    for (const Vector2 size : LearnersWindows) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(3);
        const std::string window = Format("{0}x{1}", size.x, size.y);
        EXPECT_THAT(Testing::BlackBandsOf(
                        Testing::CapturePicture(Format("framing-{0}-{1}-second-bench", GetParam().Language, window))),
                    testing::IsEmpty())
            << window;
        const auto cards = EveryCardsPlace();
        ExpectNoCardOver(window + " at the second bench", cards,
                         {"SaltMeter", "SaltJar", "OilBottle", "Brine", "WaterSpot"}, {"SaltMeter"},
                         !GetParam().IsByKeys);
        if (!GetParam().IsByKeys) {
            continue;
        }
        ASSERT_GE(Listed().size(), 3u) << "at " << window;
        for (size_t step = 0; step < Listed().size(); ++step) {
            Press(Kelvo::KeyCode::RightArrow);
            Testing::CapturePicture(
                Format("framing-{0}-{1}-second-bench-keys-{2}", GetParam().Language, window, Chosen()));
            ExpectNoCardOver(window + " with " + Chosen() + " chosen at the second bench", cards,
                             {"SaltMeter", Chosen()}, {"SaltMeter"}, false);
            ExpectTheReadingsInViewWith(window, Chosen(), {"SaltMeter"});
        }
    }
}

/// The film in a window of every shape: its molecules, those that look on and the pairs that have met, lie whole in
/// the picture.
class TitrationFilmFramingTest : public TitrationPointerTest {};

TEST_F(TitrationFilmFramingTest, TheFilmShowsWholeInAWindowOfAnyShape) {
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("WatchFilm"));
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    Ptr<Kelvo::Camera> lens;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const Ptr<Kelvo::Camera>& camera : Kelvo::FindObjectsOfType<Kelvo::Camera>()) {
                const Ptr<Kelvo::Transform> stage = camera->GetTransform().GetParent();
                lens = stage && stage->GetGameObject().GetName() == "Stage" && camera->IsEnabled() ? camera : lens;
            }
            return static_cast<bool>(lens);
        },
        30));
    // By now every pair has met, and the film has seconds left.
    RunSeconds(8.7);
    for (const Vector2 size : LearnersWindows) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(2);
        ASSERT_TRUE(lens && lens->IsEnabled()) << "the film ended before the window was " << size.ToString();
        Testing::CapturePicture(Format("film-{0}x{1}", size.x, size.y));
        int seen = 0;
        for (const Ptr<Kelvo::Renderer>& renderer : Kelvo::FindObjectsOfType<Kelvo::Renderer>()) {
            const std::string name = renderer->GetGameObject().GetName();
            if (!renderer->GetGameObject().IsActiveInHierarchy() ||
                !(name.starts_with("Spectator") || name.starts_with("Hydroxide"))) {
                continue;
            }
            ++seen;
            const Kelvo::Bounds bounds = renderer->GetBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 extent = bounds.Extents();
                const Vector3 pixel = lens->WorldToScreenPoint(
                    bounds.Center + Vector3{corner & 1 ? extent.x : -extent.x, corner & 2 ? extent.y : -extent.y,
                                            corner & 4 ? extent.z : -extent.z});
                EXPECT_TRUE(pixel.x >= 0 && pixel.x <= size.x && pixel.y >= 0 && pixel.y <= size.y)
                    << size.ToString() << ": " << name << " is cut at the picture's edge, at " << pixel.x << ", "
                    << pixel.y;
            }
        }
        EXPECT_EQ(seen, 12) << size.ToString();
    }
}

/// A language of the lab, at one of its benches.
struct LabelSweep {
    std::string Language;
    bool IsAtTheSecondBench = false;
};

/// The hover labels at a bench, in windows of every shape that learners have and in each language that the lab ships.
/// Come to the bench, the learner's window takes each size in turn, and there the pointer rests on each thing that
/// takes a click: its one label stands whole in the picture, read as its thing's and off the card, over no reading, no
/// button of the overlay and not the thing that the learner is asked to take next, by the whole rectangle that each is
/// drawn in, and over no part of another thing that takes a click by which the learner clicks or knows it.
class TitrationLabelSweepTest : public TitrationPointerTest, public testing::WithParamInterface<LabelSweep> {
protected:
    TitrationLabelSweepTest() : TitrationPointerTest(1280, 720) {}

    /// Whether one of the two holds the other, as a place holds what stands in it.
    static bool IsOfTheSame(const Thing& a, const Thing& b) {
        return a.Object->GetTransform().IsChildOf(b.Object->GetTransform()) ||
               b.Object->GetTransform().IsChildOf(a.Object->GetTransform());
    }

    /// The pointer rests on each thing of the bench that takes a click and shows a label; returns how many it saw.
    int ExpectEachLabelOffWhatTheLearnerClicksAndReads(const std::string& bench, const std::string& where) const {
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        // Nearer than this a label touches what it stands beside.
        const float gap = 2;
        const std::vector<Thing> things = ThingsOf(bench);
        int seen = 0;
        for (const Thing& hovered : things) {
            const auto placeholder = Cast<ViewModels::Placeholder>(hovered.Element);
            const std::string id = hovered.Element->GetId();
            const Vector3 middle = Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(id));
            if (!hovered.Element->IsClickEnabled() || (placeholder && placeholder->GetCurrentElement()) ||
                middle.z <= 0 || middle.x < 0 || middle.y < 0 || middle.x > width || middle.y > height) {
                continue;
            }
            Kelvo::InputFeed::MoveMouse({middle.x, middle.y});
            RunSeconds(1);
            RunFrames(1);
            const std::vector<Kelvo::Rect> labels = ShownLabels();
            if (labels.empty()) {
                continue;
            }
            ++seen;
            Testing::CapturePicture(Format("sweep-{0}-{1}-{2}", GetParam().Language, where, id));
            EXPECT_EQ(labels.size(), 1u) << where << ": labels shown over " << id;
            const Kelvo::Rect& label = labels[0];
            EXPECT_TRUE(label.x >= 0 && label.y >= 0 && label.Max().x <= width && label.Max().y <= height)
                << where << ": the label of " << id << " is cut off at " << label.ToString();
            ExpectToReadAs(label, id);
            const Kelvo::Rect card = ScreenRectOfTheTaskCard();
            EXPECT_FALSE(Overlap(label, card)) << where << ": the label of " << id << " at " << label.ToString()
                                               << " lies under the task card at " << card.ToString();
            for (const Thing& other : things) {
                if (IsOfTheSame(hovered, other) || !(other.IsReading || other.Element->IsClickEnabled())) {
                    continue;
                }
                const std::string otherId = other.Element->GetId();
                const Kelvo::Rect drawn = ScreenRectOfTarget(otherId);
                if (!other.IsReading && !other.Element->IsEmphasized()) {
                    // Where the bench is crowded, a label that stands by its own thing may lie over the edge of one
                    // beside it, but hides no part that the learner clicks or knows it by.
                    SCOPED_TRACE(where);
                    ExpectToCoverNoneOf(label, id, {otherId});
                    continue;
                }
                // A reading is read whole. Beside the thing asked for next a label may graze the margin of its box,
                // as where the bench leaves its own thing no other place within reach, but no deeper.
                const float margin = other.IsReading ? -gap : 0.01f * height;
                const Kelvo::Rect near{drawn.x + margin, drawn.y + margin, drawn.width - 2 * margin,
                                       drawn.height - 2 * margin};
                EXPECT_FALSE(Overlap(label, near))
                    << where << ": the label of " << id << " at " << label.ToString() << " covers the "
                    << (other.IsReading ? "reading " : "thing asked for next, ") << otherId << " at "
                    << drawn.ToString();
            }
            for (const Kelvo::Rect& button : Testing::TheOverlaysButtons()) {
                EXPECT_FALSE(Overlap(label, button)) << where << ": the label of " << id << " at " << label.ToString()
                                                     << " covers a button of the overlay at " << button.ToString();
            }
            // Away from every thing, until the label has gone.
            Kelvo::InputFeed::MoveMouse({2, height / 2});
            RunSeconds(0.5);
        }
        return seen;
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, TitrationLabelSweepTest,
                         testing::Values(LabelSweep{"en_US"}, LabelSweep{"de_DE"}, LabelSweep{"en_IN"},
                                         LabelSweep{"en_US", true}, LabelSweep{"de_DE", true}),
                         [](const testing::TestParamInfo<LabelSweep>& sweep) {
                             return sweep.param.Language + (sweep.param.IsAtTheSecondBench ? "_second" : "_first");
                         });

TEST_P(TitrationLabelSweepTest, NoLabelCoversAThingThatTakesAClickOrAReadingInAWindowOfAnyShape) {
    SetLanguage(GetParam().Language);
    std::string bench = "TitrationBench";
    if (GetParam().IsAtTheSecondBench) {
        bench = "SolutionsBench";
        ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    } else {
        ASSERT_NO_FATAL_FAILURE(WalkToTheTitrationBench());
    }
    RunSeconds(1);
    for (const Vector2 size : LearnersWindows) {
        GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        RunFrames(3);
        const std::string where = Format("{0}x{1}", size.x, size.y);
        EXPECT_GE(ExpectEachLabelOffWhatTheLearnerClicksAndReads(bench, where), GetParam().IsAtTheSecondBench ? 4 : 9)
            << where << ": too few labels seen";
    }
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

} // namespace

/// The guide arrows of the lab, looked at in windows of every shape.
class TitrationHintArrowTest : public TitrationPointerTest, public testing::WithParamInterface<Vector2> {
protected:
    TitrationHintArrowTest() : TitrationPointerTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    /// Each arrow and pointer shown, looked at over a whole bounce, leads the eye to its target alone. Gives how many
    /// were seen.
    static int ExpectEachArrowToPointAtItsTargetAlone(const std::string& where) {
        int seen = 0;
        for (int moment = 0; moment < 8; ++moment) {
            RunSeconds(0.1);
            for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
                const Ptr<Kelvo::GameObject> quad = arrow->GetArrow();
                const Ptr<Kelvo::Renderer> drawn = quad ? quad->GetComponent<Kelvo::Renderer>() : nullptr;
                const Ptr<Kelvo::GameObject> pointer = arrow->GetPointer();
                seen += (drawn && drawn->IsActiveAndEnabled()) || (pointer && pointer->IsActiveInHierarchy()) ? 1 : 0;
                EXPECT_THAT(Testing::WhyTheArrowMisleads(*arrow), testing::IsEmpty()) << where;
            }
        }
        std::string slug = where;
        std::ranges::replace(slug, ' ', '-');
        Testing::CapturePicture(
            Format("hint-arrow-{0}x{1}-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), slug));
        return seen;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationHintArrowTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1280, 800},
                                         Vector2{1680, 720}, Vector2{720, 900}),
                         Testing::NameOfWindowSize);

/// Seed of the fault: resumed at the second bench's checkpoint, the learner steps back to the titration bench while
/// the salt is to be taken, and the arrow of the second bench, out of view to the right, stood over the flask's neck,
/// where it read as pointing at the flask. By real clicks, the arrow and the pointer are looked at on the way: at the
/// second bench, stepped back from it, at the titration bench, and back at the second bench.
TEST_P(TitrationHintArrowTest, AnArrowStandsOverNothingButItsTargetAndPointsItsWay) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    int seen = ExpectEachArrowToPointAtItsTargetAlone("at the second bench");
    ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton")));
    RunSeconds(1.5);
    seen += ExpectEachArrowToPointAtItsTargetAlone("stepped back from the second bench");
    Click("TitrationBench");
    const auto& bench = CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("TitrationBench"));
    ASSERT_TRUE(RunUntil([&] { return bench.IsFocused() && !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10));
    RunSeconds(1);
    const int before = seen;
    seen += ExpectEachArrowToPointAtItsTargetAlone("at the titration bench");
    EXPECT_GT(seen, before) << "no arrow leads back to the second bench";
    Testing::CapturePicture(
        Format("hint-arrow-{0}x{1}-titration-bench", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton")));
    RunSeconds(1.5);
    Click("SolutionsBench");
    RunSeconds(3);
    seen += ExpectEachArrowToPointAtItsTargetAlone("back at the second bench");
    EXPECT_EQ(OpenTask(), "TakeSalt");
}

/// Come back to the titration bench while the second bench's step is open, the arrow that leads back there stands at
/// the view's edge, and the pointer comes to rest on each thing of the bench in turn: no label that comes up, fades or
/// rests covers the arrow at any frame of its bounce, as none covers a thing of the bench.
TEST_P(TitrationHintArrowTest, NoLabelAtTheBenchCoversTheArrowAtTheViewsEdge) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheSecondBench());
    RunSeconds(2);
    ClickTheWidgetOf(CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("BackButton")));
    RunSeconds(1.5);
    Click("TitrationBench");
    const auto& bench = CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("TitrationBench"));
    ASSERT_TRUE(RunUntil([&] { return bench.IsFocused() && !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10));
    RunSeconds(1);
    ASSERT_FALSE(Testing::HintArrowsDrawn().empty()) << "no arrow leads back to the second bench";
    Testing::EveryLabelAtEveryFrame watch;
    const std::string where = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
    const Vector2 away{2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
    const auto benchView = Cast<Views::ViewableView>(bench.GetView());
    int rested = 0;
    for (const Ptr<ViewModels::Element>& thing : Testing::ThingsStandingOn(*benchView->GetGameObject())) {
        const Vector3 middle = Kelvo::Camera::GetMain()->WorldToScreenPoint(MiddleOf(thing->GetId()));
        if (middle.z <= 0 || middle.x < 0 || middle.y < 0 || middle.x > Kelvo::Screen::GetWidth() ||
            middle.y > Kelvo::Screen::GetHeight()) {
            continue;
        }
        ++rested;
        watch.Watch(Format("{0}: the pointer comes to rest on the {1}", where, thing->GetId()));
        Kelvo::InputFeed::MoveMouse(middle.XY());
        RunSeconds(1.2);
        Testing::CapturePicture(Format("hint-arrow-{0}-label-of-{1}", where, thing->GetId()));
        watch.Watch(Format("{0}: the pointer leaves the {1}", where, thing->GetId()));
        Kelvo::InputFeed::MoveMouse(away);
        RunSeconds(0.6);
    }
    watch.Watch("");
    EXPECT_GE(rested, 9);
    EXPECT_GT(watch.Looked(), 100);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

namespace {

/// The lab started in a language that it has no translation into, in windows of every shape: the notice that says so
/// stands over the greeting on the raised tablet.
class TitrationNoticeTest : public TitrationPointerTest, public testing::WithParamInterface<Vector2> {
protected:
    TitrationNoticeTest() : TitrationPointerTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    static bool IsTheNoticeUp() {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), "MessageDialog.IsVisible")
            ->GetValue()
            .As<bool>();
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationNoticeTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1680, 720},
                                         Vector2{720, 900}),
                         Testing::NameOfWindowSize);

/// The tablet's words show nowhere through the notice's panel, so that the notice reads alone; Ok puts it away.
TEST_P(TitrationNoticeTest, TheNoticeHidesTheTabletBehindIt) {
    SetLanguage("fr_FR");
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    ASSERT_TRUE(RunUntil([] { return IsTheNoticeUp(); }, 10));
    // The greeting's tablet has risen behind it.
    RunSeconds(2);
    Ptr<Kelvo::UILabel> told;
    for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        if (label->GetGameObject().IsActiveInHierarchy() && label->GetText().starts_with("fr_FR translations")) {
            told = label;
        }
    }
    ASSERT_TRUE(told) << "nothing on the screen tells of the language";
    const Kelvo::GameObject& notice = told->GetComponentInParent<Kelvo::UIPanel>()->GetGameObject();
    const Kelvo::Camera& camera = *Kelvo::UICamera::FindCameraForLayer(told->GetGameObject().GetLayer())
                                       ->GetGameObject()
                                       .GetComponent<Kelvo::Camera>();
    const std::array<Vector3, 4> corners = Testing::CornersOfTheLargestWidget(notice);
    const Vector3 one = camera.WorldToScreenPoint(corners[0]);
    const Vector3 other = camera.WorldToScreenPoint(corners[2]);
    const Kelvo::Rect panel =
        Kelvo::Rect::FromMinMax(Vector2::Min(one.XY(), other.XY()), Vector2::Max(one.XY(), other.XY()));
    const Kelvo::Image with = Testing::CapturePicture(Format("notice-{0}x{1}", GetParam().x, GetParam().y));
    Ptr<Kelvo::UILabel> ok;
    for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        ok = label->GetText() == "Ok" && label->GetGameObject().IsActiveInHierarchy() ? label : ok;
    }
    ASSERT_TRUE(ok) << "the notice has no Ok";
    Testing::ClickAimedAt(camera.WorldToScreenPoint(ok->GetTransform().GetPosition()).XY());
    ASSERT_TRUE(RunUntil([] { return !IsTheNoticeUp(); }, 3)) << "Ok leaves the notice up";
    RunSeconds(1);
    const Kelvo::Image behind = Testing::CapturePicture(Format("behind-notice-{0}x{1}", GetParam().x, GetParam().y));
    EXPECT_THAT(Testing::WhatShowsThrough(with, behind, panel), testing::IsEmpty());
}

/// The lab resumed at its film, in windows of three shapes, with the desktop's pointer resting in the middle of the
/// window, as the display left it: the film plays to its end and the last question rises on the tablet under the
/// pointer, which the learner then takes by a move of a pixel or, having read it, by a press in place.
class TitrationRisenQuestionTest : public InTheWindowOfItsCase<TitrationPointerTest, Vector2, Testing::TakingAim> {};

INSTANTIATE_TEST_SUITE_P(
    WindowsAndAims, TitrationRisenQuestionTest,
    testing::Combine(testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                     testing::Values(Testing::TakingAim::MovingByAPixel, Testing::TakingAim::PressingInPlace)),
    [](const testing::TestParamInfo<std::tuple<Vector2, Testing::TakingAim>>& info) {
        return Format("{0}x{1}_{2}", std::get<0>(info.param).x, std::get<0>(info.param).y,
                      std::get<1>(info.param) == Testing::TakingAim::MovingByAPixel ? "Moving" : "PressingInPlace");
    });

TEST_P(TitrationRisenQuestionTest, TheAnswerUnderTheRestingPointerLightsOnlyOnceAimedAtAndThenTakesTheClick) {
    const auto [size, aim] = GetParam();
    ASSERT_NO_FATAL_FAILURE(SaveAsTheMissionOpens("WatchFilm"));
    PointOnDesktop(size / 2);
    ASSERT_NO_FATAL_FAILURE(StartResumed());
    ASSERT_TRUE(RunUntil([this] { return OpenTask() == "AnswerReaction"; }, 60)) << OpenTask();
    auto& tablet = CastOrThrow<ViewModels::Hand>(*GetEngine().GetLookup()->Find("LeftHand"));
    const auto raise = [&] {
        ASSERT_TRUE(RunUntil([&] { return tablet.IsKivtabEnlarged(); }, 5));
        RunSeconds(0.5);
    };
    ASSERT_NO_FATAL_FAILURE(raise());
    Testing::CapturePicture(Format("risen-question-{0}x{1}", size.x, size.y));
    EXPECT_THAT(Testing::LitWhileThePointerRests(), testing::IsEmpty()) << "in the middle, as the film ends";
    // Put away and raised again, as a click on the tablet does, with the pointer resting on the place of an answer.
    Ptr<Kelvo::UILabel> answer;
    for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        answer = label->GetGameObject().IsActiveInHierarchy() && label->GetText().starts_with("b)") ? label : answer;
    }
    ASSERT_TRUE(answer) << "the question shows no answer b)";
    const Vector3 pixel = Kelvo::Camera::GetMain()->WorldToScreenPoint(answer->GetTransform().GetPosition());
    const Vector2 onTheAnswer{std::round(pixel.x), std::round(size.y - 1 - pixel.y)};
    tablet.SetIsKivtabEnlarged(false);
    ASSERT_TRUE(RunUntil([&] { return !tablet.IsKivtabEnlarged(); }, 5));
    PointOnDesktop(onTheAnswer + Vector2{0, 3});
    PointOnDesktop(onTheAnswer);
    RunSeconds(1.5);
    tablet.SetIsKivtabEnlarged(true);
    ASSERT_NO_FATAL_FAILURE(raise());
    const auto& quiz =
        CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("ReactionQuiz"));
    EXPECT_THAT(Testing::WhatDiffersFromWhatTakesAClick({.Nudge = [&] { PointOnDesktop(onTheAnswer + Vector2{1, 0}); },
                                                         .Hold = [&](bool isPressed) { HoldOnDesktop(isPressed); },
                                                         .IsTaken = [&] { return quiz.GetAttemptCount() > 0; }},
                                                        aim),
                testing::IsEmpty())
        << "raised again over the answer";
}

} // namespace

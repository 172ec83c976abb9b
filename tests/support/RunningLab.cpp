/*
 * Reads the state of the running lab through the default engine and its lookup by id, and works
 * its tablet through a key press that the fixture supplies. Each query looks things up afresh, so
 * it answers for the moment of the call and needs an engine with a lab loaded. The key sequences
 * check their progress with fatal gtest assertions and run scene time between presses.
 */
#include "support/RunningLab.h"

#include "accessibility/KeyboardNavigationController.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"
#include "support/LabelReading.h"
#include "support/SceneTest.h"
#include "support/Testing.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/scene/base/ViewableView.h"

namespace Testing {

using namespace Zemra::Zarar;

Kelvo::GameObject& ObjectOfThing(const std::string& id) {
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    const auto view =
        Cast<Views::ViewableView>(CastOrThrow<ViewModels::Viewable>(engine.GetLookup()->Find(id)).GetView());
    if (!view || !view->GetGameObject()) {
        throw InvalidOperationException("{0} has no object", id);
    }
    return *view->GetGameObject();
}

std::optional<Kelvo::Bounds> CollidersBoundsOf(const Kelvo::GameObject& object) {
    std::optional<Kelvo::Bounds> bounds;
    for (const Ptr<Kelvo::Collider>& collider : object.GetComponentsInChildren<Kelvo::Collider>()) {
        // The first collider sets the box, since growing a default one could take in a point that
        // no collider covers.
        if (!bounds) {
            bounds = collider->GetBounds();
        } else {
            bounds->Encapsulate(collider->GetBounds());
        }
    }
    return bounds;
}

std::string NameOfWindowSize(const testing::TestParamInfo<Kelvo::Vector2>& size) {
    return Format("{0}x{1}", size.param.x, size.param.y);
}

Kelvo::Vector2 PixelWhereDrawn(const std::string& id) {
    const std::optional<Kelvo::Rect> drawn = DrawnRectOf(ObjectOfThing(id));
    // Clips the drawn rectangle to the window's pixels. In a window of 1280x720, one from (-100,
    // -40) to (200, 100) becomes (0, 0) to (200, 100), and its middle is (100, 50). The empty
    // rectangle stands in when nothing is drawn, until the check below throws.
    const Kelvo::Vector2 low = Kelvo::Vector2::Max(drawn.value_or(Kelvo::Rect{}).Min(), {0, 0});
    const Kelvo::Vector2 high = Kelvo::Vector2::Min(
        drawn.value_or(Kelvo::Rect{}).Max(),
        {static_cast<float>(Kelvo::Screen::GetWidth() - 1), static_cast<float>(Kelvo::Screen::GetHeight() - 1)});
    // A rectangle wholly outside turns inside out when clipped: from x 1300 to 1400 in a window
    // 1280 wide, low is 1300 and high is 1279.
    if (!drawn || low.x >= high.x || low.y >= high.y) {
        throw InvalidOperationException("{0} is not drawn in the window", id);
    }
    return (low + high) / 2;
}

std::vector<std::pair<std::string, std::string>> EveryCardOfTheLab() {
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    std::vector<std::pair<std::string, std::string>> cards;
    const auto& missions = *CastOrThrow<ViewModels::Quest>(*engine.GetLookup()->Find("Quest")).GetMissions();
    // Cards come in the order of missions, then of tasks; a mission without tasks adds none.
    for (int mission = 0; mission < missions.GetCount(); ++mission) {
        const auto& tasks = *missions.GetItem(mission)->GetTasks();
        for (int task = 0; task < tasks.GetCount(); ++task) {
            cards.emplace_back(missions.GetItem(mission)->GetTitleDisplay(),
                               tasks.GetItem(task)->GetInstructionsDisplay());
        }
    }
    return cards;
}

bool IsTheTabletRaised() {
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    return CastOrThrow<ViewModels::Hand>(engine.GetLookup()->Find("LeftHand")).IsKivtabEnlarged();
}

std::string OpenTask() {
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    // The path is resolved from the engine and read once, taking item 0 of the available missions
    // and item 0 of that mission's available tasks.
    return engine.GetMarkupExtensionFactory()
        ->CreateBindingFromPath(&engine, "ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id")
        ->GetValue()
        .As<std::string>();
}

void TabToAndPress(const std::string& id, const PressOfAKey& press) {
    const auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
    const auto isChosen = [&] {
        return navigation.GetCurrentKivtabButton() && navigation.GetCurrentKivtabButton()->GetId() == id;
    };
    // The choice is tested before each Tab, so a button already chosen gets none. The search gives
    // up after 12 presses, and the assertion below tells that end from success.
    for (int step = 0; step < 12 && !isChosen(); ++step) {
        press(Kelvo::KeyCode::Tab);
    }
    ASSERT_TRUE(isChosen()) << "Tab never chose " << id << " on the tablet";
    press(Kelvo::KeyCode::Return);
    SceneTest::RunSeconds(1);
}

void ReadTheTitrationGreetingAndTheoryByKeys(const PressOfAKey& press) {
    // A fatal assertion leaves just the function it stands in, so without this wrapper the later
    // keys would still be pressed after a failed step.
    ASSERT_NO_FATAL_FAILURE(TabToAndPress("NextButton", press));
    ASSERT_NO_FATAL_FAILURE(TabToAndPress("NextButton", press));
    // RunUntil tests its condition before it runs a frame, so a tablet that is already down passes
    // at once.
    ASSERT_TRUE(SceneTest::RunUntil([] { return !IsTheTabletRaised(); }, 5)) << "the greeting's end lowers the tablet";
    press(Kelvo::KeyCode::Space);
    ASSERT_TRUE(SceneTest::RunUntil(IsTheTabletRaised, 5)) << "Space raises the tablet";
    SceneTest::RunSeconds(3);
    ASSERT_NO_FATAL_FAILURE(TabToAndPress("TheoryTab", press));
    SceneTest::RunSeconds(2);
    press(Kelvo::KeyCode::Space);
    ASSERT_TRUE(SceneTest::RunUntil([] { return !IsTheTabletRaised(); }, 5)) << "Space puts the tablet away";
    SceneTest::RunSeconds(2);
}

} // namespace Testing

#include "accessibility/KeyboardNavigationController.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "support/CatalogueTest.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;

/// Rooms and explorations in accessibility mode, without views: the lists are neither filtered by sight nor sorted.
class SceneChangeNavigationTest : public Testing::CatalogueTest {
protected:
    SceneChangeNavigationTest() { SettingsAttributes = R"(IsAccessibilityMode="true")"; }

    void ShowScene(const std::string& action) {
        const auto& list = Run(action);
        ASSERT_TRUE(RunUntil([&] { return !list.IsRunning(); }, 2)) << action;
        Step(5);
    }
    /// What the next Right Arrow selects, or nothing.
    std::string SelectedByRight() {
        const Ptr<KeyboardNavigationController> navigation = KeyboardNavigationController::GetInstance();
        if (navigation != _heard.Get()) {
            // A resume makes a new one.
            _heard = navigation;
            navigation->SubscribeToSelected(
                {Testing::Owner(), [this](ViewModels::Viewable& viewable) { _selected = viewable.GetId(); }});
        }
        _selected.clear();
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, true);
        Step();
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, false);
        Step(5);
        return _selected;
    }

private:
    Weak<KeyboardNavigationController> _heard;
    std::string _selected;
};

// A scene is current before it is shown, and the focus goes into it meanwhile; the list is built once it shows, so the
// arrows never name what the scene before it held, on the way in, on the way out, or after a resume.
TEST_F(SceneChangeNavigationTest, TheArrowsWalkTheSceneShownAfterEachChangeAndAfterAResume) {
    Start(Fields() + R"(<Scenes CurrentSceneId="Lab">
        <Scene Id="Lab"><Elements><Element Id="Bench" Tooltip="Bench" IsFocusable="true"/></Elements></Scene>
        <Scene Id="Hall"><Elements><Element Id="Door" Tooltip="Door" IsClickable="true"/></Elements></Scene>
        <ExplorationScene Id="Cell"><Elements><Element Id="Nucleus" Tooltip="Nucleus" IsClickable="true"/></Elements>
        </ExplorationScene>
        <ExplorationScene Id="Atom"><Elements><Element Id="Proton" Tooltip="Proton" IsClickable="true"/></Elements>
        </ExplorationScene></Scenes>)");
    EXPECT_EQ(SelectedByRight(), "Bench");
    const struct {
        const char* Action;
        const char* Selected;
    } road[] = {
        {R"(<ShowScene SceneId="Hall"/>)", "Door"},
        {R"(<ShowScene SceneId="Lab"/>)", "Bench"},
        {R"(<ShowExplorationScene SceneId="Cell"/>)", "Nucleus"},
        {R"(<ShowExplorationScene SceneId="Atom"/>)", "Proton"},
        {nullptr, "Proton"},
        {"<HideExplorationScene/>", "Nucleus"},
        {"<HideExplorationScene/>", "Bench"},
    };
    for (const auto& step : road) {
        SCOPED_TRACE(step.Action ? step.Action : "resumed");
        if (step.Action) {
            ASSERT_NO_FATAL_FAILURE(ShowScene(step.Action));
        } else {
            Resume();
        }
        EXPECT_EQ(SelectedByRight(), step.Selected) << "in " << GetEngine().GetScenes()->GetCurrentSceneId();
    }
}

} // namespace

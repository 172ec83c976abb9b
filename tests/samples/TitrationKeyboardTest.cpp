#include "accessibility/KeyboardNavigationController.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/startup/Ministrapper.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/DrawingTest.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/placeholders/Hand.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;
using testing::ElementsAre;

/// The sample lab with the screen reader and keyboard navigation on, played by keys alone.
class TitrationKeyboardTest : public Testing::DrawingTest {
protected:
    TitrationKeyboardTest() : DrawingTest(960, 540) {}

    void SetUp() override {
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = QUINTOR_BUILD_DIR "/samples/titration";
        options.DataDirectory = (Testing::TempFolder() / "titration-keyboard").string();
        options.IsAccessibility = true;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }

    static void Press(KeyCode key) {
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
        RunSeconds(0.3);
    }

    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }
    static std::string OpenTask() {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), "ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id")
            ->GetValue()
            .As<std::string>();
    }

    /// The ids of the tablet buttons that keyboard navigation lists.
    static std::vector<std::string> ListedTabletButtons() {
        std::vector<std::string> ids;
        for (const auto& button : KeyboardNavigationController::GetInstance()->GetNavigatableKivtabButtons()) {
            ids.push_back(button ? button->GetId() : "");
        }
        return ids;
    }
};

TEST_F(TitrationKeyboardTest, TabWalksTheTabletByNameAndReturnClicksTheSelectedButton) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
    const auto navigation = KeyboardNavigationController::GetInstance();
    ASSERT_NE(navigation, nullptr);
    std::vector<std::string> selected;
    std::vector<std::string> clicked;
    navigation->SubscribeToSelected(
        {Testing::Owner(), [&](ViewModels::Viewable& viewable) { selected.push_back(viewable.GetId()); }});
    navigation->SubscribeToClicked(
        {Testing::Owner(), [&](ViewModels::Viewable& viewable) { clicked.push_back(viewable.GetId()); }});
    RunSeconds(3);

    // The greeting is on the raised tablet; the put-away button is hidden while it is asked.
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_THAT(selected, ElementsAre("LabTab", "TheoryTab", "NextButton"));
    Press(KeyCode::Return);
    RunSeconds(1);
    EXPECT_THAT(clicked, ElementsAre("NextButton"));
    for (int tab = 0; tab < 3 && clicked.size() < 2; ++tab) {
        Press(KeyCode::Tab);
        if (selected.back() == "NextButton") {
            Press(KeyCode::Return);
        }
    }
    ASSERT_THAT(clicked, ElementsAre("NextButton", "NextButton"));
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5)) << "The greeting's end lowers the tablet";

    // Raised again, the tablet lists its buttons after it settled; the theory tab opens the theory page.
    const std::string openTask = OpenTask();
    Press(KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(3);
    selected.clear();
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_THAT(selected, ElementsAre("LabTab", "TheoryTab"));
    Press(KeyCode::Return);
    RunSeconds(1);
    EXPECT_EQ(clicked.back(), "TheoryTab");
    EXPECT_NE(OpenTask(), openTask);

    // The theory page in front changes nothing of what the keys reach: the put-away button comes next.
    RunSeconds(2);
    selected.clear();
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_THAT(selected, ElementsAre("LabTab", "TheoryTab", "PutAwayButton"));
    Press(KeyCode::Return);
    EXPECT_EQ(clicked.back(), "PutAwayButton");
    EXPECT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
}

} // namespace

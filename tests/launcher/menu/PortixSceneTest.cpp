/*
 * Checks the menu's root object: the held buttons that switch a session to testing mode, the
 * survival of a single root, the lookup of services and the refresh after a pause. The fixture
 * makes a headset of its own the current one, so that a test can press buttons by setting a flag
 * and letting time run. Headset, debug mode and keys are state outside the fixture, so whatever a
 * test changes there is put back.
 */
#include "launcher/menu/PortixScene.h"

#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuEvents.h"
#include "launcher/menu/MenuTest.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "settings/Setup.h"

using namespace Quintor::Portix::Menu::Scripts;
using Kelvo::GameObject;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

/// A headset whose Home and App buttons the test holds down.
class HeldButtonsHeadset : public Kelvo::Headset {
    PLAIN_OBJECT(HeldButtonsHeadset, Kelvo::Headset)

public:
    // App and Home follow the one flag, so they go down and come up together, and the controller
    // is ready even while nothing is held.
    Kelvo::ControllerState GetController() const override {
        Kelvo::ControllerState state;
        state.IsReady = true;
        state.App.IsHeld = IsHolding;
        state.Home.IsHeld = IsHolding;
        return state;
    }

    bool IsHolding = false;
};

class PortixSceneTest : public Testing::MenuTest {
protected:
    // The member below is initialised before this body runs, so the headset handed over here
    // exists already.
    PortixSceneTest() { Kelvo::Headset::SetCurrent(Headset); }
    ~PortixSceneTest() override {
        // Both settings are static and would otherwise reach into the next test: the headset would
        // be one that belongs to a finished fixture, and debug mode would stay on.
        Kelvo::Headset::SetCurrent(nullptr);
        ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::SetDebugMode(false);
    }

    /// Holds the buttons for so long, and lets go with Shift and C held or not.
    void HoldButtons(PortixScene& root, double seconds, bool withShiftC = false) {
        Headset->IsHolding = true;
        root.ActivateCheatCode();
        RunSeconds(seconds);
        // The keys go down before the buttons are let go and stay down for two frames after, so
        // they are seen as held at the moment the hold ends.
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, withShiftC);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::C, withShiftC);
        Headset->IsHolding = false;
        RunFrames(2);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftShift, false);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::C, false);
    }

    // The camera hangs below the root before the first frame runs, so the root has its camera from
    // that frame on.
    static PortixScene& MakeRoot() {
        GameObject& object = GameObject::Create("PortixScene");
        auto& root = object.AddComponent<PortixScene>();
        GameObject::Create("MenuCamera", object.GetTransform()).AddComponent<Kelvo::Camera>();
        RunFrames();
        return root;
    }

    Ref<HeldButtonsHeadset> Headset = Make<HeldButtonsHeadset>();
};

} // namespace

TEST_F(PortixSceneTest, HoldingHomeAndAppForMoreThanEightSecondsSwitchesToTestingModeOnce) {
    PortixScene& root = MakeRoot();
    HoldButtons(root, 7.5);
    EXPECT_TRUE(root.IsProductionSession());
    // This hold lasts only half a second, but Shift and C are down when it ends, and that switches
    // the session without the eight seconds.
    HoldButtons(root, 0.5, true);
    EXPECT_FALSE(root.IsProductionSession());
    EXPECT_TRUE(::Portix::Menu::Scripts::DataAndAPI::LanguageManager::IsDebugMode());
    EXPECT_THAT(Log.Messages(), Contains("Running on testing mode"));

    Log.Clear();
    // Once in testing mode even a hold of full length starts nothing. The log was cleared first,
    // because the start line of the earlier holds would still be in it.
    HoldButtons(root, 8.5);
    EXPECT_THAT(Log.Messages(), Not(Contains("Cheat code activation start")));
}

TEST_F(PortixSceneTest, HoldingPastEightSecondsWithoutAClipLogsStartTestingModeAndEnd) {
    PortixScene& root = MakeRoot();
    HoldButtons(root, 8.5);
    EXPECT_FALSE(root.IsProductionSession());
    std::vector<std::string> lines;
    for (const std::string& message : Log.Messages()) {
        // ElementsAre compares the whole list, so the tick lines, which come in between, are left
        // out.
        if (!message.starts_with("tick: ")) {
            lines.push_back(message);
        }
    }
    EXPECT_THAT(lines,
                ElementsAre("Cheat code activation start", "Running on testing mode", "Cheat code activation end"));
}

TEST_F(PortixSceneTest, ALaterCopyOfTheRootGivesWayAndShowsTheMenuThatSurvived) {
    PortixScene& root = MakeRoot();
    root.TurnOff();
    // Turning off twice is not counted: the one later copy below is enough to turn the root on
    // again.
    root.TurnOff();
    EXPECT_FALSE(root.IsTurnedOn());
    // The returned reference is dropped on purpose, as this copy does not survive the next frames.
    MakeRoot();
    RunFrames();
    EXPECT_EQ(Kelvo::FindObjectsOfType<PortixScene>().size(), 1);
    EXPECT_EQ(PortixScene::Instance().Get(), &root);
    EXPECT_TRUE(root.IsTurnedOn());
}

TEST_F(PortixSceneTest, AServiceTheSceneLacksIsMadeOnceAndOutlivesSceneLoadsWhileOfTwoTheFirstServes) {
    using DataAndAPI::DataController;
    // The other scene builds nothing, so a dispatcher found after the load can only have been
    // carried over.
    Kelvo::SceneManager::RegisterScene("Other", {Testing::Owner(), [](Kelvo::Scene&) {}});
    MenuEventsDispatcher& made = MenuEventsDispatcher::Instance();
    EXPECT_EQ(&MenuEventsDispatcher::Instance(), &made);
    EXPECT_EQ(Kelvo::FindObjectsOfType<MenuEventsDispatcher>().size(), 1);
    Kelvo::SceneManager::LoadSceneAsync("Other");
    RunFrames(3);
    ASSERT_TRUE(IsAlive(made));
    EXPECT_EQ(&MenuEventsDispatcher::Instance(), &made);

    Testing::ExpectLogged("There is more than one DataController in the scene.");
    GameObject& first = GameObject::Create("First");
    DataController& firstStore = first.AddComponent<DataController>();
    DataController& secondStore = GameObject::Create("Second").AddComponent<DataController>();
    EXPECT_EQ(&DataController::Instance(), &firstStore);
    // The second access gives the same store, and the log still holds a single error for the pair.
    EXPECT_EQ(&DataController::Instance(), &firstStore);
    EXPECT_THAT(Log.Errors(), ElementsAre(testing::StartsWith("There is more than one DataController in the scene.")));

    // Once the one in use has gone, the next access finds the other.
    first.DestroyImmediate();
    EXPECT_EQ(&DataController::Instance(), &secondStore);
}

TEST_F(PortixSceneTest, ComingBackFromAPauseRefreshesTheHandednessAndPausingDoesNot) {
    using Zemra::Zarar::Model::Enums::HandednessEnum;
    MakeRoot();
    auto& setup = Zemra::Zarar::Settings::Setup::Default();
    // Left is set so that a refresh can be seen: it stays through the pause and becomes Right on
    // the return.
    setup.SetHandedness(HandednessEnum::Left);
    Kelvo::Application::NotifyPause(true);
    EXPECT_EQ(setup.GetHandedness(), HandednessEnum::Left);
    Kelvo::Application::NotifyPause(false);
    EXPECT_EQ(setup.GetHandedness(), HandednessEnum::Right);
}

/*
 * Runs state machines described in JSON and checks which state they reach. The fixture fills a
 * machine on a template and hands out an instantiated copy, which then starts and advances as
 * frames run. Actions lead from state to state by sending events, either while a state is entered
 * or later, when a wait, a click or a tween ends. Variables and object references in the data
 * carry effects from one action to another.
 */
#include "platform/assets/FieldReader.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/statemachine/FadeActions.h"
#include "platform/statemachine/MousePickEvent.h"
#include "platform/statemachine/SlidexFsmAction.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/tween/TweenArguments.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using namespace Ombrelk::Stepvisor::Actions;

class Rise : public SlidexFsmAction {
    PLAIN_OBJECT(Rise, SlidexFsmAction)

public:
    void OnEnter() override {
        // The empty target stands for the machine's own object, which is why the test below finds
        // the machine itself moved to Up. The tween is still running when this returns; its
        // completion message carries the tween id, and the state is left only after that.
        GameObject& target = *EnterTween({}, TweenKind::Move, false);
        TweenArguments()
            .Add("position", Vector3::Up)
            .Add("oncomplete", "SlidexOnComplete")
            .Add("oncompleteparams", GetTweenId())
            .StartMove(target);
    }
};

class StateMachines : public SceneTest {
protected:
    /// A copy of a template with a child "Lamp", as content would get it.
    static StateMachine& Load(const char* json) {
        // Lets the data name Rise as an action type. One test calls Load twice, so registering
        // again must do no harm.
        RegisterType<Rise>();
        const Ref<GameObject> original = GameObject::CreateTemplate("Script");
        GameObject& lamp = GameObject::Create("Lamp", original->GetTransform());
        // The resolver ignores the name it is given, so any object reference in the JSON becomes
        // the template's lamp. Filling comes before Instantiate, so the copy's references must
        // lead to its own child.
        const FieldReader reader("test", [&](std::string_view, const Type&) -> Object& { return lamp; });
        reader.Fill(original->AddComponent<StateMachine>(), ParseJson(json));
        return *original->Instantiate().GetComponent<StateMachine>();
    }
};

TEST_F(StateMachines, RunActionsAndTransitionsFromData) {
    StateMachine& machine = Load(R"({
        "Variables": {"Floats": [{"Name": "Pause", "Value": 0.5}]},
        "GlobalTransitions": [{"Event": "Again", "To": "Check"}],
        "States": [
            {"Name": "Check", "Transitions": [{"Event": "Seen", "To": "End"}, {"Event": "FINISHED", "To": "Dark"}], "Actions": [
                {"type": "BoolTest", "Condition": {"Variable": "Seen"}, "IsTrue": "Seen"},
                {"type": "Wait", "Time": {"Variable": "Pause"}}]},
            {"Name": "Dark", "Actions": [
                {"type": "ActivateGameObject", "Target": "Lamp", "Activate": false},
                {"type": "SetBoolValue", "Variable": {"Variable": "Seen"}, "NewValue": true}]},
            {"Name": "End"}]})");
    // Global transitions come first, then those of the states in order.
    EXPECT_THAT(machine.GetEventNames(), ElementsAre("Again", "Seen", "FINISHED"));

    // Seen is still false, so BoolTest sends nothing and the 0.5 s wait decides. At 0.4 s the
    // machine is still in Check, and an event without a transition leaves it there; 0.1 s later
    // FINISHED leads to Dark.
    RunSeconds(0.4);
    machine.SendEvent("Unknown");
    EXPECT_EQ(machine.GetActiveStateName(), "Check");
    RunSeconds(0.1);
    EXPECT_EQ(machine.GetActiveStateName(), "Dark");
    EXPECT_FALSE(GameObject::Find("Lamp"));
    // Dark has set Seen to true, so re-entering Check makes BoolTest send its event at once. The
    // machine reaches End within this call, with no frame run in between.
    machine.SendEvent("Again");
    EXPECT_EQ(machine.GetActiveStateName(), "End");
}

TEST_F(StateMachines, StopWhenTheyGoRoundInCirclesOrSwitchThemselvesOff) {
    Testing::ExpectLogged("goes round in circles and was stopped.");
    // A state without actions finishes as soon as it is entered, and FINISHED leads straight back
    // to it, so this would never end by itself.
    const StateMachine& circle =
        Load(R"({"States": [{"Name": "A", "Transitions": [{"Event": "FINISHED", "To": "A"}]}]})");
    // Without a Target the first action switches off the machine's own object. The Wait behind it
    // must then not be left active.
    const StateMachine& quitter = Load(
        R"({"States": [{"Name": "A", "Actions": [{"type": "ActivateGameObject", "Activate": false}, {"type": "Wait"}]}]})");
    RunFrames();
    EXPECT_FALSE(circle.IsEnabled());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("circles")));
    EXPECT_FALSE(quitter.GetActions<Wait>().at(0)->IsActive());
}

TEST_F(StateMachines, PickAnObjectByPointerOrByReplay) {
    StateMachine& machine = Load(R"({"States": [
        {"Name": "Off", "Actions": [{"type": "MousePickEvent", "MouseDownEvent": "Click"}], "Transitions": [{"Event": "Click", "To": "On"}]},
        {"Name": "On", "Actions": [{"type": "MousePickEvent", "MouseDownEvent": "Click"}], "Transitions": [{"Event": "Click", "To": "Off"}]}]})");
    machine.GetGameObject().AddComponent<BoxCollider>().SetCenter({0, 0, 5});
    GameObject::Create().AddComponent<Camera>().GetGameObject().SetTag("MainCamera");
    int presses = 0;
    MousePickEvent::MouseDown() += {Owner(), [&] { ++presses; }};

    // The first click misses the collider and the second, at the middle of the view, hits it.
    // Three frames follow each click to show that one press switches the state once; a second
    // reaction would lead from On back to Off.
    for (const Vector2 position : {Vector2{10, 10}, Vector2{640, 360}}) {
        InputFeed::MoveMouse(position);
        InputFeed::SetMouseButton(0, true);
        InputFeed::SetMouseButton(0, false);
        RunFrames(3);
    }
    EXPECT_EQ(machine.GetActiveStateName(), "On");

    MousePickEvent& pick = *machine.GetActions<MousePickEvent>().at(1);
    // With the raycast overridden, entering the action counts as a hit and sends Click without a
    // pointer. MouseDown is not raised for it, so presses stays at the two real clicks, the missed
    // one included.
    pick.OverrideRaycast = true;
    pick.OnEnter();
    EXPECT_EQ(machine.GetActiveStateName(), "Off");
    EXPECT_EQ(presses, 2);
}

TEST_F(StateMachines, HandFadeColoursToTheHeadsetAndWaitForTweens) {
    StateMachine& machine = Load(R"({"States": [
        {"Name": "Fade", "Actions": [{"type": "CameraFadeOut", "Time": 0.04}], "Transitions": [{"Event": "FINISHED", "To": "Move"}]},
        {"Name": "Move", "Actions": [{"type": "Rise", "FinishEvent": "Up"}], "Transitions": [{"Event": "Up", "To": "End"}]},
        {"Name": "End"}]})");
    std::vector<float> alphas;
    CameraFade& fade = *machine.GetActions<CameraFade>().at(0);
    // Set before the first frame, because the fade reports its starting colour too: alpha 0, then
    // 0.5 half way through the 0.04 s, then 1.
    fade.IsOvrMode = true;
    fade.FadeMediaCenter = {Owner(), [&](Color color) { alphas.push_back(color.a); }};

    RunSeconds(0.5);
    EXPECT_THAT(alphas, ElementsAre(0, 0.5f, 1));
    EXPECT_EQ(machine.GetActiveStateName(), "Move");
    // Rise sets no time, so the default applies: the tween is still running after 0.5 s and is
    // over by 1.1 s. No relay may remain on the object afterwards.
    RunSeconds(0.6);
    EXPECT_EQ(machine.GetActiveStateName(), "End");
    EXPECT_EQ(machine.GetTransform().GetPosition(), Vector3::Up);
    EXPECT_FALSE(machine.GetComponent<SlidexRelay>());
}

} // namespace

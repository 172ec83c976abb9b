/*
 * Checks what a state does to its element's object when it is entered: it plays a clip to an end
 * point, sets an animator's parameter or state, or plays a sound. Each test puts the components on
 * the box first, then starts the scene with the states it needs, and moves the model with
 * `GotoState`. `RunFor` lets the engine's time pass where an effect takes time, and the result is
 * read from the component itself.
 */
#include "SceneViewFixture.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "viewmodels/scene/states/State.h"
#include "views/scene/elements/StateViews.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;
using ViewModels::Element;

/// A box whose lid rises by a metre over a clip of one second, and whose animator has a parameter of each type.
class StateViewTest : public Testing::SceneViewFixture {
protected:
    // The scene must start after this, so that the box and its clip are there for the view. The
    // track moves the "Mesh" child that `MakeBox` adds.
    GameObject& MakeBoxWithLid() {
        GameObject& box = MakeBox("Box", {1, 1, 1});
        auto& animation = box.AddComponent<Kelvo::Animation>();
        const auto clip = Make<Kelvo::AnimationClip>();
        // Three values for each time: the child is at height 0 at the start and at 1 after one
        // second. Normalized time, seconds and the lid's height in metres are therefore the same
        // number, 0.5 being half open in each sense.
        clip->AddTrack({.Path = "Mesh", .Times = {0, 1}, .Values = {0, 0, 0, 0, 1, 0}});
        animation.AddClip(*clip, "Lift");
        // Otherwise the clip could move the lid without a state asking for it.
        animation.PlayAutomatically = false;
        return box;
    }

    // The box begins in "Closed", the default, and `openState` may hold several further states of
    // the same group.
    void StartBox(std::string_view openState) {
        StartScene(Format(R"(<Element Id="Box" GameObjectId="Box"><StateGroups><StateGroup Id="Lid"><States>
            <State Id="Closed" IsDefault="true"/>{0}</States></StateGroup></StateGroups></Element>)",
                          openState));
    }

    // Reads the child's position, which the clip moves, and not the centre of its collider.
    float LidHeight() const { return ObjectOf("Box").GetTransform().Find("Mesh")->GetLocalPosition().y; }
};

// The clip counts as a circle on which its end meets its start. From 0.9 to 0.5 it is 0.4 back but
// 0.6 on, so it runs back; from 0.9 to 0.1 it is 0.8 back but 0.2 on through the end, so it runs
// forward.
TEST_F(StateViewTest, AnEndPointIsReachedTheShortWayRound) {
    MakeBoxWithLid();
    StartBox(R"(<State Id="Open" AnimationId="Lift"/><State Id="Half" AnimationId="Lift" AnimationEndPoint="0.5"/>
                <State Id="Low" AnimationId="Lift" AnimationEndPoint="0.1"/>)");
    auto& box = Find<Element>("Box");
    const auto clip = ObjectOf("Box").GetComponent<Kelvo::Animation>()->GetState("Lift");
    box.GotoState("Open");
    RunFor(0.9);
    ASSERT_NEAR(clip->GetNormalizedTime(), 0.9f, 0.03f);

    box.GotoState("Half");
    RunFor(1.5);
    EXPECT_NEAR(clip->GetNormalizedTime(), 0.5f, 1e-3) << "back from 0.9 to 0.5";
    EXPECT_NEAR(LidHeight(), 0.5f, 1e-2);

    // Put back by hand, because from 0.5, where the clip rests, the short way to 0.1 would be
    // backwards.
    clip->SetNormalizedTime(0.9f);
    box.GotoState("Low");
    // Short enough that the clip is still before its end, at about 0.96. After more than 0.1
    // seconds it would have wrapped to a small value and the check would fail.
    RunFor(0.06);
    EXPECT_GT(clip->GetNormalizedTime(), 0.9f) << "on towards the end";
    RunFor(1.5);
    EXPECT_NEAR(clip->GetNormalizedTime(), 0.1f, 1e-3);
    // The clip is held at its end point by a speed of zero.
    EXPECT_EQ(clip->Speed, 0);
}

TEST_F(StateViewTest, ParametersOfTheAnimatorTakeTheirValuesAndBadOnesAreReported) {
    GameObject& box = MakeBox("Box", {1, 1, 1});
    auto& animator = box.AddComponent<Kelvo::Animator>();
    const auto controller = Make<Kelvo::AnimatorController>();
    using Type = Kelvo::AnimatorParameterType;
    // The order counts: the error for an unknown parameter lists the names in it.
    controller->Parameters = {
        {.Name = "Heat", .Type = Type::Float}, {.Name = "Gear", .Type = Type::Int}, {.Name = "On", .Type = Type::Bool}};
    controller->Layers = {{.Name = "Base", .States = {{.Name = "Idle"}, {.Name = "Run"}}}};
    animator.SetController(controller);
    // A speed of 1 covers the whole change in one second, not one unit a second: "Heat" goes from
    // 0 to 4 and is at 2 after half a second.
    StartBox(R"(<State Id="Warm" AnimatorParameterName="Heat" AnimatorParameterValue="4" AnimatorParameterSpeed="1"/>
                <State Id="Second" AnimatorParameterName="Gear" AnimatorParameterValue="2"/>
                <State Id="Running" AnimatorState="Run"/>
                <State Id="Wrong" AnimatorParameterName="On" AnimatorParameterValue="maybe"/>
                <State Id="Unknown" AnimatorParameterName="Speed" AnimatorParameterValue="1"/>)");
    auto& model = Find<Element>("Box");
    model.GotoState("Warm");
    RunFor(0.5);
    EXPECT_NEAR(animator.GetFloat("Heat"), 2, 0.1f) << "half way over the second";
    RunFor(0.6);
    EXPECT_FLOAT_EQ(animator.GetFloat("Heat"), 4);
    model.GotoState("Second");
    // Without a speed the value is there at once, so no time has to pass before it is read.
    EXPECT_EQ(animator.GetInteger("Gear"), 2);
    model.GotoState("Running");
    RunFor(0.5);
    EXPECT_EQ(animator.GetCurrentStateInfo().Name, "Run");

    Testing::ExpectLogged("The animator parameter 'On' is of type boolean, and 'maybe' is not.");
    Testing::ExpectLogged("The animator parameter 'Speed' does not exist. The animator has: Heat, Gear, On");
    // Both faults are logged and do not throw, so the second state is still tried after the first.
    model.GotoState("Wrong");
    model.GotoState("Unknown");
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("'On' is of type boolean, and 'maybe' is not"),
                                          HasSubstr("'Speed' does not exist. The animator has: Heat, Gear, On")));
}

// The source sits on an inactive child, which entering the state has to activate before the sound
// can be heard.
TEST_F(StateViewTest, ASoundPlaysWhileItsStateIsShownAndAMissingOneFails) {
    GameObject& box = MakeBox("Box", {1, 1, 1});
    GameObject& creak = GameObject::Create("Creak", box.GetTransform());
    creak.SetActive(false);
    auto& source = creak.AddComponent<Kelvo::AudioSource>();
    Kelvo::Samples silence;
    silence.Frequency = 8000;
    // At 8000 a second these last two seconds in one channel, so the silence after "Closed" is the
    // state's doing and not the clip's end.
    silence.Values.assign(16000, 0);
    source.SetClip(Make<Kelvo::AudioClip>(std::move(silence)));
    StartBox(R"(<State Id="Open" SoundEffect="Creak"/><State Id="Bang" SoundEffect="Bang"/>)");
    auto& model = Find<Element>("Box");
    model.GotoState("Open");
    EXPECT_TRUE(creak.IsActiveSelf());
    EXPECT_TRUE(source.IsPlaying());
    model.GotoState("Closed");
    EXPECT_FALSE(source.IsPlaying());
    // The scene starts in spite of the missing sound; the failure comes when the state is entered,
    // as an exception that names the state's id as its element.
    EXPECT_THAT(Testing::FailureOf([&] { model.GotoState("Bang"); }),
                HasSubstr("Could not find sound effect 'Bang' for Element 'Bang'"));
}

} // namespace

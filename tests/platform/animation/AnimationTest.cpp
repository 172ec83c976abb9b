/*
 * Plays animation clips on a small scene, a Root with a child Lid, and checks Lid's x, the
 * player's state and the events heard. Slide makes the clips, and the Listener on Root receives
 * their events and member tracks. Animators puts a controller with three states on the same Root,
 * so its tests read the same x and the same Listener.
 */
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Listener : public Component {
    OBJECT(Listener, Component)

public:
    std::string Heard;
    float Progress = 0;

    void Say(const std::string& text) { Heard += text; }
    // Takes the first state, so it pauses the right clip only while the player holds a single one.
    void Pause() { GetComponent<Animation>()->GetStates().at(0)->Speed = 0; }
    void Vanish() { GetGameObject().DestroyImmediate(); }
};

// Clips name their targets by text, so "Progress" and "Say" here must match the strings in the
// tracks and events below.
void Listener::Describe(TypeBuilder<Listener>& type) {
    type.Field("Progress", &Listener::Progress)
        .Method("Say", &Listener::Say)
        .Method("Pause", &Listener::Pause)
        .Method("Vanish", &Listener::Vanish);
}

class Greeter : public StateMachineBehaviour {
    PLAIN_OBJECT(Greeter, StateMachineBehaviour)

public:
    void OnStateEnter(Animator& animator, int) override { animator.GetComponent<Listener>()->Say("hello"); }
};

/// Moves "Lid" along x.
Ref<AnimationClip> Slide(std::string name, float from, float to, float length = 1) {
    const Ref<AnimationClip> clip = Make<AnimationClip>();
    clip->SetName(std::move(name));
    // Three values for each key: x, y and z. Slide("Open", 0, 1) has x = 0.2 at 0.2 s, so x then
    // reads as the clip's time.
    clip->AddTrack({.Path = "Lid", .Times = {0, length}, .Values = {from, 0, 0, to, 0, 0}});
    return clip;
}

class Clips : public SceneTest {
protected:
    float X() const { return Lid.GetLocalPosition().x; }

    // Members are initialised in this order: Root has to exist before Lid is hung below it and the
    // components are added.
    GameObject& Root = GameObject::Create("Root");
    Transform& Lid = GameObject::Create("Lid", Root.GetTransform()).GetTransform();
    Listener& Ears = Root.AddComponent<Listener>();
    Animation& Player = Root.AddComponent<Animation>();
};

TEST_F(Clips, NoEventIsSkippedOrRepeatedAtAnySpeed) {
    const Ref<AnimationClip> clip = Slide("Open", 0, 1, 0.25f);
    for (const auto& [time, text] : {std::pair{0.0f, "a"}, {0.1f, "b"}, {0.11f, "c"}, {0.25f, "d"}}) {
        clip->AddEvent({time, "Say", text});
    }
    // Wrap, speed, normalized start and the events expected within two frames. Loop starts at 0.2
    // * 0.25 = 0.05 s, past "a", so "b" comes first; at each wrap both "d" at the end and "a" at
    // the start are heard. PingPong sounds the event at a turning point once: abcd, cba, bcd.
    const std::tuple<WrapMode, float, float, const char*> cases[] = {
        {WrapMode::Once, 20, 0, "abcd"},           {WrapMode::Once, -20, 1, "dcba"},
        {WrapMode::ClampForever, 20, 0, "abcd"},   {WrapMode::Loop, 20, 0.2f, "bcdabcdabcdabc"},
        {WrapMode::PingPong, 20, 0, "abcdcbabcd"},
    };
    for (const auto& [wrap, speed, start, expected] : cases) {
        AnimationState& state = Player.AddClip(*clip);
        state.Wrap = wrap;
        state.Speed = speed * 1.05f;
        state.SetNormalizedTime(start);
        Player.Play("Open");
        RunFrames(2);
        EXPECT_EQ(std::exchange(Ears.Heard, {}), expected) << ToText(wrap);
    }
}

TEST_F(Clips, AnEventMayPauseItsClipOnTheSpotOrDestroyThePlayer) {
    const Ref<AnimationClip> clip = Slide("Open", 0, 1);
    clip->AddEvent({0.1f, "Pause"});
    clip->AddEvent({0.2f, "Vanish"});
    AnimationState& state = Player.AddClip(*clip);
    // Five frames at this speed would run far past both events. Pause sets the speed to 0 in the
    // middle of a frame, which must leave the clip at 0.1 s and Vanish unreached until the speed
    // is set again.
    state.Speed = 20;
    Player.Play("Open");
    RunFrames(5);
    EXPECT_FLOAT_EQ(X(), 0.1f);
    state.Speed = 20;
    RunFrames(2);
    // Root is gone by now, so it is looked up by name and not through the fixture's references.
    EXPECT_FALSE(GameObject::Find("Root"));
}

TEST_F(Clips, OnceEndsInTheLastPoseAndRewindsWhileClampForeverHolds) {
    const Ref<AnimationClip> clip = Slide("Open", 0, 1);
    clip->AddTrack({.Kind = AnimationTrack::Target::Member,
                    .ComponentType = "Listener",
                    .MemberName = "Progress",
                    .Times = {0, 1},
                    .Values = {0, 100}});
    AnimationState& state = Player.AddClip(*clip);
    Player.Play("Open");
    RunSeconds(1);
    EXPECT_FALSE(Player.IsPlaying());
    EXPECT_EQ(state.GetTime(), 0);
    EXPECT_EQ(Ears.Progress, 100);

    state.Wrap = WrapMode::ClampForever;
    Player.Play("Open");
    RunSeconds(3);
    // The time has to be held at 1 s for this to give 1 - 0.2 = 0.8. Had it run on to 3 s, it
    // would now be 2.8 and x still 1.
    state.Speed = -1;
    RunSeconds(0.2);
    EXPECT_NEAR(X(), 0.8f, 1e-4f);
    clip->SampleAnimation(Root, 0);
    EXPECT_EQ(X(), 0);
}

TEST_F(Clips, CrossFadesBlendAndHigherLayersWin) {
    Player.Wrap = WrapMode::Loop;
    Player.AddClip(*Slide("Closed", 0, 0));
    Player.AddClip(*Slide("Open", 4, 4));
    Player.AddClip(*Slide("Jammed", 9, 9)).Layer = 1;
    Player.Play("Closed");
    // After 0.1 of 0.4 s the fade is at a quarter: 0 * 0.75 + 4 * 0.25 = 1.
    Player.CrossFade("Open", 0.4f);
    RunSeconds(0.1);
    EXPECT_NEAR(X(), 1, 1e-4f);
    Player.Play("Jammed");
    // The fade ends meanwhile, which stops "Closed". "Open" plays on below "Jammed", whose higher
    // layer decides x.
    RunSeconds(0.4);
    EXPECT_EQ(X(), 9);
    EXPECT_TRUE(Player.IsPlaying("Open"));
    EXPECT_FALSE(Player.IsPlaying("Closed"));
}

TEST_F(Clips, CubicKeysFollowTheirTangentsAndBrokenKeysAreRefused) {
    // Each key holds its incoming tangent, value and outgoing tangent. Halfway through the 2 s the
    // curve gives 0.5 * 8 - 0.125 * 2 * 12 = 1, where a straight line would give 4.
    const AnimationTrack track{
        .Mode = AnimationTrack::Interpolation::CubicSpline, .Times = {0, 2}, .Values = {0, 0, 0, 12, 8, 0}};
    float value = 0;
    track.Evaluate(1, {&value, 1});
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_THROW(Make<AnimationClip>()->AddTrack({.Times = {0, 1}, .Values = {1, 2, 3}}), ArgumentException);
    EXPECT_THROW(Make<AnimationClip>()->AddTrack({.Times = {1, 0}, .Values = {1, 2, 3, 4, 5, 6}}), ArgumentException);
}

class Animators : public Clips {
protected:
    // Hand is declared further down but is initialised before this body runs, so it can take the
    // controller here.
    Animators() {
        const Ref<AnimatorController> controller = Make<AnimatorController>();
        controller->Parameters = {
            {"BlendValue"}, {"StateSpeed", AnimatorParameterType::Float, 1}, {"Wave", AnimatorParameterType::Trigger}};
        // "Wave" is entered by its trigger without a fade and left without a condition once its
        // clip has played. Its x runs from 0 to 2 in 2 s, so x is the time in the clip.
        controller->Layers.emplace_back().States = {
            {.Name = "Idle",
             .Clip = Slide("Idle", 0, 0),
             .Transitions = {{.To = "Wave", .Conditions = {{"Wave"}}, .Duration = 0}}},
            {.Name = "Fist",
             .BlendParameter = "BlendValue",
             .Motions = {{Slide("Loose", 2, 2), 0}, {Slide("Tight", 6, 6), 1}}},
            {.Name = "Wave",
             .Clip = Slide("Wave", 0, 2, 2),
             .SpeedParameter = "StateSpeed",
             .Transitions = {{.To = "Idle"}},
             .Behaviours = {Make<Greeter>()}},
        };
        Hand.SetController(controller);
    }

    Animator& Hand = Root.AddComponent<Animator>();
};

TEST_F(Animators, CrossFadeIntoABlendOfClips) {
    Hand.SetFloat("BlendValue", 0.5f);
    // The blend gives (2 + 6) / 2 = 4. Half of the fade from x = 0 shows 2, and "Idle" stays the
    // current state until the fade is over.
    Hand.CrossFadeInFixedTime("Fist", 0.2f);
    RunSeconds(0.1);
    EXPECT_NEAR(X(), 2, 1e-4f);
    EXPECT_EQ(Hand.GetCurrentStateInfo().Name, "Idle");
    RunSeconds(0.1);
    EXPECT_NEAR(X(), 4, 1e-4f);
    EXPECT_EQ(Hand.GetCurrentStateInfo().Name, "Fist");

    Hand.CrossFade("Missing", 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Missing")));
}

TEST_F(Animators, ATriggerLeadsOnceThroughAStateWhoseSpeedIsAParameter) {
    Hand.SetTrigger("Wave");
    Hand.SetFloat("StateSpeed", 0);
    RunSeconds(1);
    EXPECT_EQ(Hand.GetCurrentStateInfo().Length, 2);
    EXPECT_EQ(X(), 0);
    // Half a second at speed 2 brings the clip to 1 s.
    Hand.SetFloat("StateSpeed", 2);
    RunSeconds(0.5);
    EXPECT_NEAR(X(), 1, 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(Hand.GetCurrentStateInfo().Name, "Idle");
    // A single greeting shows that the trigger was used up: were it still set, "Idle" would lead
    // into "Wave" again.
    EXPECT_EQ(Ears.Heard, "hello");
}

} // namespace

/*
 * Checks easing values and the course of tweens on a single target object. Tweens are started
 * through Tween or through a table of arguments, then advanced by running simulated time, after
 * which position, angle and completions are compared. The fixture's counter shows whether a tween
 * has completed, and how often.
 */
#include "platform/scene/Time.h"
#include "platform/tween/TweenArguments.h"
#include "platform/tween/TweenPath.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;

namespace {

class Tweens : public SceneTest {
protected:
    Vector3 Position() const { return Target.GetTransform().GetPosition(); }

    GameObject& Target = GameObject::Create("Target");
    int Completions = 0;
    Callback Count{Owner(), [this] { ++Completions; }};
};

TEST(Easing, MatchesTheStandardCurves) {
    // Results may leave the range 0 to 1: InBack dips below it and OutElastic overshoots, so they
    // must not be clamped. OutExpo at 1 needs its own case, because 1 - 2^-10 would give about
    // 0.99902, outside the tolerance.
    const std::tuple<EaseType, float, float> cases[] = {
        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::OutCubic, 0.5f, 0.875f},
        {EaseType::OutQuint, 0.5f, 0.96875f},
        {EaseType::InOutSine, 0.25f, 0.146447f},
        {EaseType::OutExpo, 0.5f, 0.96875f},
        {EaseType::OutExpo, 1, 1},
        {EaseType::OutBounce, 0.5f, 0.765625f},
        {EaseType::InBack, 0.5f, -0.087698f},
        {EaseType::OutElastic, 0.5f, 1.015625f},
        {EaseType::InSlowOutFastSine, 0.5f, 0.146447f},
        {EaseType::InFastOutSlowSine, 0.5f, 0.853553f},
    };
    for (const auto& [type, progress, expected] : cases) {
        EXPECT_NEAR(Ease(type, progress), expected, 1e-5f) << ToText(type);
    }
}

TEST_F(Tweens, AMoveBySpeedWaitsTurnsAndArrivesOnTime) {
    // Three units at 1.5 per second take 2 s, after a delay of 1 s. At 2 s the target is therefore
    // half way, at x 1.5, and at 3 s it arrives.
    Tween::MoveTo(Target, {3, 0, 0},
                  {.Speed = 1.5f, .Delay = 1, .Ease = EaseType::Linear, .OrientToPath = true, .OnComplete = Count});
    RunSeconds(2);
    EXPECT_THAT(Position(), IsNear({1.5f, 0, 0}));
    EXPECT_THAT(Target.GetTransform().GetForward(), IsNear(Vector3::Right));
    RunSeconds(1);
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Position().Equals({3, 0, 0}));
    EXPECT_FALSE(Tween::IsAnyRunning(Target));
}

TEST_F(Tweens, ZeroDurationCompletesEvenWhileTimeIsFrozen) {
    Time::SetTimeScale(0);
    // Scaled time stands still, so this one can finish only because its duration is zero. The next
    // one finishes because it counts unscaled time.
    Tween::MoveBy(Target, {0, 1, 0}, {.Time = 0, .OnComplete = Count});
    Tween::ValueTo(Target, 0, 1, {}, {.Time = 0.04f, .IgnoreTimeScale = true, .OnComplete = Count});
    RunFrames(2);
    EXPECT_EQ(Completions, 2);
    EXPECT_EQ(Position(), Vector3::Up);
}

TEST_F(Tweens, StoppedAndReplacedTweensDoNotComplete) {
    Tween::MoveTo(Target, {9, 0, 0}, {.OnComplete = Count});
    // Runs inside the fade's own update, stopping that tween and replacing the move while tweens
    // are being advanced. The fade has zero duration, so this update would also have been its
    // last; being stopped must still suppress its completion.
    const Callback swap{Owner(), [this] {
                            Tween::StopByName(Target, "fade");
                            Tween::MoveTo(Target, {0, 0, 1}, {.Time = 0.1f});
                        }};
    Tween::ValueTo(Target, 0, 1, {}, {.Name = "fade", .Time = 0, .OnUpdate = swap, .OnComplete = Count});
    RunSeconds(2);
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(Position(), Vector3::Forward);
}

TEST_F(Tweens, PingPongTurnsTheShortWayAndPausesWithItsParent) {
    GameObject& root = GameObject::Create("Root");
    Transform& transform = Target.GetTransform();
    transform.SetParent(root.GetTransform());
    transform.SetEulerAngles({0, 350, 0});
    // From 350 to 30 the short way is 40 degrees through 0. With the default time of 1 s, 0.5 s
    // gives 350 + 20, that is 10.
    Tween::RotateTo(Target, {0, 30, 0}, {.Ease = EaseType::Linear, .Loop = LoopType::PingPong});
    RunSeconds(0.5);
    Tween::PauseAll(root);
    RunSeconds(5);
    EXPECT_NEAR(transform.GetEulerAngles().y, 10, 0.01f);
    Tween::ResumeAll(root);
    // The 5 paused seconds do not count, so 1.2 s have passed: 0.2 s into the way back, 30 - 8 =
    // 22.
    RunSeconds(0.7);
    EXPECT_NEAR(transform.GetEulerAngles().y, 22, 0.01f);
}

TEST_F(Tweens, ATableOfArgumentsMovesAlongANamedPath) {
    TweenPath& path = GameObject::Create().AddComponent<TweenPath>();
    path.PathName = "Round";
    path.Nodes = {{2, 0, 0}, {1, 0, 1}};
    TweenArguments arguments;
    // The path is found although its name differs in case. Reversed, it leads from the origin to
    // (1, 0, 1) and then to (2, 0, 0), two legs of equal length, so the first ends after 1 of the
    // 2 seconds.
    arguments.Add("path", TweenPath::GetPathReversed("round")).Add("easetype", EaseType::Linear).Add("time", 2);
    // A repeated key is refused, and the path added first stays in force for the move below.
    EXPECT_THROW(arguments.Add("path", 1), ArgumentException);

    arguments.StartMove(Target);
    RunSeconds(1);
    EXPECT_THAT(Position(), IsNear({1, 0, 1}));
    RunSeconds(1);
    EXPECT_THAT(Position(), IsNear({2, 0, 0}));
}

} // namespace

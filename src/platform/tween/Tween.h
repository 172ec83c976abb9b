#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

namespace Kelvo {

/// When a tween begins, it stops the running ones of its kind on its object; value tweens excepted.
ENUM(TweenKind, Value, Move, Rotate, Look, Volume, Pitch);
ENUM(LoopType, None, Loop, PingPong);

struct TweenOptions {
    /// By which it can be stopped.
    std::string Name;
    float Time = 1;
    /// Replaces `Time`: metres, degrees or units of the value a second, on average.
    std::optional<float> Speed;
    float Delay = 0;
    /// Seconds of it already gone as it begins, as for a tween taken up again where a save broke into it: it begins
    /// from where the object stands then, and goes on as a tween that had run that long.
    double TakenUpAt = 0;
    EaseType Ease = EaseType::OutExpo;
    LoopType Loop = LoopType::None;
    bool IgnoreTimeScale = false;
    /// Positions and angles are in the parent's space.
    bool IsLocal = false;

    /// A moving object faces where it is going, or `LookTarget`, which is a point in the world.
    bool OrientToPath = false;
    std::optional<Vector3> LookTarget;
    /// About how many seconds it takes to turn there.
    float LookTime = 0.1f;
    /// The share of a path that it looks ahead.
    float LookAhead = 0.05f;
    /// Limits looking to the Euler axes that it names, such as "y" or "xz".
    std::string Axis;
    /// A path begins with a curve from where the object is.
    bool MoveToPath = true;

    Callback OnStart;
    Callback OnUpdate;
    /// Also after each round of a loop. A tween that is stopped does not complete.
    Callback OnComplete;
};

/// A change over time, bound to an object: it waits while that is inactive and dies with it. It takes its
/// starting values when its delay is over, and destroys itself when done, so a `Weak<Tween>` is its handle.
class Tween final : public Component {
    PLAIN_OBJECT(Tween, Component)

public:
    /// What a tween does: `Apply` gets the eased share, and `Extent` is what `Speed` is measured against.
    struct Motion {
        std::function<void(float share, float deltaTime)> Apply;
        float Extent = 1;
    };

    /// The general form. `plan` is called when the tween begins.
    static Tween& Start(GameObject& target, TweenKind kind, std::function<Motion()> plan, TweenOptions options);

    static Tween& ValueTo(GameObject& target, float from, float to, Delegate<void(float)> onValue,
                          TweenOptions options);
    static Tween& VectorTo(GameObject& target, Vector3 from, Vector3 to, Delegate<void(Vector3)> onValue,
                           TweenOptions options);
    static Tween& ColorTo(GameObject& target, Color from, Color to, Delegate<void(Color)> onValue,
                          TweenOptions options);
    static Tween& MoveTo(GameObject& target, Vector3 position, TweenOptions options);
    /// Puts the object at `position` at once, and brings it back to where it was.
    static Tween& MoveFrom(GameObject& target, Vector3 position, TweenOptions options);
    /// `amount` is along the object's own axes.
    static Tween& MoveBy(GameObject& target, Vector3 amount, TweenOptions options);
    /// Along a smooth curve through the nodes.
    static Tween& MoveAlong(GameObject& target, std::vector<Vector3> nodes, TweenOptions options);
    /// Each angle turns the short way round.
    static Tween& RotateTo(GameObject& target, Vector3 eulerAngles, TweenOptions options);
    static Tween& LookTo(GameObject& target, Vector3 point, TweenOptions options);

    static void StopAll(GameObject& target);
    static void StopByName(GameObject& target, std::string_view name);
    static void StopByKind(GameObject& target, TweenKind kind);
    /// Delayed and paused tweens count too.
    static bool IsAnyRunning(const GameObject& target);
    /// These reach the object and all below it.
    static void PauseAll(GameObject& root);
    static void ResumeAll(GameObject& root);

    void Stop() { DestroyImmediate(); }
    TweenKind GetKind() const { return _kind; }
    /// Seconds since it began, less its delay while that runs.
    double GetElapsed() const { return _elapsed; }
    /// The one of that name on the object that runs, or none.
    static Ptr<Tween> FindByName(const GameObject& target, std::string_view name);
    const TweenOptions& GetOptions() const { return _options; }

    bool IsCopied() const override { return false; }

protected:
    void OnUpdate() override;

private:
    void Begin();
    void Advance(float deltaTime);
    void FinishRound();

    TweenKind _kind = TweenKind::Value;
    TweenOptions _options;
    std::function<Motion()> _plan;
    Motion _motion;
    double _elapsed = 0;
    float _duration = 0;
    bool _hasBegun = false;
    bool _isReturning = false;
};

} // namespace Kelvo

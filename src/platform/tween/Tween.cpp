/*
 * Runs changes over time as components on the object that they change. The starters, such as
 * `MoveTo`, wrap a plan and its options in a new tween, and `OnUpdate` moves its clock on. Once
 * the delay is over, `Begin` stops rivals, calls the plan for a motion and settles the duration.
 * From that same frame on, `Advance` turns time into an eased share and applies it, and
 * `FinishRound` ends the tween or winds the clock back. Callbacks may stop the tween, so
 * `IsDestroyed` is checked between the steps.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "platform/tween/TweenPath.h"

namespace Kelvo {
namespace {

/// Frame times that add up to a duration may fall short of it by rounding.
constexpr double TimeTolerance = 1e-5;

Vector3 ReadPosition(const Transform& transform, bool isLocal) {
    return isLocal ? transform.GetLocalPosition() : transform.GetPosition();
}

void WritePosition(Transform& transform, Vector3 position, bool isLocal) {
    if (isLocal) {
        transform.SetLocalPosition(position);
    } else {
        transform.SetPosition(position);
    }
}

/// Lands exactly on `to`, which `from + (to - from)` need not.
template <class T>
T Blend(T from, T to, float share) {
    return share == 1 ? to : from + (to - from) * share;
}

// The signed turn about each axis: from 350 to 10 degrees it is 20, not -340.
Vector3 ShortestTurn(Vector3 from, Vector3 to) {
    return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z)};
}

/// The world angles that face `direction`, changing only those that `axes` names.
Vector3 AnglesFacing(const Transform& transform, Vector3 direction, std::string_view axes) {
    Vector3 angles = transform.GetEulerAngles();
    // A zero direction faces nowhere, so the angles stay. A path comes to this at its end, where
    // the point ahead is the point itself.
    if (direction == Vector3::Zero) {
        return angles;
    }
    const Vector3 facing = Quaternion::LookRotation(direction).EulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        if (axes.empty() || axes.find("xyz"[axis]) != std::string_view::npos) {
            angles[axis] = facing[axis];
        }
    }
    return angles;
}

// Call it after the position is written, since a look target is seen from where the object now
// stands. The turn depends on time, not on the number of frames: with a `LookTime` of 0.1, two
// frames of 0.05 s leave 0.22 * 0.22 of it, about 0.05, as does one of 0.1 s.
void Orient(Transform& transform, Vector3 heading, const TweenOptions& options, float deltaTime) {
    if (!options.LookTarget && !options.OrientToPath) {
        return;
    }
    if (options.LookTarget) {
        heading = *options.LookTarget - transform.GetPosition();
    } else if (options.IsLocal && transform.GetParent()) {
        // A local heading is in the parent's space, but the rotation below is set in world space.
        heading = transform.GetParent()->TransformVector(heading);
    }
    // After the look time, a twentieth of the turn remains.
    const float share = options.LookTime > 0 ? 1 - std::exp(-3 * deltaTime / options.LookTime) : 1;
    const Quaternion facing = Quaternion::Euler(AnglesFacing(transform, heading, options.Axis));
    transform.SetRotation(Quaternion::Slerp(transform.GetRotation(), facing, share));
}

// A motion may refer to its transform directly: it dies with its tween, and the tween with that object.

Tween::Motion StraightMove(Transform& transform, Vector3 to, const TweenOptions& options) {
    const Vector3 from = ReadPosition(transform, options.IsLocal);
    const auto apply = [&transform, from, to, options](float share, float deltaTime) {
        WritePosition(transform, Blend(from, to, share), options.IsLocal);
        Orient(transform, to - from, options, deltaTime);
    };
    return {apply, Vector3::Distance(from, to)};
}

Tween::Motion CurvedMove(Transform& transform, std::vector<Vector3> nodes, const TweenOptions& options) {
    const Vector3 here = ReadPosition(transform, options.IsLocal);
    // A first node at the present position is not repeated, as each stretch takes an equal share
    // of the time, even one with no distance to cover. An empty list becomes a path that stands
    // still.
    if (nodes.empty() || (options.MoveToPath && nodes.front() != here)) {
        nodes.insert(nodes.begin(), here);
    }
    const SmoothPath path(std::move(nodes));
    const auto apply = [&transform, path, options](float share, float deltaTime) {
        const Vector3 position = path.GetPoint(share);
        WritePosition(transform, position, options.IsLocal);
        Orient(transform, path.GetPoint(share + options.LookAhead) - position, options, deltaTime);
    };
    return {apply, path.GetLength()};
}

// Adds to the starting angles, so the last number may lie a full circle from `to`: 350 to 10 ends
// at 370. The extent takes the three turns as a vector: 30, 40 and 0 degrees give 50, which a
// `Speed` of 25 covers in 2 s.
Tween::Motion Turn(Transform& transform, Vector3 to, bool isLocal) {
    const Vector3 from = isLocal ? transform.GetLocalEulerAngles() : transform.GetEulerAngles();
    const Vector3 turn = ShortestTurn(from, to);
    const auto apply = [&transform, from, turn, isLocal](float share, float) {
        if (isLocal) {
            transform.SetLocalEulerAngles(from + turn * share);
        } else {
            transform.SetEulerAngles(from + turn * share);
        }
    };
    return {apply, turn.Magnitude()};
}

template <class... Args>
void CallIfSet(const Delegate<void(Args...)>& callback, Args... args) {
    if (callback) {
        Debug::Guard([&] { callback(args...); });
    }
}

// Nothing is read from the object, so the motion is made here and the plan just hands it over.
// Both ends are fixed at once, even under a delay.
template <class T>
Tween& StartValue(GameObject& target, T from, T to, float extent, Delegate<void(T)> onValue, TweenOptions options) {
    const Tween::Motion motion{[=](float share, float) { CallIfSet(onValue, Blend(from, to, share)); }, extent};
    return Tween::Start(target, TweenKind::Value, [motion] { return motion; }, std::move(options));
}

void StopWhere(GameObject& target, const std::function<bool(const Tween&)>& matches) {
    for (Ptr<Tween> tween : target.GetComponents<Tween>()) {
        if (matches(*tween)) {
            tween->Stop();
        }
    }
}

} // namespace

Tween& Tween::Start(GameObject& target, TweenKind kind, std::function<Motion()> plan, TweenOptions options) {
    Tween& tween = target.AddComponent<Tween>();
    tween._kind = kind;
    tween._plan = std::move(plan);
    tween._options = std::move(options);
    // The clock starts below zero by the delay. A `Delay` of 2 with a `TakenUpAt` of 0.5 gives
    // -1.5, so 1.5 s of waiting remain. Negative settings count as 0.
    tween._elapsed = -std::max(tween._options.Delay, 0.0f) + std::max(tween._options.TakenUpAt, 0.0);
    return tween;
}

Tween& Tween::ValueTo(GameObject& target, float from, float to, Delegate<void(float)> onValue, TweenOptions options) {
    return StartValue(target, from, to, std::abs(to - from), std::move(onValue), std::move(options));
}

Tween& Tween::VectorTo(GameObject& target, Vector3 from, Vector3 to, Delegate<void(Vector3)> onValue,
                       TweenOptions options) {
    return StartValue(target, from, to, Vector3::Distance(from, to), std::move(onValue), std::move(options));
}

// The extent is 1 for any two colours, so `Speed` counts whole changes a second: 2 takes half a
// second.
Tween& Tween::ColorTo(GameObject& target, Color from, Color to, Delegate<void(Color)> onValue, TweenOptions options) {
    return StartValue(target, from, to, 1, std::move(onValue), std::move(options));
}

Tween& Tween::MoveTo(GameObject& target, Vector3 position, TweenOptions options) {
    Transform& transform = target.GetTransform();
    const auto plan = [&transform, position, options] { return StraightMove(transform, position, options); };
    return Start(target, TweenKind::Move, plan, options);
}

Tween& Tween::MoveFrom(GameObject& target, Vector3 position, TweenOptions options) {
    // Read before the object is put elsewhere. That jump comes at once, even when a delay holds
    // back the return.
    const Vector3 home = ReadPosition(target.GetTransform(), options.IsLocal);
    WritePosition(target.GetTransform(), position, options.IsLocal);
    return MoveTo(target, home, std::move(options));
}

Tween& Tween::MoveBy(GameObject& target, Vector3 amount, TweenOptions options) {
    Transform& transform = target.GetTransform();
    const auto plan = [&transform, amount, options] {
        // Taken once, as the move begins, so turning on the way does not bend the line. Scale
        // plays no part.
        const Quaternion axes = options.IsLocal ? transform.GetLocalRotation() : transform.GetRotation();
        return StraightMove(transform, ReadPosition(transform, options.IsLocal) + axes * amount, options);
    };
    return Start(target, TweenKind::Move, plan, options);
}

Tween& Tween::MoveAlong(GameObject& target, std::vector<Vector3> nodes, TweenOptions options) {
    Transform& transform = target.GetTransform();
    const auto plan = [&transform, nodes = std::move(nodes), options] { return CurvedMove(transform, nodes, options); };
    return Start(target, TweenKind::Move, plan, options);
}

Tween& Tween::RotateTo(GameObject& target, Vector3 eulerAngles, TweenOptions options) {
    Transform& transform = target.GetTransform();
    const auto plan = [&transform, eulerAngles, isLocal = options.IsLocal] {
        return Turn(transform, eulerAngles, isLocal);
    };
    return Start(target, TweenKind::Rotate, plan, std::move(options));
}

Tween& Tween::LookTo(GameObject& target, Vector3 point, TweenOptions options) {
    Transform& transform = target.GetTransform();
    // Aims from where the object stands as the tween begins, and does not follow later moves.
    // These are world angles, so `IsLocal` is not passed on.
    const auto plan = [&transform, point, axes = options.Axis] {
        return Turn(transform, AnglesFacing(transform, point - transform.GetPosition(), axes), false);
    };
    return Start(target, TweenKind::Look, plan, std::move(options));
}

void Tween::StopAll(GameObject& target) {
    StopWhere(target, [](const Tween&) { return true; });
}

// An empty `name` matches the tweens that were given none.
void Tween::StopByName(GameObject& target, std::string_view name) {
    StopWhere(target, [&](const Tween& tween) { return tween._options.Name == name; });
}

void Tween::StopByKind(GameObject& target, TweenKind kind) {
    StopWhere(target, [&](const Tween& tween) { return tween._kind == kind; });
}

Ptr<Tween> Tween::FindByName(const GameObject& target, std::string_view name) {
    for (const Ptr<Tween> tween : target.GetComponents<Tween>()) {
        if (tween->_options.Name == name && !tween->IsDestroyed()) {
            return tween;
        }
    }
    return nullptr;
}

bool Tween::IsAnyRunning(const GameObject& target) {
    return static_cast<bool>(target.GetComponent<Tween>());
}

void Tween::PauseAll(GameObject& root) {
    for (Ptr<Tween> tween : root.GetComponentsInChildren<Tween>(true)) {
        tween->SetEnabled(false);
    }
}

void Tween::ResumeAll(GameObject& root) {
    for (Ptr<Tween> tween : root.GetComponentsInChildren<Tween>(true)) {
        tween->SetEnabled(true);
    }
}

void Tween::OnUpdate() {
    const float deltaTime = _options.IgnoreTimeScale ? Time::GetUnscaledDeltaTime() : Time::GetDeltaTime();
    _elapsed += deltaTime;
    // What a frame has left after the delay counts: from -0.01, a step of 0.016 begins the tween
    // at 0.006.
    if (_elapsed < -TimeTolerance) {
        return;
    }
    if (!_hasBegun) {
        Begin();
    }
    if (!IsDestroyed()) {
        Advance(deltaTime);
    }
}

void Tween::Begin() {
    if (_kind != TweenKind::Value) {
        // This comes before the plan, which then reads the place where the stopped tween left the
        // object. `_hasBegun` is still false here, or this tween would stop itself. Tweens still
        // in their delay are spared, but not those paused after they began.
        StopWhere(GetGameObject(), [&](const Tween& other) { return other._hasBegun && other._kind == _kind; });
    }
    _hasBegun = true;
    if (!Debug::Guard([&] { _motion = _plan(); })) {
        Stop();
        return;
    }
    _duration = _options.Time;
    if (_options.Speed) {
        // An extent of 10 at a speed of 2 or -2 takes 5 s. Without any extent the first step is
        // also the last.
        _duration = _motion.Extent > 0 ? _motion.Extent / std::abs(*_options.Speed) : 0;
    }
    CallIfSet(_options.OnStart);
}

void Tween::Advance(float deltaTime) {
    // A duration of 0 is over at once, because `OnUpdate` holds back any clock below
    // `-TimeTolerance`. The division below therefore never meets a zero.
    const bool isOver = !(_elapsed + TimeTolerance < _duration);
    const float progress = isOver ? 1 : static_cast<float>(_elapsed / _duration);
    // The way back mirrors the progress before easing, so it retraces the same curve: 0.25 of the
    // return is eased as 0.75.
    _motion.Apply(Ease(_options.Ease, _isReturning ? 1 - progress : progress), deltaTime);
    if (!IsDestroyed()) {
        CallIfSet(_options.OnUpdate);
    }
    if (isOver && !IsDestroyed()) {
        FinishRound();
    }
}

void Tween::FinishRound() {
    if (_options.Loop == LoopType::None) {
        // First, so that the callback finds the object free of this tween.
        Stop();
    } else {
        // The surplus carries over: with a duration of 1, a clock of 2.3 goes on at 0.3, with one
        // `OnComplete` for the whole step. The tolerance can end a round slightly early, hence the
        // bound of 0. Neither plan nor delay runs again, so the rounds share their ends.
        _elapsed = _duration > 0 ? std::fmod(std::max(_elapsed - _duration, 0.0), _duration) : 0;
        _isReturning = _options.Loop == LoopType::PingPong && !_isReturning;
    }
    CallIfSet(_options.OnComplete);
}

} // namespace Kelvo

/*
 * A state machine runs for each layer of the controller, and the poses of the states it plays are
 * mixed by weight. A layer's playbacks are ordered by age: the last is the newest and fades in
 * while the older ones fade out. OnAnimate advances each layer's playbacks, its fade and its
 * transitions in that order, applies the pose, and then runs the queued event messages and state
 * behaviours. `_values` and `_layers` run parallel to the controller's lists, and playbacks point
 * into its states, so SetController has to rebuild them through Restart.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/PoseMixer.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/Time.h"
#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

// The length in seconds of a state whose clips give none. It keeps the division in AdvancePlayback
// away from zero and lets such a state still reach its exit time.
constexpr float EmptyStateLength = 1;
/// States that are interrupted again and again would otherwise pile up.
constexpr std::size_t MaxPlaybacks = 8;

bool Holds(const AnimatorCondition& condition, double value) {
    switch (condition.Mode) {
    case AnimatorConditionMode::If:
        return value != 0;
    case AnimatorConditionMode::IfNot:
        return value == 0;
    case AnimatorConditionMode::Greater:
        return value > condition.Threshold;
    case AnimatorConditionMode::Less:
        return value < condition.Threshold;
    case AnimatorConditionMode::Equals:
        return value == condition.Threshold;
    case AnimatorConditionMode::NotEqual:
        break;
    }
    return value != condition.Threshold;
}

} // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("Controller", &Animator::GetController, &Animator::SetController).Field("Speed", &Animator::Speed);
}

void Animator::SetController(Ptr<AnimatorController> controller) {
    _controller = controller;
    _mixer.reset();
    Restart();
}

// Parameters return to their defaults, and no exit behaviours are queued for the states that are
// dropped. A layer without states gets no playback, which the other methods must allow for.
void Animator::Restart() {
    _values.clear();
    _layers.clear();
    if (!_controller) {
        return;
    }
    for (const AnimatorParameter& parameter : _controller->Parameters) {
        _values.push_back(parameter.DefaultValue);
    }
    for (const AnimatorLayer& layer : _controller->Layers) {
        LayerState& state = _layers.emplace_back();
        if (!layer.States.empty()) {
            // An unknown default state falls back to the layer's first.
            state.Playbacks.push_back({&layer.States[std::max(0, layer.FindState(layer.DefaultState))]});
        }
    }
}

bool Animator::HasState(int layer, std::string_view name) const {
    return layer >= 0 && layer < GetLayerCount() && _controller->Layers[layer].FindState(name) >= 0;
}

// `AnyLayer` takes the lowest layer that has the state. A resolved layer has at least one state
// and therefore a playback, which the callers rely on when they use `Playbacks.back()`.
int Animator::ResolveLayer(std::string_view name, int layer) const {
    for (int candidate = 0; candidate < GetLayerCount(); ++candidate) {
        if ((layer == AnyLayer || layer == candidate) && HasState(candidate, name)) {
            return candidate;
        }
    }
    Debug::LogWarning(Format("The animator of '{0}' has no state '{1}'.", GetName(), name));
    return -1;
}

// A fade of 0 seconds removes the older playbacks inside Enter, so the new one is alone when its
// time is set. Playing the current state starts it anew.
void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (layer = ResolveLayer(name, layer); layer >= 0) {
        Enter(layer, name, 0);
        _layers[layer].Playbacks.back().Rounds = normalizedTime;
    }
}

void Animator::CrossFade(std::string_view name, float normalizedDuration, int layer) {
    if (layer = ResolveLayer(name, layer); layer >= 0) {
        // The duration is a share of the current state's length: 0.25 of a state of 2 seconds is a
        // fade of 0.5 seconds.
        CrossFadeInFixedTime(name, normalizedDuration * GetCurrentStateInfo(layer).Length, layer);
    }
}

void Animator::CrossFadeInFixedTime(std::string_view name, float seconds, int layer) {
    if (layer = ResolveLayer(name, layer); layer < 0) {
        return;
    }
    LayerState& state = _layers[layer];
    if (state.Playbacks.back().State->Name != name) {
        // The newest state is not started again. A further request for it can only shorten the
        // running fade, and 0 seconds ends it at once.
        Enter(layer, name, seconds);
    } else if (seconds < state.FadeRemaining) {
        state.FadeRemaining = seconds;
        AdvanceFade(layer, 0);
    }
}

void Animator::Enter(int layer, std::string_view name, float seconds) {
    const AnimatorLayer& definition = _controller->Layers[layer];
    LayerState& state = _layers[layer];
    state.Playbacks.push_back({.State = &definition.States[definition.FindState(name)], .Weight = 0});
    // When the limit is passed the fade is dropped, so AdvanceFade removes all the older playbacks
    // at once.
    state.FadeRemaining = state.Playbacks.size() > MaxPlaybacks ? 0 : seconds;
    AdvanceFade(layer, 0);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount() || _layers[layer].Playbacks.empty()) {
        return {};
    }
    const std::vector<Playback>& playbacks = _layers[layer].Playbacks;
    // During a fade the current state is the second newest: of A, B and C, B is current and C is
    // next.
    return InfoOf(playbacks[playbacks.size() - (IsInTransition(layer) ? 2 : 1)]);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return IsInTransition(layer) ? InfoOf(_layers[layer].Playbacks.back()) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < GetLayerCount() && _layers[layer].Playbacks.size() > 1;
}

// The length is in seconds at the state's own speed, so 2 seconds at speed 2 are reported as 1.
// Speed 0 counts as 1 to avoid dividing by zero. The speed parameter and the animator's speed are
// left out.
AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    const AnimatorState& state = *playback.State;
    return {state.Name, LengthOf(state) / (state.Speed == 0 ? 1 : std::abs(state.Speed)),
            static_cast<float>(playback.Rounds)};
}

std::span<const AnimatorParameter> Animator::GetParameters() const {
    return _controller ? std::span<const AnimatorParameter>(_controller->Parameters)
                       : std::span<const AnimatorParameter>();
}

// The value is clamped before the cast, because converting a double outside the range of int is
// undefined. Fractions are cut off.
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(
        std::clamp<double>(GetParameter(name), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Animator::FindParameter(std::string_view name) const {
    const auto parameters = GetParameters();
    const auto found = std::ranges::find(parameters, name, &AnimatorParameter::Name);
    return found == parameters.end() ? -1 : static_cast<int>(found - parameters.begin());
}

// An unknown parameter reads as 0 without a warning, so an `IfNot` condition on it holds.
double Animator::GetParameter(std::string_view name) const {
    const int index = FindParameter(name);
    return index < 0 ? 0 : _values[index];
}

void Animator::SetParameter(std::string_view name, double value) {
    if (const int index = FindParameter(name); index < 0) {
        Debug::LogWarning(Format("The animator of '{0}' has no parameter '{1}'.", GetName(), name));
    } else if (std::isfinite(value)) {
        _values[index] = value;
    }
}

// The search expects ascending thresholds. Values outside them take the first or last motion
// alone; between thresholds 0 and 4, the value 1 gives shares of 0.75 and 0.25.
Animator::Blend Animator::BlendOf(const AnimatorState& state) const {
    if (state.Motions.empty()) {
        return {{{state.Clip, 1}}};
    }
    const float value = GetFloat(state.BlendParameter);
    const auto upper =
        std::ranges::find_if(state.Motions, [&](const BlendMotion& motion) { return motion.Threshold > value; });
    if (upper == state.Motions.begin()) {
        return {{{upper->Clip, 1}}};
    }
    const auto lower = std::prev(upper);
    if (upper == state.Motions.end()) {
        return {{{lower->Clip, 1}}};
    }
    const float share = Mathf::InverseLerp(lower->Threshold, upper->Threshold, value);
    return {{{lower->Clip, 1 - share}, {upper->Clip, share}}};
}

float Animator::LengthOf(const AnimatorState& state) const {
    float length = 0;
    for (const auto& [clip, share] : BlendOf(state)) {
        length += clip ? clip->GetLength() * share : 0;
    }
    return length > 0 ? length : EmptyStateLength;
}

void Animator::OnDisable() {
    if (!GetGameObject().IsActiveInHierarchy()) {
        Restart();
    }
}

void Animator::OnAnimate() {
    for (int layer = 0; layer < GetLayerCount(); ++layer) {
        if (!_layers[layer].Playbacks.empty()) {
            AdvanceLayer(layer, Time::GetDeltaTime() * Speed);
        }
    }
    ApplyPose();
    // Taking the queue out first means that calls queued by a handler wait for the next run and do
    // not change the list being walked. An earlier call may destroy the animator, hence the check
    // for each.
    for (const std::function<void()>& call : std::exchange(_calls, {})) {
        if (!IsDestroyed()) {
            Debug::Guard(call);
        }
    }
}

void Animator::AdvanceLayer(int layer, float deltaTime) {
    for (Playback& playback : _layers[layer].Playbacks) {
        // Entering is announced at the first advance, not in Enter. A state that is replaced
        // before then gets neither an enter nor an exit call.
        if (!std::exchange(playback.HasEntered, true)) {
            QueueBehaviours(*playback.State, layer, &StateMachineBehaviour::OnStateEnter);
        }
        AdvancePlayback(playback, deltaTime);
    }
    // Fades run forwards even when the animator plays backwards.
    AdvanceFade(layer, std::abs(deltaTime));
    // Transitions come last, so a state entered here is first advanced in the next frame.
    TakeTransition(layer);
}

void Animator::AdvancePlayback(Playback& playback, float deltaTime) {
    const AnimatorState& state = *playback.State;
    const float speed = state.Speed * (FindParameter(state.SpeedParameter) < 0 ? 1 : GetFloat(state.SpeedParameter));
    // The step is in rounds of the state: half a second of a state of 2 seconds is 0.25.
    const double step = double{speed} * deltaTime / LengthOf(state);
    if (step == 0 || !std::isfinite(step)) {
        return;
    }
    const bool isFirstStep = !std::exchange(playback.HasAdvanced, true);
    // A state that starts backwards from 0 begins at its end. One placed elsewhere, such as at
    // 0.5, stays there.
    if (isFirstStep && step < 0 && playback.Rounds == 0) {
        playback.Rounds = 1;
    }
    const double from = std::exchange(playback.Rounds, playback.Rounds + step);

    const Blend blend = BlendOf(state);
    // Only the clip with the larger share sends events, the first on a tie, so a blend does not
    // send them twice. Its own length turns rounds into its time.
    if (const Ptr<AnimationClip> clip = blend[blend[1].second > blend[0].second ? 1 : 0].first) {
        const double length = clip->GetLength();
        for (const auto& due :
             clip->GetEventsBetween(from * length, playback.Rounds * length, isFirstStep, clip->Wrap)) {
            _calls.emplace_back(
                [this, event = due.Event] { GetGameObject().SendMessage(event.FunctionName, event.Argument); });
        }
    }
}

// The layer must have a playback. Older weights shrink in proportion to the time left, which makes
// the fade linear: with 0.4 seconds left, a step of 0.1 keeps 0.75 of them. The newest takes the
// rest, so the weights add up to 1.
void Animator::AdvanceFade(int layer, float deltaTime) {
    LayerState& state = _layers[layer];
    // Written as a negation, the test also counts a NaN duration as over, and it avoids dividing
    // by a remaining time of zero.
    const bool isOver = !(state.FadeRemaining - deltaTime > FrameClock::Tolerance);
    const float keptShare = isOver ? 0 : 1 - deltaTime / state.FadeRemaining;
    state.FadeRemaining *= keptShare;

    float newestWeight = 1;
    for (Playback& fading : std::span(state.Playbacks).first(state.Playbacks.size() - 1)) {
        fading.Weight *= keptShare;
        newestWeight -= fading.Weight;
        if (isOver && fading.HasEntered) {
            QueueBehaviours(*fading.State, layer, &StateMachineBehaviour::OnStateExit);
        }
    }
    state.Playbacks.back().Weight = newestWeight;
    if (isOver) {
        state.Playbacks.erase(state.Playbacks.begin(), state.Playbacks.end() - 1);
    }
}

void Animator::TakeTransition(int layer) {
    // Enter grows and trims the list, so a reference into it would not stay valid.
    const Playback playback = _layers[layer].Playbacks.back();
    const auto tryTake = [&](const AnimatorTransition& transition) {
        if (!HasState(layer, transition.To) || !IsOpen(transition, playback)) {
            return false;
        }
        // Triggers are used up only by the transition that is taken; one that stays closed leaves
        // them set.
        for (const AnimatorCondition& condition : transition.Conditions) {
            const int index = FindParameter(condition.Parameter);
            if (index >= 0 && GetParameters()[index].Type == AnimatorParameterType::Trigger) {
                _values[index] = 0;
            }
        }
        Enter(layer, transition.To, transition.Duration);
        return true;
    };

    for (const AnimatorTransition& transition : _controller->Layers[layer].AnyStateTransitions) {
        // These transitions may interrupt a running fade. Leaving out the newest state keeps an
        // open one from entering its own target again in each frame.
        if (transition.To != playback.State->Name && tryTake(transition)) {
            return;
        }
    }
    for (const AnimatorTransition& transition : playback.State->Transitions) {
        // A state's own transitions wait until the fade is over, and the first open one in the
        // list wins.
        if (IsInTransition(layer) || tryTake(transition)) {
            return;
        }
    }
}

bool Animator::IsOpen(const AnimatorTransition& transition, const Playback& playback) const {
    // A state with negative speed runs from 1 towards 0, so its progress is counted from the end.
    const double progress = playback.State->Speed < 0 ? 1 - playback.Rounds : playback.Rounds;
    // Without conditions or an exit time the state plays one full round. With conditions and no
    // exit time it can leave at once. Progress runs on past 1, so an exit time of 0.75 stays open
    // at 1.2.
    const std::optional<float> exitTime =
        transition.Conditions.empty() ? transition.ExitTime.value_or(1) : transition.ExitTime;
    return (!exitTime || progress + FrameClock::Tolerance >= *exitTime) &&
           std::ranges::all_of(transition.Conditions, [this](const auto& condition) {
               return Holds(condition, GetParameter(condition.Parameter));
           });
}

void Animator::QueueBehaviours(const AnimatorState& state, int layer,
                               void (StateMachineBehaviour::*hook)(Animator&, int)) {
    for (const Ref<StateMachineBehaviour>& behaviour : state.Behaviours) {
        _calls.emplace_back([this, behaviour, layer, hook] { (*behaviour.*hook)(*this, layer); });
    }
}

void Animator::ApplyPose() {
    if (!_mixer) {
        _mixer = std::make_shared<PoseMixer>(GetTransform(), PoseMixer::Shortfall::UseRestPose);
    }
    // The copy keeps the mixer alive until Apply returns, even if SetController resets `_mixer`
    // meanwhile.
    const std::shared_ptr<PoseMixer> mixer = _mixer;
    // Layers are added from the last to the first, because the mixer takes the higher layer first.
    for (int layer = GetLayerCount() - 1; layer >= 0; --layer) {
        for (const Playback& playback : _layers[layer].Playbacks) {
            for (const auto& [clip, share] : BlendOf(*playback.State)) {
                if (clip) {
                    const float time = clip->WrapTime(playback.Rounds * clip->GetLength(), clip->Wrap);
                    mixer->Add(*clip, time, share * playback.Weight * _controller->Layers[layer].Weight);
                }
            }
        }
        mixer->BeginLowerLayer();
    }
    mixer->Apply();
}

} // namespace Kelvo

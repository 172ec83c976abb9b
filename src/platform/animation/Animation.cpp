/*
 * Playback moves each enabled state's time along its clip, sends the events passed on the way and
 * mixes the poses at the new times into one. OnAnimate drives this once per call: it steps the
 * fades, moves the times through Advance and SendEvents, calls Sample, and only then rewinds the
 * clips that have ended. Event handlers run in the middle of it and may stop, rewind or switch
 * clips, so the flags of a state are checked again after each batch of messages. Play, CrossFade
 * and Stop change just flags, weights and times; the pose follows at the next Sample.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/PoseMixer.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/Time.h"
#include "platform/system/Debug.h"

namespace Kelvo {

void AnimationState::Init(AnimationClip& clip, std::string name) {
    _clip = clip;
    _name = std::move(name);
}

void AnimationState::SetTime(float seconds) {
    _time = std::isfinite(seconds) ? seconds : 0;
    _isAtFreshTime = true;
    _isAtEnd = false;
}

// SetTime(0) sets the flags for a fresh time. The double is then stored directly, because SetTime
// takes a float and would round it.
void AnimationState::SetPreciseTime(double seconds) {
    SetTime(0);
    _time = std::isfinite(seconds) ? seconds : 0;
}

float AnimationState::GetNormalizedTime() const {
    return GetLength() > 0 ? GetTime() / GetLength() : 0;
}

// With zero seconds FadeTo sets the weight at once and ends a running fade. SetTime also clears
// `_isAtEnd`, so the state can be played again from the start.
void AnimationState::Halt() {
    IsEnabled = false;
    FadeTo(0, 0);
    SetTime(0);
}

// The rate spans a full weight of 1 in `seconds`, so a shorter way takes less time: from 0.5 to 0
// with `seconds` 0.5 the rate is 2 and the fade lasts 0.25 seconds. A rate of 0 means that no fade
// is running.
void AnimationState::FadeTo(float weight, float seconds) {
    _targetWeight = weight;
    _fadeRate = seconds > 0 ? 1 / seconds : 0;
    if (seconds <= 0) {
        Weight = weight;
    }
}

void AnimationState::AdvanceFade(float deltaTime) {
    if (_fadeRate == 0) {
        return;
    }
    Weight = Mathf::MoveTowards(Weight, _targetWeight, _fadeRate * deltaTime);
    if (Weight == _targetWeight) {
        _fadeRate = 0;
        if (Weight == 0) {
            Halt();
        }
    }
}

void Animation::Describe(TypeBuilder<Animation>& type) {
    type.Field("Clips", &Animation::GetClips, &Animation::SetClips)
        .Field("DefaultClip", &Animation::GetDefaultClip, &Animation::SetDefaultClip)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("Wrap", &Animation::Wrap);
}

void Animation::SetDefaultClip(Ptr<AnimationClip> clip) {
    _defaultClip = clip;
    if (clip && std::ranges::none_of(_states, [&](const Ref<AnimationState>& state) { return state->_clip == clip; })) {
        AddClip(*clip);
    }
}

AnimationState& Animation::AddClip(AnimationClip& clip, std::string name) {
    const Ref<AnimationState> state = Make<AnimationState>(clip, name.empty() ? clip.GetName() : std::move(name));
    // A replaced state loses its time and weight, and the new one goes to the end of the order.
    // Without such a state GetState gives null, which matches no entry.
    std::erase(_states, GetState(state->GetName()));
    return *_states.emplace_back(state);
}

Ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    const Ptr<AnimationState> state = GetState(name);
    return state ? state->_clip.Get() : nullptr;
}

Ptr<AnimationState> Animation::GetState(std::string_view name) const {
    const auto found =
        std::ranges::find_if(_states, [&](const Ref<AnimationState>& state) { return state->GetName() == name; });
    return found == _states.end() ? nullptr : found->Get();
}

std::vector<Ptr<AnimationState>> Animation::GetStates() const {
    return {_states.begin(), _states.end()};
}

std::vector<Ref<AnimationClip>> Animation::GetClips() const {
    std::vector<Ref<AnimationClip>> clips;
    for (const Ref<AnimationState>& state : _states) {
        clips.push_back(state->_clip);
    }
    return clips;
}

void Animation::SetClips(const std::vector<Ref<AnimationClip>>& clips) {
    _states.clear();
    for (const Ref<AnimationClip>& clip : clips) {
        if (clip) {
            AddClip(*clip);
        }
    }
    // Clearing the list also dropped the default clip's state, so it is added back if the new list
    // lacks that clip.
    SetDefaultClip(_defaultClip);
}

bool Animation::Play(std::string_view name) {
    return CrossFade(name, 0);
}

// The lookup goes by clip, not by name, because the default clip may have been added under another
// name.
bool Animation::PlayDefault() {
    const auto found =
        std::ranges::find(_states, _defaultClip, [](const Ref<AnimationState>& state) { return state->_clip; });
    return found != _states.end() && Play((*found)->GetName());
}

// The state's time is not touched. A clip that is still fading out therefore turns back from its
// present weight and time.
bool Animation::CrossFade(std::string_view name, float seconds) {
    const Ptr<AnimationState> state = GetState(name);
    if (!state) {
        Debug::LogWarning(Format("'{0}' has no animation '{1}' to play.", GetName(), name));
        return false;
    }
    StopOthersOfLayer(*state, seconds);
    state->IsEnabled = true;
    state->FadeTo(1, seconds);
    return true;
}

void Animation::StopOthersOfLayer(const AnimationState& state, float fadeSeconds) {
    for (const Ref<AnimationState>& other : _states) {
        if (other == &state || !other->IsEnabled || other->Layer != state.Layer) {
            continue;
        }
        // Fading states stay enabled, and so keep moving, until AdvanceFade halts them at weight
        // 0.
        if (fadeSeconds > 0) {
            other->FadeTo(0, fadeSeconds);
        } else {
            other->Halt();
        }
    }
}

void Animation::Stop(std::string_view name) {
    if (const Ptr<AnimationState> state = GetState(name)) {
        state->Halt();
    }
}

void Animation::StopAll() {
    for (const Ref<AnimationState>& state : _states) {
        state->Halt();
    }
}

bool Animation::IsPlaying() const {
    return std::ranges::any_of(_states, [](const Ref<AnimationState>& state) { return state->IsEnabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const Ptr<AnimationState> state = GetState(name);
    return state && state->IsEnabled;
}

void Animation::Sample() {
    if (!_mixer) {
        _mixer = std::make_shared<PoseMixer>(GetTransform());
    }
    _playing.clear();
    // This sorts by layer, highest first, and keeps the order of adding within a layer: layers 0,
    // 2, 0 become 2, 0, 0. The mixer is told of each step down, so equal layers must lie next to
    // each other.
    for (const Ref<AnimationState>& state : _states) {
        if (state->IsEnabled) {
            const auto place =
                std::ranges::find_if(_playing, [&](Ptr<AnimationState> other) { return other->Layer < state->Layer; });
            _playing.emplace(place, state);
        }
    }
    for (std::size_t index = 0; index < _playing.size(); ++index) {
        const AnimationState& state = *_playing[index];
        if (index > 0 && state.Layer != _playing[index - 1]->Layer) {
            _mixer->BeginLowerLayer();
        }
        _mixer->Add(*state._clip, state._clip->WrapTime(state._time, WrapOf(state)), state.Weight);
    }
    _mixer->Apply();
}

void Animation::OnEnable() {
    if (PlayAutomatically && !IsPlaying()) {
        PlayDefault();
    }
}

void Animation::OnDisable() {
    // A disabled player only pauses.
    if (!GetGameObject().IsActiveInHierarchy()) {
        StopAll();
    }
}

void Animation::OnAnimate() {
    if (!IsPlaying()) {
        return;
    }
    // A clip that an event starts has its first step in the next frame.
    std::vector<Ptr<AnimationState>> playing = GetStates();
    // The list is fixed before any handler runs, so handlers can start or add clips without
    // disturbing the loops below.
    std::erase_if(playing, [](Ptr<AnimationState> state) { return !state->IsEnabled; });
    for (Ptr<AnimationState> state : playing) {
        state->AdvanceFade(Time::GetDeltaTime());
        // The fade may just have halted this state, or a handler of an earlier one may have halted
        // it or disabled the component.
        if (state->IsEnabled && IsActiveAndEnabled()) {
            Advance(*state, Time::GetDeltaTime());
        }
    }
    if (!IsActiveAndEnabled()) {
        return;
    }
    Sample();
    // Ended clips are halted after Sample, since Halt would take them out of the mix and their
    // last pose would not be applied.
    for (Ptr<AnimationState> state : playing) {
        if (state->_isAtEnd) {
            state->Halt();
        }
    }
}

// The first setting that is not `Default` wins, asked of the state, then its clip, then this
// component. `Clamp` is turned into `Once` here, so callers need not handle it.
WrapMode Animation::WrapOf(const AnimationState& state) const {
    for (const WrapMode wrap : {state.Wrap, state._clip->Wrap, Wrap}) {
        if (wrap != WrapMode::Default) {
            return wrap == WrapMode::Clamp ? WrapMode::Once : wrap;
        }
    }
    return WrapMode::Once;
}

void Animation::Advance(AnimationState& state, float deltaTime) {
    const double step = double{state.Speed} * deltaTime;
    // A clip with speed 0 returns before SendEvents, so its fresh-time flag survives and events at
    // its present time are still due when it moves again.
    if (step == 0 || !std::isfinite(step)) {
        return;
    }
    const WrapMode wrap = WrapOf(state);
    const double end = step > 0 ? state.GetLength() : 0;
    double to = state._time + step;
    const bool repeats = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    // The tolerance lets a step that falls just short of the end count as reaching it. With length
    // 2, time 1.99 and step 0.02, `to` is 2.01 and becomes exactly 2 below.
    const bool reachesEnd =
        !repeats && (step > 0 ? to + FrameClock::Tolerance >= end : to - FrameClock::Tolerance <= end);
    if (!repeats) {
        // A time that was set outside the clip is pulled back in: with length 2, time 5 and a
        // small step backwards give 2.
        to = reachesEnd ? end : std::clamp<double>(to, 0, state.GetLength());
    }
    if (SendEvents(state, to)) {
        state._time = to;
        // `ClampForever` stays at the end without this flag, so it remains enabled and keeps its
        // last pose in the mix.
        state._isAtEnd = reachesEnd && wrap == WrapMode::Once;
    }
}

bool Animation::SendEvents(AnimationState& state, double to) {
    // The flag is cleared before any handler runs, so finding it set afterwards means that a
    // handler set the time.
    const auto due =
        state._clip->GetEventsBetween(state._time, to, std::exchange(state._isAtFreshTime, false), WrapOf(state));
    const float speed = state.Speed;
    for (auto next = due.begin(); next != due.end();) {
        // Handlers see the pose of the event's moment. One that pauses the clip holds it exactly there.
        const double moment = next->Time;
        state._time = moment;
        Sample();
        // Events of the same moment are all sent before the check below, because the next step
        // leaves out events at its starting time and would lose the rest.
        for (; next != due.end() && next->Time == moment; ++next) {
            GetGameObject().SendMessage(next->Event.FunctionName, next->Event.Argument);
        }
        if (!IsActiveAndEnabled() || !state.IsEnabled || state._isAtFreshTime || state.Speed != speed) {
            return false;
        }
    }
    return true;
}

} // namespace Kelvo

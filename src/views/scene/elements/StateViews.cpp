/*
 * Turns the view models of an element's states into what the scene shows: a clip, an animator, a
 * set of materials and a sound. The group view finds the components on the element's object and
 * caches them, and its state views reach them through it. Showing a state view runs the four
 * effects in a fixed order, and the handlers bound in `Init` run single effects again when a
 * property changes. Most paths first ask the view model whether the state is shown, so a change to
 * a hidden state waits for its next show. Two coroutines outlive the call that starts them: one
 * lowers the frame rate again, the other halts a clip at its end point.
 */
#include "views/scene/elements/StateViews.h"

#include <cmath>

#include "engine/IEngine.h"
#include "engine/services/IPerformanceController.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/properties/AnimationFrameBinding.h"
#include "views/scene/elements/ElementView.h"
#include "views/shared/MaterialSets.h"

namespace Zemra::Zarar::Views {

using Kelvo::GameObject;
using ViewModels::State;
using ViewModels::StateGroup;

namespace {

// Not the name of a clip but a request to put the mesh back into the first pose of the default
// clip.
constexpr std::string_view ResetAnimationId = "{Reset}";

// Keeps states without a clip, and those that ask for a reset, out of clip lookups, where neither
// id could be found.
bool IsPlayableId(const std::string& id) {
    return !id.empty() && id != ResetAnimationId;
}

/// Components of a kind on the object and its active descendants, the object first.
template <class T>
std::vector<Ptr<T>> ComponentsUnder(const GameObject& object) {
    return object.GetComponentsInChildren<T>(false);
}

void LogContentError(const std::string& message, std::exception_ptr failure) {
    DebugHelper::LogError(LogCategory::ContentOrArt, message, failure);
}

// Wraps the exception without throwing it, so that an error can be logged with a cause while the
// caller simply returns.
std::exception_ptr NullReference(std::string_view what) {
    return std::make_exception_ptr(NullReferenceException(std::string(what)));
}

} // namespace

// The group

void StateGroupView::Init(StateGroup& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

StateGroup& StateGroupView::GetStateGroup() const {
    return CastOrThrow<StateGroup>(GetViewable());
}

Ptr<ElementView> StateGroupView::GetElementView() const {
    return Super::GetParent<ElementView>();
}

// Null both without a parent element view and while the element has no object. A non-null result
// therefore also proves that `GetElementView` has one to give.
Ptr<GameObject> StateGroupView::GetGameObject() const {
    const Ptr<ElementView> element = GetElementView();
    return element ? element->GetGameObject() : nullptr;
}

// Picks a component that holds the clips of the whole group, not just those of one state. With
// states "open" and "close", a component that knows only "open" is passed over. The choice is kept
// until the component dies; while nothing matches, each call scans again.
Ptr<Kelvo::Animation> StateGroupView::GetAnimation() {
    if (IsAlive(_animation)) {
        return _animation;
    }
    const Ptr<GameObject> object = GetGameObject();
    if (!object) {
        return nullptr;
    }
    const StateGroup& group = GetStateGroup();
    for (const Ptr<Kelvo::Animation> animation : ComponentsUnder<Kelvo::Animation>(*object)) {
        // Starts true, so a group in which no state names a playable clip accepts any component.
        bool holdsAll = true;
        for (const Ptr<State> state : *group.GetStates()) {
            const std::string id = state->GetAnimationId();
            if (!IsPlayableId(id)) {
                continue;
            }
            // A frame binding is added once per state, however often the scan runs.
            if (!state->GetFrameBinding().empty() && !_areFrameBindingsAdded) {
                auto& binding = object->AddComponent<Helpers::Ploma::AnimationFrameBinding>();
                binding.Path = state->GetFrameBinding();
                binding.AnimationId = id;
            }
            // The layer is set on each clip found, even in a component that is passed over in the
            // end.
            if (const Ptr<Kelvo::AnimationState> clip = animation->GetState(id)) {
                clip->Layer = group.GetAnimStateLayer();
            } else {
                holdsAll = false;
            }
        }
        _areFrameBindingsAdded = true;
        // The scan goes on after a match, so of several matching components the last one is kept.
        if (holdsAll) {
            _animation = animation;
        }
    }
    return _animation;
}

// Takes the first animator found under the object and looks again only once that one is gone. The
// states of a group share it, and with it its speed.
Ptr<Kelvo::Animator> StateGroupView::GetAnimator() {
    if (!IsAlive(_animator)) {
        const Ptr<GameObject> object = GetGameObject();
        _animator = object ? object->GetComponentInChildren<Kelvo::Animator>() : nullptr;
    }
    return _animator;
}

// One state

void StateView::Init(State& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    // The cast gives null for a parent of another type. That surfaces later, when `GetGroupView`
    // throws at the first use.
    _groupView = Cast<StateGroupView>(parent);
    // The end point and the frame binding get no handler here: a new value counts from the next
    // time the clip is played.
    viewModel.AddHandler(State::AnimationIdProperty, {this, &StateView::AnimationIdChangedHandler});
    viewModel.AddHandler(State::AnimationSpeedProperty, {this, &StateView::AnimationSpeedChangedHandler});
    viewModel.AddHandler(State::IsReverseProperty, {this, &StateView::IsReverseChangedHandler});
    viewModel.AddHandler(State::AnimatorParameterNameProperty, {this, &StateView::AnimatorChangedHandler});
    viewModel.AddHandler(State::AnimatorParameterSpeedProperty, {this, &StateView::AnimatorChangedHandler});
    viewModel.AddHandler(State::AnimatorParameterValueProperty, {this, &StateView::AnimatorChangedHandler});
    viewModel.AddHandler(State::MaterialIdProperty, {this, &StateView::MaterialIdChangedHandler});
    viewModel.AddHandler(State::SoundEffectProperty, {this, &StateView::SoundEffectChangedHandler});
    viewModel.AddHandler(State::WrapModeProperty, {this, &StateView::WrapModeChangedHandler});
    viewModel.AddHandler(State::AnimatorStateProperty, {this, &StateView::AnimatorChangedHandler});
}

State& StateView::GetState() const {
    return CastOrThrow<State>(GetViewable());
}

StateGroupView& StateView::GetGroupView() const {
    if (!_groupView) {
        throw ElementException(this, "The state {0} has no state group view.", GetState().GetId());
    }
    return *_groupView;
}

Ptr<Kelvo::Animation> StateView::GetAnimation() const {
    return GetGroupView().GetAnimation();
}

Ptr<Kelvo::Animator> StateView::GetAnimator() const {
    return GetGroupView().GetAnimator();
}

// The clip state is cached for one id: a new `AnimationId` looks its own clip up.
Ptr<Kelvo::AnimationState> StateView::GetAnimationState() {
    const std::string id = GetState().GetAnimationId();
    if (IsAlive(_animationState) && _animationStateId == id) {
        return _animationState;
    }
    // Cleared before the lookup, so that an id without a clip gives null and not the clip of the
    // previous id.
    _animationState = nullptr;
    const Ptr<Kelvo::Animation> animation = GetAnimation();
    if (const Ptr<Kelvo::AnimationState> clip = animation ? animation->GetState(id) : nullptr) {
        clip->Wrap = Helpers::Extensions::JvdModelExtensions::ToKelvoWrapMode(GetState().GetWrapMode());
        _animationState = clip;
        _animationStateId = id;
    }
    return _animationState;
}

GameObject* StateView::GetElementObject() const {
    return GetGroupView().GetGameObject().Get();
}

// The effects depend on the view model already reporting the state as shown; otherwise
// `PlayStateAnimation` returns without doing anything.
void StateView::Show() {
    PlayStateAnimation();
    Super::Show();
}

void StateView::Hide() {
    StopStateAnimation();
    Super::Hide();
}

void StateView::PlayStateAnimation() {
    PlayStateAnimation(GetState().IsSkipAnimation());
}

// With `isSkip` the clip jumps to where it would have ended and the sound stays silent; the
// animator and the materials are treated as usual. An exception from the clip step keeps the later
// steps from running.
void StateView::PlayStateAnimation(bool isSkip) {
    if (!GetState().IsShown()) {
        return;
    }
    PlayAnimation(isSkip);
    PlayAnimator();
    ChangeMaterials();
    PlaySoundEffect(isSkip);
}

void StateView::PlayAnimation(bool isSkip) {
    State& state = GetState();
    const std::string id = state.GetAnimationId();
    GameObject* const object = GetElementObject();
    // Past this check the element view exists, since the object came from it. That is why it is
    // used below without a test.
    if (id.empty() || !object || object->IsDestroyed()) {
        return;
    }
    const Ptr<Kelvo::Animation> animation = GetAnimation();
    const std::string objectId = GetGroupView().GetElementView()->GetElement().GetGameObjectId();
    // A missing component is only logged, so the animator, the materials and the sound still get
    // their turn.
    if (!animation) {
        LogContentError("GameObject '" + objectId +
                            "' doesn't have an animation component, which contains an animation called '" + id +
                            "', please check engine XML.",
                        NullReference("The element has no clip component."));
        return;
    }
    // Has to come before the clip lookup, which would find nothing under this id and end in the
    // exception below. Without a default clip or a mesh the reset does nothing.
    if (id == ResetAnimationId) {
        const Ptr<Kelvo::AnimationClip> clip = animation->GetDefaultClip();
        const Ptr<GameObject> mesh = GetGroupView().GetElementView()->GetMeshGameObject();
        if (clip && mesh) {
            clip->SampleAnimation(*mesh, 0);
        }
        return;
    }
    const Ptr<Kelvo::AnimationState> clip = GetAnimationState();
    // Can be reached although the component was chosen for holding every clip: the choice is
    // cached, and `AnimationId` may have changed since.
    if (!clip) {
        throw ElementException(this,
                               "Animation '{0}' could not be found on GameObject '{1}'\nAnimation Component "
                               "Location: '{2}'",
                               id, objectId, animation->GetGameObject().GetName());
    }
    AdjustFrameRate(clip->GetLength());
    // Gives the clip room to run. A forward clip resting at 1 starts again from 0, and a reversed
    // one at 0 starts from 1 or from its end point. A clip halfway through carries on from where
    // it is. With a skip and an end point of 0.4, a forward clip is put at 0.4 at once. A state
    // with a frame binding keeps the clip's time untouched.
    if (state.GetFrameBinding().empty()) {
        const float endPoint = state.GetAnimationEndPoint();
        const bool hasEndPoint = endPoint > -1;
        const float time = clip->GetNormalizedTime();
        if (state.IsReverse()) {
            if (isSkip) {
                clip->SetNormalizedTime(0);
            } else if (time <= 0) {
                clip->SetNormalizedTime(hasEndPoint ? endPoint : 1);
            }
        } else if (isSkip) {
            clip->SetNormalizedTime(hasEndPoint ? endPoint : 1);
        } else if (time >= 1) {
            clip->SetNormalizedTime(0);
        }
    }
    // Must precede the coroutine below, which sets a speed and direction of its own that this call
    // would overwrite.
    UpdateAnimationSpeed();
    const float transition = GetGroupView().GetStateGroup().GetTransitionDuration();
    // A reversed clip is blended in only while something is playing. With a transition of 0.3 and
    // the component at rest, it starts through `Play` instead.
    if (transition > 0 && (!state.IsReverse() || animation->IsPlaying())) {
        animation->CrossFade(id, transition);
    } else {
        animation->Play(id);
    }
    const float endPoint = state.GetAnimationEndPoint();
    // Both ends count: an end point of 0 or 1 starts the routine too, while -1 means that there is
    // none.
    if (endPoint >= 0 && endPoint <= 1) {
        GetEngine().StartCoroutine(StopAnimationAtEndPoint(endPoint));
    }
}

void StateView::UpdateAnimationSpeed() {
    const State& state = GetState();
    if (!state.IsShown()) {
        return;
    }
    // Without a clip there is nothing to speed up; an animator alone takes its speed in `UpdateAnimatorSpeed`.
    if (const Ptr<Kelvo::AnimationState> clip = IsPlayableId(state.GetAnimationId()) ? GetAnimationState() : nullptr) {
        // The sign carries the direction: a speed of 2 becomes -2 for a reversed state.
        clip->Speed = state.IsReverse() ? -state.GetAnimationSpeed() : state.GetAnimationSpeed();
    }
}

void StateView::UpdateAnimatorSpeed() {
    if (!GetState().IsShown()) {
        return;
    }
    if (const Ptr<Kelvo::Animator> animator = GetAnimator()) {
        animator->Speed = GetState().GetAnimationSpeed();
    }
}

// Each raise is paired with a routine that lowers the rate again after the clip's length in
// seconds. Without a performance controller neither happens.
void StateView::AdjustFrameRate(float animationLength) {
    if (const Ptr<Interfaces::IPerformanceController> performance = GetEngine().GetPerformanceController()) {
        performance->IncreaseFrameRateForAnimation(*this);
        GetEngine().StartCoroutine(RevertAnimationPriority(animationLength));
    }
}

Routine StateView::RevertAnimationPriority(float animationLength) {
    co_yield WaitForSeconds{animationLength};
    if (const Ptr<Interfaces::IPerformanceController> performance = GetEngine().GetPerformanceController()) {
        performance->DecreaseFrameRateAfterAnimation(*this);
    }
}

// Runs the clip to `endPoint` by the shorter way round, taking the clip as a loop from 0 to 1, and
// holds it there. From 0.9 to 0.25 the distance is 0.65, more than half, so the direction turns
// from backwards to forwards: on to 1, then from 0 up to 0.25. From 0.6 to 0.25 the distance is
// 0.35 and it simply runs backwards. Hiding the state ends the routine without halting the clip.
Routine StateView::StopAnimationAtEndPoint(float endPoint) {
    // Held weakly because the clip can be destroyed between two steps; after each `co_yield` the
    // handle has to be tested again before use.
    const Weak<Kelvo::AnimationState> handle = GetAnimationState();
    if (!handle) {
        co_return;
    }
    const float speed = GetState().GetAnimationSpeed();
    const float start = handle->GetNormalizedTime();
    bool isBackwards = endPoint < start;
    if (std::abs(endPoint - start) > 0.5f) {
        isBackwards = !isBackwards;
    }
    // Replaces the sign that `UpdateAnimationSpeed` gave: from here on the way to the end point
    // decides the direction.
    handle->Speed = speed * (isBackwards ? -1.0f : 1.0f);
    const auto isPast = [&] {
        const float time = handle->GetNormalizedTime();
        return isBackwards ? time < endPoint : time > endPoint;
    };
    if (isPast()) {
        // The clip runs on through its end or its start first. The first reading is taken a step later, once the
        // clip has moved since the routine began; a reading at the start would always look like a clip at rest.
        co_yield nullptr;
        if (!handle) {
            co_return;
        }
        float last = handle->GetNormalizedTime();
        while (GetState().IsShown()) {
            co_yield nullptr;
            if (!handle) {
                co_return;
            }
            const float now = handle->GetNormalizedTime();
            // Two equal readings in a row mean that the clip has come to rest at its end or start,
            // so the second leg can begin.
            if (std::abs(now - last) < 1e-5f) {
                break;
            }
            last = now;
        }
        if (!handle) {
            co_return;
        }
        // Enters from the opposite side and plays again, since the clip had stopped. In the
        // example from 0.9 to 0.25 this is the jump to 0.
        handle->SetNormalizedTime(isBackwards ? 1.0f : 0.0f);
        if (const Ptr<Kelvo::Animation> animation = GetAnimation()) {
            animation->Play(handle->GetName());
        }
    }
    while (GetState().IsShown() && handle) {
        const float time = handle->GetNormalizedTime();
        if (isBackwards ? time <= endPoint : time >= endPoint) {
            // Zero speed holds the pose. Setting the time as well takes back the overshoot of the
            // last step, say from 0.27 to 0.25.
            handle->Speed = 0;
            handle->SetNormalizedTime(endPoint);
            co_return;
        }
        co_yield nullptr;
    }
}

// A state may name an animator state, a parameter or both; the animator state is entered first. A
// missing animator is logged only when one of them was asked for.
void StateView::PlayAnimator() {
    const State& state = GetState();
    const std::string stateName = state.GetAnimatorState();
    const std::string parameterName = state.GetAnimatorParameterName();
    if (stateName.empty() && parameterName.empty()) {
        return;
    }
    const Ptr<Kelvo::Animator> animator = GetAnimator();
    if (!animator) {
        const Ptr<ElementView> element = GetGroupView().GetElementView();
        const Ptr<GameObject> object = GetElementObject();
        LogContentError(Format("The state animation with parameter '{0}' cannot play: element '{1}' and its object "
                               "'{2}' have no animator. Please check the 3D asset.",
                               parameterName.empty() ? stateName : parameterName,
                               element ? element->GetElement().GetId() : "", object ? object->GetName() : ""),
                        NullReference("The element has no animator."));
        return;
    }
    UpdateAnimatorSpeed();
    if (!stateName.empty()) {
        PlayAnimatorState(*animator, stateName);
    }
    if (!parameterName.empty()) {
        SetAnimatorParameter(*animator, parameterName);
    }
}

void StateView::PlayAnimatorState(Kelvo::Animator& animator, const std::string& stateName) {
    // The layer search runs once per name and its failure is remembered too, so a name that no
    // layer has is logged at each play but not searched for again.
    if (_currentAnimatorState != stateName) {
        _currentAnimatorState = stateName;
        _currentAnimatorLayerIndex = -1;
        for (int layer = 0; layer < animator.GetLayerCount(); ++layer) {
            // The first layer that has the state wins, even if higher ones have a state of the
            // same name.
            if (animator.HasState(layer, stateName)) {
                _currentAnimatorLayerIndex = layer;
                break;
            }
        }
    }
    if (_currentAnimatorLayerIndex < 0) {
        LogContentError("The animator state '" + stateName + "' does not exist in the controller of animator '" +
                            animator.GetGameObject().GetName() + "'.",
                        NullReference("No such animator state."));
        return;
    }
    const float transition = GetGroupView().GetStateGroup().GetTransitionDuration();
    if (transition <= 0) {
        animator.CrossFade(stateName, 0, _currentAnimatorLayerIndex);
    } else {
        animator.CrossFadeInFixedTime(stateName, transition, _currentAnimatorLayerIndex);
    }
}

// The type declared in the animator decides how the view model's text is read. Text that does not
// parse, such as "abc" for an integer, is logged and leaves the parameter as it was.
void StateView::SetAnimatorParameter(Kelvo::Animator& animator, const std::string& parameterName) {
    using Kelvo::AnimatorParameterType;
    const State& state = GetState();
    const std::string value = state.GetAnimatorParameterValue();
    const auto parameters = animator.GetParameters();
    const auto found = std::ranges::find(parameters, parameterName, &Kelvo::AnimatorParameter::Name);
    if (found == parameters.end()) {
        std::vector<std::string> names;
        for (const auto& parameter : parameters) {
            names.push_back(parameter.Name);
        }
        LogContentError("The animator parameter '" + parameterName +
                            "' does not exist. The animator has: " + Text::Join(", ", names),
                        NullReference("No such animator parameter."));
        return;
    }
    const auto invalid = [&](std::string_view kind) {
        LogContentError(Format("The animator parameter '{0}' is of type {1}, and '{2}' is not. Please change the "
                               "value to that type.",
                               parameterName, kind, value),
                        std::make_exception_ptr(InvalidCastException("The value does not fit the parameter.")));
    };
    switch (found->Type) {
    case AnimatorParameterType::Float:
        if (const std::optional<float> target = Kit::Number::TryParseFloat(value)) {
            GameObject& object = animator.GetGameObject();
            // The tween carries the parameter's name so that a newer one can replace it. Without
            // this stop, two tweens would write the same parameter in turn. It comes after the
            // parse, so an invalid value does not interrupt a running tween.
            Kelvo::Tween::StopByName(object, parameterName);
            const Weak<Kelvo::Animator> weakAnimator = &animator;
            // Runs from the parameter's current value, so a change halfway through continues
            // without a jump. `AnimatorParameterSpeed` is passed as the tween's time: a larger
            // number makes the change slower.
            Kelvo::Tween::ValueTo(
                object, animator.GetFloat(parameterName), *target,
                {this,
                 [weakAnimator, parameterName](float current) {
                     // The animator may be gone before the tween ends; the weak handle turns the
                     // remaining steps into no-ops.
                     if (const Ptr<Kelvo::Animator> live = weakAnimator) {
                         live->SetFloat(parameterName, current);
                     }
                 }},
                {.Name = parameterName, .Time = state.GetAnimatorParameterSpeed(), .Ease = Kelvo::EaseType::Linear});
        } else {
            invalid("float");
        }
        break;
    case AnimatorParameterType::Int:
        if (const std::optional<int> target = Kit::Number::TryParseInt(value)) {
            animator.SetInteger(parameterName, *target);
        } else {
            invalid("integer");
        }
        break;
    case AnimatorParameterType::Bool:
        if (const std::optional<bool> target = Kit::Number::TryParseBool(value)) {
            animator.SetBool(parameterName, *target);
        } else {
            invalid("boolean");
        }
        break;
    case AnimatorParameterType::Trigger:
        // A trigger carries no value, so the view model's text is ignored.
        animator.SetTrigger(parameterName);
        break;
    }
}

void StateView::ChangeMaterials() {
    const std::string materialId = GetState().GetMaterialId();
    GameObject* const object = GetElementObject();
    if (materialId.empty() || !object) {
        return;
    }
    // Only active objects are searched, with the element's own object first. If several components
    // are found, the first one alone changes its material.
    const auto sets = ComponentsUnder<Shared::Components::MaterialStates>(*object);
    if (sets.empty()) {
        LogContentError("Cannot find component MaterialStates in GameObject '" + object->GetName() + "'",
                        NullReference("The element has no material sets."));
        return;
    }
    sets.front()->ChangeMaterial(materialId);
}

void StateView::PlaySoundEffect(bool isSkip) {
    const std::string effect = GetState().GetSoundEffect();
    // A skipped state is meant to look as if it had long been reached, so it makes no sound.
    if (!effect.empty() && !isSkip) {
        PlaySoundEffect(effect);
    }
}

// A name that cannot be resolved throws instead of being logged, and so does an element without an
// object, because the search then yields null.
void StateView::PlaySoundEffect(const std::string& effectName) {
    const State& state = GetState();
    GameObject* const object = GetElementObject();
    const Ptr<GameObject> found =
        object ? Helpers::Extensions::KelvoExtensions::FindChildRecursively(*object, effectName, true, false, true)
               : nullptr;
    if (!found) {
        throw ElementException(&state,
                               "Could not find sound effect '" + effectName + "' for Element '" + state.GetId() + "'");
    }
    const Ptr<Kelvo::AudioSource> source = found->GetComponent<Kelvo::AudioSource>();
    if (!source) {
        throw ElementException(
            &state, "No audio source found on sound effect '" + effectName + "' for Element '" + state.GetId() + "'");
    }
    // Switched on before playing, and left on afterwards: `StopStateAnimation` stops the source
    // but does not deactivate its object.
    found->SetActive(true);
    source->Play();
    // Remembered so that hiding the state can stop this very source.
    _audioPlayed = source;
}

// Stops the sound only; the clip and the animator are left as they are. The field is emptied in
// the same step, so a second call finds nothing to stop.
void StateView::StopStateAnimation() {
    if (const Ptr<Kelvo::AudioSource> source = std::exchange(_audioPlayed, nullptr)) {
        source->Stop();
    }
}

void StateView::AnimationIdChangedHandler() {
    if (GetState().IsShown()) {
        PlayAnimation(GetState().IsSkipAnimation());
    }
}

// Needs no check of its own, since both calls return early for a state that is not shown.
void StateView::AnimationSpeedChangedHandler() {
    UpdateAnimationSpeed();
    UpdateAnimatorSpeed();
}

// Changes the sign of the speed without playing again, so a clip that is halfway through turns
// round where it is.
void StateView::IsReverseChangedHandler() {
    UpdateAnimationSpeed();
}

// Serves four properties and runs the whole of `PlayAnimator` for each: a new parameter value also
// enters the named animator state again.
void StateView::AnimatorChangedHandler() {
    if (GetState().IsShown()) {
        PlayAnimator();
    }
}

void StateView::MaterialIdChangedHandler() {
    ChangeMaterials();
}

void StateView::SoundEffectChangedHandler() {
    if (GetState().IsShown()) {
        PlaySoundEffect(GetState().IsSkipAnimation());
    }
}

void StateView::WrapModeChangedHandler() {
    if (GetState().IsShown()) {
        PlayAnimation(GetState().IsSkipAnimation());
    }
}

} // namespace Zemra::Zarar::Views

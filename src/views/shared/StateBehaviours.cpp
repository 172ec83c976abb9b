/*
 * Small behaviours that act when something begins and undo or stop it when that ends.
 * ChangeRenderSettings puts a look on at start or enable and takes it back on destruction, and can
 * limit fog to the drawing of one camera. The animator behaviours work in pairs of enter and exit:
 * one saves and restores a pose, one plays and stops a sound, while the random integer needs only
 * the entry. ControlCamera is a state-machine action that writes camera values once and finishes,
 * or goes on in each update.
 */
#include "views/shared/StateBehaviours.h"

#include "engine/EngineBase.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/random/Random.h"
#include "kit/text/Text.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Components {

void ChangeRenderSettings::Describe(TypeBuilder<ChangeRenderSettings>& type) {
    type.Field("persistent", &ChangeRenderSettings::persistent)
        .Field("onlyThisCamera", &ChangeRenderSettings::onlyThisCamera)
        .Field("activateOnStart", &ChangeRenderSettings::activateOnStart)
        .Field("activateOnEnable", &ChangeRenderSettings::activateOnEnable);
}

void ChangeRenderSettings::Apply() {
    // The look from before this component is saved once, so that the one revert at its end gives it back however
    // often the look is put on again.
    renderSettings.ApplyValuesToRenderSettings(!_isApplied);
    // Set after the call, which still needs the old value: the first Apply passes true, the later
    // ones false.
    _isApplied = true;
}

void ChangeRenderSettings::OnStart() {
    if (activateOnStart) {
        Apply();
    }
}

void ChangeRenderSettings::OnEnable() {
    if (activateOnEnable) {
        Apply();
    }
}

void ChangeRenderSettings::OnDestroy() {
    // Only what this component pushed is taken back, never the settings that another one saved.
    if (_isApplied && !persistent) {
        RenderSettingsUtil::RevertToPrevSettings();
    }
}

// This and OnPostRender bracket the drawing of the camera on the same object. The fog setting is
// global, so it has to be switched off again before another camera draws; it ends as off, whatever
// it was before. Without the flag or a camera, both leave it alone.
void ChangeRenderSettings::OnPreRender() {
    if (onlyThisCamera && GetComponent<Kelvo::Camera>()) {
        Kelvo::RenderSettings::Current().HasFog = true;
    }
}

void ChangeRenderSettings::OnPostRender() {
    if (onlyThisCamera && GetComponent<Kelvo::Camera>()) {
        Kelvo::RenderSettings::Current().HasFog = false;
    }
}

} // namespace Zemra::Zarar::Components

namespace Zemra::Zarar::Shared::Components {

using namespace Helpers::Logging;

void AnimatorStateBehavior::Describe(TypeBuilder<AnimatorStateBehavior>& type) {
    type.Field("ResetPositionOnExit", &AnimatorStateBehavior::ResetPositionOnExit)
        .Field("ResetRotationOnExit", &AnimatorStateBehavior::ResetRotationOnExit);
}

// The pose is saved even when neither flag is set, so a flag that is switched on during the state
// still finds a valid one. It is in world space: the exit brings the object back to the same place
// in the world, even if its parent has moved meanwhile.
void AnimatorStateBehavior::OnStateEnter(Kelvo::Animator& animator, int /*layer*/) {
    _position = animator.GetTransform().GetPosition();
    _rotation = animator.GetTransform().GetRotation();
}

void AnimatorStateBehavior::OnStateExit(Kelvo::Animator& animator, int /*layer*/) {
    if (ResetPositionOnExit) {
        animator.GetTransform().SetPosition(_position);
    }
    if (ResetRotationOnExit) {
        animator.GetTransform().SetRotation(_rotation);
    }
}

void RandomIntStateMachine::Describe(TypeBuilder<RandomIntStateMachine>& type) {
    type.Field("MinValue", &RandomIntStateMachine::MinValue)
        .Field("MaxValue", &RandomIntStateMachine::MaxValue)
        .Field("IntegerId", &RandomIntStateMachine::IntegerId);
}

// With MinValue 1 and MaxValue 4 the parameter becomes 1, 2 or 3.
void RandomIntStateMachine::OnStateEnter(Kelvo::Animator& animator, int /*layer*/) {
    animator.SetInteger(IntegerId, Core::EngineBase::GetRandomizer().Range(MinValue, MaxValue));
}

void SoundEffectsStateBehavior::Describe(TypeBuilder<SoundEffectsStateBehavior>& type) {
    type.Field("SoundEffectName", &SoundEffectsStateBehavior::SoundEffectName)
        .Field("StopOnStateExit", &SoundEffectsStateBehavior::StopOnStateExit)
        .Field("LoopSound", &SoundEffectsStateBehavior::LoopSound);
}

Ptr<Kelvo::AudioSource> SoundEffectsStateBehavior::FindSoundEffect(Kelvo::Animator& animator) {
    // The sources are gathered on the first search and kept, so one that is added afterwards is
    // not found. The search covers everything below the enclosing element, which lets a sound lie
    // beside the animator and not only under it; without an element it starts at the animator's
    // own object.
    if (!_areSourcesCollected) {
        _areSourcesCollected = true;
        const auto element = animator.GetComponentInParent<QuintorElement>(true);
        for (const auto source : (element ? element->GetGameObject() : animator.GetGameObject())
                                     .GetComponentsInChildren<Kelvo::AudioSource>(true)) {
            _audioSources.emplace_back(source);
        }
    }
    // The first source whose object has the name wins, so names should be unique within an
    // element. The weak references skip sources that have been destroyed since they were gathered.
    for (const Weak<Kelvo::AudioSource>& source : _audioSources) {
        if (source && source->GetGameObject().GetName() == SoundEffectName) {
            return source.Get();
        }
    }
    const std::string available = Text::Join(", ", _audioSources, [](const Weak<Kelvo::AudioSource>& source) {
        return source ? source->GetGameObject().GetName() : std::string();
    });
    DebugHelper::LogError(LogCategory::ContentOrArt,
                          Format("Could not find sound effect '{0}'. Available {1}", SoundEffectName, available) +
                              " (" + animator.GetGameObject().GetName() + ")");
    return nullptr;
}

// The loop flag is written on each entry, since several states may share one source and each
// brings its own wish.
void SoundEffectsStateBehavior::OnStateEnter(Kelvo::Animator& animator, int /*layer*/) {
    if (const auto sound = FindSoundEffect(animator)) {
        sound->SetLoop(LoopSound);
        sound->Play();
    }
}

// Returning before the search keeps a missing sound from being reported a second time on exit. A
// looping sound that is not stopped here plays on after the state.
void SoundEffectsStateBehavior::OnStateExit(Kelvo::Animator& animator, int /*layer*/) {
    if (!StopOnStateExit) {
        return;
    }
    if (const auto sound = FindSoundEffect(animator)) {
        sound->Stop();
    }
}

} // namespace Zemra::Zarar::Shared::Components

namespace Zemra::Zarar::Shared::Dependencies::Stepvisor_Custom_Actions {

void ControlCamera::Describe(TypeBuilder<ControlCamera>& type) {
    type.Field("GameObject", &ControlCamera::GameObject)
        .Field("Fov", &ControlCamera::Fov)
        .Field("Near", &ControlCamera::Near)
        .Field("Far", &ControlCamera::Far)
        .Field("EveryFrame", &ControlCamera::EveryFrame);
}

// Looked up anew on each Apply, so in the mode for every frame a change of the target object is
// followed.
Ptr<Kelvo::Camera> ControlCamera::GetTargetCamera() const {
    const Ptr<Kelvo::GameObject> target = GetTarget(GameObject);
    return target ? target->GetComponent<Kelvo::Camera>() : nullptr;
}

void ControlCamera::Apply() const {
    const Ptr<Kelvo::Camera> camera = GetTargetCamera();
    if (!camera) {
        return;
    }
    // A value that is none leaves the camera's own untouched: with only Fov set to 60, both clip
    // planes stay as they are.
    if (!Fov.IsNone()) {
        camera->FieldOfView = Read(Fov);
    }
    if (!Far.IsNone()) {
        camera->FarClipPlane = Read(Far);
    }
    if (!Near.IsNone()) {
        camera->NearClipPlane = Read(Near);
    }
}

// The action finishes even when no camera was found, so a missing target does not hold up the
// state. With EveryFrame it does not finish by itself, and OnUpdate carries on.
void ControlCamera::OnEnter() {
    Apply();
    if (!EveryFrame) {
        Finish();
    }
}

void ControlCamera::OnUpdate() {
    Apply();
}

} // namespace Zemra::Zarar::Shared::Dependencies::Stepvisor_Custom_Actions

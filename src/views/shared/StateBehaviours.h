#pragma once

#include "addons/rendering/RenderSettingsUtil.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/statemachine/FsmAction.h"

namespace Kelvo {
class AudioSource;
class Camera;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// Puts a scene's own fog, ambient light and sky on, and takes it off again when the component goes.
class ChangeRenderSettings : public Kelvo::Component {
    OBJECT(ChangeRenderSettings, Kelvo::Component)

public:
    /// An aid to authors: the look of the scene as it is now.
    void AutoGenerateFromCurrentSettings() { renderSettings.GetValuesFromRenderSettings(); }

    RenderSettingsUtil renderSettings;
    /// Keeps the look when the component goes.
    bool persistent = false;
    /// Fog only while the camera on this object draws.
    bool onlyThisCamera = false;
    bool activateOnStart = true;
    bool activateOnEnable = false;

    void OnPreRender() override;
    void OnPostRender() override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Apply();

    bool _isApplied = false;
};

} // namespace Zemra::Zarar::Components

namespace Zemra::Zarar::Shared::Components {

/// Puts the animated object back where its state found it.
class AnimatorStateBehavior : public Kelvo::StateMachineBehaviour {
    OBJECT(AnimatorStateBehavior, Kelvo::StateMachineBehaviour)

public:
    void OnStateEnter(Kelvo::Animator& animator, int layer) override;
    void OnStateExit(Kelvo::Animator& animator, int layer) override;

    bool ResetPositionOnExit = false;
    bool ResetRotationOnExit = false;

private:
    Kelvo::Vector3 _position;
    Kelvo::Quaternion _rotation;
};

/// Gives an integer parameter of the animator a random value on entering its state.
class RandomIntStateMachine : public Kelvo::StateMachineBehaviour {
    OBJECT(RandomIntStateMachine, Kelvo::StateMachineBehaviour)

public:
    void OnStateEnter(Kelvo::Animator& animator, int layer) override;

    /// Inclusive, and exclusive.
    int MinValue = 0;
    int MaxValue = 0;
    std::string IntegerId;
};

/// Plays one of the sounds of its element while the animator is in its state.
class SoundEffectsStateBehavior : public Kelvo::StateMachineBehaviour {
    OBJECT(SoundEffectsStateBehavior, Kelvo::StateMachineBehaviour)

public:
    void OnStateEnter(Kelvo::Animator& animator, int layer) override;
    void OnStateExit(Kelvo::Animator& animator, int layer) override;

    /// The name of the sound's object.
    std::string SoundEffectName;
    bool StopOnStateExit = false;
    bool LoopSound = false;

private:
    Ptr<Kelvo::AudioSource> FindSoundEffect(Kelvo::Animator& animator);

    std::vector<Weak<Kelvo::AudioSource>> _audioSources;
    bool _areSourcesCollected = false;
};

} // namespace Zemra::Zarar::Shared::Components

namespace Zemra::Zarar::Shared::Dependencies::Stepvisor_Custom_Actions {

/// Sets the field of view and the clip planes of a camera, once or in every frame.
class ControlCamera : public Kelvo::FsmAction {
    OBJECT(ControlCamera, Kelvo::FsmAction)

public:
    Ptr<Kelvo::Camera> GetTargetCamera() const;

    void OnEnter() override;
    void OnUpdate() override;

    Kelvo::FsmGameObject GameObject;
    Kelvo::FsmFloat Fov;
    Kelvo::FsmFloat Near;
    Kelvo::FsmFloat Far;
    bool EveryFrame = false;

private:
    void Apply() const;
};

} // namespace Zemra::Zarar::Shared::Dependencies::Stepvisor_Custom_Actions

#pragma once

#include "views/scene/base/ViewableView.h"

namespace Kelvo {
class Animation;
class AnimationState;
class Animator;
class AudioSource;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class State;
class StateGroup;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Views {

class ElementView;

/// The view of a group of states. It has no object of its own: it finds the clip and animator components on its
/// element's object once, for its states to play.
class StateGroupView : public ViewableView {
    PLAIN_OBJECT(StateGroupView, ViewableView)

public:
    void Init(ViewModels::StateGroup& viewModel, Ptr<IView> parent);

    ViewModels::StateGroup& GetStateGroup() const;
    /// The element's object.
    Ptr<Kelvo::GameObject> GetGameObject() const;
    Ptr<ElementView> GetElementView() const;
    /// The last clip component that holds the clips of every state; null when none does.
    Ptr<Kelvo::Animation> GetAnimation();
    Ptr<Kelvo::Animator> GetAnimator();

private:
    Weak<Kelvo::Animation> _animation;
    Weak<Kelvo::Animator> _animator;
    bool _areFrameBindingsAdded = false;
};

/// Plays one state on its element's object: a clip forward or back, to an end point or driven by a binding, an
/// animator state or parameter, a set of materials and a sound.
class StateView : public ViewableView {
    PLAIN_OBJECT(StateView, ViewableView)

public:
    void Init(ViewModels::State& viewModel, Ptr<IView> parent);

    ViewModels::State& GetState() const;
    StateGroupView& GetGroupView() const;
    Ptr<Kelvo::Animation> GetAnimation() const;
    Ptr<Kelvo::Animator> GetAnimator() const;
    Ptr<Kelvo::AnimationState> GetAnimationState();

    void Show() override;
    void Hide() override;

    void PlayStateAnimation();
    void PlayStateAnimation(bool isSkip);
    void PlayAnimation(bool isSkip);
    void PlayAnimator();
    void ChangeMaterials();
    void PlaySoundEffect(bool isSkip);
    void PlaySoundEffect(const std::string& effectName);
    void StopStateAnimation();
    void UpdateAnimationSpeed();
    void UpdateAnimatorSpeed();

private:
    void AdjustFrameRate(float animationLength);
    Routine StopAnimationAtEndPoint(float endPoint);
    Routine RevertAnimationPriority(float animationLength);
    void PlayAnimatorState(Kelvo::Animator& animator, const std::string& stateName);
    void SetAnimatorParameter(Kelvo::Animator& animator, const std::string& parameterName);
    Kelvo::GameObject* GetElementObject() const;

    void AnimationIdChangedHandler();
    void AnimationSpeedChangedHandler();
    void IsReverseChangedHandler();
    void AnimatorChangedHandler();
    void MaterialIdChangedHandler();
    void SoundEffectChangedHandler();
    void WrapModeChangedHandler();

    Weak<StateGroupView> _groupView;
    Weak<Kelvo::AnimationState> _animationState;
    std::string _animationStateId;
    Weak<Kelvo::AudioSource> _audioPlayed;
    std::optional<std::string> _currentAnimatorState;
    int _currentAnimatorLayerIndex = -1;
};

} // namespace Zemra::Zarar::Views

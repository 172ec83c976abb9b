#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class PoseMixer;

struct AnimatorStateInfo {
    std::string Name;
    /// Of one round, in seconds, at the state's authored speed.
    float Length = 0;
    /// In rounds; it runs on past 1.
    float NormalizedTime = 0;
};

/// Poses its object and those below it by the states of a controller. Deactivating the object starts it over.
/// A name that the controller does not have is logged as a warning and ignored.
class Animator : public Component {
    OBJECT(Animator, Component)

public:
    /// Stands for the first layer that has the state.
    static constexpr int AnyLayer = -1;

    float Speed = 1;

    Ptr<AnimatorController> GetController() const { return _controller; }
    void SetController(Ptr<AnimatorController> controller);

    int GetLayerCount() const { return static_cast<int>(_layers.size()); }
    bool HasState(int layer, std::string_view name) const;
    /// Switches at once, to a given time of the state.
    void Play(std::string_view name, int layer = AnyLayer, float normalizedTime = 0);
    /// The duration is in lengths of the present state, or in seconds. A state that plays already goes on.
    void CrossFade(std::string_view name, float normalizedDuration, int layer = AnyLayer);
    void CrossFadeInFixedTime(std::string_view name, float seconds, int layer = AnyLayer);

    /// During a cross-fade the current state is the one being left, and the next the one being entered.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    std::span<const AnimatorParameter> GetParameters() const;
    float GetFloat(std::string_view name) const { return static_cast<float>(GetParameter(name)); }
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const { return GetParameter(name) != 0; }
    void SetFloat(std::string_view name, float value) { SetParameter(name, value); }
    void SetInteger(std::string_view name, int value) { SetParameter(name, value); }
    void SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1 : 0); }
    /// A trigger stays set until a transition uses it.
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }

protected:
    void OnDisable() override;
    void OnAnimate() override;

private:
    /// One state as it plays.
    struct Playback {
        const AnimatorState* State;
        double Rounds = 0;
        float Weight = 1;
        bool HasEntered = false;
        bool HasAdvanced = false;
    };

    /// The last playback is the newest; the others are fading out.
    struct LayerState {
        std::vector<Playback> Playbacks;
        float FadeRemaining = 0;
    };

    /// One or two clips with their shares.
    using Blend = std::array<std::pair<Ptr<AnimationClip>, float>, 2>;

    void Restart();
    int FindParameter(std::string_view name) const;
    double GetParameter(std::string_view name) const;
    void SetParameter(std::string_view name, double value);
    Blend BlendOf(const AnimatorState& state) const;
    float LengthOf(const AnimatorState& state) const;
    AnimatorStateInfo InfoOf(const Playback& playback) const;

    /// -1 when no such layer has the state.
    int ResolveLayer(std::string_view name, int layer) const;
    void Enter(int layer, std::string_view name, float seconds);
    void AdvanceLayer(int layer, float deltaTime);
    void AdvancePlayback(Playback& playback, float deltaTime);
    void AdvanceFade(int layer, float deltaTime);
    void TakeTransition(int layer);
    bool IsOpen(const AnimatorTransition& transition, const Playback& playback) const;
    void QueueBehaviours(const AnimatorState& state, int layer, void (StateMachineBehaviour::*hook)(Animator&, int));
    void ApplyPose();

    Ref<AnimatorController> _controller;
    std::vector<double> _values;
    std::vector<LayerState> _layers;
    /// Events and behaviours may redirect the animator, so they run after its step.
    std::vector<std::function<void()>> _calls;
    std::shared_ptr<PoseMixer> _mixer;
};

} // namespace Kelvo

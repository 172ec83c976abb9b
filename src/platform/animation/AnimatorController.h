#pragma once

#include "platform/animation/AnimationClip.h"

namespace Kelvo {

class Animator;

ENUM(AnimatorParameterType, Float, Int, Bool, Trigger);
ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);

struct AnimatorParameter {
    VALUE_TYPE(AnimatorParameter)
    static void Describe(TypeBuilder<AnimatorParameter>& type);

    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    /// 0 and 1 stand for false and true.
    float DefaultValue = 0;
};

struct AnimatorCondition {
    VALUE_TYPE(AnimatorCondition)
    static void Describe(TypeBuilder<AnimatorCondition>& type);

    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0;
};

/// A way out of a state. It is taken when all its conditions hold and its exit time, if any, has come.
/// With neither, it is taken at the end of the state.
struct AnimatorTransition {
    VALUE_TYPE(AnimatorTransition)
    static void Describe(TypeBuilder<AnimatorTransition>& type);

    std::string To;
    std::vector<AnimatorCondition> Conditions;
    /// In lengths of the state.
    std::optional<float> ExitTime;
    /// In seconds.
    float Duration = 0.25f;
};

/// One of the clips that a state blends between, and the value of the blend parameter at which it plays alone.
struct BlendMotion {
    VALUE_TYPE(BlendMotion)
    static void Describe(TypeBuilder<BlendMotion>& type);

    Ref<AnimationClip> Clip;
    float Threshold = 0;
};

/// Something that happens when an animator enters or leaves a state. All users of the controller share it.
class StateMachineBehaviour : public Object {
    PLAIN_OBJECT(StateMachineBehaviour, Object)

public:
    virtual void OnStateEnter(Animator& /*animator*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, int /*layer*/) {}
};

/// A state plays `Clip`, or a blend of `Motions`, or nothing. It loops when its clip's wrap mode says so.
struct AnimatorState {
    VALUE_TYPE(AnimatorState)
    static void Describe(TypeBuilder<AnimatorState>& type);

    std::string Name;
    Ref<AnimationClip> Clip;
    std::string BlendParameter;
    /// By rising threshold.
    std::vector<BlendMotion> Motions;
    float Speed = 1;
    /// A float parameter that multiplies the speed.
    std::string SpeedParameter;
    std::vector<AnimatorTransition> Transitions;
    std::vector<Ref<StateMachineBehaviour>> Behaviours;
};

/// States of which one plays at a time. A later layer overrides the earlier ones where its clips animate.
struct AnimatorLayer {
    VALUE_TYPE(AnimatorLayer)
    static void Describe(TypeBuilder<AnimatorLayer>& type);

    std::string Name;
    float Weight = 1;
    std::vector<AnimatorState> States;
    /// The first state unless given.
    std::string DefaultState;
    /// Ways into a state from every other.
    std::vector<AnimatorTransition> AnyStateTransitions;

    /// -1 when there is none.
    int FindState(std::string_view name) const;
};

/// The states, transitions and parameters of an animator, as an asset. It must not change while in use.
class AnimatorController : public Entity {
    OBJECT(AnimatorController, Entity)

public:
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayer> Layers;
};

} // namespace Kelvo

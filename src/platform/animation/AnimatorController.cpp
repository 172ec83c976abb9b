/*
 * Gives TypeBuilder the fields of a controller and its parts, and finds a layer's states by name.
 * Each Describe pairs a text name with a member pointer, from parameters and conditions up to the
 * controller that holds the layers. The data is not checked here, so a name without a state shows
 * up only when FindState returns -1.
 */
#include "platform/animation/AnimatorController.h"

namespace Kelvo {

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
    type.Field("Name", &AnimatorParameter::Name)
        .Field("Type", &AnimatorParameter::Type)
        .Field("DefaultValue", &AnimatorParameter::DefaultValue);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
    type.Field("Parameter", &AnimatorCondition::Parameter)
        .Field("Mode", &AnimatorCondition::Mode)
        .Field("Threshold", &AnimatorCondition::Threshold);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
    type.Field("To", &AnimatorTransition::To)
        .Field("Conditions", &AnimatorTransition::Conditions)
        .Field("ExitTime", &AnimatorTransition::ExitTime)
        .Field("Duration", &AnimatorTransition::Duration);
}

void BlendMotion::Describe(TypeBuilder<BlendMotion>& type) {
    type.Field("Clip", &BlendMotion::Clip).Field("Threshold", &BlendMotion::Threshold);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
    // The builder learns of a member only through its entry here, so a new field of the state
    // needs one too.
    type.Field("Name", &AnimatorState::Name)
        .Field("Clip", &AnimatorState::Clip)
        .Field("BlendParameter", &AnimatorState::BlendParameter)
        .Field("Motions", &AnimatorState::Motions)
        .Field("Speed", &AnimatorState::Speed)
        .Field("SpeedParameter", &AnimatorState::SpeedParameter)
        .Field("Transitions", &AnimatorState::Transitions)
        .Field("Behaviours", &AnimatorState::Behaviours);
}

void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& type) {
    type.Field("Name", &AnimatorLayer::Name)
        .Field("Weight", &AnimatorLayer::Weight)
        .Field("States", &AnimatorLayer::States)
        .Field("DefaultState", &AnimatorLayer::DefaultState)
        .Field("AnyStateTransitions", &AnimatorLayer::AnyStateTransitions);
}

// The match is exact, letter case included, and the first of two states with one name wins. With
// the states Idle, Walk and Run, "Run" gives 2 and "run" gives -1.
int AnimatorLayer::FindState(std::string_view name) const {
    const auto found = std::ranges::find(States, name, &AnimatorState::Name);
    return found == States.end() ? -1 : static_cast<int>(found - States.begin());
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Field("Parameters", &AnimatorController::Parameters).Field("Layers", &AnimatorController::Layers);
}

} // namespace Kelvo

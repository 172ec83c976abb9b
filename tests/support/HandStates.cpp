/*
 * Builds a controller anew on each call, so that a test may change its own without touching
 * another's.
 */
#include "support/HandStates.h"

namespace Testing {

Ref<Kelvo::AnimatorController> HandGripStates() {
    using Kelvo::AnimatorParameterType;
    const Ref<Kelvo::AnimatorController> controller = Make<Kelvo::AnimatorController>();
    controller->Parameters = {
        {"BlendValue"}, {"StateSpeed", AnimatorParameterType::Float, 1}, {"Point", AnimatorParameterType::Bool}};
    auto& states = controller->Layers.emplace_back().States;
    for (const char* name : {"Idle", "Fist", "Fist_PickUp", "Fist_PickUpFromTop", "TabletGrip"}) {
        // Each state gets a clip of its own, so that a change to one grip's clip leaves the
        // others.
        const Ref<Kelvo::AnimationClip> clip = Make<Kelvo::AnimationClip>();
        clip->ExtendTo(1);
        states.push_back({.Name = name, .Clip = clip});
    }
    return controller;
}

} // namespace Testing

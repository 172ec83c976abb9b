#pragma once

#include "platform/animation/AnimatorController.h"

namespace Testing {

/// The parameters and grips that the hands' animators know, as the artists build them: "Idle", "Fist",
/// "Fist_PickUp", "Fist_PickUpFromTop" and "TabletGrip", each a still clip one second long.
Ref<Kelvo::AnimatorController> HandGripStates();

} // namespace Testing

#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

// What stands in for the scene while view models run without their views.
namespace Testing {

/// Makes scenes load at once, and the audio and media managers note their orders in `playback`.
void RegisterViewlessDrivers(Zemra::Zarar::Core::IoCContainer& registry, std::vector<std::string>& playback);

/// Makes the player's hands finish each move in the call that asks for it, for as long as the result lives.
Ref<Object> DriveHands(Zemra::Zarar::ViewModels::Player& player);

} // namespace Testing

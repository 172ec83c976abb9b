#pragma once

#include "platform/math/Vector.h"

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::ViewModels {
class Player;
}

namespace Testing {

/// Gives the player a view that is no more than its camera, 1.6 m above the origin and looking along z with a field
/// of view of 60 degrees, so that what asks the engine for the player's camera or eye finds them.
void UseCameraOnlyPlayerView(Zemra::Zarar::Core::IoCContainer& registry);
/// Where that camera rests; zero, as at first, stands for none.
void SetDefaultCameraAngle(Zemra::Zarar::ViewModels::Player& player, Kelvo::Vector3 angles);

} // namespace Testing

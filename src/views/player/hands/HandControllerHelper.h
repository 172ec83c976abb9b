#pragma once

#include "kit/Kit.h"
#include "views/player/Forward.h"

/// The children by which an object tells a hand what to do with it.
namespace Zemra::Zarar::Helpers::HandObjectNames {

/// Where it is held.
inline constexpr const char* Grip = "Grip";
/// The opening of a container.
inline constexpr const char* Closure = "Closure";
/// Where the hand goes to play a state.
inline constexpr const char* ItemPos = "ItemPos";
/// Where a held object lies, in a hand or on a drop target.
inline constexpr const char* Container = "Container";

} // namespace Zemra::Zarar::Helpers::HandObjectNames

/// Finds those children. A missing one is reported to the artists once and replaced by a dummy.
namespace Zemra::Zarar::Helpers::HandControllerHelper {

Kelvo::GameObject& GetObjectGrip(Kelvo::GameObject& target);
/// The object itself when it has no grip; nothing is reported.
Kelvo::GameObject& TryGetObjectGrip(Kelvo::GameObject& target);
Kelvo::Collider& GetObjectClosure(Kelvo::GameObject& target);
/// The part of a tool that touches a plate.
Kelvo::Collider& GetSurfaceCollider(Kelvo::GameObject& target);
/// Also true for one that leans a little backwards; templates were authored against that.
bool IsClosureFacingDown(const Kelvo::Collider& closure);

} // namespace Zemra::Zarar::Helpers::HandControllerHelper

/*
 * Defines the engine's own attached properties as constants; an option that is not named keeps its
 * default of false.
 */
#include "core/attached/AttachedProperties.h"

namespace Zemra::Zarar::Core::AttachedProperties {

const AttachedPropertyStorage<bool> IsExternal{"IsExternal", {.IsInheritable = true}};
const AttachedPropertyStorage<bool> IsCreatedByScreen{"IsCreatedByScreen"};
const AttachedPropertyStorage<bool> DoNotResolveMarkupExtensionsForChildProperties{
    "DoNotResolveMarkupExtensionsForChildProperties", {.IsInheritable = true}};

namespace StateManager {

// The name is also the key in the `Attached` text, as in "StateManager.ElementId=value", so a
// renamed storage no longer finds its saved entries.
const StateManagerStorage ElementId{"StateManager.ElementId", {.IsPersistent = true}};
const StateManagerStorage StateGroup{"StateManager.StateGroup", {.IsPersistent = true}};
const StateManagerStorage ActiveWhenInState{"StateManager.ActiveWhenInState", {.IsPersistent = true}};

} // namespace StateManager

} // namespace Zemra::Zarar::Core::AttachedProperties

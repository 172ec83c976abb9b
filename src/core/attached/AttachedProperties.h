#pragma once

#include "core/attached/AttachedPropertyStorage.h"

/// The attached properties of the engine itself.
namespace Zemra::Zarar::Core::AttachedProperties {

using AttachedPropertyStorages::AttachedPropertyStorage;

/// The view model came from a template or another file. Inherited.
extern const AttachedPropertyStorage<bool> IsExternal;

/// The GUI screen is a clone that a screen made of an item.
extern const AttachedPropertyStorage<bool> IsCreatedByScreen;

/// Expressions on the view model are parsed but not computed, as on templates. Inherited.
extern const AttachedPropertyStorage<bool> DoNotResolveMarkupExtensionsForChildProperties;

/// Together these name the state during which a view model is active. They are persistent.
namespace StateManager {

using StateManagerStorage = AttachedPropertyStorage<std::optional<std::string>>;

extern const StateManagerStorage ElementId;
extern const StateManagerStorage StateGroup;
extern const StateManagerStorage ActiveWhenInState;

} // namespace StateManager

} // namespace Zemra::Zarar::Core::AttachedProperties

#pragma once

#include "core/attached/AttachedPropertyStorage.h"

/// Keeps the values of persistent storages in a view model's `Attached` text, "name=value;name=value",
/// and so in the engine document. The engine's own storages are always registered.
namespace Zemra::Zarar::Core::AttachedPropertyStorages::PersistentAttachedProperties {

/// Builds the registry now rather than at its first use.
void Initialize();

/// Its values are written in their default text form and read by their type.
void RegisterStorage(const AttachedPropertyStorageBase& storage);
void Clear();

/// Applies the view model's `Attached` text: the last step of its construction.
void InitializeAttachedProperties(DependencyObject& viewModel);

/// For the storages. A value whose text is empty has no entry.
void AddOrUpdateAttachedProperty(const std::string& storageName, DependencyObject& viewModel);
void RemoveAttachedProperty(const std::string& storageName, DependencyObject& viewModel);

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages::PersistentAttachedProperties

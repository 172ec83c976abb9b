#pragma once

#include "core/properties/DependencyProperty.h"

/// All that properties and expressions know of the view models above them: a few class names, and
/// members that they find through the class's description.
namespace Zemra::Zarar::Core::ViewModelTypes {

inline constexpr std::string_view Base = "Zemra.Zarar.ViewModels.Base";
inline constexpr std::string_view Container = "Zemra.Zarar.ViewModels.Container";
inline constexpr std::string_view Element = "Zemra.Zarar.ViewModels.Element";
inline constexpr std::string_view Mixture = "Zemra.Zarar.ViewModels.Substances.Mixture";
inline constexpr std::string_view Placeholder = "Zemra.Zarar.ViewModels.Placeholder";
inline constexpr std::string_view Simulation = "Zemra.Zarar.ViewModels.Simulators.Simulation";

/// Whether the value is an object of the class with that full name, or of a subclass.
bool IsA(const Value& value, std::string_view className);

/// View models are the dependency objects that have a registered `Parent`.
bool IsViewModel(const Type& type);
const DependencyProperty* FindParentProperty(const DependencyObject& object);
Ptr<DependencyObject> GetParent(const DependencyObject& object);

/// Whether the object's registered `IsScope` is true.
bool OpensScope(const DependencyObject& object);

/// A registered or plain property by name; fails when the object's class describes none.
Value ReadMember(const Value& object, std::string_view name);

} // namespace Zemra::Zarar::Core::ViewModelTypes

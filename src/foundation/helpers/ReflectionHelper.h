#pragma once

#include "kit/Kit.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Questions about types. A generic class is named by its full name without arguments, so that types
/// of higher layers can be asked about.
namespace Zemra::Zarar::Helpers::ReflectionHelper {

/// Whether the type or one of its bases below `Object` is that class, or an instance of that generic class.
bool IsSubclassOfRawGeneric(const Type& type, std::string_view genericType);

/// Throws when no type is registered under that full name.
const Type& FindType(std::string_view typeFullName);
std::vector<const Type*> FindTypes(std::span<const std::string> typeFullNames);

bool IsViewModel(const Type& type);
bool IsBaseCollection(const Type& type, bool checkIfDerivedFromBaseCollection = false);
bool IsBaseDictionary(const Type& type);
bool IsObservableCollection(const Type& type);

/// "BaseCollection[Mixture]"
std::string GetNameWithGenericParameters(const Type& type);

/// The name under which a type registers the property.
const std::string& GetPropertyName(const Type& owner, const PropertyDescriptor& property);

} // namespace Zemra::Zarar::Helpers::ReflectionHelper

namespace Zemra::Zarar::Helpers::Extensions::ReflectionExtensions {

using ReflectionHelper::GetPropertyName;

/// Follows a dotted path of member names; none when a member or an object on the way is missing.
Value GetPropValue(const Value& object, std::string_view path);

template <typename T>
T GetPropValue(const Value& object, std::string_view path) {
    const Value value = GetPropValue(object, path);
    if (value.IsNull()) {
        throw InvalidCastException("Cannot cast property '{0}' as {1}", path, TypeOf<T>());
    }
    return value.As<T>();
}

} // namespace Zemra::Zarar::Helpers::Extensions::ReflectionExtensions

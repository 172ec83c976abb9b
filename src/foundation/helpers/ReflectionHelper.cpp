/*
 * Answers questions about registered types by comparing full names, and finds types, property
 * names and values at run time. The collection and view model checks all rest on `HasDefinition`,
 * either for the type alone or, through `IsSubclassOfRawGeneric`, for its bases too.
 */
#include "foundation/helpers/ReflectionHelper.h"

#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers::ReflectionHelper {
namespace {

constexpr std::string_view BaseCollectionName = "Zemra.Zarar.ViewModels.Collections.BaseCollection";

// Cuts the name at the first "[", so "BaseCollection[Mixture]" counts as "BaseCollection". An
// array "BaseCollection[Mixture][]" would be cut to the same name, hence the check of the ending.
bool HasDefinition(const Type& type, std::string_view genericType) {
    const std::string_view name = type.GetFullName();
    return name.substr(0, name.find('[')) == genericType && !name.ends_with("[]");
}

} // namespace

bool IsSubclassOfRawGeneric(const Type& type, std::string_view genericType) {
    // Stops before `Object`, so asking for `Object` itself gives false.
    for (Ptr<const Type> current = type; current && *current != TypeOf<Object>(); current = current->GetBase()) {
        if (HasDefinition(*current, genericType)) {
            return true;
        }
    }
    return false;
}

const Type& FindType(std::string_view typeFullName) {
    const Ptr<const Type> type = Type::Find(typeFullName);
    if (!type) {
        throw Exception("Unable to find type: {0}", typeFullName);
    }
    return *type;
}

// Keeps the order and any duplicates; a single unknown name throws and gives no list. The types
// stay owned by the registry.
std::vector<const Type*> FindTypes(std::span<const std::string> typeFullNames) {
    std::vector<const Type*> types;
    for (const std::string& name : typeFullNames) {
        types.push_back(&FindType(name));
    }
    return types;
}

bool IsViewModel(const Type& type) {
    return IsSubclassOfRawGeneric(type, "Zemra.Zarar.ViewModels.Base");
}

bool IsBaseCollection(const Type& type, bool checkIfDerivedFromBaseCollection) {
    // By default only the collection class itself counts, not classes derived from it.
    return checkIfDerivedFromBaseCollection ? IsSubclassOfRawGeneric(type, BaseCollectionName)
                                            : HasDefinition(type, BaseCollectionName);
}

bool IsBaseDictionary(const Type& type) {
    return HasDefinition(type, "Zemra.Zarar.ViewModels.Collections.BaseDictionary") &&
           !Text::Contains(type.GetName(), ',');
}

bool IsObservableCollection(const Type& type) {
    return HasDefinition(type, "Zemra.Zarar.ViewModels.Collections.ObservableCollection");
}

std::string GetNameWithGenericParameters(const Type& type) {
    return Text::Replace(type.GetName(), ", ", ",");
}

const std::string& GetPropertyName(const Type& owner, const PropertyDescriptor& property) {
    for (const Member* member : owner.GetMembers()) {
        // Compares addresses, so the descriptor must be the very one that the type registered, not
        // an equal copy.
        if (member->Property == &property) {
            return member->Name;
        }
    }
    throw ArgumentException("You must pass a lambda of the form: '() => Class.Property' or '() => object.Property'");
}

} // namespace Zemra::Zarar::Helpers::ReflectionHelper

namespace Zemra::Zarar::Helpers::Extensions::ReflectionExtensions {

Value GetPropValue(const Value& object, std::string_view path) {
    Value current = object;
    for (const std::string& name : Text::Split(path, '.')) {
        // Null is checked before the type is asked for, so in "A.B" a null A ends the walk with no
        // value. A method on the path ends it likewise.
        const Ptr<const Member> member = current.IsNull() ? nullptr : current.GetType()->FindMember(name);
        if (!member || member->IsMethod()) {
            return {};
        }
        current = member->Get(current);
    }
    return current;
}

} // namespace Zemra::Zarar::Helpers::Extensions::ReflectionExtensions

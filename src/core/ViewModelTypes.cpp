/*
 * Finds view model classes and members at run time, by full class name, registered property or
 * member name, and so needs none of their headers.
 */
#include "core/ViewModelTypes.h"

#include "core/properties/DependencyObject.h"
#include "core/properties/DependencyPropertyRegistry.h"

namespace Zemra::Zarar::Core::ViewModelTypes {

bool IsA(const Value& value, std::string_view className) {
    // The climb ends at a type without a base; a value without a type does not enter the loop and
    // gives false.
    for (Ptr<const Type> type = value.GetType(); type; type = type->GetBase()) {
        if (type->GetFullName() == className) {
            return true;
        }
    }
    return false;
}

bool IsViewModel(const Type& type) {
    return type.IsA(TypeOf<DependencyObject>()) && DependencyPropertyRegistry::GetProperty(type, "Parent");
}

const DependencyProperty* FindParentProperty(const DependencyObject& object) {
    return object.FindProperty(NamedProperty::Parent);
}

Ptr<DependencyObject> GetParent(const DependencyObject& object) {
    const DependencyProperty* parent = FindParentProperty(object);
    // A null result is what ends the climb of callers that go from parent to parent.
    return parent ? Cast<DependencyObject>(object.GetValueAnyType(*parent)) : nullptr;
}

bool OpensScope(const DependencyObject& object) {
    const DependencyProperty* isScope = object.FindProperty(NamedProperty::IsScope);
    return isScope && object.GetValueAnyType(*isScope) == Value(true);
}

Value ReadMember(const Value& object, std::string_view name) {
    const Ptr<const Member> member = object.GetType()->FindMember(name);
    // A method gets the same error as an unknown name, since only a member with a value can be
    // read here.
    if (!member || member->IsMethod()) {
        throw PlatformException("Type [{0}] does not have property [{1}].", object.GetType()->GetName(), name);
    }
    return member->Get(object);
}

} // namespace Zemra::Zarar::Core::ViewModelTypes

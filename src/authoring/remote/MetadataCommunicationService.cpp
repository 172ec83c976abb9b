/*
 * Answers questions about live objects and types by reading the runtime's own type and property
 * records. The methods that take a property name resolve it through GetDependencyProperty, and
 * whatever describes a type ends in DependencyPropertyTypeInfo::Of. GetPropertyInfo joins the two
 * and is the one place that needs the builder, because whether a persistent property is bindable
 * depends on the model type attached to the object's type. Nothing here changes the objects asked
 * about, and unknown property names or missing models end in an exception instead of a partly
 * filled answer.
 */
#include "authoring/remote/MetadataCommunicationService.h"

#include "core/IEngineContext.h"
#include "engine/IEngine.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::Builder::DataContracts::Metadata {

namespace ReflectionHelper = Helpers::ReflectionHelper;

// Calls itself for the item type of a closed generic, so a nested collection is described level by
// level until an item type has no bracketed parameters.
DependencyPropertyTypeInfo DependencyPropertyTypeInfo::Of(const Type& type) {
    DependencyPropertyTypeInfo info;
    info.Name = ReflectionHelper::GetNameWithGenericParameters(type);
    info.FullName = type.GetFullName();
    info.IsDependencyObjectCollection = type.IsA(TypeOf<Tirnel::CollectionBase>());
    info.IsDependencyObject = type.IsA(TypeOf<Zarar::Interfaces::IDependencyObject>());
    info.IsViewModel = ReflectionHelper::IsViewModel(type);
    info.IsEnum = type.IsEnum();
    // The program's generic classes are its collections, closed over their item type.
    if (const Ptr<const Type> itemType = type.GetItemType(); itemType && info.Name.find('[') != std::string::npos) {
        // One argument is listed, the item type: a collection of X yields a list with the single
        // entry Of(X). An item type alone is not enough, the name must also show a bracket, so a
        // class that merely derives from a closed collection under a plain name gets no arguments.
        info.GenericTypeArguments = std::vector<Kit::Value>{Kit::Value(Of(*itemType))};
    }
    return info;
}

} // namespace Zemra::Zarar::Builder::DataContracts::Metadata

namespace Zemra::Zarar::Builder::CommunicationServices {

using DataContracts::Metadata::DependencyPropertyInfo;
using DataContracts::Metadata::DependencyPropertyTypeInfo;
namespace ReflectionHelper = Helpers::ReflectionHelper;

// Returns a reference, so a missing name has to end in an exception; callers need no check of
// their own. The comparison is exact and case-sensitive.
const DependencyProperty& MetadataCommunicationService::GetDependencyProperty(const DependencyObject& dependencyObject,
                                                                              const std::string& propertyName) {
    for (const DependencyProperty* property : dependencyObject.GetDependencyProperties()) {
        // The list may contain null entries, here as in GetDependencyPropertyInfos, so each is
        // tested before its name is read.
        if (property && property->GetName() == propertyName) {
            return *property;
        }
    }
    throw Exception("Can't find property {0}.{1}", dependencyObject.RuntimeType().GetName(), propertyName);
}

// The first fields are copied from the property's registration. IsBindable may need the model, and
// IsBound alone depends on this particular object instead of its type.
DependencyPropertyInfo MetadataCommunicationService::GetPropertyInfo(DependencyObject& dependencyObject,
                                                                     const DependencyProperty& property) {
    DependencyPropertyInfo info;
    info.Name = property.GetName();
    info.Type = DependencyPropertyTypeInfo::Of(property.GetValueType());
    info.IsWriteProtected = property.IsWriteProtected();
    info.IsEditorChangeable = property.IsEditorChangeable();
    // Three cases in order: a property registered as not bindable is never bindable; one that is
    // not persistent is bindable whatever its type; a persistent one is decided by the type of its
    // model member below.
    if (!property.IsBindable()) {
        info.IsBindable = false;
    } else if (!property.IsPersistent()) {
        info.IsBindable = true;
    } else {
        const Type& objectType = dependencyObject.RuntimeType();
        // The weak reference is turned into a strong one for the length of the lookup. With no
        // builder, or an engine that is not an engine context, the lookup yields null and ends in
        // the same exception as an unregistered type.
        const Ptr<Interfaces::IBuilder> builder = _builder;
        auto* context = builder ? dynamic_cast<Zarar::Core::IEngineContext*>(&builder->GetEngine()) : nullptr;
        const Type* const* modelType = context ? context->GetAttachedModelTypes().Find(&objectType) : nullptr;
        if (!modelType) {
            throw Exception("Can't find attached model for {0}", objectType.GetName());
        }
        // The model member is looked up under the property's own name, so the two names must
        // agree: renaming one side alone makes this throw for a persistent bindable property.
        const Ptr<const Member> member = (*modelType)->FindMember(property.GetName());
        if (!member) {
            throw Exception("Can't find property in model for {0}.{1}", objectType.GetName(), property.GetName());
        }
        const Type* memberType = member->ValueType;
        // Types are compared by address, so exactly a string or an optional string qualifies. A
        // persistent property whose model member is a float, for example, is reported as not
        // bindable.
        info.IsBindable = memberType == &TypeOf<std::string>() || memberType == &TypeOf<std::optional<std::string>>();
    }
    info.IsBound = dependencyObject.HasMarkupExtensionForProperty(property);
    return info;
}

// Keeps the order in which the object lists its properties. One property that lacks its model
// makes the whole call throw.
std::vector<DependencyPropertyInfo> MetadataCommunicationService::GetDependencyPropertyInfos(
    Ptr<DependencyObject> dependencyObject) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    std::vector<DependencyPropertyInfo> infos;
    for (const DependencyProperty* property : target.GetDependencyProperties()) {
        if (property) {
            infos.push_back(GetPropertyInfo(target, *property));
        }
    }
    return infos;
}

DependencyPropertyInfo MetadataCommunicationService::GetDependencyPropertyInfo(Ptr<DependencyObject> dependencyObject,
                                                                               std::string propertyName) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    return GetPropertyInfo(target, GetDependencyProperty(target, propertyName));
}

// Describes the value the property holds now, which may be of a more derived type than the
// declared one that GetPropertyInfo reports.
std::optional<DependencyPropertyTypeInfo> MetadataCommunicationService::GetDependencyPropertyValueTypeInfo(
    Ptr<DependencyObject> dependencyObject, std::string propertyName) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    const Kit::Value value = target.GetValueAnyType(GetDependencyProperty(target, propertyName));
    const Ptr<const Type> type = value.GetType();
    // A null value has no type to describe, which is an ordinary answer and not an error.
    if (value.IsNull() || !type) {
        return std::nullopt;
    }
    return DependencyPropertyTypeInfo::Of(*type);
}

// Returns the names in the order the enumeration lists them.
std::vector<std::string> MetadataCommunicationService::GetAllEnumNames(std::string name) {
    const Type& type = ReflectionHelper::FindType(name);
    if (!type.IsEnum()) {
        throw Exception("Type " + name + " isn't Enum");
    }
    std::vector<std::string> names;
    for (const auto& enumerator : type.GetEnumerators()) {
        names.emplace_back(enumerator.Name);
    }
    return names;
}

// Lists the most derived type first. For B derived from A derived from DependencyObject the result
// is B, A, DependencyObject.
std::vector<std::string> MetadataCommunicationService::GetTypeHierarchy(Ptr<DependencyObject> dependencyObject) {
    std::vector<std::string> names;
    for (Ptr<const Type> type = &Require(dependencyObject, "dependencyObject").RuntimeType();
         type && type != &TypeOf<DependencyObject>(); type = type->GetBase()) {
        names.push_back(type->GetName());
    }
    // The loop stops before the root, or when the bases run out, so the root's name is added here
    // exactly once, even for a plain DependencyObject.
    names.emplace_back("DependencyObject");
    return names;
}

DependencyPropertyTypeInfo MetadataCommunicationService::GetTypeInfo(std::string name) {
    return DependencyPropertyTypeInfo::Of(ReflectionHelper::FindType(name));
}

DependencyPropertyTypeInfo MetadataCommunicationService::GetObjectTypeInfo(Ptr<DependencyObject> objectToCheck) {
    return DependencyPropertyTypeInfo::Of(Require(objectToCheck, "objectToCheck").RuntimeType());
}

// Strict means the very same type; otherwise a derived type matches too.
bool MetadataCommunicationService::IsOfType(const Type& type, Ptr<DependencyObject> dependencyObject, bool isStrict) {
    const Type& objectType = Require(dependencyObject, "dependencyObject").RuntimeType();
    return isStrict ? &objectType == &type : objectType.IsA(type);
}

// Tests the declared type of the property, so the answer does not change with the value it holds.
bool MetadataCommunicationService::IsPropertyOfType(const Type& type, Ptr<DependencyObject> dependencyObject,
                                                    std::string propertyName, bool isStrict) {
    const Type& valueType =
        GetDependencyProperty(Require(dependencyObject, "dependencyObject"), propertyName).GetValueType();
    return isStrict ? &valueType == &type : valueType.IsA(type);
}

} // namespace Zemra::Zarar::Builder::CommunicationServices

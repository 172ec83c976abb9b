/*
 * Declares the two description records and the service that fills them. A property's record
 * contains the record of its declared type, and that one can contain further type records for its
 * generic arguments, so one answer carries a small tree. Each record registers its fields by name
 * in Describe, which must be kept in step with the members. The service itself holds nothing but a
 * weak reference to the builder.
 */
#pragma once

#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::DataContracts::Metadata {

/// What the tool's property panels need to know of a type.
struct DependencyPropertyTypeInfo {
    VALUE_TYPE(DependencyPropertyTypeInfo)

    static void Describe(TypeBuilder<DependencyPropertyTypeInfo>& type) {
        using Self = DependencyPropertyTypeInfo;
        // A field missing from this chain is not registered with the type builder, even though Of
        // fills it. The quoted names are separate from the member names, so renaming a member does
        // not rename the field.
        type.Field("Name", &Self::Name)
            .Field("FullName", &Self::FullName)
            .Field("IsDependencyObjectCollection", &Self::IsDependencyObjectCollection)
            .Field("IsDependencyObject", &Self::IsDependencyObject)
            .Field("IsViewModel", &Self::IsViewModel)
            .Field("IsEnum", &Self::IsEnum)
            .Field("GenericTypeArguments", &Self::GenericTypeArguments);
    }

    // Builds the record from the type alone, without any object.
    static DependencyPropertyTypeInfo Of(const Type& type);

    // The type's name including its generic parameters; the bracket in it is what Of looks for.
    std::string Name;
    std::string FullName;
    // Set for types derived from the collection base, independently of the flags below, so several
    // flags can be true for one type.
    bool IsDependencyObjectCollection = false;
    bool IsDependencyObject = false;
    bool IsViewModel = false;
    bool IsEnum = false;
    /// The descriptions of the type arguments of a generic type; null otherwise.
    Kit::Value GenericTypeArguments;
};

// Describes one property of one object: the registration's facts together with the state of that
// object.
struct DependencyPropertyInfo {
    VALUE_TYPE(DependencyPropertyInfo)

    static void Describe(TypeBuilder<DependencyPropertyInfo>& type) {
        using Self = DependencyPropertyInfo;
        type.Field("Name", &Self::Name)
            .Field("Type", &Self::Type)
            .Field("IsWriteProtected", &Self::IsWriteProtected)
            .Field("IsEditorChangeable", &Self::IsEditorChangeable)
            .Field("IsBindable", &Self::IsBindable)
            .Field("IsBound", &Self::IsBound);
    }

    std::string Name;
    // The declared type of the property, not the type of its current value.
    DependencyPropertyTypeInfo Type;
    bool IsWriteProtected = false;
    bool IsEditorChangeable = false;
    // For a persistent property this follows from the attached model's member, so it can be false
    // although the property is registered as bindable.
    bool IsBindable = false;
    // True when the object has a markup extension for this property at the time of the call. It is
    // a snapshot and does not follow later changes.
    bool IsBound = false;
};

} // namespace Zemra::Zarar::Builder::DataContracts::Metadata

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Metadata": describes the properties and types of live objects, so that the tool can build its panels.
class MetadataCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(MetadataCommunicationService, Object)

public:
    using DependencyPropertyInfo = DataContracts::Metadata::DependencyPropertyInfo;
    using DependencyPropertyTypeInfo = DataContracts::Metadata::DependencyPropertyTypeInfo;

    // Stores the builder weakly, so the service does not keep it alive.
    void Init(Ptr<Interfaces::IBuilder> builder) { _builder = builder; }

    std::vector<DependencyPropertyInfo> GetDependencyPropertyInfos(Ptr<DependencyObject> dependencyObject);
    DependencyPropertyInfo GetDependencyPropertyInfo(Ptr<DependencyObject> dependencyObject, std::string propertyName);
    // Empty when the property holds null.
    std::optional<DependencyPropertyTypeInfo> GetDependencyPropertyValueTypeInfo(Ptr<DependencyObject> dependencyObject,
                                                                                 std::string propertyName);
    // Throws when the name belongs to a type that is not an enumeration.
    std::vector<std::string> GetAllEnumNames(std::string name);
    std::vector<std::string> GetTypeHierarchy(Ptr<DependencyObject> dependencyObject);
    DependencyPropertyTypeInfo GetTypeInfo(std::string name);
    DependencyPropertyTypeInfo GetObjectTypeInfo(Ptr<DependencyObject> objectToCheck);
    // With isStrict false, an object of a derived type counts as well.
    bool IsOfType(const Type& type, Ptr<DependencyObject> dependencyObject, bool isStrict);
    bool IsPropertyOfType(const Type& type, Ptr<DependencyObject> dependencyObject, std::string propertyName,
                          bool isStrict);

    /// The first property registered for the object under exactly that name.
    static const DependencyProperty& GetDependencyProperty(const DependencyObject& dependencyObject,
                                                           const std::string& propertyName);

private:
    // Expects a property that belongs to the given object, since its name is looked up in the
    // model attached to that object's type.
    DependencyPropertyInfo GetPropertyInfo(DependencyObject& dependencyObject, const DependencyProperty& property);

    // Read when a persistent bindable property is described; other questions are answered without
    // it.
    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices

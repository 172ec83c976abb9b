#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/Kit.h"

/// The envelopes that the authoring tool and the player exchange, one JSON object per text.
namespace Zemra::Zarar::Builder::DataContracts::Api {

namespace MessageFromUiType {
inline constexpr const char* ExecuteMethod = "execute-method";
inline constexpr const char* CancelExecution = "cancel-execution";
inline constexpr const char* ResetKelvo = "reset-kelvo";
} // namespace MessageFromUiType

namespace MessageFromKelvoType {
inline constexpr const char* Callback = "callback";
inline constexpr const char* ChangeNotification = "change-notification";
inline constexpr const char* ExecuteAction = "execute-action";
inline constexpr const char* ErrorNotification = "error-notification";
inline constexpr const char* SceneActivityNotification = "scene-activity-notification";
} // namespace MessageFromKelvoType

/// From the tool. Arguments stay raw JSON texts until the parameter that takes each is known.
struct MessageFromUi {
    std::optional<std::string> Type;
    std::optional<std::string> CallId;
    std::optional<std::string> ClassName;
    std::optional<std::vector<std::string>> ClassTypeArguments;
    std::optional<std::string> MethodName;
    std::optional<std::vector<std::string>> MethodArguments;
    std::optional<std::string> TargetCallId;

    /// Keys match exactly, else without regard to case; unknown keys are ignored. Throws `FormatException`.
    static MessageFromUi Parse(std::string_view text);
};

/// To the tool. Only the fields that a kind sets are written, in this order.
struct MessageFromKelvo {
    static constexpr const char* TrueString = "true";

    std::string Type;
    std::optional<std::string> CallId;
    std::optional<std::string> ErrorMessage;
    std::optional<std::string> ErrorDetails;
    Value ReturnedValue;
    std::optional<std::string> IsCancelled;
    std::optional<std::string> ChangeNotificationType;
    /// A change record: `DependencyPropertyChangeInfo`, `CollectionModifyChangeInfo` or
    /// `CollectionReorderChangeInfo`.
    Value ChangeInfo;
    std::optional<std::string> SceneActivityType;
    std::optional<std::vector<Value>> SceneActivityParams;
    std::optional<std::string> ActionId;
    std::optional<std::vector<Value>> Arguments;
};

/// A remote method under a second name.
struct RemoteMethodInfo {
    std::string Name;
    std::string Alias;

    /// Without an alias, the name with its first letter in lower case: GetTags gives getTags.
    static RemoteMethodInfo Create(const std::string& name, const std::string& alias = "");
};

} // namespace Zemra::Zarar::Builder::DataContracts::Api

/// The records of exposed objects and of their changes.
namespace Zemra::Zarar::Builder::DataContracts::Api::ObjectExposing {

namespace ChangeNotificationType {
inline constexpr const char* PropertyChanged = "property-changed";
inline constexpr const char* CollectionItemInserted = "collection-item-inserted";
inline constexpr const char* CollectionItemRemoved = "collection-item-removed";
inline constexpr const char* CollectionReordered = "collection-reordered";
} // namespace ChangeNotificationType

struct DependencyPropertyChangeInfo {
    VALUE_TYPE(DependencyPropertyChangeInfo)

    static void Describe(TypeBuilder<DependencyPropertyChangeInfo>& type) {
        using Self = DependencyPropertyChangeInfo;
        type.Field("ObjectExposeId", &Self::ObjectExposeId)
            .Field("PropertyName", &Self::PropertyName)
            .Field("OldValue", &Self::OldValue)
            .Field("NewValue", &Self::NewValue);
    }

    std::string ObjectExposeId;
    std::string PropertyName;
    Kit::Value OldValue;
    Kit::Value NewValue;
};

struct CollectionModifyChangeInfo {
    VALUE_TYPE(CollectionModifyChangeInfo)

    static void Describe(TypeBuilder<CollectionModifyChangeInfo>& type) {
        using Self = CollectionModifyChangeInfo;
        type.Field("ObjectExposeId", &Self::ObjectExposeId).Field("Index", &Self::Index).Field("Item", &Self::Item);
    }

    std::string ObjectExposeId;
    int Index = 0;
    /// Set for an insertion only.
    std::optional<Kit::Value> Item;
};

struct CollectionReorderChangeInfo {
    VALUE_TYPE(CollectionReorderChangeInfo)

    static void Describe(TypeBuilder<CollectionReorderChangeInfo>& type) {
        using Self = CollectionReorderChangeInfo;
        type.Field("ObjectExposeId", &Self::ObjectExposeId)
            .Field("OldPosition", &Self::OldPosition)
            .Field("NewPosition", &Self::NewPosition);
    }

    std::string ObjectExposeId;
    int OldPosition = 0;
    int NewPosition = 0;
};

struct ExposableObjectProperty {
    VALUE_TYPE(ExposableObjectProperty)

    static void Describe(TypeBuilder<ExposableObjectProperty>& type) {
        using Self = ExposableObjectProperty;
        type.Field("Name", &Self::Name)
            .Field("Type", &Self::Type)
            .Field("IsExposableObject", &Self::IsExposableObject)
            .Field("Value", &Self::Value);
    }

    std::string Name;
    std::string Type;
    /// The value travels as a reference.
    bool IsExposableObject = false;
    Kit::Value Value;
};

struct ExposableObject {
    VALUE_TYPE(ExposableObject)

    static void Describe(TypeBuilder<ExposableObject>& type) {
        using Self = ExposableObject;
        type.Field("ExposeId", &Self::ExposeId)
            .Field("Type", &Self::Type)
            .Field("Properties", &Self::Properties)
            .Field("CollectionItems", &Self::CollectionItems);
    }

    std::string ExposeId;
    std::string Type;
    std::optional<std::vector<ExposableObjectProperty>> Properties;
    std::optional<std::vector<Kit::Value>> CollectionItems;
};

struct ExposedObjectInfo {
    VALUE_TYPE(ExposedObjectInfo)

    static void Describe(TypeBuilder<ExposedObjectInfo>& type) {
        using Self = ExposedObjectInfo;
        type.Field("ExposeId", &Self::ExposeId).Field("IsExposed", &Self::IsExposed);
    }

    std::string ExposeId;
    bool IsExposed = false;
};

} // namespace Zemra::Zarar::Builder::DataContracts::Api::ObjectExposing

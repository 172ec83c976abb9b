#pragma once

#include "kit/Kit.h"
#include "kit/json/JsonFwd.h"

/// Maps values to JSON and back by their types' descriptions. Dependency objects travel as references,
/// enumerations as names, and types as their short names.
namespace Zemra::Zarar::Helpers::JsonHelper {

/// Gives live objects the ids by which the other side knows them.
class IObjectExposer {
public:
    virtual ~IObjectExposer() = default;

    virtual std::string GetObjectExposeId(Object& exposedObject) = 0;
    /// Throws for an id that it does not know.
    virtual Ptr<Object> GetExposedObject(const std::string& exposeId) = 0;
};

/// A reference is written as {"$type": "exposable-object", "$value": id}, but read from the bare id.
Json ToJsonTree(const Value& value, bool includeNullMembers, Ptr<IObjectExposer> objectExposer = nullptr);
std::string ToJson(const Value& value, bool includeNullMembers, Ptr<IObjectExposer> objectExposer = nullptr);

/// A class must be registered. Where any value will do, an array becomes an `Array<Value>` and an object a
/// `Dictionary<Value>`.
Value FromJsonTree(const Type& type, const Json& json, Ptr<IObjectExposer> objectExposer = nullptr);
Value FromJson(const Type& type, std::string_view text, Ptr<IObjectExposer> objectExposer = nullptr);

template <class T>
T FromJson(std::string_view text, Ptr<IObjectExposer> objectExposer = nullptr) {
    return FromJson(TypeOf<T>(), text, objectExposer).template As<T>();
}

} // namespace Zemra::Zarar::Helpers::JsonHelper

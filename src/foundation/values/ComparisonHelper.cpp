#include "foundation/values/ComparisonHelper.h"

namespace Zemra::Zarar::Helpers::ComparisonHelper {
namespace {

Value ConvertTo(const Type& type, const Value& value) {
    if (value.IsNull()) {
        return value;
    }
    if (type == TypeOf<float>()) {
        return static_cast<float>(value.GetNumber());
    }
    if (type == TypeOf<double>()) {
        return value.GetNumber();
    }
    return type.IsEnum() ? Value::FromEnum(type, value.GetInteger()) : value;
}

} // namespace

bool CompareBoxedValues(const Type& type, const Value& object1, const Value& object2) {
    return ConvertTo(type, object1) == ConvertTo(type, object2);
}

} // namespace Zemra::Zarar::Helpers::ComparisonHelper

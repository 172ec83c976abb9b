#include "kit/object/Convert.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"

namespace Kit::Convert {

double ToDouble(const Value& value) {
    switch (value.GetKind()) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Bool:
        return value.As<bool>() ? 1 : 0;
    case ValueKind::Text:
        return Number::ParseDouble(value.GetText());
    case ValueKind::Enum:
        return static_cast<double>(value.GetInteger());
    default:
        return value.GetNumber();
    }
}

float ToFloat(const Value& value) {
    return value.IsText() ? Number::ParseFloat(value.GetText()) : static_cast<float>(ToDouble(value));
}

int ToInt(const Value& value) {
    return value.IsText() ? Number::ParseInt(value.GetText()) : Number::ConvertToInt(ToDouble(value));
}

bool ToBoolean(const Value& value) {
    return value.IsText() ? Number::ParseBool(value.GetText()) : ToDouble(value) != 0;
}

Value ToEnum(std::string_view text, const Type& type) {
    const std::optional<int64_t> number = type.ParseEnum(text);
    if (!number) {
        std::string names;
        for (const Enumerator& enumerator : type.GetEnumerators()) {
            names += (names.empty() ? "" : ", ") + enumerator.Name;
        }
        throw ArgumentException("Requested value '{0}' was not found in {1}, which takes {2}.", text, type.GetName(),
                                names);
    }
    return Value::FromEnum(type, *number);
}

} // namespace Kit::Convert

#include "kit/json/Json.h"

#include "kit/Exception.h"
#include "kit/json/JsonText.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

namespace Kit {
namespace {

void RequireBoundedDepth(std::string_view text) {
    int depth = 0;
    bool isInString = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"') {
            isInString = !isInString;
        } else if (isInString) {
            index += character == '\\' ? 1 : 0;
        } else if (character == ']' || character == '}') {
            --depth;
        } else if ((character == '[' || character == '{') && ++depth > MaxJsonDepth) {
            throw FormatException("The JSON text is nested more than {0} levels deep.", MaxJsonDepth);
        }
    }
}

[[noreturn]] void ThrowWrongKind(const Json& member, std::string_view name) {
    throw FormatException("The JSON member '{0}' cannot be of the kind {1}.", name, member.type_name());
}

} // namespace

Json ParseJson(std::string_view text) {
    RequireBoundedDepth(text);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The library's own message quotes the input, which may hold a token.
        throw FormatException("The text is not valid JSON at position {0}.", static_cast<std::int64_t>(error.byte));
    } catch (const Json::exception&) {
        throw FormatException("The JSON text holds a number that is out of range.");
    }
}

std::optional<Json> TryParseJson(std::string_view text) {
    try {
        return std::optional<Json>{std::in_place, ParseJson(text)};
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

std::string WriteJson(const Json& json, JsonLayout layout) {
    return json.dump(layout == JsonLayout::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
    return Number::ParseDouble(Number::ToString(value, "R"));
}

const Json* FindJsonMember(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const Json* found = nullptr;
    for (const auto& [key, member] : object.get_ref<const Json::object_t&>()) {
        if (key == name || (!found && Text::EqualsIgnoreCase(key, name))) {
            found = &member;
        }
    }
    return found && !found->is_null() ? found : nullptr;
}

std::optional<std::string> ReadJsonString(const Json& object, std::string_view name) {
    const Json* member = FindJsonMember(object, name);
    if (!member) {
        return std::nullopt;
    }
    if (member->is_structured()) {
        ThrowWrongKind(*member, name);
    }
    return member->is_string() ? member->get<std::string>() : WriteJson(*member);
}

std::optional<bool> ReadJsonBool(const Json& object, std::string_view name) {
    const auto text = ReadJsonString(object, name);
    if (!text) {
        return std::nullopt;
    }
    const auto number = Number::TryParseDouble(*text);
    return number ? *number != 0 : Number::ParseBool(*text);
}

std::optional<double> ReadJsonDouble(const Json& object, std::string_view name) {
    const auto text = ReadJsonString(object, name);
    if (!text) {
        return std::nullopt;
    }
    const auto truth = Number::TryParseBool(*text);
    return truth ? static_cast<double>(*truth) : Number::ParseDouble(*text);
}

std::optional<std::int64_t> ReadJsonInt64(const Json& object, std::string_view name) {
    const auto text = ReadJsonString(object, name);
    if (!text) {
        return std::nullopt;
    }
    const auto exact = Number::TryParseInt64(*text);
    return exact ? *exact : Number::ConvertToInt64(*ReadJsonDouble(object, name));
}

std::optional<int> ReadJsonInt(const Json& object, std::string_view name) {
    const auto number = ReadJsonDouble(object, name);
    return number ? std::optional{Number::ConvertToInt(*number)} : std::nullopt;
}

std::string JsonText::Quote(std::string_view text) {
    return WriteJson(Json(text));
}

std::optional<std::string> JsonText::TryUnquote(std::string_view json) {
    const auto value = TryParseJson(json);
    return value && value->is_string() ? std::optional{value->get<std::string>()} : std::nullopt;
}

} // namespace Kit

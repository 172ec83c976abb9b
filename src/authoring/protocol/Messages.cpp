#include "authoring/protocol/Messages.h"

#include "kit/json/Json.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Builder::DataContracts::Api {

namespace {

std::optional<std::vector<std::string>> ReadTexts(const Json& message, std::string_view name) {
    const Json* list = FindJsonMember(message, name);
    if (!list) {
        return std::nullopt;
    }
    if (!list->is_array()) {
        throw FormatException("\"{0}\" must be an array.", name);
    }
    std::vector<std::string> texts;
    for (const Json& item : *list) {
        if (!item.is_string()) {
            throw FormatException("\"{0}\" must hold texts.", name);
        }
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

/// Each argument stays the JSON text it was, to be read once the parameter that takes it is known.
std::optional<std::vector<std::string>> ReadRawArguments(const Json& message) {
    const Json* list = FindJsonMember(message, "MethodArguments");
    if (!list) {
        return std::nullopt;
    }
    if (!list->is_array()) {
        throw FormatException("\"MethodArguments\" must be an array.");
    }
    std::vector<std::string> arguments;
    for (const Json& item : *list) {
        arguments.push_back(WriteJson(item));
    }
    return arguments;
}

} // namespace

MessageFromUi MessageFromUi::Parse(std::string_view text) {
    const Json message = ParseJson(text);
    if (!message.is_object()) {
        throw FormatException("A message must be a JSON object.");
    }
    MessageFromUi parsed;
    parsed.Type = ReadJsonString(message, "Type");
    parsed.CallId = ReadJsonString(message, "CallId");
    parsed.ClassName = ReadJsonString(message, "ClassName");
    parsed.ClassTypeArguments = ReadTexts(message, "ClassTypeArguments");
    parsed.MethodName = ReadJsonString(message, "MethodName");
    parsed.MethodArguments = ReadRawArguments(message);
    parsed.TargetCallId = ReadJsonString(message, "TargetCallId");
    return parsed;
}

RemoteMethodInfo RemoteMethodInfo::Create(const std::string& name, const std::string& alias) {
    if (!alias.empty()) {
        return {name, alias};
    }
    std::size_t firstEnd = 0;
    if (!name.empty()) {
        Kit::Text::NextCodePoint(name, firstEnd);
    }
    return {name, Kit::Text::ToLower(std::string_view(name).substr(0, firstEnd)) + name.substr(firstEnd)};
}

} // namespace Zemra::Zarar::Builder::DataContracts::Api

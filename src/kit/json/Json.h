#pragma once

#include "kit/json/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kit {

/// Deeper documents are refused, because copying and writing a tree recurse.
inline constexpr int MaxJsonDepth = 256;

enum class JsonLayout { Compact, Indented };

/// Reads outside text; use it in place of `Json::parse`. Throws `FormatException`.
Json ParseJson(std::string_view text);
std::optional<Json> TryParseJson(std::string_view text);

/// Writes a tree; unlike `Json::dump` it does not fail on malformed UTF-8.
std::string WriteJson(const Json& json, JsonLayout layout = JsonLayout::Compact);

/// A float as the JSON number with its shortest digits: 0.1, not 0.10000000149011612.
Json FloatToJson(float value);

/// The member of that name, else the first that differs in letter case only. Null when there is none,
/// when it is JSON null, or when `object` is no object.
const Json* FindJsonMember(const Json& object, std::string_view name);

/// Read a member found as above. Numbers, truth values and their texts convert into each other;
/// anything else throws `FormatException`.
std::optional<std::string> ReadJsonString(const Json& object, std::string_view name);
std::optional<bool> ReadJsonBool(const Json& object, std::string_view name);
std::optional<int> ReadJsonInt(const Json& object, std::string_view name);
std::optional<std::int64_t> ReadJsonInt64(const Json& object, std::string_view name);
std::optional<double> ReadJsonDouble(const Json& object, std::string_view name);

} // namespace Kit

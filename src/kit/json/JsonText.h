#pragma once

#include <optional>
#include <string>
#include <string_view>

/// JSON strings for code that needs no tree.
namespace Kit::JsonText {

/// The text as a JSON string, quotes included.
std::string Quote(std::string_view text);

/// The text that a JSON string stands for; none when `json` is anything else.
std::optional<std::string> TryUnquote(std::string_view json);

} // namespace Kit::JsonText

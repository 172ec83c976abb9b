#pragma once

#include "kit/Kit.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Core::MarkupExtensions {

/// The parameters of an expression as they are written, in text order.
using RawParameters = OrderedMap<std::string, std::string>;

/// Reads the text form of an expression: "{Kind positional, Key=Value, Key='quoted, text'}".
namespace MarkupExtensionParser {

/// "{This}", "{EngineRoot}", "{Any}", "{null}", "{Reset}", "{Toggle}", "{End}", "{ContentTypes}",
/// "{RelativeAssetPath}" and "{Plots...}" are plain values, not expressions.
bool IsExtension(std::string_view text);

/// The text between the outer braces of an expression; nothing for any other text.
std::optional<std::string_view> TryGetInnerText(std::string_view text);

std::string ExtractExtensionName(std::string_view text);

/// Takes a whole expression, or a parameter list that begins with a blank. A piece without a key is
/// filed under `defaultParameterName`, and fails when that is empty.
RawParameters ExtractRawParameters(std::string_view text, std::string_view defaultParameterName);

/// Removes one apostrophe at each end of a text that has both.
std::string Unquote(std::string_view text);

} // namespace MarkupExtensionParser

} // namespace Zemra::Zarar::Core::MarkupExtensions

#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Converter::Helpers::BbCodeToHtmlReplacer {

/// Turns the bracket formatting codes of older texts ("[b]", "[ff0000]", "[-]") into HTML-like tags.
std::string Replace(std::string_view text);

} // namespace Zemra::Zarar::Converter::Helpers::BbCodeToHtmlReplacer

#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::EscapeSymbolUtility {

/// Protects the characters that the translation service would take for markup. The text is read as XML content, so
/// its tags stay as they are, and one that is not well-formed throws. A blank alone between two tags is dropped.
std::string Escape(std::string_view text);
/// The way back, which keeps every blank.
std::string Unescape(std::string_view text);

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::EscapeSymbolUtility

#pragma once

#include <string>
#include <string_view>

/// Labels lay text out from left to right and join no letters, so right-to-left text is shaped before they get it.
namespace Kelvo::ArabicShaper {

/// Turns one line in logical order into presentation forms in visual order, as a right-to-left paragraph.
/// A bracketed tag such as "[b]" or "[ff0000]" moves as one unit and keeps its spelling, wherever it stands.
std::string Shape(std::string_view line);

} // namespace Kelvo::ArabicShaper

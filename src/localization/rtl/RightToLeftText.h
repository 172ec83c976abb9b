#pragma once

#include <functional>
#include <string>
#include <string_view>

/// Labels lay text out from the left, and read their inline tags from the left. A right-to-left text is therefore
/// broken into lines and reordered beforehand, and its tags are moved to the other side of what they apply to.
namespace Zemra::Zarar::Helpers::RightToLeftText {

/// The text as a label must get it, in lines of up to `maxCharacters`; below 1 there is no limit.
std::string FixRtl(std::string_view text, int maxCharacters);
/// The text as a label must get it, in lines as long as `fits` allows a line in the order of display. A label that
/// wrapped a reordered line itself would put its last words first, so each line is made to fit before it is
/// reordered. A word too wide for a line still takes one line of its own.
std::string FixRtl(std::string_view text, const std::function<bool(std::string_view shownLine)>& fits);

/// "H^b2O" becomes "H[sub]2[/sub]O", and "^p" gives a superscript. A marker that ends the text stays.
std::string ReplaceSubscriptAndSuperscriptSymbols(std::string_view line);
/// Breaks after white space, which stays at the end of its line. A word longer than a line stays whole.
std::string ApplyMultiline(std::string_view line, int maxCharacters);

} // namespace Zemra::Zarar::Helpers::RightToLeftText

/*
 * Rewrites the codes by plain text substitution, hex colors by pattern first and then the fixed
 * codes in table order; a text with neither a bracket nor a backslash comes back unchanged.
 */
#include "migration/markup/BbCodeToHtmlReplacer.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Converter::Helpers::BbCodeToHtmlReplacer {
namespace {

constexpr std::pair<std::string_view, std::string_view> Tags[] = {
    {"[-]", "</color>"},  {"[b]", "<strong>"}, {"[/b]", "</strong>"}, {"[i]", "<em>"},
    {"[/i]", "</em>"},    {"[s]", "<s>"},      {"[/s]", "</s>"},      {"[sub]", "<sub>"},
    {"[/sub]", "</sub>"}, {"[sup]", "<sup>"},  {"[/sup]", "</sup>"},  {"[say]", "<say>"},
    {"[/say]", "</say>"}, {"[m]", "<mute>"},   {"[/m]", "</mute>"},   {"\\n", "<br/>"},
};

} // namespace

std::string Replace(std::string_view text) {
    if (text.find_first_of("[\\") == std::string_view::npos) {
        return std::string(text);
    }
    // At least three hex digits are needed, so "[b]" is left to the table although b is a hex
    // digit. "[ff0000]" opens a color tag with the value ff0000, which "[-]" closes.
    static const Regex ColorCode(R"(\[([0-9a-fA-F]{3,6})\])");
    std::string result = ColorCode.Replace(text, R"(<color value="$1">)");
    for (const auto& [code, tag] : Tags) {
        result = Text::Replace(result, code, tag);
    }
    return result;
}

} // namespace Zemra::Zarar::Converter::Helpers::BbCodeToHtmlReplacer

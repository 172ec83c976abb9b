/*
 * Writes floats as bracketed, comma-separated text and reads them back. `Read` strips the
 * brackets, then takes one number per comma; whatever goes wrong leaves the loop and reaches the
 * single throw at its end.
 */
#include "platform/math/NumberList.h"

#include "kit/Exception.h"

#include <fmt/format.h>
#include <charconv>

namespace Kelvo::NumberList {
namespace {

// Also drops whatever precedes the first bracket: "P(1, 2)" becomes "1, 2". Without both brackets
// the text stays as it is.
std::string_view WithoutBrackets(std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos || !text.ends_with(')')) {
        return text;
    }
    return text.substr(open + 1, text.size() - open - 2);
}

bool TryReadNumber(std::string_view text, float& number) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    const char* end = text.data() + text.find_last_not_of(' ') + 1;
    const auto result = std::from_chars(text.data() + first, end, number);
    // The number must use up the whole piece, so "1.5x" fails.
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

std::string Write(std::initializer_list<float> numbers, int decimals) {
    std::string text;
    for (const float number : numbers) {
        // Adding 0.0f turns a negative zero into a plain one.
        text += fmt::format("{}{:.{}f}", text.empty() ? "" : ", ", number + 0.0f, decimals);
    }
    return "(" + text + ")";
}

void Read(std::string_view text, std::span<float> numbers, std::size_t required) {
    std::string_view rest = WithoutBrackets(text);
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const auto comma = rest.find(',');
        if (!TryReadNumber(rest.substr(0, comma), numbers[index])) {
            break;
        }
        if (comma == std::string_view::npos) {
            // With four slots and three required, "1, 2, 3" ends here and leaves the fourth slot
            // as the caller set it.
            if (index + 1 >= required) {
                return;
            }
            break;
        }
        // A comma after the last slot ends the loop and throws, as there are too many numbers.
        rest.remove_prefix(comma + 1);
    }
    throw FormatException("'{0}' is not a list of {1} numbers.", std::string(text), static_cast<int>(numbers.size()));
}

} // namespace Kelvo::NumberList

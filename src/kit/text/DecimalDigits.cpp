/*
 * Turns numbers into a digit string with a decimal scale, rounds them there and splits them into
 * the parts before and after the point. Both factories strip trailing zeros, and rounding keeps
 * them stripped, so the zero test can simply look for an empty string.
 */
#include "kit/text/DecimalDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Kit {
namespace {

// When all digits are zeros, find_last_not_of gives npos, and adding 1 wraps to 0, so everything
// is erased. The reset then clears scale and sign too.
void DropTrailingZeros(DecimalDigits& number) {
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
    if (number.IsZero()) {
        number = {};
    }
}

} // namespace

DecimalDigits DecimalDigits::FromReal(double value, int significantDigits) {
    // Further digits are asked for so that the rounding is ours: the library's takes exact halves to even.
    constexpr int Precision = 40;
    std::array<char, Precision + 16> buffer{};
    std::to_chars(buffer.begin(), buffer.end(), std::abs(value), std::chars_format::scientific, Precision);
    const std::string_view text = buffer.data();
    const std::size_t mark = text.find('e');

    // 1234.5 is printed as "1.2345000...e+03". Erasing the point leaves "12345000...", and the
    // exponent plus 1 gives Scale 4, which is 0.12345 times ten to the 4th. The value must be
    // finite, or there is no exponent to find.
    DecimalDigits number{std::string{text.substr(0, mark)}.erase(1, 1), std::atoi(&text[mark + 1]) + 1, value < 0};
    DropTrailingZeros(number);
    number.RoundToSignificant(significantDigits);
    return number;
}

DecimalDigits DecimalDigits::FromInteger(std::int64_t value) {
    DecimalDigits number{std::to_string(value).substr(value < 0 ? 1 : 0), 0, value < 0};
    // Taken before the zeros go: 1200 has Scale 4 and keeps the digits "12".
    number.Scale = static_cast<int>(number.Digits.size());
    DropTrailingZeros(number);
    return number;
}

void DecimalDigits::RoundToSignificant(int count) {
    if (count >= std::ssize(Digits)) {
        return;
    }
    // RoundToDecimals can pass zero or less. At 0 the first digit decides, so 0.6 becomes 1; below
    // 0 the number is less than half a unit and becomes zero.
    const bool roundsUp = count >= 0 && Digits[count] >= '5';
    Digits.resize(std::max(count, 0));
    if (!roundsUp) {
        DropTrailingZeros(*this);
        return;
    }
    // Nines that take the carry would turn into zeros, so they are dropped: 9.96 to two digits
    // goes from "99" to nothing, then to "1" with Scale raised from 1 to 2, which is 10.
    Digits.erase(Digits.find_last_not_of('9') + 1);
    if (Digits.empty()) {
        Digits = "1";
        ++Scale;
    } else {
        ++Digits.back();
    }
}

std::string DecimalDigits::GetIntegerDigits() const {
    std::string result = Digits;
    result.resize(std::max(Scale, 0), '0');
    return result;
}

std::string DecimalDigits::GetFractionDigits() const {
    if (Scale < 0) {
        // "5" with Scale -2 gives "005", as in 0.005.
        return std::string(-Scale, '0') + Digits;
    }
    return Scale < std::ssize(Digits) ? Digits.substr(Scale) : std::string{};
}

std::string GroupDigits(std::string_view digits, std::string_view separator) {
    std::string result;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        // Counts the digits still to come: "1234567" gets separators before the 2 and the 5.
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            result += separator;
        }
        result += digits[index];
    }
    return result;
}

} // namespace Kit

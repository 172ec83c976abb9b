#include "kit/text/Number.h"

#include "kit/Exception.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace Kit::Number {
namespace {

enum class Outcome { Read, Malformed, OutOfRange };

template <typename T>
struct Reading {
    Outcome Result = Outcome::Malformed;
    T Number{};

    std::optional<T> OrNone() const { return Result == Outcome::Read ? std::optional{Number} : std::nullopt; }

    T OrThrow(std::string_view typeName) const {
        if (Result == Outcome::Malformed) {
            throw FormatException("Input string was not in a correct format.");
        }
        if (Result == Outcome::OutOfRange) {
            throw OverflowException("Value was either too large or too small for {0}.", typeName);
        }
        return Number;
    }
};

/// Removes a leading sign and tells whether it was a minus.
bool TakeSign(std::string_view& text) {
    const bool isNegative = text.starts_with('-');
    if (isNegative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    return isNegative;
}

template <typename T>
Reading<T> ReadWhole(std::string_view text, int base) {
    T number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number, base);
    if (text.empty() || end != text.end()) {
        return {};
    }
    return {error == std::errc{} ? Outcome::Read : Outcome::OutOfRange, number};
}

template <typename T>
Reading<T> ReadInteger(std::string_view text, T min = std::numeric_limits<T>::min(),
                       T max = std::numeric_limits<T>::max()) {
    text = Text::TrimView(text);
    const bool isNegative = TakeSign(text);
    const auto magnitude = ReadWhole<std::uint64_t>(text, 10);
    if (magnitude.Result != Outcome::Read) {
        return {magnitude.Result};
    }
    const __int128 number = isNegative ? -static_cast<__int128>(magnitude.Number) : magnitude.Number;
    return {number < min || number > max ? Outcome::OutOfRange : Outcome::Read, static_cast<T>(number)};
}

std::string WithoutGroupSeparators(std::string_view text) {
    std::string plain{text};
    const auto integerEnd = plain.begin() + std::min(plain.find_first_not_of("0123456789,"), plain.size());
    plain.erase(std::remove(plain.begin(), integerEnd, ','), integerEnd);
    return plain;
}

/// Up to 15 digits and nothing else name a whole number that a double holds exactly, as the general reading would
/// give it: the plain parameters of converters ("0", "1", "100") are read so at every comparison.
std::optional<double> ReadPlainWhole(std::string_view digits) {
    constexpr std::size_t MostExactDigits = 15;
    if (digits.empty() || digits.size() > MostExactDigits) {
        return std::nullopt;
    }
    std::uint64_t whole = 0;
    for (const char digit : digits) {
        if (!Text::IsAsciiDigit(digit)) {
            return std::nullopt;
        }
        whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return static_cast<double>(whole);
}

/// For a well-formed number that no double holds: whether it is too large rather than too small.
bool IsHuge(std::string_view number) {
    const std::size_t mark = std::min(number.find_first_of("eE"), number.size());
    const auto point = static_cast<std::int64_t>(std::min(number.find('.'), mark));
    const auto firstDigit = static_cast<std::int64_t>(number.find_first_of("123456789"));
    const std::string_view exponentText = mark == number.size() ? "0" : number.substr(mark + 1);
    const auto exponent = ReadInteger<int>(exponentText).OrNone();
    return exponent ? point - firstDigit + *exponent > 0 : !exponentText.starts_with('-');
}

/// The default text of the largest doubles, "1.79769313486232E+308", is the largest double rounded up to its 15
/// digits, so no double holds it; it is read back as the largest double, so that whatever a save or a document wrote
/// of a number can be read again.
bool IsLargestDoubleRoundedUp(const std::string& number) {
    long double magnitude = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    return error == std::errc{} && end == number.data() + number.size() && magnitude <= 1.79769313486232E+308L;
}

Reading<double> ReadDouble(std::string_view text) {
    text = Text::TrimView(text);
    if (text == "NaN") {
        return {Outcome::Read, std::numeric_limits<double>::quiet_NaN()};
    }
    if (text == "Infinity" || text == "-Infinity") {
        return {Outcome::Read, text.front() == '-' ? -HUGE_VAL : HUGE_VAL};
    }
    const bool isNegative = TakeSign(text);
    if (text.empty() || !(Text::IsAsciiDigit(text.front()) || text.front() == '.')) {
        return {};
    }
    if (const std::optional<double> whole = ReadPlainWhole(text)) {
        return {Outcome::Read, isNegative && *whole != 0 ? -*whole : *whole};
    }
    const std::string plain = WithoutGroupSeparators(text);
    const char* last = plain.data() + plain.size();
    double magnitude = 0;
    const auto [end, error] = std::from_chars(plain.data(), last, magnitude);
    if (end != last) {
        return {};
    }
    if (error != std::errc{} && IsHuge(plain)) {
        return IsLargestDoubleRoundedUp(plain) ? Reading<double>{Outcome::Read, isNegative ? -DBL_MAX : DBL_MAX}
                                               : Reading<double>{Outcome::OutOfRange};
    }
    return {Outcome::Read, isNegative && magnitude != 0 ? -magnitude : magnitude};
}

Reading<float> ReadFloat(std::string_view text) {
    const auto wide = ReadDouble(text);
    const auto narrow = static_cast<float>(wide.Number);
    return {std::isinf(narrow) && !std::isinf(wide.Number) ? Outcome::OutOfRange : wide.Result, narrow};
}

template <typename T>
bool Fits(double whole) {
    constexpr auto min = static_cast<double>(std::numeric_limits<T>::min());
    return whole >= min && whole < -min;
}

template <typename T>
T CastOrSmallest(double whole) {
    return Fits<T>(whole) ? static_cast<T>(whole) : std::numeric_limits<T>::min();
}

template <typename T>
T CastOrThrow(double whole, std::string_view typeName) {
    return Reading<T>{Fits<T>(whole) ? Outcome::Read : Outcome::OutOfRange, CastOrSmallest<T>(whole)}.OrThrow(typeName);
}

} // namespace

std::optional<double> TryParseDouble(std::string_view text) {
    return ReadDouble(text).OrNone();
}
std::optional<float> TryParseFloat(std::string_view text) {
    return ReadFloat(text).OrNone();
}
std::optional<int> TryParseInt(std::string_view text) {
    return ReadInteger<int>(text).OrNone();
}
std::optional<std::int64_t> TryParseInt64(std::string_view text) {
    return ReadInteger<std::int64_t>(text).OrNone();
}
std::optional<std::uint64_t> TryParseUInt64(std::string_view text) {
    return ReadInteger<std::uint64_t>(text).OrNone();
}

std::optional<std::uint32_t> TryParseHex(std::string_view text) {
    return ReadWhole<std::uint32_t>(Text::TrimView(text), 16).OrNone();
}

std::optional<bool> TryParseBool(std::string_view text) {
    text = Text::TrimView(text);
    if (Text::EqualsIgnoreCase(text, "True")) {
        return true;
    }
    if (Text::EqualsIgnoreCase(text, "False")) {
        return false;
    }
    return std::nullopt;
}

double ParseDouble(std::string_view text) {
    return ReadDouble(text).OrThrow("a Double");
}
float ParseFloat(std::string_view text) {
    return ReadFloat(text).OrThrow("a Single");
}
int ParseInt(std::string_view text) {
    return ReadInteger<int>(text).OrThrow("an Int32");
}
std::int64_t ParseInt64(std::string_view text) {
    return ReadInteger<std::int64_t>(text).OrThrow("an Int64");
}
std::uint64_t ParseUInt64(std::string_view text) {
    return ReadInteger<std::uint64_t>(text).OrThrow("a UInt64");
}

std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    return ReadInteger(text, min, max).OrThrow("its type");
}

bool ParseBool(std::string_view text) {
    const auto value = TryParseBool(text);
    if (!value) {
        throw FormatException("String was not recognized as a valid Boolean.");
    }
    return *value;
}

double Round(double value, int digits) {
    if (digits < 0 || digits > 15) {
        throw ArgumentOutOfRangeException("The argument 'digits' is out of range.");
    }
    // From here up a double has no fraction, and scaling it could overflow.
    if (!(std::abs(value) < 1e16)) {
        return value;
    }
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

float Round(float value) {
    return std::nearbyint(value);
}

int TruncateToInt(double value) {
    return CastOrSmallest<int>(std::trunc(value));
}
int RoundToInt(double value) {
    return CastOrSmallest<int>(std::nearbyint(value));
}
int FloorToInt(double value) {
    return CastOrSmallest<int>(std::floor(value));
}
int CeilToInt(double value) {
    return CastOrSmallest<int>(std::ceil(value));
}
std::int64_t TruncateToInt64(double value) {
    return CastOrSmallest<std::int64_t>(std::trunc(value));
}

int ConvertToInt(double value) {
    return CastOrThrow<int>(std::nearbyint(value), "an Int32");
}
std::int64_t ConvertToInt64(double value) {
    return CastOrThrow<std::int64_t>(std::nearbyint(value), "an Int64");
}

} // namespace Kit::Number

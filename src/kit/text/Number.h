#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kit {
class Culture;
}

/// Reading, writing and rounding of numbers, in the invariant form unless a culture is given.
namespace Kit::Number {

/// The real form: surrounding white space, a sign, "," anywhere in the integer part, an exponent, or
/// one of "Infinity", "-Infinity" and "NaN". A number too large for the type is refused.
std::optional<double> TryParseDouble(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);

/// The integer form: surrounding white space, a sign and decimal digits, within the type's range.
std::optional<int> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::uint64_t> TryParseUInt64(std::string_view text);

/// Hexadecimal digits without prefix that fit 32 bits; white space may surround them.
std::optional<std::uint32_t> TryParseHex(std::string_view text);

/// "True" or "False" in any case; white space may surround it.
std::optional<bool> TryParseBool(std::string_view text);

/// These throw `FormatException` for a malformed text and `OverflowException` for one out of range.
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::uint64_t ParseUInt64(std::string_view text);
std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);
bool ParseBool(std::string_view text);

/// Writes a number by a standard specifier (C D E F G N P R X, with an optional precision) or a custom
/// pattern ("0.00", "#,##0;(0)", "0.#E+0"). Without one a double has 15 significant digits and a float
/// 7. An unknown specifier throws `FormatException`.
std::string ToString(double value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});
std::string ToString(int value, std::string_view format = {});
std::string ToString(std::int64_t value, std::string_view format = {});
std::string ToString(double value, std::string_view format, const Culture& culture);
std::string ToString(float value, std::string_view format, const Culture& culture);
std::string ToString(int value, std::string_view format, const Culture& culture);
std::string ToString(std::int64_t value, std::string_view format, const Culture& culture);

/// Rounds halves to even. `digits` lies between 0 and 15.
double Round(double value, int digits = 0);
float Round(float value);

/// The casts for values that are not known to fit: they never throw, and give the type's smallest
/// value for NaN and for anything out of range.
int TruncateToInt(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
std::int64_t TruncateToInt64(double value);

/// These round halves to even, and throw `OverflowException` for NaN and for anything out of range.
int ConvertToInt(double value);
std::int64_t ConvertToInt64(double value);

/// 32-bit arithmetic that wraps around.
constexpr int WrappingAdd(int left, int right) {
    return static_cast<int>(static_cast<std::uint32_t>(left) + static_cast<std::uint32_t>(right));
}

constexpr int WrappingMultiply(int left, int right) {
    return static_cast<int>(static_cast<std::uint32_t>(left) * static_cast<std::uint32_t>(right));
}

} // namespace Kit::Number

#pragma once

#include <string>
#include <string_view>

/// The XML Schema text forms of truth values and numbers. Reading ignores surrounding white space
/// and throws `FormatException` or `OverflowException`.
namespace Kit::XmlConvert {

/// "true", "false", "1" or "0".
bool ToBool(std::string_view text);
int ToInt(std::string_view text);
/// The special values are "INF", "-INF" and "NaN".
float ToFloat(std::string_view text);
double ToDouble(std::string_view text);

/// With 7 digits (15 for a double) if they read back as the same value, otherwise with 9 (17).
std::string ToString(float value);
std::string ToString(double value);

} // namespace Kit::XmlConvert

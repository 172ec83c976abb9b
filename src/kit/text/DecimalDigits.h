#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Kit {

/// A finite number as the decimal digits that its texts are made from: 0.Digits times ten to the Scale.
/// The digits have no zero at either end, so zero has none at all; zero is never negative.
struct DecimalDigits {
    std::string Digits;
    int Scale = 0;
    bool IsNegative = false;

    static DecimalDigits FromReal(double value, int significantDigits);
    static DecimalDigits FromInteger(std::int64_t value);

    bool IsZero() const { return Digits.empty(); }

    /// Multiplies by a power of ten.
    void Shift(int exponent) { Scale += IsZero() ? 0 : exponent; }

    /// Both round halves away from zero.
    void RoundToSignificant(int count);
    void RoundToDecimals(int count) { RoundToSignificant(Scale + count); }

    /// The digits before the point, without leading zeros.
    std::string GetIntegerDigits() const;

    /// The digits after the point, without trailing zeros.
    std::string GetFractionDigits() const;
};

/// Puts the separator between groups of three digits.
std::string GroupDigits(std::string_view digits, std::string_view separator);

} // namespace Kit

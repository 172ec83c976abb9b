// The writing half of Number.h.
#include "kit/text/Number.h"

#include "kit/Exception.h"
#include "kit/text/Culture.h"
#include "kit/text/NumberPattern.h"
#include "kit/text/Text.h"
#include "kit/text/TextMemo.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kit::Number {
namespace {

/// A letter with an optional precision of up to two digits, such as "F2".
struct Specifier {
    char Letter = 'G';
    bool IsLowerCase = false;
    std::optional<int> Precision;
};

/// How many significant digits a type shows by default, and how many it needs to be read back exactly.
struct Significance {
    int Usual;
    int Exact;
};

std::optional<Specifier> ReadSpecifier(std::string_view format) {
    if (format.empty()) {
        return Specifier{};
    }
    const std::string_view precision = format.substr(1);
    if (!Text::IsAsciiLetter(format[0]) || precision.size() > 2 ||
        !std::ranges::all_of(precision, Text::IsAsciiDigit)) {
        return std::nullopt;
    }
    const bool isLowerCase = format[0] >= 'a';
    return Specifier{static_cast<char>(isLowerCase ? format[0] - 'a' + 'A' : format[0]), isLowerCase,
                     TryParseInt(precision)};
}

std::string WithSign(const DecimalDigits& number, const std::string& text) {
    return number.IsNegative ? "-" + text : text;
}

std::string WritePlain(const DecimalDigits& number, int minDecimals, bool isGrouped, const Culture& culture) {
    const std::string integer = Text::PadLeft(number.GetIntegerDigits(), 1, '0');
    const std::string fraction = Text::PadRight(number.GetFractionDigits(), minDecimals, '0');
    return (isGrouped ? GroupDigits(integer, culture.GroupSeparator) : integer) +
           (fraction.empty() ? "" : culture.DecimalSeparator + fraction);
}

std::string WriteFixed(DecimalDigits number, int decimals, bool isGrouped, const Culture& culture) {
    number.RoundToDecimals(decimals);
    return WithSign(number, WritePlain(number, decimals, isGrouped, culture));
}

std::string WriteCurrency(DecimalDigits number, int decimals, const Culture& culture) {
    number.RoundToDecimals(decimals);
    const std::string text = culture.CurrencySymbol + WritePlain(number, decimals, true, culture);
    return number.IsNegative ? "(" + text + ")" : text;
}

std::string WriteScientific(DecimalDigits number, int minDecimals, int exponentWidth, const Specifier& specifier,
                            const Culture& culture) {
    const int exponent = number.IsZero() ? 0 : number.Scale - 1;
    number.Shift(-exponent);
    return fmt::format("{}{}{:+0{}}", WithSign(number, WritePlain(number, minDecimals, false, culture)),
                       specifier.IsLowerCase ? 'e' : 'E', exponent, exponentWidth + 1);
}

std::string WriteGeneral(DecimalDigits number, int digits, const Specifier& specifier, const Culture& culture) {
    number.RoundToSignificant(digits);
    const int exponent = number.Scale - 1;
    if (exponent < -4 || exponent >= digits) {
        return WriteScientific(number, 0, 2, specifier, culture);
    }
    return WithSign(number, WritePlain(number, 0, false, culture));
}

std::string WriteStandard(DecimalDigits number, const Specifier& specifier, int usualDigits, const Culture& culture) {
    const int decimals = specifier.Precision.value_or(specifier.Letter == 'E' ? 6 : 2);
    switch (specifier.Letter) {
    case 'C':
        return WriteCurrency(number, decimals, culture);
    case 'E':
        number.RoundToSignificant(decimals + 1);
        return WriteScientific(number, decimals, 3, specifier, culture);
    case 'F':
        return WriteFixed(number, decimals, false, culture);
    case 'G':
        return WriteGeneral(number, specifier.Precision > 0 ? *specifier.Precision : usualDigits, specifier, culture);
    case 'N':
        return WriteFixed(number, decimals, true, culture);
    case 'P':
        number.Shift(2);
        return WriteFixed(number, decimals, true, culture) + " %";
    default:
        throw FormatException("Format specifier was invalid.");
    }
}

/// The default text of a real number, as `WriteGeneral` writes it from `DecimalDigits::FromReal`, without making
/// texts of the digits on the way: the most common text of a number by far, which the model of every persistent
/// number takes each time that the number changes.
std::string WriteDefault(double value, int significantDigits, const Culture& culture) {
    // As in `FromReal`, further digits are asked for so that the rounding is ours.
    constexpr int Precision = 40;
    std::array<char, Precision + 16> buffer{};
    std::array<char, Precision + 1> digits{};
    int count = 0;
    int exponent = 0;
    const auto readDigits = [&](int precision) {
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                           std::chars_format::scientific, precision);
        const char* mark =
            std::find(static_cast<const char*>(buffer.data()), static_cast<const char*>(written.ptr), 'e');
        count = 0;
        digits[count++] = buffer[0];
        for (const char* digit = buffer.data() + 2; digit < mark; ++digit) {
            digits[count++] = *digit;
        }
        exponent = std::atoi(mark + 1);
        while (count > 0 && digits[count - 1] == '0') {
            --count;
        }
    };
    // Seventeen digits, correctly rounded, cost three quarters of forty and round to fewer as the exact value does,
    // but for one case: the digit after those kept a five and nothing after it, where the exact value may lie on
    // either side of the half within half a unit in the seventeenth digit. That case is written from forty.
    constexpr int FirstDigits = 17;
    readDigits(FirstDigits - 1);
    if (significantDigits >= FirstDigits || (count == significantDigits + 1 && digits[significantDigits] == '5')) {
        readDigits(Precision);
    }
    if (count == 0) {
        return "0";
    }
    if (count > significantDigits) {
        const bool roundsUp = digits[significantDigits] >= '5';
        const char dropped = roundsUp ? '9' : '0';
        count = significantDigits;
        while (count > 0 && digits[count - 1] == dropped) {
            --count;
        }
        if (roundsUp && count == 0) {
            digits[count++] = '1';
            ++exponent;
        } else if (roundsUp) {
            ++digits[count - 1];
        }
    }

    std::string text;
    text.reserve(32);
    if (value < 0) {
        text += '-';
    }
    const auto appendDigits = [&](int from, int to) { text.append(digits.data() + from, to - from); };
    if (exponent < -4 || exponent >= significantDigits) {
        text += digits[0];
        if (count > 1) {
            text += culture.DecimalSeparator;
            appendDigits(1, count);
        }
        text += exponent < 0 ? "E-" : "E+";
        if (std::abs(exponent) < 10) {
            text += '0';
        }
        text += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        text += '0';
        text += culture.DecimalSeparator;
        text.append(-exponent - 1, '0');
        appendDigits(0, count);
    } else if (count <= exponent + 1) {
        appendDigits(0, count);
        text.append(exponent + 1 - count, '0');
    } else {
        appendDigits(0, exponent + 1);
        text += culture.DecimalSeparator;
        appendDigits(exponent + 1, count);
    }
    return text;
}

template <typename Real>
std::string WriteRoundTrip(Real value, Significance significance, const Culture& culture) {
    const auto write = [value](int digits, const Culture& textCulture) {
        return WriteGeneral(DecimalDigits::FromReal(value, digits), digits, {}, textCulture);
    };
    const auto readBack = TryParseDouble(write(significance.Usual, Culture::Invariant()));
    const bool isExact = readBack && static_cast<Real>(*readBack) == value;
    return write(isExact ? significance.Usual : significance.Exact, culture);
}

template <typename Real>
std::string WriteReal(Real value, Significance significance, std::string_view format, const Culture& culture) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (format.empty()) {
        return WriteDefault(value, significance.Usual, culture);
    }
    const auto specifier = ReadSpecifier(format);
    if (!specifier) {
        return FormatByPattern(DecimalDigits::FromReal(value, significance.Usual), format, culture);
    }
    if (specifier->Letter == 'R') {
        return WriteRoundTrip(value, significance, culture);
    }
    const bool wantsAllDigits = (specifier->Letter == 'G' && specifier->Precision > significance.Usual) ||
                                (specifier->Letter == 'E' && specifier->Precision >= significance.Usual);
    const auto number = DecimalDigits::FromReal(value, wantsAllDigits ? significance.Exact : significance.Usual);
    return WriteStandard(number, *specifier, significance.Usual, culture);
}

template <typename Integer>
std::string WriteInteger(Integer value, std::string_view format, const Culture& culture) {
    if (format.empty()) {
        return std::to_string(value);
    }
    const auto number = DecimalDigits::FromInteger(value);
    const auto specifier = ReadSpecifier(format);
    if (!specifier) {
        return FormatByPattern(number, format, culture);
    }
    const int width = std::max(specifier->Precision.value_or(1), 1);
    if (specifier->Letter == 'D') {
        return WithSign(number, Text::PadLeft(number.GetIntegerDigits(), width, '0'));
    }
    if (specifier->Letter == 'X') {
        const auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
        return specifier->IsLowerCase ? fmt::format("{:0{}x}", bits, width) : fmt::format("{:0{}X}", bits, width);
    }
    return WriteStandard(number, *specifier, std::numeric_limits<Integer>::digits10 + 1, culture);
}

} // namespace

namespace {

/// The default and the round-trip texts of a number in the invariant culture, which documents and saves write of the
/// same values over and over, are made once and found again by the number's bits (which tell 0 from -0).
template <class Real>
std::string WriteInvariant(Real value, std::string_view format) {
    const bool isRoundTrip = format == "R";
    if (!format.empty() && !isRoundTrip) {
        return ToString(value, format, Culture::Invariant());
    }
    using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
    struct Key {
        Bits Of = 0;
        bool IsRoundTrip = false;
        bool operator==(const Key&) const = default;
    };
    const Key key{std::bit_cast<Bits>(value), isRoundTrip};
    return TextMemo<Key>::Get(key, key.Of ^ static_cast<std::uint64_t>(isRoundTrip),
                              [&] { return ToString(value, format, Culture::Invariant()); });
}

} // namespace

std::string ToString(double value, std::string_view format) {
    return WriteInvariant(value, format);
}
std::string ToString(float value, std::string_view format) {
    return WriteInvariant(value, format);
}
std::string ToString(int value, std::string_view format) {
    return ToString(value, format, Culture::Invariant());
}
std::string ToString(std::int64_t value, std::string_view format) {
    return ToString(value, format, Culture::Invariant());
}

std::string ToString(double value, std::string_view format, const Culture& culture) {
    return WriteReal(value, {.Usual = 15, .Exact = 17}, format, culture);
}

std::string ToString(float value, std::string_view format, const Culture& culture) {
    return WriteReal(value, {.Usual = 7, .Exact = 9}, format, culture);
}

std::string ToString(int value, std::string_view format, const Culture& culture) {
    return WriteInteger(value, format, culture);
}

std::string ToString(std::int64_t value, std::string_view format, const Culture& culture) {
    return WriteInteger(value, format, culture);
}

} // namespace Kit::Number

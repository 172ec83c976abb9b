/*
 * Writes amounts as short text with a unit. `FormatNumber` does the main work in a fixed order:
 * scale by 1000 if that helps, round, write plainly, then write again with an exponent if the
 * plain text is too long. The flags in its `FormattedNumber` steer the later steps: one picks the
 * unit, the other lets `ImproveScientificFormat` turn the exponent into markup. `RoundNumber`,
 * `FormatCasual` and `FormatScientific` are a simpler path that does without these flags. Nothing
 * here keeps state between calls.
 */
#include "viewmodels/chemistry/tooltips/TooltipFormatterHelper.h"

#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/substances/Substance.h"

namespace Zemra::Zarar::ViewModels::TooltipFormatters::TooltipFormatterHelper {
namespace {

/// Enough for the smallest double.
constexpr int LongestFraction = 339;
// `RoundToSignificantDigits` caps its digits at this limit, while `RoundNumber` returns the number
// unrounded beyond it.
constexpr int MostRoundedDecimals = 15;

std::string WithUnit(const FormattedNumber& number, std::string_view unit, std::string_view thousandth) {
    return ImproveScientificFormat(number) + " " +
           Helpers::Extensions::StringExtensions::Localize(number.ItIsMillified ? thousandth : unit);
}

} // namespace

Ref<Base> Instantiate(Model::BaseModel& model, Ptr<IViewModel> parent) {
    return ModelRemoval::InstantiateRegistered<Base>(model, *parent);
}

std::string GetSubstanceDisplayName(const Substances::Substance& substance) {
    const std::string name = substance.GetType()->GetName();
    return name.empty() ? substance.GetType()->GetId() : name;
}

// Zero and non-finite numbers are caught first because their logarithm has no finite value to
// floor. 250 gives floor(2.39) + 1 = 3.
int GetNumberMagnitude(double number) {
    return number == 0 || !std::isfinite(number) ? 1 : Number::FloorToInt(std::log10(std::abs(number))) + 1;
}

// Dividing by the scale brings the number to between 0.1 and 1, where decimals and significant
// digits are the same count: 0.012345 to 3 digits becomes 0.12345, then 0.123, then 0.0123.
double RoundToSignificantDigits(double number, int digits) {
    const double scale = std::pow(10.0, GetNumberMagnitude(number));
    return number == 0 ? 0 : scale * Number::Round(number / scale, std::min(digits, MostRoundedDecimals));
}

// A negative count, as for a number with more digits before the point than are asked for, is
// clamped to no forced decimals.
std::string GetZeroHashFormatPart(int decimalDigitsToLeave) {
    const int zeros = std::clamp(decimalDigitsToLeave, 0, LongestFraction);
    return "0." + std::string(zeros, '0') + std::string(LongestFraction - zeros, '#');
}

FormattedNumber FormatNumber(double number, Digits significantDigits, Digits digitsForScientificNumber,
                             bool shouldBeMillified) {
    if (significantDigits && *significantDigits < 1) {
        throw ArgumentException("SignificantDigits parameter expected to be greater than zero! Actual [{0}].",
                                *significantDigits);
    }
    FormattedNumber result;
    const int magnitude = GetNumberMagnitude(number);
    // Zero has magnitude 1 and so keeps the large unit. With a limit of 5, 0.05 has magnitude -1
    // and becomes 50, but a number of magnitude -5 or less stays unscaled and is left to the
    // exponent.
    result.ItIsMillified =
        shouldBeMillified && magnitude < 1 && (!digitsForScientificNumber || -magnitude < *digitsForScientificNumber);
    if (result.ItIsMillified) {
        number *= 1000;
    }
    int decimals = 0;
    if (significantDigits) {
        number = RoundToSignificantDigits(number, *significantDigits);
        // The magnitude is taken again because scaling and rounding can change it: 9.996 rounds to
        // 10 at 3 digits, which leaves 1 decimal and gives "10.0".
        decimals = std::min(*significantDigits, LongestFraction) - GetNumberMagnitude(number);
    }
    result.TextRepresentation = Number::ToString(number, GetZeroHashFormatPart(decimals));

    const auto length =
        std::ranges::count_if(result.TextRepresentation, [](char character) { return character != '.'; });
    // The length counts leading zeros and a minus sign too. With 3 digits and a limit of 5, 0.0123
    // has 5 characters and stays plain, while 0.00123 has 6 and becomes "1.23E-3".
    result.ItIsScientific = (significantDigits && number >= std::pow(10.0, *significantDigits)) ||
                            (digitsForScientificNumber && length > *digitsForScientificNumber);
    if (result.ItIsScientific) {
        result.TextRepresentation =
            Number::ToString(number, GetZeroHashFormatPart(significantDigits.value_or(1) - 1) + "E+0");
    }
    return result;
}

std::string ImproveScientificFormat(const FormattedNumber& formattedNumber) {
    const std::string& text = formattedNumber.TextRepresentation;
    const size_t exponentAt = text.find('E');
    if (!formattedNumber.ItIsScientific || exponentAt == std::string::npos || text.find('.') == std::string::npos) {
        return text;
    }
    // All that stands before the exponent, so that a negative number keeps its sign.
    const std::string mantissa = text.substr(0, exponentAt);
    const int power = Number::ParseInt(text.substr(exponentAt + 1));
    return power == 0 ? mantissa : Format("{0}×10[sup]{1}[/sup]", mantissa, power);
}

std::string FormatMassUserFriendly(double mass, Digits significantDigits, Digits digitsForScientificNumber) {
    return WithUnit(FormatNumber(mass, significantDigits, digitsForScientificNumber, true), "kg", "g");
}

std::string FormatVolumeUserFriendly(double volume, Digits significantDigits, Digits digitsForScientificNumber) {
    return WithUnit(FormatNumber(volume, significantDigits, digitsForScientificNumber, true), "L", "mL");
}

std::string FormatConcentrationUserFriendly(double concentration, Digits significantDigits,
                                            Digits digitsForScientificNumber) {
    // Never scaled by 1000, since M is the one unit written here.
    const FormattedNumber number = FormatNumber(concentration, significantDigits, digitsForScientificNumber, false);
    return Format("{0} [i]{1}[/i]", ImproveScientificFormat(number),
                  Helpers::Extensions::StringExtensions::Localize("M"));
}

std::string FormatScientific(double number, int) {
    return Number::ToString(number, "0.#E+0");
}

double RoundNumber(double number, int digits) {
    // Numbers up to 1 get extra decimals for their leading zeros: for 2 digits, 0.0123 gets 2 - 1
    // + 2 = 3 decimals and gives 0.012. Other numbers get `digits - 1` decimals, so 12.34 gives
    // 12.3.
    const int leadingZeros = number > 0 && number <= 1 ? -Number::RoundToInt(std::log10(number)) : 0;
    const int decimals = digits - 1 + leadingZeros;
    return decimals < 0 || decimals > MostRoundedDecimals ? number : Number::Round(number, decimals);
}

std::string FormatCasual(double number, int digits) {
    return Number::ToString(RoundNumber(number, digits), GetZeroHashFormatPart(0));
}

} // namespace Zemra::Zarar::ViewModels::TooltipFormatters::TooltipFormatterHelper

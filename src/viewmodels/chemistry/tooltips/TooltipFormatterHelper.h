#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels::Substances {
class Substance;
}

namespace Zemra::Zarar::ViewModels::TooltipFormatters {

struct FormattedNumber {
    std::string TextRepresentation;
    /// The number was multiplied by 1000, for g or mL.
    bool ItIsMillified = false;
    bool ItIsScientific = false;
};

/// Writes amounts that span many orders of magnitude in the few characters that a tooltip has room for.
namespace TooltipFormatterHelper {

using Digits = std::optional<int>;

/// The view model of an entry in the document's resources.
Ref<Base> Instantiate(Model::BaseModel& model, Ptr<IViewModel> parent);
/// The type's name, or else its id.
std::string GetSubstanceDisplayName(const Substances::Substance& substance);

/// The count of digits before the point: 0 from 0.1 up to 1, -1 from 0.01 up to 0.1, and 1 for zero.
int GetNumberMagnitude(double number);
double RoundToSignificantDigits(double number, int digits);
/// A number pattern with that many decimals at least, and as many more as are needed.
std::string GetZeroHashFormatPart(int decimalDigitsToLeave);
FormattedNumber FormatNumber(double number, Digits significantDigits, Digits digitsForScientificNumber,
                             bool shouldBeMillified);
/// Turns "1.23E+4" into "1.23×10[sup]4[/sup]".
std::string ImproveScientificFormat(const FormattedNumber& formattedNumber);

std::string FormatMassUserFriendly(double mass, Digits significantDigits, Digits digitsForScientificNumber);
std::string FormatVolumeUserFriendly(double volume, Digits significantDigits, Digits digitsForScientificNumber);
std::string FormatConcentrationUserFriendly(double concentration, Digits significantDigits,
                                            Digits digitsForScientificNumber);

/// As in "1.2E-3": one digit before the point and at most one after, whatever the count of digits asked for.
std::string FormatScientific(double number, int digits = 0);
double RoundNumber(double number, int digits);
std::string FormatCasual(double number, int digits);

} // namespace TooltipFormatterHelper

} // namespace Zemra::Zarar::ViewModels::TooltipFormatters

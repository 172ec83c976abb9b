#include "viewmodels/chemistry/rules/ReactionCalculators.h"

#include "foundation/Exceptions.h"

namespace Zemra::Zarar::ViewModels::Rules {
namespace {

using Side = std::span<CalculatorSubstance>;

constexpr double Tiny = std::numeric_limits<double>::denorm_min();
constexpr int MaximumBisections = 999;

double ExtentThatUsesUp(const CalculatorSubstance& reagent) {
    return reagent.Concentration / reagent.Coefficient;
}

/// Not a number when any concentration is none.
double LargestExtent(Side consumed) {
    double largest = std::numeric_limits<double>::infinity();
    for (const CalculatorSubstance& reagent : consumed) {
        const double extent = ExtentThatUsesUp(reagent);
        largest = extent < largest || std::isnan(extent) ? extent : largest;
    }
    return largest;
}

/// `extent` is positive where the side is produced.
void SetDeltas(Side side, double extent) {
    for (CalculatorSubstance& reagent : side) {
        const bool isUsedUp = -extent == ExtentThatUsesUp(reagent);
        reagent.CalculatedConcentrationDelta = isUsedUp ? -reagent.Concentration : extent * reagent.Coefficient;
    }
}

double ActivityProduct(Side side, double extent) {
    double product = 1;
    for (const CalculatorSubstance& reagent : side) {
        if (!reagent.IgnoreConcentration) {
            // At a bound, rounding must not turn a factor negative.
            const double concentration =
                -extent == ExtentThatUsesUp(reagent) ? 0 : reagent.Concentration + reagent.Coefficient * extent;
            product *= std::pow(std::max(concentration, 0.0), reagent.Coefficient);
        }
    }
    return product;
}

double QuotientAt(Side reactants, Side products, double extent) {
    const double numerator = ActivityProduct(products, extent);
    const double denominator = ActivityProduct(reactants, -extent);
    if (std::abs(denominator) < Tiny) {
        return numerator > 0 ? std::numeric_limits<double>::max() : 0;
    }
    return numerator / denominator;
}

/// Where `f` keeps one sign, this ends at the bound at which it is nearest to zero. `slope` is the sign of the rise of
/// `f` from `from` to `to`.
template <class F>
double Bisect(F f, double from, double to, double slope) {
    double middle = (from + to) * 0.5;
    for (int step = 1; step <= MaximumBisections && to - from > EquilibriumReactionDeltaCalculator::MinimumIncrement;
         ++step) {
        const double y = f(middle);
        if (std::isnan(y)) {
            throw PlatformException(
                "Division by zero or another illegal operation has occured (GetDeltaCUsingBisectionMethod).");
        }
        ((y < 0 && slope > 0) || (y >= 0 && slope <= 0) ? from : to) = middle;
        if (std::exchange(middle, (to + from) * 0.5) == (to + from) * 0.5) {
            break;
        }
    }
    return middle;
}

/// Below 1, the extent that uses a reagent up is infinite or of the wrong sign, and so are the amounts it would make.
void CheckCoefficients(Side reactants, Side products) {
    const auto isBelowOne = [](const CalculatorSubstance& reagent) { return reagent.Coefficient < 1; };
    if (std::ranges::any_of(reactants, isBelowOne)) {
        throw PlatformException("Reactant coefficents must be greater than zero.");
    }
    if (std::ranges::any_of(products, isBelowOne)) {
        throw PlatformException("Product coefficents must be greater than zero.");
    }
}

void CheckForward(Side reactants, Side products) {
    CheckCoefficients(reactants, products);
    if (reactants.empty()) {
        throw PlatformException("Reactant coefficient sum must be greater than 0. In fact was [{0}].", 0);
    }
    double amount = 0;
    for (const CalculatorSubstance& reactant : reactants) {
        amount += reactant.Concentration;
    }
    if (amount < 0) {
        throw PlatformException("Reactant amount sum must be greater than 0. In fact was [{0}].", amount);
    }
}

} // namespace

void ForwardReactionDeltaCalculator::Calculate(Side reactants, Side products) const {
    CheckForward(reactants, products);
    const double extent = LargestExtent(reactants);
    SetDeltas(reactants, -extent);
    for (const CalculatorSubstance& reactant : reactants) {
        if (const double rest = reactant.Concentration + reactant.CalculatedConcentrationDelta; rest < 0) {
            throw PlatformException(
                "Invalid delta calculated for a reactant. Initial value [{0}], delta [{1}], result [{2}].",
                reactant.Concentration, reactant.CalculatedConcentrationDelta, rest);
        }
    }
    SetDeltas(products, extent);
}

EquilibriumReactionDeltaCalculator::PreparedEquation EquilibriumReactionDeltaCalculator::Prepare(Side reactants,
                                                                                                 Side products) const {
    const auto isAbsent = [](const CalculatorSubstance& reagent) { return reagent.Concentration < Tiny; };
    return {[this, reactants, products](double x) { return QuotientAt(reactants, products, x) - _equilibriumConstant; },
            std::ranges::any_of(reactants, isAbsent) && std::ranges::any_of(products, isAbsent)};
}

void EquilibriumReactionDeltaCalculator::Calculate(Side reactants, Side products) const {
    CheckCoefficients(reactants, products);
    const PreparedEquation equation = Prepare(reactants, products);
    if (equation.IsBroken) {
        return;
    }
    const double lowest = -LargestExtent(products);
    const double highest = LargestExtent(reactants);
    // The rise of the quotient alone: beside a large constant a small rise is lost in the rounding of f, and the search
    // would then take it for no rise and leave a solid that cannot saturate its solution undissolved for good.
    const double slope = QuotientAt(reactants, products, highest) - QuotientAt(reactants, products, lowest);
    double extent = Bisect(equation.F, lowest, highest, slope);
    if (extent - lowest < MinimumIncrement) {
        extent = lowest;
    } else if (highest - extent < MinimumIncrement) {
        extent = highest;
    } else if (std::abs(extent) < MinimumIncrement) {
        // No reaction lies within the search's own resolution: a mixture at its equilibrium is left as it is, rather
        // than moved by the search's last halving each time a rule looks at it again, as after every resume.
        extent = 0;
    }
    SetDeltas(reactants, -extent);
    SetDeltas(products, extent);
}

bool EquilibriumReactionDeltaCalculator::HoldsWithin(std::span<const CalculatorSubstance> reactants,
                                                     std::span<const CalculatorSubstance> products,
                                                     double share) const {
    double steepness = 0;
    for (const auto side : {reactants, products}) {
        for (const CalculatorSubstance& reagent : side) {
            if (!(reagent.Concentration > 0)) {
                return false;
            }
            if (!reagent.IgnoreConcentration) {
                steepness += static_cast<double>(reagent.Coefficient) * reagent.Coefficient / reagent.Concentration;
            }
        }
    }
    if (!(steepness > 0) || !(_equilibriumConstant > 0)) {
        return false;
    }
    double quotient = 1;
    for (const CalculatorSubstance& reagent : products) {
        if (!reagent.IgnoreConcentration) {
            quotient *= std::pow(reagent.Concentration, reagent.Coefficient);
        }
    }
    for (const CalculatorSubstance& reagent : reactants) {
        if (!reagent.IgnoreConcentration) {
            quotient /= std::pow(reagent.Concentration, reagent.Coefficient);
        }
    }
    const double distance = std::abs(std::log(quotient / _equilibriumConstant));
    if (!(distance < share)) {
        return false;
    }
    const double extent = 2 * distance / steepness;
    for (const auto side : {reactants, products}) {
        for (const CalculatorSubstance& reagent : side) {
            if (reagent.Coefficient * extent > share * reagent.Concentration) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Zemra::Zarar::ViewModels::Rules

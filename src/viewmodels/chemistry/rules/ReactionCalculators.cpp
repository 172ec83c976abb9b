#include "viewmodels/chemistry/rules/ReactionCalculators.h"

#include "foundation/Exceptions.h"

namespace Zemra::Zarar::ViewModels::Rules {
namespace {

using Side = std::span<const CalculatorSubstance>;
using MutableSide = std::span<CalculatorSubstance>;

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
void SetDeltas(MutableSide side, double extent) {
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
            const double concentration = std::max(
                -extent == ExtentThatUsesUp(reagent) ? 0 : reagent.Concentration + reagent.Coefficient * extent, 0.0);
            // A power of one is the factor itself, and the most common by far.
            product *= reagent.Coefficient == 1 ? concentration : std::pow(concentration, reagent.Coefficient);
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

/// Concentrations far below the range of a double, so that no product of the factors overflows, and no quotient is
/// not a number.
constexpr double LargestPlainConcentration = 1e6;
constexpr std::size_t MostPlainReagents = 16;

/// Where every reagent in the quotient enters it once, each factor as worked out rises, or falls, with the extent and
/// never turns negative, and so does their quotient: the search's every choice is that of which side of one extent
/// its middle lies, and a point at which the sign of `f` is known settles the choice at every middle beyond it. A
/// few steps of Newton's method on the logarithm of the quotient, from where the mixture stands, find points close to
/// that extent on both sides, and the search halves through the rest of its range without working `f` out, making
/// the same choices and ending at the same extent to the last bit.
class KnownSigns {
public:
    KnownSigns(Side reactants, Side products, double constant, double from, double to, double slope)
        : _reactants(reactants), _products(products), _constant(constant) {
        _isUsable = slope > 0 && constant > 0 && from < to && reactants.size() + products.size() <= MostPlainReagents;
        for (const auto side : {reactants, products}) {
            for (const CalculatorSubstance& reagent : side) {
                _isUsable = _isUsable && reagent.Concentration >= 0 &&
                            reagent.Concentration <= LargestPlainConcentration &&
                            (reagent.IgnoreConcentration || reagent.Coefficient == 1);
            }
        }
        if (_isUsable) {
            Approach(from, to);
        }
    }

    /// Whether `f` is known to be below zero at `extent` (true), at or above it (false), or not known.
    std::optional<bool> IsBelowZeroAt(double extent) const {
        if (extent <= _below) {
            return true;
        }
        if (extent >= _notBelow) {
            return false;
        }
        return std::nullopt;
    }

    /// What `f` told at `extent`.
    void Learn(double extent, double y) {
        if (!_isUsable) {
            return;
        }
        if (y < 0) {
            _below = std::max(_below, extent);
        } else {
            _notBelow = std::min(_notBelow, extent);
        }
    }

private:
    static constexpr int NewtonSteps = 12;
    static constexpr int Widenings = 6;

    /// The rise of the logarithm of the quotient with the extent.
    double SteepnessAt(double extent) const {
        double steepness = 0;
        for (const auto& [side, sign] : {std::pair{_reactants, -1.0}, std::pair{_products, 1.0}}) {
            for (const CalculatorSubstance& reagent : side) {
                if (!reagent.IgnoreConcentration) {
                    steepness += 1 / (reagent.Concentration + sign * extent);
                }
            }
        }
        return steepness;
    }

    void Approach(double from, double to) {
        // From the mixture as it stands, unless a reagent in the quotient is absent from it.
        double extent = from < 0 && to > 0 ? 0 : (from + to) * 0.5;
        double step = to - from;
        for (int iteration = 0; iteration < NewtonSteps; ++iteration) {
            const double quotient = QuotientAt(_reactants, _products, extent);
            Learn(extent, quotient - _constant);
            const double steepness = SteepnessAt(extent);
            if (!(quotient > 0) || !std::isfinite(quotient) || !(steepness > 0) || !std::isfinite(steepness)) {
                break;
            }
            double next = extent - std::log(quotient / _constant) / steepness;
            // A step beyond a bound goes half the way there instead.
            next = !(next > from) ? (extent + from) * 0.5 : (!(next < to) ? (extent + to) * 0.5 : next);
            step = next - extent;
            extent = next;
            if (!(std::abs(step) > EquilibriumReactionDeltaCalculator::MinimumIncrement)) {
                break;
            }
        }
        // Newton's steps shrink faster than the distance they leave: points either side of the last one, further
        // than its step, lie beyond the extent sought, or else further ones.
        double margin = std::max(std::abs(step), EquilibriumReactionDeltaCalculator::MinimumIncrement);
        for (int widening = 0; widening < Widenings; ++widening) {
            const double below = extent - margin;
            const double above = extent + margin;
            for (const double point : {below, above}) {
                if (point > from && point < to && !IsBelowZeroAt(point)) {
                    Learn(point, QuotientAt(_reactants, _products, point) - _constant);
                }
            }
            if (IsBelowZeroAt(below) == std::optional(true) && IsBelowZeroAt(above) == std::optional(false)) {
                return;
            }
            margin *= 64;
        }
    }

    static constexpr double Unknown = std::numeric_limits<double>::infinity();

    Side _reactants;
    Side _products;
    double _constant;
    bool _isUsable = false;
    double _below = -Unknown;
    double _notBelow = Unknown;
};

/// Where `f` keeps one sign, this ends at the bound at which it is nearest to zero. `slope` is the sign of the rise of
/// `f` from `from` to `to`.
template <class F>
double Bisect(F f, double from, double to, double slope, KnownSigns& known) {
    double middle = (from + to) * 0.5;
    for (int step = 1; step <= MaximumBisections && to - from > EquilibriumReactionDeltaCalculator::MinimumIncrement;
         ++step) {
        bool isBelowZero = false;
        if (const std::optional<bool> knownSign = known.IsBelowZeroAt(middle)) {
            isBelowZero = *knownSign;
        } else {
            const double y = f(middle);
            if (std::isnan(y)) {
                throw PlatformException(
                    "Division by zero or another illegal operation has occured (GetDeltaCUsingBisectionMethod).");
            }
            known.Learn(middle, y);
            isBelowZero = y < 0;
        }
        ((isBelowZero && slope > 0) || (!isBelowZero && slope <= 0) ? from : to) = middle;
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

void ForwardReactionDeltaCalculator::Calculate(MutableSide reactants, MutableSide products) const {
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
    return {reactants, products, _equilibriumConstant,
            std::ranges::any_of(reactants, isAbsent) && std::ranges::any_of(products, isAbsent)};
}

void EquilibriumReactionDeltaCalculator::Calculate(MutableSide reactants, MutableSide products) const {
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
    KnownSigns known(reactants, products, _equilibriumConstant, lowest, highest, slope);
    double extent = Bisect(equation, lowest, highest, slope, known);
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

double EquilibriumReactionDeltaCalculator::PreparedEquation::operator()(double extent) const {
    return QuotientAt(Reactants, Products, extent) - Constant;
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

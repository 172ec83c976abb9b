#pragma once

#include <span>

// How far a reaction goes. Pure numerics over concentrations in mol/L: at an extent x, a reactant changes by
// -coefficient * x and a product by +coefficient * x.
namespace Zemra::Zarar::ViewModels::Rules {

struct CalculatorSubstance {
    double Concentration = 0;
    int Coefficient = 1;
    /// A solvent or solid: it limits the reaction, but does not enter the equilibrium quotient.
    bool IgnoreConcentration = false;
    double CalculatedConcentrationDelta = 0;
    /// Left to the caller.
    double CalculatedMolesDelta = 0;

    /// The calculators give a reagent that they use up exactly minus its concentration.
    bool IsUsedUp() const { return Concentration > 0 && CalculatedConcentrationDelta == -Concentration; }
};

class IReactionDeltaCalculator {
public:
    virtual ~IReactionDeltaCalculator() = default;
    virtual void Calculate(std::span<CalculatorSubstance> reactants, std::span<CalculatorSubstance> products) const = 0;
    /// Whether, without working it out, the reaction is known to change no concentration by more than `share` of it.
    virtual bool HoldsWithin(std::span<const CalculatorSubstance> /*reactants*/,
                             std::span<const CalculatorSubstance> /*products*/, double /*share*/) const {
        return false;
    }
};

/// Lets the reaction run until its scarcest reactant is gone.
class ForwardReactionDeltaCalculator : public IReactionDeltaCalculator {
public:
    void Calculate(std::span<CalculatorSubstance> reactants, std::span<CalculatorSubstance> products) const override;
};

/// Finds by bisection, in either direction, the extent at which the reaction quotient equals a constant.
class EquilibriumReactionDeltaCalculator : public IReactionDeltaCalculator {
public:
    static constexpr double MinimumIncrement = 1e-15;

    /// The quotient at an extent, less the constant; broken when a reactant and a product are both absent, as
    /// no extent can move such a reaction.
    struct PreparedEquation {
        std::span<const CalculatorSubstance> Reactants;
        std::span<const CalculatorSubstance> Products;
        double Constant = 0;
        bool IsBroken = false;

        double operator()(double extent) const;
    };

    explicit EquilibriumReactionDeltaCalculator(double equilibriumConstant)
        : _equilibriumConstant(equilibriumConstant) {}
    void Calculate(std::span<CalculatorSubstance> reactants, std::span<CalculatorSubstance> products) const override;
    /// From the quotient as it stands: near the equilibrium, the logarithm of the quotient over the constant is the
    /// extent times the sum of each dissolved reagent's squared coefficient over its concentration, so that extent,
    /// taken twice for safety, bounds what each reagent would change.
    bool HoldsWithin(std::span<const CalculatorSubstance> reactants, std::span<const CalculatorSubstance> products,
                     double share) const override;

private:
    PreparedEquation Prepare(std::span<const CalculatorSubstance> reactants,
                             std::span<const CalculatorSubstance> products) const;

    double _equilibriumConstant;
};

} // namespace Zemra::Zarar::ViewModels::Rules

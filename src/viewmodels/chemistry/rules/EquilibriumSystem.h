#pragma once

#include <optional>
#include <span>
#include <vector>

// Equilibria that share dissolved substances, brought to rest together. Pure numerics over concentrations in mol/L.
namespace Zemra::Zarar::ViewModels::Rules {

/// One substance of a system of equilibria.
struct SystemSubstance {
    double Concentration = 0;
    /// A solvent: it limits a reaction, but does not enter a quotient.
    bool IgnoreConcentration = false;
    /// How many litres a mole more of it adds to the volume that the concentrations refer to, which the water that
    /// a neutralization makes grows by a thousandth.
    double VolumePerMole = 0;
};

/// Where the equilibria rest together.
struct SystemRest {
    /// Each substance's moles over the volume that the concentrations referred to before.
    std::vector<double> Amounts;
    /// The volume that they refer to now, over that before.
    double VolumeRatio = 1;
    /// False where the constants of equilibria that depend on one another disagree by more than the share: the
    /// amounts meet the constants of those that do not follow from the others, and no amounts could meet them all.
    bool EveryConstantHolds = true;
    /// How far the logarithm of each equilibrium's quotient lies from that of its constant, in their order.
    std::vector<double> Distances;

    double ConcentrationOf(std::size_t substance) const { return Amounts[substance] / VolumeRatio; }
};

/// One equilibrium of a system: each term names a substance of the system by its index, with its coefficient, negative
/// for a reactant.
struct SystemEquilibrium {
    struct Term {
        std::size_t Substance = 0;
        int Coefficient = 0;
    };

    double Constant = 0;
    std::vector<Term> Terms;
};

/// Each equilibrium on its own moves a shared substance away from where the others left it, and a mixture that they
/// take in turns comes to rest only after several rounds, or, where the equilibria depend on one another, as the
/// water's, an acid's and its base's do, after thousands. Together they have one rest: the concentrations at which
/// every quotient equals its constant, found by Newton's method on the logarithms of the quotients from where each
/// equilibrium on its own would leave the mixture.
class EquilibriumSystem {
public:
    /// Within the system's own precision, far below what a rule could measure.
    static constexpr double Precision = 1e-12;

    /// The rest of all the equilibria, where every quotient lies within `share` of its constant, or, where the
    /// constants of equilibria that depend on one another disagree by more than `share`, where those that do not
    /// follow from the others meet theirs; nothing where the system has no such rest within reach, as where a
    /// substance in a quotient runs out.
    static std::optional<SystemRest> Solve(std::span<const SystemSubstance> substances,
                                           std::span<const SystemEquilibrium> equilibria, double share);
};

} // namespace Zemra::Zarar::ViewModels::Rules

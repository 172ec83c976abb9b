#include "viewmodels/chemistry/rules/EquilibriumSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory_resource>
#include <numeric>

#include "foundation/Exceptions.h"
#include "viewmodels/chemistry/rules/ReactionCalculators.h"

namespace Zemra::Zarar::ViewModels::Rules {
namespace {

constexpr int MostNewtonSteps = 60;
/// Far below the range of a double, so that no quotient overflows.
constexpr double LargestSystemConcentration = 1e6;
/// A step takes a substance down to no less than this share of what it was, so that none is ever used up.
constexpr double LeftOfADecrease = 0.1;
/// An equilibrium whose coefficients, less what those before it give, keep less than this share of their length
/// follows from those before it.
constexpr double DependenceShare = 1e-9;
/// The share of what it would use up that an equilibrium is moved by to make a trace that its search took for none,
/// or left so small that the reciprocal of its concentration, which Newton's steps take, would overflow.
constexpr double TraceShare = 1e-3;
constexpr double SmallestTrace = 1e-50;
/// Rounds of equilibria resting alone in turn before Newton's steps, and how far from its constant, in the logarithm
/// of the quotient, an equilibrium may lie for them to take it from there.
constexpr int MostRoundsInTurn = 4;
constexpr double NearEnough = 0.5;

using Equilibria = std::span<const SystemEquilibrium>;
/// What a solve works with lives only through it, in room on the stack unless the system is large.
template <class T>
using Scratch = std::pmr::vector<T>;
using Room = std::pmr::memory_resource;

bool IsPlain(std::span<const SystemSubstance> substances, Equilibria equilibria) {
    for (const SystemSubstance& substance : substances) {
        if (!(substance.Concentration >= 0 && substance.Concentration <= LargestSystemConcentration)) {
            return false;
        }
    }
    for (const SystemEquilibrium& equilibrium : equilibria) {
        if (!(equilibrium.Constant > 0 && std::isfinite(equilibrium.Constant)) || equilibrium.Terms.empty()) {
            return false;
        }
        for (std::size_t i = 0; i < equilibrium.Terms.size(); ++i) {
            const SystemEquilibrium::Term& term = equilibrium.Terms[i];
            if (term.Substance >= substances.size() || term.Coefficient == 0) {
                return false;
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (equilibrium.Terms[j].Substance == term.Substance) {
                    return false;
                }
            }
        }
    }
    return true;
}

/// The search of one equilibrium ends within 1e-15 of the extent, and may take a trace below that for none. Moved a
/// thousandth of the way to using up what it would take, the equilibrium makes some of it, which Newton's steps then
/// bring down to where it belongs.
void GiveBackTraces(Scratch<double>& concentrations, std::span<const SystemSubstance> substances,
                    const SystemEquilibrium& equilibrium) {
    for (const SystemEquilibrium::Term& trace : equilibrium.Terms) {
        if (substances[trace.Substance].IgnoreConcentration || concentrations[trace.Substance] >= SmallestTrace) {
            continue;
        }
        const int direction = trace.Coefficient > 0 ? 1 : -1;
        double extent = std::numeric_limits<double>::infinity();
        for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
            if (term.Coefficient * direction < 0) {
                extent = std::min(extent, TraceShare * concentrations[term.Substance] / std::abs(term.Coefficient));
            }
        }
        if (!(extent > 0) || !std::isfinite(extent)) {
            continue;
        }
        for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
            concentrations[term.Substance] += direction * term.Coefficient * extent;
        }
    }
}

/// An equilibrium whose quotient holds at most two dissolved substances on each side, each once: the water's, an
/// acid's, its base's or a salt's. On its own it rests where a quadratic in its extent has its root.
bool IsQuadratic(const SystemEquilibrium& equilibrium, std::span<const SystemSubstance> substances) {
    int reactants = 0;
    int products = 0;
    for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
        if (substances[term.Substance].IgnoreConcentration) {
            continue;
        }
        if (std::abs(term.Coefficient) != 1) {
            return false;
        }
        (term.Coefficient < 0 ? reactants : products) += 1;
    }
    return reactants <= 2 && products <= 2;
}

/// Moves such an equilibrium on its own to where its quotient meets its constant, at volume unchanged; false where
/// no extent can move it. The extent is measured from the end of its range that the rest lies nearer to, where a
/// product or a reactant runs out, so that the substance that is left a trace there is worked out as the small root
/// itself and not as what is left of a difference of two large numbers.
bool RestAlone(Scratch<double>& concentrations, std::span<const SystemSubstance> substances,
               const SystemEquilibrium& equilibrium) {
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
    for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
        const double extent = concentrations[term.Substance] / std::abs(term.Coefficient);
        (term.Coefficient < 0 ? highest : lowest) =
            term.Coefficient < 0 ? std::min(highest, extent) : std::max(lowest, -extent);
    }
    if (!(lowest < highest) || !std::isfinite(lowest) || !std::isfinite(highest)) {
        return false;
    }
    // The products' factor less the constant times the reactants' at an extent t from `from`, as a t^2 + b t + c.
    const auto polynomial = [&](double from) {
        std::array<double, 3> products{1, 0, 0};
        std::array<double, 3> reactants{1, 0, 0};
        const auto times = [](std::array<double, 3>& factor, double constant, double slope) {
            factor = {factor[0] * constant, factor[1] * constant + factor[0] * slope,
                      factor[2] * constant + factor[1] * slope};
        };
        for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
            if (substances[term.Substance].IgnoreConcentration) {
                continue;
            }
            const double at = concentrations[term.Substance] + term.Coefficient * from;
            term.Coefficient > 0 ? times(products, at, 1) : times(reactants, at, -1);
        }
        return std::array<double, 3>{products[2] - equilibrium.Constant * reactants[2],
                                     products[1] - equilibrium.Constant * reactants[1],
                                     products[0] - equilibrium.Constant * reactants[0]};
    };
    const auto root = [](const std::array<double, 3>& p, double low, double high) {
        const auto [a, b, c] = p;
        if (a == 0) {
            return b == 0 ? std::numeric_limits<double>::quiet_NaN() : -c / b;
        }
        const double q = -0.5 * (b + std::copysign(std::sqrt(std::max(b * b - 4 * a * c, 0.0)), b));
        const double first = q / a;
        const double second = q == 0 ? 0 : c / q;
        return first >= low && first <= high
                   ? (second >= low && second <= high && std::abs(second) < std::abs(first) ? second : first)
                   : second;
    };
    // The quotient rises with the extent, so the rest lies below the middle where it is above the constant there.
    const double middle = 0.5 * (lowest + highest);
    const std::array<double, 3> atMiddle = polynomial(middle);
    const double from = atMiddle[2] > 0 ? lowest : highest;
    const double extent =
        std::clamp(root(polynomial(from), lowest - from, highest - from), lowest - from, highest - from);
    if (!std::isfinite(extent)) {
        return false;
    }
    for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
        double& concentration = concentrations[term.Substance];
        concentration = std::max(concentration + term.Coefficient * from + term.Coefficient * extent, 0.0);
    }
    return true;
}

/// Each equilibrium in which a substance of its quotient is absent acts in turn, as it would on its own, so that every
/// such substance is present; from there Newton's steps take them all together.
void TakeInTurn(Scratch<double>& concentrations, std::span<const SystemSubstance> substances, Equilibria equilibria,
                Room& room) {
    for (const SystemEquilibrium& equilibrium : equilibria) {
        if (std::ranges::all_of(equilibrium.Terms, [&](const SystemEquilibrium::Term& term) {
                return substances[term.Substance].IgnoreConcentration ||
                       concentrations[term.Substance] >= SmallestTrace;
            })) {
            continue;
        }
        if (IsQuadratic(equilibrium, substances) && RestAlone(concentrations, substances, equilibrium)) {
            GiveBackTraces(concentrations, substances, equilibrium);
            continue;
        }
        Scratch<CalculatorSubstance> reactants(&room);
        Scratch<CalculatorSubstance> products(&room);
        for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
            (term.Coefficient < 0 ? reactants : products)
                .push_back({concentrations[term.Substance], std::abs(term.Coefficient),
                            substances[term.Substance].IgnoreConcentration});
        }
        if (reactants.empty() || products.empty()) {
            continue;
        }
        EquilibriumReactionDeltaCalculator(equilibrium.Constant).Calculate(reactants, products);
        std::size_t reactant = 0;
        std::size_t product = 0;
        for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
            const CalculatorSubstance& record = term.Coefficient < 0 ? reactants[reactant++] : products[product++];
            concentrations[term.Substance] =
                record.IsUsedUp() ? 0 : record.Concentration + record.CalculatedConcentrationDelta;
        }
        GiveBackTraces(concentrations, substances, equilibrium);
    }
}

/// How far, at the volume that the amounts refer to, the logarithm of the quotient lies from that of the constant; not
/// a number where a substance in the quotient is absent.
double DistanceAtFirstVolume(const SystemEquilibrium& equilibrium, std::span<const double> concentrations,
                             std::span<const SystemSubstance> substances) {
    double distance = -std::log(equilibrium.Constant);
    for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
        if (!substances[term.Substance].IgnoreConcentration) {
            distance += term.Coefficient * std::log(concentrations[term.Substance]);
        }
    }
    return distance;
}

/// Equilibria that share a substance pull it each its own way, and Newton's steps from far off, each of which may take
/// a substance down to a tenth of what it was, take one for each tenfold that a trace must fall, as the hydroxide of a
/// base poured into an acid must fall by millions. Those that rest alone where a quadratic has its root take turns,
/// the ones that follow from the others too, as the acid's base takes up the hydroxide, until none lies far from its
/// constant; it costs a square root each, and leaves Newton's steps the last few digits.
void SettleInTurn(Scratch<double>& concentrations, std::span<const SystemSubstance> substances, Equilibria equilibria) {
    for (int round = 0; round < MostRoundsInTurn; ++round) {
        double farthest = 0;
        for (const SystemEquilibrium& equilibrium : equilibria) {
            if (!IsQuadratic(equilibrium, substances)) {
                continue;
            }
            const double distance = DistanceAtFirstVolume(equilibrium, concentrations, substances);
            if (!(std::abs(distance) <= NearEnough)) {
                farthest = std::max(farthest, std::isnan(distance) ? NearEnough * 2 : std::abs(distance));
                if (RestAlone(concentrations, substances, equilibrium)) {
                    GiveBackTraces(concentrations, substances, equilibrium);
                }
            }
        }
        if (farthest <= NearEnough) {
            return;
        }
    }
}

/// The amounts as they stand in the solve, and the volume that they make.
struct State {
    Scratch<double> Amounts;
    double VolumeRatio = 1;

    void Move(std::span<const SystemSubstance> substances, std::span<const double> change, double length) {
        for (std::size_t i = 0; i < Amounts.size(); ++i) {
            Amounts[i] += length * change[i];
        }
        VolumeRatio = 1;
        for (std::size_t i = 0; i < Amounts.size(); ++i) {
            VolumeRatio += substances[i].VolumePerMole * (Amounts[i] - substances[i].Concentration);
        }
    }
};

/// How far the logarithm of the equilibrium's quotient lies from that of its constant; not a number where a
/// substance in the quotient is absent.
double Distance(const SystemEquilibrium& equilibrium, const State& state, std::span<const SystemSubstance> substances) {
    double distance = -std::log(equilibrium.Constant);
    const double logOfVolume = std::log(state.VolumeRatio);
    for (const SystemEquilibrium::Term& term : equilibrium.Terms) {
        if (!substances[term.Substance].IgnoreConcentration) {
            const double amount = state.Amounts[term.Substance];
            if (!(amount > 0)) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            distance += term.Coefficient * (std::log(amount) - logOfVolume);
        }
    }
    return distance;
}

/// The equilibria that do not follow from those taken before them: their coefficients over the substances in the
/// quotients, less their projections on those of the ones kept, are not nearly nothing. Those whose quotients move
/// least with their extents are taken first: several that each hold the same trace would make the steps' matrix
/// nearly that trace's alone in every row, and its solution lost in the rounding. Where the constants of equilibria
/// that depend on one another disagree, within the share, those taken meet theirs.
Scratch<std::size_t> IndependentOf(Equilibria equilibria, std::span<const SystemSubstance> substances,
                                   std::span<const double> amounts, Room& room) {
    Scratch<double> steepness(equilibria.size(), &room);
    for (std::size_t k = 0; k < equilibria.size(); ++k) {
        for (const SystemEquilibrium::Term& term : equilibria[k].Terms) {
            if (!substances[term.Substance].IgnoreConcentration) {
                steepness[k] += static_cast<double>(term.Coefficient) * term.Coefficient / amounts[term.Substance];
            }
        }
    }
    Scratch<std::size_t> order(equilibria.size(), &room);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&](std::size_t k) { return steepness[k]; });
    Scratch<std::size_t> independent(&room);
    Scratch<Scratch<double>> basis(&room);
    independent.reserve(equilibria.size());
    basis.reserve(equilibria.size());
    for (const std::size_t k : order) {
        Scratch<double> row(substances.size(), &room);
        for (const SystemEquilibrium::Term& term : equilibria[k].Terms) {
            row[term.Substance] = substances[term.Substance].IgnoreConcentration ? 0 : term.Coefficient;
        }
        const auto length = [](const Scratch<double>& v) {
            double sum = 0;
            for (const double x : v) {
                sum += x * x;
            }
            return std::sqrt(sum);
        };
        const double original = length(row);
        for (const Scratch<double>& unit : basis) {
            double projection = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                projection += row[i] * unit[i];
            }
            for (std::size_t i = 0; i < row.size(); ++i) {
                row[i] -= projection * unit[i];
            }
        }
        const double left = length(row);
        if (left > DependenceShare * original) {
            for (double& x : row) {
                x /= left;
            }
            basis.push_back(std::move(row));
            independent.push_back(k);
        }
    }
    return independent;
}

/// Solves `matrix` times x = `right` in place of `right`, by elimination with the largest pivot of each column; false
/// where the matrix is singular.
bool SolveByElimination(Scratch<double>& matrix, Scratch<double>& right) {
    const std::size_t n = right.size();
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row) {
            if (std::abs(matrix[row * n + column]) > std::abs(matrix[pivot * n + column])) {
                pivot = row;
            }
        }
        if (!(std::abs(matrix[pivot * n + column]) > 0) || !std::isfinite(matrix[pivot * n + column])) {
            return false;
        }
        if (pivot != column) {
            for (std::size_t k = 0; k < n; ++k) {
                std::swap(matrix[pivot * n + k], matrix[column * n + k]);
            }
            std::swap(right[pivot], right[column]);
        }
        for (std::size_t row = column + 1; row < n; ++row) {
            const double factor = matrix[row * n + column] / matrix[column * n + column];
            for (std::size_t k = column; k < n; ++k) {
                matrix[row * n + k] -= factor * matrix[column * n + k];
            }
            right[row] -= factor * right[column];
        }
    }
    for (std::size_t row = n; row-- > 0;) {
        for (std::size_t k = row + 1; k < n; ++k) {
            right[row] -= matrix[row * n + k] * right[k];
        }
        right[row] /= matrix[row * n + row];
    }
    return true;
}

/// The dissolved substances that two equilibria both hold, with the product of their two coefficients, for each pair
/// of the independent equilibria, in the order of the first one's terms and then the second's: what the steps' matrix
/// sums over, found once for all the steps.
class SharedTerms {
public:
    struct Pair {
        std::size_t Substance = 0;
        double Coefficients = 0;
    };

    SharedTerms(std::span<const SystemSubstance> substances, Equilibria equilibria,
                std::span<const std::size_t> independent, Room& room)
        : _count(independent.size()), _starts(_count * _count + 1, &room), _pairs(&room) {
        for (std::size_t k = 0; k < _count; ++k) {
            for (std::size_t l = 0; l < _count; ++l) {
                for (const SystemEquilibrium::Term& a : equilibria[independent[k]].Terms) {
                    if (substances[a.Substance].IgnoreConcentration) {
                        continue;
                    }
                    for (const SystemEquilibrium::Term& b : equilibria[independent[l]].Terms) {
                        if (a.Substance == b.Substance) {
                            _pairs.push_back({a.Substance, static_cast<double>(a.Coefficient) * b.Coefficient});
                        }
                    }
                }
                _starts[k * _count + l + 1] = _pairs.size();
            }
        }
    }

    std::span<const Pair> Of(std::size_t k, std::size_t l) const {
        const std::size_t entry = k * _count + l;
        return std::span(_pairs).subspan(_starts[entry], _starts[entry + 1] - _starts[entry]);
    }

private:
    std::size_t _count;
    Scratch<std::size_t> _starts;
    Scratch<Pair> _pairs;
};

/// Newton's method on the extents of the independent equilibria. The logarithm of a quotient rises with an extent by
/// the sum, over the substances in the quotients, of the product of their coefficients over their amount, less what
/// the volume that the extent adds takes from each concentration; the steps are shortened so that no substance runs
/// out.
bool Approach(State& state, std::span<const SystemSubstance> substances, Equilibria equilibria,
              std::span<const std::size_t> independent, Room& room) {
    const std::size_t n = independent.size();
    Scratch<double> matrix(n * n, &room);
    Scratch<double> step(n, &room);
    Scratch<double> change(state.Amounts.size(), &room);
    Scratch<double> logs(state.Amounts.size(), &room);
    Scratch<double> dissolvedCoefficients(n, &room);
    Scratch<double> volumeGrowth(n, &room);
    Scratch<double> logOfConstant(n, &room);
    for (std::size_t k = 0; k < n; ++k) {
        logOfConstant[k] = std::log(equilibria[independent[k]].Constant);
        for (const SystemEquilibrium::Term& term : equilibria[independent[k]].Terms) {
            dissolvedCoefficients[k] += substances[term.Substance].IgnoreConcentration ? 0 : term.Coefficient;
            volumeGrowth[k] += substances[term.Substance].VolumePerMole * term.Coefficient;
        }
    }
    const SharedTerms shared(substances, equilibria, independent, room);
    for (int iteration = 0; iteration < MostNewtonSteps; ++iteration) {
        // Each substance's logarithm once, however many quotients hold it; not a number for one that is absent.
        for (std::size_t i = 0; i < logs.size(); ++i) {
            logs[i] = state.Amounts[i] > 0 ? std::log(state.Amounts[i]) : std::numeric_limits<double>::quiet_NaN();
        }
        const double logOfVolume = std::log(state.VolumeRatio);
        double largest = 0;
        for (std::size_t k = 0; k < n; ++k) {
            double distance = -logOfConstant[k];
            for (const SystemEquilibrium::Term& term : equilibria[independent[k]].Terms) {
                if (!substances[term.Substance].IgnoreConcentration) {
                    distance += term.Coefficient * (logs[term.Substance] - logOfVolume);
                }
            }
            step[k] = -distance;
            if (std::isnan(step[k])) {
                return false;
            }
            largest = std::max(largest, std::abs(step[k]));
        }
        if (largest <= EquilibriumSystem::Precision) {
            return true;
        }
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t l = 0; l < n; ++l) {
                double sum = -dissolvedCoefficients[k] * volumeGrowth[l] / state.VolumeRatio;
                for (const SharedTerms::Pair& pair : shared.Of(k, l)) {
                    sum += pair.Coefficients / state.Amounts[pair.Substance];
                }
                matrix[k * n + l] = sum;
            }
        }
        if (!SolveByElimination(matrix, step)) {
            return false;
        }
        std::ranges::fill(change, 0.0);
        for (std::size_t k = 0; k < n; ++k) {
            for (const SystemEquilibrium::Term& term : equilibria[independent[k]].Terms) {
                change[term.Substance] += term.Coefficient * step[k];
            }
        }
        double length = 1;
        for (std::size_t i = 0; i < change.size(); ++i) {
            if (change[i] < 0) {
                length = std::min(length, (1 - LeftOfADecrease) * state.Amounts[i] / -change[i]);
            }
        }
        if (!(length > 0)) {
            return false;
        }
        state.Move(substances, change, length);
    }
    return false;
}

} // namespace

std::optional<SystemRest> EquilibriumSystem::Solve(std::span<const SystemSubstance> substances,
                                                   std::span<const SystemEquilibrium> equilibria, double share) {
    if (!IsPlain(substances, equilibria)) {
        return std::nullopt;
    }
    std::array<std::byte, 4096> buffer;
    std::pmr::monotonic_buffer_resource room(buffer.data(), buffer.size());
    State state{Scratch<double>(&room)};
    state.Amounts.reserve(substances.size());
    for (const SystemSubstance& substance : substances) {
        state.Amounts.push_back(substance.Concentration);
    }
    try {
        TakeInTurn(state.Amounts, substances, equilibria, room);
    } catch (const PlatformException&) {
        // An equilibrium that fails on its own fails when its rule runs it, and the others are left to themselves.
        return std::nullopt;
    }
    SettleInTurn(state.Amounts, substances, equilibria);
    state.Move(substances, Scratch<double>(substances.size(), &room), 0);
    const Scratch<std::size_t> independent = IndependentOf(equilibria, substances, state.Amounts, room);
    if (independent.empty() || !Approach(state, substances, equilibria, independent, room)) {
        return std::nullopt;
    }
    if (!(state.VolumeRatio > 0) || !std::ranges::all_of(state.Amounts, [](double amount) { return amount >= 0; })) {
        return std::nullopt;
    }
    std::vector<double> distances;
    distances.reserve(equilibria.size());
    for (const SystemEquilibrium& equilibrium : equilibria) {
        distances.push_back(Distance(equilibrium, state, substances));
    }
    const bool everyConstantHolds =
        std::ranges::all_of(distances, [share](double distance) { return std::abs(distance) <= share; });
    return SystemRest{
        {state.Amounts.begin(), state.Amounts.end()}, state.VolumeRatio, everyConstantHolds, std::move(distances)};
}

} // namespace Zemra::Zarar::ViewModels::Rules

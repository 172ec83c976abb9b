#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace {

namespace Doc = Testing::Chemistry;
using Zemra::Zarar::ViewModels::Substances::Mixture;

/// Settled vessels of salt water under rules of which only the first has anything to work on.
class ChemistryLab : public Testing::EngineFixture {
public:
    ChemistryLab(int vesselCount, int ruleCount) {
        std::string vessels;
        for (int i = 0; i < vesselCount; ++i) {
            vessels += Doc::Vessel(Format("V{0}", i), {Doc::Water(1), {"Na", 0.1}});
        }
        std::string rules = Doc::Reaction("Water = H + OH", "1e-14");
        for (int i = 1; i < ruleCount; ++i) {
            rules += Doc::Reaction("Ag + Cl = AgCl");
        }
        StartScene(vessels, Doc::SubstanceTypes() + "<Rules>" + rules + "</Rules>");
        RunFor(1);
    }

    Bench::Rounds IdleStepRounds() {
        return Bench::RoundsOf([this] { Step(); });
    }

    /// A pour moves a little in each fixed step, between frames that have walked the rest of the lab, so each step
    /// finds the vessels and rules out of the processor's caches.
    double SecondsOfPouringStep() {
        return Bench::SecondsFromEmptyCaches([this] {
            Zemra::Zarar::Helpers::Substances::SubstanceHelper::TransferMixture(
                Find<Mixture>("V0Mixture"), Find<Mixture>("V1Mixture"), 1e-5, FixedStep);
            Step();
        });
    }

private:
    void TestBody() override {}
};

/// 25 mL of 0.1 M acetic acid with so many millilitres of 0.1 M NaOH, under the water's, the acid's and the base's
/// equilibria. The acid and the base come into water at rest once the lab has started, whose first steps are not
/// timed, so that the rules' every run on them is.
class AceticTitration : public Testing::EngineFixture {
public:
    static constexpr double Points[] = {0, 5, 12.5, 20, 24, 24.9, 25, 25.1, 30};

    explicit AceticTitration(double millilitres) {
        StartScene(Doc::Vessel("V", {Doc::Water(0.025 + millilitres / 1000)}),
                   Doc::SubstanceTypes() + "<Rules>" + Doc::Reaction("Water = H + OH", "1e-14") +
                       Doc::Reaction("HA = H + A", "1.8e-5") + Doc::Reaction("A + Water = HA + OH", "5.5556e-10") +
                       "</Rules>");
        StepToRest();
        Mixture& mixture = Find<Mixture>("VMixture");
        mixture.Add(Find<Zemra::Zarar::ViewModels::Substances::SubstanceType>("HA"), 0.0025);
        if (millilitres > 0) {
            mixture.Add(Find<Zemra::Zarar::ViewModels::Substances::SubstanceType>("OH"), millilitres / 10000);
        }
    }

    bool IsAtRest() const {
        return std::ranges::none_of(*GetEngine().GetRules(), [](const Ptr<Zemra::Zarar::ViewModels::Rules::Rule> rule) {
            const auto reaction = Cast<Zemra::Zarar::ViewModels::Rules::ReactionRule>(rule);
            return reaction && reaction->HasWork();
        });
    }

    /// Steps until no reaction has anything left to look at.
    void StepToRest() {
        for (int step = 0; step < 1000 && !IsAtRest(); ++step) {
            Step();
        }
        if (!IsAtRest()) {
            throw InvalidOperationException("The titration did not rest.");
        }
    }

    /// The steps from the pour to the last in which a rule acts, or all of them where the rules have not come to rest
    /// by then. It is never fewer than the steps in which a rule acts after the pH has settled.
    int StepsToRestAfterThePour() {
        constexpr int Steps = 40;
        int steps = 0;
        for (int step = 0; step < Steps; ++step) {
            Log.Clear();
            Step();
            steps = Log.Contains("Executing Rule") ? step + 1 : steps;
        }
        return IsAtRest() ? steps : Steps;
    }

private:
    void TestBody() override {}
};

/// The yardstick, one search of one equilibrium as the rules searched before their savings: the whole range halved,
/// the quotient worked out with a power of each factor at each middle. It is written out here rather than taken from
/// the rules, so that what makes their searches cheaper leaves the yardstick as it was.
namespace Yardstick {

struct Reagent {
    double Concentration = 0;
    int Coefficient = 1;
    double Delta = 0;
};

using Side = std::span<Reagent>;

double ExtentThatUsesUp(const Reagent& reagent) {
    return reagent.Concentration / reagent.Coefficient;
}

double LargestExtent(Side consumed) {
    double largest = std::numeric_limits<double>::infinity();
    for (const Reagent& reagent : consumed) {
        const double extent = ExtentThatUsesUp(reagent);
        largest = extent < largest || std::isnan(extent) ? extent : largest;
    }
    return largest;
}

double ActivityProduct(Side side, double extent) {
    double product = 1;
    for (const Reagent& reagent : side) {
        const double concentration =
            -extent == ExtentThatUsesUp(reagent) ? 0 : reagent.Concentration + reagent.Coefficient * extent;
        product *= std::pow(std::max(concentration, 0.0), reagent.Coefficient);
    }
    return product;
}

double QuotientAt(Side reactants, Side products, double extent) {
    const double numerator = ActivityProduct(products, extent);
    const double denominator = ActivityProduct(reactants, -extent);
    if (std::abs(denominator) < std::numeric_limits<double>::denorm_min()) {
        return numerator > 0 ? std::numeric_limits<double>::max() : 0;
    }
    return numerator / denominator;
}

void Search(Side reactants, Side products, double constant) {
    const std::function<double(double)> f = [&](double x) { return QuotientAt(reactants, products, x) - constant; };
    const double lowest = -LargestExtent(products);
    const double highest = LargestExtent(reactants);
    const double slope = QuotientAt(reactants, products, highest) - QuotientAt(reactants, products, lowest);
    double from = lowest;
    double to = highest;
    double middle = (from + to) * 0.5;
    for (int step = 1; step <= 999 && to - from > 1e-15; ++step) {
        const double y = f(middle);
        if (std::isnan(y)) {
            throw InvalidOperationException("The yardstick's search met no number.");
        }
        ((y < 0 && slope > 0) || (y >= 0 && slope <= 0) ? from : to) = middle;
        if (std::exchange(middle, (to + from) * 0.5) == (to + from) * 0.5) {
            break;
        }
    }
    for (Reagent& reactant : reactants) {
        reactant.Delta = -middle * reactant.Coefficient;
    }
    for (Reagent& product : products) {
        product.Delta = middle * product.Coefficient;
    }
}

} // namespace Yardstick

Bench::Rounds OneBisectionRounds() {
    return Bench::RoundsOf([] {
        Yardstick::Reagent reactants[] = {{0.1, 1}};
        Yardstick::Reagent products[] = {{1e-7, 1}, {0, 1}};
        Yardstick::Search(reactants, products, 1.8e-5);
        benchmark::DoNotOptimize(products[0].Delta);
    });
}

/// A lab of its own for each measurement: the process holds one engine at a time.
double InFreshLab(int vesselCount, int ruleCount, double (ChemistryLab::*measure)()) {
    Testing::EndTest();
    Testing::BeginTest();
    ChemistryLab lab(vesselCount, ruleCount);
    return (lab.*measure)();
}

/// The idle step's rounds in a lab of its own, which they keep.
Bench::Rounds IdleStepsInALabOf(int vesselCount, int ruleCount) {
    const auto lab = std::make_shared<ChemistryLab>(vesselCount, ruleCount);
    Bench::Rounds steps = lab->IdleStepRounds();
    return {[lab, time = std::move(steps.Time)] { return time(); }, steps.Count};
}

} // namespace

// Timed one after the other, each lab can fall in a stretch of the machine's speed of its own: both labs are ready
// at once, each in a process of its own, and their rounds are taken in turn.
RATIO(IdleStepWith400MixturesAnd50RulesAgainst4And2, 2) {
    return Bench::RatioInTurns([] { return IdleStepsInALabOf(4, 2); }, [] { return IdleStepsInALabOf(400, 50); });
}

RATIO(PouringStepGrowthInMixtures, Bench::LinearLimit) {
    return Bench::GrowthOf(100, [](int size) { return InFreshLab(size, 10, &ChemistryLab::SecondsOfPouringStep); });
}

// Each point of the titration from its first step until its equilibria rest, against one search of one equilibrium;
// the worst point counts. The limit is the figure asked for, not yet reached (see docs/benchmarks.md).
RATIO(AceticTitrationToRestAgainstOneBisection, 15) {
    double worst = 0;
    for (const double millilitres : AceticTitration::Points) {
        std::unique_ptr<AceticTitration> lab;
        const Bench::Rounds toRest = Bench::RoundsOfPrepared([&] {
            lab.reset();
            Testing::EndTest();
            Testing::BeginTest();
            lab = std::make_unique<AceticTitration>(millilitres);
            return [&] { lab->StepToRest(); };
        });
        worst = std::max(worst, Bench::RatioOfRoundsInTurns(OneBisectionRounds(), toRest));
        lab.reset();
    }
    return worst;
}

// The steps that each point of the titration takes to rest once its acid and base are poured; the worst point counts.
RATIO(AceticTitrationStepsToRest, 2) {
    int worst = 0;
    for (const double millilitres : AceticTitration::Points) {
        Testing::EndTest();
        Testing::BeginTest();
        AceticTitration lab(millilitres);
        worst = std::max(worst, lab.StepsToRestAfterThePour());
    }
    return worst;
}

#include <memory>

#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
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

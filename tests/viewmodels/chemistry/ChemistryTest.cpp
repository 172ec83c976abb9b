#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <tuple>

#include "core/collections/ObservableCollection.h"
#include "core/properties/DependencyPropertyTransaction.h"
#include "core/properties/GlobalPropertyHandlers.h"
#include "kit/text/Text.h"
#include "model/chemistry/SubstanceModels.h"
#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/rules/EquilibriumSystem.h"
#include "viewmodels/chemistry/rules/MixtureTransferRule.h"
#include "viewmodels/chemistry/rules/ReactionCalculators.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/rules/SolutionRule.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatterHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentKindHelper.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::ViewModels {
namespace {

namespace Doc = Testing::Chemistry;
namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Doc::Oil;
using Doc::Reaction;
using Doc::Vessel;
using Doc::Water;
using Substances::Mixture;
using Substances::SubstanceType;
using Testing::FailureOf;

const std::string WaterRule = Reaction("Water = H + OH", "1e-14");
const std::string AceticRules =
    WaterRule + Reaction("HA = H + A", "1.8e-5") + Reaction("A + Water = HA + OH", "5.5556e-10");
const std::string OilAndWaterRule = R"(<PhaseSeparationRule><Phase1 Type="Water"><AssociatedSubstances>
    <AssociatedSubstance Type="Na"/><AssociatedSubstance Type="Cl"/></AssociatedSubstances></Phase1>
    <Phase2 Type="Oil"/></PhaseSeparationRule>)";
const std::string SaltRule = R"(<SolutionRule SolventType="Water" SolubilityExpression="0.359">
    <UndissolvedSolute SubstanceType="NaCl"/>
    <DissolvedSolute><Reagent SubstanceType="Na"/><Reagent SubstanceType="Cl"/></DissolvedSolute></SolutionRule>)";
/// Calcium chloride gives two chloride ions for each calcium ion, and water takes up 745 g of it a litre.
const std::string CalciumChlorideRule = R"(<SolutionRule SolventType="Water" SolubilityExpression="0.745">
    <UndissolvedSolute SubstanceType="CaCl2"/>
    <DissolvedSolute><Reagent SubstanceType="Ca"/><Reagent SubstanceType="Cl" Coefficient="2"/></DissolvedSolute>
    </SolutionRule>)";
/// The substance types of the tests' documents, with solid calcium chloride.
std::string TypesWithCalciumChloride() {
    std::string types = Doc::SubstanceTypes();
    types.insert(types.find("</SubstanceTypes>"),
                 R"(<SubstanceType Id="CaCl2" MolarMassExpression="0.110979" DensityExpression="2.15"
                                  StateOfMatterExpression="Solid"/>)");
    return types;
}
/// The salt rule with more attributes.
std::string SaltRuleWith(const std::string& attributes) {
    const std::string opening = "<SolutionRule ";
    return opening + attributes + " " + SaltRule.substr(opening.size());
}

class ChemistryTest : public Testing::EngineFixture {
protected:
    void StartLab(const std::string& vessels, const std::string& rules = {}, const std::string& more = {}) {
        StartScene(vessels, Doc::SubstanceTypes() + "<Rules>" + rules + "</Rules>" + more);
    }

    /// Declares actions that a test invokes by their ids.
    static std::string Script(const std::string& actions) {
        return R"(<MessageHandlers><MessageHandler Message="M"><Actions>)" + actions +
               "</Actions></MessageHandler></MessageHandlers>";
    }

    Substances::MixtureCollection& Layers(const std::string& vessel) { return *Find<Container>(vessel).GetMixtures(); }
    Mixture& In(const std::string& vessel) { return *Layers(vessel).GetDefaultMixture(); }

    double Moles(const std::string& vessel, const std::string& type) {
        const auto substance = SubstanceHelper::FindSubstance(In(vessel), Find<SubstanceType>(type));
        return substance ? substance->GetMoles() : 0;
    }

    double Concentration(const std::string& vessel, const std::string& type) {
        return SubstanceHelper::GetConcentration(In(vessel), Find<SubstanceType>(type));
    }

    double Ph(const std::string& vessel) { return -std::log10(Concentration(vessel, "H")); }

    bool HaveReactionsWork() const {
        return std::ranges::any_of(*GetEngine().GetRules(), [](const Ptr<Rules::Rule> rule) {
            const auto reaction = Cast<Rules::ReactionRule>(rule);
            return reaction && reaction->HasWork();
        });
    }

    struct AcidAndCharge {
        double TotalAcid;
        double Charge;
    };

    /// Each equilibrium at work on the vessel's layer, looking at it now, would find it holding, or change nothing by
    /// more than a ten-thousandth of it: a rule that took the rest that another's run found as its own would have
    /// changed nothing that it leaves unchanged.
    void ExpectEveryEquilibriumOnToFindItHolding(const std::string& vessel, const std::string& stage) {
        constexpr double Share = 1e-4;
        Mixture& layer = In(vessel);
        for (const Ptr<Rules::Rule> rule : *GetEngine().GetRules()) {
            const auto reaction = Cast<Rules::ReactionRule>(rule);
            if (!reaction || reaction->GetType() != Model::Enums::ReactionRuleType::Equilibrium ||
                !reaction->IsAppliedTo(layer)) {
                continue;
            }
            const auto records = [&](const BaseCollection<Rules::Reagent>& reagents) {
                std::vector<Rules::CalculatorSubstance> side;
                for (const Ptr<Rules::Reagent> reagent : reagents) {
                    const auto substance = SubstanceHelper::FindSubstance(layer, *reagent->GetSubstanceType());
                    side.push_back({SubstanceHelper::GetConcentration(layer, substance), reagent->GetCoefficient(),
                                    substance && (substance->IsSolvent() || substance->GetStateOfMatter() ==
                                                                                Model::Enums::StateOfMatter::Solid)});
                }
                return side;
            };
            std::vector<Rules::CalculatorSubstance> reactants = records(*reaction->GetReactants());
            std::vector<Rules::CalculatorSubstance> products = records(*reaction->GetProducts());
            const Rules::EquilibriumReactionDeltaCalculator calculator(reaction->GetEquilibriumConstant());
            if (calculator.HoldsWithin(reactants, products, Share)) {
                continue;
            }
            calculator.Calculate(reactants, products);
            for (const auto* side : {&reactants, &products}) {
                for (const Rules::CalculatorSubstance& record : *side) {
                    EXPECT_LE(std::abs(record.CalculatedConcentrationDelta), Share * record.Concentration)
                        << stage << ": the equilibrium of constant " << reaction->GetEquilibriumConstant();
                }
            }
        }
    }

    /// A layer's totals are what its substances add up to, in their order, worked out here apart from the layer.
    static void ExpectTotalsOfItsSubstances(const Mixture& layer, const std::string& stage) {
        using enum Model::Enums::StateOfMatter;
        double mass = 0;
        double volume = 0;
        double weight = 0;
        std::map<Model::Enums::StateOfMatter, double> volumeIn;
        for (const Ptr<Substances::Substance> substance : *layer.GetSubstances()) {
            mass += substance->GetMass();
            volume += substance->GetVolume();
            weight += substance->GetVolume() * substance->GetColorStrength();
            volumeIn[substance->GetStateOfMatter()] += substance->GetVolume();
        }
        Model::Color color = weight == 0 ? Model::Color::WhiteClear() : Model::Color::Clear();
        for (const Ptr<Substances::Substance> substance : *layer.GetSubstances()) {
            if (weight != 0) {
                color =
                    color + substance->GetColor() * (substance->GetColorStrength() * substance->GetVolume() / weight);
            }
        }
        const double solid = volumeIn[Solid];
        const double liquid = volumeIn[Liquid];
        const double gas = volumeIn[Gas];
        EXPECT_EQ(layer.GetMass(), mass) << stage;
        EXPECT_EQ(layer.GetVolume(), volume) << stage;
        EXPECT_EQ(layer.GetDensity(), volume == 0 ? 0 : mass / volume) << stage;
        EXPECT_EQ(layer.GetColor(), color) << stage;
        EXPECT_EQ(layer.GetStateOfMatter(), solid > liquid && solid > gas ? Solid : (gas > liquid ? Gas : Liquid))
            << stage;
    }

    /// Steps through what was just poured into "V": the step runs at most one rule and the five after it none, no
    /// rule is left with work, and the acid's total and the charge stay what the pour made them. Gives those.
    AcidAndCharge StepThroughAPour(const std::string& stage) {
        const double totalAcid = Moles("V", "HA") + Moles("V", "A");
        const double charge = Moles("V", "H") - Moles("V", "OH") - Moles("V", "A");
        Log.Clear();
        Step();
        EXPECT_LE(std::ranges::count_if(
                      Log.Messages(),
                      [](const std::string& line) { return line.find("Executing Rule") != std::string::npos; }),
                  1)
            << stage;
        ExpectEveryEquilibriumOnToFindItHolding("V", stage);
        Log.Clear();
        Step(5);
        EXPECT_FALSE(Log.Contains("Executing Rule")) << stage;
        EXPECT_FALSE(HaveReactionsWork()) << stage;
        const double scale = totalAcid + std::abs(charge) + Moles("V", "H") + Moles("V", "OH");
        EXPECT_NEAR(Moles("V", "HA") + Moles("V", "A"), totalAcid, 1e-12 * scale) << stage;
        EXPECT_NEAR(Moles("V", "H") - Moles("V", "OH") - Moles("V", "A"), charge, 1e-12 * scale) << stage;
        return {totalAcid, charge};
    }

    /// 25 mL of a 0.1 M acid with so many millilitres of 0.1 M NaOH.
    static std::string Titrated(const std::string& id, const std::string& acid, double millilitres) {
        return Vessel(id, {Water(0.025 + millilitres / 1000), {acid, 0.0025}, {"OH", millilitres / 10000}});
    }
};

TEST_F(ChemistryTest, AcidsAndBasesReachTheTextbookPh) {
    const std::pair<std::string, double> cases[] = {
        {Vessel("V", {Water(1)}), 7.0},    {Vessel("V", {Water(1), {"H", 1e-8}}), 6.98},
        {Titrated("V", "H", 0), 1.0},      {Titrated("V", "H", 12.5), 1.477},
        {Titrated("V", "H", 24.9), 3.698}, {Titrated("V", "H", 25), 7.0},
        {Titrated("V", "H", 25.1), 10.3},  {Titrated("V", "H", 50), 12.523},
        {Titrated("V", "HA", 0), 2.875},   {Titrated("V", "HA", 12.5), 4.745},
        {Titrated("V", "HA", 24), 6.125},  {Titrated("V", "HA", 25), 8.722},
    };
    for (const auto& [vessel, ph] : cases) {
        StartLab(vessel, AceticRules);
        RunFor(2);
        EXPECT_NEAR(Ph("V"), ph, 0.01) << vessel;
        Stop();
    }
}

/// Three acid-base equilibria of which one is the water's over the acid's, each constant rounded on its own: no mixture
/// meets all three exactly. Once the pH has settled within 0.001, the rules rest within two steps, and for good, at
/// every point of the titration and for constants that agree to five digits.
TEST_F(ChemistryTest, AcidBaseEquilibriaRestOnceThePhHolds) {
    constexpr int Steps = 40;
    const struct {
        std::string Ka;
        std::string Kb;
    } acids[] = {{"1.8e-5", "5.5556e-10"},
                 {"1.8e-5", "5.5555555555555556e-10"},
                 {"6.3e-5", "1.5873e-10"},
                 {"1.75e-5", "5.7143e-10"}};
    for (const auto& [ka, kb] : acids) {
        const std::string rules = WaterRule + Reaction("HA = H + A", ka) + Reaction("A + Water = HA + OH", kb);
        for (const double millilitres :
             {0.0, 2.5, 5.0, 10.0, 12.5, 20.0, 24.0, 24.9, 24.99, 25.0, 25.01, 25.1, 30.0, 50.0}) {
            StartLab(Titrated("V", "HA", millilitres), rules);
            std::vector<double> ph;
            std::vector<bool> acted;
            for (int step = 0; step < Steps; ++step) {
                Log.Clear();
                Step();
                acted.push_back(Log.Contains("Executing Rule"));
                ph.push_back(Ph("V"));
            }
            int settled = Steps - 1;
            while (settled > 0 && std::abs(ph[settled - 1] - ph.back()) <= 0.001) {
                --settled;
            }
            int lastActing = -1;
            for (int step = 0; step < Steps; ++step) {
                lastActing = acted[step] ? step : lastActing;
            }
            EXPECT_LE(lastActing - settled, 2) << ka << " " << kb << " at " << millilitres << " mL";
            EXPECT_LT(lastActing, Steps / 2) << ka << " " << kb << " at " << millilitres << " mL";
            Stop();
        }
    }
}

/// The pH of water with a weak acid HA, its salt A, a strong acid H and a strong base OH, worked out apart from the
/// rules: the charge [H] - [OH] - [A] is what the amounts begin with and no reaction changes it, [H][OH] is the water's
/// constant and [H][A] / [HA] the acid's, so [H] is the root of h - Kw / h - total acid * Ka / (Ka + h) = charge, which
/// rises with h.
double PhWorkedOutApart(double ka, double litres, double acid, double salt, double strongAcid, double strongBase) {
    constexpr double Kw = 1e-14;
    const double charge = (strongAcid - strongBase - salt) / litres;
    const double totalAcid = (acid + salt) / litres;
    double low = -16;
    double high = 2;
    for (int halving = 0; halving < 200; ++halving) {
        const double middle = (low + high) / 2;
        const double h = std::pow(10.0, middle);
        (h - Kw / h - totalAcid * ka / (ka + h) < charge ? low : high) = middle;
    }
    return -(low + high) / 2;
}

/// Four weak acids whose base constants are the water's over theirs, exact or rounded to five digits.
const struct WeakAcid {
    double Ka;
    std::string Kb;
} WeakAcids[] = {
    {1.8e-5, "5.5556e-10"}, {1.8e-5, "5.5555555555555556e-10"}, {6.3e-5, "1.5873e-10"}, {1.75e-5, "5.7143e-10"}};

/// Litres of water with moles of a weak acid, its salt, a strong acid and a strong base.
struct AcidBaseMixture {
    const char* Name;
    double Litres;
    double Acid;
    double Salt;
    double StrongAcid;
    double StrongBase;
};

/// Water, a strong acid and base, a weak acid, its salt, buffers, dilutions and points of a titration.
const AcidBaseMixture AcidBaseMixtures[] = {
    {"water", 1, 0, 0, 0, 0},
    {"a strong acid", 1, 0, 0, 0.01, 0},
    {"a strong base", 1, 0, 0, 0, 0.01},
    {"a weak acid", 0.025, 0.0025, 0, 0, 0},
    {"the weak acid diluted tenfold", 0.25, 0.0025, 0, 0, 0},
    {"the weak acid diluted ten thousandfold", 25, 0.0025, 0, 0, 0},
    {"its salt", 0.025, 0, 0.0025, 0, 0},
    {"its salt diluted a hundredfold", 2.5, 0, 0.0025, 0, 0},
    {"a buffer", 0.05, 0.0025, 0.0025, 0, 0},
    {"the buffer with a strong acid", 0.05, 0.0025, 0.0025, 0.0005, 0},
    {"the buffer with a strong base", 0.05, 0.0025, 0.0025, 0, 0.0005},
    {"the salt with as much strong acid", 0.05, 0, 0.0025, 0.0025, 0},
    {"the weak acid with 5 mL of the base", 0.030, 0.0025, 0, 0, 0.0005},
    {"with 12.5 mL", 0.0375, 0.0025, 0, 0, 0.00125},
    {"with 24.9 mL", 0.0499, 0.0025, 0, 0, 0.00249},
    {"with 25 mL", 0.05, 0.0025, 0, 0, 0.0025},
    {"with 25.1 mL", 0.0501, 0.0025, 0, 0, 0.00251},
    {"with 30 mL", 0.055, 0.0025, 0, 0, 0.003},
};

/// Acids, bases, their salt, buffers and dilutions, each through the water's, the acid's and the base's equilibria,
/// for four weak acids whose base constants are the water's over theirs, exact or rounded to five digits: each mixture
/// comes to the pH that its amounts give and rests within a few steps, in at most two of them after its pH has settled
/// within 0.001, and then stays as it is; a drop of strong acid after that moves it to the pH of its new amounts in the
/// same way.
TEST_F(ChemistryTest, EveryAcidBaseMixtureRestsAtThePhThatItsAmountsGive) {
    constexpr int RestWithin = 6;
    constexpr int StepsAtRest = 20;
    const char* const types[] = {"Water", "H", "OH", "HA", "A"};
    for (const auto& [ka, kb] : WeakAcids) {
        const std::string rules =
            WaterRule + Reaction("HA = H + A", Format("{0}", ka)) + Reaction("A + Water = HA + OH", kb);
        for (const auto& [mixture, litres, acid, salt, strongAcid, strongBase] : AcidBaseMixtures) {
            const std::string name = Format("{0} (Ka {1}, Kb {2})", mixture, ka, kb);
            StartLab(Vessel("V", {Water(litres), {"HA", acid}, {"A", salt}, {"H", strongAcid}, {"OH", strongBase}}),
                     rules);
            const auto comesToRestAt = [&](double addedAcid, const std::string& stage) {
                std::vector<double> ph;
                int lastActing = -1;
                while (static_cast<int>(ph.size()) < RestWithin && (ph.empty() || HaveReactionsWork())) {
                    Log.Clear();
                    Step();
                    lastActing = Log.Contains("Executing Rule") ? static_cast<int>(ph.size()) : lastActing;
                    ph.push_back(Ph("V"));
                }
                EXPECT_FALSE(HaveReactionsWork()) << stage << ": not at rest after " << RestWithin << " steps";
                int settled = static_cast<int>(ph.size()) - 1;
                while (settled > 0 && std::abs(ph[settled - 1] - ph.back()) <= 0.001) {
                    --settled;
                }
                EXPECT_LE(lastActing - settled, 2) << stage;
                EXPECT_NEAR(Ph("V"), PhWorkedOutApart(ka, litres, acid, salt, strongAcid + addedAcid, strongBase),
                            0.002)
                    << stage;

                std::vector<double> moles;
                for (const char* type : types) {
                    moles.push_back(Moles("V", type));
                }
                Log.Clear();
                Step(StepsAtRest);
                EXPECT_FALSE(Log.Contains("Executing Rule")) << stage;
                for (int i = 0; const char* type : types) {
                    EXPECT_EQ(Moles("V", type), moles[i++]) << stage << ": " << type;
                }
            };
            comesToRestAt(0, name);
            const double drop = std::max(0.01 * (acid + salt + strongAcid + strongBase), 1e-7);
            In("V").Add(Find<SubstanceType>("H"), drop);
            comesToRestAt(drop, name + " and a drop of strong acid");
            Stop();
        }
    }
}

/// The water's, an acid's and its base's equilibria share the hydrogen and hydroxide ions: each on its own moves them
/// from where the others left them. An acid, its salt, a strong acid and a strong base poured into water at rest, and
/// then a drop of strong acid, come to the pH of their amounts, which the reacting volume after the reaction and the
/// amounts give, in the one run of the first rule that the change wakes; the others find their equilibria holding, and
/// nothing acts after. The same holds without the base's equilibrium, which follows from the other two.
TEST_F(ChemistryTest, EquilibriaThatShareASubstanceRestTogetherInOneRun) {
    for (const auto& [ka, kb] : WeakAcids) {
        for (const bool withBase : {true, false}) {
            const std::string rules = WaterRule + Reaction("HA = H + A", Format("{0}", ka)) +
                                      (withBase ? Reaction("A + Water = HA + OH", kb) : "");
            for (const auto& [mixture, litres, acid, salt, strongAcid, strongBase] : AcidBaseMixtures) {
                const std::string name = Format("{0} (Ka {1}, Kb {2})", mixture, ka, withBase ? kb : "none");
                StartLab(Vessel("V", {Water(litres)}), rules);
                RunFor(0.1);
                const auto pour = [&](const std::vector<std::pair<const char*, double>>& amounts,
                                      const std::string& stage) {
                    for (const auto& [type, amount] : amounts) {
                        if (amount > 0) {
                            In("V").Add(Find<SubstanceType>(type), amount);
                        }
                    }
                    const auto [totalAcid, charge] = StepThroughAPour(stage);
                    // The water's equilibrium on its own ends within its search's resolution.
                    if (totalAcid > 0) {
                        const double volume = SubstanceHelper::GetMixtureVolume(In("V"));
                        EXPECT_NEAR(Ph("V"), PhWorkedOutApart(ka, volume, totalAcid, 0, charge, 0), 1e-5) << stage;
                    }
                };
                pour({{"HA", acid}, {"A", salt}, {"H", strongAcid}, {"OH", strongBase}}, name);
                pour({{"H", std::max(0.01 * (acid + salt + strongAcid + strongBase), 1e-7)}}, name + " and a drop");
                Stop();
            }
        }
    }
}

/// Titrations of a strong, a weak and a very weak acid at 1, 0.1 and 0.0001 M, with the base poured after the acid, the
/// acid after the base, or the base in three portions: after each pour one run of the rule that it wakes brings the
/// layer to the pH of its amounts and nothing acts after, each acid's total and the charge are what the pours made
/// them, and a save taken there is the same once resumed.
TEST_F(ChemistryTest, TitrationsOfAnyAcidStrengthConcentrationAndOrderOfPouringRestAtThePhOfTheirAmounts) {
    const struct {
        double Ka;
        const char* Kb;
    } acids[] = {{1e-2, "1e-12"}, {1.8e-5, "5.5556e-10"}, {6.2e-10, "1.6129e-5"}};
    enum class Order { BaseAfterAcid, AcidAfterBase, BaseInThreePortions };
    // The time that the rules gather towards their next actions runs on with the clock.
    static const std::regex times{R"re( (CurrentTime|StartTime|ElapsedTime|SecondsSinceIteration|AccumulatedTime|)re"
                                  R"re(LayerOrderSeconds|LayerMergeSeconds)="[^"]*")re"};
    for (const auto& [ka, kb] : acids) {
        const std::string rules =
            WaterRule + Reaction("HA = H + A", Format("{0}", ka)) + Reaction("A + Water = HA + OH", kb);
        for (const double molarity : {1.0, 0.1, 1e-4}) {
            for (const double equivalents : {0.0, 0.5, 0.99, 1.0, 1.01, 1.5}) {
                for (const Order order : {Order::BaseAfterAcid, Order::AcidAfterBase, Order::BaseInThreePortions}) {
                    const double acid = molarity * 0.025;
                    const double base = equivalents * acid;
                    const std::string name = Format("Ka {0}, {1} M, {2} equivalents of base, order {3}", ka, molarity,
                                                    equivalents, static_cast<int>(order));
                    StartLab(Vessel("V", {Water(0.025 * (1 + equivalents))}), rules);
                    RunFor(0.1);
                    const auto pour = [&](const char* type, double moles, const std::string& stage) {
                        if (!(moles > 0) || HasFailure()) {
                            return;
                        }
                        In("V").Add(Find<SubstanceType>(type), moles);
                        const auto [totalAcid, charge] = StepThroughAPour(stage);
                        // Where the acid is nearly all taken up, what is left of it is written as a change of its
                        // amount, and keeps the digits of that: its quotient lies within the rules' share. The water's
                        // equilibrium on its own, before the acid is in, ends within its search's resolution of a
                        // femtomole a litre.
                        const double volume = SubstanceHelper::GetMixtureVolume(In("V"));
                        const double ph = PhWorkedOutApart(ka, volume, totalAcid, 0, charge, 0);
                        if (totalAcid > 0) {
                            EXPECT_NEAR(Ph("V"), ph, 1e-4) << stage;
                        } else {
                            EXPECT_NEAR(Concentration("V", "H"), std::pow(10.0, -ph), 2e-15) << stage;
                        }

                        const std::string saved = Save();
                        Resume(saved);
                        Log.Clear();
                        Step(5);
                        EXPECT_FALSE(Log.Contains("Executing Rule")) << stage << ", resumed";
                        EXPECT_EQ(std::regex_replace(Save(), times, ""), std::regex_replace(saved, times, ""))
                            << stage << ", resumed";
                    };
                    if (order == Order::AcidAfterBase) {
                        pour("OH", base, name + ", the base");
                        pour("HA", acid, name + ", the acid");
                    } else {
                        pour("HA", acid, name + ", the acid");
                        const int portions = order == Order::BaseInThreePortions ? 3 : 1;
                        for (int portion = 1; portion <= portions; ++portion) {
                            pour("OH", base / portions, Format("{0}, portion {1} of the base", name, portion));
                        }
                    }
                    Stop();
                }
            }
        }
    }
}

/// An acid poured into water at rest wakes the acid's rule, whose run brings the water's equilibrium and the base's to
/// rest with its own: the water's rule, which runs before it and hears of its write, and the base's, whose first run it
/// is, find nothing to do, and after that one step no rule has anything left to look at.
TEST_F(ChemistryTest, AnAcidPouredIntoWaterRestsInTheStepInWhichItsRuleActs) {
    for (const auto& [ka, kb] : WeakAcids) {
        const std::string rules =
            WaterRule + Reaction("HA = H + A", Format("{0}", ka)) + Reaction("A + Water = HA + OH", kb);
        for (const double moles : {0.0025, 0.25, 2.5e-6}) {
            const std::string name = Format("{0} mol of the acid of Ka {1}", moles, ka);
            StartLab(Vessel("V", {Water(0.025)}), rules);
            RunFor(0.1);
            In("V").Add(Find<SubstanceType>("HA"), moles);
            Log.Clear();
            Step();
            EXPECT_EQ(Log.Messages().size(), 1) << name;
            EXPECT_FALSE(HaveReactionsWork()) << name;
            const double volume = SubstanceHelper::GetMixtureVolume(In("V"));
            EXPECT_NEAR(Ph("V"), PhWorkedOutApart(ka, volume, moles, 0, 0, 0), 1e-5) << name;
            Stop();
        }
    }
}

/// The acid's and the base's rules, whose first runs come after the water's rule found a rest for all three, take that
/// rest as theirs only while their equilibria are what the water's rule read: where a handler of its writes changes
/// the acid's constant, its type, or a reagent's coefficient or substance, the acid's rule works its reaction out anew
/// and acts.
TEST_F(ChemistryTest, ARestFoundWithAnotherRuleServesOnlyTheEquilibriumThatItWasFoundFor) {
    const struct {
        const char* Name;
        std::function<void(Rules::ReactionRule&)> Change;
    } cases[] = {
        {"nothing", nullptr},
        {"its constant", [](Rules::ReactionRule& rule) { rule.SetEquilibriumConstant(1.8e-4); }},
        {"its type", [](Rules::ReactionRule& rule) { rule.SetType(Model::Enums::ReactionRuleType::Forward); }},
        {"a coefficient", [](Rules::ReactionRule& rule) { rule.GetProducts()->GetItem(1)->SetCoefficient(2); }},
        {"a substance",
         [this](Rules::ReactionRule& rule) {
             rule.GetReactants()->GetItem(0)->SetSubstanceType(Find<SubstanceType>("Na"));
         }},
    };
    for (const auto& [name, change] : cases) {
        StartLab(Vessel("V", {Water(0.025), {"Na", 0.001}}), AceticRules);
        RunFor(0.1);
        const auto acid = Cast<Rules::ReactionRule>(GetEngine().GetRules()->GetItem(1));
        ASSERT_TRUE(acid) << name;
        In("V").Add(Find<SubstanceType>("HA"), 0.0025);
        In("V").Add(Find<SubstanceType>("OH"), 0.00125);
        bool isDone = false;
        In("V").AddHandler(Mixture::MassProperty, {Testing::Owner(), [&] {
                                                       if (change && !std::exchange(isDone, true)) {
                                                           change(*acid);
                                                       }
                                                   }});
        Log.Clear();
        Step();
        const auto runs = std::ranges::count_if(
            Log.Messages(), [](const std::string& line) { return line.find("Executing Rule") != std::string::npos; });
        if (change) {
            EXPECT_GE(runs, 2) << name;
        } else {
            EXPECT_EQ(runs, 1) << name;
        }
        Stop();
    }
}

/// The water's rule, whose first run in a lab just started finds a rest for the acid's equilibrium too, changes that
/// equilibrium in its own action: after the rest was handed over, and before the acid's rule, whose first run follows
/// in the same step, takes it. The acid's rule works out the equilibrium as it now is, and the layer comes to rest
/// where the changed equilibrium holds: its constant, its type or a coefficient.
TEST_F(ChemistryTest, AnEquilibriumChangedByARulesActionAfterARestWasFoundForItComesToItsOwnRest) {
    using Side = std::vector<std::pair<const char*, int>>;
    const struct {
        const char* Name;
        const char* Target;
        const char* Value;
        double Constant; ///< 0 for a reaction that goes to completion.
        Side Reactants;
    } cases[] = {
        {"nothing", "EquilibriumConstant", "1.8e-5", 1.8e-5, {{"HA", 1}}},
        {"its constant", "EquilibriumConstant", "1.8e-3", 1.8e-3, {{"HA", 1}}},
        {"its type", "Type", "Forward", 0, {{"HA", 1}}},
        {"a coefficient", "Coefficient, ElementId=Dissociating", "2", 1.8e-5, {{"HA", 2}}},
    };
    const auto logOfQuotient = [this](const Side& reactants) {
        double log = std::log10(Concentration("V", "H")) + std::log10(Concentration("V", "A"));
        for (const auto& [type, coefficient] : reactants) {
            log -= coefficient * std::log10(Concentration("V", type));
        }
        return log;
    };
    for (const auto& [name, target, value, constant, reactants] : cases) {
        const std::string onTheAcid = std::string(target).find("ElementId") == std::string::npos
                                          ? std::string(target) + ", ElementId=Acid"
                                          : std::string(target);
        const std::string rules =
            Format(R"(<ReactionRule Type="Equilibrium" EquilibriumConstant="1e-14" Comments="water">
                <Reactants><Reagent SubstanceType="Water"/></Reactants>
                <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="OH"/></Products>
                <Action><Setter Target="{{Binding {0}}}" Value="{1}"/></Action></ReactionRule>)",
                   onTheAcid, value) +
            R"(<ReactionRule Id="Acid" Type="Equilibrium" EquilibriumConstant="1.8e-5" Comments="acid">
                <Reactants><Reagent Id="Dissociating" SubstanceType="HA"/></Reactants>
                <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="A"/></Products></ReactionRule>)";
        StartLab(Vessel("V", {Water(0.025), {"HA", 0.0025}}), rules);
        Step(20);
        EXPECT_FALSE(HaveReactionsWork()) << name;
        if (constant > 0) {
            EXPECT_NEAR(logOfQuotient(reactants), std::log10(constant), 1e-6) << name;
        } else {
            EXPECT_EQ(Moles("V", "HA"), 0) << name;
        }
        // The water's equilibrium, where the acid's rule acted last, ends within its search's resolution.
        EXPECT_NEAR(Concentration("V", "OH"), 1e-14 / Concentration("V", "H"), 2e-15) << name;
        Stop();
    }
}

/// A rule runs its list on each mixture that it acts in, with the mixture as the list's data context. A list with
/// nothing in it saves what a list that runs each time saves: the mixture that the rule acted in last, and where its
/// first run left it, whether the rule acted once or many times and whether the lab was resumed in between.
TEST_F(ChemistryTest, ARulesListRunsOnEachMixtureItActsInAndAnEmptyOneSavesWhatARunListSaves) {
    const auto acidRule = [](const std::string& action) {
        return Format(R"(<ReactionRule Id="Acid" Type="Equilibrium" EquilibriumConstant="1.8e-5">
            <Reactants><Reagent SubstanceType="HA"/></Reactants>
            <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="A"/></Products>{0}</ReactionRule>)",
                      action);
    };
    // Its id is made up anew in each lab.
    const auto savedList = [](const std::string& save) {
        const size_t rule = save.find("<ReactionRule Id=\"Acid\"");
        const size_t start = save.find("<Action", rule);
        const std::string list = save.substr(start, save.find('>', start) - start + 1);
        return std::regex_replace(list, std::regex(R"( Id="[-0-9a-f]+"| SourceLine="\d+"|\s*/?>)"), "");
    };
    // A condition makes a list run each time, as every list once did.
    const std::string alwaysRun = R"(<Action><Conditions>
        <DataCondition Target="{Binding Id}" Comparison="NotEquals" Value="x"/></Conditions></Action>)";
    const auto savesOf = [&](const std::string& action, bool setsComments) {
        std::vector<std::string> saves;
        // The rule acts in the second vessel from when it gets acid.
        StartLab(Vessel("V1", {Water(0.025), {"HA", 0.0025}}) + Vessel("V2", {Water(0.025)}), acidRule(action));
        Step(20);
        EXPECT_FALSE(HaveReactionsWork());
        EXPECT_EQ(In("V1").GetComments(), setsComments ? "acted in" : "");
        saves.push_back(savedList(Save()));
        // More acid in either vessel, in a lab that went on and in one resumed from its save.
        for (const bool isResumed : {false, true}) {
            if (isResumed) {
                Resume();
            }
            for (const char* vessel : {"V1", "V2", "V1"}) {
                In(vessel).Add(Find<SubstanceType>("HA"), 0.001);
                Step(20);
                EXPECT_FALSE(HaveReactionsWork());
                saves.push_back(savedList(Save()));
            }
        }
        Stop();
        return saves;
    };
    const std::vector<std::string> runEachTime = savesOf(alwaysRun, false);
    ASSERT_THAT(runEachTime, testing::Each(testing::HasSubstr(R"(ExecutionIndex="0")")));
    ASSERT_THAT(runEachTime, testing::Contains(testing::HasSubstr(R"(DataContext="V1Mixture")")));
    ASSERT_THAT(runEachTime, testing::Contains(testing::HasSubstr(R"(DataContext="V2Mixture")")));
    for (const auto& [name, action, setsComments] :
         {std::tuple{"no list written", "", false},
          {"an empty list", "<Action/>", false},
          {"a list with a setter", R"(<Action><Setter Target="{Binding Comments}" Value="acted in"/></Action>)",
           true}}) {
        SCOPED_TRACE(name);
        std::vector<std::string> saves = savesOf(action, setsComments);
        for (std::string& saved : saves) {
            // A list with one action stands after it.
            saved = std::regex_replace(saved, std::regex(R"(ExecutionIndex="1")"), R"(ExecutionIndex="0")");
        }
        EXPECT_EQ(saves, runEachTime);
    }
}

/// An acid poured into water at rest wakes the acid's rule, whose first run brings the water's equilibrium to rest with
/// its own; its action then changes the water's equilibrium before the water's rule, which heard of the pour, runs. The
/// water's rule works out its equilibrium as it now is, and the layer comes to rest where both hold.
TEST_F(ChemistryTest, AnEquilibriumChangedAfterItTookARestFromAPartnerIsWorkedOutAgain) {
    const std::string rules =
        R"(<ReactionRule Type="Equilibrium" EquilibriumConstant="1.8e-5" Comments="acid">
            <Reactants><Reagent SubstanceType="HA"/></Reactants>
            <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="A"/></Products>
            <Action><Setter Target="{Binding EquilibriumConstant, ElementId=W}" Value="1e-12"/></Action></ReactionRule>
        <ReactionRule Id="W" Type="Equilibrium" EquilibriumConstant="1e-14" Comments="water">
            <Reactants><Reagent SubstanceType="Water"/></Reactants>
            <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="OH"/></Products></ReactionRule>)";
    StartLab(Vessel("V", {Water(0.025)}), rules);
    Step(5);
    ASSERT_FALSE(HaveReactionsWork());
    In("V").Add(Find<SubstanceType>("HA"), 0.0025);
    Step(20);
    EXPECT_FALSE(HaveReactionsWork());
    EXPECT_NEAR(std::log10(Concentration("V", "H")) + std::log10(Concentration("V", "A")) -
                    std::log10(Concentration("V", "HA")),
                std::log10(1.8e-5), 1e-6);
    EXPECT_NEAR(Concentration("V", "OH"), 1e-12 / Concentration("V", "H"), 2e-15);
    Stop();
}

/// A handler of the writes of a rest that the equilibria found together pours into the layer on the way, at the end of
/// the writes or in the midst of them: the equilibria that rested with the one that wrote hear of the pour as of any
/// other, and the layer comes to the pH of all its amounts.
TEST_F(ChemistryTest, APourByAHandlerOfASharedRestsWritesWakesTheEquilibriaThatRestedTogether) {
    const struct {
        const char* Name;
        bool InTheMidst;
        const char* Poured;
        double Moles;
    } cases[] = {{"a strong acid at the end", false, "H", 1e-4}, {"a strong acid in the midst", true, "H", 1e-4},
                 {"a weak acid at the end", false, "HA", 1e-3},  {"a weak acid in the midst", true, "HA", 1e-3},
                 {"water at the end", false, "Water", 0.5},      {"water in the midst", true, "Water", 0.5}};
    const auto& [ka, kb] = WeakAcids[0];
    for (const auto& [name, inTheMidst, poured, pouredMoles] : cases) {
        StartLab(Vessel("V", {Water(0.025), {"HA", 0.0025}}), AceticRules);
        Step(5);
        ASSERT_FALSE(HaveReactionsWork()) << name;
        bool isDone = false;
        const auto pour = [&] {
            if (!std::exchange(isDone, true)) {
                In("V").Add(Find<SubstanceType>(poured), pouredMoles);
            }
        };
        if (inTheMidst) {
            SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>("H"))
                ->AddHandler(Substances::Substance::MolesProperty, {Testing::Owner(), pour});
        } else {
            In("V").AddHandler(Mixture::MassProperty, {Testing::Owner(), pour});
        }
        In("V").Add(Find<SubstanceType>("OH"), 0.00125);
        Step(5);
        ASSERT_TRUE(isDone) << name;
        EXPECT_FALSE(HaveReactionsWork()) << name;
        const double totalAcid = Moles("V", "HA") + Moles("V", "A");
        const double charge = Moles("V", "H") - Moles("V", "OH") - Moles("V", "A");
        const double volume = SubstanceHelper::GetMixtureVolume(In("V"));
        EXPECT_NEAR(Ph("V"), PhWorkedOutApart(ka, volume, totalAcid, 0, charge, 0), 1e-4) << name;
        Stop();
    }
}

/// The substance types of the tests' documents with a diprotic acid H2B, its ions HB and B, and solid calcium
/// hydroxide, whose hydroxide the water's and the acids' equilibria share.
std::string TypesWithADiproticAcidAndAHydroxide() {
    std::string types = Doc::SubstanceTypes();
    types.insert(types.find("</SubstanceTypes>"),
                 R"(<SubstanceType Id="H2B" MolarMassExpression="0.062" DensityExpression="1000"
                                  StateOfMatterExpression="Dissolved"/>
                    <SubstanceType Id="HB" MolarMassExpression="0.061" DensityExpression="1000"
                                  StateOfMatterExpression="Dissolved"/>
                    <SubstanceType Id="B" MolarMassExpression="0.060" DensityExpression="1000"
                                  StateOfMatterExpression="Dissolved"/>
                    <SubstanceType Id="CaOH2" MolarMassExpression="0.074" DensityExpression="2.21"
                                  StateOfMatterExpression="Solid"/>)");
    return types;
}

/// A diprotic acid, two weak acids at once, and a hydroxide whose solid takes part in the hydroxide that the others
/// share, each poured into water at rest in several mixtures: the mixture comes to rest within a few steps and stays
/// so, every equilibrium's quotient lies within a thousandth of its constant, and every acid's total and the charge
/// are what the amounts began with.
TEST_F(ChemistryTest, PolyproticAcidsSeveralAcidsAndASharedPrecipitateRestWhereEveryQuotientMeetsItsConstant) {
    using Terms = std::vector<std::pair<const char*, int>>;
    struct Equilibrium {
        const char* Equation;
        double Constant;
        /// The dissolved substances of its quotient, with their coefficients, negative for a reactant.
        Terms Quotient;
    };
    const Equilibrium water{"Water = H + OH", 1e-14, {{"H", 1}, {"OH", 1}}};
    const Equilibrium acetic{"HA = H + A", 1.8e-5, {{"HA", -1}, {"H", 1}, {"A", 1}}};
    const Equilibrium first{"H2B = H + HB", 4.3e-7, {{"H2B", -1}, {"H", 1}, {"HB", 1}}};
    const Equilibrium second{"HB = H + B", 4.8e-11, {{"HB", -1}, {"H", 1}, {"B", 1}}};
    const Equilibrium both{"H2B = 2 H + B", 4.3e-7 * 4.8e-11, {{"H2B", -1}, {"H", 2}, {"B", 1}}};
    const Equilibrium hydroxide{"CaOH2 = Ca + 2 OH", 5.5e-6, {{"Ca", 1}, {"OH", 2}}};
    const Equilibrium formed{"Ca + 2 OH = CaOH2", 1 / 5.5e-6, {{"Ca", -1}, {"OH", -2}}};
    const Terms charge{{"H", 1}, {"Ca", 2}, {"OH", -1}, {"A", -1}, {"HB", -1}, {"B", -2}};
    const struct {
        const char* Name;
        std::vector<Equilibrium> Equilibria;
        std::vector<std::pair<const char*, double>> Poured;
        std::vector<Terms> Totals;
    } cases[] = {
        {"a diprotic acid", {water, first, second}, {{"H2B", 0.01}}, {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"a diprotic acid half neutralized",
         {water, first, second},
         {{"H2B", 0.01}, {"OH", 0.01}},
         {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"a diprotic acid past its second point",
         {water, first, second},
         {{"H2B", 0.01}, {"OH", 0.025}},
         {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"a diprotic acid giving both its hydrogens at once",
         {water, both},
         {{"H2B", 0.01}, {"OH", 0.005}},
         {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"a diprotic acid by its steps and as a whole",
         {water, first, both, second},
         {{"H2B", 0.01}, {"OH", 0.012}},
         {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"its middle ion alone", {second, water, first}, {{"HB", 0.01}}, {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"two acids with a base",
         {water, acetic, first, second},
         {{"HA", 0.005}, {"H2B", 0.005}, {"OH", 0.008}},
         {{{"HA", 1}, {"A", 1}}, {{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
        {"a hydroxide's solid under an acid",
         {water, acetic, hydroxide},
         {{"CaOH2", 0.05}, {"HA", 0.01}},
         {{{"HA", 1}, {"A", 1}}}},
        {"the hydroxide's solid written as what its ions make",
         {water, formed, acetic},
         {{"CaOH2", 0.05}, {"HA", 0.01}},
         {{{"HA", 1}, {"A", 1}}}},
        {"a hydroxide's solid in water", {hydroxide, water}, {{"CaOH2", 0.05}}, {}},
        {"a concentrated acid with a base", {water, acetic}, {{"HA", 5}, {"OH", 2}}, {{{"HA", 1}, {"A", 1}}}},
        {"traces of an acid", {acetic, water}, {{"HA", 1e-13}}, {{{"HA", 1}, {"A", 1}}}},
        {"traces of a diprotic acid", {water, first, second}, {{"H2B", 1e-9}}, {{{"H2B", 1}, {"HB", 1}, {"B", 1}}}},
    };
    for (const auto& [name, equilibria, poured, totals] : cases) {
        std::string rules;
        for (const Equilibrium& equilibrium : equilibria) {
            rules += Reaction(equilibrium.Equation, Format("{0}", equilibrium.Constant));
        }
        StartScene(Vessel("V", {Water(1)}), TypesWithADiproticAcidAndAHydroxide() + "<Rules>" + rules + "</Rules>");
        RunFor(0.1);
        const auto sum = [&](const Terms& terms) {
            double moles = 0;
            for (const auto& [type, coefficient] : terms) {
                moles += coefficient * Moles("V", type);
            }
            return moles;
        };
        for (const auto& [type, moles] : poured) {
            In("V").Add(Find<SubstanceType>(type), moles);
        }
        const double chargeBefore = sum(charge);
        std::vector<double> totalsBefore;
        for (const Terms& total : totals) {
            totalsBefore.push_back(sum(total));
        }
        int steps = 0;
        for (; steps < 20 && (steps == 0 || HaveReactionsWork()); ++steps) {
            Step();
        }
        EXPECT_FALSE(HaveReactionsWork()) << name << ": not at rest after " << steps << " steps";
        Log.Clear();
        Step(5);
        EXPECT_FALSE(Log.Contains("Executing Rule")) << name;

        for (const Equilibrium& equilibrium : equilibria) {
            double logQuotient = 0;
            for (const auto& [type, coefficient] : equilibrium.Quotient) {
                logQuotient += coefficient * std::log(Concentration("V", type));
            }
            EXPECT_NEAR(logQuotient, std::log(equilibrium.Constant), 1e-3) << name << ": " << equilibrium.Equation;
        }
        const double scale = 1e-12 * (std::abs(chargeBefore) + Moles("V", "H") + Moles("V", "OH") + 0.1);
        EXPECT_NEAR(sum(charge), chargeBefore, scale) << name << ": the charge";
        for (std::size_t i = 0; i < totals.size(); ++i) {
            EXPECT_NEAR(sum(totals[i]), totalsBefore[i], 1e-12 * (totalsBefore[i] + 1e-30)) << name << ": total " << i;
        }
        Stop();
    }
}

/// A drip saved midway and resumed in a lab whose room takes many frames to load goes on from the learner's start as
/// the lab that went on did from the save: the rules on the fixed step do not run on behind the loader.
TEST_F(ChemistryTest, ADripSavedMidwayGoesOnAfterTheResumeAsTheLabThatWentOn) {
    // The lab waits for its room, as on the platform.
    IsKelvoAvailable = true;
    StartLab(Vessel("Tank", {Water(1)}) + Vessel("Sink", {}),
             R"(<MixtureTransferRule Source="TankMixture" Destination="SinkMixture" TransferSpeed="0.001"/>)");
    RunFor(1);
    const std::string saved = Save();
    const double atSave = In("Sink").GetVolume();
    ASSERT_GT(atSave, 0);
    RunFor(1);
    const double played = In("Sink").GetVolume();

    for (const int loadingFrames : {0, 40}) {
        SCOPED_TRACE(Format("the room loads in {0} frames", loadingFrames));
        ResumeNextStart();
        Load(saved);
        Callback finishLoad;
        if (loadingFrames > 0) {
            Find<Scene>("Lab").OnSceneLoad = {
                Testing::Owner(), [&](const std::string&, const Callback& onDownloaded) { finishLoad = onDownloaded; }};
        }
        GetEngine().StartInitialize();
        Step(loadingFrames);
        if (finishLoad) {
            finishLoad();
        }
        ASSERT_TRUE(RunUntil([&] { return GetEngine().IsPlayerStart(); }, 5));
        EXPECT_NEAR(In("Sink").GetVolume(), atSave, 1e-12) << "behind the loader";
        RunFor(1);
        EXPECT_NEAR(In("Sink").GetVolume(), played, 1e-12);
    }
}

/// A titration saved and resumed at each portion of the base, before the rules have run on it or after they rested,
/// ends where the one that ran on unbroken ends: the rules that rest together are the same after a resume.
TEST_F(ChemistryTest, ATitrationResumedAtAnyPortionEndsWhereAnUnbrokenOneEnds) {
    const double portions[] = {0.0005, 0.0007, 0.00125, 0.0001, 0.0005};
    const char* const types[] = {"Water", "H", "OH", "HA", "A"};
    const auto titrate = [&](int resumeAt, bool beforeTheRules) {
        StartLab(Vessel("V", {Water(0.025)}), AceticRules);
        RunFor(0.1);
        In("V").Add(Find<SubstanceType>("HA"), 0.0025);
        Step(5);
        for (int portion = 0; portion < static_cast<int>(std::size(portions)); ++portion) {
            In("V").Add(Find<SubstanceType>("OH"), portions[portion]);
            In("V").Add(Find<SubstanceType>("Water"), portions[portion] * 10 * 0.997 / 0.018015);
            if (portion == resumeAt && beforeTheRules) {
                Resume();
            }
            Step(5);
            if (portion == resumeAt && !beforeTheRules) {
                Resume();
                Step(5);
            }
        }
        std::vector<double> moles;
        for (const char* type : types) {
            moles.push_back(Moles("V", type));
        }
        EXPECT_FALSE(HaveReactionsWork());
        Stop();
        return moles;
    };
    const std::vector<double> unbroken = titrate(-1, false);
    for (int resumeAt = 0; resumeAt < static_cast<int>(std::size(portions)); ++resumeAt) {
        for (const bool beforeTheRules : {true, false}) {
            SCOPED_TRACE(
                Format("resumed at portion {0}, {1} the rules ran", resumeAt, beforeTheRules ? "before" : "after"));
            const std::vector<double> resumed = titrate(resumeAt, beforeTheRules);
            for (std::size_t i = 0; i < std::size(types); ++i) {
                EXPECT_NEAR(resumed[i], unbroken[i], 1e-9 * unbroken[i]) << types[i];
            }
        }
    }
}

/// Water with up to three weak acids, their salts, and hydrogen and hydroxide ions, under the water's equilibrium and
/// each acid's and its base's, in any order, with the water that a reaction makes growing the volume or not, and with
/// base constants that are the water's over the acid's exactly, rounded to five digits, or a hundredth off. Where a
/// system can rest, it rests where as many quotients as there are independent equilibria meet their constants, every
/// other lies within the share of its own, the amounts of every acid, the charge and the water with its hydroxide are
/// what they were, and nothing is negative; where constants disagree beyond the share, the rest says so, and as many
/// quotients as there are independent equilibria meet their constants all the same. Solved again from its rest, a
/// system whose constants agree stays there.
TEST(EquilibriumSystem, RestsWhereTheQuotientsMeetTheirConstantsAndTheAmountsStayBalanced) {
    using Rules::EquilibriumSystem;
    using Rules::SystemEquilibrium;
    using Rules::SystemSubstance;
    constexpr double Share = 1e-4;
    constexpr double Kw = 1e-14;
    std::mt19937 random(60);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    const auto amount = [&] { return uniform(0, 1) < 0.25 ? 0.0 : std::pow(10.0, uniform(-9, -0.5)); };
    int unsolved = 0;
    int disagreeing = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int acids = std::uniform_int_distribution(1, 3)(random);
        const double volumePerMole = uniform(0, 1) < 0.5 ? 0 : 0.018;
        // Water, H and OH, then each acid's HA and A.
        std::vector<SystemSubstance> substances = {
            {55.3, true, volumePerMole}, {amount(), false, 0}, {amount(), false, 0}};
        std::vector<SystemEquilibrium> equilibria = {{Kw, {{0, -1}, {1, 1}, {2, 1}}}};
        const int kind = trial % 3;
        for (int acid = 0; acid < acids; ++acid) {
            const std::size_t ha = substances.size();
            substances.push_back({amount(), false, 0});
            substances.push_back({amount(), false, 0});
            const double ka = std::pow(10.0, uniform(-10, -2));
            double kb = Kw / ka;
            if (kind == 1) {
                kb = std::stod(Format("{0:E4}", kb));
            } else if (kind == 2 && acid == 0) {
                kb *= 1.01;
            }
            equilibria.push_back({ka, {{ha, -1}, {1, 1}, {ha + 1, 1}}});
            equilibria.push_back({kb, {{ha + 1, -1}, {0, -1}, {ha, 1}, {2, 1}}});
        }
        std::shuffle(equilibria.begin(), equilibria.end(), random);
        const std::string name = Format("trial {0}", trial);

        const std::optional<Rules::SystemRest> rest = EquilibriumSystem::Solve(substances, equilibria, Share);
        bool canRest = true;
        for (std::size_t ha = 3; ha < substances.size(); ha += 2) {
            canRest = canRest && substances[ha].Concentration + substances[ha + 1].Concentration > 0;
        }
        if (!rest) {
            EXPECT_FALSE(canRest) << name;
            unsolved += canRest;
            continue;
        }
        const std::vector<double>& after = rest->Amounts;
        int meeting = 0;
        for (const SystemEquilibrium& equilibrium : equilibria) {
            double distance = -std::log(equilibrium.Constant);
            for (const auto& [substance, coefficient] : equilibrium.Terms) {
                distance += substances[substance].IgnoreConcentration
                                ? 0
                                : coefficient * std::log(rest->ConcentrationOf(substance));
            }
            if (kind != 2) {
                EXPECT_LE(std::abs(distance), Share) << name;
            }
            meeting += std::abs(distance) <= 1e-9;
            disagreeing += kind == 2 && std::abs(distance) > Share;
        }
        EXPECT_EQ(rest->EveryConstantHolds, kind != 2) << name;
        EXPECT_GE(meeting, 1 + acids) << name;
        if (kind == 2) {
            continue;
        }
        // Solved again from where it rests, as a partner woken after the rule that wrote it solves it, the system
        // moves no concentration by anything that a rule would write.
        std::vector<SystemSubstance> rested = substances;
        for (std::size_t i = 0; i < rested.size(); ++i) {
            rested[i].Concentration = rest->ConcentrationOf(i);
        }
        const std::optional<Rules::SystemRest> again = EquilibriumSystem::Solve(rested, equilibria, Share);
        ASSERT_TRUE(again) << name;
        for (std::size_t i = 1; i < rested.size(); ++i) {
            EXPECT_LE(std::abs(again->ConcentrationOf(i) - rested[i].Concentration), Share * rested[i].Concentration)
                << name << " substance " << i;
        }
        const auto before = [&](std::size_t i) { return substances[i].Concentration; };
        double charge = before(1) - before(2);
        double chargeAfter = after[1] - after[2];
        for (std::size_t ha = 3; ha < substances.size(); ha += 2) {
            const double total = before(ha) + before(ha + 1);
            EXPECT_NEAR(after[ha] + after[ha + 1], total, 1e-12 * total) << name;
            charge -= before(ha + 1);
            chargeAfter -= after[ha + 1];
        }
        double scale = 0;
        for (std::size_t i = 1; i < substances.size(); ++i) {
            scale += before(i);
        }
        EXPECT_NEAR(chargeAfter, charge, 1e-12 * scale) << name;
        EXPECT_NEAR(after[0] + after[2], before(0) + before(2), 1e-12 * before(0)) << name;
        EXPECT_TRUE(std::ranges::all_of(after, [](double x) { return x >= 0; })) << name;
        EXPECT_NEAR(rest->VolumeRatio, 1 + volumePerMole * (after[0] - before(0)), 1e-15) << name;
    }
    EXPECT_EQ(unsolved, 0);
    EXPECT_GT(disagreeing, 0);
}

/// A reagent on both sides of a reaction, such as a catalyst, that the reaction uses up and gives back: the substance
/// that it takes out of the layer is not the one that it puts back, and what it gives back is in the layer.
TEST_F(ChemistryTest, AReagentThatAReactionUsesUpAndGivesBackStaysInTheLayer) {
    const struct {
        std::string Equation;
        double Ag;
        double Cl;
        double H;
    } cases[] = {
        {"Ag + Cl + H = AgCl + H", 0.2, 0.3, 0.1},
        {"H + Ag + Cl = H + AgCl", 0.2, 0.3, 0.1},
        {"Ag + Cl + H = AgCl + H", 0.1, 0.3, 0.2},
        {"Ag + H + Cl = AgCl + 2 H", 0.2, 0.3, 0.1},
    };
    for (const auto& [equation, ag, cl, h] : cases) {
        StartLab(Vessel("V", {Water(1), {"Ag", ag}, {"Cl", cl}, {"H", h}}), Reaction(equation));
        RunFor(0.1);
        const double extent = std::min({ag, cl, h});
        const double givenBack = equation.find("2 H") != std::string::npos ? 2 : 1;
        EXPECT_NEAR(Moles("V", "AgCl"), extent, 1e-12) << equation;
        EXPECT_NEAR(Moles("V", "H"), h - extent + givenBack * extent, 1e-12) << equation;
        EXPECT_EQ(In("V").GetSubstances()->GetCount(),
                  std::ranges::count_if(In("V").GetSubstances()->ToVector(),
                                        [](Ptr<Substances::Substance> substance) { return !substance->IsDestroyed(); }))
            << equation;
        Stop();
    }
}

/// A handler of a reaction's first write that takes away, or retypes, a substance that the reaction read for a later
/// write: the later write goes to the layer's substance of its type as it now stands, and not into the one read.
TEST_F(ChemistryTest, AReactionsLaterWriteFollowsASubstanceThatAnEarlierWritesHandlerTookAwayOrRetyped) {
    const struct {
        const char* Name;
        bool IsRetyped;
    } cases[] = {{"taken away", false}, {"retyped", true}};
    for (const auto& [name, isRetyped] : cases) {
        StartLab(Vessel("V", {Water(1), {"HA", 0.1}, {"H", 1e-3}, {"A", 1e-3}}), Reaction("HA = H + A", "1.8e-5"));
        Step();
        const Ref<Substances::Substance> read = SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>("A"));
        ASSERT_TRUE(read);
        const double readMoles = read->GetMoles();
        bool isDone = false;
        SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>("HA"))
            ->AddHandler(Substances::Substance::MolesProperty, {Testing::Owner(), [&] {
                                                                    if (std::exchange(isDone, true)) {
                                                                        return;
                                                                    }
                                                                    if (isRetyped) {
                                                                        read->SetType(Find<SubstanceType>("Na"));
                                                                    } else {
                                                                        SubstanceHelper::RemoveSubstance(In("V"),
                                                                                                         *read);
                                                                    }
                                                                }});
        // More of the ions drive the acid back: the acid is written first, then the hydrogen ion and the anion.
        In("V").Add(Find<SubstanceType>("H"), 1e-3);
        Step();
        ASSERT_TRUE(isDone) << name;
        EXPECT_EQ(read->GetMoles(), readMoles) << name;
        EXPECT_EQ(Moles("V", "Na"), isRetyped ? readMoles : 0) << name;
        EXPECT_EQ(Moles("V", "A"), 0) << name;
        Stop();
    }
}

TEST_F(ChemistryTest, ADrippedTitrationKeepsItsEquilibria) {
    StartLab(
        Titrated("Flask", "HA", 0) + Vessel("Burette", {Water(0.05), {"OH", 0.005}}),
        AceticRules + R"(<MixtureTransferRule Source="BuretteMixture" Destination="FlaskMixture" TransferSpeed="0.005"
                                Frequency="1"><SourceConditions><Condition RequiredImpact="open"/></SourceConditions>
                              </MixtureTransferRule>)",
        Script(R"(<AddImpact Id="Open" TargetContainer="Burette" Value="open"/>)"));
    RunFor(2);
    EXPECT_NEAR(Ph("Flask"), 2.875, 0.01);

    Find<Action>("Open").Invoke();
    RunFor(13);
    EXPECT_TRUE(In("Burette").IsEmpty());
    EXPECT_NEAR(Ph("Flask"), 12.523, 0.01);
}

TEST_F(ChemistryTest, AForwardReactionUsesUpItsLimitingReactantExactly) {
    StartLab(Vessel("V", {Water(0.05), {"CaCO3", 0.005 / 0.100087}, {"H", 0.05}}),
             Reaction("CaCO3 + 2 H = Ca + Water + CO2"));
    Step(5);
    EXPECT_NEAR(Moles("V", "CO2") * 44.009, 1.10, 0.005);
    EXPECT_NEAR(Moles("V", "CaCO3") * 100.087, 2.50, 0.005);
    EXPECT_FALSE(In("V").ContainsSubstanceType(Find<SubstanceType>("H")));
}

/// A coefficient of 0 would make the extent that uses up a reagent infinite, and with it the amounts made.
TEST_F(ChemistryTest, AReactionWithACoefficientBelowOneFailsAndChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 HA = H + A", "Reactant coefficents must be greater than zero."},
        {"HA = H + 0 A", "Product coefficents must be greater than zero."},
    };
    for (const auto& [equation, message] : cases) {
        for (const char* constant : {"", "1.8e-5"}) {
            const std::string failure = FailureOf([&] {
                StartLab(Vessel("V", {Water(0.1), {"HA", 0.01}, {"A", 0.01}, {"H", 0.001}}),
                         Reaction(equation, constant));
                Step(1);
            });
            EXPECT_EQ(failure, std::string("PlatformException: ") + message) << equation << " " << constant;
            EXPECT_EQ(Moles("V", "HA"), 0.01) << equation << " " << constant;
            EXPECT_EQ(Moles("V", "H"), 0.001) << equation << " " << constant;
            EXPECT_EQ(Moles("V", "A"), 0.01) << equation << " " << constant;
            Stop();
        }
    }

    // A solution reaches its solubility through the same search.
    std::string solidOfNoCoefficient = SaltRule;
    solidOfNoCoefficient.replace(solidOfNoCoefficient.find(R"("NaCl")") + 6, 0, R"( Coefficient="0")");
    EXPECT_EQ(FailureOf([&] {
                  StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.5}}), solidOfNoCoefficient);
                  RunFor(1);
              }),
              "PlatformException: Reactant coefficents must be greater than zero.");
    EXPECT_EQ(Moles("V", "NaCl"), 0.5);
    EXPECT_EQ(Moles("V", "Na"), 0);
}

TEST_F(ChemistryTest, AFirstPrecipitationStopsAtTheSolubilityProduct) {
    StartLab(Vessel("V", {Water(1), {"Ag", 0.05}, {"Cl", 0.05}}), Reaction("AgCl = Ag + Cl", "1.8e-10"));
    Step(5);
    EXPECT_NEAR(Concentration("V", "Ag"), 1.34e-5, 1e-7);
}

TEST_F(ChemistryTest, SaltDissolvesUpToSaturationAndCrystallizesWhenTheWaterGoes) {
    StartLab(Vessel("V", {Water(0.1), {"NaCl", 50 / 58.44}}), SaltRule,
             Script(R"(<ModifyMixture Id="Dry" TargetMixture="VMixture" Mode="Set" Type="Water" Mass="0"/>)"));
    RunFor(20);
    EXPECT_NEAR(Moles("V", "NaCl") * 58.44, 14.1, 0.01);

    Find<Action>("Dry").Invoke();
    RunFor(1);
    EXPECT_NEAR(Moles("V", "NaCl") * 58.44, 50, 1e-9);
    EXPECT_EQ(In("V").GetSubstances()->GetCount(), 1);
    EXPECT_EQ(In("V").GetStateOfMatter(), Model::Enums::StateOfMatter::Solid);
}

/// Each of the rule's numbers is a number or a binding; one written as a bare formula stops the lab when the rule first
/// acts, naming the rule's line, the attribute and the form that works.
TEST_F(ChemistryTest, ASolutionRuleNumberWrittenAsABareFormulaIsNamedWithItsLine) {
    SettingsAttributes = R"(EngineXML="Engine_Salt.xml")";
    // The reading of the number logs what it could not parse, before the rule names its place.
    Testing::ExpectLogged("Could not parse value [0.3 + 0.01 * 20] as type [System.Double]");
    for (const char* attribute : {"SolubilityExpression", "MaximumSolubilityExpression", "DissolveSpeedExpression",
                                  "CrystallizationSpeedExpression"}) {
        SCOPED_TRACE(attribute);
        const std::string rule = Format(R"(<SolutionRule SolventType="Water" {0}="0.3 + 0.01 * 20">
    <UndissolvedSolute SubstanceType="NaCl"/>
    <DissolvedSolute><Reagent SubstanceType="Na"/><Reagent SubstanceType="Cl"/></DissolvedSolute></SolutionRule>)",
                                        attribute);
        StartLab(Vessel("V", {Water(0.1), {"NaCl", 50 / 58.44}}), rule);
        const std::string failure = FailureOf([&] { RunFor(1); });
        EXPECT_THAT(failure, testing::ContainsRegex(R"(Engine_Salt\.xml, line [0-9]+: the SolutionRule's )"));
        EXPECT_THAT(failure, testing::HasSubstr(Format(R"({0}="0.3 + 0.01 * 20" is neither a number nor a binding: )"
                                                       R"(Could not parse value [0.3 + 0.01 * 20] as type )",
                                                       attribute)));
        EXPECT_THAT(failure, testing::HasSubstr("A formula goes into the Evaluate converter of a binding"));
        Stop();
    }
}

TEST_F(ChemistryTest, LayersSettleByDensityOnlyWhereARuleKeepsThemApart) {
    const std::string vessel = R"(<Container Id="V"><Mixtures>)" + Doc::Mixture({Water(0.5)}) +
                               Doc::Mixture({Oil(0.2)}) + Doc::Mixture({Water(0.5), Oil(0.1)}) +
                               "</Mixtures></Container>";
    StartLab(vessel, OilAndWaterRule);
    const int ruleCount = GetEngine().GetRules()->GetCount();
    RunFor(15);
    Resume();
    EXPECT_EQ(GetEngine().GetRules()->GetCount(), ruleCount);
    ASSERT_EQ(Layers("V").GetCount(), 2);
    EXPECT_NEAR(Layers("V")[0]->GetMass(), 0.997, 1e-9);
    EXPECT_NEAR(Layers("V")[1]->GetVolume(), 0.3, 1e-9);
    EXPECT_EQ(Layers("V")[1]->GetColor(), Model::Color::Yellow());
    Stop();

    StartLab(vessel);
    RunFor(15);
    EXPECT_EQ(Layers("V").GetCount(), 1);
}

TEST_F(ChemistryTest, ASeparationRuleWithoutBothPhasesSaysSoAndSeparatesNothing) {
    StartLab(Vessel("V", {Water(0.5), Oil(0.5)}), R"(<PhaseSeparationRule Id="Half"><Phase1 Type="Water"/>
                                                    </PhaseSeparationRule>)");
    RunFor(2);
    EXPECT_EQ(Layers("V").GetCount(), 1);
    EXPECT_THAT(Log.Warnings(), testing::Contains(testing::HasSubstr(
                                    "Phase Separation Rule [Half] cannot work without Phase2 properly configured.")));
    EXPECT_THAT(
        Testing::FailureOf([&] { Find<Rules::PhaseSeparation::PhaseSeparationRule>("Half").GetMonitoredMixtures(); }),
        testing::HasSubstr("PhaseSeparationRule cannot provide list of monitored mixtures."));
}

TEST_F(ChemistryTest, LayersOfOneDensityMergeIntoEveryLayerBelowThatNoRuleKeepsApart) {
    using Rules::PhaseSeparation::PhaseMergeRule;
    const auto indicesOf = [&](const PhaseMergeRule& rule) {
        std::vector<std::pair<int, int>> merges;
        for (const auto& merge : rule.DecideOnMerging(Layers("V"))) {
            merges.emplace_back(Layers("V").IndexOf(merge.Source), Layers("V").IndexOf(merge.Destination));
        }
        return merges;
    };
    const std::string layers = Doc::Mixture({Water(0.1)}) + Doc::Mixture({Water(0.2)}) + Doc::Mixture({Water(0.3)});
    StartLab(R"(<Container Id="V"><Mixtures>)" + layers + "</Mixtures></Container>");
    const auto merge = PhaseMergeRule::Create(GetEngine());
    EXPECT_THAT(indicesOf(*merge), testing::ElementsAre(std::pair(1, 0), std::pair(2, 0), std::pair(2, 1)));
    Stop();

    StartLab(R"(<Container Id="V"><Mixtures>)" + Doc::Mixture({Water(0.1)}) + Doc::Mixture({Oil(0.1)}) +
                 Doc::Mixture({Water(0.1)}) + "</Mixtures></Container>",
             OilAndWaterRule);
    const auto watchful = PhaseMergeRule::Create(GetEngine());
    watchful->Activate();
    EXPECT_THAT(indicesOf(*watchful), testing::IsEmpty());
    watchful->Deactivate();
}

TEST_F(ChemistryTest, ARuleAddedWhileTheLabRunsIsSteppedUntilItIsTakenAway) {
    StartLab(Vessel("Tank", {Water(1)}) + Vessel("Sink", {}));
    const auto rules = GetEngine().GetRules();
    const Ref<Rules::MixtureTransferRule> leak = Rules::MixtureTransferRule::Create(rules);
    leak->SetSource(In("Tank"));
    leak->SetDestination(In("Sink"));
    leak->SetTransferSpeed(0.1);
    rules->Add(leak);
    leak->Activate();
    RunFor(1);
    EXPECT_NEAR(In("Sink").GetVolume(), 0.1, 0.002);

    rules->Remove(leak);
    leak->Deactivate();
    leak->Destroy();
    const double volume = In("Sink").GetVolume();
    RunFor(1);
    EXPECT_EQ(In("Sink").GetVolume(), volume);
}

/// A flask of settled water, a burette of a settled weak base, whose drops move the flask's equilibrium, an empty sink,
/// and a drip from the burette into the flask that stays shut until the test opens it.
class RestingLabTest : public ChemistryTest {
protected:
    void StartRestingLab(const std::string& rules) {
        StartLab(Vessel("Flask", {Water(0.1)}) + Vessel("Burette", {Water(0.05), {"OH", 1e-4}}) + Vessel("Sink", {}),
                 rules, Script(R"(<AddImpact Id="Open" TargetContainer="Burette" Value="open"/>)"));
        RunFor(1);
        Log.Clear();
        Step();
        ASSERT_FALSE(Log.Contains("Executing Rule")) << "The water should have settled";
    }

    static std::string Drip(const std::string& frequency) {
        return R"(<MixtureTransferRule Source="BuretteMixture" Destination="FlaskMixture" TransferSpeed="0.01" Frequency=")" +
               frequency +
               R"("><SourceConditions><Condition RequiredImpact="open"/></SourceConditions></MixtureTransferRule>)";
    }

    /// Steps until the drip has moved something, and tells how many steps that took. The water's equilibrium, worked
    /// out again on what is left, may move the volume by a rounding error.
    int StepsUntilTheDripMoves(int most) {
        const double before = In("Burette").GetVolume();
        for (int steps = 1; steps <= most; ++steps) {
            Step();
            if (before - In("Burette").GetVolume() > 1e-6) {
                return steps;
            }
        }
        return 0;
    }

    /// A leak from `source` into the sink, acting in every step, added to the engine's rules while the lab runs.
    Ref<Rules::MixtureTransferRule> AddLeak(Mixture& source) {
        const auto rules = GetEngine().GetRules();
        const Ref<Rules::MixtureTransferRule> leak = Rules::MixtureTransferRule::Create(rules);
        leak->SetSource(source);
        leak->SetDestination(In("Sink"));
        leak->SetTransferSpeed(0.01);
        leak->SetFrequency(50);
        rules->Add(leak);
        leak->Activate();
        return leak;
    }
};

/// A settled reaction rests until something changes its layer. A change that a rule before it makes in a step reaches
/// it in that same step; one that a rule after it makes, in the next step.
TEST_F(RestingLabTest, ASettledReactionWakesInTheStepOfAChangeByARuleBeforeIt) {
    const struct {
        bool IsDripFirst;
    } cases[] = {{true}, {false}};
    for (const auto& [isDripFirst] : cases) {
        StartRestingLab(isDripFirst ? Drip("50") + WaterRule : WaterRule + Drip("50"));
        Find<Action>("Open").Invoke();
        Log.Clear();
        ASSERT_EQ(StepsUntilTheDripMoves(1), 1);
        EXPECT_EQ(Log.Contains("Executing Rule"), isDripFirst) << "drip first: " << isDripFirst;

        Log.Clear();
        Step();
        EXPECT_TRUE(Log.Contains("Executing Rule")) << "drip first: " << isDripFirst;
        Stop();
    }
}

/// A rule that acts only so often counts every step's time, also while the reactions around it rest.
TEST_F(RestingLabTest, ADripAmongRestingReactionsActsOncePerPeriodWithTheWholePeriod) {
    StartRestingLab(WaterRule + Drip("2") + Reaction("Ag + Cl = AgCl") + Reaction("HA = H + A", "1.8e-5"));
    Find<Action>("Open").Invoke();
    double volume = In("Burette").GetVolume();
    ASSERT_GT(StepsUntilTheDripMoves(26), 0);
    EXPECT_NEAR(volume - In("Burette").GetVolume(), 0.01 * 0.5, 0.01 * FixedStep);

    // From one action to the next, the steps of 0.02 s gather to half a second.
    int period = 0;
    for (double gathered = 0; gathered < 0.5; gathered += FixedStep) {
        ++period;
    }
    volume = In("Burette").GetVolume();
    EXPECT_EQ(StepsUntilTheDripMoves(period + 1), period);
    EXPECT_NEAR(volume - In("Burette").GetVolume(), 0.01 * FixedStep * period, 1e-9);
}

/// A rule taken out during a step, before its turn, does not run in it; one added during a step runs from the next.
TEST_F(RestingLabTest, RulesTakenAwayOrAddedDuringAStepKeepToTheRulesThatTheStepBeganWith) {
    StartRestingLab(Drip("50") + WaterRule);
    const Ref<Rules::MixtureTransferRule> leak = AddLeak(In("Flask"));
    Step();
    const double sunk = In("Sink").GetVolume();
    ASSERT_GT(sunk, 0);

    // The drip comes first in each step; when it fills the flask, the leak after it goes and a spill comes in.
    Ref<Rules::MixtureTransferRule> spill;
    In("Flask").AddHandler(Mixture::MassProperty, {Testing::Owner(), [&] {
                                                       if (spill) {
                                                           return;
                                                       }
                                                       GetEngine().GetRules()->Remove(leak);
                                                       leak->Deactivate();
                                                       leak->Destroy();
                                                       spill = AddLeak(In("Burette"));
                                                   }});
    Find<Action>("Open").Invoke();
    const double dripped = In("Burette").GetVolume();
    ASSERT_EQ(StepsUntilTheDripMoves(1), 1);
    ASSERT_TRUE(spill);
    EXPECT_NEAR(In("Sink").GetVolume(), sunk, 1e-9);

    Step();
    EXPECT_NEAR(In("Sink").GetVolume() - sunk, 0.01 * FixedStep, 1e-9);
    EXPECT_NEAR(dripped - In("Burette").GetVolume(), 0.01 * FixedStep * 3, 1e-9);
}

TEST_F(ChemistryTest, MassIsConservedThroughALongRandomSession) {
    StartLab(Vessel("V0", {Water(0.3), {"HA", 0.02}}) + Vessel("V1", {Water(0.3), {"OH", 0.03}, Oil(0.1)}) +
                 Vessel("V2", {{"NaCl", 2}, {"CaCO3", 0.01}}),
             AceticRules + SaltRule + OilAndWaterRule + Reaction("CaCO3 + 2 H = Ca + Water + CO2"));
    const auto totalMass = [&] {
        return Layers("V0").GetTotalMass() + Layers("V1").GetTotalMass() + Layers("V2").GetTotalMass();
    };
    const double before = totalMass();
    std::mt19937 random(7);
    for (int pour = 0; pour < 150; ++pour) {
        Mixture& from = *Layers(Format("V{0}", random() % 3)).GetTopMixture();
        Mixture& to = *Layers(Format("V{0}", random() % 3)).GetTopMixture();
        to.SetIsDisbalanced(false);
        SubstanceHelper::TransferMixture(from, to, static_cast<double>(random() % 200) / 1000, 1);
        Step(static_cast<int>(random() % 12));
        for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
            ASSERT_FALSE(layer->GetSubstances()->AnyItem([](auto substance) { return !(substance->GetMoles() > 0); }));
        }
    }
    EXPECT_NEAR(totalMass(), before, 1e-8);
}

TEST_F(ChemistryTest, MixtureActionsCopyFromAStockAndOntoThemselves) {
    StartLab(Vessel("V", {Oil(1)}), {},
             "<Resources>" + Doc::Mixture({Water(2), {"Na", 0.2}}, "Stock") + "</Resources>" +
                 Script(R"(<CopyMixture Id="Fill" From="Stock" To="VMixture" Volume="0.5"/>
                           <CopyMixture Id="Self" From="VMixture" To="VMixture"/>
                           <ModifyMixture Id="Spill" TargetMixture="VMixture" Mode="Remove" Volume="0.25"/>
                           <ModifyMixture Id="Wrong" TargetMixture="VMixture" Mode="Add" Type="Gold" Moles="1"/>)"));
    int changes = 0;
    Helpers::ReactionHelper::ReactOnCollectionChange(Layers("V"), "Test", {Testing::Owner(), [&] { ++changes; }});
    Find<Action>("Fill").Invoke();
    Find<Action>("Self").Invoke();
    EXPECT_GT(std::exchange(changes, 0), 0);
    Helpers::ReactionHelper::StopTrackingObject(Layers("V"), "Test");
    Find<Action>("Spill").Invoke();

    EXPECT_EQ(changes, 0);
    EXPECT_NEAR(In("V").GetVolume(), 0.25, 1e-12);
    EXPECT_NEAR(Concentration("V", "Na"), 0.1, 1e-12);
    EXPECT_EQ(Moles("V", "Oil"), 0);
    EXPECT_THAT(Testing::FailureOf([&] { Find<Action>("Wrong").Invoke(); }),
                testing::HasSubstr("[Gold] was not found!"));

    const Ref<Mixture> old = In("V");
    Layers("V").Clear();
    EXPECT_FALSE(GetEngine().GetMixtures()->Contains(old));
    EXPECT_TRUE(In("V").IsActive());
}

/// Layers that start empty, in a container whose document names one and in one that makes its own, each first
/// read in another way or not at all, and then filled, set, emptied, saved and resumed at random: whatever reads a
/// layer's substances first, the amounts and totals are those that a plain account of the changes gives, every
/// handler of the totals hears of them, and a layer that nothing filled or read holds no substances' collection,
/// nor does its model.
TEST_F(ChemistryTest, AnEmptyLayerHoldsWhatItsChangesGiveWhateverReadsItFirstAndThroughSavesAndResumes) {
    using Substances::SubstanceCollection;
    const char* const vessels[] = {"Jar", "Flask", "Bowl"};
    const char* const types[] = {"Water", "Na", "Oil"};
    std::string actions;
    for (const std::string vessel : {"Jar", "Flask"}) {
        for (const std::string type : types) {
            actions += Format(R"(<ModifyMixture Id="Add{0}{1}" TargetMixture="{0}Mixture" Mode="Add" Type="{1}"
                                                Moles="0.5"/>
                                 <ModifyMixture Id="Set{0}{1}" TargetMixture="{0}Mixture" Mode="Set" Type="{1}"
                                                Moles="0.25"/>)",
                              vessel, type);
        }
        actions += Format(R"(<ModifyMixture Id="Clear{0}" TargetMixture="{0}Mixture" Mode="Clear"/>)", vessel);
    }
    const std::string lab =
        Vessel("Jar", {}) + R"(<Container Id="Flask"><Mixtures><Mixture Id="FlaskMixture"/></Mixtures>
                                                   </Container><Container Id="Bowl"/>)";
    std::uint64_t firstSerial = 0;
    const auto madeCollections = [&] {
        return std::ranges::count_if(GetLiveObjects(firstSerial),
                                     [](const Ref<Object>& object) { return Is<SubstanceCollection>(*object); });
    };
    const auto madeModels = [&] {
        return std::ranges::count_if(GetLiveObjects(firstSerial), [](const Ref<Object>& object) {
            return Is<Model::Substances::SubstanceCollectionModel>(*object);
        });
    };
    const std::pair<const char*, std::function<void(Mixture&)>> firstReaders[] = {
        {"nothing", [](Mixture&) {}},
        {"IsEmpty", [](Mixture& layer) { EXPECT_TRUE(layer.IsEmpty()); }},
        {"ContainsSubstanceType",
         [&](Mixture& layer) { EXPECT_FALSE(layer.ContainsSubstanceType(Find<SubstanceType>("Water"))); }},
        {"its totals", [](Mixture& layer) { EXPECT_EQ(layer.GetMass() + layer.GetVolume(), 0); }},
        {"a save", [&](Mixture&) { Save(); }},
        {"its property, as a binding reads it",
         [](Mixture& layer) { EXPECT_FALSE(layer.GetValueAnyType(Mixture::SubstancesProperty).IsNull()); }},
        {"a substance looked for",
         [&](Mixture& layer) { EXPECT_FALSE(SubstanceHelper::FindSubstance(layer, Find<SubstanceType>("Na"))); }}};
    for (const auto& [reader, read] : firstReaders) {
        for (const unsigned seed : {1u, 2u}) {
            const std::string stage = Format("first read by {0}, seed {1}", reader, seed);
            firstSerial = GetNextSerial();
            StartLab(lab, {}, Script(actions));
            ASSERT_EQ(madeCollections(), 0) << stage << ": an empty layer made its substances' collection";
            // The jar's document gives its layer an empty list of substances; the others give none.
            ASSERT_EQ(madeModels(), 1) << stage << ": an empty layer's model made its substances' list";
            for (const char* vessel : vessels) {
                read(In(vessel));
            }
            EXPECT_EQ(madeCollections(), std::string(reader).starts_with("its property") ? 3 : 0) << stage;
            std::map<std::string, std::map<std::string, double>> account;
            std::map<std::string, int> massesHeard;
            const auto followMasses = [&] {
                for (const char* vessel : vessels) {
                    In(vessel).AddHandler(Mixture::MassProperty,
                                          {Testing::Owner(), [&, vessel] { ++massesHeard[vessel]; }});
                }
            };
            followMasses();
            const auto check = [&](const std::string& when) {
                for (const char* vessel : vessels) {
                    const std::string where = stage + ", " + when + ", " + vessel;
                    EXPECT_EQ(In(vessel).IsEmpty(), account[vessel].empty()) << where;
                    for (const char* type : types) {
                        const auto held = account[vessel].find(type);
                        EXPECT_NEAR(Moles(vessel, type), held == account[vessel].end() ? 0 : held->second, 1e-12)
                            << where << ", " << type;
                    }
                    ExpectTotalsOfItsSubstances(In(vessel), where);
                }
            };
            std::mt19937 random(seed);
            for (int step = 0; step < 60; ++step) {
                const std::string vessel = vessels[random() % 3];
                const std::string type = types[random() % 3];
                const std::string when = Format("step {0}", step);
                const int massHeardBefore = massesHeard[vessel];
                const double massBefore = In(vessel).GetMass();
                switch (random() % 8) {
                case 0:
                case 1:
                case 2:
                    account[vessel][type] += 0.5;
                    vessel == "Bowl" ? In(vessel).Add(Find<SubstanceType>(type), 0.5)
                                     : Find<Action>("Add" + vessel + type).Invoke();
                    break;
                case 3:
                case 4:
                    account[vessel][type] = 0.25;
                    vessel == "Bowl" ? In(vessel).Set(Find<SubstanceType>(type), 0.25)
                                     : Find<Action>("Set" + vessel + type).Invoke();
                    break;
                case 5:
                    account[vessel].clear();
                    vessel == "Bowl" ? In(vessel).Clear() : Find<Action>("Clear" + vessel).Invoke();
                    break;
                case 6: {
                    firstSerial = GetNextSerial();
                    Resume();
                    std::ptrdiff_t filled = 0;
                    for (const char* each : vessels) {
                        filled += account[each].empty() ? 0 : 1;
                    }
                    EXPECT_EQ(madeCollections(), filled) << stage << ", " << when << ": the resumed layers";
                    EXPECT_EQ(madeModels(), filled) << stage << ", " << when << ": the resumed layers' models";
                    massesHeard.clear();
                    followMasses();
                    continue;
                }
                default:
                    check(when);
                    continue;
                }
                if (In(vessel).GetMass() != massBefore) {
                    EXPECT_GT(massesHeard[vessel], massHeardBefore) << stage << ", " << when << ", " << vessel;
                }
            }
            check("the end");
            Resume();
            check("after a resume at the end");
            Stop();
        }
    }
}

TEST_F(ChemistryTest, AMixtureActionThatCannotDoItsWorkFailsAndChangesNothing) {
    StartLab(Vessel("V", {Water(1), {"Na", 0.5}}), {},
             Script(R"(<ModifyMixture Id="Undefined" TargetMixture="VMixture"/>
                       <ModifyMixture Id="NoAmount" TargetMixture="VMixture" Mode="Remove"/>
                       <ModifyMixture Id="NoType" TargetMixture="VMixture" Mode="Add" Moles="1"/>
                       <ModifyMixture Id="TypeOnly" TargetMixture="VMixture" Mode="Set" Type="Na"/>
                       <CopyMixture Id="NoSource" From="Nowhere" To="VMixture"/>
                       <ModifyMixture Id="MolesFirst" TargetMixture="VMixture" Mode="Add" Type="Na" Moles="2" Volume="1"/>
                       <ModifyMixture Id="SetNone" TargetMixture="VMixture" Mode="Set" Type="Water" Mass="0"/>
                       <ModifyMixture Id="NoTarget" TargetMixture="Nowhere" Mode="Clear"/>)"));
    const std::pair<const char*, const char*> failures[] = {
        {"Undefined", "Unknown ModifyMixture.Mode [Undefined]."},
        {"NoAmount", "When ModifyMixture.Mode is Remove either Volume or Mass must be specified."},
        {"NoType", "ModifyMixture.Type must be specified when Mode is [Add]."},
        {"TypeOnly", "GetMolesFromAnyOtherValue could not calculate moles since no value has been specified."},
        {"NoSource", "ElementId=Nowhere}' was not found."},
    };
    const double volume = In("V").GetVolume();
    for (const auto& [id, message] : failures) {
        EXPECT_THAT(Testing::FailureOf([&] { Find<Action>(id).Invoke(); }), testing::HasSubstr(message)) << id;
    }
    EXPECT_EQ(Moles("V", "Na"), 0.5);
    EXPECT_EQ(In("V").GetVolume(), volume);

    for (const char* id : {"MolesFirst", "SetNone", "NoTarget"}) {
        Find<Action>(id).Invoke();
    }
    EXPECT_EQ(Moles("V", "Na"), 2.5);
    EXPECT_FALSE(In("V").ContainsSubstanceType(Find<SubstanceType>("Water")));
}

TEST_F(ChemistryTest, LayerTrackersReportChangesByCategoryUntilStoppedOrTheEngineEnds) {
    namespace Tracking = Helpers::ReactionHelper;
    StartLab(Vessel("V", {Water(0.1)}));
    int viewCalls = 0;
    int modelCalls = 0;
    Tracking::ReactOnCollectionChangeAndInvoke(Layers("V"), "View", {Testing::Owner(), [&] { ++viewCalls; }});
    Tracking::ReactOnCollectionChange(Layers("V"), "Model", {Testing::Owner(), [&] { ++modelCalls; }});
    EXPECT_EQ(std::pair(viewCalls, modelCalls), std::pair(1, 0));

    const Ref<Mixture> layer = Mixture::Create(Find<Container>("V"));
    Layers("V").Add(layer);
    EXPECT_EQ(modelCalls, 1);
    layer->Add(Find<SubstanceType>("Oil"), 0.1);
    EXPECT_GT(modelCalls, 1);
    const int beforeRemoval = modelCalls;
    Layers("V").Remove(layer);
    EXPECT_EQ(modelCalls, beforeRemoval + 1);
    layer->Add(Find<SubstanceType>("Oil"), 0.1);
    EXPECT_EQ(modelCalls, beforeRemoval + 1);

    Tracking::StopTrackingObject(Layers("V"), "View");
    Tracking::StopTrackingObject(Layers("V"), "Never subscribed");
    viewCalls = 0;
    In("V").Add(Find<SubstanceType>("Oil"), 0.1);
    EXPECT_EQ(viewCalls, 0);
    EXPECT_GT(modelCalls, beforeRemoval + 1);
    layer->Dispose();

    Stop();
    EXPECT_NO_THROW(Tracking::ValidateNoTrackedObjects());
}

/// What the trackers of a collection of layers hear, however trackers, handlers and layers come and go between the
/// changes of the totals, is what they heard as handlers of each total, call for call and in the same order: the
/// first tracker of a layer that nothing else follows is told by the layer itself, where its handlers would run.
TEST_F(ChemistryTest, LayerTrackersHearWhatHandlersOfEachTotalWouldHoweverTheyComeAndGo) {
    namespace Tracking = Helpers::ReactionHelper;
    const DependencyProperty* const totals[] = {&Mixture::MassProperty, &Mixture::VolumeProperty,
                                                &Mixture::ColorProperty, &Mixture::DensityProperty};
    const char* const types[] = {"Water", "Oil", "NaCl", "CO2", "Na"};
    const char* const categories[] = {"A", "B", "C"};
    struct PlainHandler {
        Ref<Mixture> Layer;
        const DependencyProperty* Total;
        DependencyObject::Handler Handler;
    };
    const auto play = [&](unsigned seed, bool inPlace) {
        Mixture::SetWatchersInPlaceAllowed(inPlace);
        StartLab(Vessel("V", {}));
        // A collection of no container's, which no container's own tracker follows first.
        const Ref<Substances::MixtureCollection> collection =
            Substances::MixtureCollection::Create(&Find<Container>("V"));
        std::vector<Ref<Mixture>> outside;
        std::vector<PlainHandler> handlers;
        std::map<std::string, std::vector<std::string>> trackersOf;
        std::vector<std::string> heard;
        std::mt19937 random(seed);
        const auto pick = [&](auto count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const auto anyLayer = [&]() -> Ref<Mixture> {
            const int index = pick(collection->GetCount() + outside.size());
            return index < collection->GetCount() ? Ref<Mixture>(collection->GetItem(index))
                                                  : outside[index - collection->GetCount()];
        };
        for (int move = 0; move < 400; ++move) {
            const int kind = pick(9);
            heard.push_back("move " + std::to_string(kind));
            if (kind == 0) {
                const std::string category = categories[pick(std::size(categories))];
                const std::string name = category + std::to_string(move);
                trackersOf[category].push_back(name);
                Tracking::ReactOnCollectionChange(*collection, category,
                                                  {Testing::Owner(), [&heard, name] { heard.push_back(name); }});
            } else if (kind == 1) {
                const std::string category = categories[pick(std::size(categories))];
                Tracking::StopTrackingObject(*collection, category);
                trackersOf.erase(category);
            } else if (kind == 2) {
                const Ref<Mixture> layer = anyLayer();
                const DependencyProperty* total = totals[pick(std::size(totals))];
                const std::string name = "handler" + std::to_string(move) + " " + total->GetName();
                handlers.push_back({layer, total, {Testing::Owner(), [&heard, name] { heard.push_back(name); }}});
                layer->AddHandler(*total, handlers.back().Handler);
            } else if (kind == 3 && !handlers.empty()) {
                const auto handler = handlers.begin() + pick(handlers.size());
                handler->Layer->RemoveHandler(*handler->Total, handler->Handler);
                handlers.erase(handler);
            } else if (kind == 4) {
                const Ref<Mixture> layer = Mixture::Create(&Find<Container>("V"));
                collection->Insert(pick(collection->GetCount() + 1), layer);
            } else if (kind == 5 && collection->GetCount() > 1) {
                const Ref<Mixture> layer = collection->GetItem(pick(collection->GetCount()));
                collection->Remove(layer);
                outside.push_back(layer);
            } else if (kind == 6 && !outside.empty()) {
                const auto layer = outside.begin() + pick(outside.size());
                collection->Add(*layer);
                outside.erase(layer);
            } else {
                const Ref<Mixture> layer = anyLayer();
                const bool isFollowed = collection->Contains(layer);
                const double massBefore = layer->GetMass();
                const std::size_t from = heard.size();
                layer->Add(Find<SubstanceType>(types[pick(std::size(types))]), 0.01 * (1 + pick(10)));
                // Every tracker that follows the layer hears of its new mass, and no other.
                std::set<std::string> told(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end());
                for (const auto& [category, trackers] : trackersOf) {
                    for (const std::string& tracker : trackers) {
                        EXPECT_EQ(told.contains(tracker), isFollowed && layer->GetMass() != massBefore)
                            << "seed " << seed << ", move " << move << ": " << tracker;
                    }
                }
            }
        }
        Tracking::StopTrackingObject(*collection, "A");
        Tracking::StopTrackingObject(*collection, "B");
        Tracking::StopTrackingObject(*collection, "C");
        for (const PlainHandler& handler : handlers) {
            handler.Layer->RemoveHandler(*handler.Total, handler.Handler);
        }
        Mixture::SetWatchersInPlaceAllowed(true);
        return heard;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        const std::vector<std::string> asHandlers = play(seed, false);
        const std::vector<std::string> inPlace = play(seed, true);
        ASSERT_EQ(inPlace.size(), asHandlers.size()) << "seed " << seed;
        for (std::size_t index = 0; index < inPlace.size(); ++index) {
            ASSERT_EQ(inPlace[index], asHandlers[index]) << "seed " << seed << ", call " << index;
        }
    }

    // A container's own tracker, the first to follow each of its layers, takes no handlers there, and hears.
    StartLab(Vessel("V", {}));
    const Ref<Mixture> second = Mixture::Create(&Find<Container>("V"));
    Layers("V").Add(second);
    second->Activate();
    for (const Ptr<Mixture> layer : Layers("V")) {
        layer->Add(Find<SubstanceType>("Oil"), 0.1);
        for (const DependencyProperty* total : totals) {
            EXPECT_EQ(layer->ChangedHandlersCount(*total), 0) << total->GetName();
        }
    }
    EXPECT_DOUBLE_EQ(Find<Container>("V").GetTotalMass(), Layers("V").GetTotalMass());
    EXPECT_GT(Find<Container>("V").GetTotalMass(), 0);
}

/// A container's mass follows its layers from its load until it is destroyed or its engine ends, however layers come,
/// go and change between: each container keeps its own watch of them, which ends with it and leaves nothing behind.
TEST_F(ChemistryTest, AContainersMassFollowsItsLayersUntilItIsDestroyedOrItsEngineEnds) {
    namespace Tracking = Helpers::ReactionHelper;
    const char* const vessels[] = {"Jar1", "Jar2", "Jar3", "Jar4"};
    const char* const types[] = {"Water", "Oil", "NaCl", "Na"};
    const auto isAnyWatchLeft = [] {
        try {
            Tracking::ValidateNoTrackedObjects();
            return false;
        } catch (const InvalidOperationException&) {
            return true;
        }
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        std::string script;
        for (const char* vessel : vessels) {
            script += std::string(R"(<DestroyItem Id="Destroy)") + vessel + R"(" TargetElement="{Binding ElementId=)" +
                      vessel + R"(}"/>)";
        }
        StartLab(Vessel("Jar1", {Water(0.1)}) + Vessel("Jar2", {}) + Vessel("Jar3", {Oil(0.05)}) + Vessel("Jar4", {}),
                 {}, Script(script));
        std::mt19937 random(seed);
        const auto pick = [&](auto count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        std::map<std::string, Ref<Container>> live;
        for (const char* vessel : vessels) {
            live[vessel] = &Find<Container>(vessel);
        }
        // Some seeds end the engine with every container gone, the others with some still there.
        const std::size_t toKeep = seed % 2 == 0 ? 0 : 2;
        for (int move = 0; move < 150 && !live.empty(); ++move) {
            const int kind = pick(live.size() > toKeep ? 12 : 11);
            const auto vessel = std::next(live.begin(), pick(live.size()));
            Substances::MixtureCollection& layers = *vessel->second->GetMixtures();
            if (kind == 0) {
                const Ref<Mixture> layer = Mixture::Create(vessel->second.Get());
                layers.Insert(pick(layers.GetCount() + 1), layer);
                layer->Activate();
            } else if (kind == 1 && layers.GetCount() > 1) {
                layers.Remove(layers.GetItem(pick(layers.GetCount())));
            } else if (kind == 11) {
                const Ref<Container> container = vessel->second;
                Find<Action>("Destroy" + vessel->first).Invoke();
                ASSERT_TRUE(container->IsDestroyed()) << "seed " << seed << ", move " << move;
                live.erase(vessel);
            } else {
                layers.GetItem(pick(layers.GetCount()))
                    ->Add(Find<SubstanceType>(types[pick(std::size(types))]), 0.01 * (1 + pick(10)));
            }
            for (const auto& [id, container] : live) {
                EXPECT_DOUBLE_EQ(container->GetTotalMass(), container->GetMixtures()->GetTotalMass())
                    << "seed " << seed << ", move " << move << ", " << id;
            }
            // A watch is left exactly while a container is.
            EXPECT_EQ(isAnyWatchLeft(), !live.empty()) << "seed " << seed << ", move " << move;
        }
        Stop();
        EXPECT_FALSE(isAnyWatchLeft()) << "seed " << seed;
    }
}

TEST_F(ChemistryTest, AnElementRuleActsOnWhatEntersAndLeaves) {
    StartLab(Vessel("V", {Water(1)}),
             R"(<ElementRule Id="R" Enabled="False" Items="{Binding Containers, ElementId=Engine}">
        <ApplyAction><AddImpact TargetContainer="{Binding}" Value="steaming"/></ApplyAction>
        <RevertAction><RemoveImpact TargetContainer="{Binding}" Value="steaming"/></RevertAction></ElementRule>
      <ElementRule Id="Wrapped" Enabled="False" Items="{Binding Containers, ElementId=Engine}">
        <ApplyAction><AddImpact TargetContainer="{Binding}&#10;" Value="smoking"/></ApplyAction></ElementRule>)");
    const auto impacts = [&] { return Read("V", "Impacts").As<std::vector<std::string>>(); };
    Find<Rules::ElementRule>("R").SetEnabled(true);
    EXPECT_THAT(impacts(), testing::ElementsAre("steaming"));
    Find<Rules::ElementRule>("R").SetEnabled(false);
    EXPECT_THAT(impacts(), testing::IsEmpty());
    // An expression may end in one line break, as an editor leaves it; its kind is the same.
    Find<Rules::ElementRule>("Wrapped").SetEnabled(true);
    EXPECT_THAT(impacts(), testing::ElementsAre("smoking"));
}

/// A rule's lists keep the item that each ran on last, and a resume takes those back from the save: the resumed rule
/// runs its list on every item again, in the order in which the items now stand, which need not be the order in which
/// they came. Every order of three vessels taking the tag and giving it up is saved and resumed at every step.
TEST_F(ChemistryTest, AnElementRuleResumedHoldsTheItemsItsListsRanOnLast) {
    const std::string rule = R"(<ElementRule Id="R" Items="{Binding Tag=next}">
        <ApplyAction><Setter Target="{Binding Comments}" Value="next"/></ApplyAction>
        <RevertAction><Setter Target="{Binding Comments}" Value="done"/></RevertAction></ElementRule>)";
    const auto ruleIn = [](const std::string& save) {
        const size_t start = save.find("<ElementRule Id=\"R\"");
        return save.substr(start, save.find("</ElementRule>", start) - start);
    };
    std::vector<std::string> order{"V1", "V2", "V3"};
    do {
        StartLab(Vessel("V1", {Water(0.1)}) + Vessel("V2", {Water(0.1)}) + Vessel("V3", {Water(0.1)}), rule);
        // Each takes the tag in turn, then they give it up in the same order.
        std::vector<std::pair<std::string, bool>> steps;
        for (const bool isTagged : {true, false}) {
            for (const std::string& vessel : order) {
                steps.emplace_back(vessel, isTagged);
            }
        }
        for (std::size_t step = 0; step < steps.size(); ++step) {
            const auto& [vessel, isTagged] = steps[step];
            Find<Container>(vessel).SetTags(isTagged ? std::vector<std::string>{"next"} : std::vector<std::string>{});
            Step();
            const std::string saved = Save();
            Resume();
            EXPECT_EQ(ruleIn(Save()), ruleIn(saved))
                << "order " << order[0] << order[1] << order[2] << ", step " << step;
            EXPECT_EQ(Find<Container>(vessel).GetComments(), isTagged ? "next" : "done");
        }
        Stop();
    } while (std::ranges::next_permutation(order).found);
}

TEST_F(ChemistryTest, ImpactActionsKeepEachNameOnceAsWritten) {
    StartLab(Vessel("V", {Water(1)}), {}, Script(R"(<AddImpact Id="Flame" TargetContainer="V" Value="Flaming"/>
                       <RemoveImpact Id="Unsmoke" TargetContainer="V" Value="smoking"/>
                       <AddImpact Id="Nowhere" Value="steaming"/>)"));
    for (const char* id : {"Flame", "Flame", "Unsmoke", "Nowhere"}) {
        Find<Action>(id).Invoke();
    }
    EXPECT_THAT(Read("V", "Impacts").As<std::vector<std::string>>(), testing::ElementsAre("Flaming"));
}

TEST_F(ChemistryTest, TooltipsNameTheSolventAndEachAmountInItsUnit) {
    using namespace TooltipFormatters;
    StartLab(Vessel("Brine", {Water(0.25), {"Na", 0.01}}) + Vessel("Paste", {{"NaCl", 2 / 58.44}, Oil(1.5)}) +
             Vessel("Tank", {Oil(2000)}) + Vessel("Trace", {Oil(0.000001)}));
    const auto regular = RegularTooltipFormatter::Create(GetEngine());
    EXPECT_EQ(regular->GetTooltipText(Find<Container>("Brine")),
              "[b]250 mL Water solution[/b]\n[b]Na:[/b] 0.0400 [i]M[/i]");
    EXPECT_EQ(regular->GetReadableTooltipText(Find<Container>("Brine")), "250 mL Water solution and  0.0400 M of Na");
    EXPECT_EQ(regular->GetTooltipText(Find<Container>("Paste")),
              "[b]Oil:[/b] 1.50 L\n[b]NaCl:[/b] 2.00 g\n[b]Total:[/b] 1.50 L");
    EXPECT_EQ(
        DetailedTooltipFormatter::Create(GetEngine())->GetTooltipText(Find<Container>("Brine")),
        "[b]Water:[/b] 1.4E+1 mol, 5.5E+1 [i]M[/i]\n[b]Na:[/b] 1E-2 mol, 4E-2 [i]M[/i]\n[b]Total:[/b] 0.25 L, 0.25 kg");

    // A power of ten is shown raised, and so must be spoken as one, not as the digits of 10 and of the power run on.
    EXPECT_EQ(regular->GetTooltipText(Find<Container>("Tank")), "[b]Oil:[/b] 2.00×10[sup]3[/sup] L");
    EXPECT_EQ(regular->GetReadableTooltipText(Find<Container>("Tank")), "2.00×10 to the power of 3 L of Oil");
    EXPECT_EQ(regular->GetReadableTooltipText(Find<Container>("Trace")), "1.00×10 to the power of -6 L of Oil");

    const auto names = NoNumbersTooltipFormatter::Create(GetEngine());
    names->SetCombineTraces(true);
    names->SetCombineTracesMassTreshold(0.01);
    EXPECT_EQ(names->GetTooltipText(Find<Container>("Paste")), "[b]Oil[/b]\nand trace elements");
}

TEST(TooltipNumbers, StayShortAtEveryMagnitude) {
    using namespace TooltipFormatters::TooltipFormatterHelper;
    const std::pair<double, const char*> volumes[] = {{0, "0.00 L"},
                                                      {0.25, "250 mL"},
                                                      {0.00001, "0.0100 mL"},
                                                      {0.000001, "1.00×10[sup]-6[/sup] L"},
                                                      {999.6, "1.00×10[sup]3[/sup] L"},
                                                      {std::nan(""), "NaN L"}};
    for (const auto& [volume, text] : volumes) {
        EXPECT_EQ(FormatVolumeUserFriendly(volume, 3, 5), text);
    }
    const std::pair<double, const char*> masses[] = {
        {0.25, "250 g"}, {1.5, "1.50 kg"}, {12345, "1.23×10[sup]4[/sup] kg"}, {0, "0.00 kg"}};
    for (const auto& [mass, text] : masses) {
        EXPECT_EQ(FormatMassUserFriendly(mass, 3, 5), text);
    }
    EXPECT_EQ(FormatConcentrationUserFriendly(0.04, 3, 5), "0.0400 [i]M[/i]");
    EXPECT_EQ(FormatMassUserFriendly(5000, 1, 5), "5E+3 kg");
    EXPECT_EQ(RoundNumber(0.0123, 2), 0.012);
    EXPECT_EQ(RoundNumber(1234.5678, 2), 1234.6);
    EXPECT_EQ(RoundNumber(1e-20, 2), 1e-20);
    EXPECT_EQ(FormatScientific(0.00123, 7), "1.2E-3");
    EXPECT_THROW(FormatMassUserFriendly(1, 0, 5), ArgumentException);
}

TEST(RuleFrequencyControl, ActsOncePerPeriodWithAllTheTimeGatheredAndNeverWithoutAFrequency) {
    Rules::RuleFrequencyControl control;
    std::vector<double> acted;
    for (const double step : {0.2, 0.2, 0.2, 3.0}) {
        control.TriggerWhenItIsTime(step, 2, [&](double seconds) { acted.push_back(seconds); });
    }
    EXPECT_THAT(acted, testing::ElementsAre(testing::DoubleNear(0.6, 1e-12), 3.0));

    for (const double frequency : {0.0, -1.0}) {
        Rules::RuleFrequencyControl idle;
        idle.TriggerWhenItIsTime(100, frequency, [](double) { FAIL(); });
        idle.TriggerWhenItIsTime(1, 1, [](double seconds) { EXPECT_EQ(seconds, 1); });
    }
}

TEST_F(ChemistryTest, ARuleConditionMustSayExactlyOneThing) {
    Testing::ExpectLogged("Exactly one property is required to be defined.");
    for (const char* condition :
         {R"(<Condition/>)", R"(<Condition Expression="{Binding IsEmpty}" RequiredImpact="x"/>)"}) {
        EXPECT_THAT(Testing::FailureOf([&] {
                        StartLab(Vessel("V", {Water(1)}),
                                 Reaction("Water = H + OH", "1e-14",
                                          std::string("<Conditions>") + condition + "</Conditions>"));
                    }),
                    testing::HasSubstr("Exactly one property is required to be defined."))
            << condition;
        Stop();
    }
}

TEST(ReactionCalculators, AreNotThrownOffByRoundingAtTheBounds) {
    for (int hundredths = 1; hundredths <= 1000; ++hundredths) {
        Rules::CalculatorSubstance reactants[] = {{hundredths / 100.0, 3}};
        Rules::CalculatorSubstance products[] = {{0, 1}};
        Rules::ForwardReactionDeltaCalculator().Calculate(reactants, products);
        ASSERT_TRUE(reactants[0].IsUsedUp());
    }
    Rules::CalculatorSubstance gases[] = {{1.0, 1}, {0.23, 3}};
    Rules::CalculatorSubstance ammonia[] = {{0, 2}};
    Rules::EquilibriumReactionDeltaCalculator(0.5).Calculate(gases, ammonia);
    EXPECT_NEAR(-gases[0].CalculatedConcentrationDelta, 0.02274, 1e-5);
}

/// Whatever the quotient tells without the search must hold for what the search finds: a reaction said to hold within
/// a share changes no concentration by more, at random mixtures near and far from their equilibria.
TEST(ReactionCalculators, AReactionSaidToHoldChangesNoConcentrationByMoreThanTheShare) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> exponent(-12, 1);
    std::uniform_real_distribution<double> nearness(-6, 0);
    std::uniform_int_distribution<int> coefficient(1, 3);
    constexpr double Share = 1e-4;
    int said = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<Rules::CalculatorSubstance> reactants = {{std::pow(10, exponent(random)), coefficient(random)}};
        std::vector<Rules::CalculatorSubstance> products = {{std::pow(10, exponent(random)), coefficient(random)},
                                                            {std::pow(10, exponent(random)), coefficient(random)}};
        if (trial % 3 == 0) {
            reactants.push_back({55.5, 1, true});
        }
        // A constant near the quotient as it stands, so that many mixtures are nearly at their equilibrium.
        double quotient = 1;
        for (const auto& product : products) {
            quotient *= std::pow(product.Concentration, product.Coefficient);
        }
        for (const auto& reactant : reactants) {
            quotient /= reactant.IgnoreConcentration ? 1 : std::pow(reactant.Concentration, reactant.Coefficient);
        }
        const double constant = quotient * (1 + (trial % 2 ? 1 : -1) * std::pow(10, nearness(random)));
        const Rules::EquilibriumReactionDeltaCalculator calculator(constant);
        if (!calculator.HoldsWithin(reactants, products, Share)) {
            continue;
        }
        ++said;
        calculator.Calculate(reactants, products);
        for (const auto* side : {&reactants, &products}) {
            for (const auto& reagent : *side) {
                ASSERT_LE(std::abs(reagent.CalculatedConcentrationDelta), Share * reagent.Concentration)
                    << "constant " << constant << " trial " << trial;
            }
        }
    }
    EXPECT_GT(said, 1000);
}

/// The equilibrium's search as it halves its whole range, working the quotient out at every middle.
std::vector<double> DeltasOfTheWholeSearch(const std::vector<Rules::CalculatorSubstance>& reactants,
                                           const std::vector<Rules::CalculatorSubstance>& products, double constant) {
    const auto usesUp = [](const Rules::CalculatorSubstance& reagent) {
        return reagent.Concentration / reagent.Coefficient;
    };
    const auto activity = [&](const std::vector<Rules::CalculatorSubstance>& side, double extent) {
        double product = 1;
        for (const auto& reagent : side) {
            if (!reagent.IgnoreConcentration) {
                const double concentration =
                    -extent == usesUp(reagent) ? 0 : reagent.Concentration + reagent.Coefficient * extent;
                product *= std::pow(std::max(concentration, 0.0), reagent.Coefficient);
            }
        }
        return product;
    };
    const auto quotient = [&](double extent) {
        const double denominator = activity(reactants, -extent);
        const double numerator = activity(products, extent);
        return denominator == 0 ? (numerator > 0 ? std::numeric_limits<double>::max() : 0) : numerator / denominator;
    };
    const auto largest = [&](const std::vector<Rules::CalculatorSubstance>& side) {
        double extent = std::numeric_limits<double>::infinity();
        for (const auto& reagent : side) {
            extent = std::min(extent, usesUp(reagent));
        }
        return extent;
    };
    const auto isAbsent = [](const Rules::CalculatorSubstance& reagent) { return reagent.Concentration <= 0; };
    if (std::ranges::any_of(reactants, isAbsent) && std::ranges::any_of(products, isAbsent)) {
        return std::vector<double>(reactants.size() + products.size(), 0.0);
    }
    const double lowest = -largest(products);
    const double highest = largest(reactants);
    const double slope = quotient(highest) - quotient(lowest);
    double from = lowest;
    double to = highest;
    double middle = (from + to) * 0.5;
    for (int step = 1; step <= 999 && to - from > 1e-15; ++step) {
        const double y = quotient(middle) - constant;
        ((y < 0 && slope > 0) || (y >= 0 && slope <= 0) ? from : to) = middle;
        const double next = (to + from) * 0.5;
        if (next == middle) {
            break;
        }
        middle = next;
    }
    double extent = middle - lowest < 1e-15 ? lowest : (highest - middle < 1e-15 ? highest : middle);
    extent = extent != lowest && extent != highest && std::abs(extent) < 1e-15 ? 0 : extent;
    std::vector<double> deltas;
    for (const auto* side : {&reactants, &products}) {
        const double sign = side == &reactants ? -1 : 1;
        for (const auto& reagent : *side) {
            deltas.push_back(-sign * extent == usesUp(reagent) ? -reagent.Concentration
                                                               : sign * extent * reagent.Coefficient);
        }
    }
    return deltas;
}

/// The search takes shortcuts through its range where it knows on which side of the equilibrium a middle lies; it must
/// make the choices of the whole search all the same, and end at its extent to the last bit, for mixtures near and far
/// from their equilibria, with traces, solvents, solids, reagents used up and coefficients above one.
TEST(ReactionCalculators, TheSearchEndsAtTheExtentOfTheWholeRangeHalvedToTheLastBit) {
    std::mt19937 random(60);
    std::uniform_real_distribution<double> exponent(-14, 1.5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> count(1, 3);
    int searched = 0;
    for (int trial = 0; trial < 30000; ++trial) {
        const auto reagent = [&] {
            Rules::CalculatorSubstance record{std::pow(10, exponent(random)), 1};
            const double kind = unit(random);
            if (kind < 0.08) {
                record.Concentration = 0;
            } else if (kind < 0.16) {
                record = {55.5, 1, true};
            } else if (kind < 0.22) {
                record.Coefficient = 2 + static_cast<int>(unit(random) * 2);
            }
            return record;
        };
        std::vector<Rules::CalculatorSubstance> reactants;
        std::vector<Rules::CalculatorSubstance> products;
        for (int i = count(random); i > 0; --i) {
            reactants.push_back(reagent());
        }
        for (int i = count(random); i > 0; --i) {
            products.push_back(reagent());
        }
        // Half the constants lie near the quotient as it stands, as for a mixture nearly at rest; the others anywhere.
        double quotient = 1;
        for (const auto& product : products) {
            quotient *= product.IgnoreConcentration ? 1 : std::pow(product.Concentration, product.Coefficient);
        }
        for (const auto& reactant : reactants) {
            quotient /= reactant.IgnoreConcentration ? 1 : std::pow(reactant.Concentration, reactant.Coefficient);
        }
        const bool isNear = trial % 2 == 0 && quotient > 0 && std::isfinite(quotient);
        const double constant = isNear ? quotient * (1 + (unit(random) - 0.5) * std::pow(10, -8 * unit(random)))
                                       : std::pow(10, -16 + 22 * unit(random));
        const std::vector<double> expected = DeltasOfTheWholeSearch(reactants, products, constant);
        Rules::EquilibriumReactionDeltaCalculator(constant).Calculate(reactants, products);
        std::size_t i = 0;
        for (const auto* side : {&reactants, &products}) {
            for (const auto& record : *side) {
                ASSERT_EQ(record.CalculatedConcentrationDelta, expected[i]) << "trial " << trial << " reagent " << i;
                ++i;
            }
        }
        searched += expected[0] != 0;
    }
    EXPECT_GT(searched, 10000);
}

TEST(ReactionCalculators, LeaveAMixtureAtItsEquilibriumAsItIs) {
    // Water with its own ions, and an indicator in balance with them: the quotients equal their constants to within
    // the last digits, as after the numbers went through a saved game and back.
    struct Case {
        double Constant;
        std::vector<Rules::CalculatorSubstance> Reactants;
        std::vector<Rules::CalculatorSubstance> Products;
    };
    for (Case equilibrium :
         {Case{1e-14, {{55.555555555555557, 1, true}}, {{1e-7, 1}, {1e-7, 1}}},
          Case{1e-14, {{55.555555555555557, 1, true}}, {{8.9757851916333389e-07, 1}, {1.114108658628979e-08, 1}}},
          Case{3.98e4,
               {{0.0019991135629675691, 1}, {1.114108658628979e-08, 1}},
               {{8.8643743257776619e-07, 1}, {55.555555555555557, 1, true}}}}) {
        Rules::EquilibriumReactionDeltaCalculator(equilibrium.Constant)
            .Calculate(equilibrium.Reactants, equilibrium.Products);
        for (const auto& reagent : equilibrium.Reactants) {
            EXPECT_EQ(reagent.CalculatedConcentrationDelta, 0) << equilibrium.Constant;
        }
        for (const auto& reagent : equilibrium.Products) {
            EXPECT_EQ(reagent.CalculatedConcentrationDelta, 0) << equilibrium.Constant;
        }
    }
}

TEST_F(ChemistryTest, ASimulationIteratesOnLabTimeWithVariablesForEachContent) {
    // The count starts from nothing: its first iteration reads the variable before anything set it.
    Testing::ExpectLogged("Could not find variable 'n' in Tormic expression. Returning 0 instead.");
    const auto dish = [](const char* id) {
        return Format(
            R"(<Container Id="{0}"><Contents><Content Id="{0}Cells" Type="Cells" Amount="1"/></Contents></Container>)",
            id);
    };
    StartScene(dish("A") + dish("B") + Vessel("Tank", {Water(1)}) + Vessel("Sink", {}),
               Doc::SubstanceTypes() +
                   R"(<Rules><MixtureTransferRule Source="TankMixture" Destination="SinkMixture" TransferSpeed="0.001"/>
        </Rules><ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>
        <Simulations><Simulation Id="Growth"><Actions>
          <SetVariable Variable="n" Expression="[n] + 1"/>
          <SetData Id="Curve" Value="{'Color':'red','Plots':[[[1e-5,'2*3'],[1,'n']]],'Thickness':2}"/>
        </Actions></Simulation></Simulations>)");
    GetEngine().GetTime()->StartTimeLapse(60, 10);
    RunFor(9.5);
    EXPECT_EQ(GetEngine().GetTime()->GetTimeLapseMultiplier(), 60);
    RunFor(1);

    const auto& growth = Find<Simulators::Simulation>("Growth");
    EXPECT_EQ(GetEngine().GetTime()->GetTimeLapseMultiplier(), 1);
    EXPECT_EQ(growth.GetTotalIterations(), 20);
    EXPECT_EQ(Find<Content>("ACells").FindVariable("n"), Value(10.0));
    EXPECT_EQ(Find<Content>("BCells").FindVariable("n"), Value(10.0));
    // Rules run on the fixed step, whatever the lab clock does.
    EXPECT_NEAR(In("Sink").GetVolume(), 0.0105, 0.0005);
    const std::string text = growth.GetData()->At("Curve")->ToString();
    EXPECT_EQ(text, "[Plots:[[[1E-05,6],[1,10]]], Thickness:2, Color:'255,0,0,255' ]");
    EXPECT_EQ(Make<Simulators::PlotData>(text)->ToString(), text);

    RunFor(55);
    EXPECT_EQ(growth.GetTotalIterations(), 20);
    RunFor(10);
    EXPECT_EQ(growth.GetTotalIterations(), 22);
}

TEST_F(ChemistryTest, AWaitForIterationsRunsTheClockAheadAndThenHoldsTheSimulationAtItsTarget) {
    // The count starts from nothing: its first iteration reads the variable before anything set it.
    Testing::ExpectLogged("Could not find variable 'n' in Tormic expression. Returning 0 instead.");
    const auto dish = [](const char* id) {
        return Format(
            R"(<Container Id="{0}"><Contents><Content Id="{0}Cells" Type="Cells" Amount="1"/></Contents></Container>)",
            id);
    };
    StartScene(dish("A") + dish("B"),
               R"(<ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>
        <Simulations><Simulation Id="Growth" MinutesBetweenIterations="10"><Actions>
          <SetVariable Variable="n" Expression="[n] + 1"/></Actions></Simulation></Simulations>)" +
                   Script(R"(<IterateSimulation Id="Wait" SimulationId="Growth" IterationsToWait="5"/>
                             <IterateSimulation Id="Lost" SimulationId="Decay" IterationsToWait="1"/>)"));
    const auto& growth = Find<Simulators::Simulation>("Growth");
    Find<Action>("Wait").Invoke();
    EXPECT_TRUE(RunUntil([&] { return !Find<Action>("Wait").IsRunning(); }, 2));
    EXPECT_EQ(growth.GetTotalIterations(), 5);
    EXPECT_EQ(Find<Content>("ACells").FindVariable("n"), Value(3.0));
    EXPECT_EQ(Find<Content>("BCells").FindVariable("n"), Value(2.0));

    GetEngine().GetTime()->SetCurrentTime(GetEngine().GetTime()->GetCurrentTime().AddMinutes(100));
    Step();
    EXPECT_EQ(growth.GetTotalIterations(), 5);
    GetEngine().GetTime()->StartTimeLapse(600, 20);
    RunFor(1.5);
    EXPECT_EQ(growth.GetTotalIterations(), 7);

    EXPECT_THAT(Testing::FailureOf([&] { Find<Action>("Lost").Invoke(); }),
                testing::HasSubstr("Failed to find Simulation with Id: Decay\nAvailable Simulations are: Growth"));
}

TEST_F(ChemistryTest, AContentThatSkipsIterationsIsToldHowLongItsTurnTook) {
    // The count starts from nothing: its first iteration reads the variable before anything set it.
    Testing::ExpectLogged("Could not find variable 'n' in Tormic expression. Returning 0 instead.");
    StartScene(R"(<Container Id="A"><Contents><Content Id="Colony" Type="Cells" Amount="1"/></Contents></Container>)",
               R"(<ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>
        <Simulations><Simulation Id="Growth" MinutesBetweenIterations="2" MaxIterationSkip="3"><Actions>
          <SetVariable Variable="n" Expression="[n] + 1"/></Actions></Simulation></Simulations>)");
    const auto& growth = Find<Simulators::Simulation>("Growth");
    std::set<int> gaps;
    int iterationsSinceRun = 0;
    for (int iteration = 1; iteration <= 60; ++iteration) {
        const int before = growth.GetTotalIterations();
        GetEngine().GetTime()->SetCurrentTime(GetEngine().GetTime()->GetCurrentTime().AddMinutes(2));
        Step();
        ++iterationsSinceRun;
        if (growth.GetTotalIterations() > before) {
            if (iteration > 1) {
                gaps.insert(iterationsSinceRun);
            }
            EXPECT_EQ(growth.GetMinutesSinceLastIteration(), 2.0f * static_cast<float>(iterationsSinceRun));
            iterationsSinceRun = 0;
        }
    }
    EXPECT_EQ(Find<Content>("Colony").FindVariable("n"), Value(static_cast<double>(growth.GetTotalIterations())));
    EXPECT_THAT(gaps, testing::ElementsAre(1, 2, 3));
}

TEST_F(ChemistryTest, ASimulationWithoutAPositiveIntervalOrWithNegativeSkipsIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(MinutesBetweenIterations="0")", "MinutesBetweenIterations must be above 0"},
        {R"(MinutesBetweenIterations="-2")", "MinutesBetweenIterations must be above 0"},
        {R"(MaxIterationSkip="-1")", "MaxIterationSkip must not be negative"},
    };
    for (const auto& [attribute, message] : cases) {
        EXPECT_THAT(Testing::FailureOf(
                        [&] { Start(Format(R"(<Simulations><Simulation Id="S" {0}/></Simulations>)", attribute)); }),
                    testing::HasSubstr(message))
            << attribute;
        Stop();
    }
}

TEST_F(ChemistryTest, CuttingAtLeastAllOfALayerMovesEveryMoleExactly) {
    StartLab(Vessel("V", {}));
    Mixture& layer = In("V");
    for (int step = 1; step <= 100; ++step) {
        const double water = 0.0137 * step;
        const double salt = 0.00071 * step;
        layer.Set(Find<SubstanceType>("Water"), water);
        layer.Set(Find<SubstanceType>("Na"), salt);
        const Ref<Mixture> cut = step % 2 ? layer.Cut(layer.GetVolume() * (1 + step % 3))
                                          : layer.CutUsingMass(layer.GetMass() * (1 + step % 3));
        ASSERT_TRUE(layer.IsEmpty()) << step;
        EXPECT_EQ(SubstanceHelper::FindSubstance(*cut, Find<SubstanceType>("Water"))->GetMoles(), water);
        EXPECT_EQ(SubstanceHelper::FindSubstance(*cut, Find<SubstanceType>("Na"))->GetMoles(), salt);
        cut->Dispose();
    }
}

/// A reaction that keeps the mass of its layer to the last bit, as one that turns a substance into another of the
/// same molar mass does, still changes what the layer's other reactions work on, and they take it up.
TEST_F(ChemistryTest, AReactionThatKeepsItsLayersMassStillWakesTheOtherReactionsOnIt) {
    std::string types = Doc::SubstanceTypes();
    // Numbers that halve exactly, so that every sum of masses and volumes is exact.
    for (const char* id : {"P", "Q", "R"}) {
        types.insert(types.find("</SubstanceTypes>"),
                     Format(R"(<SubstanceType Id="{0}" MolarMassExpression="0.5" DensityExpression="1"
                                              StateOfMatterExpression="Dissolved"/>)",
                            id));
    }
    StartScene(Vessel("V", {{"Q", 0.5}, {"R", 0.5}}),
               types + "<Rules>" + Reaction("Q = R", "1") + Reaction("P = Q") + "</Rules>");
    RunFor(1);
    ASSERT_DOUBLE_EQ(Moles("V", "Q"), Moles("V", "R"));

    In("V").Add(Find<SubstanceType>("P"), 1);
    const double mass = In("V").GetMass();
    Step();
    ASSERT_EQ(Moles("V", "P"), 0);
    ASSERT_EQ(In("V").GetMass(), mass);
    RunFor(1);
    EXPECT_NEAR(Moles("V", "Q"), 1, 1e-9);
    EXPECT_NEAR(Moles("V", "R"), 1, 1e-9);
}

/// A substance takes the values of its own type's texts, in every lab in turn: where another lab had a type of the
/// same id with other texts, where a type differs from another in one text alone, whichever it is, where a lab has the
/// same texts as one before it, and where a type's text changes while the lab runs.
TEST_F(ChemistryTest, ASubstanceTakesTheValuesOfItsTypesTextsInEveryLabWhateverTypesCameBefore) {
    struct Texts {
        std::array<std::string, 6> Of;
    };
    // Molar mass, density, colour, state of matter, colour strength, solvent; each with a second text.
    const std::array<std::array<const char*, 2>, 6> choices{{{"0.5", "0.25"},
                                                             {"1", "2"},
                                                             {"255,255,255,0", "10,20,30,255"},
                                                             {"Dissolved", "Liquid"},
                                                             {"1.0", "0.5"},
                                                             {"False", "True"}}};
    const auto textsOf = [&](int lab, int varied) {
        Texts texts;
        for (std::size_t i = 0; i < texts.Of.size(); ++i) {
            // The labs take turns at the base, so that the same texts come again; the varied text is the other one.
            const int pick = ((lab / 2) % 2) ^ static_cast<int>(static_cast<int>(i) + 1 == varied);
            texts.Of[i] = choices[i][static_cast<std::size_t>(pick)];
        }
        return texts;
    };
    const auto typeOf = [](const std::string& id, const Texts& texts) {
        return Format(R"(<SubstanceType Id="{0}" MolarMassExpression="{1}" DensityExpression="{2}" ColorExpression="{3}"
                         StateOfMatterExpression="{4}" ColorStrengthExpression="{5}" IsSolventExpression="{6}"/>)",
                      id, texts.Of[0], texts.Of[1], texts.Of[2], texts.Of[3], texts.Of[4], texts.Of[5]);
    };
    const auto expectTakes = [](const Substances::Substance& substance, const Texts& texts, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(substance.GetMolarMass(), std::stod(texts.Of[0]));
        EXPECT_EQ(substance.GetDensity(), std::stod(texts.Of[1]));
        EXPECT_EQ(substance.GetColor() == Model::Color::FromBytes(10, 20, 30, 255), texts.Of[2] == "10,20,30,255");
        EXPECT_EQ(substance.GetStateOfMatter() == Model::Enums::StateOfMatter::Liquid, texts.Of[3] == "Liquid");
        EXPECT_EQ(substance.GetColorStrength(), std::stod(texts.Of[4]));
        EXPECT_EQ(substance.IsSolvent(), texts.Of[5] == "True");
        const auto plain = Substances::Substance::GetValuesOfPlainType(*substance.GetType());
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->MolarMass, std::stod(texts.Of[0]));
        EXPECT_EQ(plain->IsSolvent, texts.Of[5] == "True");
        EXPECT_EQ(plain->StateOfMatter == Model::Enums::StateOfMatter::Liquid, texts.Of[3] == "Liquid");
    };
    for (int lab = 0; lab < 6; ++lab) {
        Stop();
        std::string types;
        for (int varied = 0; varied <= 6; ++varied) {
            types += typeOf(Format("K{0}", varied), textsOf(lab, varied));
        }
        std::string document = Doc::SubstanceTypes();
        document.insert(document.find("</SubstanceTypes>"), types);
        StartScene(Vessel("V", {Water(1)}) + Vessel("W", {Water(1)}), document);
        for (int varied = 0; varied <= 6; ++varied) {
            const std::string id = Format("K{0}", varied);
            // A type is asked for its values before any substance of it is made, as a rule asks of a missing one.
            if (varied % 2 == 0) {
                ASSERT_TRUE(Substances::Substance::GetValuesOfPlainType(Find<SubstanceType>(id)));
            }
            In("V").Add(Find<SubstanceType>(id), 1);
            const auto substance = SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>(id));
            ASSERT_TRUE(substance);
            expectTakes(*substance, textsOf(lab, varied), Format("lab {0}, type {1}", lab, id));
        }
        // A text changed after the type was read gives the next substance of it its new value.
        SubstanceType& changed = Find<SubstanceType>("K0");
        Texts texts = textsOf(lab, 0);
        texts.Of[1] = texts.Of[1] == "1" ? "2" : "1";
        changed.SetDensityExpression(texts.Of[1]);
        In("W").Add(changed, 1);
        expectTakes(*SubstanceHelper::FindSubstance(In("W"), changed), texts, Format("lab {0}, changed", lab));
        expectTakes(*SubstanceHelper::FindSubstance(In("V"), changed), texts, Format("lab {0}, followed", lab));
    }
}

/// Amounts changed together end where the same changes one by one end, and those who follow the layer hear of
/// each of its totals at most once, when all are in: also where a substance comes or goes on the way, and where a
/// change fails half done.
TEST_F(ChemistryTest, ALayerWhoseAmountsChangeTogetherPublishesEachTotalOnceWhenAllAreIn) {
    StartLab(Vessel("One", {}) + Vessel("Together", {}));
    const char* const types[] = {"Water", "Oil", "NaCl", "CO2", "Na", "H", "OH"};
    const DependencyProperty* const totals[] = {&Mixture::MassProperty, &Mixture::VolumeProperty,
                                                &Mixture::DensityProperty, &Mixture::ColorProperty,
                                                &Mixture::StateOfMatterProperty};
    std::map<const DependencyProperty*, int> heard;
    for (const DependencyProperty* total : totals) {
        In("Together").AddHandler(*total, {Testing::Owner(), [&heard, total] { ++heard[total]; }});
    }
    std::mt19937 random(60);
    std::uniform_real_distribution<double> share(0, 1);
    for (int round = 0; round < 300; ++round) {
        const bool fails = round % 10 == 9;
        std::vector<std::pair<SubstanceType*, double>> changes;
        for (Mixture* layer : {&In("One"), &In("Together")}) {
            layer->Clear();
        }
        std::mt19937 start(round);
        for (const char* type : types) {
            if (const double moles = 0.1 + share(start); moles < 0.7) {
                for (Mixture* layer : {&In("One"), &In("Together")}) {
                    layer->Set(Find<SubstanceType>(type), moles);
                }
            }
            if (share(random) < 0.5) {
                // Some take away more than there is, and some what is not there.
                changes.emplace_back(&Find<SubstanceType>(type), 2.4 * share(random) - 1.2);
            }
        }
        const std::size_t made = fails ? changes.size() / 2 : changes.size();
        for (std::size_t index = 0; index < made; ++index) {
            SubstanceHelper::ChangeMoles(In("One"), *changes[index].first, changes[index].second);
        }
        heard.clear();
        const double massBefore = In("Together").GetMass();
        const auto changeTogether = [&] {
            In("Together").ChangeAmounts([&] {
                for (std::size_t index = 0; index < changes.size(); ++index) {
                    if (index == made) {
                        throw Exception("Halfway");
                    }
                    SubstanceHelper::ChangeMoles(In("Together"), *changes[index].first, changes[index].second);
                }
            });
        };
        if (fails) {
            EXPECT_THROW(changeTogether(), Exception) << round;
        } else {
            changeTogether();
        }

        for (const DependencyProperty* total : totals) {
            EXPECT_EQ(In("Together").GetValueAnyType(*total), In("One").GetValueAnyType(*total))
                << round << " " << total->GetName();
            EXPECT_LE(heard[total], 1) << round << " " << total->GetName();
        }
        EXPECT_EQ(heard[&Mixture::MassProperty], In("Together").GetMass() != massBefore ? 1 : 0) << round;
        for (const char* type : types) {
            EXPECT_EQ(Moles("Together", type), Moles("One", type)) << round << " " << type;
        }
    }
}

/// A reaction reads a mixture of a few substances into room of its own and one of hundreds beyond it: with so many
/// other solutes beside them, before and after its reagents in the mixture, the acid and the water come to the amounts
/// that they reach alone, to the last bit, in as many steps.
TEST_F(ChemistryTest, AReactionAmongHundredsOfOtherSolutesEndsWhereItEndsAlone) {
    std::string types = Doc::SubstanceTypes();
    std::string extraTypes;
    for (int solute = 0; solute < 400; ++solute) {
        extraTypes += Format(R"(<SubstanceType Id="Solute{0}" MolarMassExpression="0.05" DensityExpression="1000"
                                 StateOfMatterExpression="Dissolved"/>)",
                             solute);
    }
    types.insert(types.find("</SubstanceTypes>"), extraTypes);
    const auto outcome = [&](int solutes) {
        std::vector<Doc::Amount> amounts;
        for (int solute = 0; solute < solutes; ++solute) {
            // Half of them come before the reagents, so that each is found further on.
            amounts.insert(solute % 2 == 0 ? amounts.begin() : amounts.end(), {Format("Solute{0}", solute), 1e-4});
            if (solute == solutes / 2) {
                amounts.insert(amounts.end(), {Water(0.025), {"HA", 0.0025}, {"A", 0.001}});
            }
        }
        if (solutes == 0) {
            amounts = {Water(0.025), {"HA", 0.0025}, {"A", 0.001}};
        }
        StartScene(Vessel("V", amounts), types + "<Rules>" + AceticRules + "</Rules>");
        std::vector<double> result;
        for (int step = 0; step < 6; ++step) {
            Log.Clear();
            Step();
            result.push_back(Log.Contains("Executing Rule"));
        }
        for (const char* type : {"Water", "H", "OH", "HA", "A"}) {
            result.push_back(Moles("V", type));
        }
        EXPECT_EQ(In("V").GetSubstances()->GetCount(), solutes + 5);
        Stop();
        return result;
    };
    const std::vector<double> alone = outcome(0);
    for (const int solutes : {60, 120, 130, 250, 400}) {
        EXPECT_EQ(outcome(solutes), alone) << solutes << " other solutes";
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels {
namespace {

/// A reaction rule says which rule runs on which layer by their comments, and only while the layer is unsettled:
/// once it is at equilibrium the rule leaves it alone until something else changes it.
TEST_F(ChemistryTest, AReactionRuleLogsItsRunsByCommentsOnlyUntilTheLayerSettles) {
    StartLab(R"(<Container Id="V"><Mixtures><Mixture Id="VMixture" Comments="Flask"><Substances>
                  <Substance Type="Water" Moles="55"/></Substances></Mixture></Mixtures></Container>)",
             R"(<ReactionRule Type="Equilibrium" EquilibriumConstant="1e-14" Comments="Water = H + OH">
                  <Reactants><Reagent SubstanceType="Water"/></Reactants>
                  <Products><Reagent SubstanceType="H"/><Reagent SubstanceType="OH"/></Products></ReactionRule>)");
    RunFor(1);
    EXPECT_NEAR(Ph("V"), 7.0, 0.01);
    EXPECT_TRUE(Log.Contains("Executing Rule [Water = H + OH] on [Flask]"));

    Log.Clear();
    Step(20);
    EXPECT_FALSE(Log.Contains("Executing Rule"));
}

/// Salt in 0.1 L of water dissolves up to 0.359 kg/L (0.6143 mol) and, above an authored maximum, crystallizes down to
/// that maximum; between the two the solution stays supersaturated.
TEST_F(ChemistryTest, ASolutionApproachesItsSolubilityOrItsMaximumAtItsOwnSpeeds) {
    const struct {
        std::string Name, Attributes;
        std::vector<Doc::Amount> Contents;
        double Na, Solid;
    } cases[] = {
        {"supersaturated below the maximum",
         R"(MaximumSolubilityExpression="0.45")",
         {{"Na", 0.7}, {"Cl", 0.7}},
         0.7,
         0},
        {"above the maximum", R"(MaximumSolubilityExpression="0.45")", {{"Na", 0.9}, {"Cl", 0.9}}, 0.77002, 0.12998},
        {"no speed to dissolve", R"(DissolveSpeedExpression="0")", {{"NaCl", 0.5}}, 0, 0.5},
        {"no speed to dissolve, but to crystallize",
         R"(DissolveSpeedExpression="0")",
         {{"Na", 0.9}, {"Cl", 0.9}},
         0.61431,
         0.28569},
    };
    for (const auto& [name, attributes, contents, na, solid] : cases) {
        std::vector<Doc::Amount> amounts = {Water(0.1)};
        amounts.insert(amounts.end(), contents.begin(), contents.end());
        StartLab(Vessel("V", amounts), SaltRuleWith(attributes));
        RunFor(20);
        EXPECT_NEAR(Moles("V", "Na"), na, 1e-5) << name;
        EXPECT_NEAR(Moles("V", "NaCl"), solid, 1e-5) << name;
        Stop();
    }

    StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.5}}), SaltRuleWith(R"(MaximumSolubilityExpression="0.2")"));
    EXPECT_EQ(FailureOf([&] { RunFor(1); }),
              "ArgumentException: SolutionRule: MaximumSolubility [0.2] cannot be less than Solubility [0.359].");
    EXPECT_EQ(Moles("V", "NaCl"), 0.5);
}

/// The rule's numbers, set anew while it acts, count from its next step however they are written: another number, the
/// same number written otherwise, a maximum given and taken away, and the first number again.
/// An expression kept over each of two layers reads, after any change of their amounts and any step of the rules, what
/// one made afresh reads then: over substances that come, go and come back, amounts of nothing and infinities, through
/// nested calculations, converters, bindings that start elsewhere and bindings made once. For several seeds.
TEST_F(ChemistryTest, AnExpressionKeptOverALayerReadsWhatAFreshOneReads) {
    const std::string expressions[] = {
        "{Binding Substances.NaCl.Moles}",
        "{Calc Operation=Add, Arg1=1.2, Arg2={Calc Operation=Multiply, Arg1=0.005, Arg2={Calc Operation=Power, "
        "Arg2=-1, Arg1={Binding Substances.NaCl.Moles}}}}",
        "{Calc Operation=Multiply, Arg1={Binding Substances.Na.Moles}, Arg2={Binding Substances.Cl.Moles}}",
        "{Binding Substances.Na.Moles, Converter=GreaterThan, ConverterParameter=0}",
        "{Binding Volume}",
        "{Binding Mass}",
        "{Binding Substances.Count}",
        "{Binding ElementId=VMixture, Path=Substances.NaCl.Moles}",
        "{Calc Operation=Add, Arg1=1, Arg2={Binding Substances.NaCl.Moles, Mode=OneTime}}",
        "{Binding Substances.NaCl.Moles, Mode=OneTime}",
    };
    const std::string types[] = {"Water", "NaCl", "Na", "Cl", "H"};
    for (const unsigned seed : {3u, 17u, 101u}) {
        std::mt19937 random{seed};
        StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.2}}) + Vessel("W", {Water(0.05), {"Na", 0.01}}), SaltRule);
        Mixture* const layers[] = {&In("V"), &In("W")};
        SubstanceHelper::KeptEvaluations kept;
        for (int step = 0; step < 120 && !HasFailure(); ++step) {
            Mixture& changed = *layers[random() % 2];
            const std::string& type = types[random() % std::size(types)];
            const double moles = random() % 4 == 0 ? 0 : std::uniform_real_distribution<double>(1e-6, 2)(random);
            changed.Set(Find<SubstanceType>(type), moles);
            if (random() % 2 == 0) {
                Step();
            }
            for (Mixture* const layer : layers) {
                for (const std::string& expression : expressions) {
                    const Value fresh = SubstanceHelper::EvaluateOn(*layer, expression);
                    const Value read = kept.EvaluateOn(*layer, expression);
                    EXPECT_EQ(read, fresh) << "seed " << seed << ", step " << step << " (" << type << " set to "
                                           << moles << "), " << (layer == layers[0] ? "V" : "W") << ": " << expression
                                           << " read " << ToText(read) << ", afresh " << ToText(fresh);
                }
            }
        }
        kept.Clear();
        Stop();
    }
}

/// An expression kept over a layer reads what one made afresh reads while the layer's substances are taken away,
/// retyped, brought back and all emptied out, beside another layer that comes, goes and is disposed of while
/// expressions are kept over it: also where a calculation reads a member that announces no change of its own.
TEST_F(ChemistryTest, AnExpressionKeptOverALayerReadsWhatAFreshOneReadsAsItsSubstancesAndLayersComeAndGo) {
    const std::string expressions[] = {
        "{Calc Operation=Add, Arg1=0, Arg2={Binding IsEmpty}}",
        "{Binding IsEmpty}",
        "{Calc Operation=Add, Arg1=0, Arg2={Binding Substances.Count}}",
        "{Calc Operation=Add, Arg1=0, Arg2={Binding Substances.NaCl.Moles}}",
        "{Calc Operation=Add, Arg1=0, Arg2={Binding Substances.0.Moles}}",
        "{Calc Operation=Add, Arg1=0, Arg2={Binding ParentContainer.Mixtures.Count}}",
        "{Calc Operation=Multiply, Arg1={Binding Volume}, Arg2={Binding Mass}}",
    };
    StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.2}}), SaltRule);
    SubstanceHelper::KeptEvaluations kept;
    const auto expectKeptToReadAfresh = [&](Mixture& layer, const std::string& stage) {
        for (const std::string& expression : expressions) {
            const Value fresh = SubstanceHelper::EvaluateOn(layer, expression);
            const Value read = kept.EvaluateOn(layer, expression);
            EXPECT_EQ(read, fresh) << stage << ": " << expression << " read " << ToText(read) << ", afresh "
                                   << ToText(fresh);
        }
    };
    const auto substance = [&](const std::string& type) {
        return SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>(type));
    };
    const struct {
        const char* Stage;
        std::function<void()> Change;
    } changes[] = {
        {"sodium added", [&] { In("V").Add(Find<SubstanceType>("Na"), 0.01); }},
        {"water taken away", [&] { SubstanceHelper::RemoveSubstance(In("V"), *substance("Water")); }},
        {"the salt retyped", [&] { substance("NaCl")->SetType(Find<SubstanceType>("Cl")); }},
        {"the salt back", [&] { In("V").Add(Find<SubstanceType>("NaCl"), 0.3); }},
        {"emptied", [&] { In("V").Clear(); }},
        {"filled again", [&] { In("V").Add(Find<SubstanceType>("Water"), 5); }},
        {"a step of the rule", [&] { Step(); }},
    };
    expectKeptToReadAfresh(In("V"), "at the start");
    for (const auto& [stage, change] : changes) {
        change();
        expectKeptToReadAfresh(In("V"), stage);
        const Ref<Mixture> layer = Mixture::Create(Find<Container>("V"));
        Layers("V").Add(layer);
        layer->Add(Find<SubstanceType>("Oil"), 0.1);
        expectKeptToReadAfresh(*layer, std::string(stage) + ", over a layer added");
        expectKeptToReadAfresh(In("V"), std::string(stage) + ", beside a layer added");
        Layers("V").Remove(layer);
        expectKeptToReadAfresh(In("V"), std::string(stage) + ", beside a layer taken away");
        layer->Dispose();
        expectKeptToReadAfresh(In("V"), std::string(stage) + ", beside a layer disposed of");
        const Ptr<Mixture> only[] = {Layers("V").GetDefaultMixture()};
        kept.KeepOnlyOver(only);
    }
    kept.Clear();
    Stop();
}

/// Two salt rules whose speeds and solubilities are expressions over the layer, the sample's among them, both over
/// the same two layers, dissolve in each layer as they do in it alone, and in a lab resumed from a save between any
/// two of their steps as in the lab that went on.
TEST_F(ChemistryTest, SaltRulesWithExpressionsOverTwoLayersDissolveInEachAsAloneAndResumedAsTheLabThatWentOn) {
    const std::string speed = "{Calc Operation=Add, Arg1=1.2, Arg2={Calc Operation=Multiply, Arg1=0.005, "
                              "Arg2={Calc Operation=Power, Arg2=-1, Arg1={Binding Substances.NaCl.Moles}}}}";
    const std::string rules = SaltRuleWith(R"(Frequency="10" DissolveSpeedExpression=")" + speed + R"(")") +
                              R"(<SolutionRule SolventType="Water" Frequency="7"
            DissolveSpeedExpression="{Calc Operation=Add, Arg1=0.5, Arg2={Binding Substances.CaCl2.Moles}}"
            SolubilityExpression="{Calc Operation=Multiply, Arg1=7, Arg2={Binding Volume}}">
            <UndissolvedSolute SubstanceType="CaCl2"/>
            <DissolvedSolute><Reagent SubstanceType="Ca"/><Reagent SubstanceType="Cl" Coefficient="2"/>
            </DissolvedSolute></SolutionRule>)";
    const std::string vessels[] = {Vessel("V", {Water(0.1), {"NaCl", 0.9}, {"CaCl2", 0.4}}),
                                   Vessel("W", {Water(0.05), {"NaCl", 0.1}, {"CaCl2", 0.05}})};
    const std::string lab = vessels[0] + vessels[1];
    const char* const types[] = {"Water", "NaCl", "Na", "Cl", "CaCl2", "Ca"};
    // What each vessel holds, V's and then W's: a save writes its amounts to 15 digits, and the ids of a new start
    // differ.
    const auto amounts = [&] {
        std::vector<double> held;
        for (const char* vessel : {"V", "W"}) {
            for (const char* type : types) {
                held.push_back(Moles(vessel, type));
            }
        }
        return held;
    };
    const auto expectAsTheLabThatWentOn = [&](const std::vector<double>& wentOn, const std::string& stage) {
        const std::vector<double> held = amounts();
        for (std::size_t index = 0; index < held.size(); ++index) {
            EXPECT_NEAR(held[index], wentOn[index], 1e-12 * (1 + wentOn[index])) << stage << ", amount " << index;
        }
    };
    constexpr int Steps = 40;
    StartScene(lab, TypesWithCalciumChloride() + "<Rules>" + rules + "</Rules>");
    std::vector<std::vector<double>> wentOn;
    for (int step = 0; step < Steps; ++step) {
        Step();
        wentOn.push_back(amounts());
    }
    ASSERT_NE(wentOn.front(), wentOn.back()) << "nothing dissolved";
    Stop();
    // Each vessel alone dissolves as it does beside the other: what the rules read over one is not read over the other.
    for (std::size_t vessel = 0; vessel < std::size(vessels) && !HasFailure(); ++vessel) {
        StartScene(vessels[vessel], TypesWithCalciumChloride() + "<Rules>" + rules + "</Rules>");
        for (int step = 0; step < Steps; ++step) {
            Step();
            for (std::size_t type = 0; type < std::size(types); ++type) {
                const double beside = wentOn[step][vessel * std::size(types) + type];
                EXPECT_NEAR(Moles(vessel == 0 ? "V" : "W", types[type]), beside, 1e-12 * (1 + beside))
                    << "alone, at step " << step << ", " << types[type];
            }
        }
        Stop();
    }
    for (int saved = 0; saved + 1 < Steps && !HasFailure(); saved += 3) {
        StartScene(lab, TypesWithCalciumChloride() + "<Rules>" + rules + "</Rules>");
        Step(saved + 1);
        // A start takes the step that lets the quest begin, in which the rules act.
        Resume(Save());
        expectAsTheLabThatWentOn(wentOn[saved + 1], Format("resumed after step {0}", saved));
        for (int step = saved + 2; step < Steps && !HasFailure(); ++step) {
            Step();
            expectAsTheLabThatWentOn(wentOn[step], Format("resumed after step {0}, at step {1}", saved, step));
        }
        Stop();
    }
}

TEST_F(ChemistryTest, ASolutionRulesNumbersSetWhileItActsCountFromItsNextStep) {
    StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.9}}), SaltRule);
    auto& rule = CastOrThrow<Rules::SolutionRule>(*GetEngine().GetRules()->GetItem(0));
    // Moles of sodium in 0.1 L at a solubility in kg/L.
    const auto saturatedAt = [](double solubility) { return solubility * 0.1 / 0.05844; };
    const struct {
        const char *Solubility, *Maximum;
        double Na;
    } turns[] = {
        {"0.359", "", saturatedAt(0.359)},   {"0.2", "", saturatedAt(0.2)},       {"2e-1", "", saturatedAt(0.2)},
        {" 0.359 ", "", saturatedAt(0.359)}, {"0.2", "0.45", saturatedAt(0.359)}, {"0.2", "", saturatedAt(0.2)},
        {"0.359", "", saturatedAt(0.359)},
    };
    for (const auto& [solubility, maximum, na] : turns) {
        rule.SetSolubilityExpression(solubility);
        rule.SetMaximumSolubilityExpression(maximum);
        RunFor(30);
        EXPECT_NEAR(Moles("V", "Na"), na, 1e-4) << "solubility \"" << solubility << "\", maximum \"" << maximum << '"';
    }
}

/// A salt that dissolves or crystallizes, whatever its amounts, coefficients, solubilities and speeds, and also all at
/// once as its water dries out, changes the amounts of its solid and its ions together in each of its actions: who
/// follows the layer hears of at most one change of its mass in a step, the salt's elements and the layer's mass stay
/// what they were, and its ions keep the proportion of their coefficients. For several seeds, each with brines of its
/// own.
TEST_F(ChemistryTest, ASaltChangesItsSolidAndItsIonsTogetherWhateverItsAmountsAndSpeeds) {
    const std::string types = TypesWithCalciumChloride();
    for (const unsigned seed : {2u, 13u, 59u, 211u}) {
        std::mt19937 random{seed};
        const auto between = [&](double low, double high) {
            return low * std::pow(high / low, std::uniform_real_distribution<double>(0, 1)(random));
        };
        for (int brine = 0; brine < 6; ++brine) {
            const bool isCalcium = random() % 2 == 0;
            const std::string solid = isCalcium ? "CaCl2" : "NaCl";
            const std::string cation = isCalcium ? "Ca" : "Na";
            const int chlorides = isCalcium ? 2 : 1;
            std::string attributes = Format(R"(DissolveSpeedExpression="{0}" CrystallizationSpeedExpression="{1}")",
                                            between(0.05, 5), between(0.05, 5));
            if (random() % 3 == 0) {
                attributes +=
                    Format(R"( MaximumSolubilityExpression="{0}")", (isCalcium ? 0.745 : 0.359) * between(1, 1.6));
            }
            if (random() % 2 == 0) {
                attributes += Format(R"( Frequency="{0}")", 1 + random() % 50);
            }
            const std::string opening = "<SolutionRule ";
            const std::string& rule = isCalcium ? CalciumChlorideRule : SaltRule;
            const double water = between(0.02, 0.2);
            std::vector<Doc::Amount> amounts = {Water(water), {solid, between(1e-5, 3) * water}};
            if (random() % 2 == 0) {
                const double ions = between(1e-4, 12) * water;
                amounts.push_back({cation, ions});
                amounts.push_back({"Cl", chlorides * ions});
            }
            const std::string name =
                Format("seed {0}, brine {1}: {2} in {3} L, {4}", seed, brine, solid, water, attributes);
            StartScene(Vessel("V", amounts),
                       types + "<Rules>" + opening + attributes + " " + rule.substr(opening.size()) + "</Rules>");
            Mixture& layer = In("V");
            int heard = 0;
            layer.AddHandler(Mixture::MassProperty,
                             {Testing::Owner(), [&](Core::DependencyObject&,
                                                    const Core::DependencyPropertyChangedEventArgs&) { ++heard; }});
            double mass = layer.GetMass();
            const double cations = Moles("V", cation) + Moles("V", solid);
            // Some brines dry out on the way: all that is dissolved then crystallizes at once.
            const int driedAt = random() % 3 == 0 ? static_cast<int>(random() % 200) : -1;
            for (int step = 0; step < 300 && !HasFailure(); ++step) {
                if (step == driedAt) {
                    layer.Set(Find<SubstanceType>("Water"), 0);
                    mass = layer.GetMass();
                }
                heard = 0;
                Step();
                EXPECT_LE(heard, 1) << name << ", step " << step;
                EXPECT_NEAR(Moles("V", cation) + Moles("V", solid), cations, 1e-12 * cations)
                    << name << ", step " << step;
                EXPECT_NEAR(Moles("V", "Cl"), chlorides * Moles("V", cation), 1e-12 * cations)
                    << name << ", step " << step;
                EXPECT_NEAR(layer.GetMass(), mass, 1e-12 * mass) << name << ", step " << step;
            }
            Stop();
        }
    }
}

/// Hears every change of every object, as the host page's watch does.
class EveryChange : public Kit::Object {
    PLAIN_OBJECT(EveryChange, Kit::Object)

public:
    struct Weighed {
        Weak<Substances::Substance> Substance;
        bool HasHeldMoles = false;
    };
    /// Every substance that took a molar mass, and whether it has held moles since.
    std::vector<Weighed> Substances;

    void OnChange(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
        const auto substance = Cast<Substances::Substance>(sender);
        if (substance && &change.Property == &Substances::Substance::MolarMassProperty) {
            Substances.push_back({substance});
        } else if (substance && &change.Property == &Substances::Substance::MolesProperty) {
            for (Weighed& weighed : Substances) {
                weighed.HasHeldMoles = weighed.HasHeldMoles || weighed.Substance == substance;
            }
        }
    }

    /// A stand-in is weighed, and never holds any moles.
    bool HasHeardAStandIn() const {
        return std::ranges::any_of(Substances, [](const Weighed& weighed) { return !weighed.HasHeldMoles; });
    }
};

/// A salt that a layer lacks is weighed as a substance of its type would be. Such a stand-in, made and destroyed in
/// each action, is seen only by a handler of every change, so it is made only where one may hear a substance.
TEST_F(ChemistryTest, ASolidThatALayerLacksIsWeighedAsAStandInThatAHandlerOfEveryChangeSees) {
    const struct {
        std::string Name;
        /// What the handler says it watches; nothing for a handler that says nothing.
        std::optional<std::string> Watches;
        /// Where the salt's molar mass is written, when not on the salt.
        std::string LentBy;
        bool IsStandInSeen;
    } cases[] = {
        {"a handler that says nothing of what it watches", std::nullopt, "", true},
        {"a handler that watches substances", "Substance", "", true},
        {"a handler that watches something else", "WorkFlowController", "", false},
        {"a molar mass that depends on where the substance is", "WorkFlowController", "AgCl", true},
    };
    std::optional<std::array<double, 3>> amounts;
    for (const auto& [name, watches, lentBy, isStandInSeen] : cases) {
        StartLab(Vessel("V", {Water(0.1), {"Na", 0.9}, {"Cl", 0.9}}),
                 SaltRuleWith(R"(MaximumSolubilityExpression="0.45")"),
                 Script(R"(<ModifyMixture Id="Dissolve" TargetMixture="VMixture" Mode="Set" Type="NaCl" Mass="0"/>
                           <ModifyMixture Id="MoreNa" TargetMixture="VMixture" Mode="Add" Type="Na" Moles="0.3"/>
                           <ModifyMixture Id="MoreCl" TargetMixture="VMixture" Mode="Add" Type="Cl" Moles="0.3"/>)"));
        const auto weighSaltAt = [&](const std::string& molarMass) {
            if (lentBy.empty()) {
                Find<SubstanceType>("NaCl").Set(SubstanceType::MolarMassExpressionProperty, molarMass);
                return;
            }
            // A type that the lab does not use lends the salt its molar mass.
            Find<SubstanceType>(lentBy).Set(SubstanceType::MolarMassExpressionProperty, molarMass);
            Find<SubstanceType>("NaCl").Set(
                SubstanceType::MolarMassExpressionProperty,
                "{Binding MolarMassExpression, ElementId=" + lentBy + ", Converter=ToDouble}");
        };
        weighSaltAt("0.05844");
        const auto handler = Make<EveryChange>();
        DependencyObject::AddGlobalHandler({handler, &EveryChange::OnChange});
        if (watches) {
            Core::AddClassWatch(*handler, *watches);
        }
        RunFor(20);
        EXPECT_NEAR(Moles("V", "NaCl"), 0.12998, 1e-5) << name;

        // The salt goes, more of its ions come, and it comes back heavier.
        for (const char* action : {"Dissolve", "MoreNa", "MoreCl"}) {
            Find<Action>(action).Invoke();
        }
        weighSaltAt("0.1");
        RunFor(20);
        DependencyObject::RemoveGlobalHandler({handler, &EveryChange::OnChange});
        Core::RemoveClassWatches(*handler);

        EXPECT_EQ(handler->HasHeardAStandIn(), isStandInSeen) << name;
        const std::array<double, 3> now{Moles("V", "Na"), Moles("V", "Cl"), Moles("V", "NaCl")};
        EXPECT_GT(now[2], 0) << name;
        if (amounts) {
            EXPECT_EQ(now, *amounts) << name;
        }
        amounts = now;
        Stop();
    }
}

/// A rule works on every layer that holds some of each reagent of one of its sides, whatever brings the amounts there:
/// amounts added and taken, a substance's moles set to nothing while it stays in the layer and set back, a type set to
/// nothing or cleared with the layer, moles that pass nothing while their changes are held back and are told as one
/// change from some to more, amounts poured between layers, layers added and taken away, and the rules' own steps.
/// After each of 600 random changes, each rule's items are the active layers in which the first substance of each type
/// of a side has more than no moles, in the order in which a union of a filter for each side takes them up.
TEST_F(ChemistryTest, ARuleWorksOnEveryLayerThatHoldsSomeOfEachReagentOfASideWhateverChangesItsAmounts) {
    StartLab(Vessel("V0", {Water(0.3), {"Ag", 0.01}}) + Vessel("V1", {Water(0.2), Oil(0.1), {"HA", 0.01}}) +
                 Vessel("V2", {{"NaCl", 0.5}, {"Cl", 0.01}}),
             Reaction("Ag + Cl = AgCl") + Reaction("HA = H + A", "1.8e-5") + SaltRule + OilAndWaterRule);
    const std::vector<std::vector<std::vector<std::string>>> sidesOfEachRule = {
        {{"Ag", "Cl"}}, {{"HA"}, {"H", "A"}}, {{"NaCl", "Water"}, {"Na", "Cl"}}, {{"Water", "Oil"}}};
    const char* const types[] = {"Water", "Oil", "NaCl", "AgCl", "H", "Na", "Cl", "Ag", "HA", "A"};
    const auto holdsSome = [&](Mixture& layer, const std::string& type) {
        const Ptr<Substances::Substance> first = Cast<Substances::Substance>(layer.GetSubstances()->GetValue(type));
        return first && first->GetMoles() > 0;
    };
    // A union of a filter for each side, as a rule's sides were followed apart: a rule takes the layers up in the
    // order in which it would, which decides the order in which it first works on them.
    std::vector<Ref<Core::MarkupExtensions::MarkupExtension>> unionsOfSides;
    for (const auto& sides : sidesOfEachRule) {
        SubstanceHelper::FilterBuilder builder(GetEngine().GetMarkupExtensionFactory());
        for (const std::vector<std::string>& side : sides) {
            std::vector<Ptr<SubstanceType>> sideTypes;
            for (const std::string& type : side) {
                sideTypes.push_back(&Find<SubstanceType>(type));
            }
            builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(GetEngine(), sideTypes));
        }
        unionsOfSides.push_back(
            SubstanceHelper::CreateMultibinding(GetEngine(), GetEngine().GetMixtures(), builder.GetFilter()));
    }
    const Finally tearDown{[&] {
        for (const Ref<Core::MarkupExtensions::MarkupExtension>& binding : unionsOfSides) {
            binding->TearDown();
        }
    }};
    const auto check = [&](const std::string& change) {
        for (std::size_t rule = 0; rule < sidesOfEachRule.size(); ++rule) {
            const Rules::Rule& underTest = *GetEngine().GetRules()->GetItem(static_cast<int>(rule));
            ASSERT_EQ(underTest.GetItemsCollection()->ToValues(),
                      unionsOfSides[rule]->GetValue().As<Ptr<Interfaces::IObservableCollection>>()->ToValues())
                << change << ", rule " << rule;
            std::set<const Mixture*> expected;
            for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
                if (std::ranges::any_of(sidesOfEachRule[rule], [&](const std::vector<std::string>& side) {
                        return std::ranges::all_of(side,
                                                   [&](const std::string& type) { return holdsSome(*layer, type); });
                    })) {
                    expected.insert(layer.Get());
                }
            }
            std::set<const Mixture*> items;
            for (const Value& item : underTest.GetItemsCollection()->ToValues()) {
                items.insert(Cast<Mixture>(item).Get());
                ASSERT_TRUE(underTest.IsAppliedTo(*Cast<Mixture>(item))) << change << ", rule " << rule;
            }
            ASSERT_EQ(items, expected) << change << ", rule " << rule;
        }
    };
    std::mt19937 random(11);
    const auto pick = [&](auto count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto anyLayer = [&]() -> Mixture& {
        const auto& layers = *GetEngine().GetMixtures();
        return *layers.At(pick(layers.GetCount()));
    };
    const auto anyType = [&]() -> SubstanceType& { return Find<SubstanceType>(types[pick(std::size(types))]); };
    const auto anySubstance = [&](Mixture& layer) {
        const Ptr<Substances::SubstanceCollection> substances = layer.GetSubstances();
        return substances->IsEmpty() ? nullptr : substances->GetItem(pick(substances->GetCount()));
    };
    check("at the start");
    for (int change = 0; change < 600; ++change) {
        Mixture& layer = anyLayer();
        const double moles = 0.001 * (1 + pick(20));
        std::string what;
        switch (pick(10)) {
        case 0:
        case 1:
            what = "an amount added";
            layer.Add(anyType(), moles);
            break;
        case 2:
            what = "an amount taken";
            layer.Add(anyType(), -moles);
            break;
        case 3:
            if (const Ptr<Substances::Substance> substance = anySubstance(layer)) {
                what = "moles set to nothing and back";
                substance->SetMoles(0);
                check(Format("change {0}: moles set to nothing", change));
                substance->SetMoles(moles);
            }
            break;
        case 4:
            what = "a type set to nothing";
            layer.Set(anyType(), 0);
            break;
        case 5:
            if (const Ptr<Substances::Substance> substance = anySubstance(layer)) {
                // At nothing, then held back while it gains some twice: only the second gain is told, from some to
                // more, and the moles passed nothing without a word of it.
                what = "moles that pass nothing while held back";
                substance->SetMoles(0);
                check(Format("change {0}: moles set to nothing", change));
                Core::DependencyPropertyTransaction held{substance};
                substance->SetMoles(moles);
                substance->SetMoles(2 * moles);
            }
            break;
        case 6:
            what = "a pour";
            SubstanceHelper::TransferMixture(layer, anyLayer(), 0.001 * (1 + pick(100)), 1);
            break;
        case 7:
            if (pick(4) == 0) {
                what = "a layer cleared";
                layer.Clear();
            } else {
                what = "a layer added";
                Container& vessel = Find<Container>(Format("V{0}", pick(3)));
                const Ref<Mixture> added = Mixture::Create(vessel);
                added->Add(anyType(), moles);
                added->Add(anyType(), moles);
                vessel.GetMixtures()->Add(added);
                added->Activate();
            }
            break;
        case 8:
            what = "empty layers taken away";
            Find<Container>(Format("V{0}", pick(3))).GetMixtures()->EnsureNoEmptyMixtures();
            break;
        default:
            what = "steps of the rules";
            Step(1 + pick(30));
            break;
        }
        check(Format("change {0}: {1}", change, what));
    }
}

/// A rule takes up the layers that it finds at the start as a union of a filter for each side would: those that hold
/// its reactants in the order of the layers, then those that hold only its products, which is the order in which it
/// first works on them. Layers of every mix of the two sides, in every order of three.
TEST_F(ChemistryTest, ARuleTakesUpTheLayersThatItFindsAtTheStartInTheOrderOfAUnionOfItsSides) {
    const std::vector<std::vector<Doc::Amount>> kinds = {
        {Water(0.1), {"H", 0.001}, {"A", 0.001}},
        {Water(0.1), {"HA", 0.01}},
        {Water(0.1), {"HA", 0.01}, {"H", 0.001}, {"A", 0.001}},
        {Water(0.1), {"H", 0.001}},
    };
    std::vector<std::size_t> order = {0, 1, 2, 3};
    do {
        std::string vessels;
        for (std::size_t i = 0; i < order.size(); ++i) {
            vessels += Vessel(Format("V{0}", i), kinds[order[i]]);
        }
        StartLab(vessels, Reaction("HA = H + A", "1.8e-5"));
        SubstanceHelper::FilterBuilder builder(GetEngine().GetMarkupExtensionFactory());
        builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(GetEngine(), {&Find<SubstanceType>("HA")}));
        builder.AddOr(
            SubstanceHelper::CreateHoldsAllFilter(GetEngine(), {&Find<SubstanceType>("H"), &Find<SubstanceType>("A")}));
        const Ref<Core::MarkupExtensions::MarkupExtension> unionOfSides =
            SubstanceHelper::CreateMultibinding(GetEngine(), GetEngine().GetMixtures(), builder.GetFilter());
        const std::vector<Value> expected =
            unionOfSides->GetValue().As<Ptr<Interfaces::IObservableCollection>>()->ToValues();
        unionOfSides->TearDown();
        EXPECT_EQ(expected.size(), 3);
        EXPECT_EQ(GetEngine().GetRules()->GetItem(0)->GetItemsCollection()->ToValues(), expected)
            << "kinds " << order[0] << order[1] << order[2] << order[3];
        Stop();
    } while (std::ranges::next_permutation(order).found);
}

/// A substance given another type in a layer is seen by the rules once the next substance of their types joins the
/// layer or one leaves it, as each such change gathers the layer's substances of the rule's types again: a join taken
/// in on its own would miss it.
TEST_F(ChemistryTest, ASubstanceGivenAnotherTypeInALayerIsSeenWhenTheNextOfARulesTypesJoins) {
    StartLab(Vessel("V", {Water(0.1), {"Na", 0.001}}), Reaction("HA = H + A", "1.8e-5"));
    const Rules::Rule& rule = *GetEngine().GetRules()->GetItem(0);
    Mixture& layer = Find<Mixture>("VMixture");
    SubstanceHelper::FindSubstance(layer, Find<SubstanceType>("Na"))->SetType(Find<SubstanceType>("A"));
    EXPECT_FALSE(rule.IsAppliedTo(layer)) << "the hydrogen ion has not joined";
    layer.Add(Find<SubstanceType>("H"), 0.001);
    EXPECT_TRUE(rule.IsAppliedTo(layer)) << "the base and the hydrogen ion";
    layer.Add(Find<SubstanceType>("Cl"), 0.001);
    SubstanceHelper::FindSubstance(layer, Find<SubstanceType>("A"))->SetType(Find<SubstanceType>("Ag"));
    layer.Add(Find<SubstanceType>("HA"), -0.001);
    layer.Add(Find<SubstanceType>("OH"), 0.001);
    EXPECT_TRUE(rule.IsAppliedTo(layer)) << "a type's substance joining, not the rule's";
    layer.Add(Find<SubstanceType>("H"), -0.001);
    layer.Add(Find<SubstanceType>("H"), 0.001);
    EXPECT_FALSE(rule.IsAppliedTo(layer)) << "the base given another type, seen as the hydrogen ion left and came back";
}

/// An equilibrium's items change only where a layer comes to hold all of one side where it held neither, or comes to
/// hold neither where it held one: a side completed or broken where the other holds, as the base that a weak acid makes
/// of itself, changes nothing that the rule is told.
TEST_F(ChemistryTest, AnEquilibriumHearsOfALayerOnlyWhereItComesToHoldASideOrNone) {
    StartLab(Vessel("V", {Water(0.1)}), Reaction("HA = H + A", "1.8e-5"));
    const Rules::Rule& rule = *GetEngine().GetRules()->GetItem(0);
    int told = 0;
    rule.GetItemsCollection()->Changed += {Testing::Owner(), [&] { ++told; }};
    Mixture& layer = Find<Mixture>("VMixture");
    const struct {
        const char* Change;
        const char* Type;
        double Moles;
        int Told;
        bool Holds;
    } changes[] = {
        {"the acid poured in: the reactants' side", "HA", 0.01, 1, true},
        {"its base made where the acid holds", "A", 0.001, 0, true},
        {"the hydrogen ion that completes the products' side", "H", 0.001, 0, true},
        {"the acid taken away where the products hold", "HA", -0.01, 0, true},
        {"the base taken away: neither side", "A", -0.001, 1, false},
        {"the base back: the products again", "A", 0.002, 1, true},
        {"the acid back where the products hold", "HA", 0.005, 0, true},
    };
    for (const auto& change : changes) {
        told = 0;
        layer.Add(Find<SubstanceType>(change.Type), change.Moles);
        EXPECT_EQ(told, change.Told) << change.Change;
        EXPECT_EQ(rule.IsAppliedTo(layer), change.Holds) << change.Change;
    }
}

/// Whoever follows a container's layers hears of every change of one that joins or leaves and of every change of a
/// layer's mass, volume, colour or density, and last once all of them are in: a layer that works out its totals after
/// a change of several amounts, or after one amount, tells of them together, where it told of each, so that the
/// container and its views took the whole layer in three or four times over. Random changes of every kind, some of
/// them with a handler of a layer's mass that adds to the layer on the way; after each, every layer's totals are what
/// its substances add up to, worked out here apart, and what the last report saw is what the layers hold.
TEST_F(ChemistryTest, WhoFollowsALayerHearsOfItsTotalsOnceTheyAreAllInWhateverChangesThem) {
    StartLab(Vessel("V0", {Water(0.3), {"Ag", 0.01}}) + Vessel("V1", {Water(0.2), Oil(0.1), {"HA", 0.01}}),
             WaterRule + Reaction("Ag + Cl = AgCl") + Reaction("HA = H + A", "1.8e-5") + SaltRule + OilAndWaterRule);
    const char* const types[] = {"Water", "Oil", "NaCl", "H", "Na", "Cl", "Ag", "HA", "A"};
    using Totals = std::vector<std::tuple<double, double, double, Model::Color>>;
    const auto totalsOf = [&](const std::string& vessel) {
        Totals totals;
        for (const Ptr<Mixture> layer : Layers(vessel)) {
            totals.emplace_back(layer->GetMass(), layer->GetVolume(), layer->GetDensity(), layer->GetColor());
        }
        return totals;
    };
    struct Heard {
        int Reports = 0;
        Totals Last;
    };
    std::map<std::string, Heard> heard;
    for (const std::string vessel : {"V0", "V1"}) {
        Helpers::ReactionHelper::ReactOnCollectionChange(Layers(vessel), "Test", {Testing::Owner(), [&, vessel] {
                                                                                      heard[vessel].Reports++;
                                                                                      heard[vessel].Last =
                                                                                          totalsOf(vessel);
                                                                                  }});
    }
    std::mt19937 random(23);
    const auto pick = [&](auto count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto anyVessel = [&] { return Format("V{0}", pick(2)); };
    const auto anyType = [&]() -> SubstanceType& { return Find<SubstanceType>(types[pick(std::size(types))]); };
    for (int change = 0; change < 400; ++change) {
        const std::string vessel = anyVessel();
        // Held, for a change may take the layer away, and the handler below is taken from it after the change.
        const Ref<Mixture> held = Layers(vessel).GetItem(pick(Layers(vessel).GetCount()));
        Mixture& layer = *held;
        const double moles = 0.001 * (1 + pick(20));
        // A handler of the mass that adds to the layer once, while its totals are being published.
        const bool addsOnTheWay = pick(4) == 0;
        bool hasAdded = false;
        const Core::DependencyPropertyChangedEventHandler addOnTheWay{
            Testing::Owner(), [&](Core::DependencyObject& changed, const Core::DependencyPropertyChangedEventArgs&) {
                if (addsOnTheWay && !std::exchange(hasAdded, true)) {
                    CastOrThrow<Mixture>(changed).Add(anyType(), 0.002);
                }
            }};
        layer.AddHandler(Mixture::MassProperty, addOnTheWay);
        const std::map<std::string, Totals> before = {{"V0", totalsOf("V0")}, {"V1", totalsOf("V1")}};
        // The most reports that the change may give each vessel, where it changes what its layers hold.
        int most = std::numeric_limits<int>::max();
        std::string what;
        switch (pick(9)) {
        case 0:
            what = "an amount of a substance that the layer holds";
            if (!layer.IsEmpty()) {
                const Ptr<Substances::Substance> substance = layer.GetSubstances()->GetItem(0);
                substance->SetMoles(substance->GetMoles() + moles);
                most = 2;
            }
            break;
        case 1:
            what = "an amount added or taken";
            layer.Add(anyType(), pick(3) == 0 ? -moles : moles);
            break;
        case 2:
        case 3:
            what = "several amounts changed at once";
            layer.ChangeAmounts([&] {
                for (int i = 1 + pick(4); i > 0; --i) {
                    layer.Add(anyType(), pick(3) == 0 ? -moles : moles);
                }
            });
            most = 1;
            break;
        case 4:
            what = "a pour";
            SubstanceHelper::TransferMixture(layer, *Layers(anyVessel()).GetItem(0), 0.001 * (1 + pick(100)), 1);
            break;
        case 5:
            what = pick(3) == 0 ? "a layer cleared" : "a layer added";
            if (what == "a layer cleared") {
                layer.Clear();
            } else {
                const Ref<Mixture> added = Mixture::Create(Find<Container>(vessel));
                added->Add(anyType(), moles);
                Layers(vessel).Add(added);
                added->Activate();
            }
            break;
        case 6:
            what = "empty layers taken away";
            Layers(vessel).EnsureNoEmptyMixtures();
            break;
        case 7:
            what = "a type's colour, colour strength or density changed";
            if (const int which = pick(3); which == 0) {
                anyType().SetColorExpression(Format("{0},{1},200,{2}", pick(256), pick(256), pick(256)));
            } else if (which == 1) {
                anyType().SetColorStrengthExpression(Format("{0}", 0.5 * pick(5)));
            } else {
                anyType().SetDensityExpression(Format("{0}", 0.5 + 0.1 * pick(20)));
            }
            break;
        default:
            what = "steps of the rules";
            Step(1 + pick(20));
            break;
        }
        layer.RemoveHandler(Mixture::MassProperty, addOnTheWay);
        if (hasAdded) {
            // What the handler added is a change of its own, told as such.
            most = std::numeric_limits<int>::max();
        }
        for (const Ptr<Mixture> each : *GetEngine().GetMixtures()) {
            ExpectTotalsOfItsSubstances(*each, Format("change {0}, {1}", change, what));
        }
        for (const std::string each : {"V0", "V1"}) {
            const Totals now = totalsOf(each);
            Heard& told = heard[each];
            if (now != before.at(each)) {
                ASSERT_GT(told.Reports, 0) << "change " << change << ", " << what << ": " << each << " told nothing";
            }
            if (told.Reports > 0) {
                ASSERT_EQ(told.Last, now) << "change " << change << ", " << what << ": what " << each
                                          << " last told is not what its layers hold";
            }
            if (each == vessel && most != std::numeric_limits<int>::max()) {
                EXPECT_LE(told.Reports, most) << "change " << change << ", " << what;
            }
            told.Reports = 0;
        }
    }
    for (const std::string vessel : {"V0", "V1"}) {
        Helpers::ReactionHelper::StopTrackingObject(Layers(vessel), "Test");
    }
}

/// An impact that a rule asks for is looked up on the layer's container.
TEST_F(ChemistryTest, ARuleConditionedOnAnImpactWaitsForItOnTheContainer) {
    StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.5}}),
             R"(<SolutionRule SolventType="Water" SolubilityExpression="0.359">
                  <Conditions><Condition RequiredImpact="stirring"/></Conditions>
                  <UndissolvedSolute SubstanceType="NaCl"/>
                  <DissolvedSolute><Reagent SubstanceType="Na"/><Reagent SubstanceType="Cl"/></DissolvedSolute>
                </SolutionRule>)",
             Script(R"(<AddImpact Id="Stir" TargetContainer="V" Value="stirring"/>)"));
    RunFor(2);
    EXPECT_EQ(Moles("V", "NaCl"), 0.5);

    Find<Action>("Stir").Invoke();
    RunFor(10);
    EXPECT_LT(Moles("V", "NaCl"), 1e-3);
    EXPECT_NEAR(Moles("V", "Na") + Moles("V", "NaCl"), 0.5, 1e-12);
}

/// Concentrations are per litre of all the layer's solvents together, or of the whole layer without one.
TEST_F(ChemistryTest, AConcentrationIsPerLitreOfEverySolventInTheLayer) {
    StartLab(Vessel("V", {Water(0.5), Oil(0.2), {"Na", 0.1}}));
    const auto solvent = [&](const char* type, const char* isSolvent) {
        Find<SubstanceType>(type).Set(SubstanceType::IsSolventExpressionProperty, std::string(isSolvent));
        Step();
    };
    EXPECT_NEAR(Concentration("V", "Na"), 0.1 / 0.5, 1e-4) << "water alone is the solvent";
    solvent("Oil", "True");
    EXPECT_NEAR(Concentration("V", "Na"), 0.1 / 0.7, 1e-4) << "water and oil are solvents";
    solvent("Water", "False");
    EXPECT_NEAR(Concentration("V", "Na"), 0.1 / 0.2, 1e-4) << "oil alone is the solvent";
    solvent("Oil", "False");
    EXPECT_NEAR(Concentration("V", "Na"), 0.1 / 0.7, 1e-4) << "no solvent";
}

/// The approach to equilibrium slows down as it nears it, but its last trace goes in one action.
TEST_F(ChemistryTest, ASaltThatCanDissolveWholeLeavesNoTraceOfItsSolid) {
    StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.5}}), SaltRule);
    RunFor(20);
    EXPECT_EQ(Moles("V", "NaCl"), 0);
    EXPECT_NEAR(Moles("V", "Na"), 0.5, 1e-12);
}

/// A transfer waits for its destination's conditions on the destination, not on the source.
TEST_F(ChemistryTest, ATransferWaitsUntilItsDestinationMeetsItsConditions) {
    StartLab(Vessel("Flask", {Water(0.05)}) + Vessel("Burette", {Water(0.05), {"Na", 0.005}}),
             R"(<MixtureTransferRule Source="BuretteMixture" Destination="FlaskMixture" TransferSpeed="0.005"
                  Frequency="1"><DestinationConditions><Condition RequiredImpact="open"/></DestinationConditions>
                </MixtureTransferRule>)",
             Script(R"(<AddImpact Id="OpenSource" TargetContainer="Burette" Value="open"/>
                       <AddImpact Id="OpenDestination" TargetContainer="Flask" Value="open"/>)"));
    RunFor(3);
    Find<Action>("OpenSource").Invoke();
    RunFor(3);
    EXPECT_EQ(Moles("Flask", "Na"), 0);
    EXPECT_EQ(Moles("Burette", "Na"), 0.005);

    Find<Action>("OpenDestination").Invoke();
    RunFor(20);
    EXPECT_TRUE(In("Burette").IsEmpty());
    EXPECT_NEAR(Moles("Flask", "Na"), 0.005, 1e-12);
}

/// A spill by mass takes the share of the layer that weighs so much, every substance alike.
TEST_F(ChemistryTest, ASpillByMassTakesTheShareThatWeighsSoMuch) {
    StartLab(Vessel("V", {Oil(0.1), {"Na", 0.01}}), {},
             Script(R"(<ModifyMixture Id="Spill" TargetMixture="VMixture" Mode="Remove" Mass="0.045"/>)"));
    const double mass = In("V").GetMass();
    Find<Action>("Spill").Invoke();
    EXPECT_NEAR(In("V").GetMass(), mass - 0.045, 1e-12);
    EXPECT_NEAR(Moles("V", "Oil"), Oil(0.1).Moles * (1 - 0.045 / mass), 1e-12);
    EXPECT_NEAR(Moles("V", "Na"), 0.01 * (1 - 0.045 / mass), 1e-12);
}

/// A layer whose substances all have no colour strength is drawn clear, as an empty one.
TEST_F(ChemistryTest, ALayerWithoutColourStrengthIsClear) {
    StartLab(Vessel("V", {Oil(0.1), Water(0.1)}));
    EXPECT_GT(In("V").GetColor().A, 0);
    for (const char* type : {"Oil", "Water"}) {
        Find<SubstanceType>(type).Set(SubstanceType::ColorStrengthExpressionProperty, std::string("0"));
    }
    Step();
    EXPECT_EQ(In("V").GetColor(), Model::Color::WhiteClear());
}

/// Calcium chloride gives two chloride ions for each calcium ion, and its solid weighs as much as the three.
TEST_F(ChemistryTest, ASaltOfUnequalCoefficientsKeepsItsIonsInProportionAndItsMass) {
    const std::string types = TypesWithCalciumChloride();
    const std::string rule = "<Rules>" + CalciumChlorideRule + "</Rules>";
    const struct {
        std::string Name;
        std::vector<Doc::Amount> Contents;
        double Calcium;
    } cases[] = {
        {"dissolving whole", {{"CaCl2", 0.2}}, 0.2},
        {"dissolving to saturation", {{"CaCl2", 1}}, 0.745 / 0.110979 * 0.1},
        {"crystallizing to saturation", {{"Ca", 1}, {"Cl", 2}}, 0.745 / 0.110979 * 0.1},
    };
    for (const auto& [name, contents, calcium] : cases) {
        std::vector<Doc::Amount> amounts = {Water(0.1)};
        amounts.insert(amounts.end(), contents.begin(), contents.end());
        StartScene(Vessel("V", amounts), types + rule);
        const double mass = In("V").GetMass();
        const double total = Moles("V", "Ca") + Moles("V", "CaCl2");
        for (int action = 0; action < 60; ++action) {
            RunFor(0.5);
            EXPECT_NEAR(Moles("V", "Cl"), 2 * Moles("V", "Ca"), 1e-14) << name << ", action " << action;
            EXPECT_NEAR(Moles("V", "Ca") + Moles("V", "CaCl2"), total, 1e-14) << name << ", action " << action;
            EXPECT_NEAR(In("V").GetMass(), mass, 1e-14) << name << ", action " << action;
        }
        EXPECT_NEAR(Moles("V", "Ca"), calcium, 1e-9) << name;
        Stop();
    }
}

/// A pinch of a salt that water takes up by the hundred grams is far from saturating it, so all of it dissolves,
/// however little its ion product at the end is beside the solubility product.
TEST_F(ChemistryTest, APinchOfAVerySolubleSaltDissolvesWhole) {
    const std::string types = TypesWithCalciumChloride();
    const struct {
        std::string Rule;
        std::string Solid;
        double Amount;
        std::string Ion;
        int Coefficient;
    } cases[] = {
        {CalciumChlorideRule, "CaCl2", 1e-6, "Cl", 2},
        {CalciumChlorideRule, "CaCl2", 1e-5, "Cl", 2},
        {SaltRule, "NaCl", 1e-9, "Na", 1},
    };
    for (const auto& [rule, solid, amount, ion, coefficient] : cases) {
        StartScene(Vessel("V", {Water(0.1), {solid, amount}}), types + "<Rules>" + rule + "</Rules>");
        RunFor(10);
        EXPECT_EQ(Moles("V", solid), 0) << solid << " " << amount;
        EXPECT_NEAR(Moles("V", ion), coefficient * amount, amount * 1e-12) << solid << " " << amount;
        Stop();
    }
}

/// Silver chloride dissolves to 1.9 mg/L, 1.3257e-5 mol/L, so that its solubility product is about 1.76e-10.
TEST_F(ChemistryTest, ASparinglySolubleSaltDissolvesAndCrystallizesToItsSolubility) {
    const std::string rule = R"(<SolutionRule SolventType="Water" SolubilityExpression="1.9e-6">
        <UndissolvedSolute SubstanceType="AgCl"/>
        <DissolvedSolute><Reagent SubstanceType="Ag"/><Reagent SubstanceType="Cl"/></DissolvedSolute></SolutionRule>)";
    const double saturated = 1.9e-6 / 0.14332;
    const struct {
        std::string Name;
        std::vector<Doc::Amount> Contents;
        double Solid;
    } cases[] = {
        {"dissolving", {{"AgCl", 0.001}}, 0.001 - saturated},
        {"crystallizing", {{"Ag", 0.05}, {"Cl", 0.05}}, 0.05 - saturated},
    };
    for (const auto& [name, contents, solid] : cases) {
        std::vector<Doc::Amount> amounts = {Water(1)};
        amounts.insert(amounts.end(), contents.begin(), contents.end());
        StartLab(Vessel("V", amounts), rule);
        RunFor(30);
        EXPECT_NEAR(Moles("V", "Ag"), saturated, saturated * 1e-6) << name;
        EXPECT_NEAR(Moles("V", "Cl"), saturated, saturated * 1e-6) << name;
        EXPECT_NEAR(Moles("V", "AgCl"), solid, saturated * 1e-6) << name;

        // Once there, the solution rests.
        const double silver = Moles("V", "Ag");
        RunFor(10);
        EXPECT_EQ(Moles("V", "Ag"), silver) << name;
        Stop();
    }
}

/// Of solid, liquid and gas, the state with strictly the most volume wins; a tie goes to liquid before gas and to
/// either before solid, and a dissolved substance counts in none of them.
TEST_F(ChemistryTest, AMixtureTakesTheStateOfMostVolumeAndATieGoesToTheLighterState) {
    // Of one kilogram a mole and a litre a kilogram, so that a mole is exactly a litre.
    std::string types = Doc::SubstanceTypes();
    types.insert(
        types.find("</SubstanceTypes>"),
        R"(<SubstanceType Id="S" MolarMassExpression="1" DensityExpression="1" StateOfMatterExpression="Solid"/>
                    <SubstanceType Id="L" MolarMassExpression="1" DensityExpression="1" StateOfMatterExpression="Liquid"/>
                    <SubstanceType Id="G" MolarMassExpression="1" DensityExpression="1" StateOfMatterExpression="Gas"/>
                    <SubstanceType Id="D" MolarMassExpression="1" DensityExpression="1"
                                   StateOfMatterExpression="Dissolved"/>)");
    using enum Model::Enums::StateOfMatter;
    const struct {
        double Solid, Liquid, Gas, Dissolved;
        Model::Enums::StateOfMatter Expected;
    } cases[] = {
        {0, 0, 0, 0, Liquid}, {1, 1, 0, 0, Liquid},   {1, 0.5, 1, 0, Gas},   {2, 1, 1, 0, Solid},  {1, 0, 1, 0, Gas},
        {0, 1, 1, 0, Liquid}, {1, 0, 0, 0, Solid},    {0, 0, 1, 0, Gas},     {0, 0, 0, 1, Liquid}, {1, 1, 1, 0, Liquid},
        {1, 0, 0, 5, Solid},  {1, 1.5, 0, 0, Liquid}, {1, 0.5, 0, 0, Solid},
    };
    for (const auto& row : cases) {
        const std::string vessel =
            Vessel("V", {{"S", row.Solid}, {"L", row.Liquid}, {"G", row.Gas}, {"D", row.Dissolved}});
        StartScene(vessel, types);
        EXPECT_EQ(In("V").GetStateOfMatter(), row.Expected) << vessel;
        Stop();
    }
}

/// Emptied layers go from the top down, the bottom one too, as long as one layer is left.
TEST_F(ChemistryTest, RemovingEmptyLayersLeavesOneLayerAndTheBottomOneGoesToo) {
    const auto layers = [](const std::vector<bool>& filled) {
        std::string mixtures;
        for (std::size_t index = 0; index < filled.size(); ++index) {
            mixtures += Doc::Mixture(filled[index] ? std::vector<Doc::Amount>{Water(1)} : std::vector<Doc::Amount>{},
                                     Format("Layer{0}", index));
        }
        return R"(<Container Id="V"><Mixtures>)" + mixtures + "</Mixtures></Container>";
    };
    const struct {
        std::vector<bool> Filled;
        std::vector<std::string> Left;
    } cases[] = {
        {{false, true, false}, {"Layer1"}},
        {{false, false}, {"Layer0"}},
        {{true, false, true}, {"Layer0", "Layer2"}},
        {{false, true, true}, {"Layer1", "Layer2"}},
        {{false}, {"Layer0"}},
    };
    for (const auto& row : cases) {
        StartLab(layers(row.Filled));
        Layers("V").EnsureNoEmptyMixtures();
        std::vector<std::string> left;
        for (const Ptr<Mixture> layer : Layers("V")) {
            left.push_back(layer->GetId());
        }
        EXPECT_EQ(left, row.Left) << layers(row.Filled);
        Stop();
    }
}

/// A mixture marked as out of balance is left alone by the equilibria until something lowers the mark.
TEST_F(ChemistryTest, AnEquilibriumLeavesAMixtureMarkedOutOfBalanceAlone) {
    StartLab(Vessel("Kept", {Water(1)}) + Vessel("Marked", {Water(1)}), AceticRules,
             Script(R"(<ModifyMixture Id="Acid" TargetMixture="KeptMixture" Mode="Add" Type="HA" Moles="0.1"/>
                       <ModifyMixture Id="MarkedAcid" TargetMixture="MarkedMixture" Mode="Add" Type="HA" Moles="0.1"/>
                       <ModifyMixture Id="More" TargetMixture="MarkedMixture" Mode="Add" Type="HA" Moles="0.1"/>)"));
    RunFor(1);
    Find<Action>("Acid").Invoke();
    Find<Action>("MarkedAcid").Invoke();
    In("Marked").SetIsDisbalanced(true);
    RunFor(2);
    EXPECT_NEAR(Ph("Kept"), 2.875, 0.01);
    EXPECT_EQ(Moles("Marked", "A"), 0);
    EXPECT_EQ(Moles("Marked", "HA"), 0.1);

    In("Marked").SetIsDisbalanced(false);
    Find<Action>("More").Invoke();
    RunFor(2);
    EXPECT_NEAR(Ph("Marked"), 2.72, 0.01);
}

/// Two rules that undo each other at one volume are stopped by the engine's limiter: the mixture is marked out of
/// balance and left as it is from then on.
TEST_F(ChemistryTest, RulesThatUndoEachOtherAreStoppedAndTheMixtureIsMarked) {
    // A mole of either takes a litre, so that the mixture keeps its volume while the two rules turn one into the
    // other.
    std::string types = Doc::SubstanceTypes();
    types.insert(
        types.find("</SubstanceTypes>"),
        R"(<SubstanceType Id="X" MolarMassExpression="1" DensityExpression="1" StateOfMatterExpression="Liquid"/>
                    <SubstanceType Id="Y" MolarMassExpression="2" DensityExpression="2" StateOfMatterExpression="Liquid"/>)");
    StartScene(Vessel("V", {Water(1), {"X", 0.1}}),
               types + "<Rules>" + Reaction("X = Y") + Reaction("Y = X") + "</Rules>");
    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(Log.Messages(),
                                     [&](const std::string& line) { return Kit::Text::Contains(line, text); });
    };
    Step(60);
    EXPECT_TRUE(In("V").IsDisbalanced());
    const std::pair<double, double> settled{Moles("V", "X"), Moles("V", "Y")};
    // A refused rule is done with the mixture, as a settled one is: it neither tries again at every step nor comes
    // back once the limiter has forgotten the battle.
    const auto runs = count("Executing Rule");
    EXPECT_EQ(count("as Disbalanced (RuleLimiter)"), 1);
    Step(100);
    EXPECT_EQ(std::make_pair(Moles("V", "X"), Moles("V", "Y")), settled);
    EXPECT_NEAR(settled.first + settled.second, 0.1, 1e-12);
    EXPECT_EQ(count("Executing Rule"), runs);
    EXPECT_EQ(count("as Disbalanced (RuleLimiter)"), 1);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels {
namespace {

// docs/content.md gives a solubility that follows the temperature of each vessel as this binding.
TEST_F(ChemistryTest, ASolubilityBoundToItsVesselsTemperatureDissolvesAsItWarmsAndCrystallisesAsItCools) {
    std::string rule = SaltRule;
    rule.replace(rule.find("0.359"), 5,
                 "{Binding Parent.Temperature, Converter=Evaluate, ConverterParameter='0.1 + 0.01 * {0}'}");
    StartLab(Format(R"(<Container Id="V" InheritTemperature="false" Temperature="20"><Mixtures>{0}</Mixtures>
                       </Container>)",
                    Doc::Mixture({Water(1), {"NaCl", 10}}, "VMixture")),
             rule);
    const double molarMass = 0.05844;
    for (const auto& [temperature, kilograms] : {std::pair{20.0, 0.3}, {40.0, 0.5}, {20.0, 0.3}, {0.0, 0.1}}) {
        Find<Container>("V").SetTemperature(temperature);
        RunFor(30);
        EXPECT_NEAR(Moles("V", "Na"), kilograms / molarMass, 1e-3) << temperature;
        EXPECT_NEAR(Moles("V", "NaCl"), 10 - kilograms / molarMass, 1e-3) << temperature;
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
namespace Zemra::Zarar::ViewModels {
namespace {

/// The pH that the amounts of the vessel's layer give, worked out apart from the rules as for the acetic acid.
double PhOfItsAmounts(double water, double acid, double salt, double strongAcid, double strongBase) {
    return PhWorkedOutApart(1.8e-5, water * 0.018015 / 0.997, acid, salt, strongAcid, strongBase);
}

/// Many drops of one substance, each moving the amounts less than a reaction at rest lets others move its reagents,
/// add up: the reactions act again whenever they have been moved far enough, and the pH stays within what a
/// thousandth of a concentration and the reaction's own share give (0.0005) of the one the amounts give, as each
/// drop comes and after the last.
TEST_F(ChemistryTest, SlowAdditionsThatAddUpKeepThePhOfTheAmounts) {
    const AcidBaseMixture mixtures[] = {
        {"its salt", 0.025, 0, 0.0025, 0, 0},
        {"a weak acid", 0.025, 0.0025, 0, 0, 0},
        {"with 25 mL", 0.05, 0.0025, 0, 0, 0.0025},
        {"a buffer", 0.05, 0.0025, 0.0025, 0, 0},
        {"water", 1, 0, 0, 0, 0},
        {"a strong acid", 1, 0, 0, 0.01, 0},
    };
    for (const auto& [name, litres, acid, salt, strongAcid, strongBase] : mixtures) {
        for (const std::string dropped : {"H", "OH", "Water", "HA", "A"}) {
            StartLab(Vessel("V", {Water(litres), {"HA", acid}, {"A", salt}, {"H", strongAcid}, {"OH", strongBase}}),
                     AceticRules);
            Step(30);
            const double share =
                dropped == "Water" ? Water(litres).Moles : std::max(acid + salt + strongAcid + strongBase, 1e-7);
            double added = 0;
            const auto phOfTheAmounts = [&] {
                return PhOfItsAmounts(Water(litres).Moles + (dropped == "Water" ? added : 0),
                                      acid + (dropped == "HA" ? added : 0), salt + (dropped == "A" ? added : 0),
                                      strongAcid + (dropped == "H" ? added : 0),
                                      strongBase + (dropped == "OH" ? added : 0));
            };
            for (int drop = 0; drop < 600; ++drop) {
                // A fixed share of the mixture, or just under a thousandth of what the layer holds of the substance.
                const double moles = std::max(2e-5 * share, 9e-4 * Moles("V", dropped));
                In("V").Add(Find<SubstanceType>(dropped), moles);
                added += moles;
                Step(drop % 10 == 9 ? 4 : 1);
                if (drop % 10 == 9) {
                    ASSERT_NEAR(Ph("V"), phOfTheAmounts(), 0.0005) << name << " and " << dropped << " at " << drop;
                }
            }
            Step(10);
            EXPECT_NEAR(Ph("V"), phOfTheAmounts(), 0.0005) << name << " and " << dropped;
            EXPECT_FALSE(HaveReactionsWork()) << name << " and " << dropped;
            Stop();
        }
    }
}

/// What a reaction keeps of where it last left a layer makes it rest only where that still holds: a layer poured
/// from, poured into and back, merged, cut, a reagent taken out and given back, or pushed back and forth by drops,
/// comes to the pH of its amounts in each vessel and rests there.
TEST_F(ChemistryTest, ALayerPouredMergedCutOrRefilledComesToThePhOfItsAmounts) {
    const auto phOfItsAmounts = [&](const std::string& vessel) {
        return PhOfItsAmounts(Moles(vessel, "Water"), Moles(vessel, "HA"), Moles(vessel, "A"), Moles(vessel, "H"),
                              Moles(vessel, "OH"));
    };
    for (const std::string change :
         {"a pour", "a pour and back", "a merge", "a cut", "the hydrogen ion again", "the salt again", "a seesaw"}) {
        StartLab(
            Vessel("P", {Water(0.025), {"A", 0.0025}}) + Vessel("Q", {Water(0.05), {"HA", 0.0025}, {"OH", 0.0025}}),
            AceticRules);
        Step(30);
        Mixture& p = In("P");
        Mixture& q = In("Q");
        if (change == "a pour" || change == "a pour and back") {
            SubstanceHelper::TransferMixture(p, q, 0.0125, 1);
            Step(30);
            if (change == "a pour and back") {
                SubstanceHelper::TransferMixture(q, p, 0.0125, 1);
            }
        } else if (change == "a merge") {
            p.Add(q);
        } else if (change == "a cut") {
            q.Add(*p.Cut(0.01));
        } else if (change == "a seesaw") {
            for (int drop = 0; drop < 200; ++drop) {
                p.Add(Find<SubstanceType>(drop % 2 ? "OH" : "H"), 5e-4 * Moles("P", "OH"));
                Step();
            }
        } else {
            const std::string type = change == "the salt again" ? "A" : "H";
            const double moles = Moles("P", type);
            SubstanceHelper::RemoveSubstance(p, *SubstanceHelper::FindSubstance(p, Find<SubstanceType>(type)));
            Step();
            p.Add(Find<SubstanceType>(type), moles);
        }
        Step(40);
        for (const char* vessel : {"P", "Q"}) {
            if (In(vessel).IsEmpty()) {
                continue;
            }
            EXPECT_NEAR(Ph(vessel), phOfItsAmounts(vessel), 0.0005) << change << " in " << vessel;
        }
        EXPECT_FALSE(HaveReactionsWork()) << change;
        Stop();
    }
}

/// A lab saved where its reactions rest, resumed and saved again, is the lab that was saved: each acid's salt, its
/// buffers and its dilutions, and an indicator's trace in acid, base and water, in a layer named and in one that is
/// not, rest through the resume as they rested before, and nothing acts. The indicator's reaction keeps the layer's
/// mass to within what a double of it can show, and once left the water's equilibrium asleep where a resumed lab,
/// whose reactions each look at every layer once, woke it.
TEST_F(ChemistryTest, ALabSavedWhereItsReactionsRestIsTheSameLabOnceResumed) {
    struct Lab {
        std::string Name;
        std::string Rules;
        std::vector<Doc::Amount> Amounts;
        std::string Types = Doc::SubstanceTypes();
    };
    std::vector<Lab> labs;
    const AcidBaseMixture mixtures[] = {
        {"its salt", 0.025, 0, 0.0025, 0, 0},
        {"its salt diluted a hundredfold", 2.5, 0, 0.0025, 0, 0},
        {"a buffer", 0.05, 0.0025, 0.0025, 0, 0},
        {"the buffer with a strong base", 0.05, 0.0025, 0.0025, 0, 0.0005},
        {"the weak acid diluted ten thousandfold", 25, 0.0025, 0, 0, 0},
        {"the weak acid with 25 mL of the base", 0.05, 0.0025, 0, 0, 0.0025},
    };
    for (const auto& [ka, kb] : WeakAcids) {
        for (const auto& [mixture, litres, acid, salt, strongAcid, strongBase] : mixtures) {
            labs.push_back({Format("{0} (Ka {1}, Kb {2})", mixture, ka, kb),
                            WaterRule + Reaction("HA = H + A", Format("{0}", ka)) + Reaction("A + Water = HA + OH", kb),
                            {Water(litres), {"HA", acid}, {"A", salt}, {"H", strongAcid}, {"OH", strongBase}}});
        }
    }
    // An indicator HIn whose coloured form In takes the hydroxide ion, with the titration's constant, and ions that
    // take up no room.
    const std::string indicator = WaterRule + Reaction("HIn + OH = In + Water", "3.98e4");
    const std::string indicatorTypes =
        R"(<SubstanceTypes><SubstanceType Id="Water" MolarMassExpression="0.018" DensityExpression="1"
                                         IsSolventExpression="True"/>
           <SubstanceType Id="H" MolarMassExpression="0.001" DensityExpression="1e9" StateOfMatterExpression="Dissolved"/>
           <SubstanceType Id="OH" MolarMassExpression="0.017" DensityExpression="1e9" StateOfMatterExpression="Dissolved"/>
           <SubstanceType Id="HIn" StateOfMatterExpression="Dissolved"/>
           <SubstanceType Id="In" StateOfMatterExpression="Dissolved"/></SubstanceTypes>)";
    const Doc::Amount litres{"Water", 0.05 / 0.018};
    for (const double strongAcid : {0.001, 0.0002, 1e-5, 0.0}) {
        labs.push_back({Format("an indicator with {0} mol of strong acid", strongAcid),
                        indicator,
                        {litres, {"HIn", 1.2e-7}, {"H", strongAcid}},
                        indicatorTypes});
    }
    for (const double strongBase : {1e-5, 0.001}) {
        labs.push_back({Format("an indicator with {0} mol of strong base", strongBase),
                        indicator,
                        {litres, {"HIn", 1.2e-7}, {"OH", strongBase}},
                        indicatorTypes});
    }
    // The time that the rules gather towards their next actions runs on with the clock.
    static const std::regex times{R"re( (CurrentTime|StartTime|ElapsedTime|SecondsSinceIteration|AccumulatedTime|)re"
                                  R"re(LayerOrderSeconds|LayerMergeSeconds)="[^"]*")re"};
    const auto firstDifference = [](const std::string& first, const std::string& second) {
        const std::vector<std::string> a = Text::Split(std::regex_replace(first, times, ""), '\n');
        const std::vector<std::string> b = Text::Split(std::regex_replace(second, times, ""), '\n');
        for (std::size_t line = 0; line < std::max(a.size(), b.size()); ++line) {
            const std::string left = line < a.size() ? a[line] : "";
            const std::string right = line < b.size() ? b[line] : "";
            if (left != right) {
                return "\n- " + left + "\n+ " + right;
            }
        }
        return std::string();
    };
    for (const auto& [name, rules, amounts, types] : labs) {
        StartScene(Vessel("V", amounts) + R"(<Container Id="U"><Mixtures>)" + Doc::Mixture(amounts) +
                       "</Mixtures></Container>",
                   types + "<Rules>" + rules + "</Rules>");
        const auto restsThroughAResume = [&](const std::string& stage) {
            Step(30);
            ASSERT_FALSE(HaveReactionsWork()) << stage;
            const std::string saved = Save();
            Resume(saved);
            Log.Clear();
            Step(10);
            EXPECT_FALSE(Log.Contains("Executing Rule")) << stage;
            EXPECT_EQ(firstDifference(saved, Save()), "") << stage;
        };
        restsThroughAResume(name);
        // Drops of a base into the indicator's layers, as from a burette.
        for (int drop = 1; rules == indicator && drop <= 12 && !HasFailure(); ++drop) {
            In("V").Add(Find<SubstanceType>("OH"), 3e-5);
            In("U").Add(Find<SubstanceType>("OH"), 3e-5);
            restsThroughAResume(Format("{0} and {1} drops", name, drop));
        }
        Stop();
    }
}

/// Each reaction keeps in a mixture where it last left it under a name of its own, also where authors gave several the
/// same id, which the engine only warns of, or gave none: one reaction's memory must not stand in for another's, or
/// each of them takes the others' for a disturbance and acts again in every step, before and after a resume.
TEST_F(ChemistryTest, ReactionsThatShareAnIdEachRestOnWhatTheyLastLeft) {
    const auto named = [](const std::string& rule, const std::string& id) {
        return id.empty() ? rule : "<ReactionRule Id=\"" + id + "\"" + rule.substr(std::string("<ReactionRule").size());
    };
    const struct {
        const char* Name;
        std::string Water, Acid, Base;
    } namings[] = {
        {"no ids", "", "", ""},
        {"ids of their own", "WaterIons", "Acid", "Base"},
        {"one id for all", "R", "R", "R"},
        {"the water's id for the base too", "R", "Acid", "R"},
    };
    for (const auto& [naming, water, acid, base] : namings) {
        StartLab(Vessel("V", {Water(0.025), {"A", 0.0025}}),
                 named(WaterRule, water) + named(Reaction("HA = H + A", "1.8e-5"), acid) +
                     named(Reaction("A + Water = HA + OH", "5.5556e-10"), base));
        int actingSteps = 0;
        for (int step = 0; step < 20; ++step) {
            Log.Clear();
            Step();
            actingSteps += Log.Contains("Executing Rule");
        }
        EXPECT_LE(actingSteps, 2) << naming;
        Resume();
        Log.Clear();
        Step(10);
        EXPECT_FALSE(Log.Contains("Executing Rule")) << naming;
        Stop();
    }
}

/// A save whose record of where reactions left a mixture is not the one the engine writes fails to load, naming the
/// attribute and its line, rather than resuming a lab with a part of its state made up.
TEST_F(ChemistryTest, AMalformedRecordOfWhereReactionsLeftAMixtureFailsTheLoadAtItsLine) {
    for (const char* left :
         {"Acid", "Acid:0.1 x", "Acid:", ":0.1 0.2", "Acid:0.1 0.2;", ";Acid:0.1", "Acid:0.1  0.2", "Acid:1e999"}) {
        const std::string failure = FailureOf([&] {
            StartLab(std::string("<Container Id=\"V\"><Mixtures>\n<Mixture LeftByReactions=\"") + left +
                     "\"/></Mixtures></Container>");
        });
        EXPECT_TRUE(Text::Contains(failure, "'LeftByReactions'") && Text::Contains(failure, "Line "))
            << left << ": " << failure;
        Stop();
    }
}

/// A save that says a reaction left a mixture at no finite concentrations names no place it could put them back to:
/// the reaction works on the mixture as on one it never left.
TEST_F(ChemistryTest, AReactionActsOnAMixtureThatItsSaveSaysItLeftAtNoFiniteConcentrations) {
    for (const char* left :
         {"Infinity Infinity Infinity Infinity", "Infinity 55.3 Infinity Infinity", "NaN NaN NaN NaN"}) {
        StartLab(std::string(R"(<Container Id="V"><Mixtures><Mixture Id="VMixture" LeftByReactions="Base:)") + left +
                     R"("><Substances><Substance Type="Water" Moles="1.38"/><Substance Type="A" Moles="0.0025"/>)"
                     R"(</Substances></Mixture></Mixtures></Container>)",
                 R"(<ReactionRule Id="Base")" + Reaction("A + Water = HA + OH", "5.5556e-10").substr(13));
        Step(3);
        EXPECT_GT(Moles("V", "OH"), 1e-7) << left;
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels {
namespace {

/// Acid-base mixtures whose base constant is not the water's over the acid's, and a diprotic acid whose one-step
/// constant is not the product of its two steps', so that no amounts meet every constant: each equilibrium on its own
/// would take the mixture back from where the others left it in every step for good, by a trace whose volume is far
/// below anything the lab could show, so that the limiter, which looks for a volume that has not changed, could not
/// tell. The mixture is brought at once to where the equilibria that can hold together do, and marked out of balance
/// once, as one that will not settle is: nothing acts on it from then on; once the mark is cleared, as a pour between
/// containers clears it, a drop of strong acid is taken in the same way. The totals of each acid and the charge are
/// kept, and the pH lies within a few hundredths of those that the acid's constant and the one that the water's and
/// the base's give would make. Where the constants agree, nothing is marked.
TEST_F(ChemistryTest, EquilibriaWhoseConstantsCannotAllHoldAreLeftAtOnceWhereThoseThatCanDo) {
    constexpr double Ka = 1.8e-5;
    constexpr int RestWithin = 3;
    constexpr int StepsAtRest = 100;
    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(Log.Messages(),
                                     [&](const std::string& line) { return Kit::Text::Contains(line, text); });
    };
    // What the log holds since the lab began, or since the drop.
    const auto rests = [&](const std::string& name, bool canAllHold) {
        Step(RestWithin);
        const auto marked = count("as Disbalanced (Internal)");
        EXPECT_LE(marked, canAllHold ? 0 : 1) << name;
        EXPECT_EQ(In("V").IsDisbalanced(), marked == 1) << name;
        Log.Clear();
        Step(StepsAtRest);
        EXPECT_FALSE(Log.Contains("Executing Rule")) << name;
        EXPECT_FALSE(Log.Contains("as Disbalanced")) << name;
    };
    // Of the acetic acid's lab, or of the diprotic acid's.
    std::function<double()> charge = [&] { return Moles("V", "H") - Moles("V", "OH") - Moles("V", "A"); };
    // Rests at once, and again after a drop of strong acid once the mark is cleared, as a pour clears it; `holds`
    // checks each stage against the charge that it began with.
    const auto restsAndAfterADrop = [&](const std::string& name, bool canAllHold, double drop,
                                        const std::function<void(const std::string&, double)>& holds) {
        for (const std::string& stage : {name, name + " and a drop"}) {
            if (stage != name) {
                Log.Clear();
                In("V").SetIsDisbalanced(false);
                In("V").Add(Find<SubstanceType>("H"), drop);
            }
            const double charged = charge();
            rests(stage, canAllHold);
            holds(stage, charged);
        }
    };
    for (const double factor : {1.0, 1.01, 0.99, 1.1, 0.9, 2.0, 0.5, 10.0, 0.1}) {
        const std::string rules = WaterRule + Reaction("HA = H + A", Format("{0}", Ka)) +
                                  Reaction("A + Water = HA + OH", Format("{0}", 1e-14 / Ka * factor));
        for (const auto& [mixture, litres, acid, salt, strongAcid, strongBase] : AcidBaseMixtures) {
            const std::string name =
                Format("{0}, the base's constant {1} times the water's over the acid's", mixture, factor);
            Log.Clear();
            StartLab(Vessel("V", {Water(litres), {"HA", acid}, {"A", salt}, {"H", strongAcid}, {"OH", strongBase}}),
                     rules);
            const double totalAcid = Moles("V", "HA") + Moles("V", "A");
            const double drop = std::max(0.01 * (acid + salt + strongAcid + strongBase), 1e-7);
            restsAndAfterADrop(name, factor == 1, drop, [&](const std::string& stage, double charged) {
                const double scale = totalAcid + std::abs(charged) + Moles("V", "H") + Moles("V", "OH");
                EXPECT_NEAR(Moles("V", "HA") + Moles("V", "A"), totalAcid, 1e-12 * scale) << stage;
                EXPECT_NEAR(charge(), charged, 1e-12 * scale) << stage;
                // The acid's constant and the one that the water's and the base's give bound the pH, but for where the
                // acid's and the base's hold together and put the water's a little off.
                const double volume = SubstanceHelper::GetMixtureVolume(In("V"));
                const auto [lowest, highest] =
                    std::minmax(PhWorkedOutApart(Ka, volume, totalAcid, 0, charged, 0),
                                PhWorkedOutApart(Ka / factor, volume, totalAcid, 0, charged, 0));
                EXPECT_GE(Ph("V"), lowest - 0.03) << stage;
                EXPECT_LE(Ph("V"), highest + 0.03) << stage;
            });
            Stop();
        }
    }
    // Both acids at once, where only the acetic base's constant is off, through every stage of their neutralization.
    charge = [&] {
        return Moles("V", "H") - Moles("V", "OH") - Moles("V", "A") - Moles("V", "HB") - 2 * Moles("V", "B");
    };
    for (const double factor : {1.0, 1.1, 0.5, 10.0}) {
        const std::string rules = AceticRules.substr(0, AceticRules.rfind("<ReactionRule")) +
                                  Reaction("A + Water = HA + OH", Format("{0}", 1e-14 / Ka * factor)) +
                                  Reaction("H2B = H + HB", "4.3e-7") + Reaction("HB = H + B", "4.8e-11");
        for (const double base : {0.0, 0.005, 0.01, 0.015, 0.02, 0.025, 0.03, 0.04}) {
            const std::string name = Format("acetic and a diprotic acid with {0} mol of OH, the base's constant {1} "
                                            "times the water's over the acid's",
                                            base, factor);
            Log.Clear();
            StartScene(Vessel("V", {Water(1), {"HA", 0.01}, {"H2B", 0.01}, {"OH", base}}),
                       TypesWithADiproticAcidAndAHydroxide() + "<Rules>" + rules + "</Rules>");
            restsAndAfterADrop(name, factor == 1, 1e-4, [&](const std::string& stage, double charged) {
                EXPECT_NEAR(Moles("V", "HA") + Moles("V", "A"), 0.01, 1e-12) << stage;
                EXPECT_NEAR(Moles("V", "H2B") + Moles("V", "HB") + Moles("V", "B"), 0.01, 1e-12) << stage;
                EXPECT_NEAR(charge(), charged, 1e-12) << stage;
            });
            Stop();
        }
    }
    charge = [&] { return Moles("V", "H") - Moles("V", "OH") - Moles("V", "HB") - 2 * Moles("V", "B"); };
    for (const double factor : {1.0, 1.1, 0.5, 10.0}) {
        const std::string rules = WaterRule + Reaction("H2B = H + HB", "4.3e-7") + Reaction("HB = H + B", "4.8e-11") +
                                  Reaction("H2B = 2 H + B", Format("{0}", 4.3e-7 * 4.8e-11 * factor));
        const std::pair<const char*, double> portions[][2] = {{{"H2B", 0.01}, {"OH", 0}},
                                                              {{"H2B", 0.01}, {"OH", 0.005}},
                                                              {{"HB", 0.01}, {"OH", 0}},
                                                              {{"B", 0.01}, {"OH", 0}},
                                                              {{"H2B", 0.01}, {"OH", 0.015}}};
        for (const auto& amounts : portions) {
            const std::string name = Format("{0} with {1} mol of OH, the one-step constant {2} times the steps'",
                                            amounts[0].first, amounts[1].second, factor);
            Log.Clear();
            StartScene(Vessel("V", {Water(1), {amounts[0].first, amounts[0].second}, {"OH", amounts[1].second}}),
                       TypesWithADiproticAcidAndAHydroxide() + "<Rules>" + rules + "</Rules>");
            const double total = Moles("V", "H2B") + Moles("V", "HB") + Moles("V", "B");
            restsAndAfterADrop(name, factor == 1, 1e-4, [&](const std::string& stage, double charged) {
                EXPECT_NEAR(Moles("V", "H2B") + Moles("V", "HB") + Moles("V", "B"), total, 1e-12 * total) << stage;
                EXPECT_NEAR(charge(), charged, 1e-12 * (total + std::abs(charged))) << stage;
            });
            Stop();
        }
    }
}

/// A layer marked because its equilibria cannot all hold is marked as one that the limiter stops: a pour into it or out
/// of it clears the mark, after which it is taken up and marked again at once, where it rests; the mark is saved, so
/// that a resumed lab leaves the layer alone; and a forward reaction still acts on it.
TEST_F(ChemistryTest, ALayerWhoseEquilibriaCannotAllHoldIsMarkedUntilAPourAndStaysMarkedThroughAResume) {
    constexpr double Ka = 1.8e-5;
    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(Log.Messages(),
                                     [&](const std::string& line) { return Kit::Text::Contains(line, text); });
    };
    const auto pour = [&](const std::string& from, const std::string& to) {
        Container::ContentKindHelper::TransferMixturesTo(Find<Container>(from), Find<Container>(to), 0.005,
                                                         &Container::ContentKindHelper::EvenlyGoThruMixtures);
    };
    for (const double factor : {1.0, 10.0, 0.5}) {
        const bool canAllHold = factor == 1;
        const std::string rules = WaterRule + Reaction("HA = H + A", Format("{0}", Ka)) +
                                  Reaction("A + Water = HA + OH", Format("{0}", 1e-14 / Ka * factor)) +
                                  Reaction("Na + Cl = NaCl");
        for (const std::string change : {"a pour in", "a pour out", "a resume", "a forward reaction"}) {
            const std::string name =
                Format("{0}, the base's constant {1} times the water's over the acid's", change, factor);
            Log.Clear();
            StartLab(Vessel("V", {Water(0.0375), {"HA", 0.0025}, {"OH", 0.00125}}) +
                         Vessel("S", {Water(0.025), {"HA", 0.0025}}) + Vessel("E", {Water(0.001)}),
                     rules);
            Step(3);
            ASSERT_EQ(In("V").IsDisbalanced(), !canAllHold) << name;
            Log.Clear();
            if (change == "a pour in") {
                pour("S", "V");
                EXPECT_FALSE(In("V").IsDisbalanced()) << name;
            } else if (change == "a pour out") {
                pour("V", "E");
                EXPECT_FALSE(In("V").IsDisbalanced()) << name;
            } else if (change == "a resume") {
                Resume(Save());
                EXPECT_EQ(In("V").IsDisbalanced(), !canAllHold) << name;
            } else {
                In("V").Add(Find<SubstanceType>("Na"), 0.001);
                In("V").Add(Find<SubstanceType>("Cl"), 0.001);
            }
            Step(3);
            const bool takenUpAgain = change == "a pour in" || change == "a pour out";
            EXPECT_EQ(count("Mixture [VMixture] as Disbalanced (Internal)"), !canAllHold && takenUpAgain ? 1 : 0)
                << name;
            EXPECT_EQ(In("V").IsDisbalanced(), !canAllHold) << name;
            if (change == "a resume" && !canAllHold) {
                EXPECT_FALSE(Log.Contains("Executing Rule")) << name;
            }
            if (change == "a forward reaction") {
                EXPECT_NEAR(Moles("V", "NaCl"), 0.001, 1e-15) << name;
                EXPECT_EQ(Moles("V", "Na"), 0) << name;
            }
            Log.Clear();
            Step(100);
            EXPECT_FALSE(Log.Contains("Executing Rule")) << name;
            EXPECT_FALSE(Log.Contains("as Disbalanced")) << name;
            Stop();
        }
    }
}

/// A salt whose molar mass a setter changes while the lab runs crystallizes out of a layer that lacks it, where the
/// rule weighs what it lacks as a new substance of the type would be, as in a lab that gave the salt that molar mass
/// from the start.
TEST_F(ChemistryTest, ASaltThatASetterReweighsCrystallizesAsOneThatWeighedSoFromTheStart) {
    std::optional<double> crystallized[2];
    for (const bool reweighed : {true, false}) {
        StartLab(Vessel("V", {Water(0.1), {"Na", 0.9}, {"Cl", 0.9}}) + Vessel("W", {Water(0.1)}),
                 SaltRuleWith(R"(MaximumSolubilityExpression="0.45")"),
                 Script(R"(<Setter Id="Reweigh" Target="{Binding MolarMassExpression, ElementId=NaCl}" Value="0.1"/>
                           <ModifyMixture Id="MoreNa" TargetMixture="WMixture" Mode="Add" Type="Na" Moles="0.9"/>
                           <ModifyMixture Id="MoreCl" TargetMixture="WMixture" Mode="Add" Type="Cl" Moles="0.9"/>)"));
        if (!reweighed) {
            Find<Action>("Reweigh").Invoke();
        }
        RunFor(20);
        if (reweighed) {
            Find<Action>("Reweigh").Invoke();
        }
        for (const char* action : {"MoreNa", "MoreCl"}) {
            Find<Action>(action).Invoke();
        }
        RunFor(20);
        crystallized[reweighed] = Moles("W", "NaCl");
        EXPECT_GT(*crystallized[reweighed], 0);
        Stop();
    }
    EXPECT_EQ(crystallized[true], crystallized[false]);
}

/// Every substance of a type takes the type's expressions as they stand when it is made, also after a setter changed
/// one of them while the lab ran, as a substance that was there before it takes the change, and as in a lab that
/// gave the type the new text from the start.
TEST_F(ChemistryTest, ASubstanceMadeAfterASetterChangedItsTypeTakesTheTypeAsItNowStands) {
    const struct {
        const char* Expression;
        const char* Value;
    } changes[] = {
        {"MolarMassExpression", "0.5"},       {"DensityExpression", "2.5"},     {"ColorExpression", "255,0,0,255"},
        {"StateOfMatterExpression", "Solid"}, {"ColorStrengthExpression", "3"}, {"IsSolventExpression", "True"},
    };
    const auto valuesOf = [](const Substances::Substance& substance) {
        return std::tuple{substance.GetMolarMass(),     substance.GetDensity(),       substance.GetColor(),
                          substance.GetStateOfMatter(), substance.GetColorStrength(), substance.IsSolvent(),
                          substance.GetMass(),          substance.GetVolume()};
    };
    for (const auto& change : changes) {
        const std::string name = change.Expression;
        const std::string setter = Format(R"(<Setter Id="Change" Target="{{Binding {0}, ElementId=T}}" Value="{1}"/>
                      <ModifyMixture Id="AddT" TargetMixture="WMixture" Mode="Add" Type="T" Moles="0.25"/>)",
                                          change.Expression, change.Value);
        std::string types = Doc::SubstanceTypes();
        types.insert(types.find("</SubstanceTypes>"), R"(<SubstanceType Id="T" MolarMassExpression="0.25"
            DensityExpression="1.25" ColorExpression="0,0,255,128" StateOfMatterExpression="Dissolved"
            ColorStrengthExpression="0.5" IsSolventExpression="False"/>)");
        std::optional<decltype(valuesOf(std::declval<Substances::Substance&>()))> fromTheStart;
        // The type changes before anything of it is made, while the lab runs, or before a save that the lab then
        // resumes from, where the type is made again from what was saved of it.
        for (const char* when : {"at the start", "while running", "before a resume"}) {
            const std::string moment = when;
            StartScene(Vessel("V", {Water(0.1), {"T", 0.25}}) + Vessel("W", {Water(0.1)}), types + Script(setter));
            if (moment == "at the start") {
                Find<Action>("Change").Invoke();
            }
            RunFor(0.1);
            if (moment != "at the start") {
                Find<Action>("Change").Invoke();
            }
            if (moment == "before a resume") {
                RunFor(0.1);
                Resume();
                RunFor(0.1);
            }
            Find<Action>("AddT").Invoke();
            const auto made = SubstanceHelper::FindSubstance(In("W"), Find<SubstanceType>("T"));
            const auto before = SubstanceHelper::FindSubstance(In("V"), Find<SubstanceType>("T"));
            ASSERT_TRUE(made && before) << name << ", " << moment;
            if (moment == "at the start") {
                fromTheStart = valuesOf(*made);
            } else {
                EXPECT_EQ(valuesOf(*made), *fromTheStart) << name << ", " << moment;
                EXPECT_EQ(valuesOf(*before), *fromTheStart) << name << ", " << moment;
            }
            Stop();
        }
    }
}

/// A rule acts once the lab time that it has gathered reaches its interval. A lab saved at any step, from just after an
/// action, through the step in which the next is due, to just after it, inside a wait that runs beside it or not, and
/// resumed once and again from its own save, gathers and acts at each step as the lab that went on: the time gathered,
/// the salt dissolved and the wait, step by step, and at the end.
TEST_F(ChemistryTest, ARuleSavedAtAnyStepAroundItsIntervalActsWhenTheLabThatWentOnDid) {
    static const std::regex times{R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|)re"
                                  R"re(ElapsedTime|SecondsSinceIteration)="[^"]*")re"};
    static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
    const auto timeless = [](const std::string& saved) {
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    };
    // A save writes an amount to fifteen digits, so that the resumed lab works on with amounts a last digit apart from
    // those of the lab that went on; a step of the rule more or less moves them by a thousandth and more.
    const auto isSameUpToTheLastDigits = [](const std::string& first, const std::string& second) {
        static const std::regex number{R"re(-?[0-9]+(\.[0-9]+)?(E[-+]?[0-9]+)?)re"};
        if (std::regex_replace(first, number, "#") != std::regex_replace(second, number, "#")) {
            return false;
        }
        std::sregex_iterator a{first.begin(), first.end(), number};
        std::sregex_iterator b{second.begin(), second.end(), number};
        for (; a != std::sregex_iterator{} && b != std::sregex_iterator{}; ++a, ++b) {
            const double x = std::stod(a->str());
            const double y = std::stod(b->str());
            if (std::abs(x - y) > 1e-12 * std::max(std::abs(x), std::abs(y))) {
                return false;
            }
        }
        return true;
    };
    const auto firstDifference = [&](const std::string& first, const std::string& second) {
        const std::vector<std::string> a = Text::Split(first, '\n');
        const std::vector<std::string> b = Text::Split(second, '\n');
        for (std::size_t line = 0; line < std::max(a.size(), b.size()); ++line) {
            const std::string left = line < a.size() ? a[line] : "";
            const std::string right = line < b.size() ? b[line] : "";
            if (left != right && !isSameUpToTheLastDigits(left, right)) {
                return "line " + std::to_string(line + 1) + "\n- " + left + "\n+ " + right;
            }
        }
        return std::string();
    };
    // A list that begins as the lab starts.
    const std::string wait = R"(<Element Id="Clock"><Triggers><Trigger><Actions><Wait Duration="0.13"/>
        <Wait Duration="0.3"/></Actions></Trigger></Triggers></Element>)";
    const struct {
        const char* Name;
        std::string Rule;
        std::string Beside;
    } cases[] = {
        {"an interval of five steps", SaltRuleWith(R"(Id="Dissolves" Frequency="10" DissolveSpeedExpression="1.2")")},
        {"an interval of five steps, beside a wait",
         SaltRuleWith(R"(Id="Dissolves" Frequency="10" DissolveSpeedExpression="1.2")"), wait},
        {"an interval of no whole number of steps",
         SaltRuleWith(R"(Id="Dissolves" Frequency="3" DissolveSpeedExpression="0.5")"), wait},
        {"the default interval of half a second", SaltRuleWith(R"(Id="Dissolves" DissolveSpeedExpression="0.3")")},
    };
    constexpr int Last = 60;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto start = [&] { StartLab(Vessel("V", {Water(0.1), {"NaCl", 0.5}}) + test.Beside, test.Rule); };
        start();
        std::vector<std::string> wentOn{timeless(Save())};
        for (int step = 1; step <= Last; ++step) {
            Step();
            wentOn.push_back(timeless(Save()));
        }
        ASSERT_THAT(wentOn[7], testing::HasSubstr("AccumulatedTime=")) << "The rule gathers no time between actions";
        if (!test.Beside.empty()) {
            ASSERT_THAT(wentOn[10], testing::ContainsRegex(R"(<Wait [^>]*IsRunning="true")")) << "No wait runs";
        }
        for (int savedAt = 0; savedAt <= Last - 10; ++savedAt) {
            for (const int resumes : {1, 2}) {
                SCOPED_TRACE(Format("saved after {0} steps, resumed {1} times", savedAt, resumes));
                start();
                Step(savedAt);
                int at = savedAt;
                // Each resume takes the lab's next step as it opens.
                for (int resume = 0; resume < resumes; ++resume) {
                    Resume();
                    ++at;
                    EXPECT_EQ(firstDifference(wentOn.at(at), timeless(Save())), "") << "resumed " << resume + 1;
                }
                for (; at < Last && !HasFailure(); ++at) {
                    Step();
                    EXPECT_EQ(firstDifference(wentOn.at(at + 1), timeless(Save())), "") << "at step " << at + 1;
                }
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels

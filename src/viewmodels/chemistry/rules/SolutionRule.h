#pragma once

#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/rules/RuleParts.h"

namespace Zemra::Zarar::Model::Rules {
class SolutionRuleModel;
}

namespace Zemra::Zarar::ViewModels::Rules {

/// Dissolves a solid in a solvent, and crystallizes it again, by the solubility product. Solubilities are in kg of
/// solid per litre of solvent; a speed is the share of the way to equilibrium that is gone in a second.
class SolutionRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(SolutionRule, Rule)

public:
    static constexpr double MinimumKspDifferenceToDoUpdate = 1e-9;
    static constexpr double MinimumSpeedToProcess = 1e-9;
    static constexpr double MinimumAmountToSplitReaction = 1e-9;

    static const Property<std::string> DissolveSpeedExpressionProperty;
    static const Property<std::string> CrystallizationSpeedExpressionProperty;
    static const Property<double> FrequencyProperty;
    static const Property<Ref<BaseCollection<RuleCondition>>> ConditionsProperty;
    static const Property<Weak<Substances::SubstanceType>> SolventTypeProperty;
    static const Property<std::string> SolubilityExpressionProperty;
    /// Up to this the solution may be supersaturated.
    static const Property<std::string> MaximumSolubilityExpressionProperty;
    static const Property<Ref<Reagent>> UndissolvedSoluteProperty;
    static const Property<Ref<BaseCollection<Reagent>>> DissolvedSoluteProperty;

    static Ref<SolutionRule> Create(Ptr<IViewModel> parent);
    void Init(Model::Rules::SolutionRuleModel& model, Ptr<IViewModel> parent);

    std::string GetDissolveSpeedExpression() const { return Get(DissolveSpeedExpressionProperty); }
    void SetDissolveSpeedExpression(const std::string& value) { Set(DissolveSpeedExpressionProperty, value); }
    std::string GetCrystallizationSpeedExpression() const { return Get(CrystallizationSpeedExpressionProperty); }
    void SetCrystallizationSpeedExpression(const std::string& value) {
        Set(CrystallizationSpeedExpressionProperty, value);
    }
    double GetFrequency() const { return Get(FrequencyProperty); }
    void SetFrequency(double value) { Set(FrequencyProperty, value); }
    Ptr<BaseCollection<RuleCondition>> GetConditions() const { return Get(ConditionsProperty); }
    Ptr<Substances::SubstanceType> GetSolventType() const { return Get(SolventTypeProperty); }
    void SetSolventType(Ptr<Substances::SubstanceType> value) { Set(SolventTypeProperty, value); }
    std::string GetSolubilityExpression() const { return Get(SolubilityExpressionProperty); }
    void SetSolubilityExpression(const std::string& value) { Set(SolubilityExpressionProperty, value); }
    std::string GetMaximumSolubilityExpression() const { return Get(MaximumSolubilityExpressionProperty); }
    void SetMaximumSolubilityExpression(const std::string& value) { Set(MaximumSolubilityExpressionProperty, value); }
    Ptr<Reagent> GetUndissolvedSolute() const { return Get(UndissolvedSoluteProperty); }
    void SetUndissolvedSolute(Ptr<Reagent> value) { Set(UndissolvedSoluteProperty, value); }
    Ptr<BaseCollection<Reagent>> GetDissolvedSolute() const { return Get(DissolvedSoluteProperty); }

    /// A reagent with its substance in one mixture or, when the mixture has none, a stand-in of 0 mol that is not
    /// part of it and that the pairing destroys. Made for one update of one mixture. While no handler of every change
    /// may hear a substance, a stand-in of a type whose expressions are plain texts is only its molar mass.
    class ReagentWithSubstance {
    public:
        ReagentWithSubstance(Reagent& reagent, Substances::Mixture& mixture);
        ReagentWithSubstance(ReagentWithSubstance&& other) noexcept;
        ReagentWithSubstance& operator=(ReagentWithSubstance&&) = delete;
        ~ReagentWithSubstance() { Dispose(); }

        Reagent& GetReagent() const { return *_reagent; }
        double GetMoles() const { return _substance ? _substance->GetMoles() : 0; }
        double GetMolarMass() const { return _substance ? _substance->GetMolarMass() : _standInMolarMass; }
        void Dispose();

        /// True for a stand-in.
        bool DisposeSubstance;

    private:
        Ref<Reagent> _reagent;
        Ref<Substances::Substance> _substance;
        double _standInMolarMass = 0;
    };

    void Update(double deltaLabTime) override;
    void Activate() override;
    void Destroy() override;

private:
    using Mixture = Substances::Mixture;
    /// The undissolved solute first, then the dissolved ones.
    using Pairings = std::vector<ReagentWithSubstance>;

    struct Settings {
        double Solubility;
        double MaximumSolubility;
        double DissolveSpeed;
        double CrystallizationSpeed;
    };

    struct Goal {
        double Ksp;
        double Speed;
    };

    bool CheckParameters() const;
    std::optional<Settings> EvaluateSettings(Mixture& mixture) const;
    void UpdateMixture(Mixture& mixture, const Settings& settings, double seconds) const;
    std::optional<Goal> ChooseGoal(const Pairings& pairings, double solventVolume, const Settings& settings) const;
    void Approach(Mixture& mixture, const Pairings& pairings, double solventVolume, Goal goal, double seconds) const;
    void CrystallizeCompletely(Mixture& mixture, const Pairings& pairings) const;
    static double GetIonProduct(const Pairings& pairings,
                                const std::function<double(const ReagentWithSubstance&)>& concentrationOf);

    /// A setting's text as the rule last read it as a number, with that number: the texts are read at each of the
    /// rule's steps, and stay as they were written.
    struct ReadNumber {
        std::string Text;
        double Number = 0;
    };

    RuleFrequencyControl _frequencyControl;
    /// By setting, in the order of `Settings`; a text that is no plain number is not kept.
    mutable std::array<std::optional<ReadNumber>, 4> _readNumbers;
    /// The settings that are expressions, kept over each mixture that the rule works on while they follow it.
    mutable Helpers::Substances::SubstanceHelper::KeptEvaluations _evaluations;
};

} // namespace Zemra::Zarar::ViewModels::Rules

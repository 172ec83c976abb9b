#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class IRuleUpdateOnLabTime;
}

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {
class PhaseMergeRuleModel;
class PhaseOrderRuleModel;
} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation

namespace Zemra::Zarar::ViewModels::Rules {
class ReactionRule;
}

namespace Zemra::Zarar::Core::Rules {

class RuleLimiter;

/// Steps the chemistry rules: those of the document, and then the built-in pair that orders and merges layers.
class RuleManager : public Object {
    PLAIN_OBJECT(RuleManager, Object)

public:
    void Init(IEngine& engine);

    void Activate();
    /// One fixed step is one cycle of the limiter.
    void Update(double deltaTime);

    void ReleaseReferences() override;

private:
    /// A rule that works on laboratory time, found once rather than cast in every step.
    struct TimedRule {
        Ref<ViewModels::Rules::Rule> Rule;
        Interfaces::IRuleUpdateOnLabTime* Updater;
        /// Set for a reaction, which is asked first whether it has anything to work on.
        ViewModels::Rules::ReactionRule* Reaction;
    };

    void FollowDeclaredRules();
    void CollectTimedRules();
    void AddTimedRule(ViewModels::Rules::Rule& rule);
    void OnRulesChanged() { _timedRulesAreStale = true; }
    /// Writes the time that the engine's own rules have gathered into the engine's model, which a save writes.
    void KeepBuiltInRuleTimes();

    Weak<IEngine> _engine;
    Ref<RuleLimiter> _limiter;
    /// Not in the engine's collection, which is saved: every resumed run would have two more.
    std::vector<Ref<ViewModels::Rules::Rule>> _builtInRules;
    Weak<Model::EngineModel> _engineModel;
    Ref<Model::Rules::PhaseSeparation::PhaseOrderRuleModel> _orderModel;
    Ref<Model::Rules::PhaseSeparation::PhaseMergeRuleModel> _mergeModel;
    Weak<ViewModels::Collections::BaseCollection<ViewModels::Rules::Rule>> _declaredRules;
    std::vector<TimedRule> _timedRules;
    bool _timedRulesAreStale = true;
};

} // namespace Zemra::Zarar::Core::Rules

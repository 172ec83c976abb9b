#include "engine/managers/RuleManager.h"

#include "engine/IEngine.h"
#include "engine/managers/RuleLimiter.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"

namespace Zemra::Zarar::Core::Rules {

void RuleManager::Init(IEngine& engine) {
    _engine = engine;
    _limiter = Make<RuleLimiter>();
}

void RuleManager::Activate() {
    _builtInRules = {ViewModels::Rules::PhaseSeparation::PhaseOrderRule::Create(*_engine),
                     ViewModels::Rules::PhaseSeparation::PhaseMergeRule::Create(*_engine)};
    for (const auto& rule : _builtInRules) {
        rule->Activate();
    }
}

void RuleManager::Update(double deltaTime) {
    if (_builtInRules.empty()) {
        return;
    }
    if (const auto declaredRules = _engine->GetRules()) {
        for (const auto rule : *declaredRules) {
            UpdateRule(*rule, deltaTime);
        }
    }
    for (const auto& rule : std::vector(_builtInRules)) {
        UpdateRule(*rule, deltaTime);
    }
    _limiter->NextCycle();
}

void RuleManager::UpdateRule(ViewModels::Rules::Rule& rule, double deltaTime) {
    const auto timedRule = Cast<Interfaces::IRuleUpdateOnLabTime>(rule);
    if (!timedRule) {
        return;
    }
    if (const auto reaction = Cast<ViewModels::Rules::ReactionRule>(rule)) {
        reaction->SetRuleLimiter(_limiter);
    }
    timedRule->Update(deltaTime);
}

} // namespace Zemra::Zarar::Core::Rules

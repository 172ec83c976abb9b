#include "engine/managers/RuleManager.h"

#include "engine/IEngine.h"
#include "engine/managers/RuleLimiter.h"
#include "model/EngineModel.h"
#include "model/chemistry/PhaseRuleModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"

namespace Zemra::Zarar::Core::Rules {

void RuleManager::Init(IEngine& engine) {
    _engine = engine;
    _limiter = Make<RuleLimiter>();
}

void RuleManager::Activate() {
    namespace Phases = ViewModels::Rules::PhaseSeparation;
    namespace PhaseModels = Model::Rules::PhaseSeparation;
    // The engine makes these rules, and their models are not in the document: the engine's model keeps the time that
    // they have gathered, and they go on from it.
    _engineModel = _engine->GetModel();
    _orderModel = Make<PhaseModels::PhaseOrderRuleModel>();
    _mergeModel = Make<PhaseModels::PhaseMergeRuleModel>();
    if (_engineModel) {
        _orderModel->AccumulatedTime = _engineModel->LayerOrderSeconds;
        _mergeModel->AccumulatedTime = _engineModel->LayerMergeSeconds;
    }
    _builtInRules = {Make<Phases::PhaseOrderRule>(*_orderModel, *_engine),
                     Make<Phases::PhaseMergeRule>(*_mergeModel, *_engine)};
    KeepBuiltInRuleTimes();
    for (const auto& rule : _builtInRules) {
        rule->Activate();
    }
    FollowDeclaredRules();
}

void RuleManager::Update(double deltaTime) {
    if (_builtInRules.empty()) {
        return;
    }
    if (_timedRulesAreStale) {
        CollectTimedRules();
    }
    // A rule may add or remove rules while it runs, and the list is gathered again only at the start of a step: this
    // step runs those that it began with, but none destroyed. Most reactions of a lab rest most of the time, and one
    // with nothing to work on would return at once; asking it is cheaper. One that something before it in this
    // step has woken is asked after that, and runs.
    for (size_t index = 0; index < _timedRules.size(); ++index) {
        const TimedRule& rule = _timedRules[index];
        if (rule.Rule->WasDestroyed() || (rule.Reaction && !rule.Reaction->HasWork())) {
            continue;
        }
        // Held while it runs, should the engine let go of its rules meanwhile.
        const Ref<ViewModels::Rules::Rule> running = rule.Rule;
        rule.Updater->Update(deltaTime);
    }
    KeepBuiltInRuleTimes();
    _limiter->NextCycle();
}

void RuleManager::KeepBuiltInRuleTimes() {
    if (const Ptr engineModel = _engineModel.Get(); engineModel && _orderModel && _mergeModel) {
        engineModel->LayerOrderSeconds = _orderModel->AccumulatedTime;
        engineModel->LayerMergeSeconds = _mergeModel->AccumulatedTime;
    }
}

void RuleManager::ReleaseReferences() {
    if (const Ptr rules = _declaredRules.Get()) {
        rules->OnChanged -= {this, &RuleManager::OnRulesChanged};
        rules->OnItemsReorder -= {this, &RuleManager::OnRulesChanged};
    }
    _builtInRules.clear();
    _timedRules.clear();
    _orderModel = nullptr;
    _mergeModel = nullptr;
}

void RuleManager::FollowDeclaredRules() {
    const auto rules = _engine->GetRules();
    if (!rules || rules == _declaredRules) {
        return;
    }
    _declaredRules = rules;
    rules->OnChanged += {this, &RuleManager::OnRulesChanged};
    rules->OnItemsReorder += {this, &RuleManager::OnRulesChanged};
    _timedRulesAreStale = true;
}

void RuleManager::CollectTimedRules() {
    FollowDeclaredRules();
    _timedRules.clear();
    if (const Ptr declaredRules = _declaredRules.Get()) {
        for (const auto rule : *declaredRules) {
            AddTimedRule(*rule);
        }
    }
    for (const auto& rule : _builtInRules) {
        AddTimedRule(*rule);
    }
    _timedRulesAreStale = false;
}

void RuleManager::AddTimedRule(ViewModels::Rules::Rule& rule) {
    const auto updater = Cast<Interfaces::IRuleUpdateOnLabTime>(rule);
    if (!updater) {
        return;
    }
    // The limiter is the engine's for the whole run, so handing it over once is handing it over before every update.
    const auto reaction = Cast<ViewModels::Rules::ReactionRule>(rule);
    if (reaction) {
        reaction->SetRuleLimiter(_limiter);
    }
    _timedRules.push_back({rule, updater.Get(), reaction.Get()});
}

} // namespace Zemra::Zarar::Core::Rules

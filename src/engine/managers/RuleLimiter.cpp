/*
 * Counts, over the remembered cycles, how often one rule has reported a change to one mixture at
 * its present volume, and refuses the rule once the maximum is reached. A cycle must be open
 * before Report, which writes into the newest one without a null check.
 */
#include "engine/managers/RuleLimiter.h"

#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/substances/Mixture.h"

namespace Zemra::Zarar::Core::Rules {

void RuleLimiter::NextCycle() {
    _history.Enqueue({});
}

// The expected changes in concentration play no part in the decision.
bool RuleLimiter::CanUpdateContainer(Rule& rule, Mixture& mixture, double, double) const {
    return !RuleParticipatesInRulesBattle(rule, mixture);
}

void RuleLimiter::Report(Rule& rule, Mixture& mixture, double minConcentrationDelta, double maxConcentrationDelta) {
    _history.GetItemFromEnd(0)->Updates.push_back(
        {rule, mixture, minConcentrationDelta, maxConcentrationDelta, DateTime::Now(), mixture.GetVolume()});
}

bool RuleLimiter::RuleParticipatesInRulesBattle(Rule& rule, Mixture& mixture) const {
    const double volume = mixture.GetVolume();
    const auto isRepeat = [&](const ItemUpdate& update) {
        // Volumes are compared exactly, so reports made at even a slightly different volume don't
        // count.
        return update.VolumeStamp == volume && update.Rule == &rule && update.Item == &mixture;
    };
    std::ptrdiff_t repeats = 0;
    for (const CycleInfo& cycle : _history.Items()) {
        repeats += std::ranges::count_if(cycle.Updates, isRepeat);
    }
    return repeats >= MaximumUpdatesInHistory;
}

} // namespace Zemra::Zarar::Core::Rules

#pragma once

#include <deque>

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::Rules {

/// Ends a battle of rules that keep changing a mixture back and forth: a rule that has changed a mixture ten
/// times within the last twenty steps, at the volume that the mixture still has, is refused.
class RuleLimiter : public Object {
    PLAIN_OBJECT(RuleLimiter, Object)

public:
    using Rule = ViewModels::Rules::Rule;
    using Mixture = ViewModels::Substances::Mixture;

    static constexpr int HistorySize = 20;
    static constexpr int MaximumUpdatesInHistory = 10;

    void Init() { NextCycle(); }

    void NextCycle();
    /// A rule asks this before it changes a mixture, and reports the change afterwards.
    bool CanUpdateContainer(Rule& rule, Mixture& mixture, double minConcentrationDelta,
                            double maxConcentrationDelta) const;
    void Report(Rule& rule, Mixture& mixture, double minConcentrationDelta, double maxConcentrationDelta);
    bool RuleParticipatesInRulesBattle(Rule& rule, Mixture& mixture) const;

private:
    struct ItemUpdate {
        Weak<RuleLimiter::Rule> Rule;
        Weak<Mixture> Item;
        double MinConcentrationDelta = 0;
        double MaxConcentrationDelta = 0;
        double VolumeStamp = 0;
    };
    using CycleInfo = std::vector<ItemUpdate>;

    /// The current cycle is the last.
    std::deque<CycleInfo> _history;
};

} // namespace Zemra::Zarar::Core::Rules

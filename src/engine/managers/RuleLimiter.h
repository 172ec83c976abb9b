#pragma once

#include <deque>

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "kit/time/DateTime.h"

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

    /// A first-in, first-out queue that forgets its oldest elements beyond `Size`.
    template <class T>
    class FixedSizedQueue {
    public:
        explicit FixedSizedQueue(int size) : Size(size) {}

        void Enqueue(T item) {
            _items.push_back(std::move(item));
            while (std::ssize(_items) > Size) {
                _items.pop_front();
            }
        }
        /// Oldest first.
        const std::deque<T>& Items() const { return _items; }
        /// Counted from the newest, which is 0; null when there is no such element.
        T* GetItemFromEnd(int reverseIndex) {
            const std::ptrdiff_t position = std::ssize(_items) - 1 - reverseIndex;
            return reverseIndex >= 0 && position >= 0 ? &_items[static_cast<size_t>(position)] : nullptr;
        }

        const int Size;

    private:
        std::deque<T> _items;
    };

    /// One report of a change.
    struct ItemUpdate {
        Weak<RuleLimiter::Rule> Rule;
        Weak<Mixture> Item;
        double MinConcentrationDelta = 0;
        double MaxConcentrationDelta = 0;
        DateTime ReportTime;
        /// The volume of the mixture right after the change.
        double VolumeStamp = 0;
    };

    /// The reports of one fixed step.
    struct CycleInfo {
        std::vector<ItemUpdate> Updates;
    };

private:
    FixedSizedQueue<CycleInfo> _history{HistorySize};
};

} // namespace Zemra::Zarar::Core::Rules

/*
 * Measures raising an event with one handler against calling a std::function that does the same
 * addition, and counts the allocations of a thousand raises.
 */
#include "kit/Kit.h"
#include "support/Ratio.h"

namespace {

class Counter : public Object {
public:
    void Add(int amount) { Total += amount; }

    int64_t Total = 0;
};

template <class Callable>
std::function<void()> ThousandCallsOf(Callable& callable) {
    // Only a reference is captured, so the callable must outlive the returned function; the
    // callers keep theirs in a local until the measurement returns.
    return [&callable] {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(callable);
            callable(i);
        }
    };
}

} // namespace

RATIO(EventRaiseAgainstFunctionCall, 3) {
    const auto counter = Make<Counter>();
    Event<int> event;
    event += {counter, &Counter::Add};
    std::function<void(int)> function = [target = counter.Get()](int amount) { target->Add(amount); };
    return Bench::RatioOfRoundsInTurns(Bench::RoundsOf(ThousandCallsOf(function)),
                                       Bench::RoundsOf(ThousandCallsOf(event)));
}

RATIO(EventRaiseAllocations, 0) {
    const auto counter = Make<Counter>();
    Event<int> event;
    event += {counter, &Counter::Add};
    return Bench::AllocationsOf(ThousandCallsOf(event));
}

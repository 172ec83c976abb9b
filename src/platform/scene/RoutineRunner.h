#pragma once

#include "kit/Kit.h"

#include <list>
#include <unordered_set>

namespace Kelvo {

class Component;

/// Steps the routines that components have started. A routine that yields another one that nobody runs
/// yet runs it in its place, and goes on in the frame in which that ends. A failure ends them both.
class RoutineRunner {
public:
    enum class Moment { FixedStep, Frame, EndOfFrame };

    static RoutineRunner& Current() { return Global<RoutineRunner>(); }

    void Start(Component& host, const Routine& routine);
    void StopAllOf(const Component& host);
    void Resume(Moment moment);

private:
    struct Run {
        Weak<Component> Host;
        /// The started routine, then each one that it has nested.
        std::vector<Routine> Stack;
        int YieldFrame = 0;
        double YieldTime = 0;
    };

    void Step(Run& run);
    void Push(Run& run, const Routine& routine);
    void Unwind(Run& run, std::size_t depth);
    /// Drops what was stopped from outside, and tells whether there was any.
    bool UnwindStopped(Run& run);
    static bool IsDue(const Run& run, Moment moment);

    std::list<Run> _runs;
    std::unordered_set<std::uint64_t> _runningSerials;
};

} // namespace Kelvo

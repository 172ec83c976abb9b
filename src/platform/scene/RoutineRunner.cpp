/*
 * Drives started routines as a list of runs, each a stack whose top routine is the one being
 * stepped. Start takes the first step at once; Resume goes through the runs at each moment of the
 * frame and steps those that IsDue finds ready or that were stopped in part. `_runningSerials`
 * holds the serials of all stacked routines, so Push and Unwind must stay the only places that
 * change a stack.
 */
#include "platform/scene/RoutineRunner.h"

#include "platform/scene/Component.h"
#include "platform/scene/FrameClock.h"
#include "platform/system/Debug.h"

namespace Kelvo {

void RoutineRunner::Start(Component& host, const Routine& routine) {
    if (routine.IsFinished() || _runningSerials.contains(routine.GetSerial())) {
        return;
    }
    Run& run = _runs.emplace_back(Run{.Host = host});
    Push(run, routine);
    Step(run);
}

void RoutineRunner::StopAllOf(const Component& host) {
    for (Run& run : _runs) {
        if (run.Host == &host) {
            Unwind(run, 0);
        }
    }
}

void RoutineRunner::Resume(Moment moment) {
    // Routines that start meanwhile are appended, and have had their step.
    auto run = _runs.begin();
    // The count is taken beforehand, and the list keeps `run` valid while a step appends to it.
    for (std::size_t remaining = _runs.size(); remaining > 0; --remaining) {
        if (UnwindStopped(*run) || (!run->Stack.empty() && IsDue(*run, moment))) {
            Step(*run);
        }
        // Emptied runs are erased here alone, so StopAllOf can be called from within a step.
        run = run->Stack.empty() ? _runs.erase(run) : std::next(run);
    }
}

void RoutineRunner::Step(Run& run) {
    run.YieldFrame = FrameClock::Current().FrameCount;
    run.YieldTime = FrameClock::Current().Time;
    while (!run.Stack.empty()) {
        const Routine routine = run.Stack.back();
        if (!Debug::Guard([&] { routine.MoveNext(); })) {
            Unwind(run, 0);
        }
        // A routine that has just finished is dropped, and the loop steps the one below it in the
        // same frame.
        if (UnwindStopped(run) || run.Stack.empty()) {
            continue;
        }
        if (routine.GetCurrent().Kind != YieldKind::Routine) {
            return;
        }
        const Routine nested = routine.GetCurrent().GetRoutine();
        if (nested.IsFinished() || _runningSerials.contains(nested.GetSerial())) {
            return;
        }
        Push(run, nested);
    }
}

void RoutineRunner::Push(Run& run, const Routine& routine) {
    run.Stack.push_back(routine);
    _runningSerials.insert(routine.GetSerial());
}

void RoutineRunner::Unwind(Run& run, std::size_t depth) {
    while (run.Stack.size() > depth) {
        const Routine routine = std::move(run.Stack.back());
        run.Stack.pop_back();
        _runningSerials.erase(routine.GetSerial());
        routine.Stop();
    }
}

bool RoutineRunner::UnwindStopped(Run& run) {
    const auto stopped = std::ranges::find_if(run.Stack, &Routine::IsFinished);
    if (stopped == run.Stack.end()) {
        return false;
    }
    // Whatever was nested above a stopped routine goes with it.
    Unwind(run, stopped - run.Stack.begin());
    return true;
}

bool RoutineRunner::IsDue(const Run& run, Moment moment) {
    const FrameClock& clock = FrameClock::Current();
    const Yield& yield = run.Stack.back().GetCurrent();
    const bool isLaterFrame = moment == Moment::Frame && clock.FrameCount > run.YieldFrame;
    switch (yield.Kind) {
    case YieldKind::FixedUpdate:
        return moment == Moment::FixedStep;
    case YieldKind::EndOfFrame:
        return moment == Moment::EndOfFrame;
    case YieldKind::Seconds:
        // With a yield of 0.5 at time 2.0, the first later frame from 2.5 on, less the tolerance,
        // is due.
        return isLaterFrame && clock.Time + FrameClock::Tolerance >= run.YieldTime + yield.Seconds;
    case YieldKind::Operation:
        return isLaterFrame && yield.GetOperation().IsDone();
    case YieldKind::Routine:
        return moment == Moment::Frame && yield.GetRoutine().IsFinished();
    case YieldKind::Nothing:
    case YieldKind::Value:
        break;
    }
    return isLaterFrame;
}

} // namespace Kelvo

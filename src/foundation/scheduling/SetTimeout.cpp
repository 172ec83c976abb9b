/*
 * Holds two process-wide lists of timers, one counting down seconds and one counting down fixed
 * steps, built from the same template. Do adds a timer, the Advance functions take an amount off
 * the waiting timers and fire those that are ready, and CleanUp empties a list. A list stays
 * locked while its actions run, so another thread that adds a timer to it waits until the pass is
 * over.
 */
#include "foundation/scheduling/SetTimeout.h"

#include "foundation/logging/DebugHelper.h"

#include <memory>
#include <mutex>

namespace Zemra::Zarar::Builder::Components {
namespace {

/// The timers of one kind. The lock is re-entrant, because actions add timers.
template <class Kind, class Amount>
class TimerList {
public:
    void Add(std::function<void()> action, Amount delay) {
        const std::scoped_lock lock(_lock);
        _timers.push_back(std::make_unique<Kind>(std::move(action), delay));
    }

    /// The latest added first. A fired timer leaves the list before its action runs, as the action may also
    /// empty the list.
    void Advance(Amount amount) {
        const std::scoped_lock lock(_lock);
        // Going backwards lets a fired timer be removed, and others be added at the end, without
        // skipping one that is still to be visited. The second condition ends the loop once an
        // action has emptied the list: with 3 timers, clearing at end 3 leaves end 2 above a size
        // of 0.
        for (std::size_t end = _timers.size(); end > 0 && end <= _timers.size(); --end) {
            // The countdown comes before the check: a delay of 2 frames is at 1 after the first
            // step and fires at 0 in the second. A delay of 0 still waits for the next pass.
            _timers[end - 1]->Advance(amount);
            if (_timers[end - 1]->IsReadyToFire()) {
                const std::unique_ptr<Kind> timer = std::move(_timers[end - 1]);
                _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(end - 1));
                timer->FireIfReady();
            }
        }
    }

    void Clear() {
        const std::scoped_lock lock(_lock);
        _timers.clear();
    }

private:
    std::recursive_mutex _lock;
    std::vector<std::unique_ptr<Kind>> _timers;
};

using RealTimers = TimerList<SetTimeoutReal::RealTimer, float>;
using FrameTimers = TimerList<SetTimeoutFrames::FrameTimer, int>;

} // namespace

bool Timer::FireIfReady() {
    if (!IsReadyToFire()) {
        return false;
    }
    try {
        _action();
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, "An error occurred during firing a timer.", failure);
    }
    return true;
}

void SetTimeoutReal::Do(std::function<void()> action, float secondsDelay) {
    Global<RealTimers>().Add(std::move(action), secondsDelay);
}

Task<> SetTimeoutReal::WaitForSeconds(float secondsDelay) {
    const TaskSource<> source;
    // The action holds its own copy of the source, because it completes the task in a later pass,
    // after this function has returned.
    Do([source] { source.SetResult(); }, secondsDelay);
    return source.GetTask();
}

void SetTimeoutReal::AdvanceBySeconds(float seconds) {
    Global<RealTimers>().Advance(seconds);
}

void SetTimeoutReal::CleanUp() {
    Global<RealTimers>().Clear();
}

void SetTimeoutFrames::Do(std::function<void()> action, int framesDelay) {
    Global<FrameTimers>().Add(std::move(action), framesDelay);
}

void SetTimeoutFrames::AdvanceByFrames(int frames) {
    Global<FrameTimers>().Advance(frames);
}

void SetTimeoutFrames::CleanUp() {
    Global<FrameTimers>().Clear();
}

} // namespace Zemra::Zarar::Builder::Components

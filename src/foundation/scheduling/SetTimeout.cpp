#include "foundation/scheduling/SetTimeout.h"

#include "foundation/logging/DebugHelper.h"

#include <mutex>

namespace Zemra::Zarar::Builder::Components {
namespace {

/// Timers that count down in seconds or in steps. The lock is re-entrant, because actions add timers.
template <class Amount>
class TimerList {
public:
    void Add(std::function<void()> action, Amount delay) {
        const std::scoped_lock lock(_lock);
        _timers.push_back({std::move(action), delay});
    }

    void Advance(Amount amount) {
        const std::scoped_lock lock(_lock);
        // An action may also empty the list.
        for (std::size_t end = _timers.size(); end > 0 && end <= _timers.size(); --end) {
            Timer& timer = _timers[end - 1];
            timer.Left -= amount;
            if (timer.Left <= 0) {
                const auto action = std::move(timer.Action);
                _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(end - 1));
                Fire(action);
            }
        }
    }

    void Clear() {
        const std::scoped_lock lock(_lock);
        _timers.clear();
    }

private:
    struct Timer {
        std::function<void()> Action;
        Amount Left;
    };

    static void Fire(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& failure) {
            DebugHelper::LogError(LogCategory::Platform, "An error occurred during firing a timer.", failure);
        }
    }

    std::recursive_mutex _lock;
    std::vector<Timer> _timers;
};

using RealTimers = TimerList<float>;
using FrameTimers = TimerList<std::int64_t>;

} // namespace

void SetTimeoutReal::Do(std::function<void()> action, float secondsDelay) {
    Global<RealTimers>().Add(std::move(action), secondsDelay);
}

Task<> SetTimeoutReal::WaitForSeconds(float secondsDelay) {
    const TaskSource<> source;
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

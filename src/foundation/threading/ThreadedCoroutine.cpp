/*
 * Drives a routine on its own thread, turning each yield into a sleep or a wait. Start samples the
 * frame times, may run the first step on the caller's thread, and launches a loop that waits and
 * then steps. When the routine runs out, fails with a standard exception or is stopped, the loop
 * ends and sets the done flag, which another routine may be waiting for.
 */
#include "foundation/threading/ThreadedCoroutine.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Components::Threading {
namespace {

struct StopSwitch {
    std::shared_ptr<std::atomic<bool>> IsSet = std::make_shared<std::atomic<bool>>();
};

} // namespace

ThreadedCoroutine::ThreadedCoroutine(Routine routine, bool startSynchronously)
    : _routine(std::move(routine)),
      _startSynchronously(startSynchronously),
      _stopAllThreads(Global<StopSwitch>().IsSet) {}

void ThreadedCoroutine::StopAll() {
    *Global<StopSwitch>().IsSet = true;
}

void ThreadedCoroutine::Start() {
    // A thread that has ended stays joinable until Stop joins it, so a second Start throws even
    // when the routine is long done.
    if (_thread.joinable()) {
        throw InvalidOperationException("The threaded routine has been started already.");
    }
    DebugHelper::PrepareForOtherThreads();
    _deltaTime = Kelvo::Time::GetDeltaTime();
    _fixedDeltaTime = Kelvo::Time::GetFixedDeltaTime();

    // The capture is evaluated before the thread exists, so a synchronous start makes its first
    // step on the calling thread; if that was the last one, the thread only sets the done flag.
    _thread = std::thread([this, hasMore = !_startSynchronously || Step()]() mutable {
        while (hasMore) {
            Wait(_routine.GetCurrent());
            hasMore = !IsStopped() && Step();
        }
        *_isDone = true;
    });
}

void ThreadedCoroutine::Stop() {
    // Raised before the join, which would otherwise last until the routine ran out by itself.
    _isStopped = true;
    if (_thread.joinable()) {
        _thread.join();
    }
}

void ThreadedCoroutine::LogError(const std::string& message) {
    DebugHelper::LogError(LogCategory::Platform, "", Exception("Exception in thread: " + message));
}

bool ThreadedCoroutine::Step() {
    try {
        return _routine.MoveNext();
    } catch (const std::exception& failure) {
        _exception = std::current_exception();
        std::string message;
        for (const std::exception* link : ChainOf(failure)) {
            message.append(link->what()).append(" ");
        }
        LogError(message);
        // Ends the loop just as a routine without further steps does; the stored exception tells
        // the two apart.
        return false;
    }
}

void ThreadedCoroutine::Wait(const Yield& current) const {
    if (current.Kind == YieldKind::Seconds) {
        Sleep(current.Seconds);
    } else if (current.Kind == YieldKind::EndOfFrame) {
        Sleep(GetTimeDeltaTime());
    } else if (current.Kind == YieldKind::FixedUpdate) {
        Sleep(GetTimeFixedDeltaTime());
    } else {
        const auto other = current.Payload.TryAs<Completion>();
        // Without another routine to wait for, this gives up the time slice once and returns.
        do {
            std::this_thread::yield();
        } while (other && !*other->IsDone && !IsStopped());
    }
}

/// Sleeps in slices, so that a stop need not sit out a long wait.
void ThreadedCoroutine::Sleep(float seconds) const {
    using RealClock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds Slice{10};
    // For 0.025 seconds the end lies 25 ms ahead and the slices are about 10, 10 and 5 ms; zero or
    // less does not sleep at all.
    const auto end = RealClock::now() + std::chrono::milliseconds(Number::RoundToInt(seconds * 1000));
    while (!IsStopped() && RealClock::now() < end) {
        std::this_thread::sleep_until(std::min(end, RealClock::now() + Slice));
    }
}

} // namespace Zemra::Zarar::Components::Threading

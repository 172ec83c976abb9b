#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"

#include <functional>

/// Delayed calls of the process. Any thread may add one; they fire on the main thread in a later fixed
/// step, those due together latest first. What an action throws is logged.
namespace Zemra::Zarar::Builder::Components {

/// One delayed call.
class Timer {
public:
    explicit Timer(std::function<void()> action) : _action(std::move(action)) {}
    virtual ~Timer() = default;

    virtual bool IsReadyToFire() const = 0;
    /// Runs the action once the timer is ready, and tells whether it did. An action that throws is logged, and
    /// counts as fired.
    bool FireIfReady();

private:
    std::function<void()> _action;
};

/// Delays in seconds of fixed-step time.
namespace SetTimeoutReal {

class RealTimer final : public Timer {
public:
    RealTimer(std::function<void()> action, float secondsDelay) : Timer(std::move(action)), SecondsLeft(secondsDelay) {}

    bool IsReadyToFire() const override { return SecondsLeft <= 0; }
    void Advance(float seconds) { SecondsLeft -= seconds; }

    float SecondsLeft;
};

void Do(std::function<void()> action, float secondsDelay);
/// Main thread only.
Task<> WaitForSeconds(float secondsDelay);
void AdvanceBySeconds(float seconds);
/// Drops the waiting actions without running them.
void CleanUp();
} // namespace SetTimeoutReal

/// Delays in fixed steps.
namespace SetTimeoutFrames {

class FrameTimer final : public Timer {
public:
    FrameTimer(std::function<void()> action, int framesDelay) : Timer(std::move(action)), FramesLeft(framesDelay) {}

    bool IsReadyToFire() const override { return FramesLeft < 1; }
    void Advance(int frames) { FramesLeft -= frames; }

    int FramesLeft;
};

void Do(std::function<void()> action, int framesDelay);
void AdvanceByFrames(int frames);
void CleanUp();
} // namespace SetTimeoutFrames

} // namespace Zemra::Zarar::Builder::Components

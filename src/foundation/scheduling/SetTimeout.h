#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"

#include <functional>

/// Delayed calls of the process. Any thread may add one; they fire on the main thread in a later fixed
/// step, those due together latest first. What an action throws is logged.
namespace Zemra::Zarar::Builder::Components {

/// Delays in seconds of fixed-step time.
namespace SetTimeoutReal {
void Do(std::function<void()> action, float secondsDelay);
/// Main thread only.
Task<> WaitForSeconds(float secondsDelay);
void AdvanceBySeconds(float seconds);
/// Drops the waiting actions without running them.
void CleanUp();
} // namespace SetTimeoutReal

/// Delays in fixed steps.
namespace SetTimeoutFrames {
void Do(std::function<void()> action, int framesDelay);
void AdvanceByFrames(int frames);
void CleanUp();
} // namespace SetTimeoutFrames

} // namespace Zemra::Zarar::Builder::Components

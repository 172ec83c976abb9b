/*
 * Reads the shared FrameClock for the rest of the program and limits what may be set on it.
 */
#include "platform/scene/Time.h"

#include "kit/Kit.h"
#include "platform/scene/FrameClock.h"

namespace Kelvo::Time {
namespace {

constexpr float ShortestFixedStep = 0.0001f;
constexpr float HighestTimeScale = 100;

} // namespace

float GetTime() {
    const FrameClock& clock = FrameClock::Current();
    return static_cast<float>(clock.IsInFixedStep ? clock.FixedTime : clock.Time);
}

float GetDeltaTime() {
    const FrameClock& clock = FrameClock::Current();
    return clock.IsInFixedStep ? clock.FixedDeltaTime : clock.DeltaTime;
}

float GetUnscaledTime() {
    return static_cast<float>(FrameClock::Current().UnscaledTime);
}

float GetUnscaledDeltaTime() {
    return FrameClock::Current().UnscaledDeltaTime;
}

float GetFixedTime() {
    return static_cast<float>(FrameClock::Current().FixedTime);
}

float GetFixedDeltaTime() {
    return FrameClock::Current().FixedDeltaTime;
}

void SetFixedDeltaTime(float seconds) {
    // The bound comes first because `std::max` returns its first argument when the second is NaN;
    // 0, negative values and NaN all give 0.0001.
    FrameClock::Current().FixedDeltaTime = std::max(ShortestFixedStep, seconds);
}

float GetTimeScale() {
    return FrameClock::Current().TimeScale;
}

void SetTimeScale(float scale) {
    // 250 becomes 100 and -1 becomes 0. NaN becomes 0 too, as the inner `std::max` keeps its first
    // argument.
    FrameClock::Current().TimeScale = std::min(std::max(0.0f, scale), HighestTimeScale);
}

int GetFrameCount() {
    return FrameClock::Current().FrameCount;
}

bool IsInFixedStep() {
    return FrameClock::Current().IsInFixedStep;
}

} // namespace Kelvo::Time

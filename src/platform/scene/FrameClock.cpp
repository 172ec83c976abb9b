/*
 * Moves scaled and unscaled time on once per frame, then lets the loop step fixed time until it
 * has caught up.
 */
#include "platform/scene/FrameClock.h"

#include "kit/Global.h"

#include <algorithm>

namespace Kelvo {
namespace {

// At scale 1, a frame of 2 real seconds moves `Time` by a third of a second, about 17 steps of
// 0.02.
constexpr double LongestFrame = 1.0 / 3;

} // namespace

FrameClock& FrameClock::Current() {
    return Kit::Global<FrameClock>();
}

void FrameClock::BeginFrame(double realSeconds) {
    realSeconds = realSeconds > 0 ? realSeconds : 0;
    const double scaledSeconds = std::min(realSeconds, LongestFrame) * TimeScale;
    UnscaledTime += realSeconds;
    UnscaledDeltaTime = static_cast<float>(realSeconds);
    Time += scaledSeconds;
    DeltaTime = static_cast<float>(scaledSeconds);
    ++FrameCount;
}

bool FrameClock::TryBeginFixedStep() {
    IsInFixedStep = FixedTime + FixedDeltaTime <= Time + Tolerance;
    if (IsInFixedStep) {
        FixedTime += FixedDeltaTime;
    }
    return IsInFixedStep;
}

} // namespace Kelvo

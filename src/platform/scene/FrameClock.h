#pragma once

namespace Kelvo {

/// The state behind `Time`, which only the loop moves. Totals are doubles, so that long runs stay exact.
struct FrameClock {
    /// Frame times that add up to a duration may fall short of it by rounding.
    static constexpr double Tolerance = 1e-5;

    static FrameClock& Current();

    void BeginFrame(double realSeconds);
    /// Moves on to the next fixed step if one is due.
    bool TryBeginFixedStep();

    double Time = 0;
    double UnscaledTime = 0;
    double FixedTime = 0;
    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
    float FixedDeltaTime = 0.02f;
    float TimeScale = 1;
    int FrameCount = 0;
    bool IsInFixedStep = false;
};

} // namespace Kelvo

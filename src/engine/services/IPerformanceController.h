#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// Measures the frame rate and serves the developer shortcuts. An engine that runs without a bootstrap has none.
class IPerformanceController {
public:
    /// The last, the highest and the lowest of the measured averages.
    struct FrameRates {
        float Fps = 0;
        float HighestFps = 0;
        float LowestFps = 0;
    };

    virtual ~IPerformanceController() = default;

    virtual void InitializeFrameRateControl(IEngine& engine) = 0;
    virtual void AdjustFrameRateLimit() = 0;
    virtual void AdjustAntiAliasing() = 0;
    virtual bool IsHardwareAccelerationOn() const = 0;
    virtual void IncreaseFrameRateForAnimation(const Object& sender) = 0;
    virtual void DecreaseFrameRateAfterAnimation(const Object& sender) = 0;
    virtual FrameRates GetFrameRates() const = 0;

    bool ShortcutsEnabled = false;
    bool IsPlayHistoryRecordMode = false;
};

} // namespace Zemra::Zarar::Interfaces

#pragma once

#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::Interfaces {
class IAudioManager;
}

namespace Zemra::Zarar::ViewModels {

/// Raises the pitch of playing sounds during a time lapse, and lowers it again in time for its end.
class TimeLapsePitchController : public Object {
    PLAIN_OBJECT(TimeLapsePitchController, Object)

public:
    static constexpr double MaximumLerpDuration = 5;
    static constexpr double LerpLimitFactor = 2;

    void Init(Interfaces::IEngineTimer& timer, Ptr<Interfaces::IAudioManager> audioManager);

    /// For the clock's `TimeLapseMinutesChanged`.
    void UpdatePitch();

private:
    enum class PitchPhase { Idle, Running, Ending };

    void SetPitch(bool isTimeMultiplied) const;

    Weak<Interfaces::IEngineTimer> _timer;
    Weak<Interfaces::IAudioManager> _audioManager;
    float _lerpDuration = 0;
    PitchPhase _phase = PitchPhase::Idle;
};

} // namespace Zemra::Zarar::ViewModels

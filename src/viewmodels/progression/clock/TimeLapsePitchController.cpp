/*
 * Follows the lapse through three phases and asks the audio manager for one pitch change at each
 * turn. `UpdatePitch` has to be called whenever the remaining minutes change, as it keeps no timer
 * of its own.
 */
#include "viewmodels/progression/clock/TimeLapsePitchController.h"

#include "viewmodels/progression/media/IAudioManager.h"

namespace Zemra::Zarar::ViewModels {

void TimeLapsePitchController::Init(Interfaces::IEngineTimer& timer, Ptr<Interfaces::IAudioManager> audioManager) {
    _timer = timer;
    _audioManager = audioManager;
}

void TimeLapsePitchController::UpdatePitch() {
    const bool isLapseRunning = _timer->GetTimeLapseMultiplier() > 1 && _timer->GetTimeLapseMinutes() > 0;
    if (!isLapseRunning) {
        // From `Ending` the pitch has already been lowered, so only a lapse cut short while
        // `Running` needs it here.
        if (std::exchange(_phase, PitchPhase::Idle) == PitchPhase::Running) {
            SetPitch(false);
        }
        return;
    }

    const double secondsLeft = _timer->GetTimeLapseMinutes() / _timer->GetTimeLapseMultiplier() * 60;
    if (_phase == PitchPhase::Idle) {
        // A lapse of 60 minutes at multiplier 360 lasts 10 real seconds and gets the full 5; one
        // of 4 seconds gets 2, leaving room to rise and fall.
        _lerpDuration = static_cast<float>(std::min(MaximumLerpDuration, secondsLeft / LerpLimitFactor));
        _phase = PitchPhase::Running;
        SetPitch(true);
    } else if (_phase == PitchPhase::Running && secondsLeft <= _lerpDuration) {
        _phase = PitchPhase::Ending;
        SetPitch(false);
    }
}

void TimeLapsePitchController::SetPitch(bool isTimeMultiplied) const {
    if (_audioManager) {
        _audioManager->SetPitchInChildren(isTimeMultiplied, _lerpDuration);
    }
}

} // namespace Zemra::Zarar::ViewModels

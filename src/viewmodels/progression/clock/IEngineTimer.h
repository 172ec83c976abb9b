#pragma once

#include "kit/Kit.h"
#include "kit/time/DateTime.h"

namespace Zemra::Zarar::Interfaces {

using TimeUpdatedEventHandler = Delegate<void(double deltaSeconds)>;

/// The lab clock: the simulated date and time, time lapses, and the real minutes that the learner has played.
class IEngineTimer {
public:
    virtual ~IEngineTimer() = default;

    virtual double GetTimeLapseMultiplier() const = 0;
    virtual void SetTimeLapseMultiplier(double value) = 0;
    virtual double GetTimeLapseMinutes() const = 0;
    virtual void SetTimeLapseMinutes(double value) = 0;
    virtual DateTime GetCurrentTime() const = 0;
    virtual void SetCurrentTime(DateTime value) = 0;
    virtual double GetTotalMinutesPlayed() const = 0;
    virtual void SetTotalMinutesPlayed(double value) = 0;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// Counts played time from now on.
    virtual void SetPlayerTime() = 0;
    /// Adds the minutes since `SetPlayerTime`, whose moment stays where it is.
    virtual void UpdateTotalMinutesPlayed() = 0;
    virtual void EngineUpdate(double deltaTime) = 0;
    virtual void StartTimeLapse(double multiplier, double minutes) = 0;
    virtual void StopTimeLapse() = 0;

    /// When a frame has completed an iteration, with the lab seconds since the previous iteration ended.
    Event<double> TimeUpdated;
    Event<> TimeLapseMinutesChanged;
};

} // namespace Zemra::Zarar::Interfaces

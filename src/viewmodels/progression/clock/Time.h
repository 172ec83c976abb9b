#pragma once

#include "viewmodels/base/Base.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::Model {
class TimeModel;
}

namespace Zemra::Zarar::ViewModels {

/// The lab clock. It follows the frame time, faster during a time lapse, and announces whole iterations.
/// Each addition is rounded to whole milliseconds; timers and recorded runs depend on that.
class Time : public Base, public Interfaces::IEngineTimer {
    OBJECT(Time, Base)

public:
    static constexpr double DefaultTimeMultiplier = 1;

    /// Lab seconds for each second of frame time.
    static const Property<double> TimeLapseMultiplierProperty;
    /// The lab minutes of the time lapse that are still to run.
    static const Property<double> TimeLapseMinutesProperty;
    static const Property<DateTime> StartTimeProperty;
    static const Property<DateTime> CurrentTimeProperty;
    /// 1 on the day of `StartTime`.
    static const Property<int> CurrentDayProperty;
    static const Property<double> IterationsPerSecondProperty;
    static const Property<double> TotalMinutesPlayedProperty;

    void Init(Model::TimeModel& model, Ptr<IViewModel> parent);

    double GetTimeLapseMultiplier() const override { return Get(TimeLapseMultiplierProperty); }
    void SetTimeLapseMultiplier(double value) override { Set(TimeLapseMultiplierProperty, value); }
    double GetTimeLapseMinutes() const override { return Get(TimeLapseMinutesProperty); }
    void SetTimeLapseMinutes(double value) override { Set(TimeLapseMinutesProperty, value); }
    DateTime GetStartTime() const { return Get(StartTimeProperty); }
    void SetStartTime(DateTime value) { Set(StartTimeProperty, value); }
    DateTime GetCurrentTime() const override { return Get(CurrentTimeProperty); }
    void SetCurrentTime(DateTime value) override { Set(CurrentTimeProperty, value); }
    int GetCurrentDay() const { return Get(CurrentDayProperty); }
    double GetIterationsPerSecond() const { return Get(IterationsPerSecondProperty); }
    void SetIterationsPerSecond(double value) { Set(IterationsPerSecondProperty, value); }
    double GetTotalMinutesPlayed() const override { return Get(TotalMinutesPlayedProperty); }
    void SetTotalMinutesPlayed(double value) override { Set(TotalMinutesPlayedProperty, value); }

    void Start() override;
    void Stop() override;
    void SetPlayerTime() override;
    void UpdateTotalMinutesPlayed() override;
    void EngineUpdate(double deltaTime) override;
    void StartTimeLapse(double multiplier, double minutes) override;
    void StopTimeLapse() override;

private:
    void UpdateTimeLapse(double deltaTime);
    void Advance(double seconds);
    void UpdateCurrentDay();

    /// Where the last whole iteration ended; none before `Start`.
    std::optional<DateTime> _timeUpdatedLastCalledAt;
    std::optional<DateTime> _playerStartTime;
};

} // namespace Zemra::Zarar::ViewModels

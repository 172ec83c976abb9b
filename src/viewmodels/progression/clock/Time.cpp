/*
 * Advances the simulated time with each engine update and tells listeners when whole iterations
 * have passed. `EngineUpdate` first lets `UpdateTimeLapse` move the time, through `Advance`, and
 * then measures the distance to the end of the last iteration. Handlers attached in `Init` keep
 * the day number current and pass on changes of the remaining lapse minutes. `Start` has to run
 * before iterations are counted, while played minutes are measured separately by the wall clock.
 */
#include "viewmodels/progression/clock/Time.h"

#include "engine/IEngine.h"
#include "engine/managers/SimulationManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "model/EngineModel.h"
#include "viewmodels/actions/flow/IAsyncManager.h"

namespace Zemra::Zarar::ViewModels {

const Property<double> Time::TimeLapseMultiplierProperty{
    {.Default = DefaultTimeMultiplier, .Flags = Flag::EditorChangeable}};
const Property<double> Time::TimeLapseMinutesProperty;
const Property<DateTime> Time::StartTimeProperty{{.Default = DateTime(2015, 1, 1), .Flags = Flag::EditorChangeable}};
const Property<DateTime> Time::CurrentTimeProperty{{.Default = DateTime(2015, 1, 1, 8), .Flags = Flag::NotExposed}};
const Property<int> Time::CurrentDayProperty{{.Flags = Flag::NonPersistent}};
const Property<double> Time::IterationsPerSecondProperty{{.Default = 1, .Flags = Flag::EditorChangeable}};
const Property<double> Time::TotalMinutesPlayedProperty;

void Time::Describe(TypeBuilder<Time>& type) {
    type.Implements<Interfaces::IEngineTimer>()
        .Property("TimeLapseMultiplier", TimeLapseMultiplierProperty)
        .Property("TimeLapseMinutes", TimeLapseMinutesProperty)
        .Property("StartTime", StartTimeProperty)
        .Property("CurrentTime", CurrentTimeProperty)
        .Property("CurrentDay", CurrentDayProperty)
        .Property("IterationsPerSecond", IterationsPerSecondProperty)
        .Property("TotalMinutesPlayed", TotalMinutesPlayedProperty)
        .Method("StopTimeLapse", &Time::StopTimeLapse);
}

void Time::Init(Model::TimeModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    AddHandler(CurrentTimeProperty, {this, &Time::UpdateCurrentDay});
    AddHandler(TimeLapseMinutesProperty, {this, [this] { TimeLapseMinutesChanged(); }});
    // No frame time passes here, but a higher rate may already complete an iteration, which is
    // then announced without waiting for the next frame.
    AddHandler(IterationsPerSecondProperty, {this, [this] { EngineUpdate(0); }});
}

void Time::Start() {
    // A resumed clock goes on with the iteration that the save broke into.
    _timeUpdatedLastCalledAt = GetCurrentTime().AddSeconds(-GetModel<Model::TimeModel>().SecondsSinceIteration);
    GetEngineRoot()->EngineUpdate += {this, &Time::EngineUpdate};
}

void Time::Stop() {
    GetEngineRoot()->EngineUpdate -= {this, &Time::EngineUpdate};
}

void Time::SetPlayerTime() {
    _playerStartTime = DateTime::UtcNow();
}

void Time::UpdateTotalMinutesPlayed() {
    // Adds nothing before the first `SetPlayerTime`. The span is real time, so a time lapse does
    // not inflate it.
    if (_playerStartTime) {
        SetTotalMinutesPlayed(GetTotalMinutesPlayed() + (DateTime::UtcNow() - *_playerStartTime).GetTotalMinutes());
    }
}

void Time::EngineUpdate(double deltaTime) {
    UpdateTimeLapse(deltaTime);
    // Without a mark from `Start` there is nothing to measure iterations from, though the time
    // itself has already moved.
    if (!_timeUpdatedLastCalledAt) {
        return;
    }
    const double deltaSeconds = (GetCurrentTime() - *_timeUpdatedLastCalledAt).GetTotalSeconds();
    // At 2 iterations per second, 1.3 seconds give 2.6, cut to 2. The mark then moves on by 2 / 2
    // = 1 second and leaves 0.3 for the next round.
    const double iterations = std::trunc(deltaSeconds * GetIterationsPerSecond());
    if (iterations >= 1) {
        // What is left of a begun iteration counts towards the next.
        _timeUpdatedLastCalledAt = _timeUpdatedLastCalledAt->AddSeconds(iterations / GetIterationsPerSecond());
        TimeUpdated(deltaSeconds);
    }
    // Kept up to date on each update, because `Start` rebuilds the mark from it after a save is
    // loaded.
    GetModel<Model::TimeModel>().SecondsSinceIteration =
        (GetCurrentTime() - *_timeUpdatedLastCalledAt).GetTotalSeconds();
}

void Time::UpdateTimeLapse(double deltaTime) {
    double advance = GetTimeLapseMultiplier() * deltaTime;
    if (GetEngineRoot()->GetAsyncManager()->HasWaitForSimulationIterationAction()) {
        // While an action waits for a simulation iteration, the time jumps at least as far as that
        // iteration needs.
        advance = std::max(GetEngineRoot()->GetSimulationManager()->GetMinSecondsToNextIteration(), advance);
    }

    double secondsAfterLapse = 0;
    // A lapse must not overrun its end. With 0.5 minutes left at multiplier 60, a frame of 1
    // second would advance 60 seconds; it is cut to 30, which uses half the frame, and the other
    // 0.5 seconds run at normal speed below.
    if (GetTimeLapseMinutes() > 0 && advance > GetTimeLapseMinutes() * 60) {
        advance = GetTimeLapseMinutes() * 60;
        secondsAfterLapse = deltaTime - advance / GetTimeLapseMultiplier();
    }
    Advance(advance);
    SetTimeLapseMinutes(std::max(0.0, GetTimeLapseMinutes() - advance / 60));

    // A multiplier set without any minutes also ends here, after a single update.
    if (GetTimeLapseMinutes() <= 0 &&
        std::abs(GetTimeLapseMultiplier() - DefaultTimeMultiplier) > std::numeric_limits<float>::denorm_min()) {
        SetTimeLapseMultiplier(DefaultTimeMultiplier);
        // The remainder can be negative when the wait for an iteration stretched the advance
        // beyond the frame; time must not run backwards then.
        if (secondsAfterLapse > 0) {
            Advance(secondsAfterLapse * GetTimeLapseMultiplier());
        }
        // Listeners told of the minutes above still saw the old multiplier, so they are told again
        // now that it is back to normal.
        TimeLapseMinutesChanged();
    }
}

void Time::Advance(double seconds) {
    SetCurrentTime(GetCurrentTime().AddSeconds(seconds));
}

void Time::UpdateCurrentDay() {
    // On the default dates, 1 January at 8:00 is 0 full days after the start and gives day 1; 2
    // January at 8:00 gives day 2.
    Set(CurrentDayProperty, (GetCurrentTime() - GetStartTime()).GetDays() + 1);
}

void Time::StartTimeLapse(double multiplier, double minutes) {
    // The multiplier goes first, because setting the minutes notifies listeners that read both,
    // such as the pitch controller.
    SetTimeLapseMultiplier(multiplier);
    SetTimeLapseMinutes(minutes);
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordTimeLapsed(minutes);
}

void Time::StopTimeLapse() {
    SetTimeLapseMultiplier(DefaultTimeMultiplier);
    SetTimeLapseMinutes(0);
}

} // namespace Zemra::Zarar::ViewModels

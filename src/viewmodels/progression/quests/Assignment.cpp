/*
 * Takes an assignment from locked through unlocked to completed and logs both steps as statistics.
 * `CompleteAssignment` may run again, but the time, the clicks and the history entry are taken
 * only while the completion time is still the minimum date.
 */
#include "viewmodels/progression/quests/Assignment.h"

#include "engine/IEngine.h"
#include "engine/analytics/TOLVStatistics.h"
#include "engine/managers/ClickCounter.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/Exceptions.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::ViewModels {

const Property<DateTime> Assignment::CompletedTimeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> Assignment::SecondsSpentProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> Assignment::ClicksAttemptProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<DateTime> Assignment::StartTimeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Assignment::IsCompletedProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> Assignment::IsUnlockedProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> Assignment::IsLogHiddenProperty{{.Flags = Flag::EditorChangeable}};

void Assignment::Describe(TypeBuilder<Assignment>& type) {
    type.Implements<Interfaces::IContextElement>();
    type.Property("CompletedTime", CompletedTimeProperty)
        .Property("SecondsSpent", SecondsSpentProperty)
        .Property("ClicksAttempt", ClicksAttemptProperty)
        .Property("StartTime", StartTimeProperty)
        .Property("IsCompleted", IsCompletedProperty)
        .Property("IsUnlocked", IsUnlockedProperty)
        .Property("IsLogHidden", IsLogHiddenProperty)
        .Member("TotalWeight", &Assignment::GetTotalWeight);
}

void Assignment::Activate() {
    // Has to precede `Unlock`, which throws for an inactive assignment. `Unlock` is virtual, so an
    // override runs again here for an assignment that was already unlocked and is not done.
    Super::Activate();
    if (IsAvailable()) {
        Unlock();
    }
}

void Assignment::Unlock() {
    if (!IsActive()) {
        throw ElementException(this, "Trying to Unlock an inactive Assignment({0})", GetFullId());
    }
    Helpers::TOLVStatistics::LogUnlockedAssignment(*GetEngineRoot(), *this);
    SetProtected(IsUnlockedProperty, true);
}

/// All the seconds since the start, not the seconds within the last minute, which would make 125 s read as 5.
void Assignment::SaveTime(DateTime currentTime) {
    // The minimum date stands for "never started" and yields 0 seconds; subtracting it would count
    // from the beginning of the calendar.
    const bool hasStarted = GetStartTime() != DateTime::MinValue();
    const double seconds = hasStarted ? (currentTime - GetStartTime()).GetTotalSeconds() : 0;
    SetProtected(SecondsSpentProperty, static_cast<float>(seconds));
}

void Assignment::CompleteAssignment() {
    if (GetCompletedTime() == DateTime::MinValue()) {
        RecordFirstCompletion();
    }
    // Set after the first completion is recorded, so that handlers of this property find the time
    // and the clicks in place.
    SetProtected(IsCompletedProperty, true);
    Helpers::TOLVStatistics::LogCompletionPercentage(*GetEngineRoot(), *this);
}

void Assignment::RecordFirstCompletion() {
    const IEngine& engine = *GetEngineRoot();
    SetProtected(CompletedTimeProperty, engine.GetTime()->GetCurrentTime());
    // Reads back the completion time set just above, so both properties rest on the same instant.
    SaveTime(GetCompletedTime());
    SendSummary();
    // The count must be read before the reset, or 0 would be stored. The reset makes the next
    // count start from here. `SendSummary` has already run, so an override sees the time but not
    // yet these clicks.
    SetProtected(ClicksAttemptProperty, engine.GetClickCounter()->GetClicks());
    engine.GetClickCounter()->ResetCount();
    engine.GetPlayHistoryRecorder()->RecordAssignmentCompletion(*this);
}

} // namespace Zemra::Zarar::ViewModels

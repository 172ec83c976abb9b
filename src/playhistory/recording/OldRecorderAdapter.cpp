/*
 * Passes interactions on as events, for zooming out and scene object clicks in addition to the
 * record that the base class makes.
 */
#include "playhistory/recording/OldRecorderAdapter.h"

#include "foundation/scene/KelvoExtensions.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

void OldRecorderAdapter::Init(IEngine& engine) {
    // The null history makes the base class install a new one. Its mouse subscription also reaches
    // the RecordFsmMouseDown override here.
    PlayHistoryRecorder::Init(nullptr, engine);
    _streakingRecorder = Make<StreakingRecorder>();
    _streakingRecorder->StreakingEnded += {this, [this](const StreakingEventArgs& streak) { StreakingEnded(streak); }};
}

void OldRecorderAdapter::RecordRightClickZoomOut() {
    ZoomedOut();
    PlayHistoryRecorder::RecordRightClickZoomOut();
}

void OldRecorderAdapter::RecordFsmMouseDown(Kelvo::GameObject& object) {
    PlayHistoryRecorder::RecordFsmMouseDown(object);
    FsmDown(Helpers::Extensions::KelvoExtensions::GetFullName(object));
}

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased

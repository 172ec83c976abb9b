/*
 * Writes single log lines about focus, tasks, progress, frame rate and scenes while a replay runs.
 * Each function collects its values and passes them to LogInReplay, which alone checks the mode.
 * Nothing is kept between calls.
 */
#include "engine/analytics/TOLVStatistics.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/logging/DebugHelper.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::Helpers::TOLVStatistics {

namespace {

// The arguments are evaluated before the mode is checked, so the callers do their lookups outside
// a replay too.
template <class... Args>
void LogInReplay(const IEngine& engine, std::string_view format, const Args&... arguments) {
    if (engine.GetReplayMode()) {
        DebugHelper::LogFormat(LogCategory::Platform, format, arguments...);
    }
}

/// Null for an assignment that is not a plain task.
template <class Ancestor>
Ptr<Ancestor> FindAboveTask(const ViewModels::Assignment& assignment) {
    // Compares the exact type, so a class derived from Task is left out as well. A task without
    // such an ancestor also gives null, and the callers then log nothing.
    return assignment.RuntimeType() == TypeOf<ViewModels::Task>() ? assignment.GetParent<Ancestor>() : nullptr;
}

} // namespace

void LogFocusedChanged(const IEngine& engine, const Interfaces::IFocusManager& focusManager) {
    const Ptr<ViewModels::Focusable> focused = focusManager.GetFocusedObject();
    LogInReplay(engine, "Focused element changed to: {0}", focused ? focused->GetId() : "NULL");
}

void LogUnlockedAssignment(const IEngine& engine, const ViewModels::Assignment& assignment) {
    if (const auto mission = FindAboveTask<ViewModels::Mission>(assignment)) {
        LogInReplay(engine, "Task Unlocked: TaskId: {0}; MissionId: {1}", assignment.GetId(), mission->GetId());
    }
}

void LogCompletionPercentage(const IEngine& engine, const ViewModels::Assignment& assignment) {
    if (const auto quest = FindAboveTask<ViewModels::Quest>(assignment)) {
        // The completed share is scaled by 100 and rounded to a whole number: 0.456 becomes 46. By
        // default nearbyint takes halves to the even neighbour, so 12.5 becomes 12.
        LogInReplay(engine, "Percent Completed: {0}",
                    std::nearbyint(quest->GetMissions()->GetPercentCompleted() * 100));
    }
}

void LogFPS(const IEngine& engine, float fps, float highestFps, float lowestFps) {
    LogInReplay(engine, "FPS: {0}; Highest FPS: {1}; Lowest FPS: {2}", fps, highestFps, lowestFps);
}

void LogSceneChange(const IEngine& engine, const std::string& sceneId) {
    LogInReplay(engine, "Scene changed to: {0}", sceneId);
}

} // namespace Zemra::Zarar::Helpers::TOLVStatistics

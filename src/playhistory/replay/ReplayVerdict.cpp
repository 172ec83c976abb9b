/*
 * Turns the state of a finished run into an exit code, 0 or 1, with a message, and holds the one
 * event that announces it. ByTasks decides by the open tasks of the active quest; raising the
 * event is left to the caller.
 */
#include "playhistory/replay/ReplayVerdict.h"

#include "engine/IEngine.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

struct VerdictListeners {
    Event<ReplayVerdict> Reached;
};

std::string ListIncompleteTasks(const ViewModels::Quest& quest) {
    std::string ids;
    for (const auto mission : *quest.GetMissions()) {
        for (const auto task : *mission->GetTasks()) {
            // Each id ends with a newline, so an empty result means that no task is open.
            ids += task->IsCompleted() ? "" : task->GetId() + "\n";
        }
    }
    return ids;
}

/// The document the run plays; a resumed run loads its checkpoint, which keeps the document's name.
std::string DocumentName(const IEngine& engine) {
    const std::string original = engine.GetOriginalXMLName();
    return original.empty() ? engine.GetSetup()->GetEngineXML() : original;
}

} // namespace

Event<ReplayVerdict>& ReplayVerdict::Reached() {
    return Global<VerdictListeners>().Reached;
}

ReplayVerdict ReplayVerdict::Passed(const IEngine& engine) {
    return {0, Format("Simulation: {0} test passed", DocumentName(engine))};
}

ReplayVerdict ReplayVerdict::Failed(const IEngine& engine, const std::string& text) {
    // Replayer::Conclude cuts the message at its first newline, so the heading has to stay on one
    // line.
    return {1, Format("Simulation: {0} test failed\n{1}", DocumentName(engine), text)};
}

ReplayVerdict ReplayVerdict::ByTasks(const IEngine& engine) {
    // Without an active quest the list is empty and the run passes.
    const std::string incomplete = engine.GetActiveQuest() ? ListIncompleteTasks(*engine.GetActiveQuest()) : "";
    if (incomplete.empty()) {
        return Passed(engine);
    }
    return Failed(engine, "Incomplete Tasks are:\n" + incomplete);
}

} // namespace Zemra::Zarar::Core::PlayHistory

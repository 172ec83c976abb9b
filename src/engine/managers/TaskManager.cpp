/*
 * Walks quests, missions and tasks to find open tasks, to stamp task times and to link saves to
 * missions. The search for the first task and the time stamps start from the active quest,
 * NextTask goes by the parents of the task it is given, and activation and checkpoints go through
 * all quests of the engine. Init must come before whatever reaches the quests through the engine.
 */
#include "engine/managers/TaskManager.h"

#include "engine/IEngine.h"
#include "save/ISaveController.h"
#include "save/SaveEntry.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::Core {

using Helpers::Serialization::SaveEntry;
using ViewModels::Mission;
using ViewModels::Quest;

namespace {

Ptr<ViewModels::Collections::TaskCollection<Mission>> ActiveMissionsOf(const IEngine& engine) {
    const Ptr<Quest> quest = engine.GetActiveQuest();
    return quest ? quest->GetMissions() : nullptr;
}

Ptr<ViewModels::Task> FirstTaskAfter(const Mission& mission) {
    const Ptr<Quest> quest = mission.GetParent<Quest>();
    if (!quest) {
        return nullptr;
    }
    const auto& missions = *quest->GetMissions();
    // The index operator must give null past the last mission, which ends the loop. If the given
    // mission is at 0 and the one at 1 has an empty task list, GetItem(0) gives null there and the
    // loop goes on to 2.
    for (int index = missions.IndexOf(mission) + 1; missions[index] && missions[index]->GetTasks(); ++index) {
        if (const auto first = missions[index]->GetTasks()->GetItem(0)) {
            return first;
        }
    }
    return nullptr;
}

} // namespace

void TaskManager::Init(IEngine& engine) {
    _engine = engine;
}

Ptr<ViewModels::Task> TaskManager::GetFirstAvailableTask() const {
    const auto missions = ActiveMissionsOf(*_engine);
    if (!missions) {
        return nullptr;
    }
    const Ptr<Mission> available = missions->GetAvailableList()->GetItem(0);
    const Ptr<Mission> mission = available ? available : missions->GetItem(0);
    if (!mission || !mission->GetTasks()) {
        return nullptr;
    }
    // An available mission without an available task gives null; the fallback mission gives its
    // plain first task.
    return available ? mission->GetTasks()->GetAvailableList()->GetItem(0) : mission->GetTasks()->GetItem(0);
}

std::vector<Ptr<ViewModels::Task>> TaskManager::GetTasksStartingFromFirstAvailable() const {
    std::vector<Ptr<ViewModels::Task>> tasks;
    // Only the start depends on availability; the tasks after it are included whether locked or
    // not.
    for (auto task = GetFirstAvailableTask(); task; task = NextTask(task)) {
        tasks.push_back(task);
    }
    return tasks;
}

Ptr<ViewModels::Task> TaskManager::NextTask(Ptr<ViewModels::Task> task) const {
    const Ptr<Mission> mission = task ? task->GetParent<Mission>() : nullptr;
    if (!mission) {
        return nullptr;
    }
    const auto& tasks = *mission->GetTasks();
    const auto next = tasks[tasks.IndexOf(task) + 1];
    return next ? next : FirstTaskAfter(*mission);
}

void TaskManager::SaveTaskTime(DateTime currentTime) {
    const auto missions = ActiveMissionsOf(*_engine);
    if (!missions) {
        return;
    }
    for (const Ptr<Mission> mission : *missions->GetAvailableList()) {
        for (const auto task : *mission->GetTasks()->GetAvailableList()) {
            task->SaveTime(currentTime);
        }
    }
}

void TaskManager::TakeUpQuests() {
    for (const Ptr<Quest> quest : *_engine->GetQuests()) {
        // Skipping active quests lets ActivateQuests follow an earlier TakeUpQuests without
        // activating a quest twice.
        if (!quest->IsActive()) {
            quest->Activate();
        }
    }
}

void TaskManager::ActivateQuests() {
    TakeUpQuests();
    if (const auto server = _engine->GetServer();
        server && server->GetSaveGame().CheckSaveAPI(Model::Enums::Api::SaveGame)) {
        LoadMissionCheckpoints();
    }
}

void TaskManager::LoadMissionCheckpoints() {
    // The saves come through the callback, so do not count on the save ids being set when this
    // returns.
    _engine->GetSaveController()->GetSaveGameList({this, &TaskManager::AssignCheckpoints});
}

void TaskManager::AssignCheckpoints(const std::vector<SaveEntry>& saves) {
    // Saves are taken in list order, so of two saves for one unlocked mission the later one sets
    // the id last.
    for (const SaveEntry& save : saves) {
        AssignCheckpoint(save);
    }
}

void TaskManager::AssignCheckpoint(const SaveEntry& save) {
    for (const Ptr<Quest> quest : *_engine->GetQuests()) {
        for (const Ptr<Mission> mission : *quest->GetMissions()) {
            if (mission->GetId() == save.MissionId && mission->IsUnlocked()) {
                mission->SetSaveId(save.Id);
                return;
            }
        }
    }
}

} // namespace Zemra::Zarar::Core

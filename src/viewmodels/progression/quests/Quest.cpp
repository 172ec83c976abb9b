/*
 * Drives the missions of a quest: each update unlocks those whose turn has come, updates the
 * available ones, and repeats until a pass completes none. Unlocking in order goes through
 * BeginMission, which can save and raises MissionChanging before the mission opens. Activate notes
 * whether work is left, and UpdateMissions uses that note to run EndQuest once, in the update that
 * finds nothing incomplete. A change of the collection's percentage comes back through
 * ProgressUpdatedHandler, which feeds the memory measurements and tells the host.
 */
#include "viewmodels/progression/quests/Quest.h"

#include "engine/services/IEngineHost.h"
#include "foundation/host/External.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "model/progression/QuestModels.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {

using Collections::TaskCollection;

const Property<bool> Quest::MustStartInOrderProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Ref<Collections::TaskCollection<Mission>>> Quest::MissionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};

void Quest::Describe(TypeBuilder<Quest>& type) {
    type.Property("MustStartInOrder", MustStartInOrderProperty).Property("Missions", MissionsProperty);
}

Ref<Quest> Quest::Create(Ptr<IViewModel> parent) {
    return Make<Quest>(*Make<Model::QuestModel>(), parent);
}

void Quest::Init(Model::QuestModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    AddSynchronizers({Make<Synchronizer>(*this, MissionsProperty)
                          ->SetInitialValueGetter([this](const Value&) { return Make<TaskCollection<Mission>>(this); })
                          .SubItemCreator(&ModelRemoval::CreateViewModel<Mission>)
                          .ForceManageAsCollection()
                          .Initialize()});
}

void Quest::OnLoad() {
    Super::OnLoad();
    GetMissions()->AddHandler(TaskCollection<Mission>::PercentCompletedProperty,
                              {this, &Quest::ProgressUpdatedHandler});
}

void Quest::Activate() {
    Super::Activate();
    GetMissions()->Activate();
    // Read after the missions are active. It is false for a quest that is loaded already finished,
    // so UpdateMissions does not save the end a second time.
    _isUnfinished = GetMissions()->HasIncompleteItems();
}

void Quest::Deactivate() {
    Super::Deactivate();
    GetMissions()->Deactivate();
}

void Quest::Destroy() {
    GetMissions()->Destroy();
    Super::Destroy();
}

void Quest::UpdateMissions() {
    // std::exchange clears the flag before each pass, so there is at least one pass and the loop
    // ends after one that completes nothing. When the first of three ordered missions completes,
    // the second pass can unlock the next one within the same call.
    for (bool isChanged = true; std::exchange(isChanged, false);) {
        UnlockMissions();
        for (const Ptr<Mission> mission : *GetMissions()) {
            // The right side of `|=` is evaluated whatever the flag holds, so a completed mission
            // does not keep the later ones from their update.
            isChanged |= mission->IsAvailable() && mission->Update();
        }
    }
    if (_isUnfinished && !GetMissions()->HasIncompleteItems()) {
        _isUnfinished = false;
        EndQuest();
    }
}

void Quest::UnlockMissions() {
    const TaskCollection<Mission>& missions = *GetMissions();
    const bool inOrder = GetMustStartInOrder();
    for (auto position = missions.FindNextToUnlock(-1, inOrder); position;
         position = missions.FindNextToUnlock(*position, inOrder)) {
        // The first mission is at position 0, so its previous one is looked up at -1 and reaches
        // BeginMission as null.
        if (inOrder) {
            BeginMission(missions[*position - 1], *missions[*position]);
        } else {
            missions[*position]->Unlock();
        }
    }
}

// The save is requested and the event raised before this call unlocks the mission. The first
// mission has no previous one, so it gets neither a save nor a checkpoint update here.
void Quest::BeginMission(Ptr<Mission> previous, Mission& next) {
    if (previous) {
        if (next.IsAutoSave()) {
            StartSave(next.GetId());
        }
        next.UpdateCheckpointState();
    }
    OnMissionChanging(previous, next);
    next.Unlock();
}

// The last checkpoint was taken as the last mission began. Without a save of the end, a learner who comes back to a
// finished lab would find that mission to do again, and its answers and score gone. The save is of no mission, so that
// no mission's checkpoint leads back to the finished lab.
void Quest::EndQuest() {
    const TaskCollection<Mission>& missions = *GetMissions();
    if (GetMustStartInOrder() && missions.GetCount() > 0 && missions[missions.GetCount() - 1]->IsAutoSave()) {
        StartSave("");
    }
}

void Quest::StartSave(const std::string& missionId) {
    GetEngineRoot()->GetAsyncManager()->PrepareForSaving();
    GetEngineRoot()->InitiateSave(missionId);
}

void Quest::OnMissionChanging(Ptr<Mission> previous, Ptr<Mission> next) {
    MissionChanging(previous, next);
}

void Quest::UpdateMissionCheckpoints() {
    for (const Ptr<Mission> mission : *GetMissions()) {
        mission->UpdateCheckpointState();
    }
}

void Quest::ProgressUpdatedHandler() {
    const double oldProgress = GetMissions()->GetPercentCompleted();
    GetMissions()->UpdateUnlockedTasks();
    const double progress = GetMissions()->GetPercentCompleted();
    if (progress == oldProgress) {
        return;
    }
    UpdateMemoryStats(progress);
    Helpers::External::Simulation::TriggerEvent(Helpers::External::SimulationEvent::Progress, *GetEngineRoot());
}

// Both limits are exclusive and tested separately: 0.25 ends nothing, 0.4 ends the first
// measurement, and 0.6 reaches both calls. Without a host the call does nothing.
void Quest::UpdateMemoryStats(double progress) {
    const Ptr<Interfaces::IEngineHost> host = Interfaces::IEngineHost::GetDefault();
    if (host && progress > 0.25) {
        Utils::Counters::MeasurementExtensions::StopAndDump(host->Measurements.Progress25MemoryMeasurement);
    }
    if (host && progress > 0.5) {
        Utils::Counters::MeasurementExtensions::StopAndDump(host->Measurements.Progress50MemoryMeasurement);
    }
}

} // namespace Zemra::Zarar::ViewModels

/*
 * Runs a mission through its tasks: `Update` unlocks the tasks that may start, updates the flagged
 * ones until nothing changes any more, and completes the mission once no task is incomplete.
 * Activation connects the tasks' completion percentage to the parent quest and deactivation
 * disconnects it, so the two have to stay paired. Skipping plays the tasks' automatic actions
 * through the same update, while a restart is handed to the host together with the ids of the
 * current mission and task.
 */
#include "viewmodels/progression/quests/Mission.h"

#include "engine/analytics/IAnalyticsEventManager.h"
#include "foundation/host/External.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Text.h"
#include "model/progression/QuestModels.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/progression/quests/Quest.h"

namespace Zemra::Zarar::ViewModels {

using Collections::TaskCollection;

namespace {

template <class T>
Ptr<T> GetCurrentOf(const TaskCollection<T>& assignments) {
    return assignments.GetAvailableList()->GetItem(0);
}

} // namespace

const Property<bool> Mission::IsAutoSaveProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
// Worked out by `UpdateCheckpointState` from other state, hence not persisted.
const Property<bool> Mission::HasCheckpointProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Mission::MustStartInOrderProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Ref<Collections::TaskCollection<Task>>> Mission::TasksProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};

void Mission::Describe(TypeBuilder<Mission>& type) {
    type.Property("IsAutoSave", IsAutoSaveProperty)
        .Property("HasCheckpoint", HasCheckpointProperty)
        .Property("MustStartInOrder", MustStartInOrderProperty)
        .Property("Tasks", TasksProperty)
        .Member("SaveId", &Mission::_saveId)
        .Member("IsLastMission", &Mission::IsLastMission)
        .Member("RestartCommand", &Mission::_restartCommand)
        .Method("Restart", &Mission::Restart);
}

void Mission::Init(Model::MissionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The initial value is an empty collection made with this mission as its owner; the
    // synchronizer then creates a `Task` for each item of the model.
    AddSynchronizers({Make<Synchronizer>(*this, TasksProperty)
                          ->SetInitialValueGetter([this](const Value&) { return Make<TaskCollection<Task>>(this); })
                          .SubItemCreator(&ModelRemoval::CreateViewModel<Task>)
                          .ForceManageAsCollection()
                          .Initialize()});
    _restartCommand = Core::Command::Create({this, &Mission::Restart});
}

void Mission::SetSaveId(std::optional<std::string> saveId) {
    _saveId = std::move(saveId);
    UpdateCheckpointState();
}

bool Mission::IsLastMission() const {
    // A mission whose parent is not a collection of missions is never the last one.
    const auto missions = Cast<TaskCollection<Mission>>(GetParent());
    return missions && missions->GetItem(missions->GetCount() - 1).Get() == this;
}

Ref<Model::MissionModel> Mission::GetDuplicateOfModel() const {
    return Cast<Model::MissionModel>(GetModel().DeepCopy());
}

void Mission::OnLoad() {
    Super::OnLoad();
    for (const Ptr<Task> task : *GetTasks()) {
        _totalWeight += task->GetWeight();
    }
}

void Mission::Activate() {
    Super::Activate();
    AddHandler(IsCompletedProperty, {this, &Mission::IsCompletedChangedHandler});
    // The quest's handler is added only after the tasks are active, so percentage changes made
    // while they activate do not reach the quest through it.
    GetTasks()->Activate();
    if (const Ptr<Quest> quest = GetParent<Quest>()) {
        GetTasks()->AddHandler(TaskCollection<Task>::PercentCompletedProperty, {quest, &Quest::ProgressUpdatedHandler});
    }
}

void Mission::Deactivate() {
    Super::Deactivate();
    RemoveHandler(IsCompletedProperty, {this, &Mission::IsCompletedChangedHandler});
    if (const Ptr<Quest> quest = GetParent<Quest>()) {
        GetTasks()->RemoveHandler(TaskCollection<Task>::PercentCompletedProperty,
                                  {quest, &Quest::ProgressUpdatedHandler});
    }
    GetTasks()->Deactivate();
}

void Mission::Destroy() {
    GetTasks()->Destroy();
    Super::Destroy();
}

void Mission::Unlock() {
    GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendMissionStateSignal(GetId());
    Super::Unlock();
}

void Mission::Reset() {
    // The tasks are reset while the mission is inactive, so neither its own completion handler nor
    // the quest's progress handler reacts to the intermediate states. `Activate` then connects
    // both again.
    Deactivate();
    for (const Ptr<Task> task : *GetTasks()) {
        task->Reset();
    }
    Activate();
    GetEngineRoot()->GetAnalyticsManager()->GetSimEvent()->SendMissionReset();
}

// True only in the call that completes the mission: afterwards it is no longer available, and
// later calls return false.
bool Mission::Update() {
    UpdateTasks();
    if (!IsAvailable() || GetTasks()->HasIncompleteItems()) {
        return false;
    }
    CompleteAssignment();
    return true;
}

void Mission::UpdateTasks() {
    const TaskCollection<Task>& tasks = *GetTasks();
    // `std::exchange` tests the flag and clears it in one go, so there is a first pass, and
    // another only if some task reported a change. If task 1 completes in pass 1, pass 2 can
    // unlock and update task 2; when that reports nothing, the loop ends.
    for (bool isChanged = true; std::exchange(isChanged, false);) {
        UnlockTasks();
        for (auto position = tasks.FindNextFlagged(-1); position; position = tasks.FindNextFlagged(*position)) {
            // `|=` does not short-circuit, so the remaining flagged tasks are still updated after
            // one has reported a change.
            isChanged |= tasks[*position]->Update();
        }
    }
}

void Mission::UnlockTasks() {
    const TaskCollection<Task>& tasks = *GetTasks();
    const bool inOrder = GetMustStartInOrder();
    // The search starts at -1, before the first task, and resumes from the task just unlocked, so
    // one call can unlock several.
    for (auto position = tasks.FindNextToUnlock(-1, inOrder); position;
         position = tasks.FindNextToUnlock(*position, inOrder)) {
        tasks[*position]->Unlock();
    }
}

void Mission::Skip() {
    for (const Ptr<Task> task : *GetTasks()) {
        const Ptr<Actions::CompositeAction> actions = task->GetAutoPlayActions();
        if (!actions) {
            continue;
        }
        if (!actions->IsActive()) {
            actions->Activate();
        }
        actions->Invoke();
        // Updating after each task lets its completion unlock the next one before that one's
        // actions are played.
        Update();
    }
}

void Mission::Restart() {
    const Ptr<Quest> quest = GetParent<Quest>();
    if (!quest) {
        return;
    }
    const Ptr<Mission> mission = GetCurrentOf(*quest->GetMissions());
    const Ptr<Task> task = mission ? GetCurrentOf(*mission->GetTasks()) : nullptr;
    // The current mission can differ from this one, whose id is passed as well. Where no mission
    // or task is available, an empty id is passed.
    Helpers::External::Simulation::Restart(_saveId, GetId(), mission ? mission->GetId() : "",
                                           task ? task->GetId() : "");
}

void Mission::UpdateCheckpointState() {
    SetProtected(HasCheckpointProperty, !Text::IsNullOrEmpty(_saveId) && IsUnlocked() &&
                                            !GetEngineRoot()->GetServer()->GetAnalytics().IsEndGameSent());
}

void Mission::IsCompletedChangedHandler() {
    // Only the end of the last mission is signalled, with no mission id; after any other, the next
    // mission's `Unlock` sends its own id.
    if (IsCompleted() && IsLastMission()) {
        GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendMissionStateSignal(std::nullopt);
    }
}

} // namespace Zemra::Zarar::ViewModels

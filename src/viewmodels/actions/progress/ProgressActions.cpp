/*
 * Changes how far play has come: completes a task, resets or skips a mission, starts a save, and
 * ends or leaves the simulation. Actions with a target test it when they are invoked, since it is
 * held weakly and may be null by then, and their errors quote what the document gave. EndGame and
 * ExitGame are independent: ending does not return to the menu, and leaving does not save the play
 * history.
 */
#include "viewmodels/actions/progress/ProgressActions.h"

#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "foundation/Exceptions.h"
#include "foundation/host/External.h"
#include "model/actions/FlowActionModels.h"
#include "net/queue/ILoadRequest.h"
#include "save/SaveEntry.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/progression/quests/Quest.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<Weak<Task>> CompleteTask::TargetTaskProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void CompleteTask::Describe(TypeBuilder<CompleteTask>& type) {
    type.Property("TargetTask", TargetTaskProperty);
}

void CompleteTask::ValidateTarget() const {
    if (!GetTargetTask()) {
        // There is no task to name at this point, so the message falls back on the text authored
        // for the property.
        throw ElementException(this, "Could not complete task '{0}', as the target task could not be found",
                               GetAuthoredText(*this, TargetTaskProperty));
    }
}

void CompleteTask::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetTaskProperty);
}

void CompleteTask::DoInvoke() {
    Super::DoInvoke();
    // Throws on a missing task, which the next line would otherwise dereference.
    ValidateTarget();
    GetTargetTask()->ForceComplete(true);
}

const Property<Weak<Mission>> MissionAction::TargetMissionProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void MissionAction::Describe(TypeBuilder<MissionAction>& type) {
    type.Property("TargetMission", TargetMissionProperty);
}

void MissionAction::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetMissionProperty);
}

void ResetMission::Init(Model::Actions::ResetMissionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // A mission found as parent is kept here and wins over TargetMission, even if that property is
    // changed later.
    _mission = GetParent<Mission>();
    if (_mission) {
        SetTargetMission(_mission);
    }
}

void ResetMission::DoInvoke() {
    Super::DoInvoke();
    // Outside a mission, the target is looked up on the first invocation and then kept. Since
    // _mission is weak, it reads as null once that mission has gone, and the property is consulted
    // again.
    if (!_mission) {
        _mission = GetTargetMission();
    }
    if (!_mission) {
        throw ElementException(
            this, "Failed to instantiate: {0}, ResetMission needs to be called from a task, please check XML",
            GetFullId());
    }
    _mission->Reset();
}

void SkipMission::DoInvoke() {
    Super::DoInvoke();
    if (!GetTargetMission()) {
        throw ElementException(this, "Could not skip mission '{0}', as the target mission could not be found",
                               GetAuthoredText(*this, TargetMissionProperty));
    }
    GetTargetMission()->Skip();
}

void SaveAction::DoInvoke() {
    Super::DoInvoke();
    GetEngineRoot()->InitiateSave("");
}

void EndGame::DoInvoke() {
    Super::DoInvoke();
    CompleteSimulation();
}

void EndGame::CompleteSimulation() {
    IEngine& engine = *GetEngineRoot();
    Helpers::External::Simulation::Completed();
    Helpers::External::Simulation::TriggerEvent(Helpers::External::SimulationEvent::Completed, engine);
    engine.GetServer()->GetAnalytics().SendEndGame();
    // Checkpoints of all quests are updated before the play history is saved; keep the save last.
    for (const Ptr<Quest> quest : *engine.GetQuests()) {
        quest->UpdateMissionCheckpoints();
    }
    engine.SavePlayHistory();
}

void ExitGame::DoInvoke() {
    Super::DoInvoke();
    ExitSimulation();
}

void ExitGame::ExitSimulation() {
    Helpers::External::Simulation::Exited();
    // Without a default host, leaving consists of the notice above and no menu is opened.
    if (const auto host = Interfaces::IEngineHost::GetDefault()) {
        host->ReturnToMainMenu();
    }
}

const Property<float> ExtendFrame::DurationProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ExtendFrame::Describe(TypeBuilder<ExtendFrame>& type) {
    type.Property("Duration", DurationProperty);
}

} // namespace Zemra::Zarar::ViewModels::Actions

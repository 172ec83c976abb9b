/*
 * Gathers facts about the state of the lab between interactions and turns each recorded
 * interaction into an action for a later replay. The methods that report state only change _facts;
 * clicks, slider moves and zooming out take those facts as their conditions, while other actions
 * leave them for a later one. New actions go through Add, which sets the timeout, finds the open
 * task and files the action twice: in a Replay of the engine's history and in the task duplicate
 * under _questWithSkipActions. Repeated slider moves and simulation iterations are merged into
 * _previousAction instead. Init must come first, and Destroy ends the subscription to the mouse
 * event.
 */
#include "playhistory/recording/PlayHistoryRecorder.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/random/RandomFactory.h"
#include "foundation/scene/KelvoExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/Guid.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "platform/statemachine/MousePickEvent.h"
#include "playhistory/recording/RecordingHelper.h"
#include "playhistory/replay/Clickers.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/Replay.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/library/PlayHistory.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Core::PlayHistory {

namespace Factory = ActionBased::ManualInteractionFactory;
using Helpers::Extensions::StringExtensions::IsGuid;
using Model::Enums::Comparison;
using Ombrelk::Stepvisor::Actions::MousePickEvent;
using RecordingHelper::GetPathStartedFromRoot;

namespace {

constexpr char MediaSourcePath[] = "CurrentShowMedia.Source";
// Serves both as a binding path for GetMediaTarget and as the property name that
// RecordPropertyValueChange looks for, so the two uses must stay the same text.
constexpr char MediaPlayingPath[] = "IsMediaPlaying";

/// Whether another run will know the view model under the same id.
bool HasLastingId(const ViewModels::Base& viewModel) {
    // An element with IsCreated set is refused even if its id is not a GUID.
    const auto element = Cast<ViewModels::Element>(viewModel);
    return !IsGuid(viewModel.GetId()) && !(element && element->IsCreated());
}

std::string ContentTypesOf(const ViewModels::Container& container) {
    return Text::Join(";", container.GetContents()->GetCurrentContentTypes());
}

} // namespace

std::string PlayHistoryRecorder::GetPlayHistoryFileName(const IEngine& engine) {
    DebugHelper::Log(LogCategory::Platform, engine.GetOriginalXMLName());
    return "PlayHistory/" + RecordingHelper::GetPlayHistoryName(engine.GetOriginalXMLName());
}

void PlayHistoryRecorder::InstallNewHistory(IEngine& engine) {
    const auto history = Make<ViewModels::PlayHistory>(*Make<Model::PlayHistoryModel>(), engine);
    // A replay can only meet the same random choices if it starts from the same seed, so the seed
    // is kept with the history.
    history->SetRandomSeed(Helpers::RandomFactory::GetGlobalSeed());
    engine.SetPlayHistory(history);
}

void PlayHistoryRecorder::Init(Ptr<ViewModels::PlayHistory> playHistory, IEngine& engine) {
    _engine = engine;
    // A history that is passed in is only tested for null and not installed. BeginTask files into
    // the history that the engine holds.
    if (!playHistory) {
        InstallNewHistory(engine);
    }
    if (engine.GetReplayMode() && engine.GetSetup()->IsReplayCheckingCollider()) {
        _clicker = Make<ColliderClicker>(engine);
    } else {
        _clicker = Make<ViewModelClicker>();
    }
    _questWithSkipActions = Make<Model::QuestModel>();
    _streaks = Make<ActionBased::StreakingRecorder>("");
    _streaks->StreakingEnded += {this, [this](const auto& streak) { Add(*Factory::CreateStreakingModel(streak)); }};
    // This event is shared and not owned by the recorder, so Destroy has to remove the handler
    // again.
    MousePickEvent::MouseDown() += {this, &PlayHistoryRecorder::RecordFsmMouseDown};
}

// What the next record waits for is kept only while a history is recorded: a lab played without one would keep a
// fact of every element whose states it showed, for as long as it runs, that nothing reads.
void PlayHistoryRecorder::RecordAssignmentCompletion(ViewModels::Assignment& assignment) {
    if (IsRecording()) {
        _facts.AddTaskCompleted(assignment.GetId());
    }
}

void PlayHistoryRecorder::RecordPropertyValueChange(ViewModels::Base& viewModel, const DependencyProperty& property) {
    const auto place = viewModel.GetParent<ViewModels::Placeholder>();
    // Left out are view models whose id will not last, hands, the element that currently occupies
    // its placeholder, and the conversation with the fixed id. A fact about an id that changes
    // from run to run could not be met in a replay.
    if (!IsRecording() || !HasLastingId(viewModel) || Is<ViewModels::Hand>(viewModel) ||
        (place && place->GetCurrentElement() == &viewModel) || viewModel.GetId() == "EventConversation") {
        return;
    }
    const Value value = viewModel.GetValueAnyType(property);
    // Once the media has stopped, a source expected earlier no longer describes the state. If the
    // source fact was "a" and IsMediaPlaying turns false, that fact goes and only the one for
    // IsMediaPlaying is added below.
    if (property.GetName() == MediaPlayingPath && value == Value(false)) {
        _facts.Remove(GetMediaTarget(MediaSourcePath));
    }
    _facts.Add(RecordingHelper::ElementPath{"", viewModel.GetId()}.BindingTo(property.GetName()), ToText(value));
}

void PlayHistoryRecorder::RecordSceneChange(const std::string& sceneId) {
    if (IsRecording()) {
        // The target is the same for every scene, so a later change replaces the earlier one and
        // only the last scene is waited for.
        _facts.Add("{Binding Scenes.CurrentScene.Id, ElementId=Engine}", sceneId);
    }
}

void PlayHistoryRecorder::RecordStateChange(ViewModels::Element& element, const DependencyProperty& activeStates) {
    if (IsRecording() && HasLastingId(element)) {
        // The active states become one text, such as "Open;Hot" for two of them. Update keeps the
        // fact in its place when the states change again before the next interaction.
        _facts.Update(GetPathStartedFromRoot(element).BindingTo(activeStates.GetName()),
                      Text::Join(";", element.GetActiveStates()), Comparison::ContainsAll);
    }
}

void PlayHistoryRecorder::RecordMediaStart(ViewModels::Actions::ShowMedia& showMedia) {
    if (!IsRecording()) {
        return;
    }
    // Only corrects a fact that is already there, for instance one left at false by an earlier
    // stop. Without one, nothing is expected of IsMediaPlaying, just of the source.
    if (const std::string isPlaying = GetMediaTarget(MediaPlayingPath); _facts.Contains(isPlaying)) {
        _facts.Update(isPlaying, "True");
    }
    _facts.Add(GetMediaTarget(MediaSourcePath), showMedia.GetSource());
}

void PlayHistoryRecorder::RecordClick(ViewModels::Base& target) {
    if (!IsRecording()) {
        return;
    }
    // With false, an option counts as a quiz answer only while a quiz block is on the raised
    // tablet. In other quizzes it is recorded as a choice by index.
    const Ref<ActionModel> model = Factory::CreateClickModel(target, false);
    // Such a target is filed without conditions, and the facts gathered so far stay for the next
    // record that takes them.
    if (model && !Is<ViewModels::ConversationOption>(target) && Factory::HasOnlyGeneratedId(target)) {
        DebugHelper::LogWarning(
            LogCategory::Platform,
            Format("Failed to register history for {0}:{1}, because the id is randomized", target, target.GetFullId()));
        Add(*model);
        return;
    }
    // Has to run before Take, so that the facts it adds become part of this click's conditions.
    RegisterWaitBeforeClicking(target);
    // Taken before the model is tested, so a click that yields no action still empties the facts
    // and the next record starts afresh.
    const auto wait = _facts.Take();
    if (!model) {
        return;
    }
    model->Conditions = wait;
    // A container gets a second set of conditions on the click itself, about the content types it
    // held when it was clicked. The cast to ClickModel holds because CreateUncommentedClick gives
    // other actions only to options and quiz dialogues.
    if (const auto container = Cast<ViewModels::Container>(target)) {
        const auto holdsTheSame = Make<Model::Conditions::CompositeConditionModel>();
        holdsTheSame->Conditions->Add(ExpectedFacts::MakeFact("{Binding Contents.CurrentContentTypes}",
                                                              ContentTypesOf(*container), Comparison::ContainsOnly));
        CastOrThrow<Model::Actions::ClickModel>(model).ClickConditions = holdsTheSame;
    }
    Add(*model);
}

void PlayHistoryRecorder::RecordNotification(Model::Enums::Notification notification, const std::string& parameter) {
    if (IsRecording()) {
        const auto model = Make<Model::Actions::BroadcastNotificationModel>();
        model->Notification = notification;
        model->Parameter = parameter;
        Add(*model);
    }
}

void PlayHistoryRecorder::RecordMediaEnd(const std::string& mediaSource) {
    if (IsRecording()) {
        const auto model = Make<Model::Actions::StopAnimationModel>();
        model->MediaSource = mediaSource;
        Add(*model);
    }
}

void PlayHistoryRecorder::RecordSliderValueChange(ViewModels::GUI::GUISlider& slider) {
    if (!IsRecording()) {
        return;
    }
    auto& setter = CastOrThrow<Model::Actions::SetterModel>(Factory::CreateSliderChangeModel(slider));
    // While one slider is being dragged, only the last value is kept. Moves to 0.2, 0.3 and 0.4
    // leave a single setter with 0.4, which keeps the conditions and timeout of the first move.
    // Any other action in between starts a new setter.
    if (const auto previous = Cast<Model::Actions::SetterModel>(_previousAction);
        previous && previous->Target == setter.Target) {
        previous->Value = setter.Value;
    } else {
        setter.Conditions = _facts.Take();
        Add(setter);
    }
}

void PlayHistoryRecorder::RecordSimulationIteration(ViewModels::Simulators::Simulation& simulation,
                                                    int iterationCount) {
    if (!IsRecording()) {
        return;
    }
    // Iterations of the same simulation add up as long as no other action comes between them: 3
    // and then 5 leave one action that waits for 8.
    if (const auto previous = Cast<Model::Actions::IterateSimulationModel>(_previousAction);
        previous && previous->SimulationId == simulation.GetId()) {
        previous->IterationsToWait += iterationCount;
        return;
    }
    const auto model = Make<Model::Actions::IterateSimulationModel>();
    model->SimulationId = simulation.GetId();
    model->IterationsToWait = iterationCount;
    Add(*model);
}

void PlayHistoryRecorder::RecordSetterForDependencyPropertyValue(ViewModels::Base& viewModel,
                                                                 const DependencyProperty& property) {
    if (IsRecording()) {
        Add(*Factory::CreateSetterModel(viewModel, property));
    }
}

void PlayHistoryRecorder::RecordTimeLapsed(double minutes) {
    const auto model = Make<Model::LapseTimeModel>();
    // Part of a minute counts as a whole one, so 2.1 minutes become 3 iterations.
    model->Iteration = Number::CeilToInt(minutes);
    Add(*model);
}

void PlayHistoryRecorder::RecordRightClickZoomOut() {
    const Ref<ActionModel> model = Factory::CreateZoomOutModel();
    model->Conditions = _facts.Take();
    Add(*model);
}

void PlayHistoryRecorder::RecordRightClickShrinkKivtab() {
    Add(*Factory::CreateSetterModel("{Binding IsKivtabEnlarged, RelativeSource=SecondaryHand}", "False"));
}

void PlayHistoryRecorder::RecordWaitCompletion(float duration) {
    // A wait of zero or less leaves no record.
    if (duration > 0) {
        const auto model = Make<Model::Actions::ExtendFrameModel>();
        model->Duration = duration;
        Add(*model);
    }
}

void PlayHistoryRecorder::RecordFsmMouseDown(Kelvo::GameObject& object) {
    Add(*Factory::CreateClickStepvisorModel(Helpers::Extensions::KelvoExtensions::GetFullName(object)));
}

PlayHistoryRecorder::StreakSink PlayHistoryRecorder::BeginStreakingRecord(ViewModels::FlatContainer& flatContainer,
                                                                          float heldSurfaceRadius) {
    // Outside recording the caller gets an empty sink and no streak is opened.
    return IsRecording() ? _streaks->BeginRecord(flatContainer, heldSurfaceRadius) : nullptr;
}

void PlayHistoryRecorder::EndStreakingRecord(ViewModels::FlatContainer& flatContainer) {
    // The same test as in BeginStreakingRecord, because EndRecord throws for a container without
    // an open streak.
    if (IsRecording()) {
        _streaks->EndRecord(flatContainer);
    }
}

void PlayHistoryRecorder::Destroy() {
    // Without this, the shared mouse event would still hold a handler for a recorder that is no
    // longer in use.
    MousePickEvent::MouseDown().RemoveAllOf(*this);
}

bool PlayHistoryRecorder::IsRecording() const {
    // Asked anew on each call, so a change of the mode takes effect with the next event.
    return _engine->GetSetup()->IsPlayHistoryRecordMode();
}

// The result is the key of the fact. Adding, updating, finding and removing only meet the same
// fact if they all build it here.
std::string PlayHistoryRecorder::GetMediaTarget(const std::string& path) const {
    return RecordingHelper::ElementPath{"", _engine->GetMediaCenter()->GetId()}.BindingTo(path);
}

// Adds what must hold before the click can be repeated. An option in a dialogue expects it to be
// visible and to show the same conversation; a button inside a dialogue expects only the
// conversation. Both also expect the hand and the focus, and so do elements and buttons outside a
// dialogue. For other targets nothing is added.
void PlayHistoryRecorder::RegisterWaitBeforeClicking(ViewModels::Base& target) {
    using ViewModels::GUI::GUIDialogue;
    Ptr<GUIDialogue> dialogue;
    if (const auto option = Cast<ViewModels::ConversationOption>(target); option && option->GetCurrentGUIDialogue()) {
        dialogue = option->GetCurrentGUIDialogue();
        _facts.Update(GetPathStartedFromRoot(*dialogue).BindingTo("IsVisible"), "True");
    } else if (Is<ViewModels::GUI::GUIButton>(target)) {
        dialogue = target.GetParent<GUIDialogue>();
    } else if (!Is<ViewModels::Element>(target)) {
        return;
    }
    if (dialogue) {
        _facts.Update(GetPathStartedFromRoot(*dialogue).BindingTo("ConversationId"), dialogue->GetLastConversationId());
    }
    ExpectHandAndFocus();
}

void PlayHistoryRecorder::ExpectHandAndFocus() {
    // Doubled braces stand for single ones in the format, so "HasElement" gives "{Binding
    // HasElement, RelativeSource=PrimaryHand}".
    const auto ofHand = [](const char* path) { return Format("{{Binding {0}, RelativeSource=PrimaryHand}}", path); };
    const auto hand = _engine->GetPlayer() ? _engine->GetPlayer()->GetPrimaryHand() : nullptr;
    const auto held = hand ? hand->GetCurrentElement() : nullptr;
    // A held element with active states is described by them, and a container also by its content
    // types. In the other case only HasElement is recorded: True for a held element without
    // states, False for an empty hand. Without a player nothing is expected of the hand.
    if (held && !held->GetActiveStates().empty()) {
        _facts.Add(ofHand("CurrentElement.ActiveStates"), Text::Join(";", held->GetActiveStates()),
                   Comparison::ContainsAll);
        if (const auto container = Cast<ViewModels::Container>(held)) {
            _facts.Add(ofHand("CurrentElement.Contents.CurrentContentTypes"), ContentTypesOf(*container),
                       Comparison::ContainsOnly);
        }
    } else if (hand) {
        _facts.Add(ofHand("HasElement"), ToText(hand->HasElement()));
    }
    if (const auto focused = _engine->GetFocusManager()->GetFocusedObject()) {
        _facts.Add(GetPathStartedFromRoot(*focused).BindingTo("IsFocused"), "True");
    }
}

void PlayHistoryRecorder::Add(ActionModel& model) {
    // With 40 steps counted, the record gets the timeout 40 and the count goes on from 1. This
    // happens before the slider test, so a record that is dropped there resets the count as well.
    model.ConditionTimeout = std::exchange(_stepsSinceLastRecord, 1);
    if (RepeatsLastSlider(model)) {
        return;
    }
    // Set before the search for a task, so later slider moves or iterations can merge into an
    // action even if it was not filed.
    _previousAction = model;
    model.Id = OptionalText::OfGuid(Guid::NewGuid());
    const Ptr<ViewModels::Task> task = FindOpenTask();
    if (!task) {
        return;
    }
    // The record that finds a new task open is the one that completed the last, so it is filed there.
    const Ptr<ViewModels::Replay> earlierReplay = _currentReplay;
    // Both earlier targets must be read before BeginTask, which replaces them.
    const Ptr<Model::TaskModel> earlierTask = _taskDuplicate;
    // If a click completes task A and B is open by now, B begins here, yet the click still goes to
    // A and the next record to B.
    if (task != _currentTask) {
        BeginTask(*task);
    }
    // The very first record has no earlier task and goes to the one that has just begun.
    Helpers::ActionHelper::AddActionModelToActionsModel(*(earlierTask ? *earlierTask : *_taskDuplicate).AutoPlayActions,
                                                        model);
    (earlierReplay ? *earlierReplay : *_currentReplay).Add(model);
}

// True for a setter of a SliderValue whose whole binding already occurs in the target of the
// previous action. Targets are compared as text, so a different slider, with another id in its
// binding, does not match.
bool PlayHistoryRecorder::RepeatsLastSlider(ActionModel& model) const {
    const auto setter = Cast<Model::Actions::SetterModel>(model);
    const auto previous = Cast<Model::Interfaces::ITargetModel>(_previousAction);
    return setter && previous && setter->GetTarget().starts_with("{Binding SliderValue,") &&
           previous->GetTarget().find(setter->GetTarget()) != std::string::npos;
}

Ptr<ViewModels::Task> PlayHistoryRecorder::FindOpenTask() const {
    const auto quest = _engine->GetActiveQuest();
    const auto mission = quest ? quest->GetMissions()->GetAvailableList()->GetItem(0) : nullptr;
    const auto task = mission ? mission->GetTasks()->GetAvailableList()->GetItem(0) : nullptr;
    // When no task is available, for example after the last one was completed, records stay with
    // the current task. The result is null only if there is none either.
    return task ? task : Ptr<ViewModels::Task>(_currentTask);
}

void PlayHistoryRecorder::BeginTask(ViewModels::Task& task) {
    _currentTask = task;
    // The mission is duplicated only when it differs from the last one, so successive tasks of one
    // mission share a duplicate.
    if (const auto mission = task.GetParent<ViewModels::Mission>(); mission != _currentMission) {
        _currentMission = mission;
        _missionDuplicate = mission->GetDuplicateOfModel();
        // The copied tasks are replaced by an empty list, so the duplicate holds just the tasks
        // that were begun while recording.
        _missionDuplicate->Tasks = Make<List<Model::TaskModel>>();
        _questWithSkipActions->Missions->Add(_missionDuplicate);
    }
    _taskDuplicate = task.GetDuplicateOfModel();
    // Starts empty for the same reason: Add fills it with the recorded actions in place of those
    // the task came with.
    _taskDuplicate->AutoPlayActions = Make<Model::Actions::CompositeActionModel>();
    _missionDuplicate->Tasks->Add(_taskDuplicate);

    const auto replay = Make<ViewModels::Replay>(*Make<Model::ReplayModel>(), _engine);
    replay->SetTask(task.GetId());
    _engine->GetPlayHistory()->GetReplays()->Add(replay);
    // Only a weak reference, so the list in the history has to keep the replay alive.
    _currentReplay = replay;
}

} // namespace Zemra::Zarar::Core::PlayHistory

/*
 * Runs one task from unlocking to its end. Start restarts the conditions, invokes the start
 * actions and arms a timed reminder. A condition that matches only raises a flag (IsCompleting,
 * IsFailing or IsSkipping); Update acts on the flags later, running the matching actions and
 * waiting for them before the task counts as completed or skipped. The flags that record invoked
 * lists and a handled failure keep those steps from being done twice, also across a save, and
 * _isLoading tells a task opened while loading from one unlocked in play.
 */
#include "viewmodels/progression/quests/Task.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/TextPreparer.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/ConditionModels.h"
#include "model/progression/QuestModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels {

namespace {

// Null is accepted, as every condition and action list of a task is optional. The test for
// activity lets several paths ask for the same object without activating it twice.
void ActivateIfInactive(Ptr<Base> viewModel) {
    if (viewModel && !viewModel->IsActive()) {
        viewModel->Activate();
    }
}

void DeactivateIfActive(Ptr<Base> viewModel) {
    if (viewModel && viewModel->IsActive()) {
        viewModel->Deactivate();
    }
}

// A missing list counts as not running, so a task without actions never waits for them.
bool AreRunning(Ptr<Actions::CompositeAction> actions) {
    return actions && actions->IsRunning();
}

// The old condition is let go first, so that it can no longer raise this task's flags. The handler
// also runs once as it is attached, so a condition that already matches is not missed. Either side
// may be null.
void MoveMatchHandler(Ptr<Conditions::Condition> from, Ptr<Conditions::Condition> to,
                      const DependencyObject::Handler& handler) {
    if (from) {
        from->RemoveHandler(Conditions::Condition::IsMatchProperty, handler);
    }
    if (to) {
        to->AddHandlerAndInvokeOnce(Conditions::Condition::IsMatchProperty, handler);
    }
}

} // namespace

const Property<Ref<Actions::CompositeAction>> Task::StartActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<Conditions::CompositeCondition>> Task::CompletedWhenProperty{
    {.Flags = Flag::NonPersistentOnPurpose, .Changed = &Task::CompletedWhenChangedHandler}};
const Property<Ref<Actions::CompositeAction>> Task::CompletedActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<Conditions::CompositeCondition>> Task::FailedWhenProperty{
    {.Flags = Flag::NonPersistentOnPurpose, .Changed = &Task::FailedWhenChangedHandler}};
const Property<Ref<Actions::CompositeAction>> Task::FailedActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<Actions::CompositeAction>> Task::AutoPlayActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<Conditions::CompositeCondition>> Task::SkippedWhenProperty{
    {.Flags = Flag::NonPersistentOnPurpose, .Changed = &Task::SkippedWhenPropertyChangedHandler}};
const Property<Ref<Actions::CompositeAction>> Task::SkippedActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<bool> Task::IsSkippedProperty{{.Flags = Flag::WriteProtected}};
// These two are set just before their list is invoked and tested before any later invocation. They
// are not marked NonPersistent, unlike the display properties below.
const Property<bool> Task::CompletedActionsInvokedProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Task::SkippedActionsInvokedProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// These three say that an ending is due, not that it has happened: IsCompleted and IsSkipped
// follow only when the actions in question allow it.
const Property<bool> Task::IsCompletingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Task::IsSkippingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Task::IsFailingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> Task::InstructionsProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Task::UpdateInstructionsDisplay}};
const Property<std::string> Task::InstructionsDisplayProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Task::IsMutedProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
// The weight counts towards the mission's total and also sets how long the reminder waits. Below 1
// there is no reminder.
const Property<int> Task::WeightProperty{
    {.Default = 3, .Flags = Flag::EditorChangeable | Flag::Internal, .Coerce = &Task::WeightCoerceCallback}};
const Property<std::string> Task::VoiceIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> Task::AutoStartProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<std::string> Task::ReadMoreUrlProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Task::ImageIdProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Task::WikiMarkdownIdProperty{
    {.Default = "Markdown1", .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> Task::ImageTitleProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> Task::ImageURLProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Task::IsViewingImageProperty{{.Flags = Flag::NonPersistent}};
const Property<std::vector<std::string>> Task::NavigatablesProperty{{.Flags = Flag::EditorChangeable}};

void Task::Describe(TypeBuilder<Task>& type) {
    type.Property("StartActions", StartActionsProperty)
        .Property("CompletedWhen", CompletedWhenProperty)
        .Property("CompletedActions", CompletedActionsProperty)
        .Property("FailedWhen", FailedWhenProperty)
        .Property("FailedActions", FailedActionsProperty)
        .Property("AutoPlayActions", AutoPlayActionsProperty)
        .Property("SkippedWhen", SkippedWhenProperty)
        .Property("SkippedActions", SkippedActionsProperty)
        .Property("IsSkipped", IsSkippedProperty)
        .Property("CompletedActionsInvoked", CompletedActionsInvokedProperty)
        .Property("SkippedActionsInvoked", SkippedActionsInvokedProperty)
        .Property("IsCompleting", IsCompletingProperty)
        .Property("IsSkipping", IsSkippingProperty)
        .Property("IsFailing", IsFailingProperty)
        .Property("Instructions", InstructionsProperty)
        .Property("InstructionsDisplay", InstructionsDisplayProperty)
        .Property("IsMuted", IsMutedProperty)
        .Property("Weight", WeightProperty)
        .Property("VoiceId", VoiceIdProperty)
        .Property("AutoStart", AutoStartProperty)
        .Property("ReadMoreUrl", ReadMoreUrlProperty)
        .Property("ImageId", ImageIdProperty)
        .Property("WikiMarkdownId", WikiMarkdownIdProperty)
        .Property("ImageTitle", ImageTitleProperty)
        .Property("ImageURL", ImageURLProperty)
        .Property("IsViewingImage", IsViewingImageProperty)
        .Property("Navigatables", NavigatablesProperty)
        .Member("HasFailed", &Task::HasFailed)
        .Member("IsEmptyTitle", &Task::IsEmptyTitle)
        .Member("IsLastTask", &Task::IsLastTask)
        .Member("InstructionsOrTitleDisplay", &Task::GetInstructionsOrTitleDisplay)
        .Member("ReadMoreCommand", &Task::_readMoreCommand)
        .Member("ViewImageCommand", &Task::_viewImageCommand)
        .Member("CloseImageCommand", &Task::_closeImageCommand)
        .Method("ReadMore", &Task::ReadMore)
        .Method("ViewImage", &Task::ViewImage)
        .Method("CloseImage", &Task::CloseImage);
}

void Task::Init(Model::TaskModel& model, Ptr<IViewModel> parent) {
    // An error from any step is logged and rethrown with the task's id, so that a mistake in the
    // content can be traced to its task.
    try {
        Super::Init(model, parent);
        // A save from before tasks kept whether they had failed says so by `IsFailing` alone, which it keeps from
        // the failure on: the failure had been handled, as the one pass that handles it follows its cause at once.
        SetHasFailed(model.HasFailed.value_or(model.IsFailing));
        _readMoreCommand = Core::Command::Create({this, &Task::ReadMore});
        _viewImageCommand = Core::Command::Create({this, &Task::ViewImage});
        _closeImageCommand = Core::Command::Create({this, &Task::CloseImage});
        // Setting one of these runs its Changed handler, which hooks the task to the condition and
        // may raise a flag at once. A part that the model lacks leaves the property null.
        for (const auto* condition : {&CompletedWhenProperty, &SkippedWhenProperty, &FailedWhenProperty}) {
            SynchronizeWithNullableModel(*condition, false);
        }
        for (const auto* actions : {&StartActionsProperty, &CompletedActionsProperty, &SkippedActionsProperty,
                                    &FailedActionsProperty, &AutoPlayActionsProperty}) {
            SynchronizeWithNullableModel(*actions, false);
        }
    } catch (const std::exception&) {
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                      "An error occurred while creating task [" + model.GetId() + "].",
                                      std::current_exception());
    }
}

// Last means last by position, not the last one still open. A task whose parent is not a task
// collection is never last.
bool Task::IsLastTask() const {
    const auto tasks = Cast<Collections::TaskCollection<Task>>(GetParent());
    return tasks && tasks->GetItem(tasks->GetCount() - 1).Get() == this;
}

void Task::UpdateInstructionsDisplay() {
    SetProtected(InstructionsDisplayProperty, GetEngineRoot()->GetTextPreparer()->PrepareForDisplay(GetInstructions()));
}

std::string Task::GetInstructionsOrTitleDisplay() const {
    const std::string instructions = GetInstructions();
    return GetEngineRoot()->GetTextPreparer()->PrepareForDisplay(instructions.empty() ? GetTitle() : instructions);
}

Ref<Model::TaskModel> Task::GetDuplicateOfModel() const {
    return Cast<Model::TaskModel>(GetModel().DeepCopy());
}

void Task::Activate() {
    // The translations load after the tasks are made, and before they are activated.
    UpdateInstructionsDisplay();
    AddHandler(IsCompletedProperty, {this, &Task::IsCompletedIsSkippedChangedHandler});
    AddHandler(IsSkippedProperty, {this, &Task::IsCompletedIsSkippedChangedHandler});
    UnlockImage();
    // The lists are activated before the base class, as the task may start during that call and
    // invoke them.
    for (const auto actions : {GetStartActions(), GetCompletedActions(), GetSkippedActions(), GetFailedActions()}) {
        ActivateIfInactive(actions);
    }
    // True only during the base activation of a task that has not loaded yet. Start and
    // InvokeStartActions read it there, and the guard clears it even if the activation throws, so
    // that a later Unlock is not taken for a load.
    _isLoading = !IsLoaded();
    const Finally finish{[this] { _isLoading = false; }};
    Super::Activate();
}

// Activate adds the two handlers each time, so they are removed here to keep them from piling up
// when the task is activated again.
void Task::Deactivate() {
    RemoveHandler(IsCompletedProperty, {this, &Task::IsCompletedIsSkippedChangedHandler});
    RemoveHandler(IsSkippedProperty, {this, &Task::IsCompletedIsSkippedChangedHandler});
    Super::Deactivate();
    DeactivateConditions();
    StopGuideAlert();
}

// An empty or unknown id is passed over, while an id that belongs to something other than an image
// throws. The title and URL are not saved, so they are filled in at each activation.
void Task::UnlockImage() {
    const Ptr<DependencyObject> found =
        GetImageId().empty() ? nullptr : GetEngineRoot()->GetLookup()->Find(GetImageId());
    if (!found) {
        return;
    }
    const Ptr<Image> image = Cast<Image>(found);
    if (!image) {
        throw ElementException(this, "ImageId '{0}' is not an image, please check XML in Task with Id: '{1}'",
                               GetImageId(), GetId());
    }
    SetImageTitle(Helpers::Extensions::StringExtensions::Localize(image->GetTitle()));
    SetImageURL(image->GetURL());
    image->SetIsUnlocked(true);
}

void Task::Unlock() {
    // The base class goes first, so that Start works on a task that is already unlocked.
    Super::Unlock();
    Start();
}

// Whether the task had failed is not cleared here: Start does that when the task is next unlocked
// in play. The start time also stays, and Start then keeps it.
void Task::Reset() {
    for (const auto* flag :
         {&IsCompletedProperty, &IsSkippedProperty, &IsUnlockedProperty, &CompletedActionsInvokedProperty,
          &SkippedActionsInvokedProperty, &IsCompletingProperty, &IsSkippingProperty, &IsFailingProperty}) {
        SetProtected(*flag, false);
    }
    DeactivateConditions();
}

void Task::Start() {
    // What the card asks for from here on, in the log as on the screen.
    DebugHelper::Log(LogCategory::General, "Task [" + GetId() + "] open");
    if (const Ptr<Mission> mission = GetParent<Mission>()) {
        GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendTaskStateSignal(mission->GetId(), GetId());
    }
    // A resumed game opens the task again without starting it anew: a failure handled before the save stays handled.
    SetHasFailed(_isLoading && _hasFailed);
    // Start actions that were still running at the save go on from where they were, and have yet to do the rest.
    const auto startActions = GetStartActions();
    _isReopenedFromSave =
        _isLoading && GetEngineRoot()->GetSetup()->IsResume() && !(startActions && startActions->IsRunning());
    // Set only once, so a task resumed from a save keeps the time at which it first started.
    if (GetStartTime() == DateTime::MinValue()) {
        SetProtected(StartTimeProperty, GetEngineRoot()->GetTime()->GetCurrentTime());
    }
    // The conditions come before the start actions. If one already matches, its flag is up when
    // this returns, and the start actions and the reminder are left out: the next Update goes on
    // to the ending.
    RestartConditions();
    if (IsCompleting() || IsSkipping()) {
        return;
    }
    InvokeStartActions();
    if (NeedsGuidance()) {
        ArmGuideAlert();
    }
}

void Task::InvokeStartActions() {
    const auto actions = GetStartActions();
    // A resumed game that opens the task again holds what its start actions did before the save: those still running
    // at the save go on from where they were, and those that had ended are not made again, however often the game is
    // saved and resumed, so that each of them does what it does once. A film that one of them showed and that the save
    // broke into is no state that a save holds: it shows again.
    if (_isReopenedFromSave && actions) {
        ShowAgainTheFilmCaughtBySave(*actions);
    }
    if (!actions || (_isLoading && actions->IsRunning()) || _isReopenedFromSave) {
        return;
    }
    // Reached only outside loading, as a list found running during a load has returned above.
    // Invoking a running list would start it over its own unfinished work.
    if (actions->IsRunning()) {
        throw PlatformException("Trying to invoke StartActions but they are already running.");
    }
    actions->Invoke();
}

// Does nothing when no film was under way, when it had ended, or when media is showing now.
// Otherwise it searches the list and the lists nested in it for actions that show this film, and
// invokes only one.
void Task::ShowAgainTheFilmCaughtBySave(const Actions::CompositeAction& actions) {
    const Ptr<MediaCenter> mediaCenter = Cast<MediaCenter>(GetEngineRoot()->GetMediaCenter());
    const std::optional<std::string> film =
        mediaCenter ? mediaCenter->Get(MediaCenter::MediaUnderWayProperty) : std::nullopt;
    if (!film || mediaCenter->Get(MediaCenter::IsMediaUnderWayEndedProperty) || mediaCenter->IsShowMedia()) {
        return;
    }
    Ptr<Actions::ShowMedia> last;
    const std::function<void(const Actions::CompositeAction&)> find = [&](const Actions::CompositeAction& list) {
        for (const auto& action : *list.GetActions()) {
            if (const auto showMedia = Cast<Actions::ShowMedia>(action); showMedia && showMedia->GetSource() == *film) {
                // Later finds replace earlier ones. For a list of film A, then a group holding A
                // and B, with A under way, the A in the group is the one shown.
                last = showMedia;
            } else if (const auto inner = Cast<Actions::CompositeAction>(action)) {
                find(*inner);
            }
        }
    };
    find(actions);
    if (last) {
        last->Invoke();
    }
}

void Task::RestartConditions() {
    // Read before the conditions are activated, since activating them may raise the flag anew. A
    // failure first found during this call is therefore kept.
    const bool failedBefore = IsFailing();
    for (const ConditionPtr condition : {GetCompletedWhen(), GetSkippedWhen()}) {
        if (condition) {
            DeactivateIfActive(condition);
            // Clearing the match while the condition is inactive drops what it found earlier, so
            // only a match found from now on counts. FailedWhen is not cleared, only activated if
            // need be.
            condition->SetIsMatch(false);
        }
    }
    for (const ConditionPtr condition : {GetCompletedWhen(), GetSkippedWhen(), GetFailedWhen()}) {
        ActivateIfInactive(condition);
    }
    // A failure from before the game was saved counts again only if its cause is still there.
    if (failedBefore && !IsFailureMatch()) {
        SetProtected(IsFailingProperty, false);
    }
}

void Task::DeactivateConditions() {
    for (const ConditionPtr condition : {GetCompletedWhen(), GetSkippedWhen(), GetFailedWhen()}) {
        DeactivateIfActive(condition);
    }
}

// Takes at most one step per call, and true means that a step was taken, not that the task has
// ended. Completion goes before failure, and failure before skipping. With completion actions that
// take time, one call invokes them, the calls during their run return false unless a failure has
// to be handled, and a call after their end completes the task.
bool Task::Update() {
    if (!IsAvailable()) {
        return false;
    }
    // The start actions must end too, so a condition met early does not cut them off.
    if (IsCompleting() && !AreRunning(GetStartActions()) && !AreRunning(GetCompletedActions())) {
        Complete(false, true);
    } else if (IsFailing() && !_hasFailed) {
        // The flag says the failure condition held; that it let go again before this pass must not stop every step.
        HandleFailure();
    } else if (IsSkipping() && !IsCompleting() && !AreRunning(GetSkippedActions())) {
        Skip();
    } else {
        return false;
    }
    return true;
}

// Called once or twice per task. If the actions are still running after they are invoked, the
// method returns without completing, and Update calls it again when they have ended; the invoked
// flag then leads it straight to CompleteAssignment. Without force, IsCompleting must be up
// already.
void Task::Complete(bool force, bool invokeCompletedActions) {
    if (!IsUnlocked()) {
        throw ElementException(
            this, "Trying to complete a locked task ({0}), this is a weird behavior, please check code", GetFullId());
    }
    if (!IsCompleting()) {
        if (!force) {
            throw PlatformException("Completing task when IsCompleting is false.");
        }
        // A forced completion raises the flag itself, so that Update can finish the task if its
        // actions take time.
        SetProtected(IsCompletingProperty, true);
        StopGuideAlert();
    }
    // The list counts as invoked before it runs: one that a failing action cuts off is not begun again at the next
    // pass, which would do its first actions over at every pass and never let the task end.
    if (GetCompletedActions() && !GetCompletedActionsInvoked() && invokeCompletedActions) {
        SetProtected(CompletedActionsInvokedProperty, true);
        GetCompletedActions()->Invoke();
    }
    if (!AreRunning(GetCompletedActions())) {
        CompleteAssignment();
    }
}

// Ends an unlocked task whatever its conditions say. They are deactivated afterwards, so they no
// longer watch a task whose end is settled, even if its completion actions are still running.
void Task::ForceComplete(bool invokeCompletedActions) {
    if (!IsUnlocked()) {
        throw ElementException(this,
                               "Error trying to complete a locked task ({0}), please make sure the task is unlocked "
                               "before trying to complete it, or mark the MustStartInOrder to false",
                               GetId());
    }
    Complete(true, invokeCompletedActions);
    DeactivateConditions();
}

bool Task::IsFailureMatch() const {
    return GetFailedWhen() && GetFailedWhen()->IsMatch();
}

// Stricter than the path through Update: the condition must match at this moment, while Update is
// content with the raised flag.
void Task::Fail() {
    if (!IsFailureMatch()) {
        throw PlatformException("Trying to fail a task when FailedWhen.IsMatch is false.");
    }
    if (_hasFailed) {
        throw PlatformException("Trying to fail a task that already failed.");
    }
    HandleFailure();
}

// The field and the model are written together, because Init restores the field from the model.
// Setting only the field would lose the state at the next load.
void Task::SetHasFailed(bool hasFailed) {
    _hasFailed = hasFailed;
    GetModel<Model::TaskModel>().HasFailed = hasFailed;
}

void Task::HandleFailure() {
    // Set before the actions run, so that a list that throws is not invoked again by the next
    // Update. Failure does not end the task, which can still be completed or skipped.
    SetHasFailed(true);
    if (const auto actions = GetFailedActions()) {
        ActivateIfInactive(actions);
        actions->Invoke();
    }
    StopGuideAlert();
}

// With skip actions that take time, the first call invokes them and returns with IsSkipped still
// false. Update waits until they stop and calls again; the invoked flag then prevents a second
// run, and IsSkipped is set.
void Task::Skip() {
    if (!IsSkipping()) {
        throw PlatformException("Trying to skip a task when SkippedWhen.IsMatch is false.");
    }
    if (IsCompleting()) {
        throw PlatformException("Skipping task when can complete.");
    }
    // The analytics server gets this twice when the actions take time, and expects that.
    SendSummary();
    const auto actions = GetSkippedActions();
    if (actions && !GetSkippedActionsInvoked()) {
        SetProtected(SkippedActionsInvokedProperty, true);
        actions->Invoke();
    }
    // A list without asynchronous actions is not waited for. When there is no list the first test
    // already holds, so the null pointer is not used.
    if (!AreRunning(actions) || !actions->GetContainsAsyncAction()) {
        SetProtected(IsSkippedProperty, true);
    }
}

void Task::SendSummary() {
    const IEngine& engine = *GetEngineRoot();
    engine.GetAnalyticsManager()->GetSimEvent()->SendTaskSummary(*this, *engine.GetClickCounter());
}

void Task::ReadMore() {
    GUI::GUIDialogue::ReadMore(*this, GetReadMoreUrl(), GetWikiMarkdownId(), nullptr, false, nullptr);
}

void Task::CloseImage() {
    SetIsViewingImage(false);
    // The media center is asked to close only if it has a full-screen image; the task's own flag
    // is cleared either way.
    if (const auto mediaCenter = GetEngineRoot()->GetMediaCenter(); !mediaCenter->GetFullScreenImageURL().empty()) {
        mediaCenter->CloseFullScreenImage();
    }
}

// Tested when the task starts and again when the wait is over, since the task may have ended or
// failed in between.
bool Task::NeedsGuidance() const {
    return GetWeight() >= 1 && !GetInstructions().empty() && !IsDone() && !_hasFailed;
}

void Task::ArmGuideAlert() {
    // An earlier reminder is stopped first, so that a task started again has only one wait
    // running.
    if (_guideAlert) {
        GetEngineRoot()->StopCoroutine(*_guideAlert);
    }
    // The wait grows with the weight: at the default of 3 it is three times the constant.
    _guideAlert = CallGuideAlert(GetWeight() * GuideAlertInSecondByWeight);
    GetEngineRoot()->StartCoroutine(*_guideAlert);
}

// Everything after the yield runs when the wait is over. The check is made once: if a voice is
// speaking at that moment, the reminder is dropped and not tried again later.
Routine Task::CallGuideAlert(int alertInSecond) {
    co_yield WaitForSeconds{static_cast<float>(alertInSecond)};
    if (IsGuideAlertAllowed()) {
        const char* message = GetEngineRoot()->GetSetup()->IsOVRMode()
                                  ? "Click the app button to raise your Kivtab for more information."
                                  : "Click on the Kivtab for more information.";
        const Ptr<Core::VoiceOvers::Interfaces::IVoiceManager> voices = GetEngineRoot()->GetVoiceManager();
        voices->MessageShown(message, "", {this, &Task::ActivateKivtabHint});
        // With voice-overs off, or without audio for the reminder, nothing speaks it and no end is told of: the
        // tablet's hint is not the voice's to withhold.
        if (!voices->GetPlayingVoice()) {
            ActivateKivtabHint();
        }
    }
}

void Task::StopGuideAlert() {
    // If no reminder was ever armed, the tablet's emphasis is left alone.
    if (!_guideAlert) {
        return;
    }
    GetEngineRoot()->StopCoroutine(*_guideAlert);
    if (const Ptr<Hand> hand = GetHandHoldingKivtab()) {
        hand->GetCurrentElement()->SetEmphasisDuration(0);
    }
}

// The tablet must be in a hand, visible and not enlarged, and neither a voice nor media may be
// playing, so that the reminder does not talk over them. A missing hand makes the result false
// before it is used.
bool Task::IsGuideAlertAllowed() const {
    const Ptr<Hand> hand = GetHandHoldingKivtab();
    const bool isKivtabAtRest =
        hand && hand->IsVisible() && hand->GetCurrentElement()->IsVisible() && !hand->IsKivtabEnlarged();
    return NeedsGuidance() && isKivtabAtRest && !GetEngineRoot()->GetVoiceManager()->GetPlayingVoice() &&
           !GetEngineRoot()->GetMediaCenter()->IsMediaPlaying();
}

void Task::ActivateKivtabHint() {
    if (const Ptr<Hand> hand = GetHandHoldingKivtab()) {
        hand->SetIsKivtabHintActive(true);
    }
}

// Null when there is no player yet or no hand holds the tablet, so callers test the result.
Ptr<Hand> Task::GetHandHoldingKivtab() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    return player ? player->GetHandHoldingKivtab() : nullptr;
}

void Task::CompletedWhenChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition) {
    MoveMatchHandler(oldCondition, newCondition, {this, &Task::CompletedWhenIsMatchChangedHandler});
}

void Task::FailedWhenChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition) {
    MoveMatchHandler(oldCondition, newCondition, {this, &Task::FailedWhenIsMatchChangedHandler});
}

void Task::SkippedWhenPropertyChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition) {
    MoveMatchHandler(oldCondition, newCondition, {this, &Task::SkippedWhenIsMatchChangedHandler});
}

// The flag is raised here and never lowered. If the condition matches and lets go again between
// two updates, the task still completes. The work itself is left to Update, so nothing is
// completed in the middle of a property change.
void Task::CompletedWhenIsMatchChangedHandler(bool isMatch) {
    if (isMatch) {
        SetProtected(IsCompletingProperty, true);
    }
}

// Unlike the other two flags, this one can be lowered by RestartConditions, when the cause of an
// old failure is gone.
void Task::FailedWhenIsMatchChangedHandler(bool isMatch) {
    if (isMatch) {
        SetProtected(IsFailingProperty, true);
    }
}

void Task::SkippedWhenIsMatchChangedHandler(bool isMatch) {
    if (isMatch) {
        SetProtected(IsSkippingProperty, true);
    }
}

void Task::IsCompletedIsSkippedChangedHandler() {
    // Reset sets both properties to false, which also leads here and must send nothing.
    if (!IsDone()) {
        return;
    }
    // When the task last in position is done, the mission is reported without a task id. In a
    // mission that is not played in order, earlier tasks may still be open then.
    if (const Ptr<Mission> mission = GetParent<Mission>(); mission && IsLastTask()) {
        GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendTaskStateSignal(mission->GetId(), std::nullopt);
    }
    // A done task is reminded of no more: its reminder would find that at the end of its wait, after being stepped in
    // every fixed step for up to 75 s. It stays the task's, so that stopping it later ends the tablet's emphasis as
    // before.
    if (_guideAlert) {
        GetEngineRoot()->StopCoroutine(*_guideAlert);
    }
}

} // namespace Zemra::Zarar::ViewModels

#include "viewmodels/actions/flow/CompositeAction.h"

#include "engine/IEngine.h"
#include "engine/services/IPauseManager.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/actions/MediaActionModels.h"
#include "net/queue/ILoadController.h"
#include "net/queue/LoadRequest.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/IAsyncManager.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

constexpr int SoundDownloadTries = 3;

bool NamesSoundFile(const std::optional<std::string>& soundId) {
    return soundId && (Text::Contains(*soundId, ".ogg") || Text::Contains(*soundId, ".mp3"));
}

} // namespace

const Property<int> CompositeAction::ExecutionIndexProperty{{.Default = -1, .Flags = Flag::WriteProtected}};
const Property<bool> CompositeAction::CurrentActionInvokedProperty{{.Flags = Flag::WriteProtected}};
const Property<Ref<BaseCollection<Action>>> CompositeAction::ActionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::CompactCollection}};

void CompositeAction::Describe(TypeBuilder<CompositeAction>& type) {
    type.Property("ExecutionIndex", ExecutionIndexProperty)
        .Property("CurrentActionInvoked", CurrentActionInvokedProperty)
        .Property("Actions", ActionsProperty);
}

void CompositeAction::Init(Model::Actions::CompositeActionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);

    const auto actions = Make<BaseCollection<Action>>(this, false);
    SetProtected(ActionsProperty, actions);
    actions->AddRange(Helpers::ActionHelper::CreateActions(*model.Actions, *this, *GetEngineRoot()));
    actions->OnChanged += {this, &CompositeAction::OnActionsChanged};
    actions->OnItemsReorder += {this, &CompositeAction::WriteActionsIntoModel};

    PreloadSounds();
}

void CompositeAction::AddAction(Ptr<Action> action) {
    if (action) {
        GetActions()->Add(action);
    }
}

bool CompositeAction::GetContainsCancelEventAction() const {
    return GetActions()->AnyItem([](Ptr<Action> action) { return action->GetContainsCancelEventAction(); });
}

void CompositeAction::Activate() {
    Super::Activate();
    for (const Ptr<Action> action : *GetActions()) {
        action->Activate();
    }
    if (IsRunning()) {
        FinishChildCaughtBySave();
    }
}

// A synchronous child that saves the game is written into that save as running. After a resume nothing would end it,
// and every later run of the list would pass over it as a child still running. Its invocation was over once the save
// was written, so the list goes on after it.
void CompositeAction::FinishChildCaughtBySave() {
    const Ptr<Action> child = (*GetActions())[GetExecutionIndex()];
    if (child && !Is<AsyncAction>(child) && child->IsRunning()) {
        child->SetIsRunning(false);
        SetProtected(CurrentActionInvokedProperty, true);
    }
}

void CompositeAction::Deactivate() {
    for (const Ptr<Action> action : *GetActions()) {
        if (action->IsActive()) {
            action->Deactivate();
        }
    }
    Super::Deactivate();
    GetAsyncManager().Remove(*this);
}

void CompositeAction::OnLoad() {
    Super::OnLoad();
    SetContainsAsyncAction(GetActions()->AnyItem([](Ptr<Action> action) { return Is<AsyncAction>(action); }));
}

void CompositeAction::DoInvoke() {
    if (!IsActive()) {
        throw PlatformException("Invoking inactive CompositeAction.");
    }
    MoveToChild(0);
    GetAsyncManager().Add(*this);
    InvokeIteration();
}

bool CompositeAction::StandAsRunIfEmpty() {
    if (!IsActive() || IsRunning() || GetConditions() || !GetActions()->IsEmpty() || IsHeldByPause() ||
        IsEngineFrozen()) {
        return false;
    }
    if (GetExecutionIndex() != 0 || GetCurrentActionInvoked()) {
        MoveToChild(0);
    }
    return true;
}

void CompositeAction::InvokeIteration() {
    SetScheduledForNextInvoke(IsEngineFrozen());
    if (GetScheduledForNextInvoke()) {
        return;
    }
    if (!IsActive()) {
        GetAsyncManager().Remove(*this);
        return;
    }
    if (RunChildren()) {
        Complete();
    }
}

bool CompositeAction::RunChildren() {
    const BaseCollection<Action>& actions = *GetActions();
    if (GetCurrentActionInvoked()) {
        const int index = GetExecutionIndex();
        if (const Ptr<Action> awaited = actions[index]; awaited && !awaited->IsRunning()) {
            MoveToChild(index + 1);
        }
    }

    while (const Ptr<Action> child = actions[GetExecutionIndex()]) {
        if (!child->IsRunning()) {
            // Marked before the child runs, so that a save that its run writes, from however deep a list within it,
            // holds this list as having come to it: the resumed list waits for the child to end and goes on after it,
            // as this one will, and does not begin the child again. Marked again after, for a child whose run moved
            // the list on.
            SetProtected(CurrentActionInvokedProperty, true);
            child->Invoke();
            SetProtected(CurrentActionInvokedProperty, true);
        }
        if (Is<AsyncAction>(child) && child->IsRunning()) {
            return false;
        }
        // Read after the child has run: whatever it ran may have moved the list on.
        const int index = GetExecutionIndex();
        if (!IsActive() && index < actions.GetCount() - 1) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                    Format("CompositeAction becomes inactive after invoking '{0}'. This may cause "
                                           "unexpected behaviour. Please check if this is as intended.",
                                           child->RuntimeType().GetName()));
            break;
        }
        MoveToChild(index + 1);
    }
    return true;
}

void CompositeAction::MoveToChild(int index) {
    SetProtected(ExecutionIndexProperty, index);
    SetProtected(CurrentActionInvokedProperty, false);
}

bool CompositeAction::IsEngineFrozen() const {
    const IEngine& engine = *GetEngineRoot();
    return engine.IsPlayerStart() && engine.GetPauseManager()->GetState() == Helpers::PauseState::Freeze;
}

void CompositeAction::PreloadSounds() const {
    const IEngine& engine = *GetEngineRoot();
    for (const auto child : *GetModel<Model::Actions::CompositeActionModel>().Actions) {
        const auto sound = Cast<Model::Actions::PlaySoundModel>(child);
        if (!sound || !NamesSoundFile(sound->SoundId)) {
            continue;
        }
        const auto request = Make<Components::LoadRequest>(true, SoundDownloadTries);
        request->SetParent(engine.GetLoadController());
        request->SetUrl(engine.GetLoaderHelper()->GeneratePath(*sound->SoundId));
        request->SetCatchError(true);
        engine.GetLoadController()->Add(*request, false);
    }
}

void CompositeAction::OnActionsChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added,
                                       Tirnel::ChangedItems removed) {
    if (IsActive()) {
        for (const auto item : added) {
            CastOrThrow<Action>(item).Activate();
        }
    }
    for (const auto item : removed) {
        if (auto& action = CastOrThrow<Action>(item); action.IsActive()) {
            action.Deactivate();
        }
    }
    WriteActionsIntoModel();
}

void CompositeAction::WriteActionsIntoModel() {
    // A new list, because the old one may be shared with another model.
    const auto models = Make<List<Model::Actions::ActionModel>>();
    for (const Ptr<Action> action : *GetActions()) {
        models->Add(action->GetModel<Model::Actions::ActionModel>());
    }
    GetModel<Model::Actions::CompositeActionModel>().Actions = models;
}

} // namespace Zemra::Zarar::ViewModels::Actions

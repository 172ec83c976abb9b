#include "engine/managers/FocusManager.h"

#include "core/properties/DependencyPropertyTransaction.h"
#include "engine/IEngine.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/analytics/TOLVStatistics.h"
#include "engine/managers/PouringManager.h"
#include "model/EngineModel.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Core {

using Model::Enums::Notification;
using ViewModels::Triggers::HandableEventArgs;

const Property<Weak<ViewModels::Focusable>> FocusManager::FocusedObjectProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<bool> FocusManager::IsFocusInProgressProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void FocusManager::Describe(TypeBuilder<FocusManager>& type) {
    type.Property("FocusedObject", FocusedObjectProperty).Property("IsFocusInProgress", IsFocusInProgressProperty);
}

void FocusManager::Init(IEngine& engine, Model::EngineModel& engineModel) {
    Super::Init();
    _engine = engine;
    _engineModel = engineModel;
}

void FocusManager::ReleaseReferences() {
    _interruptingTransitions.clear();
    Super::ReleaseReferences();
}

void FocusManager::EnableFocusedElementIdSaving() {
    if (std::exchange(_isFocusedElementIdSaved, true)) {
        throw Exception("Focused element Id saving already enabled");
    }
}

void FocusManager::AddTransitionAction(const Hook& action) {
    _transitionHooks -= action;
    _transitionHooks += action;
}

void FocusManager::AddTransitionWatcher(const Hook& watcher) {
    _transitionWatchers -= watcher;
    _transitionWatchers += watcher;
}

void FocusManager::AddLookAtAction(const Hook& action) {
    _lookAtHooks -= action;
    _lookAtHooks += action;
}

void FocusManager::Focus(Ptr<Focusable> focusable, bool instant, const Callback& onCompleted) {
    if (_engine->GetPouringManager()->IsPouringModeActive()) {
        throw Exception("Cannot change focus when in pouring mode!");
    }
    const Ptr<Focusable> focused = GetFocusedObject();
    if (focusable == focused) {
        onCompleted();
        return;
    }
    const bool isZoomingOut = focusable && focused && focused->IsChildOf(focusable);
    if (focusable && !instant && IsVetoed(*focusable)) {
        focusable->SetIsExaminable(false);
        return;
    }
    DoFocus({focusable, isZoomingOut, instant, onCompleted});
    _engine->BroadcastNotification(isZoomingOut ? Notification::ZoomedOut : Notification::ZoomedIn);
}

bool FocusManager::IsVetoed(Focusable& target) const {
    const auto args = Make<HandableEventArgs>();
    if (const Ptr<Focusable> focused = GetFocusedObject()) {
        focused->OnPreviewDefocus(target, *args);
    }
    if (!args->Handled) {
        target.OnPreviewFocus(*args);
    }
    return args->Handled;
}

void FocusManager::DoFocus(const Transition& transition) {
    if (IsFocusInProgress()) {
        _interruptingTransitions.push_back(transition);
        FocusedElementChangingFinished += {this, &FocusManager::RepeatInterruptingTransition};
    }
    SetProtected(IsFocusInProgressProperty, true);

    const Callback complete{this, [this, transition] { OnTransitionActionsCompleted(transition); }};
    _transitionWatchers(transition.Target, GetFocusedObject(), transition.IsZoomingOut, transition.IsInstant,
                        Callback{this, [] {}});
    if (_transitionHooks.HasHandlers()) {
        _transitionHooks(transition.Target, GetFocusedObject(), transition.IsZoomingOut, transition.IsInstant,
                         complete);
    } else {
        complete();
    }
}

void FocusManager::RepeatInterruptingTransition() {
    if (_interruptingTransitions.empty()) {
        return;
    }
    FocusedElementChangingFinished -= {this, &FocusManager::RepeatInterruptingTransition};
    const Transition transition = _interruptingTransitions.front();
    _interruptingTransitions.pop_front();
    DoFocus(transition);
}

void FocusManager::OnTransitionActionsCompleted(const Transition& transition) {
    const Ptr<Focusable> target = transition.Target;
    if (target && !Is<ViewModels::Scene>(target) && !transition.IsInstant) {
        target->SetVisit(target->GetVisit() + 1);
    }
    MoveFocusTo(target);

    transition.OnCompleted();
    if (target && transition.IsInstant) {
        target->OnPreviewInstantFocus(*Make<HandableEventArgs>());
    }
    _engine->BroadcastNotification(Notification::ZoomFinished);
    SetProtected(IsFocusInProgressProperty, false);

    if (const auto scenes = _engine->GetScenes(); scenes && scenes->GetCurrentScene()) {
        _engine->GetAnalyticsManager()->GetSimState()->SendSceneUiFocusSignal(
            scenes->GetCurrentScene(), Cast<ViewModels::Element>(GetFocusedObject()));
    }
    FocusedElementChangingFinished();
}

void FocusManager::MoveFocusTo(Ptr<Focusable> target) {
    if (_isFocusedElementIdSaved) {
        const std::string id = Is<ViewModels::Element>(target) ? target->GetId() : "";
        _engineModel->FocusedElementId = id;
        _engine->SetFocusedElementId(id);
    }

    const Ptr<Focusable> previous = GetFocusedObject();
    DependencyPropertyTransaction transaction{previous, target, this};
    if (previous) {
        previous->SetIsFocused(false);
    }
    if (target) {
        target->SetIsFocused(true);
    }
    SetProtected(FocusedObjectProperty, target);
    transaction.Dispose();

    Helpers::TOLVStatistics::LogFocusedChanged(*_engine, *this);
}

void FocusManager::LightFocus(Ptr<Focusable> focusable, const Callback& onCompleted) {
    if (_lookAtHooks.HasHandlers() && !IsFocusInProgress()) {
        _lookAtHooks(focusable, GetFocusedObject(), false, false, onCompleted);
    } else {
        onCompleted();
    }
}

void FocusManager::SwitchFocusToParent() {
    if (const auto pouring = _engine->GetPouringManager(); pouring->IsPouringModeActive()) {
        pouring->ExitPouringMode();
        return;
    }
    if (const auto parent = GetFocusedObject() ? GetFocusedObject()->GetFocusableParent() : nullptr) {
        parent->Focus();
    }
}

void FocusManager::ExitExamineModeIfNoInteraction() {
    if (GetFocusedObject() && !GetFocusedObject()->GetKeepExamineOnInteraction()) {
        ExitExamineMode();
    }
}

void FocusManager::ExitExamineMode() {
    if (GetFocusedObject() && GetFocusedObject()->IsExaminable()) {
        _engine->StartCoroutine(StepBackOnceHandsRest());
    }
}

Routine FocusManager::StepBackOnceHandsRest() {
    while (_engine->GetPlayer() && _engine->GetPlayer()->IsHandsAnimating()) {
        co_yield NextFrame;
    }
    SwitchFocusToParent();
}

} // namespace Zemra::Zarar::Core

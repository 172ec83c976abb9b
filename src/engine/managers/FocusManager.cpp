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
    for (const auto& [saved, moves] :
         {std::pair{engineModel.FocusMoves, &_savedMoves}, std::pair{engineModel.RepeatedFocusMoves, &_savedRepeats}}) {
        if (saved) {
            for (const std::string& id : *saved) {
                moves->push_back(id);
            }
        }
    }
    _savedTimeOfLatestMove = _savedMoves.empty() ? 0 : std::max(engineModel.FocusMoveSeconds, 0.0);
}

void FocusManager::ReleaseReferences() {
    _focusOnArrival = nullptr;
    _interruptingTransitions.clear();
    _heldMoves.clear();
    _movesUnderWay.clear();
    _setOutFrom = nullptr;
    _movesToMake.clear();
    _repeatsToMake.clear();
    Super::ReleaseReferences();
}

void FocusManager::EnableFocusedElementIdSaving() {
    if (std::exchange(_isFocusedElementIdSaved, true)) {
        throw Exception("Focused element Id saving already enabled");
    }
}

void FocusManager::ResumeSavedMoves(const std::function<Ptr<Focusable>(const std::string& id)>& find) {
    for (auto& [ids, targets] : {std::pair{&_savedMoves, &_movesToMake}, std::pair{&_savedRepeats, &_repeatsToMake}}) {
        for (const std::string& id : *ids) {
            targets->push_back(find(id));
        }
        ids->clear();
    }
    // The view first comes to the focus that the game was saved at, which a camera may take a frame to reach.
    if (IsFocusInProgress()) {
        FocusedElementChangingFinished += {this, &FocusManager::MakeSavedMoves};
    } else {
        MakeSavedMoves();
    }
}

// Without a camera each move would end in the call that begins it, so that no move is under way when the saved repeats
// are made again, and a repeat that in the saved lab found the repeat before it under way, and was queued once more,
// would run once. So the moves without a camera are all begun and then ended in the order they began, as a camera that
// moves side by side ends them, together with the moves that their ends begin.
void FocusManager::MakeSavedMoves() {
    FocusedElementChangingFinished -= {this, &FocusManager::MakeSavedMoves};
    SavedFocusReached();
    _hasMadeSavedMoves = _hasMadeSavedMoves || !_movesToMake.empty() || !_repeatsToMake.empty();
    // The lab that went on was as far into its latest move as the save says: the resumed lab goes on once its view is
    // as far again, so that the move ends at the same moment of the lab's time. Without a view the moves end at once.
    _timeToMakeAgain = _transitionHooks.HasHandlers() && !_movesToMake.empty() ? _savedTimeOfLatestMove : 0;
    _savedTimeOfLatestMove = 0;
    const bool isHeldHere = !_transitionHooks.HasHandlers() && !std::exchange(_isHoldingMoves, true);
    const Finally release{[&] {
        if (isHeldHere) {
            _isHoldingMoves = false;
            _heldMoves.clear();
        }
    }};
    const auto transitionTo = [this](Ptr<Focusable> target) {
        const Ptr<Focusable> focused = GetFocusedObject();
        return Transition{.Target = target, .IsZoomingOut = target && focused && focused->IsChildOf(target)};
    };
    for (const Weak<Focusable>& target : std::exchange(_movesToMake, {})) {
        if (const Ptr<Focusable> taken = target) {
            taken->FocusMoveTakenUp();
        }
        DoFocus(transitionTo(target), false);
    }
    for (const Weak<Focusable>& target : std::exchange(_repeatsToMake, {})) {
        if (IsFocusInProgress()) {
            _interruptingTransitions.push_back(transitionTo(target));
            FocusedElementChangingFinished += {this, &FocusManager::RepeatInterruptingTransition};
        } else {
            DoFocus(transitionTo(target));
        }
    }
    SaveMoves();
    while (isHeldHere && !_heldMoves.empty()) {
        const Callback end = _heldMoves.front();
        _heldMoves.pop_front();
        end();
    }
}

void FocusManager::AdvanceMoves(double deltaTime) {
    if (_movesUnderWay.empty()) {
        _timeToMakeAgain = 0;
        return;
    }
    if (_timeToMakeAgain > 0) {
        _timeToMakeAgain -= deltaTime;
    }
    for (Transition& move : _movesUnderWay) {
        move.Elapsed += deltaTime;
    }
    if (_isFocusedElementIdSaved) {
        _engineModel->FocusMoveSeconds = GetTimeOfLatestMove();
    }
}

// The move that the action is asked for is the latest under way, and the one before it is the one that the view makes.
void FocusManager::JoinMoveUnderWay() {
    if (_movesUnderWay.size() >= 2) {
        _movesUnderWay.back().Elapsed = _movesUnderWay[_movesUnderWay.size() - 2].Elapsed;
        SaveMoves();
    }
}

std::optional<Interfaces::IFocusManager::ViewOnTheWay> FocusManager::GetViewOnTheWay() const {
    if (_movesUnderWay.empty()) {
        return std::nullopt;
    }
    return ViewOnTheWay{.From = _setOutFrom.Get(), .To = _movesUnderWay.back().Target.Get()};
}

double FocusManager::GetTimeOfLatestMove() const {
    if (_movesUnderWay.empty()) {
        return _movesToMake.empty() ? 0 : _savedTimeOfLatestMove;
    }
    return _movesUnderWay.back().Elapsed + std::max(_timeToMakeAgain, 0.0);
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
    // While the view goes elsewhere, the focus that a move broken into left behind is no place where the view is.
    const std::optional<ViewOnTheWay> onTheWay = GetViewOnTheWay();
    if (focusable == focused && (!onTheWay || onTheWay->To == focusable)) {
        if (focusable && focusable == _focusOnArrival) {
            FocusOnArrival(nullptr);
        }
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

void FocusManager::DoFocus(Transition transition, bool isRepeatedWhenInterrupting) {
    if (IsFocusInProgress() && isRepeatedWhenInterrupting) {
        _interruptingTransitions.push_back(transition);
        FocusedElementChangingFinished += {this, &FocusManager::RepeatInterruptingTransition};
    }
    transition.Serial = ++_lastSerial;
    if (!transition.IsInstant) {
        if (_movesUnderWay.empty()) {
            _setOutFrom = GetFocusedObject();
        }
        _movesUnderWay.push_back(transition);
    }
    // Those that follow the change find the move under way.
    SetProtected(IsFocusInProgressProperty, true);
    SaveMoves();

    const Callback complete{this, [this, transition] { OnTransitionActionsCompleted(transition); }};
    _transitionWatchers(transition.Target, GetFocusedObject(), transition.IsZoomingOut, transition.IsInstant,
                        Callback{this, [] {}});
    if (_transitionHooks.HasHandlers()) {
        _transitionHooks(transition.Target, GetFocusedObject(), transition.IsZoomingOut, transition.IsInstant,
                         complete);
    } else if (_isHoldingMoves && !transition.IsInstant) {
        _heldMoves.push_back(complete);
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
    std::erase_if(_movesUnderWay, [&](const Transition& move) { return move.Serial == transition.Serial; });
    SaveMoves();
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

void FocusManager::FocusOnArrival(Ptr<Focusable> focusable) {
    _focusOnArrival = focusable == GetFocusedObject() ? nullptr : focusable;
    SaveFocusedElementId(GetFocusedObject());
}

// The scene on its way takes the focus as it begins to load, before the element to focus there.
void FocusManager::SaveFocusedElementId(Ptr<Focusable> focused) {
    if (!_isFocusedElementIdSaved) {
        return;
    }
    const Ptr<Focusable> named = _focusOnArrival ? Ptr<Focusable>(_focusOnArrival) : focused;
    const std::string id = Is<ViewModels::Element>(named) ? named->GetId() : "";
    _engineModel->FocusedElementId = id;
    _engine->SetFocusedElementId(id);
}

void FocusManager::MoveFocusTo(Ptr<Focusable> target) {
    if (target && target == _focusOnArrival) {
        _focusOnArrival = nullptr;
    }
    SaveFocusedElementId(target);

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

// A save taken while the view moves keeps where it is going, as it keeps where it is; so does one taken before a
// resumed game has made its moves again.
void FocusManager::SaveMoves() {
    if (!_isFocusedElementIdSaved) {
        return;
    }
    const auto idsOf = [](const auto& transitions, const std::vector<Weak<Focusable>>& toMake) {
        Ref<List<std::string>> ids;
        const auto add = [&](Ptr<Focusable> target) {
            if (!ids) {
                ids = Make<List<std::string>>();
            }
            ids->Add(Is<ViewModels::Element>(target) ? target->GetId() : "");
        };
        for (const Transition& move : transitions) {
            if (!move.IsInstant) {
                add(move.Target);
            }
        }
        for (const Weak<Focusable>& target : toMake) {
            add(target);
        }
        return ids;
    };
    _engineModel->FocusMoves = idsOf(_movesUnderWay, _movesToMake);
    _engineModel->RepeatedFocusMoves = idsOf(_interruptingTransitions, _repeatsToMake);
    _engineModel->FocusMoveSeconds = _engineModel->FocusMoves ? GetTimeOfLatestMove() : 0;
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

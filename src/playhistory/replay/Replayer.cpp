/*
 * Repeats the recorded manual interactions in order while the simulation runs by itself. Start
 * indexes them by the identities they wait for, and action events then tick off their
 * requirements. Update drives the rest: it runs the interaction at _currentIndex once that is
 * ready or timed out, and after the last one it polls the tasks for a verdict. Stop ends the run
 * on each path, so that one verdict at most is raised.
 */
#include "playhistory/replay/Replayer.h"

#include "engine/IEngine.h"
#include "engine/services/IPauseManager.h"
#include "model/EngineModel.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "playhistory/recording/RecordingHelper.h"
#include "playhistory/replay/ReplayVerdict.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental {

void Replayer::Start(Ptr<Model::IPlayHistoryModel> playHistoryModel) {
    const auto& history = Require(Cast<Model::ActionBasedPlayHistoryModel>(playHistoryModel), "playHistoryModel");
    // A second start is ignored, though a history of the wrong type is refused before that.
    if (std::exchange(_isStarted, true)) {
        return;
    }
    _interactions =
        GetManualInteractions(*history.Actions, CastOrThrow<ViewModels::Base>(_engine).GetModel<Model::EngineModel>());
    for (size_t index = 0; index < _interactions.size(); ++index) {
        for (const std::string& identity : _interactions[index].GetIdentities()) {
            // Indexes are added in rising order: an identity awaited by interactions 2 and 5 gets
            // First 2 and Later {5}.
            if (const auto [waiting, isNew] = _waitingFor.try_emplace(identity, Waiting{.First = index}); !isNew) {
                waiting->second.Later.push_back(index);
            }
        }
    }
    // Has to come before the completion check, as it can move the index past the last interaction.
    GoOnAfterTheSavedInteraction();
    _isCompleted = _currentIndex >= _interactions.size();
    Subscribe();
}

// A run resumed from a save taken during the replay goes on after the last interaction that the save saw run, which
// the resumed lab has done: taken again, a click would click twice. What that one set off before the save is done too.
void Replayer::GoOnAfterTheSavedInteraction() {
    const std::string last = _engine->GetLastActionId();
    if (last.empty()) {
        return;
    }
    for (size_t index = 0; index < _interactions.size(); ++index) {
        if (_interactions[index].Action->GetId() == last) {
            _currentIndex = index + 1;
            if (_currentIndex < _interactions.size()) {
                // The completion happened before the save and raises no new event, so it is
                // credited to the next interaction by hand.
                _interactions[_currentIndex].SatisfyUserActionRequirement(ActionEventType::Completed, last);
            }
            return;
        }
    }
}

void Replayer::Update(double deltaTime) {
    // Time that passes while paused is dropped and counts towards no wait or timeout.
    const bool isPaused =
        !_engine->IsPlayerStart() || _engine->GetPauseManager()->GetState() == Helpers::PauseState::Freeze;
    if (!_isStarted || _hasVerdict || isPaused) {
        return;
    }
    // The failure was only stored by the event handler; it leaves through the engine's step here.
    // Stop comes first, so later updates return early.
    if (_failure) {
        Stop();
        throw PlatformException("Play History replaying failed", _failure);
    }
    if (_isCompleted) {
        AwaitVerdict(deltaTime);
    } else {
        CheckInteraction(deltaTime);
    }
}

void Replayer::Subscribe() {
    using ViewModels::Action;
    using Happening = const ViewModels::ActionEventArgs&;
    Action::WhenInvoked() += {this, [this](Happening event) { OnActionEvent(ActionEventType::Invoked, event.Action); }};
    Action::WhenCompleted() +=
        {this, [this](Happening event) { OnActionEvent(ActionEventType::Completed, event.Action); }};
    Action::WhenDeactivated() +=
        {this, [this](Happening event) { OnActionEvent(ActionEventType::Cancelled, event.Action); }};
    Action::WhenFailed() +=
        {this, [this](const ViewModels::ActionFailedEventArgs& event) { _failure = event.Exception; }};
    Action::WhenInvocationIgnored() += {this, [this](Happening event) {
                                            // An ignored composite is reported through its leaves,
                                            // the single actions that interactions wait for.
                                            for (const Ptr<Action> leaf : ActionExtensions::GetLeaves(event.Action)) {
                                                if (leaf != &event.Action) {
                                                    OnActionEvent(ActionEventType::InvocationIgnored, *leaf);
                                                }
                                            }
                                        }};
}

void Replayer::Stop() {
    _isCompleted = true;
    // From here on Update and Conclude return at once.
    _hasVerdict = true;
    _waitingFor.clear();
    using ViewModels::Action;
    Action::WhenInvoked().RemoveAllOf(*this);
    Action::WhenCompleted().RemoveAllOf(*this);
    Action::WhenDeactivated().RemoveAllOf(*this);
    Action::WhenFailed().RemoveAllOf(*this);
    Action::WhenInvocationIgnored().RemoveAllOf(*this);
}

void Replayer::OnActionEvent(ActionEventType type, ViewModels::Action& action) {
    // An action without a hashed path counts as the user's and is known by its id.
    const bool isUserAction = action.GetHashedPath().empty();
    const std::string identity = isUserAction ? action.GetId() : action.GetHashedPath();
    const auto waiting = _waitingFor.find(identity);
    if (Is<ViewModels::Actions::CompositeAction>(action) || waiting == _waitingFor.end()) {
        return;
    }
    Waiting& waiters = waiting->second;
    // The current index only grows, so interactions behind it are skipped for good. With waiters
    // 2, 5 and 9 and index 5, Passed becomes 1.
    while (waiters.Passed < waiters.GetCount() && waiters[waiters.Passed] < _currentIndex) {
        ++waiters.Passed;
    }
    for (size_t next = waiters.Passed; next < waiters.GetCount(); ++next) {
        ManualInteraction& interaction = _interactions[waiters[next]];
        if (isUserAction ? interaction.SatisfyUserActionRequirement(type, identity)
                         : interaction.SatisfyRequirement(type, identity)) {
            // One event serves one interaction; a later one with the same identity needs another
            // event.
            return;
        }
    }
}

void Replayer::CheckInteraction(double deltaTime) {
    const ManualInteraction& interaction = _interactions[_currentIndex];
    if (interaction.IsReadyToInvoke()) {
        // Compared before the time is added, so a wait of 0 runs in the first ready update.
        if (_timeReady >= interaction.TimeToWait) {
            ProcessInteraction();
        } else {
            _timeReady += deltaTime;
        }
        return;
    }
    _timeWaiting += deltaTime;
    // A duration of 20 gives a limit of 30 seconds, and a duration of 0 gives 90.
    const double limit = interaction.EntireDuration > 0 ? interaction.EntireDuration + InteractionInvocationTimeout
                                                        : MaxInteractionInvocationTimeout;
    if (_timeWaiting >= limit) {
        ProcessInteraction();
    }
}

void Replayer::ProcessInteraction() {
    // What the interaction sets off belongs to those after it, so the index moves first.
    const Ref<Model::Actions::ActionModel> model = _interactions[_currentIndex++].Action;
    _isCompleted = _currentIndex == _interactions.size();
    // A save taken from now on carries this id, which GoOnAfterTheSavedInteraction looks up on
    // resuming.
    _engine->SetLastActionId(model->GetId());
    _timeReady = 0;
    _timeWaiting = 0;

    const Ref<ViewModels::Action> action = Helpers::ActionHelper::CreateAction(model, *_engine, *_engine);
    _invoked.push_back(action);
    action->Activate();
    action->Invoke();
}

void Replayer::AwaitVerdict(double deltaTime) {
    // The last interaction has only begun, and the tasks get as long to follow as any other requirement.
    _timeWaiting += deltaTime;
    const ReplayVerdict verdict = ReplayVerdict::ByTasks(*_engine);
    // A pass still waits for the last action to end; a fail is asked again on each update until
    // the limit.
    const bool isSettled = verdict.ExitCode == 0 && (_invoked.empty() || !_invoked.back()->IsRunning());
    if (isSettled || _timeWaiting >= MaxInteractionInvocationTimeout) {
        Stop();
        ReplayVerdict::Reached()(verdict);
    }
}

void Replayer::Conclude(const std::string& reason) {
    if (!_isStarted || _hasVerdict) {
        return;
    }
    std::string unrun;
    for (size_t index = _currentIndex; index < _interactions.size(); ++index) {
        unrun += " " + _interactions[index].Action->GetId();
    }
    Stop();
    ReplayVerdict verdict = ReplayVerdict::ByTasks(*_engine);
    if (!unrun.empty()) {
        // The task verdict's first line is cut off, so that its heading does not appear twice.
        verdict = ReplayVerdict::Failed(
            *_engine, Format("{0} before these steps of the history ran:{1}\n", reason, unrun) +
                          (verdict.ExitCode == 0 ? "" : verdict.Message.substr(verdict.Message.find('\n') + 1)));
    }
    ReplayVerdict::Reached()(verdict);
}

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased::Experimental

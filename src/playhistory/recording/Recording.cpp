/*
 * Turns action events and the learner's interactions into stamped records in one list. Init
 * creates the history before it subscribes, so the handlers have a list to write to. Action events
 * pass through CheckActionToIgnore and IsRecorded to AppendRecordOf, interactions pass through
 * RegisterManualInteraction, and both paths end in Append. The flag kept by RegisterClick decides
 * whether an action's start is recorded, and _openStarts lets a later end find its start.
 */
#include "playhistory/recording/Recording.h"

#include "engine/IEngine.h"
#include "foundation/random/RandomFactory.h"
#include "kit/Guid.h"
#include "playhistory/recording/RecordingHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

using ActionExtensions::GetIdentity;

void Recording::Init(IManualInteractionsObservable& interactions, IEngine& engine) {
    using ViewModels::Action;
    using Happening = const ViewModels::ActionEventArgs&;
    _engine = engine;
    _history = Make<Model::ActionBasedPlayHistoryModel>();
    _history->RandomSeed = Helpers::RandomFactory::GetGlobalSeed();

    Action::WhenInvoked() += {this, [this](Happening event) { RegisterInvokedAction(event.Action, false); }};
    Action::WhenCompleted() += {this, [this](Happening event) { RegisterCompletedAction(event.Action, false); }};
    Action::WhenDeactivated() += {this, [this](Happening event) { RegisterCompletedAction(event.Action, true); }};
    // Lists are not recorded themselves, so an ignored call on a list is noted as ignored starts
    // of the actions at its leaves.
    Action::WhenInvocationIgnored() += {this, [this](Happening event) {
                                            for (const Ptr<Action> leaf : ActionExtensions::GetLeaves(event.Action)) {
                                                RegisterInvokedAction(*leaf, true);
                                            }
                                        }};
    Subscribe(interactions);
}

void Recording::Subscribe(IManualInteractionsObservable& interactions) {
    using namespace ManualInteractionFactory;
    interactions.Clicked += {this, &Recording::RegisterClick};
    // Records appended between two updates share one iteration number.
    interactions.Updated += {this, [this] { ++_iteration; }};
    interactions.ZoomedOut += {this, [this] { RegisterManualInteraction(CreateZoomOutModel()); }};
    interactions.PropertySet += {this, [this](ViewModels::Base& viewModel, const DependencyProperty& property) {
                                     RegisterManualInteraction(CreateSetterModel(viewModel, property));
                                 }};
    interactions.SliderChanged +=
        {this, [this](auto& slider) { RegisterManualInteraction(CreateSliderChangeModel(slider)); }};
    interactions.FsmDown += {this, [this](auto& path) { RegisterManualInteraction(CreateClickStepvisorModel(path)); }};
    interactions.StreakingEnded +=
        {this, [this](auto& streak) { RegisterManualInteraction(CreateStreakingModel(streak)); }};
}

template <class Record>
Record& Recording::AppendRecordOf(const ViewModels::Action& action) {
    Record& record = *Make<Record>();
    record.Id = OptionalText::OfGuid(Guid::NewGuid());
    record.ElementName = action.RuntimeType().GetName();
    record.IsAsync = Is<ViewModels::Actions::AsyncAction>(action);
    if (!action.GetHashedPath().empty()) {
        record.HashedPath = action.GetHashedPath();
    }
    // The record joins the list here; callers fill in the fields of their own record type
    // afterwards, through the returned reference.
    Append(record);
    return record;
}

void Recording::RegisterInvokedAction(ViewModels::Action& action, bool isIgnored) {
    // This has to run before IsRecorded, which reads the set filled here; otherwise the first
    // start of an ignored action would still be recorded.
    CheckActionToIgnore(action);
    if (_isDropDownOpen) {
        // The identity is kept so that the matching end is left out too, even when it comes after
        // the list has closed.
        _startedUnderDropDown.Add(GetIdentity(action));
    } else if (IsRecorded(action)) {
        auto& start = AppendRecordOf<Model::AutoActionStartModel>(action);
        start.ActionComments = action.GetInfo();
        start.Ignored = isIgnored;
        // An identity that is still open keeps its first start. If an action starts, is called
        // again while running and ignored, and then ends, the end is paired with the first start.
        _openStarts.TryAdd(GetIdentity(action), start);
    }
}

void Recording::RegisterCompletedAction(ViewModels::Action& action, bool isCancelled) {
    CheckActionToIgnore(action);
    const std::string identity = GetIdentity(action);
    // Remove stands first in the test so that the mark is used up even for an action that would
    // not be recorded anyway.
    if (_startedUnderDropDown.Remove(identity) || !IsRecorded(action)) {
        return;
    }
    auto& end = AppendRecordOf<Model::AutoActionEndModel>(action);
    end.Cancelled = isCancelled;
    // Each record gets the other's id, so either one leads to its partner. An end whose start was
    // not recorded is still appended, but without a link.
    if (const Ptr<Model::AutoActionStartModel> start = _openStarts.GetOr(identity)) {
        end.CorrespondingElementId = start->Id;
        start->CorrespondingElementId = end.Id;
        _openStarts.Remove(identity);
    }
}

void Recording::RegisterClick(ViewModels::Base& target) {
    const auto click = ManualInteractionFactory::CreateClickModel(target);
    // While a list is open, a click that yields a model closes it and one that yields none leaves
    // it open. Otherwise only a click on a drop-down list sets the flag. A click on the list and
    // then on an entry gives true, then false.
    _isDropDownOpen = _isDropDownOpen ? !click : Is<ViewModels::GUI::GUIDropDownList>(target);
    RegisterManualInteraction(click);
}

void Recording::RegisterManualInteraction(Ptr<Model::Actions::ActionModel> interaction) {
    if (!interaction) {
        return;
    }
    interaction->IsTransientInstance = true;
    // The interaction and its record share one id, so a requirement that names the interaction's
    // id also names the record.
    interaction->Id = OptionalText::OfGuid(Guid::NewGuid());
    const auto record = Make<Model::UserActionStartModel>();
    record->Id = interaction->Id;
    record->Action = interaction;
    Append(*record);
}

void Recording::CheckActionToIgnore(const ViewModels::Action& action) {
    if (!action.GetIgnoreInPH()) {
        return;
    }
    // Identities are only ever added, so an action once ignored stays ignored for the rest of this
    // recording.
    _ignored.Add(GetIdentity(action));
    if (const auto list = Cast<ViewModels::Actions::CompositeAction>(action)) {
        // Only direct children are marked; a child that is a list does not pass the mark on to its
        // own children here.
        for (const Ptr<ViewModels::Action> child : *list->GetActions()) {
            _ignored.Add(GetIdentity(*child));
        }
    }
}

bool Recording::IsRecorded(const ViewModels::Action& action) const {
    return !Is<ViewModels::Actions::CompositeAction>(action) && !_ignored.Contains(GetIdentity(action));
}

void Recording::Append(Model::ActionReplayModel& record) {
    record.Iteration = _iteration;
    record.Time = _engine->GetCurrentSecondFixed();
    _history->Actions->Add(record);
}

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased

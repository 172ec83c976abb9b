/*
 * Turns the global notifications about changed properties and collections into change objects that
 * can be undone later. A notification first has to pass the sender filter and, for a property, the
 * property filter; Record then asks the virtual ProcessChange before the change joins
 * _changeHistory. That list stays in the order of the events, which Reset relies on when it walks
 * backwards. Resume and Pause attach and detach both handlers together, with _isListening as the
 * guard.
 */
#include "authoring/services/RecordingSession.h"

#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Builder::Core::Recording {

namespace {

// The view model itself counts too, not just its parents: a Screen passes the test for Screen with
// none above it.
template <class T>
bool IsAnyParentOfType(const ViewModels::Base& viewModel) {
    return Is<T>(viewModel) || viewModel.GetParent<T>();
}

} // namespace

void RecordingSession::Describe(TypeBuilder<RecordingSession>& /*type*/) {}
void PreparationSession::Describe(TypeBuilder<PreparationSession>& /*type*/) {}
void TaskRecordingSession::Describe(TypeBuilder<TaskRecordingSession>& /*type*/) {}

void RecordingSession::Init() {
    Super::Init();
}

void RecordingSession::Resume() {
    // The guard keeps adding and removing paired: Start followed by Resume adds the handlers once,
    // and one Pause takes them off.
    if (_isListening) {
        return;
    }
    _isListening = true;
    DependencyObject::AddGlobalHandler({this, &RecordingSession::DependencyPropertyChangedGlobalHandler});
    Tirnel::CollectionBase::OnChangedGlobal() += {this, &RecordingSession::CollectionChangedGlobalHandler};
}

void RecordingSession::Pause() {
    if (!_isListening) {
        return;
    }
    _isListening = false;
    Tirnel::CollectionBase::OnChangedGlobal() -= {this, &RecordingSession::CollectionChangedGlobalHandler};
    DependencyObject::RemoveGlobalHandler({this, &RecordingSession::DependencyPropertyChangedGlobalHandler});
}

void RecordingSession::Reset() {
    // The order matters when one property changed twice: after 1 to 2 and 2 to 3, going backwards
    // restores 2 and then 1, while going forwards would end at 2.
    for (auto change = _changeHistory.rbegin(); change != _changeHistory.rend(); ++change) {
        (*change)->Reset();
    }
    _changeHistory.clear();
}

void RecordingSession::MergeChangeHistories(const RecordingSession& lastSession) {
    // The references are copied, so both sessions share the change objects afterwards. lastSession
    // has to be the later recording, because Reset must undo its changes before those they built
    // on.
    _changeHistory.insert(_changeHistory.end(), lastSession._changeHistory.begin(), lastSession._changeHistory.end());
}

void RecordingSession::Record(Interfaces::IChange& change) {
    if (ProcessChange(change)) {
        // The history's reference keeps the change alive. The handlers pass in a fresh object that
        // they do not keep, so a change that ProcessChange turns down is dropped.
        _changeHistory.emplace_back(&change);
    }
}

void RecordingSession::ReleaseReferences() {
    // The handlers are bound to this session, so they come off before it lets go of its contents.
    Pause();
    _changeHistory.clear();
    Super::ReleaseReferences();
}

bool RecordingSession::IsRelevantSender(Ptr<Object> sender) {
    const Ptr<IViewModel> viewModel = Cast<IViewModel>(sender);
    if (!viewModel) {
        return false;
    }
    Ptr<ViewModels::Base> base = Cast<ViewModels::Base>(viewModel);
    if (!base) {
        // A view model that is no Base, as a collection can be, is judged by its direct parent; if
        // that is no Base either, the change is ignored.
        base = Cast<ViewModels::Base>(viewModel->GetParent());
        if (!base) {
            return false;
        }
    }
    // A Condition is ruled out by its own type alone, the other five types also when they sit
    // anywhere above the sender.
    return !Is<ViewModels::Conditions::Condition>(*base) && !IsAnyParentOfType<ViewModels::Screen>(*base) &&
           !IsAnyParentOfType<ViewModels::Triggers::EventTrigger>(*base) &&
           !IsAnyParentOfType<ViewModels::Action>(*base) && !IsAnyParentOfType<ViewModels::GUI::GUITooltip3D>(*base) &&
           !IsAnyParentOfType<ViewModels::GUI::GUITable>(*base);
}

bool RecordingSession::IsRelevantProperty(const DependencyProperty& property) {
    // A property is identified by the address of its descriptor. Leaving out the current time
    // means that Reset does not turn a clock back.
    return !property.IsWriteProtected() && &property != &ViewModels::Time::CurrentTimeProperty;
}

void RecordingSession::DependencyPropertyChangedGlobalHandler(DependencyObject& sender,
                                                              const DependencyPropertyChangedEventArgs& change) {
    if (!IsRelevantSender(&sender) || !IsRelevantProperty(change.Property)) {
        return;
    }
    Record(*Make<DependencyPropertyChange>(sender, change.Property, change.OldValue, change.NewValue));
}

void RecordingSession::CollectionChangedGlobalHandler(Tirnel::CollectionBase& collection,
                                                      Tirnel::ChangedItems itemsAdded,
                                                      Tirnel::ChangedItems itemsRemoved) {
    // A collection change names no property, so the sender filter alone decides here.
    if (!IsRelevantSender(&collection)) {
        return;
    }
    Record(*CollectionChange::Create(collection, itemsAdded, itemsRemoved));
}

} // namespace Zemra::Zarar::Builder::Core::Recording

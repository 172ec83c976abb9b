/*
 * Takes objects out of the edited simulation and puts them back on undo. The service asks the
 * creator for a command that fits the object's runtime type and hands it to the builder's command
 * service. While a command is built, the object's place is recorded, either a collection with an
 * index or a property of its owner. Execute then empties that place, deactivates the object and
 * unregisters it, and Reverse restores this from what was recorded. Subclasses wrap the two base
 * steps with work on views, conversations, states or engine lists. DeleteCommand leaves the object
 * undestroyed until FinalExecute, so undo must come before that.
 */
#include "authoring/commands/DeleteCommands.h"

#include "authoring/commands/CommandService.h"
#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/protocol/TaskCommunicationItemReferences.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "core/scopes/LookupHelper.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IVoiceManager.h"
#include "model/EngineModel.h"
#include "model/media/AudioModels.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/IView.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Builder::Commands {

using Tirnel::CollectionBase;
using ViewModels::Base;
using ViewModels::Element;
namespace Dialogue = ViewModels::GUI::Dialogue;

namespace {

// The dialogue id that is stopped when a conversation or quiz is deleted, and the fallback when a
// restored quiz names no dialogue of its own.
constexpr std::string_view KivtabDialogueId = "Conversation_Kivtab";

// A view that does not implement IDestroyableView is left as it is.
void DestroyView(ViewModels::Viewable& viewable) {
    if (const auto view = Cast<Views::IDestroyableView>(viewable.GetView())) {
        view->Destroy();
    }
}

// For callers that cannot build their command without an engine. ConversationManagerOf below lets
// a missing engine pass as null instead.
Zarar::Interfaces::IEngine& EngineOf(const Base& viewModel) {
    return Require(viewModel.GetEngineRoot(), "engine");
}

// Null when the object has no engine root, so callers test the result; the deletion then goes on
// without conversation bookkeeping.
Ptr<Zarar::Interfaces::IConversationManager> ConversationManagerOf(const Base& viewModel) {
    const Ptr<Zarar::Interfaces::IEngine> engine = viewModel.GetEngineRoot();
    return engine ? engine->GetConversationManager() : nullptr;
}

} // namespace

// The parent is captured now because Execute clears it on the object, and Reverse has to hand the
// old one back.
void DeleteCommand::Init(Base& viewModel) {
    _baseViewModel = &viewModel;
    _baseViewModelParent = viewModel.GetParent();
}

// An index of -1 stands both for no collection and for an object that is not in it; either way
// BaseCanExecute does not accept the collection as a place. The index dates from the command's
// creation, and Reverse falls back on it when no removal has been recorded.
void DeleteCommand::SetCollection(Ptr<CollectionBase> collection) {
    _collection = collection;
    _viewModelIndex = collection ? collection->IndexOfBaseItem(_baseViewModel) : -1;
}

// The counterpart of SetCollection for an object that is the value of one property. A null
// property is accepted here and makes BaseCanExecute refuse the place later.
void DeleteCommand::SetParent(Ptr<DependencyObject> parent, const DependencyProperty* parentProperty) {
    _parent = parent;
    _parentProperty = parentProperty;
}

// A property wins over the collection: if the parent holds the object in one of its dependency
// properties, that place is recorded and the collection passed in is ignored. The collection
// counts when the parent is no dependency object or none of its properties holds the object.
void DeleteCommand::RecordPlace(Ptr<CollectionBase> collection) {
    const Ptr<DependencyObject> parent = Cast<DependencyObject>(_baseViewModel->GetParent());
    if (const DependencyProperty* property = parent ? FindDependencyProperty(*parent, *_baseViewModel) : nullptr) {
        SetParent(parent, property);
    } else {
        SetCollection(collection);
    }
}

// Finds which property of the owner holds this very object, compared by identity and not by equal
// content. The result is null when none does. If two properties hold it, there is no single place
// to clear and restore, so it throws instead of taking the first.
const DependencyProperty* DeleteCommand::FindDependencyProperty(const DependencyObject& viewModel,
                                                                const DependencyObject& value) {
    const DependencyProperty* found = nullptr;
    for (const DependencyProperty* property : viewModel.GetDependencyProperties()) {
        const Kit::Value held = viewModel.GetValueAnyType(*property);
        if (held.GetObject() == &value) {
            if (found) {
                throw InvalidOperationException("Sequence contains more than one matching element");
            }
            found = property;
        }
    }
    return found;
}

// Deletable means having a known place: a collection that contained the object when it was
// recorded, or an owner's property that may be written. With no collection and a write-protected
// property the answer is no.
bool DeleteCommand::BaseCanExecute() {
    if (_collection && _viewModelIndex >= 0) {
        return true;
    }
    return _parent && _parentProperty && !_parentProperty->IsWriteProtected();
}

bool DeleteCommand::CanExecute() {
    return BaseCanExecute();
}

// The index is found anew at each run: other deletions of one composite, or an undone move, may have shifted the
// object since the command was made.
void DeleteCommand::Execute() {
    // The scope is read before the object is removed and its parent cleared, so it is the one that
    // belongs to the object's present place.
    Base& viewModel = *_baseViewModel;
    const Ptr<Zarar::Core::HierarchicalDictionary> scope = viewModel.GetLookupToRegisterSelf();
    if (_collection) {
        const int index = _collection->IndexOfBaseItem(&viewModel);
        // Thrown before this method has changed anything, so the parent, the scope and the deleted
        // mark stay as they were.
        if (index < 0) {
            throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size "
                                              "of the collection.\nParameter name: index");
        }
        // Kept for Reverse, as it can differ from the index at creation. If the command was made
        // with the object at 3 and a sibling at 1 was deleted first, the object is found at 2
        // here, and undo inserts it at 2.
        _removedAt = index;
        _collection->RemoveAt(index);
    }
    // The property case: an empty value clears the slot, and Reverse writes the object back into
    // the same property.
    if (const Ptr<DependencyObject> parent = _parent) {
        parent->SetValueAnyType(*_parentProperty, Kit::Value());
    }
    // Tested first so that an object that is already inactive is not deactivated a second time.
    if (viewModel.IsActive()) {
        viewModel.Deactivate();
    }
    viewModel.UpdateParent(nullptr);
    // The mark that DeleteCommandCommunicationService::IsDeleted reads; Reverse takes it off
    // again.
    Core::AttachedProperties::IsDeleted.SetValue(viewModel, true);
    // Only the object's own scope is left, and only when the object still stands there under its id.
    _leftScope = nullptr;
    if (scope && Zarar::Helpers::LookupHelper::ShouldBeRegistered(viewModel)) {
        _leftScope = scope;
        // Another object may stand under the same id in this scope. Removing by id without
        // comparing would unregister that one instead.
        if (scope->FindOwn(viewModel.GetId()) == &viewModel) {
            scope->Remove(viewModel.GetId());
        }
    }
}

// Restores what Execute took away. The mark and the parent come first, so the object already has
// its parent when the collection or property receives it; activation waits until it is back in
// place, and registration comes last.
void DeleteCommand::Reverse() {
    Base& viewModel = *_baseViewModel;
    Core::AttachedProperties::IsDeleted.RemoveValue(viewModel);
    viewModel.UpdateParent(_baseViewModelParent);
    if (_collection) {
        _collection->InsertBaseItem(_removedAt >= 0 ? _removedAt : _viewModelIndex, &viewModel);
    }
    if (const Ptr<DependencyObject> parent = _parent) {
        parent->SetValueAnyType(*_parentProperty, Kit::Value(Ptr<DependencyObject>(&viewModel)));
    }
    ActivateRestored(viewModel);
    // Joining the parent may have registered the object again already; it is never registered twice.
    if (const Ptr<Zarar::Core::HierarchicalDictionary> scope = _leftScope) {
        // An id that another object has taken in the meantime is also left alone: the present
        // holder keeps its registration.
        if (!scope->FindOwn(viewModel.GetId())) {
            scope->Add(viewModel.GetId(), viewModel);
        }
    }
}

// A separate step so that a subclass can decide whether a restored object becomes active;
// StateDeleteCommand replaces it.
void DeleteCommand::ActivateRestored(Base& viewModel) {
    if (!viewModel.IsActive()) {
        viewModel.Activate();
    }
}

// Ends the life of the object itself, not merely its place in the simulation. Reverse relies on
// this not having run.
void DeleteCommand::FinalExecute() {
    _baseViewModel->Destroy();
}

// Visibility is noted when the command is made. A viewable that was hidden at that moment is
// neither hidden by Execute nor shown by Reverse.
void ViewableDeleteCommand::Init(ViewModels::Viewable& viewable) {
    Super::Init(viewable);
    _isShown = viewable.IsShown();
}

void ViewableDeleteCommand::Execute() {
    auto& viewable = static_cast<ViewModels::Viewable&>(GetViewModel());
    // Hiding comes before the base deletion, while the viewable still has its parent and is still
    // registered.
    if (_isShown && viewable.IsShown()) {
        viewable.Hide();
    }
    Super::Execute();
}

void ViewableDeleteCommand::Reverse() {
    Super::Reverse();
    auto& viewable = static_cast<ViewModels::Viewable&>(GetViewModel());
    // Showing waits for the base step, which has by now restored the parent, the place and the
    // activation.
    if (_isShown && !viewable.IsShown()) {
        viewable.Show();
    }
}

// The parent element's child collection is offered as the place, but RecordPlace prefers a
// property that holds the element. An element with neither gets no place, and CanExecute then
// refuses it.
void ElementDeleteCommand::Init(Element& element) {
    Super::Init(element);
    const Ptr<Element> parentElement = element.GetParentElement();
    RecordPlace(parentElement ? Ptr<CollectionBase>(parentElement->GetElements()) : nullptr);
}

// Three conditions must hold together: a known place, not being one of the engine's scenes, and a
// source id unless the element is a placeholder. A child with a place but an empty source id is
// therefore refused, while a placeholder in the same position is accepted. Without an engine the
// scene test has nothing to refuse.
bool ElementDeleteCommand::CanExecute() {
    auto& element = static_cast<Element&>(GetViewModel());
    const Ptr<Zarar::Interfaces::IEngine> engine = element.GetEngineRoot();
    const auto scenes = engine ? engine->GetScenes() : nullptr;
    const bool isScene = scenes && scenes->ContainsBaseItem(&element);
    return BaseCanExecute() && !isScene && (!element.GetSourceId().empty() || Is<ViewModels::Placeholder>(element));
}

void ElementDeleteCommand::Execute() {
    Super::Execute();
    auto& element = static_cast<Element&>(GetViewModel());
    const Ptr<Views::ElementView> view = Cast<Views::ElementView>(element.GetView());
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    // The game object is switched off and kept rather than destroyed, so that undo can bring back
    // the same one. A view still loading from its source id, or one without a game object, has
    // nothing finished to keep, and its view is destroyed below instead.
    if (object && !view->IsLoadingFromSourceId()) {
        _keptObject = object;
        // Remembers the object's own switch, not whether its parents are active, so an object that
        // was off before the deletion stays off after undo.
        _wasKeptObjectActive = object->IsActiveSelf();
        object->SetActive(false);
        return;
    }
    DestroyView(element);
}

// The kept game object gets its earlier state back before the base step, because that step may
// activate and show the element. Clearing the reference first lets the next Execute decide afresh
// whether there is something to keep.
void ElementDeleteCommand::Reverse() {
    if (const Ptr<Kelvo::GameObject> object = _keptObject) {
        _keptObject = nullptr;
        object->SetActive(_wasKeptObjectActive);
    }
    Super::Reverse();
}

// Deletes the element that a placeholder currently shows. Besides the element, the placeholder's
// item id and change mark must go, or it would still name an item it no longer holds. The
// placeholder is looked up before the base step, which clears the element's parent, and a missing
// one throws before anything has changed.
void CurrentElementDeleteCommand::Execute() {
    const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(GetViewModel().GetParent());
    if (!placeholder) {
        throw Core::Exceptions::BuilderException("Cannot find parent placeholder.");
    }
    _placeholder = placeholder;
    // The raw value: an id that was never set must stay unset, not become an empty text.
    _itemId = placeholder->GetValueAnyType(ViewModels::Placeholder::ItemIdProperty);
    // Saved at each run together with the id, so a redo records the values that hold at that time.
    _hasOwnChanges = placeholder->HasOwnChanges();
    Super::Execute();
    placeholder->SetValueAnyType(ViewModels::Placeholder::ItemIdProperty, Kit::Value());
    placeholder->Set(ViewModels::Placeholder::HasOwnChangesProperty, false);
}

// The id and the change mark go back first, so the element returns to a placeholder that already
// names it. If the placeholder cannot be reached, just the base restoration runs.
void CurrentElementDeleteCommand::Reverse() {
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(_placeholder.Get())) {
        placeholder->SetValueAnyType(ViewModels::Placeholder::ItemIdProperty, _itemId);
        placeholder->Set(ViewModels::Placeholder::HasOwnChangesProperty, _hasOwnChanges);
    }
    Super::Reverse();
}

/// The kinds that record only a collection and need nothing more.
#define SIMPLE_DELETE_COMMAND(Name, Base) \
    class Name : public Base {            \
        PLAIN_OBJECT(Name, Base)          \
    }

// These classes add no behaviour to DeleteCommand; they give each kind of deletion its own runtime
// type. The creators further down record the place that each one empties.
SIMPLE_DELETE_COMMAND(MissionDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(TaskDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(ContentDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(FieldDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(MixtureDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(SubstanceDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(AssociatedSubstanceDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(RuleConditionDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(SubstanceTypeDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(RuleDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(ReagentDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(ImageDeleteCommand, DeleteCommand);
SIMPLE_DELETE_COMMAND(ActionOrConditionDeleteCommand, DeleteCommand);

#undef SIMPLE_DELETE_COMMAND

/// The element no longer shows a group that is gone, and shows it again when it is back.
class StateGroupDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(StateGroupDeleteCommand, DeleteCommand)

public:
    void Init(Base& group) {
        Super::Init(group);
        // Remembered at creation because Execute clears the group's parent, and the element has to
        // be told after the group has left it.
        _element = group.GetParentElement();
    }

    void Execute() override {
        Super::Execute();
        PublishActiveStates();
    }

    void Reverse() override {
        Super::Reverse();
        PublishActiveStates();
    }

private:
    // Called after the base step in both directions, so the element works out its active states
    // from the groups it holds at that point.
    void PublishActiveStates() const {
        if (const Ptr<Element> element = _element) {
            element->UpdateActiveStates();
        }
    }

    Weak<Element> _element;
};

/// Only a group's current state is active: a deleted current state leaves the group without one, and comes back as
/// its current state when the group has not taken another since; any other state comes back inactive.
class StateDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(StateDeleteCommand, DeleteCommand)

public:
    void Init(Base& state) {
        Super::Init(state);
        _group = state.GetParent<ViewModels::StateGroup>();
    }

    void Execute() override {
        const Ptr<ViewModels::StateGroup> group = _group;
        // Must be read before the base removal, after which the group may no longer report this
        // state as current. It is set anew at each run, so a redo goes by what is current then.
        _wasCurrent = group && group->GetCurrentState() == &GetViewModel();
        Super::Execute();
        // A true flag also proves that the group exists, so it needs no test of its own here.
        if (_wasCurrent) {
            group->SetCurrentState(nullptr);
        }
    }

protected:
    // Takes the place of the base activation and does not call it, since that would activate a
    // state that was not current. Example: state A is current and deleted, B is then chosen, and
    // undo finds B in place, so A returns without being activated.
    void ActivateRestored(Base& viewModel) override {
        const Ptr<ViewModels::StateGroup> group = _group;
        if (_wasCurrent && group && !group->GetCurrentState()) {
            group->SetCurrentState(Cast<ViewModels::State>(&viewModel));
        }
    }

private:
    Weak<ViewModels::StateGroup> _group;
    bool _wasCurrent = false;
};

/// A scene of the engine, but never the one being shown.
class SceneDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(SceneDeleteCommand, DeleteCommand)

public:
    // The current scene is looked up each time this is asked, so switching scenes changes the
    // answer. Without an engine the recorded place alone decides.
    bool CanExecute() override {
        const Ptr<Zarar::Interfaces::IEngine> engine = GetViewModel().GetEngineRoot();
        const auto scenes = engine ? engine->GetScenes() : nullptr;
        return BaseCanExecute() && !(scenes && scenes->GetCurrentScene() == &GetViewModel());
    }
};

/// A page of a GUI screen; its view goes first.
class GUIPageDeleteCommand : public ViewableDeleteCommand {
    PLAIN_OBJECT(GUIPageDeleteCommand, ViewableDeleteCommand)

public:
    void Execute() override {
        DestroyView(static_cast<ViewModels::Viewable&>(GetViewModel()));
        Super::Execute();
    }
};

/// A GUI item in a panel or held by another item; a whole GUI screen is never deleted this way.
class GUIBaseDeleteCommand : public ViewableDeleteCommand {
    PLAIN_OBJECT(GUIBaseDeleteCommand, ViewableDeleteCommand)

public:
    // Set by CreateGUIBaseDelete, which records no place for a screen.
    bool IsGUIScreen = false;

    bool CanExecute() override { return !IsGUIScreen && BaseCanExecute(); }
    void Execute() override {
        DestroyView(static_cast<ViewModels::Viewable&>(GetViewModel()));
        Super::Execute();
    }
};

/// Deletes through the conversation manager's bookkeeping: the shown conversation stops first.
class ConversationDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(ConversationDeleteCommand, DeleteCommand)

public:
    // The creator records neither a collection nor a property for a plain conversation, so the
    // test for a known place would refuse it. Execute then has no slot to empty and does the
    // manager's bookkeeping, the detaching and the unregistering.
    bool CanExecute() override { return true; }
    void Execute() override {
        // The manager is found through the view model's engine root, so this has to happen while
        // the conversation is still attached. Reverse mirrors it: attach first, then tell the
        // manager.
        PrepareConversation();
        Super::Execute();
    }
    void Reverse() override {
        Super::Reverse();
        UnprepareConversation();
    }

protected:
    // The running dialogue is stopped before the conversation is removed under its id. The quiz
    // command overrides both this and the step below with its own way of stopping and starting.
    virtual void PrepareConversation() {
        if (const auto manager = ConversationManagerOf(GetViewModel())) {
            manager->StopConversation(std::string(KivtabDialogueId));
            manager->RemoveConversation(GetViewModel().GetId());
        }
    }
    virtual void UnprepareConversation() {
        if (const auto manager = ConversationManagerOf(GetViewModel())) {
            // The cast holds because the creator makes this class for a Conversation, and the quiz
            // subclass overrides the method.
            manager->ResetConversation(static_cast<Dialogue::Conversation&>(GetViewModel()));
        }
    }
};

/// An option of a conversation: the shown conversation is rebuilt with the options that remain.
class ConversationOptionDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(ConversationOptionDeleteCommand, DeleteCommand)

public:
    // Set by CreateOptionDelete when the option's parent is a conversation. CanExecute requires
    // it, and Rebuild uses it without a further test, so a run presupposes that CanExecute held.
    Weak<Dialogue::Conversation> Conversation;

    bool CanExecute() override { return Conversation.Get() && BaseCanExecute(); }
    void Execute() override {
        Rebuild([this] { Super::Execute(); });
    }
    void Reverse() override {
        Rebuild([this] { Super::Reverse(); });
    }

private:
    // Takes the conversation out of the manager, applies the change to its options, and resets it
    // afterwards, so the reset works with the new set of options. Delete and undo share this frame
    // and differ just in the change they pass. Without a manager the change is still made.
    template <class Change>
    void Rebuild(Change change) {
        const Ptr<Dialogue::Conversation> conversation = Conversation.Get();
        const auto manager = ConversationManagerOf(*conversation);
        if (manager) {
            manager->RemoveConversation(conversation->GetId());
        }
        change();
        if (manager) {
            manager->ResetConversation(*conversation);
        }
    }
};

/// A quiz of a quiz block. The conversation manager comes from the quiz's own engine, which holds the same one
/// whether or not the quiz belongs to a block.
class MultipleChoiceQuizDeleteCommand : public ConversationDeleteCommand {
    PLAIN_OBJECT(MultipleChoiceQuizDeleteCommand, ConversationDeleteCommand)

public:
    // True when CreateQuizDelete found the quiz in a block and recorded that block's quizzes as
    // its place.
    bool HasBlock = false;

    // A quiz outside every block has no place to look for, so it may go without one; a quiz of a
    // block needs a valid index.
    bool CanExecute() override { return !HasBlock || GetViewModelIndex() >= 0; }

protected:
    // Unlike the base class, this stops the dialogue without removing the quiz from the manager
    // under its id.
    void PrepareConversation() override {
        if (const auto manager = ConversationManagerOf(GetViewModel())) {
            manager->StopConversation(std::string(KivtabDialogueId));
        }
    }
    // Starts the quiz again in a dialogue, where the base class would reset the conversation.
    void UnprepareConversation() override {
        auto& quiz = static_cast<Dialogue::MultipleChoiceQuiz&>(GetViewModel());
        if (const auto manager = ConversationManagerOf(quiz)) {
            // Two cases end at the default id: a dialogue id that was never set, through value_or,
            // and one that is set but empty, through the test in the call below.
            const std::string dialogueId = quiz.GetCurrentGUIDialogueId().value_or(std::string(KivtabDialogueId));
            manager->StartConversation(dialogueId.empty() ? std::string(KivtabDialogueId) : dialogueId, quiz.GetId(),
                                       quiz.GetSentence(), true, nullptr, true);
        }
    }
};

/// A quiz block and the engine's reference to it.
class QuizBlockDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(QuizBlockDeleteCommand, DeleteCommand)

public:
    // CreateQuizBlockDelete fills these three together when it finds the engine's reference to the
    // block. An index of -1 means that none was found.
    Ref<Tirnel::CollectionBase> References;
    Ref<ViewModels::QuizBlockReference> Reference;
    int ReferenceIndex = -1;

    // Both halves must be known: the reference in its list and the block in its own collection.
    bool CanExecute() override { return ReferenceIndex >= 0 && Reference && GetViewModelIndex() >= 0; }
    void Execute() override {
        Super::Execute();
        // Searched by identity, so the right entry goes even if the list has shifted since the
        // command was made; a reference that is no longer there is skipped.
        if (const int index = References->IndexOfBaseItem(Reference); index >= 0) {
            References->RemoveAt(index);
        }
        // The base step handles the block alone, so the reference's activation is managed here.
        if (Reference->IsActive()) {
            Reference->Deactivate();
        }
    }
    // The block returns first, so the reference is inserted and activated when the block it points
    // to is back.
    void Reverse() override {
        Super::Reverse();
        References->InsertBaseItem(ReferenceIndex, Reference);
        if (!Reference->IsActive()) {
            Reference->Activate();
        }
    }
    void FinalExecute() override {
        Super::FinalExecute();
        // The base step destroys the block; the reference was taken out along with it and has to
        // end with it.
        Reference->Destroy();
    }
};

/// A voice lives in the engine's model alone: the voice manager is told to read the voices again.
class VoiceDeleteCommand : public Command {
    PLAIN_OBJECT(VoiceDeleteCommand, Command)

public:
    void Init(Zarar::Interfaces::IEngine& engine, Model::VoiceModel& voiceModel) {
        _engine = &engine;
        _voiceModel = &voiceModel;
        // Stays -1 when the engine has no voice data or the voice is not in its list; CanExecute
        // and CanReverse both go by this.
        _voiceModelIndex = Voices() ? Voices()->IndexOf(&voiceModel) : -1;
    }

    bool CanExecute() override { return _voiceModelIndex >= 0; }
    bool CanReverse() override { return _voiceModelIndex >= 0; }
    void Execute() override {
        // Relies on CanExecute: an index of 0 or more shows that the voice list existed when the
        // command was made.
        Voices()->Remove(_voiceModel);
        Refresh();
    }
    void Reverse() override {
        const auto voices = Voices();
        // The index is capped at the list's present length, as other voices may have gone since.
        // With 4 recorded and two voices left, the voice goes in at 2, the end of the list.
        voices->Insert(std::min(_voiceModelIndex, voices->GetCount()), _voiceModel);
        Refresh();
    }
    // The command detaches no view model, so there is nothing to destroy here.
    void FinalExecute() override {}
    void FinalReverse() override {}

private:
    // Null as soon as one link is absent: the engine, its model or the voice data.
    Ptr<List<Model::VoiceModel>> Voices() const {
        const Ptr<Zarar::Interfaces::IEngine> engine = _engine;
        const Ptr<Model::EngineModel> model = engine ? engine->GetModel() : nullptr;
        return model && model->VoiceManagerData ? Ptr<List<Model::VoiceModel>>(model->VoiceManagerData->Voices)
                                                : nullptr;
    }
    // Comes after the list has changed, so the manager reads the new content. Callers have just
    // used the list, so the engine, its model and the voice data are there; the manager alone may
    // be absent.
    void Refresh() const {
        const Ptr<Zarar::Interfaces::IEngine> engine = _engine;
        if (const auto manager = engine->GetVoiceManager()) {
            manager->RefreshVoices(*engine->GetModel()->VoiceManagerData);
        }
    }

    Weak<Zarar::Interfaces::IEngine> _engine;
    // Holds the voice while it is out of the list, so that Reverse can insert the same one.
    Ref<Model::VoiceModel> _voiceModel;
    int _voiceModelIndex = -1;
};

namespace {

Ptr<CollectionBase> ParentCollection(const Base& viewModel) {
    return Cast<CollectionBase>(viewModel.GetParent());
}

// For kinds whose parent is itself the collection. If the parent is something else, the command is
// still returned, but with a null collection and an index of -1, so it has no place to delete
// from.
template <class T>
Ref<T> WithParentCollection(Base& viewModel) {
    const Ref<T> command = Make<T>(viewModel);
    command->SetCollection(ParentCollection(viewModel));
    return command;
}

// Its owner holds the collection under a name; or the parent is the collection itself.
template <class T, class Owner, class Getter>
Ref<Interfaces::ICommand> WithOwnerCollection(Base& viewModel, Getter getter) {
    const Ref<T> command = Make<T>(viewModel);
    // The parent as a collection is tried first; the getter is called when the parent is the
    // expected owner. When neither fits, no place is recorded and BaseCanExecute stays false.
    if (const Ptr<CollectionBase> collection = ParentCollection(viewModel)) {
        command->SetCollection(collection);
    } else if (const Ptr<Owner> owner = Cast<Owner>(viewModel.GetParent())) {
        command->SetCollection((owner.Get()->*getter)());
    }
    return command;
}

// A page whose parent is not a screen gets a command without a place, which BaseCanExecute
// refuses.
Ref<Interfaces::ICommand> CreateGUIPageDelete(ViewModels::GUI::GUIPage& page) {
    const Ref<GUIPageDeleteCommand> command = Make<GUIPageDeleteCommand>(page);
    if (const auto screen = Cast<ViewModels::GUI::GUIScreen>(page.GetParent())) {
        command->SetCollection(screen->GetGUIPages());
    }
    return command;
}

// The panel test has to come before the general one: a panel is a dependency object too, but it
// keeps its items in a collection, where a search through its properties would not find them. An
// item whose owner holds it in no property gets a null property and cannot be deleted.
Ref<Interfaces::ICommand> CreateGUIBaseDelete(ViewModels::Viewable& item) {
    const Ref<GUIBaseDeleteCommand> command = Make<GUIBaseDeleteCommand>(item);
    if (Is<ViewModels::GUI::GUIScreen>(item)) {
        command->IsGUIScreen = true;
    } else if (const auto panel = Cast<ViewModels::GUI::GUIPanel>(item.GetParent())) {
        command->SetCollection(panel->GetGUIChildren());
    } else if (const auto owner = Cast<DependencyObject>(item.GetParent())) {
        command->SetParent(owner, DeleteCommand::FindDependencyProperty(*owner, item));
    }
    return command;
}

// Having a placeholder as parent is not enough: the placeholder must name this very element as its
// current one. Other elements take the ordinary path, where RecordPlace finds their place.
Ref<Interfaces::ICommand> CreateElementDelete(Element& element) {
    const auto placeholder = Cast<ViewModels::Placeholder>(element.GetParent());
    if (placeholder && placeholder->GetCurrentElement() == &element) {
        return Make<CurrentElementDeleteCommand>(element);
    }
    return Make<ElementDeleteCommand>(element);
}

// For an option outside a conversation neither the conversation nor a collection is set, and
// CanExecute answers no.
Ref<Interfaces::ICommand> CreateOptionDelete(ViewModels::ConversationOption& option) {
    const Ref<ConversationOptionDeleteCommand> command = Make<ConversationOptionDeleteCommand>(option);
    if (const auto conversation = Cast<Dialogue::Conversation>(option.GetParent())) {
        command->Conversation = conversation;
        command->SetCollection(conversation->GetOptions());
    }
    return command;
}

Ref<Interfaces::ICommand> CreateQuizDelete(Dialogue::MultipleChoiceQuiz& quiz) {
    const Ref<MultipleChoiceQuizDeleteCommand> command = Make<MultipleChoiceQuizDeleteCommand>(quiz);
    const auto references = EngineOf(quiz).GetQuizBlockReferences();
    const auto blocks = references ? references->GetQuizBlockCollection() : nullptr;
    if (blocks) {
        // The block is found by looking for the quiz in each block's list, not through the quiz's
        // parent, and the first match ends the search. With no match HasBlock stays false, which
        // leaves the quiz deletable without a place.
        for (const Ptr<ViewModels::QuizBlock>& block : *blocks) {
            if (block->GetQuizzes() && block->GetQuizzes()->ContainsBaseItem(&quiz)) {
                command->HasBlock = true;
                command->SetCollection(block->GetQuizzes());
                break;
            }
        }
    }
    return command;
}

Ref<Interfaces::ICommand> CreateQuizBlockDelete(ViewModels::QuizBlock& block) {
    const Ref<QuizBlockDeleteCommand> command = Make<QuizBlockDeleteCommand>(block);
    if (const auto references = EngineOf(block).GetQuizBlockReferences()) {
        // The first reference that points to this very block is taken. Empty entries are passed
        // over but still count, so the index is the true position in the list.
        for (int i = 0; i < references->GetCount(); ++i) {
            const Ptr<ViewModels::QuizBlockReference> reference = references->GetItem(i);
            if (reference && reference->GetQuizBlock() == &block) {
                command->References = references;
                command->Reference = reference;
                command->ReferenceIndex = i;
                break;
            }
        }
        // Set even when no reference was found; ReferenceIndex is then still -1, and that alone
        // keeps the command from running.
        command->SetCollection(references->GetQuizBlockCollection());
    }
    return command;
}

Ref<Interfaces::ICommand> CreateReferenceDelete(
    Core::TaskCommunicationItemReferences::TaskCommunicationItemReference& reference) {
    const Ref<CompositeCommand> composite = Make<CompositeCommand>();
    // A reference stands for several actions and conditions. Each gets the command that its own
    // type calls for, in the listed order, and the composite gathers them into one. An empty list
    // gives an empty composite.
    for (const Ref<Base>& item : reference.GetActionsAndConditions()) {
        composite->GetCommands().push_back(DeleteCommandCreator::Create(item));
    }
    return composite;
}

} // namespace

namespace ActionOrConditionDeleteCommandCreator {

namespace {

// An action or condition sits in a composite of its kind, or in a property of its owner.
template <class Composite, class Items>
Ref<Interfaces::ICommand> Create(Base& item, Items items) {
    // The composite is tried first, since its items sit in a list. Another owner is searched for
    // the property that holds the item; if none does, the recorded property is null and the
    // command cannot run.
    const Ref<ActionOrConditionDeleteCommand> command = Make<ActionOrConditionDeleteCommand>(item);
    if (const Ptr<Composite> composite = Cast<Composite>(item.GetParent())) {
        command->SetCollection((composite.Get()->*items)());
    } else if (const Ptr<DependencyObject> owner = Cast<DependencyObject>(item.GetParent())) {
        command->SetParent(owner, DeleteCommand::FindDependencyProperty(*owner, item));
    }
    return command;
}

} // namespace

Ref<Interfaces::ICommand> CreateActionDeleteCommand(ViewModels::Action& action) {
    return Create<ViewModels::Actions::CompositeAction>(action, &ViewModels::Actions::CompositeAction::GetActions);
}

Ref<Interfaces::ICommand> CreateConditionDeleteCommand(ViewModels::Conditions::Condition& condition) {
    return Create<ViewModels::Conditions::CompositeCondition>(
        condition, &ViewModels::Conditions::CompositeCondition::GetConditions);
}

} // namespace ActionOrConditionDeleteCommandCreator

namespace DeleteCommandCreator {

// The first matching type wins, so the order of these tests is part of the result. Narrow types
// must stand before the broader ones they derive from, such as Element before Viewable and
// Viewable before Base; moving a broad test up would give special kinds the plain command and lose
// their extra steps. A new kind belongs above its base type.
Ref<Interfaces::ICommand> Create(Ptr<DependencyObject> dependencyObject) {
    using namespace ViewModels;
    DependencyObject& object = Require(dependencyObject, "dependencyObject");
    if (const auto page = Cast<GUI::GUIPage>(object)) {
        return CreateGUIPageDelete(*page);
    }
    if (const auto item = Cast<GUIBase>(object)) {
        return CreateGUIBaseDelete(*item);
    }
    if (const auto scene = Cast<Scene>(object)) {
        const Ref<SceneDeleteCommand> command = Make<SceneDeleteCommand>(*scene);
        // A scene's place is taken from the engine's own list and not from its parent; images
        // below are treated alike. Both therefore need an engine already when the command is made.
        command->SetCollection(EngineOf(*scene).GetScenes());
        return command;
    }
    if (const auto element = Cast<Element>(object)) {
        return CreateElementDelete(*element);
    }
    if (const auto mission = Cast<Mission>(object)) {
        return WithParentCollection<MissionDeleteCommand>(*mission);
    }
    if (const auto task = Cast<Task>(object)) {
        return WithParentCollection<TaskDeleteCommand>(*task);
    }
    if (const auto option = Cast<ConversationOption>(object)) {
        return CreateOptionDelete(*option);
    }
    if (const auto quiz = Cast<Dialogue::MultipleChoiceQuiz>(object)) {
        return CreateQuizDelete(*quiz);
    }
    if (const auto conversation = Cast<Dialogue::Conversation>(object)) {
        // No place is recorded; ConversationDeleteCommand does not ask for one.
        return Make<ConversationDeleteCommand>(*conversation);
    }
    if (const auto content = Cast<Content>(object)) {
        return WithParentCollection<ContentDeleteCommand>(*content);
    }
    if (const auto condition = Cast<Conditions::Condition>(object)) {
        return ActionOrConditionDeleteCommandCreator::CreateConditionDeleteCommand(*condition);
    }
    if (const auto action = Cast<Action>(object)) {
        return ActionOrConditionDeleteCommandCreator::CreateActionDeleteCommand(*action);
    }
    if (const auto ruleCondition = Cast<Rules::RuleCondition>(object)) {
        return WithParentCollection<RuleConditionDeleteCommand>(*ruleCondition);
    }
    if (const auto substanceType = Cast<Substances::SubstanceType>(object)) {
        return WithParentCollection<SubstanceTypeDeleteCommand>(*substanceType);
    }
    if (const auto rule = Cast<Rules::Rule>(object)) {
        return WithParentCollection<RuleDeleteCommand>(*rule);
    }
    if (const auto reagent = Cast<Rules::Reagent>(object)) {
        return WithParentCollection<ReagentDeleteCommand>(*reagent);
    }
    if (const auto image = Cast<Image>(object)) {
        const Ref<ImageDeleteCommand> command = Make<ImageDeleteCommand>(*image);
        command->SetCollection(EngineOf(*image).GetImages());
        return command;
    }
    if (const auto block = Cast<QuizBlock>(object)) {
        return CreateQuizBlockDelete(*block);
    }
    if (const auto voice = Cast<Voice>(object)) {
        // The command is given the model behind the view model, because the voice list it changes
        // is a list of models.
        return Make<VoiceDeleteCommand>(EngineOf(*voice), voice->GetModel<Model::VoiceModel>());
    }
    if (const auto field = Cast<Field>(object)) {
        return WithParentCollection<FieldDeleteCommand>(*field);
    }
    if (const auto group = Cast<StateGroup>(object)) {
        return WithOwnerCollection<StateGroupDeleteCommand, Element>(*group, &Element::GetStateGroups);
    }
    if (const auto state = Cast<State>(object)) {
        return WithOwnerCollection<StateDeleteCommand, StateGroup>(*state, &StateGroup::GetStates);
    }
    if (const auto mixture = Cast<Substances::Mixture>(object)) {
        return WithOwnerCollection<MixtureDeleteCommand, Container>(*mixture, &Container::GetMixtures);
    }
    if (const auto substance = Cast<Substances::Substance>(object)) {
        return WithOwnerCollection<SubstanceDeleteCommand, Substances::Mixture>(*substance,
                                                                                &Substances::Mixture::GetSubstances);
    }
    // This case and the one for Base below record no collection or property, so BaseCanExecute is
    // false for the new command unless a caller records a place.
    if (const auto viewable = Cast<Viewable>(object)) {
        return Make<ViewableDeleteCommand>(*viewable);
    }
    if (const auto associated = Cast<Rules::PhaseSeparation::AssociatedSubstance>(object)) {
        return WithParentCollection<AssociatedSubstanceDeleteCommand>(*associated);
    }
    if (const auto viewModel = Cast<Base>(object)) {
        return Make<DeleteCommand>(*viewModel);
    }
    if (const auto reference = Cast<Core::TaskCommunicationItemReferences::TaskCommunicationItemReference>(object)) {
        return CreateReferenceDelete(*reference);
    }
    // An unknown kind ends here with an exception and not with a null command, so Delete may
    // dereference the result at once.
    throw NotSupportedException("DeleteCommand doesn't support " + object.RuntimeType().GetName() + ".");
}

} // namespace DeleteCommandCreator

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

void DeleteCommandCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
}

void DeleteCommandCommunicationService::Delete(Ptr<DependencyObject> dependencyObject) {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    // Both are checked before a command is created, so a missing builder leaves the object
    // untouched.
    if (!builder || !builder->GetCommandService()) {
        throw Core::Exceptions::BuilderException("Builder is not available");
    }
    builder->GetCommandService()->Execute(*Commands::DeleteCommandCreator::Create(dependencyObject));
}

// Searches breadth first with a queue, beginning with the element itself, and stops at the first
// surface that holds something. Anything that is not an element gives false.
bool DeleteCommandCommunicationService::ContainsNonEmptySurface(Ptr<DependencyObject> dependencyObject) {
    const Ptr<ViewModels::Element> start = Cast<ViewModels::Element>(dependencyObject);
    if (!start) {
        return false;
    }
    std::deque<Ptr<ViewModels::Element>> queue{start};
    while (!queue.empty()) {
        const Ptr<ViewModels::Element> element = queue.front();
        queue.pop_front();
        const auto children = element->GetElements();
        // An empty surface does not end the search: with one empty surface and, deeper down,
        // another holding one item, the answer is still true.
        if (Is<ViewModels::Surface>(*element) && children && children->GetCount() > 0) {
            return true;
        }
        if (children) {
            for (const Ptr<ViewModels::Element>& child : *children) {
                queue.push_back(child);
            }
        }
        // The current element is queued besides the placeholder's children, so a filled surface
        // within the placeholder's content is found as well.
        if (const auto placeholder = Cast<ViewModels::Placeholder>(element)) {
            if (const Ptr<ViewModels::Element> current = placeholder->GetCurrentElement()) {
                queue.push_back(current);
            }
        }
    }
    return false;
}

// Looks at the direct children alone: a panel whose single child is an empty panel counts as not
// empty.
bool DeleteCommandCommunicationService::IsNonEmptyPanel(Ptr<DependencyObject> dependencyObject) {
    const auto panel = Cast<ViewModels::GUI::GUIPanel>(dependencyObject);
    return panel && panel->GetGUIChildren() && panel->GetGUIChildren()->GetCount() > 0;
}

// Reads the mark that DeleteCommand sets in Execute and removes in Reverse. Deleting a voice does
// not set it, because that command works on the model and not on the view model.
bool DeleteCommandCommunicationService::IsDeleted(Ptr<ViewModels::Base> viewModel) {
    return Core::AttachedProperties::IsDeleted.GetValue(Require(viewModel, "viewModel"));
}

} // namespace Zemra::Zarar::Builder::CommunicationServices

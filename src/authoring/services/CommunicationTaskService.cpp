/*
 * Finds the actions and conditions in the engine's lookup that start or wait for a conversation or
 * quiz block, and publishes the result on their task as attached reference lists. Initialize scans
 * the lookup once and then follows its add and remove events. Each match becomes an item with a
 * binding to its target, and a change of that binding comes back through
 * CommunicationChangedHandler. Scan, event and binding change all end in
 * RecalculateIsCommunication, which builds a task's lists from its items. The two maps, by task
 * and by object, describe the same items and must be changed together.
 */
#include "authoring/services/CommunicationTaskService.h"

#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/protocol/TaskCommunicationItemReferences.h"
#include "core/bindings/Binding.h"
#include "core/markup/MarkupExtensionContext.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/conditions/ProgressConditions.h"
#include "viewmodels/actions/dialogue/ConversationActions.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"

namespace Zemra::Zarar::Builder::Services {

using Core::TaskCommunicationItemReferences::TaskConversationReference;
using Core::TaskCommunicationItemReferences::TaskQuizBlockReference;
using ViewModels::Base;
using ViewModels::GUI::Dialogue::Conversation;
using Zarar::Core::MarkupExtensions::MarkupExtension;
using Zarar::Core::MarkupExtensions::MarkupExtensionContext;
using Zarar::Core::MarkupExtensions::Bindings::Binding;
using CommunicationItem = CommunicationTaskService::CommunicationInteractivityItem;

namespace {

/// The kinds that talk to the learner, and the path from each to what it talks with. A quiz-block start is
/// a kind of conversation start, so it comes first.
struct WatchedKind {
    // A plain function pointer lets the table below be constexpr, with one instance of IsOf for
    // each type.
    bool (*IsKind)(const Object& object);
    std::string_view Path;
};

template <class T>
bool IsOf(const Object& object) {
    return Is<T>(object);
}

// Create takes the first entry that matches, so order matters. If StartConversation stood before
// StartQuizBlock, a quiz-block start would be bound to "Conversation" instead of
// "TargetQuizBlock.QuizBlock".
constexpr std::array WatchedKinds{
    WatchedKind{&IsOf<ViewModels::Actions::StartQuizBlock>, "TargetQuizBlock.QuizBlock"},
    WatchedKind{&IsOf<ViewModels::Conditions::QuizBlockCompleted>, "QuizBlock.QuizBlock"},
    WatchedKind{&IsOf<ViewModels::Actions::StartConversation>, "Conversation"},
    WatchedKind{&IsOf<ViewModels::Conditions::ConversationShown>, "Conversation"},
};

// Decides what may stand between a watched object and its task: GetCorrespondTask gives up at the
// first ancestor that fails this test and is no task.
bool IsActionOrCondition(const Object& object) {
    return Is<ViewModels::Action>(object) || Is<ViewModels::Conditions::Condition>(object);
}

} // namespace

// Both objects are held weakly, so an item does not keep its task or action alive, and the getters
// can return null later.
void CommunicationItem::Init(ViewModels::Task& correspondTask, Base& actionOrCondition, std::string_view path) {
    _correspondTask = &correspondTask;
    _actionOrCondition = &actionOrCondition;
    // The action or condition itself is the parameter of the context, so the path starts from it.
    // For a conversation start the expression becomes "{Binding Conversation}".
    const MarkupExtensionContext context = MarkupExtensionContext::CreateFromParameter(
        correspondTask.GetEngineRoot(), Value(Ptr<Base>(&actionOrCondition)), false);
    _binding = Make<Binding>(context, "{Binding " + std::string(path) + "}", nullptr, true);
    _binding->Changed += {this, &CommunicationItem::OnBindingChanged};
}

// Null is the normal answer for the lookup's other objects: those that are no view model, have no
// fitting task, or match no watched kind. Callers skip them.
Ref<CommunicationItem> CommunicationItem::Create(Ptr<DependencyObject> dependencyObject) {
    const Ptr<Base> viewModel = Cast<Base>(dependencyObject);
    if (!viewModel) {
        return nullptr;
    }
    const Ptr<ViewModels::Task> task = GetCorrespondTask(*viewModel);
    if (!task) {
        return nullptr;
    }
    for (const WatchedKind& kind : WatchedKinds) {
        if (kind.IsKind(*viewModel)) {
            return Make<CommunicationItem>(*task, *viewModel, kind.Path);
        }
    }
    return nullptr;
}

// Climbs the parents until it meets a task. For task > action A > start S, the parent of S is A,
// which passes the test, and the next step returns the task. For task > start S, the task is the
// direct parent and the result is null. An ancestor of another sort in between also gives null.
Ptr<ViewModels::Task> CommunicationItem::GetCorrespondTask(IViewModel& viewModel) {
    const Ptr<IViewModel> parent = viewModel.GetParent();
    for (Ptr<IViewModel> ancestor = parent; ancestor; ancestor = ancestor->GetParent()) {
        if (const Ptr<ViewModels::Task> task = Cast<ViewModels::Task>(ancestor)) {
            return ancestor == parent ? nullptr : task;
        }
        if (!IsActionOrCondition(ancestor->AsDependencyObject())) {
            return nullptr;
        }
    }
    return nullptr;
}

// The binding is gone once ReleaseReferences has run; the item then reads as empty instead of
// failing.
Value CommunicationItem::GetBindingValue() const {
    return _binding ? _binding->GetValue() : Value();
}

// Null both for an unset target and for one of another type, so a null here does not mean that the
// item is empty. RecalculateIsCommunication tries GetQuizBlock next.
Ptr<Conversation> CommunicationItem::GetConversation() const {
    const Value value = GetBindingValue();
    return value.Is<Conversation>() ? value.As<Ptr<Conversation>>() : nullptr;
}

Ptr<ViewModels::QuizBlock> CommunicationItem::GetQuizBlock() const {
    const Value value = GetBindingValue();
    return value.Is<ViewModels::QuizBlock>() ? value.As<Ptr<ViewModels::QuizBlock>>() : nullptr;
}

bool CommunicationItem::IsEmpty() const {
    return GetBindingValue().IsNull();
}

void CommunicationItem::AddCommunicationChangedHandler(const Handler& handler) {
    _communicationChanged += handler;
}

void CommunicationItem::RemoveCommunicationChangedHandler(const Handler& handler) {
    _communicationChanged -= handler;
}

void CommunicationItem::OnBindingChanged(MarkupExtension& /*binding*/) {
    _communicationChanged(*this);
}

void CommunicationItem::ReleaseReferences() {
    // The handler comes off before TearDown, so nothing that happens while the binding is taken
    // apart can reach OnBindingChanged.
    if (_binding) {
        _binding->Changed -= {this, &CommunicationItem::OnBindingChanged};
        _binding->TearDown();
        _binding = nullptr;
    }
    _communicationChanged.Clear();
    Super::ReleaseReferences();
}

void CommunicationTaskService::Describe(TypeBuilder<CommunicationTaskService>& /*type*/) {}

void CommunicationTaskService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void CommunicationTaskService::Initialize() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (!lookup) {
        return;
    }
    // Items are added without recalculating, and the loop after this one handles each task once. A
    // task with five watched actions is thus computed once, not five times.
    for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
        // An object already tracked is skipped, since a second item for it would take its place in
        // _itemsByObject while the first stayed in the task's list.
        if (const Ref<CommunicationItem> item = CommunicationItem::Create(value);
            item && !_itemsByObject.Contains(item->GetActionOrCondition())) {
            AddCommunicationInteractivityItemToTask(*item, false);
        }
    }
    for (const auto& [task, items] : OrderedMap(_itemsByTask)) {
        RecalculateIsCommunication(*task);
    }
    lookup->ItemAddedToSelfOrChild += {this, &CommunicationTaskService::ItemAddedToSelfOrChildHandler};
    lookup->ItemRemovedFromSelfOrChild += {this, &CommunicationTaskService::ItemRemovedFromSelfOrChildHandler};
    _isSubscribed = true;
}

void CommunicationTaskService::Destroy() {
    // The flag stays false when Initialize found no lookup, and it is cleared here so that a
    // second call does not detach again.
    if (_isSubscribed) {
        _isSubscribed = false;
        if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
            lookup->ItemAddedToSelfOrChild -= {this, &CommunicationTaskService::ItemAddedToSelfOrChildHandler};
            lookup->ItemRemovedFromSelfOrChild -= {this, &CommunicationTaskService::ItemRemovedFromSelfOrChildHandler};
        }
    }
    // Walks a copy, because removing a task's last item also removes its entry from _itemsByTask.
    // With no items left, the recalculation takes both reference lists off the task.
    for (const auto& [task, items] : OrderedMap(_itemsByTask)) {
        for (const Ref<CommunicationItem>& item : items) {
            RemoveCommunicationInteractivityItemFromTask(*item, false);
        }
        RecalculateIsCommunication(*task);
    }
}

// Drops the maps only. The attached values on the tasks are cleared by Destroy, which needs these
// maps to find them and so has to run earlier.
void CommunicationTaskService::ReleaseReferences() {
    _itemsByTask.Clear();
    _itemsByObject.Clear();
    Super::ReleaseReferences();
}

void CommunicationTaskService::AddCommunicationInteractivityItemToTask(CommunicationItem& item, bool recalculate) {
    ViewModels::Task& task = Require(item.GetCorrespondTask(), "correspondTask");
    std::vector<Ref<CommunicationItem>>& items = _itemsByTask[&task];
    // Adding the same item again does not list it twice.
    if (std::ranges::find(items, &item) == items.end()) {
        items.emplace_back(&item);
    }
    _itemsByObject[item.GetActionOrCondition()] = &item;
    if (recalculate) {
        RecalculateIsCommunication(task);
    }
    item.AddCommunicationChangedHandler({this, &CommunicationTaskService::CommunicationChangedHandler});
}

void CommunicationTaskService::RemoveCommunicationInteractivityItemFromTask(CommunicationItem& item, bool recalculate) {
    // The maps may hold the last references to the item, so this one keeps it alive until the
    // method ends.
    const Ref<CommunicationItem> keep = &item;
    item.RemoveCommunicationChangedHandler({this, &CommunicationTaskService::CommunicationChangedHandler});
    const Ptr<ViewModels::Task> task = item.GetCorrespondTask();
    if (task) {
        if (std::vector<Ref<CommunicationItem>>* items = _itemsByTask.Find(task)) {
            std::erase(*items, keep);
            // An entry with an empty list is not kept. The pointer into the map must not be used
            // after the removal.
            if (items->empty()) {
                _itemsByTask.Remove(task);
            }
        }
    }
    // Done even when the task is already gone, so that the object does not stay marked as tracked.
    if (const Ptr<Base> actionOrCondition = item.GetActionOrCondition()) {
        _itemsByObject.Remove(actionOrCondition);
    }
    // Has to follow the erasure, or the item would be counted once more.
    if (recalculate && task) {
        RecalculateIsCommunication(*task);
    }
}

void CommunicationTaskService::RecalculateIsCommunication(ViewModels::Task& task) {
    // Groups the items by target. Two actions that start the same conversation give one reference
    // that lists both, while two different conversations give two references.
    OrderedMap<Ref<Conversation>, std::vector<Ref<Base>>> conversations;
    OrderedMap<Ref<ViewModels::QuizBlock>, std::vector<Ref<Base>>> quizBlocks;
    // A task whose last item was removed has no entry here. Both groups then stay empty, and the
    // code below clears its values.
    if (const std::vector<Ref<CommunicationItem>>* items = _itemsByTask.Find(&task)) {
        for (const Ref<CommunicationItem>& item : *items) {
            const Ptr<Base> actionOrCondition = item->GetActionOrCondition();
            if (!actionOrCondition || item->IsEmpty()) {
                continue;
            }
            if (const Ptr<Conversation> conversation = item->GetConversation()) {
                conversations[conversation].emplace_back(actionOrCondition);
            } else if (const Ptr<ViewModels::QuizBlock> quizBlock = item->GetQuizBlock()) {
                quizBlocks[quizBlock].emplace_back(actionOrCondition);
            }
        }
    }
    namespace Attached = Core::AttachedProperties;
    // Without conversations the value is removed rather than set to an empty list; quiz blocks are
    // treated the same way.
    if (conversations.IsEmpty()) {
        Attached::TaskConversationReferences.RemoveValue(task);
    } else {
        std::vector<Ref<TaskConversationReference>> references;
        for (const auto& [conversation, actionsAndConditions] : conversations) {
            references.push_back(Make<TaskConversationReference>(*conversation, actionsAndConditions));
        }
        Attached::TaskConversationReferences.SetValue(task, references);
    }
    if (quizBlocks.IsEmpty()) {
        Attached::TaskQuizBlockReferences.RemoveValue(task);
    } else {
        std::vector<Ref<TaskQuizBlockReference>> references;
        for (const auto& [quizBlock, actionsAndConditions] : quizBlocks) {
            references.push_back(Make<TaskQuizBlockReference>(*quizBlock, actionsAndConditions));
        }
        Attached::TaskQuizBlockReferences.SetValue(task, references);
    }
}

void CommunicationTaskService::ItemAddedToSelfOrChildHandler(const std::string& /*key*/, DependencyObject& value) {
    if (_itemsByObject.Contains(Cast<Base>(&value))) {
        return;
    }
    if (const Ref<CommunicationItem> item = CommunicationItem::Create(&value)) {
        AddCommunicationInteractivityItemToTask(*item, true);
    }
}

void CommunicationTaskService::ItemRemovedFromSelfOrChildHandler(const std::string& /*key*/, DependencyObject& value) {
    const Ptr<Base> viewModel = Cast<Base>(&value);
    if (!viewModel) {
        return;
    }
    if (const Ref<CommunicationItem>* item = _itemsByObject.Find(viewModel)) {
        // The pointer leads into _itemsByObject, and the removal deletes that entry, so the
        // reference is copied first.
        const Ref<CommunicationItem> found = *item;
        RemoveCommunicationInteractivityItemFromTask(*found, true);
    }
}

void CommunicationTaskService::CommunicationChangedHandler(CommunicationItem& item) {
    if (const Ptr<ViewModels::Task> task = item.GetCorrespondTask()) {
        RecalculateIsCommunication(*task);
    }
}

} // namespace Zemra::Zarar::Builder::Services

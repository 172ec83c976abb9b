/*
 * Turns a step up or down into an undoable move between places in lists. The service picks a
 * command by the item's runtime type, and that command works out both places once, during Init,
 * from the tree as it then stands. Execute and Reverse pass the same two places to Move in
 * opposite order, so the stored indices hold only while the lists keep the shape that the command
 * saw or left behind. Giving an element another parent is a separate command, which remembers
 * parents and a rotation instead of indices.
 */
#include "authoring/commands/MoveCommands.h"

#include "authoring/commands/CommandService.h"
#include "authoring/protocol/BuilderException.h"
#include "core/attached/AttachedProperties.h"
#include "platform/physics/Collider.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Builder::Commands {

using Models::Enums::MovementDirection;
using Tirnel::CollectionBase;
using ViewModels::Base;

namespace {

bool IsExternal(const Base& viewModel) {
    return Zarar::Core::AttachedProperties::IsExternal.GetValue(viewModel);
}

Ptr<Zarar::Interfaces::IViewModel> AsViewModel(const Ptr<CollectionBase>& collection) {
    return Cast<Zarar::Interfaces::IViewModel>(collection);
}

// Without a list there is no place, and a command that lacks a place can't be executed.
std::optional<MovementInfo> Place(Ptr<Zarar::Interfaces::IViewModel> parent, Ptr<CollectionBase> collection,
                                  int index) {
    if (!collection) {
        return std::nullopt;
    }
    return MovementInfo{parent, collection, index};
}

// A mission or task sits in a collection that is its parent and the place's parent.
std::optional<MovementInfo> PlaceInParentCollection(const Base& item) {
    const Ptr<CollectionBase> collection = Cast<CollectionBase>(item.GetParent());
    return collection ? Place(AsViewModel(collection), collection, collection->IndexOfBaseItem(&item)) : std::nullopt;
}

// Gives the neighbouring index in the same list, or none past either end. With three items, Down
// from 2 gives 3 and Up from 0 gives -1, and both are refused.
std::optional<MovementInfo> StepWithin(const MovementInfo& from, MovementDirection direction) {
    const int target = direction == MovementDirection::Down ? from.Index + 1 : from.Index - 1;
    if (target < 0 || target >= from.Collection->GetCount()) {
        return std::nullopt;
    }
    return MovementInfo{from.Parent, from.Collection, target};
}

// A task moves inside its own list while it can. Only at the edge does it go on to another
// mission, found through the owner of the task list and the list that owns that mission.
std::optional<MovementInfo> TaskTarget(const Base& task, const MovementInfo& from, MovementDirection direction) {
    if (auto within = StepWithin(from, direction)) {
        return within;
    }
    const Ptr<ViewModels::Mission> mission = Cast<ViewModels::Mission>(from.Collection->GetParent());
    const Ptr<CollectionBase> missions = mission ? Cast<CollectionBase>(mission->GetParent()) : nullptr;
    if (!missions) {
        return std::nullopt;
    }
    const int step = direction == MovementDirection::Down ? 1 : -1;
    // Missions that are external or have no task list are stepped over, not treated as the end. If
    // the second of three missions is external, Down from the last task of the first one lands in
    // the third.
    for (int i = missions->IndexOfBaseItem(mission) + step; i >= 0 && i < missions->GetCount(); i += step) {
        const Ptr<ViewModels::Mission> next = Cast<ViewModels::Mission>(missions->GetBaseItem(i));
        if (!next || IsExternal(*next) || !next->GetTasks()) {
            continue;
        }
        const Ptr<CollectionBase> tasks = next->GetTasks();
        // Going down enters at the top, going up enters at the bottom. The task isn't in that list
        // yet, so the full count is a valid index and means "after the last task".
        return MovementInfo{AsViewModel(tasks), tasks, direction == MovementDirection::Down ? 0 : tasks->GetCount()};
    }
    static_cast<void>(task);
    return std::nullopt;
}

// Actions and conditions: the same rule over their composites.
template <class Composite, class Items>
std::optional<MovementInfo> ItemPlace(const Base& item, Items items) {
    // The getter passed as `items` is what lets one template serve both actions and conditions. An
    // item whose parent is not a composite of the same family has no place and so can't be moved.
    const Ptr<Composite> parent = Cast<Composite>(item.GetParent());
    if (!parent) {
        return std::nullopt;
    }
    const Ptr<CollectionBase> list = (parent.Get()->*items)();
    return Place(parent, list, list ? list->IndexOfBaseItem(&item) : -1);
}

// Finds the target in three ways, tried in this order: out of the composite at its edge, into a
// neighbouring composite, or past a plain neighbour. The edge must be ruled out first, because the
// later steps read the neighbour by index.
template <class Composite, class Items>
std::optional<MovementInfo> ItemTarget(const std::optional<MovementInfo>& from, MovementDirection direction,
                                       Items items) {
    if (!from) {
        return std::nullopt;
    }
    const Ptr<Composite> parent = Cast<Composite>(from->Parent.Get());
    const int last = from->Collection->GetCount() - 1;
    const bool leaves = direction == MovementDirection::Down ? from->Index == last : from->Index == 0;
    if (leaves) {
        // An item at the edge of a composite that has no composite above it stays where it is.
        const Ptr<Composite> grand = parent ? Cast<Composite>(parent->GetParent()) : nullptr;
        if (!grand) {
            return std::nullopt;
        }
        const Ptr<CollectionBase> list = (grand.Get()->*items)();
        const int index = list->IndexOfBaseItem(parent);
        // The item lands right beside the composite it leaves. With that composite at index 2,
        // Down gives 3, just after it; Up gives 2, which puts the item before it and shifts the
        // composite to 3.
        return MovementInfo{grand, list, direction == MovementDirection::Down ? index + 1 : index};
    }
    const int neighbourIndex = direction == MovementDirection::Down ? from->Index + 1 : from->Index - 1;
    const Ptr<Composite> neighbour = Cast<Composite>(from->Collection->GetBaseItem(neighbourIndex));
    // An external composite is not entered; the item changes places with it as with any plain
    // neighbour.
    if (neighbour && !IsExternal(*neighbour) && (neighbour.Get()->*items)()) {
        const Ptr<CollectionBase> inner = (neighbour.Get()->*items)();
        // Down from A in the list A, G, B enters composite G at 0. Up from B, with two items in G,
        // enters at 2, behind them.
        return MovementInfo{neighbour, inner, direction == MovementDirection::Down ? 0 : inner->GetCount()};
    }
    return MovementInfo{from->Parent, from->Collection, neighbourIndex};
}

} // namespace

void MoveCommand::Init(Base& viewModel, std::optional<MovementInfo> from, std::optional<MovementInfo> to) {
    _viewModel = &viewModel;
    _from = std::move(from);
    _to = std::move(to);
}

// Also answers for CanReverse. The places are tested first, since a step that leads nowhere leaves
// the target unset, and Execute reads both places without a check.
bool MoveCommand::CanExecute() {
    return IsInitialized() && !IsExternal(*_viewModel);
}

// Serves both directions: Reverse calls it with the places swapped. Inside one list a single
// MoveItem is enough, and the parent stays as it is.
void MoveCommand::Move(const MovementInfo& from, const MovementInfo& to) {
    if (from.Parent.Get() == to.Parent.Get() && from.Collection == to.Collection) {
        from.Collection->MoveItem(from.Index, to.Index);
        return;
    }
    // Both indices stay right across two lists, because taking the item out of one doesn't shift
    // the other. On undo the source list is again the one without the item, so its old index fits.
    // The parent is already the new one when the item is inserted.
    from.Collection->RemoveBaseItem(_viewModel);
    _viewModel->UpdateParent(to.Parent.Get());
    to.Collection->InsertBaseItem(to.Index, _viewModel);
}

std::optional<MovementInfo> MoveMissionCommand::CreateFrom(const Base& mission) {
    return PlaceInParentCollection(mission);
}

std::optional<MovementInfo> MoveMissionCommand::CreateTo(const Base& mission, MovementDirection direction) {
    const std::optional<MovementInfo> from = CreateFrom(mission);
    // Missions have no neighbouring group to enter, so the first one can't go up and the last one
    // can't go down.
    return from ? StepWithin(*from, direction) : std::nullopt;
}

void MoveMissionCommand::Init(Base& mission, MovementDirection direction) {
    Super::Init(mission, CreateFrom(mission), CreateTo(mission, direction));
}

std::optional<MovementInfo> MoveTaskCommand::CreateFrom(const Base& task) {
    return PlaceInParentCollection(task);
}

std::optional<MovementInfo> MoveTaskCommand::CreateTo(const Base& task, MovementDirection direction) {
    const std::optional<MovementInfo> from = CreateFrom(task);
    return from ? TaskTarget(task, *from, direction) : std::nullopt;
}

void MoveTaskCommand::Init(Base& task, MovementDirection direction) {
    Super::Init(task, CreateFrom(task), CreateTo(task, direction));
}

std::optional<MovementInfo> MoveActionCommand::CreateFrom(const Base& action) {
    using Composite = ViewModels::Actions::CompositeAction;
    return ItemPlace<Composite>(action, &Composite::GetActions);
}

std::optional<MovementInfo> MoveActionCommand::CreateTo(const Base& action, MovementDirection direction) {
    using Composite = ViewModels::Actions::CompositeAction;
    return ItemTarget<Composite>(CreateFrom(action), direction, &Composite::GetActions);
}

void MoveActionCommand::Init(Base& action, MovementDirection direction) {
    // Both places are read before anything moves; CreateTo works out the present place again for
    // itself.
    Super::Init(action, CreateFrom(action), CreateTo(action, direction));
}

std::optional<MovementInfo> MoveConditionCommand::CreateFrom(const Base& condition) {
    using Composite = ViewModels::Conditions::CompositeCondition;
    return ItemPlace<Composite>(condition, &Composite::GetConditions);
}

std::optional<MovementInfo> MoveConditionCommand::CreateTo(const Base& condition, MovementDirection direction) {
    using Composite = ViewModels::Conditions::CompositeCondition;
    return ItemTarget<Composite>(CreateFrom(condition), direction, &Composite::GetConditions);
}

void MoveConditionCommand::Init(Base& condition, MovementDirection direction) {
    Super::Init(condition, CreateFrom(condition), CreateTo(condition, direction));
}

void ChangeElementParentCommand::Init(ViewModels::Element& element, ViewModels::Element& newParent) {
    _element = &element;
    _newParent = &newParent;
    // Stays null when the present parent is not an element, and CanExecute then refuses the
    // command.
    _oldParent = Cast<ViewModels::Element>(element.GetParent());
    _initialRotation = element.GetRotation();
}

// The new parent must be of the present parent's type or derived from it. The present parent is
// read at each call, so before an undo, with the element under the new parent, the new parent is
// compared with its own type.
bool ChangeElementParentCommand::CanExecute() {
    const Ptr<Object> present = Cast<Object>(_element->GetParent());
    return _oldParent.Get() && present && _newParent->RuntimeType().IsA(present->RuntimeType());
}

// Needs a live old parent, which is held weakly and which CanExecute tests.
void ChangeElementParentCommand::Execute() {
    const Ptr<ViewModels::Element> oldParent = _oldParent.Get();
    oldParent->GetElements()->RemoveBaseItem(_element);
    _newParent->GetElements()->Add(_element);
    _element->UpdateParent(_newParent);
    const auto view = Cast<Views::ElementView>(_element->GetView());
    const auto surface = Cast<ViewModels::Surface>(_newParent);
    // The turn to the camera needs both a view and a surface; under another kind of element the
    // rotation is left alone.
    if (view && surface) {
        view->SetRotationToCameraRotation(*surface);
    }
}

// No index was kept, so the element returns at the end: the first of three children comes back as
// the third. The rotation is set last, in place of the one that Execute may have given.
void ChangeElementParentCommand::Reverse() {
    const Ptr<ViewModels::Element> oldParent = _oldParent.Get();
    _newParent->GetElements()->RemoveBaseItem(_element);
    oldParent->GetElements()->Add(_element);
    _element->UpdateParent(oldParent);
    _element->SetRotation(_initialRotation);
}

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

void MoveCommandCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
}

// Decides by runtime type, and null or an object of another kind gives null. A command returned
// from here may still lack a target, so the caller has to ask CanExecute.
Ref<Commands::MoveCommand> MoveCommandCommunicationService::CreateCommand(Ptr<ViewModels::Base> viewModel,
                                                                          Models::Enums::MovementDirection direction) {
    if (!viewModel) {
        return nullptr;
    }
    if (Is<ViewModels::Mission>(*viewModel)) {
        return Make<Commands::MoveMissionCommand>(*viewModel, direction);
    }
    if (Is<ViewModels::Task>(*viewModel)) {
        return Make<Commands::MoveTaskCommand>(*viewModel, direction);
    }
    if (Is<ViewModels::Action>(*viewModel)) {
        return Make<Commands::MoveActionCommand>(*viewModel, direction);
    }
    if (Is<ViewModels::Conditions::Condition>(*viewModel)) {
        return Make<Commands::MoveConditionCommand>(*viewModel, direction);
    }
    return nullptr;
}

void MoveCommandCommunicationService::Move(Ptr<ViewModels::Base> viewModel,
                                           Models::Enums::MovementDirection direction) {
    const Ref<Commands::MoveCommand> command = CreateCommand(viewModel, direction);
    // Tested before the builder, so an impossible move returns quietly even when no builder is
    // left; only a move that could happen raises the exception.
    if (!command || !command->CanExecute()) {
        return;
    }
    const Ptr<Interfaces::IBuilder> builder = _builder;
    if (!builder || !builder->GetCommandService()) {
        throw Core::Exceptions::BuilderException("Builder is not available");
    }
    builder->GetCommandService()->Execute(*command);
}

} // namespace Zemra::Zarar::Builder::CommunicationServices

/*
 * Tracks the placeholders of the scene, marks the item instances they hold when the author edits
 * them, and applies such changes to the item or reverts them. Placeholders arrive from the
 * engine's lookup, wait until their activation completes and then enter the list that saving and
 * renewing work from. An instance starts as created by its placeholder; the first edit turns it
 * item based, and the instances around it follow. Edits made through RunEdit leave a record of
 * these marks, from which TakeBackMarksOf restores the earlier state. Placeholders below the items
 * root belong to the items themselves and are not tracked.
 */
#include "authoring/services/PlaceholderService.h"

#include "authoring/commands/ICommand.h"
#include "authoring/helpers/GlobalChangeDetector.h"
#include "authoring/save/SaveService.h"
#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Builder::Services {

using Helpers::GlobalChangeDetectors::GlobalChangeDetector::ActiveViewModelPersistentChanges;
using Helpers::GlobalChangeDetectors::GlobalChangeDetector::Deactivation;
using ViewModels::Base;
using ViewModels::Element;
using ViewModels::Placeholder;
using Zarar::Core::Exceptions::PlatformException;

namespace {

// These properties say where an instance stands, not what it is made of, so the change handler
// treats them differently on the root of an instance.
bool IsLocationProperty(const DependencyProperty* property) {
    return property == &Element::PositionProperty || property == &Element::RotationProperty ||
           property == &Element::SurfaceOffsetProperty || property == &ViewModels::Assistant::MoveDestinationProperty;
}

bool Contains(const std::vector<Weak<Placeholder>>& list, const Placeholder& placeholder) {
    return std::any_of(list.begin(), list.end(), [&](const Weak<Placeholder>& item) { return item == &placeholder; });
}

// Also drops entries whose placeholder no longer exists, so the weak list does not fill up with
// dead references.
void Remove(std::vector<Weak<Placeholder>>& list, const Placeholder& placeholder) {
    std::erase_if(list, [&](const Weak<Placeholder>& item) { return !item || item == &placeholder; });
}

// The climb starts at the parent, so a view model does not count as lying below itself.
bool LiesBelow(const IViewModel& viewModel, const Element& ancestor) {
    for (Ptr<IViewModel> parent = viewModel.GetParent(); parent; parent = parent->GetParent()) {
        if (&parent->AsDependencyObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// The two marks take turns. Created by placeholder stands for an untouched instance that can be
// made again from its item; item based stands for one with an edit in it or in an instance nested
// inside it.
void TurnItemBased(Element& element) {
    element.SetIsCreatedByPlaceholder(false);
    element.SetIsItemBased(true);
}

} // namespace

void PlaceholderService::Describe(TypeBuilder<PlaceholderService>& /*type*/) {}

void PlaceholderService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

// Additions are subscribed to before the present values are walked, so a placeholder that appears
// meanwhile is not missed. One that is reported twice is still listed once, because both lists are
// checked before an entry is added.
void PlaceholderService::Initialize() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (lookup) {
        lookup->ItemAddedToSelfOrChild += {this, &PlaceholderService::LookupOnItemAdd};
        for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
            if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(value); placeholder && !IsItem(*placeholder)) {
                ProcessPlaceholder(*placeholder);
            }
        }
        lookup->ItemRemovedFromSelfOrChild += {this, &PlaceholderService::LookupOnItemRemove};
    }
    ActiveViewModelPersistentChanges().Add({this, &PlaceholderService::PersistentChangeHandler});
    Deactivation().Add({this, &PlaceholderService::DeactivationHandler});
    _isSubscribed = true;
    if (const Ptr<SaveService> save = GetBuilder().GetSaveService()) {
        // The callback holds this service weakly, so the save service does not keep it alive; once
        // it is gone the answer is 0, with no flag set. The result is converted by number, so the
        // two directive enums must agree in their values.
        save->PlaceholderDirectives = [service = Weak<PlaceholderService>(this)](const std::string& id) {
            const Ptr<PlaceholderService> alive = service;
            return static_cast<Models::Enums::PlaceholderCleanupDirectives>(
                alive ? static_cast<int>(alive->GetPlaceholderCleanupDirectives(id)) : 0);
        };
    }
}

void PlaceholderService::Destroy() {
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    if (const Ptr<SaveService> save = GetBuilder().GetSaveService()) {
        save->PlaceholderDirectives = nullptr;
    }
    ActiveViewModelPersistentChanges().Remove({this, &PlaceholderService::PersistentChangeHandler});
    Deactivation().Remove({this, &PlaceholderService::DeactivationHandler});
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild -= {this, &PlaceholderService::LookupOnItemAdd};
        lookup->ItemRemovedFromSelfOrChild -= {this, &PlaceholderService::LookupOnItemRemove};
    }
    // A placeholder that is still waiting carries a handler of this service, which has to come off
    // before the list is cleared. One that has completed lost its handler at that moment.
    for (const Weak<Placeholder>& waiting : _nonInitializedPlaceholders) {
        if (const Ptr<Placeholder> placeholder = waiting) {
            placeholder->RemoveHandler(Placeholder::PlaceholderActivationCompletedProperty,
                                       {this, &PlaceholderService::PlaceholderActivationCompletedHandler});
        }
    }
    _nonInitializedPlaceholders.clear();
    _allPlaceholders.clear();
}

void PlaceholderService::ReleaseReferences() {
    _nonInitializedPlaceholders.clear();
    _allPlaceholders.clear();
    _marksByEdit.clear();
    Super::ReleaseReferences();
}

// Sets or clears the bits of one flag and leaves the others alone. With bits 101 and mask 001,
// false gives 100 and true gives 101 again.
PlaceholderCleanupDirective PlaceholderService::SetFlag(PlaceholderCleanupDirective enumeration,
                                                        PlaceholderCleanupDirective flag, bool value) {
    const auto bits = static_cast<int>(enumeration);
    const auto mask = static_cast<int>(flag);
    return static_cast<PlaceholderCleanupDirective>(value ? bits | mask : bits & ~mask);
}

// Returns strong references in a list of its own. A caller can therefore reset or instantiate
// placeholders while walking it, even if that changes the tracked list.
std::vector<Ptr<Placeholder>> PlaceholderService::GetAllPlaceholders() const {
    std::vector<Ptr<Placeholder>> placeholders;
    for (const Weak<Placeholder>& placeholder : _allPlaceholders) {
        if (placeholder) {
            placeholders.emplace_back(placeholder);
        }
    }
    return placeholders;
}

// Climbs until a parent is a placeholder whose current element is the very branch the climb came
// from. From a part of an instance the way goes over the instance root to its placeholder. The
// search begins at the parent, so a placeholder passed in yields the one around it, not itself. A
// missing or inactive placeholder throws, so callers need no null check.
Placeholder& PlaceholderService::GetAndValidatePlaceholderFor(IViewModel& viewModel) const {
    Ptr<IViewModel> current = &viewModel;
    while (current) {
        const Ptr<IViewModel> parent = current->GetParent();
        if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(parent);
            placeholder && Ptr<IViewModel>(placeholder->GetCurrentElement()) == current) {
            if (!placeholder->IsActive()) {
                throw PlatformException("Correspond Placeholder is not active");
            }
            return *placeholder;
        }
        current = parent;
    }
    throw PlatformException("Cannot find correspond Placeholder");
}

// Without an items root, no placeholder counts as part of an item.
bool PlaceholderService::IsItem(const Placeholder& placeholder) const {
    const Ptr<Element> itemsRoot = GetEngine().GetItemsRoot();
    return itemsRoot && LiesBelow(placeholder, *itemsRoot);
}

// Finds placeholders at any depth below the instance, not just the first level. Those without an
// element, or whose element carries neither mark, are left out.
std::vector<Ptr<Placeholder>> PlaceholderService::GetNestedPlaceholdersOf(const Placeholder& root) const {
    std::vector<Ptr<Placeholder>> nested;
    const Ptr<Element> rootElement = root.GetCurrentElement();
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (!rootElement || !lookup) {
        return nested;
    }
    for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
        const Ptr<Placeholder> placeholder = Cast<Placeholder>(value);
        const Ptr<Element> element = placeholder ? placeholder->GetCurrentElement() : nullptr;
        if (element && (element->IsCreatedByPlaceholder() || element->IsItemBased()) &&
            LiesBelow(*placeholder, *rootElement)) {
            nested.push_back(placeholder);
        }
    }
    return nested;
}

std::vector<Ptr<Placeholder>> PlaceholderService::GetNestedPlaceholders(Ptr<DependencyObject> viewModel) {
    return GetNestedPlaceholdersOf(
        GetAndValidatePlaceholderFor(CastOrThrow<IViewModel>(Require(viewModel, "viewModel"))));
}

// A placeholder that is not ready yet gets one handler and one entry in the waiting list, however
// often it is reported.
void PlaceholderService::ProcessPlaceholder(Placeholder& placeholder) {
    if (placeholder.GetPlaceholderActivationCompleted()) {
        ProcessInitializedPlaceholder(placeholder);
        return;
    }
    if (!Contains(_nonInitializedPlaceholders, placeholder)) {
        placeholder.AddHandler(Placeholder::PlaceholderActivationCompletedProperty,
                               {this, &PlaceholderService::PlaceholderActivationCompletedHandler});
        _nonInitializedPlaceholders.emplace_back(&placeholder);
    }
}

void PlaceholderService::PlaceholderActivationCompletedHandler(DependencyObject& sender,
                                                               const DependencyPropertyChangedEventArgs& /*change*/) {
    Placeholder& placeholder = CastOrThrow<Placeholder>(sender);
    // The handler works once: it leaves the waiting list and detaches before the processing, so a
    // later change of the property does not come back here.
    Remove(_nonInitializedPlaceholders, placeholder);
    placeholder.RemoveHandler(Placeholder::PlaceholderActivationCompletedProperty,
                              {this, &PlaceholderService::PlaceholderActivationCompletedHandler});
    ProcessInitializedPlaceholder(placeholder);
}

// An item id without an element breaks a rule once activation is complete, and throws. Having
// neither is allowed, and the placeholder is listed all the same. Own changes that already exist
// at this point make the instance item based, so it is treated as edited from the start.
void PlaceholderService::ProcessInitializedPlaceholder(Placeholder& placeholder) {
    if (const Ptr<Element> element = placeholder.GetCurrentElement()) {
        if (!placeholder.GetItemId().empty() && placeholder.HasOwnChanges()) {
            element->SetIsItemBased(true);
        }
    } else if (!placeholder.GetItemId().empty()) {
        throw PlatformException(
            "Placeholder.CurrentElement is null and ItemId is not null after placeholder is initialized!");
    }
    AddToList(placeholder);
}

void PlaceholderService::AddToList(Placeholder& placeholder) {
    if (!Contains(_allPlaceholders, placeholder)) {
        _allPlaceholders.emplace_back(&placeholder);
    }
}

void PlaceholderService::LookupOnItemAdd(const std::string& /*key*/, DependencyObject& value) {
    if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(&value); placeholder && !IsItem(*placeholder)) {
        ProcessPlaceholder(*placeholder);
    }
}

void PlaceholderService::LookupOnItemRemove(const std::string& /*key*/, DependencyObject& value) {
    const Ptr<Placeholder> placeholder = Cast<Placeholder>(&value);
    if (!placeholder) {
        return;
    }
    // Only a waiting placeholder still has the completion handler, so the check must come before
    // the entry is removed.
    if (Contains(_nonInitializedPlaceholders, *placeholder)) {
        placeholder->RemoveHandler(Placeholder::PlaceholderActivationCompletedProperty,
                                   {this, &PlaceholderService::PlaceholderActivationCompletedHandler});
    }
    Remove(_nonInitializedPlaceholders, *placeholder);
    Remove(_allPlaceholders, *placeholder);
}

// Decides whether a change is an edit of an item instance and marks the owning placeholder if so.
// Changes in screens and widgets, the placeholder's own bookkeeping and the placement of a whole
// instance are filtered out first.
void PlaceholderService::PersistentChangeHandler(Base& viewModel, const DependencyProperty* property) {
    // A fresh instance that shows inside an edited one inherits its mark; what it does while it is made is no edit.
    if (_isInstantiating) {
        return;
    }
    if (Is<ViewModels::GUIBase>(viewModel) || viewModel.GetParent<ViewModels::GUIBase>()) {
        return;
    }
    // This service sets HasOwnChanges itself. If that counted as an edit, marking a nested
    // placeholder would mark the instance around it as directly changed too.
    if (property == &Placeholder::HasOwnChangesProperty || property == &Placeholder::ItemIdWasUsedProperty) {
        return;
    }
    // Moving an instance as a whole leaves its content equal to the item. The exemption covers
    // just the root of the instance; moving a part inside it is an edit.
    if (IsLocationProperty(property)) {
        const Ptr<Placeholder> parent = Cast<Placeholder>(viewModel.GetParent());
        if (parent && parent->GetCurrentElement() == &viewModel) {
            return;
        }
    }
    if (viewModel.IsCreatedByPlaceholder()) {
        Placeholder& placeholder = GetAndValidatePlaceholderFor(viewModel);
        // Must come before the marks change, because it records the value that HasOwnChanges has
        // now.
        Remember(placeholder, true);
        TurnItemBased(Require(placeholder.GetCurrentElement(), "currentElement"));
        placeholder.SetHasOwnChanges(true);
        // An edit deep inside also alters what the surrounding instances contain. If P2 lies in
        // the instance of P1 and P1 stands directly in the scene, an edit in P2's instance turns
        // P1's instance item based as well, and the climb ends there. HasOwnChanges of the outer
        // placeholders is not set here, which keeps them distinct from directly edited ones.
        for (Ptr<Placeholder> inner = &placeholder; inner->IsCreatedByPlaceholder();) {
            Placeholder& outer = GetAndValidatePlaceholderFor(*inner);
            Remember(outer, true);
            TurnItemBased(Require(outer.GetCurrentElement(), "currentElement"));
            inner = &outer;
        }
    } else if (viewModel.IsItemBased()) {
        Placeholder& placeholder = GetAndValidatePlaceholderFor(viewModel);
        // A placeholder that already has own changes gains no new mark, so there is nothing to
        // take back later.
        if (!placeholder.HasOwnChanges()) {
            Remember(placeholder, false);
        }
        placeholder.SetHasOwnChanges(true);
    }
}

// Notes the state before a change, and only while RunEdit is collecting. Marks set outside of it
// stay without a record.
void PlaceholderService::Remember(Placeholder& placeholder, bool turnsItemBased) {
    if (_marksOfRunningEdit) {
        _marksOfRunningEdit->push_back(
            {&placeholder, placeholder.GetCurrentElement(), turnsItemBased, placeholder.HasOwnChanges()});
    }
}

// An undone edit leaves the instance as its item made it; were it still marked, the document would keep a copy of
// the item that no longer follows it.
void PlaceholderService::RunEdit(Interfaces::ICommand& command, const std::function<void()>& edit) {
    std::vector<Mark> marks;
    // The list is exchanged, not just set, so an edit that runs inside another collects its own
    // marks and the outer one then goes on with its list.
    std::vector<Mark>* const outer = std::exchange(_marksOfRunningEdit, &marks);
    // Declared after the marks, so it runs before they are destroyed, also when the edit throws.
    // Otherwise the member would point to a list that no longer exists.
    const Finally restore([&] { _marksOfRunningEdit = outer; });
    edit();
    // A command that runs again replaces its former record, and entries of commands that no longer
    // exist go with it. An edit that marked nothing leaves no entry.
    std::erase_if(_marksByEdit, [&](const auto& entry) { return !entry.first || entry.first == &command; });
    if (!marks.empty()) {
        _marksByEdit.emplace_back(&command, std::move(marks));
    }
}

// Walks the record backwards, so the oldest entry of a placeholder is applied last: if its entries
// hold false and then true, HasOwnChanges ends as false. The record is used up, and a second call
// for the same command finds nothing.
void PlaceholderService::TakeBackMarksOf(Interfaces::ICommand& command) {
    const auto entry = std::find_if(_marksByEdit.begin(), _marksByEdit.end(),
                                    [&](const auto& item) { return item.first == &command; });
    if (entry == _marksByEdit.end()) {
        return;
    }
    const std::vector<Mark> marks = std::move(entry->second);
    _marksByEdit.erase(entry);
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        const Ptr<Placeholder> placeholder = mark->Placeholder;
        const Ptr<Element> instance = mark->Instance;
        // The instance may have been replaced since the edit, for example by RevertChanges. The
        // marks belong to the old one, so the new one is not touched.
        if (!placeholder || !instance || placeholder->GetCurrentElement() != instance) {
            continue;
        }
        if (mark->TurnedItemBased) {
            instance->SetIsItemBased(false);
            instance->SetIsCreatedByPlaceholder(true);
        }
        placeholder->SetHasOwnChanges(mark->HadOwnChanges);
    }
}

// An untouched instance can be made again from its item, so it is dropped when its placeholder is
// deactivated. An item based one holds edits and is kept.
void PlaceholderService::DeactivationHandler(Base& viewModel) {
    const Ptr<Placeholder> placeholder = Cast<Placeholder>(&viewModel);
    const Ptr<Element> element = placeholder ? placeholder->GetCurrentElement() : nullptr;
    if (!element || !element->IsCreatedByPlaceholder()) {
        return;
    }
    element->SetIsCreatedByPlaceholder(false);
    placeholder->ResetCurrentElement(false);
    placeholder->SetPlaceholderActivationCompleted(false);
}

// The marks are cleared while the element can still be reached through the placeholder. Passing
// true for destroyViewOnly lets the view model live on, which ApplyChangesToItem needs to turn it
// into the new item.
void PlaceholderService::ResetPlaceholder(Placeholder& placeholder, bool destroyViewOnly) {
    if (const Ptr<Element> element = placeholder.GetCurrentElement()) {
        element->SetIsCreatedByPlaceholder(false);
        element->SetIsItemBased(false);
    }
    placeholder.ResetCurrentElement(destroyViewOnly);
    placeholder.SetHasOwnChanges(false);
}

// While the flag is set, PersistentChangeHandler ignores changes. The former value is put back,
// not simply false, so an instantiation inside another does not switch the handler on again too
// early.
void PlaceholderService::Instantiate(Placeholder& placeholder) {
    const bool wasInstantiating = std::exchange(_isInstantiating, true);
    const Finally restore([&] { _isInstantiating = wasInstantiating; });
    placeholder.InstantiateCurrentElementUsingItemId();
}

// Makes a fresh instance and then reverses the climb of PersistentChangeHandler: surrounding
// instances go back from item based to created by placeholder. The climb ends at the first outer
// placeholder with own changes, because its instance holds edits that must be kept.
void PlaceholderService::ReinitializePlaceholderCurrentElement(Placeholder& placeholder) {
    AddToList(placeholder);
    Instantiate(placeholder);
    for (Ptr<Placeholder> inner = &placeholder; inner->IsItemBased();) {
        Placeholder& outer = GetAndValidatePlaceholderFor(*inner);
        if (outer.HasOwnChanges()) {
            break;
        }
        AddToList(outer);
        outer.SetHasOwnChanges(false);
        if (const Ptr<Element> element = outer.GetCurrentElement()) {
            element->SetIsCreatedByPlaceholder(true);
            element->SetIsItemBased(false);
        }
        inner = &outer;
    }
}

// Guards applying and reverting, which both discard the nested instances and would lose the edits
// in them.
void PlaceholderService::ThrowIfNestedChanged(const Placeholder& placeholder) const {
    for (const Ptr<Placeholder>& nested : GetNestedPlaceholdersOf(placeholder)) {
        if (nested->HasOwnChanges()) {
            throw PlatformException("There are nested Placeholder with changed CurrentElement");
        }
    }
}

// Turns the edited instance into the item and puts a fresh instance in its place. The fresh one is
// returned, so a caller should go on with the result and not with the view model it passed in. The
// checks on the instance and its item come before the first change, so when one of them throws the
// scene is as it was.
Ptr<Base> PlaceholderService::ApplyChangesToItem(Ptr<DependencyObject> viewModel) {
    Base& edited = CastOrThrow<Base>(Require(viewModel, "viewModel"));
    if (!edited.IsItemBased()) {
        throw PlatformException("Only changes of Item based Elements can be applied");
    }
    Placeholder& placeholder = GetAndValidatePlaceholderFor(edited);
    ThrowIfNestedChanged(placeholder);
    const std::string itemId = placeholder.GetItemId();
    BaseCollection<Element>& items = Require(GetEngine().GetItems(), "items");
    // An entry with the right id that is not an Element leaves this null and ends in the same
    // exception as a missing item.
    Ptr<Element> oldItem;
    for (const Ptr<DependencyObject>& item : items.GetBaseItems()) {
        if (item && item->GetId() == itemId) {
            oldItem = Cast<Element>(item);
            break;
        }
    }
    if (!oldItem) {
        throw PlatformException("Cannot find Item by Id \"" + itemId + "\"");
    }
    if (Zarar::Core::AttachedProperties::IsExternal.GetValue(*oldItem)) {
        throw PlatformException("Cannot apply changes to external Item \"" + itemId + "\"");
    }
    const std::vector<Ptr<Placeholder>> nested = GetNestedPlaceholdersOf(placeholder);
    for (const Ptr<Placeholder>& inner : nested) {
        // Only the outermost nested placeholders are reset. If P2 lies in the instance of P1,
        // resetting P1 discards P2 along with that instance, so P2 needs no reset of its own.
        const bool insideAnother = std::any_of(nested.begin(), nested.end(), [&](const Ptr<Placeholder>& other) {
            const Ptr<Element> otherElement = other->GetCurrentElement();
            return other != inner && otherElement && LiesBelow(*inner, *otherElement);
        });
        if (!insideAnother) {
            ResetPlaceholder(*inner, false);
        }
    }
    // The strong reference keeps the old item alive between its removal and Destroy. It leaves the
    // collection before the new item arrives under the same id.
    const Ref<Element> oldTemplate = oldItem;
    items.RemoveBaseItem(oldTemplate);
    oldTemplate->Destroy();

    // Taken before the reset, which detaches the element from the placeholder; afterwards this
    // reference is the way to reach it.
    const Ref<Element> element = &Require(placeholder.GetCurrentElement(), "currentElement");
    ResetPlaceholder(placeholder, true);
    // The id changes while the element has no parent, and the element stands below the items root
    // before it joins the collection.
    element->UpdateParent(nullptr);
    element->SetId(itemId);
    element->UpdateParent(GetEngine().GetItemsRoot());
    items.Add(element);

    // Runs after the new item has joined the collection, so instances made from the item id come
    // from the new content. The loop walks a copy of the list, which instantiating may extend.
    for (const Ptr<Placeholder>& other : GetAllPlaceholders()) {
        // A placeholder of the item that holds nothing at this moment has nothing to renew.
        if (other == &placeholder || other->GetItemId() != itemId || !other->IsActive() ||
            !other->GetCurrentElement()) {
            continue;
        }
        ResetPlaceholder(*other, false);
        Instantiate(*other);
    }
    ReinitializePlaceholderCurrentElement(placeholder);
    return placeholder.GetCurrentElement();
}

// Leaves the item alone and replaces only the instance. As with ApplyChangesToItem, the result is
// the fresh element and not the one passed in.
Ptr<Base> PlaceholderService::RevertChanges(Ptr<DependencyObject> viewModel) {
    Base& edited = CastOrThrow<Base>(Require(viewModel, "viewModel"));
    if (!edited.IsItemBased()) {
        throw PlatformException("Only changes of Item based Elements can be reverted");
    }
    Placeholder& placeholder = GetAndValidatePlaceholderFor(edited);
    ThrowIfNestedChanged(placeholder);
    ResetPlaceholder(placeholder, false);
    ReinitializePlaceholderCurrentElement(placeholder);
    return placeholder.GetCurrentElement();
}

// Tells the save service what to strip from a placeholder. An unchanged instance gets
// RemoveCurrentElement on top of the basic flag, since the item id is enough to make it again; a
// changed one keeps its element. Without an instance, a leftover own-changes mark adds
// CleanHasOwnChangesAttribute. An id that is not tracked gives None.
PlaceholderCleanupDirective PlaceholderService::GetPlaceholderCleanupDirectives(
    const std::string& placeholderId) const {
    for (const Ptr<Placeholder>& placeholder : GetAllPlaceholders()) {
        if (placeholder->GetId() != placeholderId) {
            continue;
        }
        const bool isInstance = placeholder->GetCurrentElement() && !placeholder->GetItemId().empty();
        auto directive = PlaceholderCleanupDirective::CleanItemIdWasUsedAttribute;
        if (isInstance) {
            directive =
                SetFlag(directive, PlaceholderCleanupDirective::RemoveCurrentElement, !placeholder->HasOwnChanges());
        } else {
            directive = SetFlag(directive, PlaceholderCleanupDirective::CleanHasOwnChangesAttribute,
                                placeholder->HasOwnChanges());
        }
        return directive;
    }
    return PlaceholderCleanupDirective::None;
}

} // namespace Zemra::Zarar::Builder::Services

/*
 * Keeps an ordered list of items together with what is derived from it: an index, count and
 * selection properties, an optional list of models, and subscribers by position or id. An
 * insertion passes through StoreItem and then AnnounceInsertion, a removal through RemoveAt and
 * then OnBaseItemRemoved, which leads to AnnounceRemoval. Both change the models first, then call
 * the event that precedes the change, then alter items, index and properties, and only then tell
 * those who follow changes. Handlers may alter the list in between, so positions are checked again
 * after them.
 */
#include "viewmodels/base/collections/Collection.h"

#include "model/BaseModel.h"
#include "viewmodels/base/Base.h"

namespace Tirnel {
namespace {

using Zemra::Zarar::Flag;
using Zemra::Zarar::PlatformException;

constexpr Flag Published = Flag::NonPersistent | Flag::WriteProtected;
constexpr int LastPosition = std::numeric_limits<int>::max();

struct AllCollections {
    CollectionBase::ChangeEvent Changed;
};

[[noreturn]] void ThrowNeverSubscribed(const Value& key) {
    throw PlatformException("Trying to unsubscribe from a key that is not present: {0}", key);
}

} // namespace

const Property<Weak<IViewModel>> CollectionBase::ParentProperty{
    {.Flags = Published, .Changed = &CollectionBase::ParentChangedHandler}};
const Property<int> CollectionBase::CountProperty{{.Flags = Published}};
// Here -1 stands for no selection, the value to which SelectItem turns any position out of range.
const Property<int> CollectionBase::SelectedIndexProperty{{.Default = -1, .Flags = Published}};
const Property<bool> CollectionBase::FirstItemSelectedProperty{{.Flags = Published}};
const Property<bool> CollectionBase::LastItemSelectedProperty{{.Flags = Published}};
const Property<bool> CollectionBase::HasItemsProperty{{.Flags = Published}};
const Property<bool> CollectionBase::HasSelectionProperty{{.Flags = Published}};
const Property<Weak<DependencyObject>> CollectionBase::SelectedItemProperty{{.Flags = Flag::NonPersistent}};

void CollectionBase::Describe(TypeBuilder<CollectionBase>& type) {
    type.Named("Tirnel.Collection")
        .Implements<ISequence, IObservableCollection>()
        .Property("Parent", ParentProperty)
        .Property("Count", CountProperty)
        .Property("SelectedIndex", SelectedIndexProperty)
        .Property("FirstItemSelected", FirstItemSelectedProperty)
        .Property("LastItemSelected", LastItemSelectedProperty)
        .Property("HasItems", HasItemsProperty)
        .Property("HasSelection", HasSelectionProperty)
        .Property("SelectedItem", SelectedItemProperty)
        .Member("Items", &CollectionBase::GetBaseItems)
        .Method("Clear", &CollectionBase::Clear)
        .Method("SelectItem", &CollectionBase::SelectItem);
}

CollectionBase::ChangeEvent& CollectionBase::OnChangedGlobal() {
    return Global<AllCollections>().Changed;
}

void CollectionBase::Init(bool autoSelect,
                          Ptr<Zemra::Zarar::Core::MarkupExtensions::IMarkupExtensionFactory> markupExtensionFactory) {
    Super::Init(markupExtensionFactory);
    _autoSelect = autoSelect;
}

Ptr<DependencyObject> CollectionBase::GetBaseItem(int index) const {
    return IsInRange(index) ? _items[index].Get() : nullptr;
}

Ptr<DependencyObject> CollectionBase::FindBaseItem(std::string_view id) const {
    const auto found = std::ranges::find_if(_items, [id](const auto& item) { return item && item->GetId() == id; });
    return found == _items.end() ? nullptr : found->Get();
}

int CollectionBase::IndexOfBaseItem(Ptr<const DependencyObject> item) const {
    // The index answers for an absent item, or for a single one at the end, without a walk. With
    // items A, B, A the last is A too, but its count of 2 sends it to the search, which gives 0.
    // Null items are not indexed and are always searched for.
    if (item) {
        const int occurrences = _index.CountOf(item.Get());
        if (occurrences == 0) {
            return -1;
        }
        if (occurrences == 1 && _items.back().Get() == item.Get()) {
            return GetCount() - 1;
        }
    }
    const auto found = std::ranges::find(_items, item.Get(), &Ref<DependencyObject>::Get);
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

bool CollectionBase::ContainsBaseItem(Ptr<const DependencyObject> item) const {
    return item ? _index.CountOf(item.Get()) > 0 : IndexOfBaseItem(item) >= 0;
}

void CollectionBase::StoreItem(int position, Ptr<DependencyObject> item) {
    // In a list of three, -1, 3 and 7 all become 3, the end.
    position = IsInRange(position) ? position : GetCount();
    if (_models) {
        // Checked before anything changes, so a refused item leaves the models and the list as
        // they were.
        const Ptr<Zemra::Zarar::ViewModels::Base> viewModel = Cast<Zemra::Zarar::ViewModels::Base>(item);
        if (!viewModel) {
            throw Kit::NotSupportedException(
                "BaseCollectionSynchronizer supports only collections which elements derive from Base.");
        }
        _models->InsertValue(position, viewModel->GetModel());
    }
    OnItemInsert(*this, position, item);
    // A handler may have shortened the list: position 3 becomes 1 if only one item is left.
    _items.emplace(_items.begin() + std::min(position, GetCount()), item);
    if (item) {
        _index.Add(*item);
    }
    UpdateAuxProperties();
    if (_autoSelect && GetCount() == 1) {
        SelectItem(0);
    }
}

void CollectionBase::RemoveAt(int index) {
    if (!IsInRange(index)) {
        return;
    }
    const Ptr<DependencyObject> item = _items[index];
    if (_models) {
        _models->RemoveAt(index);
    }
    OnItemRemove(*this, index);
    // A handler may have changed the list.
    index = GetBaseItem(index) == item ? index : IndexOfBaseItem(item);
    // Now -1 if a handler has taken the item out itself; that nested removal has already updated
    // and announced everything.
    if (!IsInRange(index)) {
        return;
    }
    _items.erase(_items.begin() + index);
    if (item) {
        _index.Remove(*item);
    }
    UpdateAuxProperties();
    // The same position may now hold another item, so the selection is set again. With autoSelect
    // and position 2 of three selected, removing the last item clamps to 1; a selection of -1, as
    // RemoveBaseItem leaves it, becomes 0 while items remain.
    SelectItem(_autoSelect && HasItems() ? std::clamp(GetSelectedIndex(), 0, GetCount() - 1) : GetSelectedIndex());
    OnBaseItemRemoved(item, index);
}

void CollectionBase::RemoveBaseItem(Ptr<const DependencyObject> item) {
    // SetSelectedItem can put an item in the property that the list does not hold; asking to
    // remove such an item leaves the selection alone.
    if (ContainsBaseItem(item) && Get(SelectedItemProperty) == item) {
        SelectItem(-1);
    }
    if (const int index = IndexOfBaseItem(item); index >= 0) {
        RemoveAt(index);
    }
}

void CollectionBase::Reserve(int count) {
    if (count > 0) {
        _items.reserve(_items.size() + static_cast<std::size_t>(count));
        _index.Reserve(static_cast<std::size_t>(count));
    }
}

void CollectionBase::Clear() {
    // Copied before the list is emptied, because each removal is announced afterwards with its old
    // position: three items are reported as 0, 1, 2 while the count is already 0.
    const std::vector<Ptr<DependencyObject>> removed = GetBaseItems();
    if (_models) {
        _models->Clear();
    }
    OnItemsClear(*this);
    SelectItem(-1);
    _items.clear();
    _index.ForgetItems();
    UpdateAuxProperties();
    for (int index = 0; index < std::ssize(removed); ++index) {
        OnBaseItemRemoved(removed[index], index);
    }
}

void CollectionBase::MoveItem(int from, int to) {
    if (!IsInRange(from) || !IsInRange(to) || from == to) {
        return;
    }
    Ref<DependencyObject> item = std::move(_items[from]);
    _items.erase(_items.begin() + from);
    // The target counts positions after the erase: moving 0 to 2 in A, B, C, D gives B, C, A, D.
    _items.insert(_items.begin() + to, std::move(item));
    InvokeOnItemsReorder(from, to);
}

void CollectionBase::SelectItem(int index) {
    const Ptr<DependencyObject> item = GetBaseItem(index);
    index = IsInRange(index) ? index : -1;
    // The item is compared as well, since after a removal the same index can hold another one.
    const bool isChange = index != GetSelectedIndex() || item != Get(SelectedItemProperty);
    SetProtected(SelectedIndexProperty, index);
    Set(SelectedItemProperty, item);
    UpdateSelectionFlags();
    if (isChange) {
        InvokeOnSelectionChange();
    }
}

void CollectionBase::AddValue(const Value& item) {
    InsertBaseItem(GetCount(), item.As<Ptr<DependencyObject>>());
}

bool CollectionBase::ContainsValue(const Value& item) const {
    // A null passes; a value of the wrong type throws instead of counting as absent.
    if (const Type& itemType = *RuntimeType().GetItemType(); !item.IsNull() && !itemType.IsInstance(item)) {
        throw InvalidCastException("Cannot cast {0} to {1}.", item.GetType()->GetFullName(), itemType.GetFullName());
    }
    return ContainsBaseItem(item.As<Ptr<DependencyObject>>());
}

Value CollectionBase::GetValue(const std::string& key) const {
    if (_index.IsDuplicated(key)) {
        throw PlatformException("Multiple items were added for key: {0}", key);
    }
    return _index.Find(key);
}

CollectionBase::KeySubscribers& CollectionBase::GetKeySubscribers() {
    if (!_keySubscribers) {
        _keySubscribers = std::make_unique<KeySubscribers>();
    }
    return *_keySubscribers;
}

void CollectionBase::Unsubscribe(const int& key, const Callback& subscriber) {
    // A key stays in the table after its last subscriber goes, so this refuses only keys that
    // nobody ever subscribed to.
    if (!_keySubscribers || !_keySubscribers->ByIndex.Contains(key)) {
        ThrowNeverSubscribed(key);
    }
    _keySubscribers->ByIndex[key] -= subscriber;
}

void CollectionBase::Unsubscribe(const std::string& key, const Callback& subscriber) {
    if (!_keySubscribers || !_keySubscribers->ById.contains(key)) {
        ThrowNeverSubscribed(key);
    }
    _keySubscribers->ById[key] -= subscriber;
}

bool CollectionBase::KeepModelsInStep(Kit::ListBase& models) {
    // Nothing is copied here: the caller has to make the models match the items, position by
    // position, beforehand.
    if (_models) {
        return false;
    }
    _models = models;
    return true;
}

void CollectionBase::StopKeepingModelsInStep(const Kit::ListBase& models) {
    if (_models.Get() == &models) {
        _models = nullptr;
    }
}

// Empties the list silently: unlike Clear, it raises no event of its own and does not touch the
// models.
void CollectionBase::ReleaseReferences() {
    _items.clear();
    _index.ForgetItems();
    Super::ReleaseReferences();
}

void CollectionBase::InvokeOnChanged(ChangedItems itemsAdded, ChangedItems itemsRemoved) {
    OnChanged(*this, itemsAdded, itemsRemoved);
    OnChangedGlobal()(*this, itemsAdded, itemsRemoved);
    RaiseChanged();
}

void CollectionBase::InvokeOnItemsReorder(int from, int to) {
    if (_models) {
        const Value model = _models->GetValueAt(from);
        _models->RemoveAt(from);
        _models->InsertValue(to, model);
    }
    OnItemsReorder(*this, from, to);
    // Only positions between the two have changed: a move from 4 to 1 notifies 1 to 4.
    NotifyPositions(std::min(from, to), std::max(from, to));
}

void CollectionBase::AnnounceInsertion(Ptr<DependencyObject> item) {
    InvokeOnChanged({&item, 1}, {});
    // The position is searched for only if someone follows positions, and after the change event,
    // whose handlers may have moved the item.
    if (_keySubscribers && !_keySubscribers->ByIndex.IsEmpty()) {
        NotifyPositions(IndexOfBaseItem(item), LastPosition);
    }
    NotifyId(item);
}

void CollectionBase::AnnounceRemoval(Ptr<DependencyObject> item, int index) {
    InvokeOnChanged({}, {&item, 1});
    // Items behind the removed one have moved up by one, so followers from the old position
    // onwards are told.
    NotifyPositions(index, LastPosition);
    NotifyId(item);
}

// Each insertion and removal, as a lab's collections are filled, comes here, and most leave every count and flag as it
// was: a set that changes nothing would still go through the whole store step, five times for each item.
void CollectionBase::UpdateAuxProperties() {
    if (const int count = GetCount(); Get(CountProperty) != count) {
        SetProtected(CountProperty, count);
    }
    if (const bool hasItems = HasItems(); Get(HasItemsProperty) != hasItems) {
        SetProtected(HasItemsProperty, hasItems);
    }
    UpdateSelectionFlags();
}

void CollectionBase::UpdateSelectionFlags() {
    const int index = GetSelectedIndex();
    // Without HasItems an empty list would report its last item as selected, since index -1 equals
    // a count of 0 minus 1.
    const bool flags[] = {index >= 0, HasItems() && index == 0, HasItems() && index == GetCount() - 1};
    const Property<bool>* const properties[] = {&HasSelectionProperty, &FirstItemSelectedProperty,
                                                &LastItemSelectedProperty};
    for (int flag = 0; flag < 3; ++flag) {
        if (Get(*properties[flag]) != flags[flag]) {
            SetProtected(*properties[flag], flags[flag]);
        }
    }
}

void CollectionBase::NotifyPositions(int first, int last) const {
    if (!_keySubscribers) {
        return;
    }
    for (const int key : _keySubscribers->ByIndex.GetKeys()) {
        if (key >= first && key <= last) {
            _keySubscribers->ByIndex.At(key)();
        }
    }
}

void CollectionBase::NotifyId(Ptr<DependencyObject> item) const {
    if (item && _keySubscribers && !_keySubscribers->ById.empty()) {
        NotifyKey(item->GetId());
    }
}

void CollectionBase::NotifyKey(const std::string& key) const {
    if (!_keySubscribers) {
        return;
    }
    const auto& byId = _keySubscribers->ById;
    // An empty key calls nobody, even if it has subscribers.
    if (const auto entry = byId.find(key); entry != byId.end() && !key.empty()) {
        entry->second();
    }
}

} // namespace Tirnel

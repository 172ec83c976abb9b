/*
 * Keeps what follows from the states of a list of tasks or missions: sublists in collection order,
 * sets of positions that still need work, and a weighted progress fraction. `Activate` starts
 * listening to the items; a watched change then goes through `OnItemChanged` to `Classify`, which
 * refiles that one item, and to `Publish`, which writes the results to bindable properties.
 * Insertion, removal and reordering shift positions, so they end in `Rebuild`, which starts from
 * nothing. `_entries` ties this together: it is filled only while the collection is active, and an
 * item without an entry is ignored.
 */
#include "viewmodels/progression/quests/TaskCollection.h"

#include <charconv>

#include "kit/text/Number.h"

namespace Zemra::Zarar::ViewModels::Collections {

namespace {

template <class T>
constexpr bool IsTask = std::is_same_v<T, Task>;

void SetContains(std::set<int>& positions, int position, bool contains) {
    if (contains) {
        positions.insert(position);
    } else {
        positions.erase(position);
    }
}

// Looks strictly after `position`: with 1 and 4 in the set, 1 gives 4 and 4 gives nothing. Pass -1
// to include the first item.
std::optional<int> FindAfter(const std::set<int>& positions, int position) {
    const auto next = positions.upper_bound(position);
    return next == positions.end() ? std::nullopt : std::optional(*next);
}

/// The number that the usual 15 digits of `value` spell, with precision to spare.
long double RoundToDecimal(double value) {
    const std::string digits = Number::ToString(value);
    long double rounded = value;
    // `from_chars` leaves its target alone when it fails, so the initial assignment makes the
    // unrounded value the fallback.
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return rounded;
}

// Rounded only at the end, so that the host hears of 0.3, and of 1 for three thirds.
double WeighMissions(const TaskCollection<Mission>& missions) {
    int totalWeight = 0;
    long double doneWeight = 0;
    for (const Ptr<Mission> mission : missions) {
        const TaskCollection<Task>& tasks = *mission->GetTasks();
        totalWeight += mission->GetTotalWeight();
        doneWeight += RoundToDecimal(tasks.GetPercentCompleted()) * tasks.GetTotalWeight();
    }
    // Avoids dividing by zero when there are no missions or none has weight; the result is then 0
    // even if all are done.
    if (totalWeight < 1) {
        return 0;
    }
    // Once nothing is incomplete the answer is exactly 1, whatever the sum came to. Otherwise,
    // weights 4 and 2 with progress 0.5 and 1 give (2 + 2) / 6, about 0.67.
    return missions.HasIncompleteItems() ? static_cast<double>(doneWeight / totalWeight) : 1;
}

} // namespace

template <class T>
const Property<bool> TaskCollection<T>::HasUnlockedItemsProperty{{.Flags = Flag::NonPersistent}};
template <class T>
const Property<bool> TaskCollection<T>::HasAvailableItemsProperty{{.Flags = Flag::NonPersistent}};
template <class T>
const Property<bool> TaskCollection<T>::HasIncompleteItemsProperty{{.Default = true, .Flags = Flag::NonPersistent}};
template <class T>
const Property<double> TaskCollection<T>::PercentCompletedProperty{{.Flags = Flag::NonPersistent}};

template <class T>
void TaskCollection<T>::Describe(TypeBuilder<TaskCollection>& type) {
    type.Property("HasUnlockedItems", HasUnlockedItemsProperty)
        .Property("HasAvailableItems", HasAvailableItemsProperty)
        .Property("HasIncompleteItems", HasIncompleteItemsProperty)
        .Property("PercentCompleted", PercentCompletedProperty)
        .Member("TotalWeight", &TaskCollection::GetTotalWeight)
        .Member("UnlockedList", &TaskCollection::GetUnlockedList)
        .Member("AvailableList", &TaskCollection::GetAvailableList)
        .Member("CompletedList", &TaskCollection::GetCompletedList)
        .Member("SkippedList", &TaskCollection::GetSkippedList);
}

template <class T>
void TaskCollection<T>::Init(Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    _unlocked = Make<BaseCollection<T>>(this, false);
    _available = Make<BaseCollection<T>>(this, false);
    _completed = Make<Tirnel::Collection<T>>();
    _skipped = Make<Tirnel::Collection<T>>();
    // Reordering changes no watched property of an item, yet makes every stored position
    // unreliable.
    this->OnItemsReorder += {this, &TaskCollection::Rebuild};
}

template <class T>
std::optional<int> TaskCollection<T>::FindNextToUnlock(int position, bool inOrder) const {
    return FindAfter(inOrder ? _duePositions : _lockedPositions, position);
}

template <class T>
std::optional<int> TaskCollection<T>::FindNextFlagged(int position) const {
    return FindAfter(_flaggedPositions, position);
}

template <class T>
void TaskCollection<T>::Activate(bool activateChildren) {
    Super::Activate(activateChildren);
    // The sum starts over, so activating again does not count the items twice. `Deactivate` leaves
    // it standing, and the total can still be read afterwards.
    _totalWeight = 0;
    for (const Ptr<T> item : *this) {
        _totalWeight += item->GetTotalWeight();
        Watch(*item);
    }
    Rebuild();
}

template <class T>
void TaskCollection<T>::Deactivate(bool deactivateChildren) {
    Super::Deactivate(deactivateChildren);
    for (const Ptr<T> item : *this) {
        Unwatch(*item);
    }
    Rebuild();
}

template <class T>
void TaskCollection<T>::OnViewModelInsert(Ptr<T> item) {
    Super::OnViewModelInsert(item);
    // While inactive there is nothing to maintain: the next `Activate` weighs, watches and files
    // all items.
    if (!this->IsActive()) {
        return;
    }
    item->Activate();
    _totalWeight += item->GetTotalWeight();
    Watch(*item);
    Rebuild();
}

template <class T>
void TaskCollection<T>::OnViewModelRemove(Ptr<T> item, int index) {
    Super::OnViewModelRemove(item, index);
    if (!this->IsActive()) {
        return;
    }
    // The item is still watched here, so changes made by its deactivation reach `OnItemChanged`;
    // the `Rebuild` below then discards whatever they filed.
    if (item->IsActive()) {
        item->Deactivate();
    }
    _totalWeight -= item->GetTotalWeight();
    Unwatch(*item);
    Rebuild();
}

template <class T>
std::vector<const DependencyProperty*> TaskCollection<T>::GetWatchedProperties() {
    // `if constexpr` keeps the task-only properties out of the mission instantiation. `Watch` and
    // `Unwatch` share this list, so handlers are removed from the same properties they were added
    // to.
    if constexpr (IsTask<T>) {
        return {&Task::IsUnlockedProperty,   &Task::IsCompletedProperty, &Task::IsSkippedProperty,
                &Task::IsCompletingProperty, &Task::IsSkippingProperty,  &Task::IsFailingProperty,
                &Task::WeightProperty};
    } else {
        return {&Mission::IsUnlockedProperty, &Mission::IsCompletedProperty};
    }
}

template <class T>
void TaskCollection<T>::Watch(T& item) {
    for (const DependencyProperty* property : GetWatchedProperties()) {
        item.AddHandler(*property, {this, &TaskCollection::OnItemChanged});
    }
}

template <class T>
void TaskCollection<T>::Unwatch(T& item) {
    for (const DependencyProperty* property : GetWatchedProperties()) {
        item.RemoveHandler(*property, {this, &TaskCollection::OnItemChanged});
    }
}

template <class T>
void TaskCollection<T>::OnItemChanged(DependencyObject& item, const Core::DependencyPropertyChangedEventArgs&) {
    Classify(static_cast<T&>(item));
    Publish();
}

template <class T>
void TaskCollection<T>::UpdateUnlockedTasks() {
    for (const Ptr<T> item : *this) {
        Classify(*item);
    }
    Publish();
}

template <class T>
void TaskCollection<T>::Rebuild() {
    // The entries and `_doneWeight` have to be cleared together, because `Classify` adds only the
    // difference from the weight an entry remembers. When inactive, no entries are made and empty
    // lists are published.
    _entries.clear();
    _lockedPositions.clear();
    _duePositions.clear();
    _flaggedPositions.clear();
    _doneWeight = 0;
    _unlocked->Clear();
    _completed->Clear();
    _skipped->Clear();
    _available->Clear();
    for (int position = 0; this->IsActive() && position < this->GetCount(); ++position) {
        _entries[this->GetItem(position).Get()].Position = position;
    }
    UpdateUnlockedTasks();
}

template <class T>
void TaskCollection<T>::Classify(T& item) {
    const auto found = _entries.find(&item);
    if (found == _entries.end()) {
        return;
    }
    Entry& entry = found->second;
    const int doneWeight = item.IsDone() ? item.GetTotalWeight() : 0;
    // Swaps in the new contribution and adds the change: finishing a task of weight 3 adds 3, and
    // reopening it takes 3 away.
    _doneWeight += doneWeight - std::exchange(entry.DoneWeight, doneWeight);
    UpdatePendingWork(entry.Position);
    // The next item's turn depends on whether this one is done, so its position is checked too.
    UpdatePendingWork(entry.Position + 1);

    SetMembership(*_unlocked, item, item.IsUnlocked());
    SetMembership(*_available, item, item.IsAvailable());
    SetMembership(*_completed, item, item.IsCompleted());
    // An item both completed and skipped goes only into the completed list, so `Publish` can add
    // the two counts without counting it twice.
    SetMembership(*_skipped, item, item.IsDone() && !item.IsCompleted());
}

template <class T>
void TaskCollection<T>::UpdatePendingWork(int position) {
    const Ptr<T> item = this->GetItem(position);
    if (!item) {
        return;
    }
    const Ptr<T> previous = this->GetItem(position - 1);
    SetContains(_lockedPositions, position, !item->IsUnlocked());
    // An item is due when it is locked and either comes first or follows a finished one.
    SetContains(_duePositions, position, !item->IsUnlocked() && (!previous || previous->IsDone()));
    if constexpr (IsTask<T>) {
        const bool isFlagged = item->IsCompleting() || item->IsSkipping() || item->IsFailing();
        SetContains(_flaggedPositions, position, isFlagged && item->IsAvailable());
    }
}

template <class T>
void TaskCollection<T>::SetMembership(Tirnel::Collection<T>& list, T& item, bool isMember) {
    if (list.Contains(item) == isMember) {
        return;
    }
    if (isMember) {
        list.Insert(CountItemsBefore(list, item), item);
    } else {
        list.Remove(item);
    }
}

template <class T>
int TaskCollection<T>::CountItemsBefore(const Tirnel::Collection<T>& list, const T& item) const {
    // Binary search by stored position: in a list holding positions 0, 2 and 5, an item at 3 goes
    // to index 2. Every listed item needs an entry, since `at` throws without one.
    const int position = _entries.at(&item).Position;
    int low = 0;
    for (int high = list.GetCount(); low < high;) {
        const int middle = (low + high) / 2;
        if (_entries.at(list[middle].Get()).Position < position) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

template <class T>
void TaskCollection<T>::Publish() {
    this->Set(HasUnlockedItemsProperty, _unlocked->HasItems());
    this->Set(HasAvailableItemsProperty, _available->HasItems());
    // Must be set before the percentage, because `WeighMissions` reads this property back.
    this->Set(HasIncompleteItemsProperty, _completed->GetCount() + _skipped->GetCount() < this->GetCount());
    this->Set(PercentCompletedProperty, CalculatePercentCompleted());
}

template <class T>
double TaskCollection<T>::CalculatePercentCompleted() const {
    if constexpr (IsTask<T>) {
        // The cast prevents integer division, which would turn 3 of 4 into 0 instead of 0.75.
        return _totalWeight == 0 ? 0 : static_cast<double>(_doneWeight) / _totalWeight;
    } else {
        return WeighMissions(*this);
    }
}

// The member definitions live in this source file and the header declares these instantiations
// `extern`, so another item type needs a line in both places.
template class TaskCollection<Task>;
template class TaskCollection<Mission>;

} // namespace Zemra::Zarar::ViewModels::Collections

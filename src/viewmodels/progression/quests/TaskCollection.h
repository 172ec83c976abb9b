#pragma once

#include <set>

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// The tasks of a mission or the missions of a quest, with the lists and the weighted progress that follow from
/// their states. A change of one item touches only that item's entries, however long the collection is.
template <class T>
class TaskCollection : public BaseCollection<T> {
    OBJECT(TaskCollection, BaseCollection<T>)

public:
    static const Property<bool> HasUnlockedItemsProperty;
    static const Property<bool> HasAvailableItemsProperty;
    static const Property<bool> HasIncompleteItemsProperty;
    /// A fraction from 0 to 1.
    static const Property<double> PercentCompletedProperty;

    void Init(Ptr<IViewModel> parent);

    bool HasUnlockedItems() const { return this->Get(HasUnlockedItemsProperty); }
    bool HasAvailableItems() const { return this->Get(HasAvailableItemsProperty); }
    bool HasIncompleteItems() const { return this->Get(HasIncompleteItemsProperty); }
    double GetPercentCompleted() const { return this->Get(PercentCompletedProperty); }
    int GetTotalWeight() const { return _totalWeight; }
    void SetTotalWeight(int value) { _totalWeight = value; }

    /// These keep the order of the collection, and are empty while it is inactive.
    Ptr<BaseCollection<T>> GetUnlockedList() const { return _unlocked; }
    /// Its first item is the current task or mission.
    Ptr<BaseCollection<T>> GetAvailableList() const { return _available; }
    Ptr<Tirnel::Collection<T>> GetCompletedList() const { return _completed; }
    Ptr<Tirnel::Collection<T>> GetSkippedList() const { return _skipped; }

    /// The position of the first locked item after `position`; with `inOrder`, of one whose turn has come.
    std::optional<int> FindNextToUnlock(int position, bool inOrder) const;
    /// The position of the first available task after `position` for which a condition has raised a flag.
    std::optional<int> FindNextFlagged(int position) const;

    using Super::Activate;
    using Super::Deactivate;
    void Activate(bool activateChildren) override;
    void Deactivate(bool deactivateChildren) override;
    void UpdateUnlockedTasks();

protected:
    void OnViewModelInsert(Ptr<T> item) override;
    void OnViewModelRemove(Ptr<T> item, int index) override;

private:
    struct Entry {
        int Position = 0;
        /// What the item adds to `_doneWeight`.
        int DoneWeight = 0;
    };

    static std::vector<const DependencyProperty*> GetWatchedProperties();
    void Watch(T& item);
    void Unwatch(T& item);
    void OnItemChanged(DependencyObject& item, const Core::DependencyPropertyChangedEventArgs& change);

    void Rebuild();
    void Classify(T& item);
    void UpdatePendingWork(int position);
    void SetMembership(Tirnel::Collection<T>& list, T& item, bool isMember);
    int CountItemsBefore(const Tirnel::Collection<T>& list, const T& item) const;
    void Publish();
    double CalculatePercentCompleted() const;

    Ref<BaseCollection<T>> _unlocked;
    Ref<BaseCollection<T>> _available;
    Ref<Tirnel::Collection<T>> _completed;
    Ref<Tirnel::Collection<T>> _skipped;
    std::unordered_map<const DependencyObject*, Entry> _entries;
    std::set<int> _lockedPositions;
    std::set<int> _duePositions;
    std::set<int> _flaggedPositions;
    int _totalWeight = 0;
    int _doneWeight = 0;
};

extern template class TaskCollection<Task>;
extern template class TaskCollection<Mission>;

} // namespace Zemra::Zarar::ViewModels::Collections

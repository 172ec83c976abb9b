#pragma once

#include "core/collections/IObservableCollection.h"
#include "core/properties/DependencyObject.h"

#include <vector>

namespace Zemra::Zarar::Utils {

/// Watches one property on every item of a collection, and reports its changes and those of the
/// collection itself to one handler.
class CollectionDependencyPropertyMonitor : public Object {
    PLAIN_OBJECT(CollectionDependencyPropertyMonitor, Object)

public:
    /// Both arguments are null for a change of the collection.
    using ChangedHandler =
        Delegate<void(Ptr<DependencyObject> sender, const DependencyPropertyChangedEventArgs* change)>;

    /// Starts (true) or stops (false) following the property of one item, for a class that follows its items in a
    /// way of its own: it reports their changes through `ReportChange`, or adds `GetItemHandler()` to them.
    using ItemFollower = Delegate<void(DependencyObject& item, bool isFollowing)>;

    void Init(Interfaces::IObservableCollection& collection, const DependencyProperty& dependencyProperty,
              const ChangedHandler& onChangedHandler, const ItemFollower& itemFollower = {});

    void StartMonitoring();

    /// Stops following the collection; the items that are watched go on reporting.
    void StopMonitoring();

    /// The handler that the monitor adds to an item that it follows.
    DependencyPropertyChangedEventHandler GetItemHandler() { return {this, &Self::PropertyChangedHandler}; }
    /// Reports a change of an item that its class follows for the monitor, as the item's handler would.
    void ReportChange(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
        PropertyChangedHandler(sender, change);
    }

private:
    void UpdateMonitoredItems();
    void Follow(DependencyObject& item, bool isFollowing);
    void CollectionChangedHandler();
    void PropertyChangedHandler(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Weak<Interfaces::IObservableCollection> _collection;
    const DependencyProperty* _dependencyProperty = nullptr;
    ChangedHandler _onChangedHandler;
    ItemFollower _itemFollower;
    struct MonitoredItem {
        std::uint64_t Serial = 0;
        ThinWeak<DependencyObject> Item;
    };

    /// In the order of their serials: a collection of every element of a lab keeps one of these for each, in 16
    /// bytes where a weak handle of two words made it 24.
    std::vector<MonitoredItem> _monitoredItems;
};

} // namespace Zemra::Zarar::Utils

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

    void Init(Interfaces::IObservableCollection& collection, const DependencyProperty& dependencyProperty,
              const ChangedHandler& onChangedHandler);

    void StartMonitoring();

    /// Stops following the collection; the items that are watched go on reporting.
    void StopMonitoring();

private:
    void UpdateMonitoredItems();
    void CollectionChangedHandler();
    void PropertyChangedHandler(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Weak<Interfaces::IObservableCollection> _collection;
    const DependencyProperty* _dependencyProperty = nullptr;
    ChangedHandler _onChangedHandler;
    struct MonitoredItem {
        std::uint64_t Serial = 0;
        Weak<DependencyObject> Item;
    };

    /// In the order of their serials: a collection of every element of a lab keeps one of these for each.
    std::vector<MonitoredItem> _monitoredItems;
};

} // namespace Zemra::Zarar::Utils

#pragma once

#include "core/collections/IObservableCollection.h"
#include "core/properties/DependencyObject.h"

#include <unordered_map>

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
    /// By serial.
    std::unordered_map<std::uint64_t, Weak<DependencyObject>> _monitoredItems;
};

} // namespace Zemra::Zarar::Utils

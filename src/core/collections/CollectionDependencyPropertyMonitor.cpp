#include "core/collections/CollectionDependencyPropertyMonitor.h"

namespace Zemra::Zarar::Utils {

void CollectionDependencyPropertyMonitor::Init(Interfaces::IObservableCollection& collection,
                                               const DependencyProperty& dependencyProperty,
                                               const ChangedHandler& onChangedHandler) {
    _collection = collection;
    _dependencyProperty = &dependencyProperty;
    _onChangedHandler = onChangedHandler;
}

void CollectionDependencyPropertyMonitor::StartMonitoring() {
    UpdateMonitoredItems();
    _collection->Changed += {this, &Self::CollectionChangedHandler};
}

void CollectionDependencyPropertyMonitor::StopMonitoring() {
    if (_collection) {
        _collection->Changed -= {this, &Self::CollectionChangedHandler};
    }
}

void CollectionDependencyPropertyMonitor::UpdateMonitoredItems() {
    const DependencyPropertyChangedEventHandler handler{this, &Self::PropertyChangedHandler};
    auto departed = std::exchange(_monitoredItems, {});
    for (const Value& value : _collection->ToValues()) {
        const Ptr<DependencyObject> item = Cast<DependencyObject>(value);
        if (item && _monitoredItems.emplace(item->GetSerial(), item).second && departed.erase(item->GetSerial()) == 0) {
            item->AddHandler(*_dependencyProperty, handler);
        }
    }
    for (const auto& [serial, item] : departed) {
        if (item) {
            item->RemoveHandler(*_dependencyProperty, handler);
        }
    }
}

void CollectionDependencyPropertyMonitor::CollectionChangedHandler() {
    UpdateMonitoredItems();
    _onChangedHandler(nullptr, nullptr);
}

void CollectionDependencyPropertyMonitor::PropertyChangedHandler(DependencyObject& sender,
                                                                 const DependencyPropertyChangedEventArgs& change) {
    _onChangedHandler(sender, &change);
}

} // namespace Zemra::Zarar::Utils

#include "core/collections/CollectionDependencyPropertyMonitor.h"

#include <algorithm>

namespace Zemra::Zarar::Utils {

void CollectionDependencyPropertyMonitor::Init(Interfaces::IObservableCollection& collection,
                                               const DependencyProperty& dependencyProperty,
                                               const ChangedHandler& onChangedHandler,
                                               const ItemFollower& itemFollower) {
    _collection = collection;
    _dependencyProperty = &dependencyProperty;
    _onChangedHandler = onChangedHandler;
    _itemFollower = itemFollower;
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

void CollectionDependencyPropertyMonitor::Follow(DependencyObject& item, bool isFollowing) {
    if (_itemFollower) {
        _itemFollower(item, isFollowing);
    } else if (isFollowing) {
        item.AddHandler(*_dependencyProperty, GetItemHandler());
    } else {
        item.RemoveHandler(*_dependencyProperty, GetItemHandler());
    }
}

void CollectionDependencyPropertyMonitor::UpdateMonitoredItems() {
    const std::vector<Value> values = _collection->ToValues();
    std::vector<MonitoredItem> present;
    present.reserve(values.size());
    for (const Value& value : values) {
        if (const Ptr<DependencyObject> item = Cast<DependencyObject>(value)) {
            present.push_back({item->GetSerial(), item});
        }
    }
    std::ranges::sort(present, {}, &MonitoredItem::Serial);
    const auto [repeated, end] = std::ranges::unique(present, {}, &MonitoredItem::Serial);
    present.erase(repeated, end);
    const auto find = [](const std::vector<MonitoredItem>& items, std::uint64_t serial) {
        const auto found = std::ranges::lower_bound(items, serial, {}, &MonitoredItem::Serial);
        return found != items.end() && found->Serial == serial ? &*found : nullptr;
    };
    // New items gain the handler in the order of the collection, once each.
    std::vector<bool> isHandled(present.size());
    for (const Value& value : values) {
        const Ptr<DependencyObject> item = Cast<DependencyObject>(value);
        if (!item) {
            continue;
        }
        const auto index = static_cast<std::size_t>(find(present, item->GetSerial()) - present.data());
        if (!isHandled[index] && !find(_monitoredItems, item->GetSerial())) {
            Follow(*item, true);
        }
        isHandled[index] = true;
    }
    const std::vector<MonitoredItem> departed = std::exchange(_monitoredItems, std::move(present));
    for (const MonitoredItem& item : departed) {
        if (item.Item && !find(_monitoredItems, item.Serial)) {
            Follow(*item.Item, false);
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

#include "authoring/commands/IChange.h"

#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::Builder::Core {

void DependencyPropertyChange::Init(DependencyObject& dependencyObject, const DependencyProperty& property,
                                    Kit::Value oldValue, Kit::Value newValue) {
    _dependencyObject = &dependencyObject;
    _property = &property;
    _oldValue = std::move(oldValue);
    _newValue = std::move(newValue);
}

void DependencyPropertyChange::Reset() {
    _dependencyObject->SetValueAnyType(*_property, _oldValue);
}

Ref<CollectionChange> CollectionChange::Create(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                                               Tirnel::ChangedItems itemsRemoved) {
    return Make<CollectionChange>(collection, itemsAdded, itemsRemoved);
}

void CollectionChange::Init(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                            Tirnel::ChangedItems itemsRemoved) {
    _collection = &collection;
    for (const Ptr<DependencyObject>& item : itemsAdded) {
        if (item) {
            _itemsAdded.emplace_back(item);
        }
    }
    for (const Ptr<DependencyObject>& item : itemsRemoved) {
        if (item) {
            _itemsRemoved.emplace_back(collection.IndexOfBaseItem(item), item);
        }
    }
}

void CollectionChange::Reset() {
    for (auto added = _itemsAdded.rbegin(); added != _itemsAdded.rend(); ++added) {
        _collection->RemoveBaseItem(*added);
    }
    for (const auto& [index, item] : _itemsRemoved) {
        if (!_collection->ContainsBaseItem(item)) {
            _collection->InsertBaseItem(index < 0 ? _collection->GetCount() : index, item);
        }
    }
}

} // namespace Zemra::Zarar::Builder::Core

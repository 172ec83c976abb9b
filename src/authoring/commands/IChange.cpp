/*
 * Keeps enough of a finished change to take it back: the two values of a property, or the items
 * that entered and left a collection. Init must run before Reset, which relies on the object or
 * collection stored there.
 */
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
    // The new value plays no part here: whatever the property holds by now, the old value is set
    // over it.
    _dependencyObject->SetValueAnyType(*_property, _oldValue);
}

Ref<CollectionChange> CollectionChange::Create(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                                               Tirnel::ChangedItems itemsRemoved) {
    return Make<CollectionChange>(collection, itemsAdded, itemsRemoved);
}

void CollectionChange::Init(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                            Tirnel::ChangedItems itemsRemoved) {
    _collection = &collection;
    // Null entries are dropped, so Reset needs no null check.
    for (const Ptr<DependencyObject>& item : itemsAdded) {
        if (item) {
            _itemsAdded.emplace_back(item);
        }
    }
    for (const Ptr<DependencyObject>& item : itemsRemoved) {
        if (item) {
            _itemsRemoved.emplace_back(item);
        }
    }
}

void CollectionChange::Reset() {
    for (const Ref<DependencyObject>& added : _itemsAdded) {
        _collection->RemoveBaseItem(added);
    }
    // An item that is back already, by another way, is not put in twice.
    for (const Ref<DependencyObject>& removed : _itemsRemoved) {
        if (!_collection->ContainsBaseItem(removed)) {
            // The count is read again for each item, so the removed items keep their recorded
            // order: with C left, putting back A and B gives C, A, B.
            _collection->InsertBaseItem(_collection->GetCount(), removed);
        }
    }
}

} // namespace Zemra::Zarar::Builder::Core

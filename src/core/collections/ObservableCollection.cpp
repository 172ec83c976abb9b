#include "core/collections/ObservableCollection.h"

#include <algorithm>

namespace Zemra::Zarar::ViewModels::Collections {

void ObservableCollectionBase::Describe(TypeBuilder<ObservableCollectionBase>& type) {
    type.Implements<Interfaces::IObservableCollection>()
        .Member("Count", &ObservableCollectionBase::GetCount)
        .Member("IsStringCollection", &ObservableCollectionBase::IsStringCollection);
}

Value ObservableCollectionBase::GetValueAt(int index) const {
    CheckIndex(index, _items.size());
    return _items[index];
}

Value ObservableCollectionBase::GetValue(const int& key) const {
    return key >= 0 && key < GetCount() ? _items[key] : Value();
}

bool ObservableCollectionBase::IsStringCollection() const {
    return std::ranges::all_of(_items, &Value::IsText);
}

bool ObservableCollectionBase::ContainsValue(const Value& item) const {
    CheckItem(item);
    return IndexOfValue(item) >= 0;
}

int ObservableCollectionBase::IndexOfValue(const Value& item) const {
    const auto position = std::find(_items.begin(), _items.end(), item);
    return position == _items.end() ? -1 : static_cast<int>(position - _items.begin());
}

void ObservableCollectionBase::InsertValue(int index, const Value& item) {
    CheckItem(item);
    CheckIndex(index, _items.size() + 1);
    _items.insert(_items.begin() + index, item);
    NotifyPositions(index, GetCount() - 1);
    RaiseChanged();
}

void ObservableCollectionBase::SetValueAt(int index, const Value& item) {
    if (index == GetCount()) {
        AddValue(item);
        return;
    }
    CheckItem(item);
    CheckIndex(index, _items.size());
    _items[index] = item;
    _subscribers.Notify(index);
    RaiseChanged();
}

void ObservableCollectionBase::RemoveValue(const Value& item) {
    const int index = IndexOfValue(item);
    if (index < 0) {
        throw PlatformException("Collection doesn't contain an item.");
    }
    RemoveAt(index);
}

void ObservableCollectionBase::RemoveAt(int index) {
    if (index >= GetCount()) {
        throw PlatformException("Index exceeds amount of items in collection.");
    }
    CheckIndex(index, _items.size());
    _items.erase(_items.begin() + index);
    NotifyPositions(index, GetCount());
    RaiseChanged();
}

void ObservableCollectionBase::Clear() {
    for (int index = GetCount() - 1; index >= 0; --index) {
        // A subscriber may have shortened the list.
        if (index < GetCount()) {
            _items.erase(_items.begin() + index);
            _subscribers.Notify(index);
        }
    }
    RaiseChanged();
}

void ObservableCollectionBase::ReplaceValues(const std::vector<Value>& items) {
    ChangeAtOnce([&] {
        Clear();
        for (const Value& item : items) {
            AddValue(item);
        }
    });
}

void ObservableCollectionBase::CheckItem(const Value& item) const {
    if (!IsItem(item)) {
        throw InvalidCastException("{0} cannot hold {1}.", RuntimeType().GetName(),
                                   item.IsNull() ? "null" : item.GetType()->GetName());
    }
}

void ObservableCollectionBase::NotifyPositions(int first, int last) const {
    for (int position = first; position <= last && !_subscribers.IsEmpty(); ++position) {
        _subscribers.Notify(position);
    }
}

} // namespace Zemra::Zarar::ViewModels::Collections

#include "kit/collections/List.h"

#include <algorithm>

#include "kit/Exception.h"

namespace Kit {

void ListBase::Describe(TypeBuilder<ListBase>& type) {
    type.Implements<ISequence>().Member("Count", &ListBase::GetCount);
}

Value ListBase::GetValueAt(int index) const {
    CheckIndex(index, _items.size());
    return _items[index];
}

void ListBase::InsertValue(int index, Value value) {
    CheckIndex(index, _items.size() + 1);
    CheckItem(value);
    _items.insert(_items.begin() + index, std::move(value));
}

void ListBase::SetValueAt(int index, Value value) {
    CheckIndex(index, _items.size());
    CheckItem(value);
    _items[index] = std::move(value);
}

int ListBase::IndexOfValue(const Value& value) const {
    const auto found = std::find(_items.begin(), _items.end(), value);
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

bool ListBase::RemoveValue(const Value& value) {
    const int index = IndexOfValue(value);
    if (index >= 0) {
        RemoveAt(index);
    }
    return index >= 0;
}

void ListBase::RemoveAt(int index) {
    CheckIndex(index, _items.size());
    _items.erase(_items.begin() + index);
}

void ListBase::CheckItem(const Value& value) const {
    const Ptr<const Type> itemType = RuntimeType().GetItemType();
    // A class need not list every interface it has, so those are checked when the item is read.
    if (!itemType || itemType->GetKind() == TypeKind::Interface) {
        return;
    }
    if (value.IsNull() ? !itemType->IsNullable() : !itemType->IsInstance(value)) {
        const std::string found = value.IsNull() ? "null" : value.GetType()->GetName();
        throw InvalidCastException(RuntimeType().GetName() + " cannot hold " + found + ".");
    }
}

} // namespace Kit

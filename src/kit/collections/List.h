#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "kit/object/TypeBuilder.h"
#include "kit/object/Value.h"

namespace Kit {

/// A counted list of values that several owners can share and reflection can walk: the untyped core of List.
/// Every index is checked. Where nothing is shared or described, use std::vector.
class ListBase : public Object, public ISequence {
    OBJECT(ListBase, Object)

public:
    static constexpr bool IsCopyable = true;

    int GetCount() const override { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    Value GetValueAt(int index) const override;
    const std::vector<Value>& GetValues() const { return _items; }

    /// These refuse a value that is not of the item type.
    void AddValue(Value value) { InsertValue(GetCount(), std::move(value)); }
    void InsertValue(int index, Value value);
    void SetValueAt(int index, Value value);

    /// -1 when absent.
    int IndexOfValue(const Value& value) const;
    bool RemoveValue(const Value& value);
    void RemoveAt(int index);
    void Clear() { _items.clear(); }
    /// Room for this many more, for a reader that knows how many come.
    void ReserveForMore(int count) { _items.reserve(_items.size() + static_cast<std::size_t>(std::max(count, 0))); }

protected:
    std::vector<Value> _items;

private:
    void CheckItem(const Value& value) const;
};

/// A typed view of ListBase. `List<ElementModel>` owns its objects and hands them out as `Ptr<ElementModel>`;
/// `List<std::string>` holds plain values. A loop may change the list that it walks.
template <class T>
class List : public ListBase {
    OBJECT(List, ListBase)

public:
    using Item = std::conditional_t<Detail::ObjectType<T>, Ptr<T>, T>;

    class Iterator {
    public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(const List* list, int index) : _list(list), _index(index) {}

        Item operator*() const { return (*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) { return {_list, _index++}; }
        bool operator==(const Iterator& other) const { return Position() == other.Position(); }

    private:
        int Position() const { return _list && _index < _list->GetCount() ? _index : -1; }

        const List* _list = nullptr;
        int _index = 0;
    };

    void Init() {}
    template <class Range>
    void Init(const Range& items) {
        for (const auto& item : items) {
            Add(item);
        }
    }

    Item operator[](int index) const { return GetValueAt(index).template As<Item>(); }
    Item At(int index) const { return (*this)[index]; }
    void Set(int index, const Item& item) { SetValueAt(index, item); }
    void Add(const Item& item) { _items.emplace_back(item); }
    void Insert(int index, const Item& item) { InsertValue(index, item); }
    bool Remove(const Item& item) { return RemoveValue(item); }
    int IndexOf(const Item& item) const { return IndexOfValue(item); }
    bool Contains(const Item& item) const { return IndexOf(item) >= 0; }
    std::vector<Item> ToVector() const { return Value(*this).template As<std::vector<Item>>(); }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {}; }
};

/// What a std::vector becomes in a Value. Its type reads "String[]".
template <class T>
class Array : public List<T> {
    OBJECT(Array, List<T>)
};

template <class T>
void List<T>::Describe(TypeBuilder<List>& type) {
    RegisterType<List>();
    type.template Holds<T>();
}

template <class T>
void Array<T>::Describe(TypeBuilder<Array>& type) {
    RegisterType<Array>();
    type.Named(TypeOf<T>().GetFullName() + "[]").Member("Length", &ListBase::GetCount);
}

template <class T>
Value Detail::ArrayFrom(const std::vector<T>& items) {
    return Make<Array<typename Unwrap<T>::Result>>(items);
}

} // namespace Kit

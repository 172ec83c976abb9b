#pragma once

#include <deque>

#include "core/collections/IObservableByKey.h"
#include "core/collections/IObservableCollection.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// The untyped core of `ObservableCollection`. Subscribers of a position hear at once when its item
/// changes or moves; `Changed` follows, unless it is paused.
class ObservableCollectionBase : public Object,
                                 public virtual Interfaces::IObservableCollection,
                                 public Interfaces::IObservableByKey<int> {
    OBJECT(ObservableCollectionBase, Object)

public:
    int GetCount() const override { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    Value GetValueAt(int index) const override;
    bool IsStringCollection() const override;
    bool ContainsValue(const Value& item) const override;

    /// -1 when absent.
    int IndexOfValue(const Value& item) const;

    void AddValue(const Value& item) override { InsertValue(GetCount(), item); }
    void InsertValue(int index, const Value& item);

    /// The position after the last appends.
    void SetValueAt(int index, const Value& item);

    /// Refuses an item that is not held.
    void RemoveValue(const Value& item);
    void RemoveAt(int index);
    void Clear() override;

    /// Clears and fills the collection under one `Changed`.
    void ReplaceValues(const std::vector<Value>& items);

    Value GetValue(const int& key) const override;
    void Subscribe(const int& key, const Callback& subscriber) override { _subscribers.Subscribe(key, subscriber); }
    void Unsubscribe(const int& key, const Callback& subscriber) override { _subscribers.Unsubscribe(key, subscriber); }

    void ReleaseReferences() override { _items.clear(); }

protected:
    virtual bool IsItem(const Value& value) const = 0;

private:
    void CheckItem(const Value& item) const;
    void NotifyPositions(int first, int last) const;

    /// Lists that items leave in the order they came, as a scene's placeholders leave the engine's list when it
    /// closes, lose their first item without moving the rest.
    std::deque<Value> _items;
    Interfaces::KeySubscribers<int> _subscribers;
};

/// The light observable list: texts, numbers, or view models that belong elsewhere in the tree. Like `List`,
/// `ObservableCollection<Viewable>` hands out `Ptr<Viewable>`, and a loop may change the collection it walks.
template <class T>
class ObservableCollection : public ObservableCollectionBase {
    OBJECT(ObservableCollection, ObservableCollectionBase)

public:
    using Item = std::conditional_t<Kit::Detail::ObjectType<T>, Ptr<T>, T>;

    class Iterator {
    public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(const ObservableCollection* collection, int index) : _collection(collection), _index(index) {}

        Item operator*() const { return _collection->At(_index); }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) { return {_collection, _index++}; }
        bool operator==(const Iterator& other) const { return Position() == other.Position(); }

    private:
        int Position() const { return _collection && _index < _collection->GetCount() ? _index : -1; }

        const ObservableCollection* _collection = nullptr;
        int _index = 0;
    };

    void Init() {}
    template <class Range>
    void Init(const Range& items) {
        for (const auto& item : items) {
            Add(item);
        }
    }

    Item At(int index) const { return GetValueAt(index).template As<Item>(); }
    Item operator[](int index) const { return At(index); }
    void Set(int index, const Item& item) { SetValueAt(index, item); }
    void Add(const Item& item) { AddValue(item); }
    void Insert(int index, const Item& item) { InsertValue(index, item); }
    void Remove(const Item& item) { RemoveValue(item); }
    int IndexOf(const Item& item) const { return IndexOfValue(item); }
    bool Contains(const Item& item) const { return IndexOf(item) >= 0; }
    std::vector<Item> ToVector() const { return Value(*this).template As<std::vector<Item>>(); }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {}; }

protected:
    bool IsItem(const Value& value) const override {
        if constexpr (std::is_same_v<T, Value>) {
            return true;
        } else {
            return value.IsNull() ? TypeOf<T>().IsNullable() : value.Is<T>();
        }
    }
};

template <class T>
void ObservableCollection<T>::Describe(TypeBuilder<ObservableCollection>& type) {
    RegisterType<ObservableCollection>();
    type.template Holds<T>();
}

} // namespace Zemra::Zarar::ViewModels::Collections

#pragma once

#include <unordered_map>

#include "core/collections/IObservableByKey.h"
#include "core/collections/IObservableCollection.h"
#include "core/properties/DependencyObject.h"
#include "kit/object/SideEvent.h"
#include "viewmodels/base/IViewModel.h"
#include "viewmodels/base/collections/CollectionDelegates.h"
#include "viewmodels/base/collections/ItemIndex.h"

namespace Tirnel {

using Zemra::Zarar::DependencyObject;
using Zemra::Zarar::IViewModel;
using Zemra::Zarar::Property;

/// The untyped core of `Collection`: an observable list of dependency objects with a selection and an index
/// by id. Insertions, removals and clears are announced before they happen, moves after. No position is ever
/// an error: reading gives null, inserting appends, and the rest does nothing.
class CollectionBase : public DependencyObject,
                       public virtual Zemra::Zarar::Interfaces::IObservableCollection,
                       public Zemra::Zarar::Interfaces::IObservableByKey<int>,
                       public Zemra::Zarar::Interfaces::IObservableByKey<std::string> {
    OBJECT(CollectionBase, DependencyObject)

public:
    using ChangeEvent = Event<CollectionBase&, ChangedItems, ChangedItems>;

    static const Property<Weak<IViewModel>> ParentProperty;
    static const Property<int> CountProperty;
    static const Property<int> SelectedIndexProperty;
    static const Property<bool> FirstItemSelectedProperty;
    static const Property<bool> LastItemSelectedProperty;
    static const Property<bool> HasItemsProperty;
    static const Property<bool> HasSelectionProperty;
    static const Property<Weak<DependencyObject>> SelectedItemProperty;

    /// Follows `OnChanged` of every collection in the process.
    static ChangeEvent& OnChangedGlobal();

    /// With `autoSelect` the collection has a selection whenever it has items.
    void Init(bool autoSelect = false,
              Ptr<Zemra::Zarar::Core::MarkupExtensions::IMarkupExtensionFactory> markupExtensionFactory = nullptr);

    Ptr<IViewModel> GetParent() const { return Get(ParentProperty); }
    int GetCount() const final { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    bool HasItems() const { return !_items.empty(); }
    int GetSelectedIndex() const { return Get(SelectedIndexProperty); }
    bool GetFirstItemSelected() const { return Get(FirstItemSelectedProperty); }
    bool GetLastItemSelected() const { return Get(LastItemSelectedProperty); }
    bool HasSelection() const { return Get(HasSelectionProperty); }

    Ptr<DependencyObject> GetBaseItem(int index) const;
    /// The first item with that id, whether or not another shares it.
    Ptr<DependencyObject> FindBaseItem(std::string_view id) const;
    std::vector<Ptr<DependencyObject>> GetBaseItems() const { return {_items.begin(), _items.end()}; }
    int IndexOfBaseItem(Ptr<const DependencyObject> item) const;
    bool ContainsBaseItem(Ptr<const DependencyObject> item) const;

    /// These are where every change passes, whichever way it was asked for.
    virtual void InsertBaseItem(int position, Ptr<DependencyObject> item) = 0;
    virtual void RemoveAt(int index);
    void Clear() override;
    /// Takes room for that many more items at once, for what is about to add them one by one: a collection filled
    /// from a document's list then keeps no room beyond its items.
    void Reserve(int count);
    virtual void MoveItem(int from, int to);
    virtual void SelectItem(int index);

    /// Removes the first occurrence, and deselects it first.
    void RemoveBaseItem(Ptr<const DependencyObject> item);

    Value GetValueAt(int index) const final { return GetBaseItem(index); }
    bool IsStringCollection() const final { return false; }
    void AddValue(const Value& item) final;
    bool ContainsValue(const Value& item) const final;

    Value GetValue(const int& key) const override { return GetBaseItem(key); }
    /// Refuses an id that two items share.
    Value GetValue(const std::string& key) const override;
    void Subscribe(const int& key, const Callback& subscriber) final { GetKeySubscribers().ByIndex[key] += subscriber; }
    void Subscribe(const std::string& key, const Callback& subscriber) final {
        GetKeySubscribers().ById[key] += subscriber;
    }
    void Unsubscribe(const int& key, const Callback& subscriber) final;
    void Unsubscribe(const std::string& key, const Callback& subscriber) final;

    void ReleaseReferences() override;

    /// Keeps a list of models in step with the items from now on: each item's model goes where the item goes,
    /// before those who follow the change hear of it. A collection keeps one list so; false where it keeps
    /// another already.
    bool KeepModelsInStep(Kit::ListBase& models);
    /// Does nothing where the collection keeps another list, or none.
    void StopKeepingModelsInStep(const Kit::ListBase& models);
    Ptr<Kit::ListBase> GetModelsKeptInStep() const { return _models; }

    // Most collections are followed by nobody, or only where they change: each of these takes a byte until then.
    SideEvent<CollectionBase&, int, Ptr<DependencyObject>> OnItemInsert;
    SideEvent<CollectionBase&, int> OnItemRemove;
    SideEvent<CollectionBase&> OnItemsClear;
    SideEvent<CollectionBase&, int, int> OnItemsReorder;
    SideEvent<> OnSelectionChange;
    /// After each single insertion or removal, also while `Changed` is paused.
    SideEvent<CollectionBase&, ChangedItems, ChangedItems> OnChanged;

private:
    // Beside the bytes of the events, where it takes no word of its own.
    bool _autoSelect = false;

protected:
    void SetParent(Ptr<IViewModel> parent) { SetProtected(ParentProperty, parent); }
    virtual void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {}
    virtual void InvokeOnChanged(ChangedItems itemsAdded, ChangedItems itemsRemoved);
    virtual void InvokeOnSelectionChange() { OnSelectionChange(); }
    virtual void InvokeOnItemsReorder(int from, int to);

    /// Calls the subscribers of one text key.
    void NotifyKey(const std::string& key) const;
    void StoreItem(int position, Ptr<DependencyObject> item);
    void AnnounceInsertion(Ptr<DependencyObject> item);
    void AnnounceRemoval(Ptr<DependencyObject> item, int index);
    /// Lets the typed collection announce a removal in its own terms.
    virtual void OnBaseItemRemoved(Ptr<DependencyObject> item, int index) = 0;

private:
    /// Those who follow one position or one id: a binding's step such as `States[0]` or `Elements.Jar`. Most
    /// collections have none, so the tables are made with the first.
    struct KeySubscribers {
        OrderedMap<int, Event<>> ByIndex;
        std::unordered_map<std::string, Event<>> ById;
    };

    KeySubscribers& GetKeySubscribers();
    bool IsInRange(int index) const { return index >= 0 && index < GetCount(); }
    void UpdateAuxProperties();
    void UpdateSelectionFlags();
    void NotifyPositions(int first, int last) const;
    void NotifyId(Ptr<DependencyObject> item) const;

    std::vector<Ref<DependencyObject>> _items;
    ItemIndex _index;
    std::unique_ptr<KeySubscribers> _keySubscribers;
    /// In the collection itself, where a follower of its changes took four lists of handlers.
    Ref<Kit::ListBase> _models;
};

/// Walks a collection by position, so that the collection may change meanwhile.
template <class Sequence, class Item>
class IndexIterator {
public:
    using value_type = Item;
    using reference = Item;
    using pointer = void;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    IndexIterator() = default;
    IndexIterator(const Sequence* sequence, int index) : _sequence(sequence), _index(index) {}

    Item operator*() const { return (*_sequence)[_index]; }
    IndexIterator& operator++() {
        ++_index;
        return *this;
    }
    IndexIterator operator++(int) { return {_sequence, _index++}; }
    bool operator==(const IndexIterator& other) const { return Position() == other.Position(); }

private:
    int Position() const { return _sequence && _index < _sequence->GetCount() ? _index : -1; }

    const Sequence* _sequence = nullptr;
    int _index = 0;
};

/// The typed face of `CollectionBase`. It owns its items, and a loop may change the collection that it walks.
template <class T>
class Collection : public CollectionBase {
    OBJECT(Collection, CollectionBase)

public:
    using Item = Ptr<T>;
    using Iterator = IndexIterator<Collection, Ptr<T>>;

    Ptr<T> GetItem(int index) const { return static_cast<T*>(GetBaseItem(index).Get()); }
    Ptr<T> GetItem(std::string_view id) const { return static_cast<T*>(FindBaseItem(id).Get()); }
    Ptr<T> operator[](int index) const { return GetItem(index); }
    Ptr<T> operator[](std::string_view id) const { return GetItem(id); }
    Ptr<T> GetSelectedItem() const { return Cast<T>(Get(SelectedItemProperty)); }
    /// Sets only the property; `SelectItem` keeps the whole selection consistent.
    void SetSelectedItem(Ptr<T> item) { Set(SelectedItemProperty, item); }
    /// The items as they are now.
    std::vector<Ptr<T>> ToVector() const { return std::vector<Ptr<T>>(begin(), end()); }
    int IndexOf(Ptr<const T> item) const { return IndexOfBaseItem(item); }
    bool Contains(Ptr<const T> item) const { return ContainsBaseItem(item); }

    void Add(Ptr<T> item) { Insert(GetCount(), item); }
    virtual void Insert(int position, Ptr<T> item) {
        StoreItem(position, item);
        OnViewModelInsert(item);
    }
    void InsertBaseItem(int position, Ptr<DependencyObject> item) final {
        Insert(position, item ? &CastOrThrow<T>(item) : nullptr);
    }
    void Remove(Ptr<const T> item) { RemoveBaseItem(item); }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {}; }

protected:
    virtual void OnViewModelInsert(Ptr<T> item) { AnnounceInsertion(item); }
    virtual void OnViewModelRemove(Ptr<T> item, int index) { AnnounceRemoval(item, index); }

private:
    void OnBaseItemRemoved(Ptr<DependencyObject> item, int index) final {
        OnViewModelRemove(static_cast<T*>(item.Get()), index);
    }
};

template <class T>
void Collection<T>::Describe(TypeBuilder<Collection>& type) {
    type.template Holds<T>();
}

} // namespace Tirnel

#pragma once

#include "core/collections/IObservableCollection.h"
#include "viewmodels/base/sync/DependencyPropertySynchronizer.h"

namespace Zemra::Zarar::ModelRemoval {

/// The list of a collection's models: `model` is a list, or has one as its member "List".
ListBase& ListOf(Object& model);

/// Fills an empty collection with one view model for each model of the list. Without an item creator the
/// collection keeps the items that it has made itself.
void FillFromModels(Tirnel::CollectionBase& collection, ListBase& models, const ItemCreator& itemCreator,
                    bool useParentFromCollection);

/// Fills a collection from a list of models, and from then on keeps the model of the item at each position at
/// that position of the list. The collection keeps the list in step itself; only a second list on the same
/// collection is followed through its events.
class BaseCollectionModelSynchronizer : public Object, public ISubEntitySynchronizer {
public:
    void Init(Tirnel::CollectionBase& collection, Object& model, const ItemCreator& itemCreator,
              bool useParentFromCollection);
    void Dispose() override;

private:
    void Insert(Tirnel::CollectionBase& sender, int position, Ptr<DependencyObject> item);
    void Remove(Tirnel::CollectionBase& sender, int position) { _models->RemoveAt(position); }
    void Clear() { _models->Clear(); }
    void Move(Tirnel::CollectionBase& sender, int oldPosition, int newPosition);

    Weak<Tirnel::CollectionBase> _collection;
    Ref<ListBase> _models;
    bool _isKeptByCollection = false;
};

/// Fills a collection of plain values from a list, and copies it back whole after each change.
class ObservableCollectionSynchronizer : public Object, public ISubEntitySynchronizer {
public:
    void Init(Interfaces::IObservableCollection& collection, ListBase& list);
    void Dispose() override;

private:
    void CopyIntoList();

    Weak<Interfaces::IObservableCollection> _collection;
    Ref<ListBase> _list;
};

} // namespace Zemra::Zarar::ModelRemoval

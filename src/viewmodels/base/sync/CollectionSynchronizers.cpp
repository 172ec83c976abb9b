/*
 * Models flow into a collection once, at the start; afterwards changes flow back from the
 * collection to the list. Collections of view models are filled through an item creator and then
 * mirrored position by position, while collections of plain values are copied back whole. In both
 * cases the filling comes before the following, so that the list is not rewritten by its own
 * contents.
 */
#include "viewmodels/base/sync/CollectionSynchronizers.h"

#include "model/BaseModel.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::ModelRemoval {

// A model that is itself a list wins over its member "List". A missing member, a null one and one
// of another type each throw an error of their own.
ListBase& ListOf(Object& model) {
    if (const Ptr<ListBase> list = Cast<ListBase>(model)) {
        return *list;
    }
    const Ptr<const Member> member = model.RuntimeType().FindMember("List");
    if (!member) {
        throw NotSupportedException(
            "BaseCollectionSynchronizer supports only models that IList themselves or have a property List.");
    }
    const Value list = member->Get(model);
    if (list.IsNull()) {
        throw InvalidOperationException("List property of model should be initialized.");
    }
    if (!list.Is<ListBase>()) {
        throw InvalidOperationException("Could not extract list from model.");
    }
    return list.As<ListBase&>();
}

void FillFromModels(Tirnel::CollectionBase& collection, ListBase& models, const ItemCreator& itemCreator,
                    bool useParentFromCollection) {
    // Comes before the test for items: without a creator, a collection that already holds items is
    // accepted as it is.
    if (!itemCreator) {
        return;
    }
    if (collection.HasItems()) {
        throw ElementException(collection, "Can't attach model to not empty collection");
    }
    IViewModel& childParent = useParentFromCollection ? CastOrThrow<IViewModel>(collection) : *collection.GetParent();
    // Those who follow the collection see it filled at once, not each state on the way: an aggregate of a
    // shelf would otherwise be worked out again for every field, and fail or feed itself on a part of the shelf.
    collection.Reserve(models.GetCount());
    collection.ChangeAtOnce([&] {
        for (int index = 0; index < models.GetCount(); ++index) {
            collection.AddValue(itemCreator(models.GetValueAt(index).As<Model::BaseModel&>(), childParent));
        }
    });
}

void BaseCollectionModelSynchronizer::Init(Tirnel::CollectionBase& collection, Object& model,
                                           const ItemCreator& itemCreator, bool useParentFromCollection) {
    _collection = collection;
    _models = ListOf(model);
    FillFromModels(collection, *_models, itemCreator, useParentFromCollection);
    // Asked only after the filling: handlers attached earlier would insert each model into the
    // list a second time while the loop still reads it. False leaves the work to the four handlers
    // below.
    _isKeptByCollection = collection.KeepModelsInStep(*_models);
    if (!_isKeptByCollection) {
        collection.OnItemInsert += {this, &BaseCollectionModelSynchronizer::Insert};
        collection.OnItemRemove += {this, &BaseCollectionModelSynchronizer::Remove};
        collection.OnItemsClear += {this, &BaseCollectionModelSynchronizer::Clear};
        collection.OnItemsReorder += {this, &BaseCollectionModelSynchronizer::Move};
    }
}

void BaseCollectionModelSynchronizer::Dispose() {
    // Emptying the field first makes a second call do nothing. The flag remembers how `Init`
    // attached, since each way has its own way of letting go.
    const Ptr<Tirnel::CollectionBase> collection = std::exchange(_collection, nullptr);
    if (collection && std::exchange(_isKeptByCollection, false)) {
        collection->StopKeepingModelsInStep(*_models);
    } else if (collection) {
        collection->OnItemInsert.RemoveAllOf(*this);
        collection->OnItemRemove.RemoveAllOf(*this);
        collection->OnItemsClear.RemoveAllOf(*this);
        collection->OnItemsReorder.RemoveAllOf(*this);
    }
}

void BaseCollectionModelSynchronizer::Insert(Tirnel::CollectionBase&, int position, Ptr<DependencyObject> item) {
    const Ptr<ViewModels::Base> viewModel = Cast<ViewModels::Base>(item);
    if (!viewModel) {
        throw NotSupportedException(
            "BaseCollectionSynchronizer supports only collections which elements derive from Base.");
    }
    _models->InsertValue(position, viewModel->GetModel());
}

// `newPosition` counts in the list without the moved model: in a, b, c a move from 0 to 2 leaves
// b, c, then inserts a at 2, giving b, c, a.
void BaseCollectionModelSynchronizer::Move(Tirnel::CollectionBase&, int oldPosition, int newPosition) {
    const Value model = _models->GetValueAt(oldPosition);
    _models->RemoveAt(oldPosition);
    _models->InsertValue(newPosition, model);
}

void ObservableCollectionSynchronizer::Init(Interfaces::IObservableCollection& collection, ListBase& list) {
    _collection = collection;
    _list = list;
    // These changes are not followed yet: `CopyIntoList` clears the list, which is the source of
    // the loop below.
    collection.Clear();
    for (const Value& item : list.GetValues()) {
        collection.AddValue(item);
    }
    collection.Changed += {this, &ObservableCollectionSynchronizer::CopyIntoList};
}

void ObservableCollectionSynchronizer::Dispose() {
    if (_collection) {
        _collection->Changed -= {this, &ObservableCollectionSynchronizer::CopyIntoList};
    }
}

void ObservableCollectionSynchronizer::CopyIntoList() {
    _list->Clear();
    for (const Value& item : _collection->ToValues()) {
        _list->AddValue(item);
    }
}

} // namespace Zemra::Zarar::ModelRemoval

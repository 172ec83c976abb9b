#pragma once

#include "kit/object/OnDemand.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/base/sync/CollectionSynchronizers.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// The untyped half of `BaseCollection`: what makes a collection a view model in its own right.
class CollectionViewModel : public virtual IViewModel, public Interfaces::IBaseCollection {
public:
    static void Describe(TypeBuilder<CollectionViewModel>& type);

    using IViewModel::GetParent;
    std::string GetFullId() const final;
    Ptr<IEngine> GetEngineRoot() const final;
    std::vector<std::string> GetBindingKeys() const override { return {GetId()}; }
    bool IsLoaded() const { return _isLoaded; }
    bool IsActive() const { return _isActive; }

    /// The owner calls these; a collection never watches its owner.
    void Activate() override { Activate(true); }
    void Deactivate() override { Deactivate(true); }
    virtual void Activate(bool activateChildren);
    virtual void Deactivate(bool deactivateChildren);
    /// Destroys the items, which stay in the list, and stops following the model.
    virtual void Destroy();

    SideEvent<CollectionViewModel&> Loaded;

    /// Leaves the list of models that the collection keeps in step with its items as it stands from now on.
    void StopKeepingOwnModels();

protected:
    virtual void OnLoad();

    void CheckParent(Ptr<IViewModel> parent) const;
    void PrepareInsertion(Ptr<Base> item) const;
    void PrepareRemoval(int index) const;
    /// Items are made under the collection, or with `useParentFromCollection` false under its parent.
    void Synchronize(Object& models, const ModelRemoval::ItemCreator& itemCreator, bool useParentFromCollection = true);

    bool _manageChildrenActivation = false;

private:
    virtual Tirnel::CollectionBase& AsCollection() const = 0;
    virtual void LeaveParent() = 0;

    std::vector<Ptr<Base>> GetViewModels() const;

    // Beside `Loaded` and the flag above, before the word that follows.
    bool _keepsOwnModels = false;
    bool _isLoaded = false;
    bool _isActive = false;
    /// Only where the collection keeps another list of models in step already.
    Ref<ModelRemoval::BaseCollectionModelSynchronizer> _modelSynchronizer;
};

/// The child view models that a view model owns. While it is active, one that manages its children's
/// activation activates what is inserted and deactivates what is removed; `Clear` leaves items as they are.
template <class T>
class BaseCollection : public Tirnel::Collection<T>, public CollectionViewModel {
    OBJECT(BaseCollection, Tirnel::Collection<T>)

public:
    void Init(Ptr<IViewModel> parent, bool manageChildrenActivation) {
        Super::Init(false, nullptr);
        // Its expressions are made by its engine's factory, which it reads from the engine as a view model does,
        // where a block of its own held the factory.
        if (const Ptr<Core::IEngineContext> engine = Base::GetEngineContextOf(parent)) {
            this->BelongToEngine(*engine, true);
        }
        CheckParent(parent);
        this->SetParent(parent);
        _manageChildrenActivation = manageChildrenActivation;
    }

    /// A collection that holds `itemCreator(model, collection)` for each model, and keeps the models in step.
    template <class ItemModel, class Creator>
    static Ref<BaseCollection> Create(const Ref<List<ItemModel>>& models, Creator itemCreator, Ptr<IViewModel> parent,
                                      bool manageChildrenActivation) {
        auto collection = Make<BaseCollection>(parent, manageChildrenActivation);
        collection->AttachCollectionModel(models, itemCreator);
        return collection;
    }
    /// Makes the model's list where it is made when needed, since the collection writes into it.
    template <class ItemModel, class Creator>
    static Ref<BaseCollection> Create(const OnDemand<List<ItemModel>>& models, Creator itemCreator,
                                      Ptr<IViewModel> parent, bool manageChildrenActivation) {
        return Create(Ref<List<ItemModel>>(models), itemCreator, parent, manageChildrenActivation);
    }

    /// `itemCreator` takes an `ItemModel&` and an `IViewModel&`. With nullptr the present items are taken as they are.
    template <class ItemModel, class Creator>
    void AttachCollectionModel(const Ref<List<ItemModel>>& models, Creator itemCreator,
                               bool useParentFromCollection = true) {
        Synchronize(Require(models, "model"), ModelRemoval::MakeItemCreator<ItemModel>(itemCreator),
                    useParentFromCollection);
    }
    template <class ItemModel, class Creator>
    void AttachCollectionModel(const OnDemand<List<ItemModel>>& models, Creator itemCreator,
                               bool useParentFromCollection = true) {
        AttachCollectionModel(Ref<List<ItemModel>>(models), itemCreator, useParentFromCollection);
    }

    using CollectionViewModel::GetParent;
    using Super::Get;
    using Super::Set;
    Ptr<IViewModel> GetParent() const final { return Super::GetParent(); }

    template <class Predicate>
    bool AnyItem(Predicate predicate) const {
        return std::any_of(this->begin(), this->end(), predicate);
    }

    template <class Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) {
            this->Add(item);
        }
    }

    void Insert(int position, Ptr<T> item) override {
        PrepareInsertion(item);
        Super::Insert(position, item);
    }

    void RemoveAt(int index) override {
        // Deactivating runs scripts, which may move or remove the item.
        const Ptr<T> item = this->GetItem(index);
        PrepareRemoval(index);
        Super::RemoveAt(this->GetItem(index) == item ? index : this->IndexOf(item));
    }

protected:
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override {
        this->SetInheritanceSource(newParent);
        ParentChanged(*this, oldParent, newParent);
    }

private:
    Tirnel::CollectionBase& AsCollection() const final { return const_cast<BaseCollection&>(*this); }
    void LeaveParent() final { this->SetParent(nullptr); }
};

template <class T>
void BaseCollection<T>::Describe(TypeBuilder<BaseCollection>& type) {
    RegisterType<BaseCollection>();
    type.template Implements<CollectionViewModel>();
}

/// A `BaseCollection` whose items have a `GetKey()`, and that refuses two with the same key.
template <class T>
class BaseDictionary : public BaseCollection<T> {
    PLAIN_OBJECT(BaseDictionary, BaseCollection<T>)

public:
    template <class ItemModel, class Creator>
    static Ref<BaseDictionary> CreateDictionary(const Ref<List<ItemModel>>& models, Creator itemCreator,
                                                Ptr<IViewModel> parent, bool manageChildrenActivation) {
        auto dictionary = Make<BaseDictionary>(parent, manageChildrenActivation);
        dictionary->AttachCollectionModel(models, itemCreator);
        return dictionary;
    }

    bool ContainsKey(std::string_view key) const { return _dictionary.Contains(key); }
    Ptr<T> GetValueOrDefault(std::string_view key) const { return _dictionary.GetOr(key); }

    void Insert(int position, Ptr<T> item) override {
        if (item && ContainsKey(item->GetKey())) {
            throw PlatformException("Cannot insert same key to dictionary, duplicate key is '{0}'", item->GetKey());
        }
        Super::Insert(position, item);
        _dictionary[item->GetKey()] = item;
    }

    void RemoveAt(int index) override {
        if (const Ptr<T> item = this->GetItem(index)) {
            _dictionary.Remove(item->GetKey());
            Super::RemoveAt(index);
        }
    }

    void Clear() override {
        _dictionary.Clear();
        Super::Clear();
    }

private:
    OrderedMap<std::string, Weak<T>> _dictionary;
};

} // namespace Zemra::Zarar::ViewModels::Collections
